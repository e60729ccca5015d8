/*
 * Reads fortune text into entries, writes entries back as such text and builds the binary index
 * that goes with it. ReadFortuneText cuts the bytes into lines and hands each group between "%"
 * lines to readEntry, which stores an entry or the reason it was skipped. FormatFortuneText guards
 * texts that this reader would take for a separator or an attribution. Entries are held in
 * Windows-1252, while the written text is UTF-8.
 */
#include "fortune_format.h"

#include "byte_stream.h"
#include "cp1252.h"
#include "errors.h"
#include "file_access.h"
#include "text_utils.h"

#include <algorithm>
#include <limits>

namespace {

constexpr char kEmDash = '\x97'; // in Windows-1252

// Control characters up to 32 count as blanks too; without the cast, accented bytes could be
// negative and pass as blanks.
bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

// The line trimmed, every run of blanks inside it made one space.
std::string collapseBlanks(std::string_view line)
{
    std::string out;
    out.reserve(line.size());
    bool pendingSpace = false;
    for (const char c : line) {
        if (isBlank(c)) {
            // Held back until another character follows, so neither end gets a space: "  a   b "
            // gives "a b".
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace)
            out.push_back(' ');
        pendingSpace = false;
        out.push_back(c);
    }
    return out;
}

// Blanks before the "%" are not trimmed, which is what lets FormatFortuneText write " %" as a
// text.
bool isSeparator(std::string_view line)
{
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    return line == "%";
}

struct Line
{
    // Points into the bytes given to ReadFortuneText, so a Line must not outlive them.
    std::string_view text;
    std::size_t number;
};

void readEntry(const std::vector<Line>& lines, bool utf8, FortuneText& out)
{
    std::vector<std::string> kept; // collapsed, blank lines dropped
    std::size_t first = 0;
    bool representable = true;
    for (const Line& line : lines) {
        std::string bytes;
        if (!utf8)
            bytes.assign(line.text);
        else if (!Utf8ToCp1252(line.text, bytes))
            representable = false;
        // After one unrepresentable line the raw bytes are used instead, only to find the first
        // non-blank line for the skip report.
        std::string collapsed = collapseBlanks(representable ? std::string_view(bytes) : line.text);
        if (collapsed.empty())
            continue;
        if (kept.empty())
            first = line.number;
        kept.push_back(std::move(collapsed));
    }
    if (kept.empty())
        return; // an empty entry, as between two "%" lines in a row
    if (!representable) {
        out.skipped.push_back({first, FortuneSkipReason::NotWindows1252});
        return;
    }

    std::string author;
    const std::string& last = kept.back();
    // An attribution may be indented in the file, but the line is already collapsed, so its dash
    // is at position 0. "-- Anon" drops two bytes, the Windows-1252 em dash one.
    const std::size_t dash = last.compare(0, 2, "--") == 0 ? 2 : (!last.empty() && last[0] == kEmDash ? 1 : 0);
    if (dash > 0) {
        author = Trim(last.substr(dash));
        // `last` refers to this element, so the author has to be copied out before it is removed.
        kept.pop_back();
    }
    std::string text;
    for (const std::string& line : kept) {
        if (!text.empty())
            text.push_back(' ');
        text += line;
    }

    // Lengths are in Windows-1252 bytes. An entry that was only an attribution ends up here as
    // NoText.
    if (text.empty())
        out.skipped.push_back({first, FortuneSkipReason::NoText});
    else if (text.size() > kMaxPlainText)
        out.skipped.push_back({first, FortuneSkipReason::TextTooLong});
    else if (author.size() > kMaxPlainAuthor)
        out.skipped.push_back({first, FortuneSkipReason::AuthorTooLong});
    else {
        out.entries.push_back({std::move(text), std::move(author)});
        out.lines.push_back(first);
    }
}

void appendBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

} // namespace

FortuneText ReadFortuneText(std::string_view fileBytes)
{
    // A NUL ends the readable text, as in the editor's text files.
    bool utf8 = false;
    fileBytes = ReadableText(fileBytes, utf8);

    FortuneText out;
    std::vector<Line> entry;
    std::size_t number = 0;
    std::size_t start = 0;
    while (start < fileBytes.size()) {
        std::size_t end = start;
        while (end < fileBytes.size() && fileBytes[end] != '\r' && fileBytes[end] != '\n')
            ++end;
        const std::string_view line = fileBytes.substr(start, end - start);
        ++number;
        if (isSeparator(line)) {
            readEntry(entry, utf8, out);
            entry.clear();
        } else {
            entry.push_back({line, number});
        }
        if (end + 1 < fileBytes.size() && fileBytes[end] == '\r' && fileBytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    // The last entry may lack a closing "%"; after one, the group is empty and readEntry adds
    // nothing.
    readEntry(entry, utf8, out);
    return out;
}

std::string FormatFortuneText(const std::vector<PlainEntry>& entries)
{
    std::string out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PlainEntry& entry = entries[i];
        // The reader stops at a NUL, so everything after it would be lost.
        if (entry.text.find('\0') != std::string::npos || entry.author.find('\0') != std::string::npos)
            throw EArchiveError(
                FormatText(VL_TEXT("ArchiveTexts", "la voce %1 contiene un carattere NUL"), {std::to_string(i + 1)}));
        std::string text = Trim(entry.text);
        if (text.empty())
            continue;
        // A line break inside a text could otherwise put a "%" or a dash at the start of a line.
        for (char& c : text)
            if (c == '\r' || c == '\n')
                c = ' ';
        std::string author = Trim(entry.author);
        for (char& c : author)
            if (c == '\r' || c == '\n')
                c = ' ';
        // A text "%" alone would read as a separator; one blank in front keeps it a text.
        out += text == "%" ? " %" : Cp1252ToUtf8(text);
        out += '\n';
        // Without an author, a text opening with a dash would read as one: an empty
        // attribution keeps it the text.
        if (!author.empty())
            out += "    -- " + Cp1252ToUtf8(author) + '\n';
        else if (text.compare(0, 2, "--") == 0 || text[0] == kEmDash)
            out += "    --\n";
        // Closed by a "%" line even at the end: `fortune -m` passes over a last entry without one.
        out += "%\n";
    }
    return out;
}

// For the lines "a", "%", "bc", "%", each ended by a newline, the strings are 2 and 3 bytes long
// and the offsets 0, 4 and 9: one more offset than strings, the last being the text's size.
std::string MakeStrfileIndex(std::string_view text)
{
    // Each string runs from its offset to the start of the next "%" line; empty
    // strings (two "%" lines in a row, or one at the very start) are not counted.
    std::vector<std::uint32_t> offsets{0};
    std::uint32_t longest = 0;
    std::uint32_t shortest = std::numeric_limits<std::uint32_t>::max();
    // The last offset is the start of the string still open; an empty string only moves it past
    // the "%" line.
    auto close = [&](std::size_t end, std::size_t next) {
        const auto length = static_cast<std::uint32_t>(end - offsets.back());
        if (length == 0) {
            offsets.back() = static_cast<std::uint32_t>(next);
            return;
        }
        offsets.push_back(static_cast<std::uint32_t>(next));
        longest = std::max(longest, length);
        shortest = std::min(shortest, length);
    };
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        if (newline == std::string_view::npos)
            break;
        if (newline == start + 1 && text[start] == '%')
            close(start, newline + 1);
        start = newline + 1;
    }
    if (text.size() > offsets.back())
        close(text.size(), text.size());

    std::string out;
    appendBigEndian(out, 2);
    appendBigEndian(out, static_cast<std::uint32_t>(offsets.size() - 1));
    appendBigEndian(out, longest);
    appendBigEndian(out, shortest);
    appendBigEndian(out, 0);
    // The length is given because the literal would otherwise end at its first NUL.
    out += std::string("%\0\0\0", 4);
    for (const std::uint32_t offset : offsets)
        appendBigEndian(out, offset);
    return out;
}

FortuneText ReadFortuneFile(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = ReadRegularFile(path, FileKind::Fortune);
    return ReadFortuneText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
