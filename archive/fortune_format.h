#pragma once

// Fortune files, the plain-text quotation collections of the Unix `fortune`
// program, and the `strfile` index (OUT.dat) that lets `fortune` pick one.
//
// A fortune file is text whose entries are separated by lines holding only
// "%". Reading takes UTF-8 (a file that is valid UTF-8 with non-ASCII
// characters) or else Windows-1252 bytes, lines ended by CR LF, LF or CR. In an
// entry, a last line starting (after blanks) with "--" or an em dash is the
// author; the other lines are joined with single spaces. Entries that would not
// fit an archive are skipped, never cut.

#include "archive_file.h"
#include "file_access.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class FortuneSkipReason {
    NoText, // an attribution with nothing to attribute
    TextTooLong, // over kMaxPlainText Windows-1252 characters
    AuthorTooLong, // over kMaxPlainAuthor
    NotWindows1252, // a character Windows-1252 cannot hold
};

// The most entries one import takes, as many as the editor's document holds.
inline constexpr std::size_t kMaxFortuneEntries = 5000;

struct FortuneSkip
{
    std::size_t line = 0; // 1-based line where the entry starts
    FortuneSkipReason reason = FortuneSkipReason::NoText;
};

struct FortuneText
{
    std::vector<PlainEntry> entries; // Windows-1252, trimmed, in file order
    std::vector<std::size_t> lines; // where each entry starts, 1-based
    std::vector<FortuneSkip> skipped;
};

FortuneText ReadFortuneText(std::string_view fileBytes);
// Collections are small: a file larger than kMaxFortuneFileBytes is refused
// (EFileTooLarge) and anything but a regular file too (EFOpenError), before
// it fills the memory.
FortuneText ReadFortuneFile(const std::string& path);

// The entries as a UTF-8 fortune file: each text on one line, then
// "    -- Author" when there is an author, a "%" line after each. What is
// written reads back as the same entries: entries without text are left out,
// line breaks inside a text become spaces, and no text can pass for a separator
// or an attribution. Throws EArchiveError naming the entry when a text or author
// holds a NUL.
std::string FormatFortuneText(const std::vector<PlainEntry>& entries);

// The strfile index (version 2, big-endian, delimiter '%', no flags) of a
// fortune file's bytes, as `strfile` itself would write it.
std::string MakeStrfileIndex(std::string_view fortuneText);
