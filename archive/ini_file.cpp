#include "ini_file.h"

#include "atomic_file.h"
#include "byte_stream.h"
#include "common_utils.h"
#include "errors.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace {

constexpr std::size_t kMaxValueLength = 1023;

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
        std::size_t end = i + 1;
        while (end < lines.size() && !sectionName(lines[end]))
            ++end;
        return {i + 1, end};
    }
    return {std::string::npos, std::string::npos};
}

} // namespace

IniFile::IniFile(std::string path)
    : m_path(std::move(path))
{ }

namespace {

std::vector<std::string> splitLines(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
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

} // namespace

std::vector<std::string> IniFile::readLines() const
{
    try {
        return splitLines(readWholeFile(m_path));
    } catch (const EStreamError&) {
        return {}; // a missing or unreadable file reads as empty: every key takes its default
    }
}

std::string IniFile::ReadString(
    const std::string& section, const std::string& key, const std::string& defaultValue) const
{
    const std::vector<std::string> lines = readLines();
    const auto [begin, end] = findSection(lines, section);
    if (begin == std::string::npos)
        return defaultValue;
    for (std::size_t i = begin; i < end; ++i) {
        auto entry = keyLine(lines[i]);
        if (entry && equalNoCase(entry->key, key)) {
            if (entry->value.size() > kMaxValueLength)
                entry->value.resize(kMaxValueLength);
            return entry->value;
        }
    }
    return defaultValue;
}

std::int32_t IniFile::ReadInteger(const std::string& section, const std::string& key, std::int32_t defaultValue) const
{
    return ParseSettingsInteger(ReadString(section, key, std::string()), defaultValue);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::SectionExists(const std::string& section) const
{
    return findSection(readLines(), section).first != std::string::npos;
}

bool IniFile::ValueExists(const std::string& section, const std::string& key) const
{
    const std::vector<std::string> lines = readLines();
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
    std::vector<std::uint8_t> bytes;
    std::error_code ec;
    if (std::filesystem::exists(m_path, ec)) {
        // Never replace a file whose content could not be read: its other lines would be lost.
        try {
            bytes = readWholeFile(m_path);
        } catch (const EStreamError&) {
            throw EIniFileException(m_path);
        }
    }
    std::string_view lineEnd = "\n";
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n') {
            if (i > 0 && bytes[i - 1] == '\r')
                lineEnd = "\r\n";
            break;
        }

    // A line break inside a value would start a new line, i.e. forge other keys.
    std::string safeValue = value;
    for (char& c : safeValue)
        if (c == '\r' || c == '\n')
            c = ' ';
    const std::string newLine = key + "=" + safeValue;

    std::vector<std::string> lines = splitLines(bytes);
    const auto [begin, end] = findSection(lines, section);
    if (begin == std::string::npos) {
        if (!lines.empty() && !Trim(lines.back()).empty())
            lines.emplace_back();
        lines.push_back("[" + section + "]");
        lines.push_back(newLine);
    } else {
        bool replaced = false;
        for (std::size_t i = begin; i < end && !replaced; ++i) {
            const auto entry = keyLine(lines[i]);
            if (entry && equalNoCase(entry->key, key)) {
                lines[i] = newLine;
                replaced = true;
            }
        }
        if (!replaced) {
            // After the section's last non-blank line, so the blank line before the next section stays.
            std::size_t at = end;
            while (at > begin && Trim(lines[at - 1]).empty())
                --at;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), newLine);
        }
    }

    try {
        writeFileAtomically(m_path, [&](TStream& stream) {
            for (const std::string& line : lines) {
                stream.WriteBuffer(line.data(), line.size());
                stream.WriteBuffer(lineEnd.data(), lineEnd.size());
            }
        });
    } catch (const Exception&) {
        throw EIniFileException(m_path);
    }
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
        if (TryStrToInt(std::string(1, '$').append(value, 2), result))
            return result;
        return defaultValue;
    }
    return TryStrToInt(value, result) ? result : defaultValue;
}
