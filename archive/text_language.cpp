#include "text_language.h"

#include <cctype>

TextLanguage TextLanguageFor(const std::vector<std::string>& uiLanguages)
{
    // The language is the name's first subtag: "en", "en-GB", "en_US".
    const auto isLanguage = [](const std::string& name, const char* language) {
        const std::string subtag = name.substr(0, name.find_first_of("-_"));
        return subtag.size() == 2 && std::tolower(static_cast<unsigned char>(subtag[0])) == language[0]
            && std::tolower(static_cast<unsigned char>(subtag[1])) == language[1];
    };
    for (const std::string& name : uiLanguages) {
        if (isLanguage(name, "it"))
            return TextLanguage::Italian;
        if (isLanguage(name, "en"))
            return TextLanguage::English;
    }
    return TextLanguage::Italian;
}
