#pragma once

// A Windows INI file: "[section]" lines and "key=value" lines. Section and key
// names match without regard to ASCII case; values are trimmed of blanks on
// reading and cut to 1023 characters. Writing keeps every other line and the
// order, creates the file and section when missing, and replaces the file
// atomically, throwing EIniFileException ("Unable to write to %s") on failure.
// Bytes are passed through as they are (Windows-1252 in this product).

#include <cstdint>
#include <string>
#include <vector>

class IniFile
{
public:
    explicit IniFile(std::string path);

    const std::string& FileName() const { return m_path; }

    std::string ReadString(const std::string& section, const std::string& key, const std::string& defaultValue) const;
    // Booleans read as integers: any value but 0 is true; a non-number gives the default.
    std::int32_t ReadInteger(const std::string& section, const std::string& key, std::int32_t defaultValue) const;
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;

    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, std::int32_t value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

private:
    std::vector<std::string> readLines() const;

    std::string m_path;
};

// Integer value rule of the settings files: decimal, or hexadecimal after
// "0x"/"0X" when the value is longer than two characters; anything else gives
// the default.
std::int32_t ParseSettingsInteger(const std::string& value, std::int32_t defaultValue);
