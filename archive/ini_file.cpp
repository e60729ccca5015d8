/*
 * Loads a settings file into a list of text lines and answers each query by scanning that list,
 * with no parsed map behind it. findSection gives the index range of a section's body, keyLine
 * splits each line inside it, and equalNoCase picks the match. The typed reads and writes convert
 * to and from text around ReadString and WriteString. A write edits the line list and sets
 * m_changed; UpdateFile then joins the lines again and saves them, so it has to follow the last
 * write.
 */
#include "ini_file.h"

#include "atomic_file.h"
#include "byte_stream.h"
#include "errors.h"
#include "text_utils.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Folds only A to Z, so bytes above 127, such as accented letters, must match exactly.
bool equalNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
        if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The section name of a "[name]" line, if the line is one.
std::optional<std::string> sectionName(const std::string& line)
{
    // Blanks around the brackets and around the name are dropped and text after "]" is ignored: "[
    // Main ] x" gives "Main". Without a closing bracket the rest of the line is the name.
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() != '[')
        return std::nullopt;
    const std::size_t close = trimmed.find(']');
    return Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

struct KeyLine
{
    std::string key;
    std::string value;
};

std::optional<KeyLine> keyLine(const std::string& line)
{
    // The first "=" splits the line, so "path=a=b" has the key "path" and the value "a=b". A line
    // without "=", with a blank key or starting with ";" is no entry, and the callers pass over
    // it.
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos)
        return std::nullopt;
    const std::string key = Trim(line.substr(0, eq));
    if (key.empty() || key.front() == ';')
        return std::nullopt;
    return KeyLine{key, Trim(line.substr(eq + 1))};
}

// Index range [begin, end) of the body of the first section with this name; begin is npos when absent.
std::pair<std::size_t, std::size_t> findSection(const std::vector<std::string>& lines, const std::string& section)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i]);
        if (!name || !equalNoCase(*name, section))
            continue;
        // The body runs to the next header of whatever name, or to the end of the file. For a
        // header directly followed by another one, begin equals end and the callers' loops do not
        // run. A later section with the same name is not looked at.
        std::size_t end = i + 1;
        while (end < lines.size() && !sectionName(lines[end]))
            ++end;
        return {i + 1, end};
    }
    return {std::string::npos, std::string::npos};
}

} // namespace

namespace {

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The start of the next line is fixed before end moves back over a CR. "a\r\nb\n" gives
        // "a" and "b": a final line break adds no empty line.
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start && text[end - 1] == '\r')
            --end;
        lines.emplace_back(text.substr(start, end - start));
        start = next;
    }
    return lines;
}

// A file keeps the line ends it was written with; the first line decides.
std::string lineEndOf(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n')
            return i > 0 && bytes[i - 1] == '\r' ? "\r\n" : "\n";
    return "\n";
}

} // namespace

IniFile::IniFile(std::string path, FileKind kind)
    : m_path(std::move(path))
{
    std::error_code ec;
    // Asked before the read, so that the handler can tell a file that is missing from one that is
    // there but unreadable. Only the second sets m_readError, which later blocks UpdateFile.
    const bool exists = std::filesystem::exists(m_path, ec);
    try {
        const std::vector<std::uint8_t> bytes = ReadRegularFile(m_path, kind);
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // Left in, the mark would be part of the first line and hide its section.
        m_byteOrderMark = text.starts_with(kUtf8ByteOrderMark);
        if (m_byteOrderMark)
            text.remove_prefix(kUtf8ByteOrderMark.size());
        m_lines = splitLines(text);
        m_lineEnd = lineEndOf(text);
    } catch (const EStreamError& error) {
        // A missing or unreadable file reads as empty: every key takes its default.
        if (exists)
            m_readError = error.what();
    }
}

std::string IniFile::ReadString(
    const std::string& section, const std::string& key, const std::string& defaultValue) const
{
    const std::vector<std::string>& lines = m_lines;
    const auto [begin, end] = findSection(lines, section);
    if (begin == std::string::npos)
        return defaultValue;
    for (std::size_t i = begin; i < end; ++i) {
        const auto entry = keyLine(lines[i]);
        // The first matching key wins. An entry "key=" returns the empty string, not the default.
        if (entry && equalNoCase(entry->key, key))
            return entry->value;
    }
    return defaultValue;
}

std::int32_t IniFile::ReadInteger(const std::string& section, const std::string& key, std::int32_t defaultValue) const
{
    // A missing key arrives as an empty string, so missing and empty values take the same path
    // through the parser.
    return ParseSettingsInteger(ReadString(section, key, std::string()), defaultValue);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::SectionExists(const std::string& section) const
{
    return findSection(m_lines, section).first != std::string::npos;
}

// Tells a key with an empty value from a missing one, which ReadString with an empty default
// cannot do.
bool IniFile::ValueExists(const std::string& section, const std::string& key) const
{
    const std::vector<std::string>& lines = m_lines;
    const auto [begin, end] = findSection(lines, section);
    if (begin == std::string::npos)
        return false;
    for (std::size_t i = begin; i < end; ++i) {
        const auto entry = keyLine(lines[i]);
        if (entry && equalNoCase(entry->key, key))
            return true;
    }
    return false;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    // A line break inside a value would start a new line, i.e. forge other keys.
    std::string safeValue = value;
    for (char& c : safeValue)
        if (c == '\r' || c == '\n')
            c = ' ';
    const std::string newLine = key + "=" + safeValue;

    std::vector<std::string>& lines = m_lines;
    // Set even when the new value equals the old one, so the next UpdateFile writes the file
    // again.
    m_changed = true;
    const auto [begin, end] = findSection(lines, section);
    if (begin == std::string::npos) {
        // One blank line sets the new section apart, unless the file is empty or already ends in a
        // blank line.
        if (!lines.empty() && !Trim(lines.back()).empty())
            lines.emplace_back();
        lines.push_back("[" + section + "]");
        lines.push_back(newLine);
    } else {
        bool replaced = false;
        for (std::size_t i = begin; i < end && !replaced; ++i) {
            const auto entry = keyLine(lines[i]);
            if (entry && equalNoCase(entry->key, key)) {
                // The whole line is replaced, so the key takes the caller's spelling. Only the
                // first match changes, the same one ReadString returns.
                lines[i] = newLine;
                replaced = true;
            }
        }
        if (!replaced) {
            // After the section's last non-blank line, so the blank line before the next section stays.
            std::size_t at = end;
            // With "[s]", "a=1", "", "[t]" at indexes 0 to 3, end is 3 and at steps back to 2, so
            // the new line lands right after "a=1". In a body of blank lines it stops at begin,
            // just under the header.
            while (at > begin && Trim(lines[at - 1]).empty())
                --at;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), newLine);
        }
    }
}

void IniFile::UpdateFile()
{
    if (!m_changed)
        return;
    if (!m_readError.empty())
        throw EIniFileException(m_path);
    try {
        writeFileAtomically(m_path, [&](TStream& stream) {
            std::string bytes(m_byteOrderMark ? kUtf8ByteOrderMark : std::string_view());
            // Every line gets m_lineEnd, the last one too, so mixed line ends become uniform.
            for (const std::string& line : m_lines) {
                bytes += line;
                bytes += m_lineEnd;
            }
            stream.WriteBuffer(bytes.data(), bytes.size());
        });
    } catch (const Exception&) {
        throw EIniFileException(m_path);
    }
    // Reached only after a successful save: after a failure the changes still count as unsaved and
    // UpdateFile can be called again.
    m_changed = false;
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, std::int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

std::int32_t ParseSettingsInteger(const std::string& value, std::int32_t defaultValue)
{
    std::int32_t result = 0;
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        // "0x1F" becomes "$1F", the hexadecimal form TryStrToInt takes, and gives 31.
        if (TryStrToInt(std::string(1, '$').append(value, 2), result))
            return result;
        return defaultValue;
    }
    return TryStrToInt(value, result) ? result : defaultValue;
}
