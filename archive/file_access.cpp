#include "file_access.h"

#include "archive_file.h"
#include "errors.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static_assert(kMaxArchiveFileBytes == kEmptyArchiveSize + std::uint64_t(ObjectList::MaxCapacity) * kEntryRecordSize);

std::uint64_t MaxFileBytes(FileKind kind)
{
    switch (kind) {
    case FileKind::Settings:
        return kMaxSettingsFileBytes;
    case FileKind::SkinIni:
        return kMaxSkinIniFileBytes;
    case FileKind::Recovery:
        return kMaxRecoveryFileBytes;
    case FileKind::Fortune:
        return kMaxFortuneFileBytes;
    case FileKind::Archive:
        return kMaxArchiveFileBytes;
    }
    return 0;
}

RegularFileReader::RegularFileReader(const std::string& path, std::uint64_t maxBytes)
    : m_path(path)
    , m_limit(maxBytes)
{
    // Looked at before it is opened: opening some devices already does something.
    struct stat info
    { };
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        throw EFOpenError(path);
    // Without waiting, in case a FIFO took the file's place since; checked again on what was opened.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0)
        throw EFOpenError(path);
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(m_fd);
        throw EFOpenError(path);
    }
    m_size = static_cast<std::uint64_t>(info.st_size);
    if (m_size > m_limit) {
        ::close(m_fd);
        throw EFileTooLarge(path, m_limit);
    }
    // A regular file never blocks; the flag goes so that the descriptor behaves as usual if handed on.
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK);
}

RegularFileReader::~RegularFileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::size_t RegularFileReader::read(void* buffer, std::size_t count)
{
    if (m_fd < 0 || count == 0)
        return 0;
    // One byte past the limit is enough to know the file grew beyond it.
    const std::uint64_t room = m_position <= m_limit ? m_limit - m_position : 0;
    if (room < count)
        count = static_cast<std::size_t>(room) + 1;
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EReadError();
        m_position += static_cast<std::uint64_t>(n);
        if (m_position > m_limit)
            throw EFileTooLarge(m_path, m_limit);
        return static_cast<std::size_t>(n);
    }
}

int RegularFileReader::release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

std::vector<std::uint8_t> ReadRegularFile(const std::string& path, std::uint64_t maxBytes)
{
    RegularFileReader file(path, maxBytes);
    // The size is only a hint: the file may change while it is read.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), maxBytes)) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2);
        const std::size_t n = file.read(bytes.data() + used, bytes.size() - used);
        if (n == 0)
            break;
        used += n;
    }
    bytes.resize(used);
    return bytes;
}

std::vector<std::uint8_t> ReadRegularFile(const std::string& path, FileKind kind)
{
    return ReadRegularFile(path, MaxFileBytes(kind));
}

void RefuseNonRegularTarget(const std::string& path)
{
    struct stat info
    { };
    if (::stat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            throw EFCreateError(path);
        return;
    }
    if (errno == ELOOP)
        throw EFCreateError(path);
}
