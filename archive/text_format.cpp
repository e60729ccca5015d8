/*
 * Turns text file bytes into Windows-1252 lines, lines into entries, and entries back into text.
 * Bytes take one of two paths: streamed from a file in chunks through LineCollector, which bounds
 * what is kept in memory, or split from a buffer that is already there. The streaming path settles
 * the encoding after its lines are collected, the buffer path before it splits. Both send UTF-8
 * lines through utf8LineToCp1252 with a number counted from 1, so that a failure can name the
 * line.
 */
#include "text_format.h"

#include "cp1252.h"
#include "errors.h"
#include "file_access.h"
#include "text_utils.h"

#include <limits>

namespace {

std::string utf8LineToCp1252(std::string_view line, std::size_t lineNumber)
{
    std::string out;
    if (Utf8ToCp1252(line, out))
        return out;
    // Find the first character that has no byte, to name it.
    std::string probe;
    for (std::size_t i = 0; i < line.size();) {
        // The lead byte gives the sequence length: 0xC3 starts two bytes, 0xE2 three, 0xF0 four.
        // Other bytes, stray continuation bytes included, advance by one, so the walk moves on
        // even over malformed text.
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(line[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        const std::string_view character = line.substr(i, length);
        if (!Utf8ToCp1252(character, probe)) {
            throw EArchiveError(FormatText(
                VL_TEXT("ArchiveTexts", "Riga %1: il carattere \"%2\" non ha un equivalente in Windows-1252"),
                {std::to_string(lineNumber), std::string(character)}));
        }
        i += length;
    }
    throw EArchiveError(FormatText(VL_TEXT("ArchiveTexts", "Riga %1: testo non valido"), {std::to_string(lineNumber)}));
}

// The bytes of an over-long line were cut anywhere: drop a UTF-8 sequence left incomplete.
void dropCutSequence(std::string& line)
{
    // Counts the continuation bytes at the end, three at most, to reach the lead byte. A line
    // ending in E2 82 gives 1 where E2 needs 2, so both bytes go; E2 82 AC is complete and stays.
    // Without this, one cut could make the kept lines fail the UTF-8 check in ReadTextFileLines.
    std::size_t back = 0;
    while (back < 3 && back < line.size() && (static_cast<unsigned char>(line[line.size() - 1 - back]) & 0xC0) == 0x80)
        ++back;
    // No lead byte in an empty line or one of continuation bytes alone: the index below would wrap
    // under zero.
    if (back == line.size())
        return;
    const auto lead = static_cast<unsigned char>(line[line.size() - 1 - back]);
    const std::size_t needed = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (lead >= 0xC0 && back < needed)
        line.resize(line.size() - 1 - back);
}

// Splits bytes into lines as they arrive, whatever the chunks they come in.
class LineCollector
{
public:
    LineCollector(std::size_t maxLines, std::uint64_t countBytes)
        : m_maxLines(maxLines)
        , m_countBytes(countBytes)
    { }

    // False once nothing more is wanted (a NUL, or the bytes past `maxLines`
    // lines, which are only counted, are more than `countBytes`).
    bool feed(const char* bytes, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            const char c = bytes[i];
            // The CR has already ended its line, so an LF right after it is swallowed, even when
            // it comes first in the next chunk.
            if (m_pendingCr) {
                m_pendingCr = false;
                if (c == '\n')
                    continue;
            }
            if (c == '\0')
                return false;
            // Tested after the CR LF and NUL checks, so neither the LF that completes the last
            // kept line nor a NUL sets `more`.
            if (m_result.lines.size() == m_maxLines) {
                m_result.more = true;
                // With a limit of 10, ten bytes are counted and the eleventh stops the reading;
                // with 0 the first one does.
                if (m_counted++ == m_countBytes) {
                    m_result.totalExact = false;
                    return false;
                }
                countLine(c);
                continue;
            }
            if (c == '\r' || c == '\n') {
                endLine();
                m_pendingCr = c == '\r';
                continue;
            }
            m_started = true;
            if (m_line.size() < kMaxStoredLineBytes)
                m_line.push_back(c);
            else
                m_cut = true;
        }
        return true;
    }

    TextFileLines finish()
    {
        // A last line without a line end still counts: it is stored while there is room, otherwise
        // added to the total. "a\nb\nc" with one line kept and enough bytes to count gives a total
        // of 3.
        if (m_started && m_result.lines.size() < m_maxLines)
            endLine();
        else if (m_started)
            ++m_linesPast;
        m_result.total = m_result.lines.size() + m_linesPast;
        return std::move(m_result);
    }

private:
    // A character of a line past those kept: only the line ends count.
    void countLine(char c)
    {
        if (c == '\r' || c == '\n') {
            ++m_linesPast;
            m_started = false;
            m_pendingCr = c == '\r';
        } else {
            m_started = true;
        }
    }

    void endLine()
    {
        if (m_cut)
            dropCutSequence(m_line);
        m_result.lines.push_back(std::move(m_line));
        // A moved-from string has no guaranteed content, so it is emptied before the next line.
        m_line.clear();
        m_started = false;
        m_cut = false;
    }

    std::size_t m_maxLines;
    TextFileLines m_result;
    std::string m_line;
    bool m_started = false;
    bool m_cut = false;
    bool m_pendingCr = false;
    std::size_t m_linesPast = 0;
    std::uint64_t m_countBytes;
    std::uint64_t m_counted = 0;
};

} // namespace

TextFileLines ReadTextFileLines(const std::string& path, std::size_t maxLines, std::uint64_t countBytes)
{
    // No size limit: lines are kept up to `maxLines`, each to a bounded length, and
    // reading stops `countBytes` after them.
    RegularFileReader file(path, std::numeric_limits<std::uint64_t>::max());
    LineCollector collector(maxLines, countBytes);
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        const std::size_t n = file.read(chunk.data(), chunk.size());
        if (n == 0 || !collector.feed(chunk.data(), n))
            break;
    }
    TextFileLines result = collector.finish();

    bool nonAscii = false;
    bool validUtf8 = true;
    // One verdict for the kept lines together: a single line that is not valid UTF-8 leaves them
    // all as they were read.
    for (const std::string& line : result.lines) {
        nonAscii = nonAscii || HasNonAscii(line);
        validUtf8 = validUtf8 && IsValidUtf8(line);
    }
    if (nonAscii && validUtf8) {
        // The byte order mark has no Windows-1252 byte, so it must go before the conversion, which
        // would throw on it.
        if (!result.lines.empty() && result.lines.front().compare(0, 3, "\xEF\xBB\xBF") == 0)
            result.lines.front().erase(0, 3);
        for (std::size_t i = 0; i < result.lines.size(); ++i)
            result.lines[i] = utf8LineToCp1252(result.lines[i], i + 1);
    }
    return result;
}

std::vector<std::string> SplitTextLines(std::string_view fileBytes)
{
    // Files written by Linux editors are UTF-8; plain ASCII reads the same either way.
    bool utf8 = false;
    fileBytes = ReadableText(fileBytes, utf8);

    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < fileBytes.size()) {
        std::size_t end = start;
        while (end < fileBytes.size() && fileBytes[end] != '\r' && fileBytes[end] != '\n')
            ++end;
        const std::string_view line = fileBytes.substr(start, end - start);
        lines.push_back(utf8 ? utf8LineToCp1252(line, lines.size() + 1) : std::string(line));
        if (end < fileBytes.size() && fileBytes[end] == '\r' && end + 1 < fileBytes.size()
            && fileBytes[end + 1] == '\n')
            ++end;
        // After a final line end, start equals the size and no empty line follows; without one it
        // lands one past the size, which ends the loop too.
        start = end + 1;
    }
    return lines;
}

PlainEntry ParseTextLine(const std::string& line, std::string* rawAuthor)
{
    // Without a TAB the split would give a single field, and fields[1] below would not exist.
    if (line.find('\t') == std::string::npos) {
        if (rawAuthor)
            rawAuthor->clear();
        return {Trim(line), std::string()};
    }
    std::vector<std::string> fields;
    SplitAtTabs(fields, line);
    if (rawAuthor)
        *rawAuthor = fields[1];
    return {Trim(fields[0]), Trim(fields[1])};
}

std::string FormatTextLines(const std::vector<PlainEntry>& entries)
{
    std::string out;
    for (const PlainEntry& entry : entries) {
        out += entry.text;
        out += '\t';
        out += entry.author;
        out += "\r\n";
    }
    return out;
}
