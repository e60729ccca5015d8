/*
 * Looks up messages through a replaceable translator and fills their placeholders. The translator
 * pointer is atomic, so it can be swapped while other threads ask for texts.
 */
#include "library_text.h"

#include <atomic>

namespace {

std::atomic<TextTranslator> g_translator{nullptr};

} // namespace

void SetTextTranslator(TextTranslator translator)
{
    g_translator.store(translator);
}

std::string TranslatedText(LibraryText text)
{
    if (const TextTranslator translator = g_translator.load()) {
        std::string translated = translator(text.context, text.source);
        if (!translated.empty())
            return translated;
    }
    return text.source;
}

std::string FormatText(const std::string& pattern, std::initializer_list<std::string> arguments)
{
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            // "%2" gives index 1. With a single argument that is out of range, so the "%" is
            // copied as it stands and the digit follows on the next pass.
            const auto number = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (number < arguments.size()) {
                out += *(arguments.begin() + number);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
