#include "rule_texts.h"

#include "archive_file.h"

std::string TooLongToPackText(TextLanguage language)
{
    const std::string text = std::to_string(kMaxPlainText);
    const std::string author = std::to_string(kMaxPlainAuthor);
    if (language == TextLanguage::English)
        return "entries too long to store (text over " + text + " or author over " + author + " characters)";
    return "il testo o l'autore di alcune voci \xC3\xA8 troppo lungo per l'archivio (al massimo " + text
        + " caratteri per il testo e " + author + " per l'autore)";
}

std::string FortuneSkipText(FortuneSkipReason reason, TextLanguage language)
{
    const bool english = language == TextLanguage::English;
    switch (reason) {
    case FortuneSkipReason::NoText:
        return english ? "an attribution without text" : "attribuzione senza testo";
    case FortuneSkipReason::TextTooLong:
        return (english ? "text longer than " : "testo oltre ") + std::to_string(kMaxPlainText)
            + (english ? " characters" : " caratteri");
    case FortuneSkipReason::AuthorTooLong:
        return (english ? "author longer than " : "autore oltre ") + std::to_string(kMaxPlainAuthor)
            + (english ? " characters" : " caratteri");
    case FortuneSkipReason::NotWindows1252:
        return english ? "a character that Windows-1252 cannot hold" : "un carattere che Windows-1252 non contiene";
    }
    return {};
}
