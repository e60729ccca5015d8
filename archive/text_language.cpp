/*
 * Chooses Italian or English from a session's ordered language names, comparing the lowercased
 * first subtag of each name.
 */
#include "text_language.h"

#include <algorithm>
#include <cctype>

namespace {

// The language is the name's first subtag: "en", "en-GB", "en_US", "C.UTF-8".
std::string languageSubtag(const std::string& name)
{
    // With no separator find_first_of gives npos, and substr keeps the whole name.
    std::string subtag = name.substr(0, name.find_first_of("-_.@"));
    std::transform(subtag.begin(), subtag.end(), subtag.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return subtag;
}

} // namespace

TextLanguage TextLanguageFor(const std::vector<std::string>& uiLanguages)
{
    bool namesALanguage = false;
    for (const std::string& name : uiLanguages) {
        const std::string subtag = languageSubtag(name);
        if (subtag == "it")
            return TextLanguage::Italian;
        if (subtag == "en")
            return TextLanguage::English;
        // Remembered without returning, because a later name may still match: "de", "it" gives
        // Italian, "de" alone English.
        if (!subtag.empty() && subtag != "c" && subtag != "posix")
            namesALanguage = true;
    }
    return namesALanguage ? TextLanguage::English : TextLanguage::Italian;
}
