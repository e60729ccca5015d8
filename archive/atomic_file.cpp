#include "atomic_file.h"

#include "byte_stream.h"
#include "errors.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Buffered writes straight to a descriptor, so the data can be synced before the rename.
class DescriptorStream : public TStream
{
public:
    explicit DescriptorStream(int fd)
        : m_fd(fd)
    { }

    std::size_t Read(void*, std::size_t) override { return 0; }

    std::size_t Write(const void* buffer, std::size_t count) override
    {
        if (m_failed)
            return 0;
        const auto* bytes = static_cast<const char*>(buffer);
        if (m_used + count > sizeof m_buffer) {
            if (!flush())
                return 0;
            if (count >= sizeof m_buffer)
                return writeAll(bytes, count) ? count : 0;
        }
        std::copy(bytes, bytes + count, m_buffer + m_used);
        m_used += count;
        return count;
    }

    bool flush()
    {
        if (m_failed)
            return false;
        const bool ok = writeAll(m_buffer, m_used);
        m_used = 0;
        return ok;
    }

private:
    bool writeAll(const char* data, std::size_t count)
    {
        while (count > 0) {
            const ssize_t n = ::write(m_fd, data, count);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_failed = true;
                return false;
            }
            data += n;
            count -= static_cast<std::size_t>(n);
        }
        return true;
    }

    int m_fd;
    bool m_failed = false;
    std::size_t m_used = 0;
    char m_buffer[64 * 1024];
};

std::string temporaryNameFor(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937 random{std::random_device{}()};
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // Part of the target's name keeps the file recognisable; cut so that long names still fit.
    const std::string name = (slash == std::string::npos ? path : path.substr(slash + 1)).substr(0, 64);
    return folder + "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-"
        + std::to_string(random() % 1000000) + ".tmp";
}

// The file a save really replaces: a symbolic link is followed to its target
// (through chains, relative links taken from the link's own folder), so the
// link stays and its target gets the new content.
std::string resolveLinks(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info
        { };
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size())
            return current;
        target.resize(static_cast<std::size_t>(n));
        if (target.front() != '/') {
            const std::size_t slash = current.find_last_of('/');
            if (slash != std::string::npos)
                target = current.substr(0, slash + 1) + target;
        }
        current = target;
    }
    return current; // still a link: a loop, refused by the caller
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// A file made read-only is respected even by an administrator, as its owner meant it:
// no write bit at all counts as read-only, besides the permissions the system checks.
bool isReadOnly(const struct stat& info, const std::string& path)
{
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EROFS);
}

} // namespace

void writeFileAtomically(const std::string& path, const std::function<void(TStream&)>& write)
{
    const std::string target = resolveLinks(path);
    struct stat old
    { };
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    // Nothing is written when the old file must stay: a folder in the way, a read-only
    // file, or a link that never ends (replacing it would break the loop's links).
    if (exists && (S_ISDIR(old.st_mode) || S_ISLNK(old.st_mode) || isReadOnly(old, target)))
        throw EFCreateError(path);

    std::string tempPath;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempPath = temporaryNameFor(target);
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw EFCreateError(path);

    bool closed = false;
    auto discard = [&] {
        if (!closed)
            ::close(fd);
        closed = true;
        ::unlink(tempPath.c_str());
    };

    try {
        auto stream = std::make_unique<DescriptorStream>(fd);
        write(*stream);
        if (!stream->flush())
            throw EWriteError();
    } catch (...) {
        discard();
        throw;
    }

    // A replaced file keeps its permissions; a new one gets the usual ones (umask applied at open).
    if (exists && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);

    const bool synced = ::fsync(fd) == 0;
    const bool closedOk = ::close(fd) == 0;
    closed = true;
    if (!synced || !closedOk) {
        discard();
        throw EWriteError();
    }
    if (std::rename(tempPath.c_str(), target.c_str()) != 0) {
        discard();
        // Everything was written; only the name could not be given (e.g. something else took its place).
        throw EFCreateError(path);
    }

    // Make the rename itself durable; failing here loses nothing already written.
    const int dirFd = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}
