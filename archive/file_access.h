#pragma once

// One rule for every file this product reads or writes on a user's word.
//
// Readers open regular files only, and never wait to do so: a FIFO would hold
// the open (and then every read) until someone writes into it, and a device
// such as /dev/zero never ends. Each kind of file read whole has a largest size
// that no real file of that kind comes near; a larger one is refused before it
// is read. Text files have none: they are read line by line and reading stops
// after the lines wanted (text_format.h), so their size does not matter.
//
// Writers refuse a target that exists and is not a regular file (a folder, a
// FIFO, a device, a socket): replacing it would break whatever uses it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class FileKind {
    Settings, // velaria.INI, vledit.INI
    SkinIni, // a skin's skin.ini
    Recovery, // the editor's recovery file
    Fortune, // fortune collections
    Archive, // *.pak
};

// Settings files hold a few dozen short lines.
inline constexpr std::uint64_t kMaxSettingsFileBytes = 1024 * 1024;
inline constexpr std::uint64_t kMaxSkinIniFileBytes = 1024 * 1024;
// 5000 slots of at most 291 characters, each character written in at most four bytes.
inline constexpr std::uint64_t kMaxRecoveryFileBytes = 16 * 1024 * 1024;
inline constexpr std::uint64_t kMaxFortuneFileBytes = 16 * 1024 * 1024;
// Signature, header, demo flag and count, then 65534 entries of 303 bytes: the largest
// archive there can be.
inline constexpr std::uint64_t kMaxArchiveFileBytes = 1096 + std::uint64_t(65534) * 303;

std::uint64_t MaxFileBytes(FileKind kind);

// A file opened for reading under the rule; closed by the destructor.
class RegularFileReader
{
public:
    // Throws EFOpenError ("Cannot open file %s") when the path cannot be opened or
    // names anything but a regular file, EFileTooLarge when the file holds more than
    // `maxBytes`.
    RegularFileReader(const std::string& path, std::uint64_t maxBytes);
    RegularFileReader(const std::string& path, FileKind kind)
        : RegularFileReader(path, MaxFileBytes(kind))
    { }
    ~RegularFileReader();
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;

    // Up to `count` bytes, 0 at the end. Throws EReadError when reading fails and
    // EFileTooLarge when the file has grown past its limit while being read.
    std::size_t read(void* buffer, std::size_t count);

    // The size when opened, and what is still there to read of it.
    std::uint64_t size() const { return m_size; }
    std::uint64_t bytesLeft() const { return m_size > m_position ? m_size - m_position : 0; }

    // Hands the open descriptor over (blocking reads, close-on-exec); the reader is then empty.
    int release();

private:
    std::string m_path;
    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::uint64_t m_limit = 0;
    std::uint64_t m_position = 0;
};

// The whole content of a regular file of this kind. Throws as RegularFileReader.
std::vector<std::uint8_t> ReadRegularFile(const std::string& path, FileKind kind);
std::vector<std::uint8_t> ReadRegularFile(const std::string& path, std::uint64_t maxBytes);

// For writers, before anything is written: throws EFCreateError ("Cannot create
// file %s") when `path`, its links followed, names something that exists and is
// not a regular file, or a chain of links that never ends. A missing file, or a
// link to one, passes: the writer creates it.
void RefuseNonRegularTarget(const std::string& path);
