#include "text_format.h"

#include "common_utils.h"
#include "cp1252.h"
#include "errors.h"

#include <cstdio>

namespace {

std::string utf8LineToCp1252(std::string_view line, std::size_t lineNumber)
{
    std::string out;
    if (Utf8ToCp1252(line, out))
        return out;
    // Find the first character that has no byte, to name it.
    std::string probe;
    for (std::size_t i = 0; i < line.size();) {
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
            char text[160];
            std::snprintf(text, sizeof text, "Riga %zu: il carattere \"%.*s\" non ha un equivalente in Windows-1252",
                lineNumber, static_cast<int>(character.size()), character.data());
            throw EArchiveError(text);
        }
        i += length;
    }
    throw EArchiveError("Riga " + std::to_string(lineNumber) + ": testo non valido");
}

} // namespace

std::vector<std::string> SplitTextLines(std::string_view fileBytes)
{
    const std::size_t nul = fileBytes.find('\0');
    if (nul != std::string_view::npos)
        fileBytes = fileBytes.substr(0, nul);

    // Files written by Linux editors are UTF-8; plain ASCII reads the same either way.
    const bool utf8 = HasNonAscii(fileBytes) && IsValidUtf8(fileBytes);
    if (utf8 && fileBytes.substr(0, 3) == "\xEF\xBB\xBF")
        fileBytes.remove_prefix(3);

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
        start = end + 1;
    }
    return lines;
}

PlainEntry ParseTextLine(const std::string& line, std::string* rawAuthor)
{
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
