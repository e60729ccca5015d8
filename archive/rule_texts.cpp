/*
 * Builds the messages about packing limits from translatable Italian texts, taking the numbers
 * from the format's constants so that a changed limit appears without rewording.
 */
#include "rule_texts.h"

#include "archive_file.h"
#include "library_text.h"

std::string TooLongToPackText()
{
    // The values follow the marks' numbering: text limit for %1, author limit for %2.
    return FormatText(
        VL_TEXT("ArchiveTexts",
            "il testo o l'autore di alcune voci è troppo lungo per l'archivio (al massimo %1 caratteri per "
            "il testo e %2 per l'autore)"),
        {std::to_string(kMaxPlainText), std::to_string(kMaxPlainAuthor)});
}

std::string FortuneSkipText(FortuneSkipReason reason)
{
    switch (reason) {
    case FortuneSkipReason::NoText:
        return TranslatedText(VL_TEXT("ArchiveTexts", "attribuzione senza testo"));
    case FortuneSkipReason::TextTooLong:
        return FormatText(VL_TEXT("ArchiveTexts", "testo oltre %1 caratteri"), {std::to_string(kMaxPlainText)});
    case FortuneSkipReason::AuthorTooLong:
        return FormatText(VL_TEXT("ArchiveTexts", "autore oltre %1 caratteri"), {std::to_string(kMaxPlainAuthor)});
    case FortuneSkipReason::NotWindows1252:
        return TranslatedText(VL_TEXT("ArchiveTexts", "un carattere che Windows-1252 non contiene"));
    }
    // Every reason listed above returns, so only a value outside them gets here.
    return {};
}
