#pragma once

// A Windows INI file: "[section]" lines and "key=value" lines. Section and key
// names match without regard to ASCII case; values are trimmed of blanks on
// reading and kept whole, however long. Writing keeps every other line and the
// order, creates the file and section when missing, and replaces the file
// atomically, throwing EIniFileException ("Unable to write to %s") on failure.
// Bytes are passed through as they are (Windows-1252 in this product); a UTF-8
// byte order mark that an editor put in front is passed over on reading and
// written back in front.
//
// The file is read under the rule of file_access.h: a regular file no larger
// than its kind allows. Anything else reads as unreadable (see ReadError).
//
// The file is read once, when the object is made; reads are served from
// memory and writes change only the memory until UpdateFile saves them all
// at once. Nothing reaches the disk without UpdateFile.

#include "file_access.h"

#include <cstdint>
#include <string>
#include <vector>

class IniFile
{
public:
    explicit IniFile(std::string path, FileKind kind = FileKind::Settings);

    const std::string& FileName() const { return m_path; }
    // Why a file that is there could not be read (the error's text), empty when it
    // was read or is missing. Such a file reads as empty and is never replaced.
    const std::string& ReadError() const { return m_readError; }

    std::string ReadString(const std::string& section, const std::string& key, const std::string& defaultValue) const;
    // Booleans read as integers: any value but 0 is true; a non-number gives the default.
    std::int32_t ReadInteger(const std::string& section, const std::string& key, std::int32_t defaultValue) const;
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;

    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, std::int32_t value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

    // Saves the changes made since the file was read or last saved, in one
    // atomic replacement; does nothing when there are none. A file that
    // exists but could not be read is never replaced: its other lines would
    // be lost. Throws EIniFileException.
    void UpdateFile();

private:
    std::string m_path;
    std::vector<std::string> m_lines;
    std::string m_lineEnd = "\n";
    std::string m_readError;
    bool m_byteOrderMark = false;
    bool m_changed = false;
};

// Integer value rule of the settings files: decimal, or hexadecimal after
// "0x"/"0X" when the value is longer than two characters; anything else gives
// the default.
std::int32_t ParseSettingsInteger(const std::string& value, std::int32_t defaultValue);
