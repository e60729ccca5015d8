#pragma once

// The format library's own texts (its error messages) in the user's language.
// The library has no Qt: a text is written in Italian and marked with
// VL_TEXT(context, text), which the catalogue's update reads like Qt's
// QT_TRANSLATE_NOOP; the program installs a translator that looks it up in its
// catalogue. Without one, the Italian text is used.
//
//     throw EArchiveError(FormatText(VL_TEXT("ArchiveTexts", "Riga %1: testo non valido"), {number}));
//
// A sentence is one text with placeholders (%1 to %9), so that a translation can
// put the pieces where its language wants them.

#include <initializer_list>
#include <string>

struct LibraryText
{
    const char* context;
    const char* source; // UTF-8
};

#define VL_TEXT(context, text)                                                                                         \
    LibraryText                                                                                                        \
    {                                                                                                                  \
        context, text                                                                                                  \
    }

// Gives the translation of `source` (UTF-8), or an empty string for none.
using TextTranslator = std::string (*)(const char* context, const char* source);

// Installed once by a program at start, before any text is asked for; nullptr
// goes back to the Italian texts.
void SetTextTranslator(TextTranslator translator);

// `text` in the installed translator's language, or as written.
std::string TranslatedText(LibraryText text);

// `pattern` with %1 .. %9 replaced by the arguments, in one pass: an argument that
// itself holds "%2" stays as it is. A placeholder without an argument stays too.
std::string FormatText(const std::string& pattern, std::initializer_list<std::string> arguments);

// The translated text with its placeholders filled.
inline std::string FormatText(LibraryText text, std::initializer_list<std::string> arguments)
{
    return FormatText(TranslatedText(text), arguments);
}
