#pragma once

// The editor's text file: one entry per line, text TAB author, Windows-1252,
// CR LF. Lines end at CR LF, lone CR or lone LF; a NUL ends the readable text;
// a final line end adds no empty line. A file that is valid UTF-8 and holds
// non-ASCII characters is taken as UTF-8 (files made by Linux editors) and
// converted to Windows-1252; a character with no Windows-1252 byte then fails.

#include "archive_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Splits file bytes into Windows-1252 lines. Throws EArchiveError naming the
// line when UTF-8 input holds a character that Windows-1252 cannot hold.
std::vector<std::string> SplitTextLines(std::string_view fileBytes);

// Lines of a text file read one at a time: lines are kept up to `maxLines` (or
// a NUL), so the memory used does not grow with the file, whatever its size.
// `more` tells whether readable text follows the last line kept. Past it the
// lines are only counted, for at most `countBytes` more bytes: `total` is the
// number of lines of the whole file (up to a NUL), kept or not, and
// `totalExact` false when reading stopped before its end (with `countBytes` 0,
// reading stops at once). A line longer than kMaxStoredLineBytes keeps only its
// first bytes (far more than any entry holds). The UTF-8 rule applies to the
// lines kept.
// Throws EFOpenError when the file cannot be opened or is no regular file,
// EReadError when reading fails, EArchiveError as SplitTextLines.
inline constexpr std::size_t kMaxStoredLineBytes = 4096;
struct TextFileLines
{
    std::vector<std::string> lines;
    bool more = false;
    std::size_t total = 0;
    bool totalExact = true;
};
TextFileLines ReadTextFileLines(const std::string& path, std::size_t maxLines, std::uint64_t countBytes = 0);

// One line to one entry: fields by SplitAtTabs, text the first field, author
// the second, both trimmed; a line without a TAB is all text with an empty
// author. `rawAuthor` receives the second field as split (untrimmed, " " for
// an empty one, empty when there is none).
PlainEntry ParseTextLine(const std::string& line, std::string* rawAuthor = nullptr);

// "text TAB author CR LF" for each entry, as given.
std::string FormatTextLines(const std::vector<PlainEntry>& entries);
