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
#include <vector>

namespace {

// Repeats a read or a write until all `count` bytes are through: `step(done)`
// moves what is left after the first `done` bytes. A call a signal interrupted
// is made again; an error or the end of the file is a failure.
template <typename Step> bool transferAll(std::size_t count, Step step)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = step(done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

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
        if (!transferAll(count, [&](std::size_t done) { return ::write(m_fd, data + done, count - done); }))
            m_failed = true;
        return !m_failed;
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

// A folder takes a new name (the temporary file, then the rename) only when it may
// be written; one made read-only is respected even by an administrator, as for files.
bool folderTakesNewNames(const std::string& folder)
{
    struct stat info
    { };
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool writeAllAt(int fd, const std::uint8_t* data, std::size_t count, off_t offset)
{
    return transferAll(
        count, [&](std::size_t done) { return ::pwrite(fd, data + done, count - done, offset + off_t(done)); });
}

bool readAllAt(int fd, std::uint8_t* data, std::size_t count, off_t offset)
{
    return transferAll(
        count, [&](std::size_t done) { return ::pread(fd, data + done, count - done, offset + off_t(done)); });
}

// The file itself takes the new content, so that its other names, its owner and its
// mode all stay. The content is made whole first; the old bytes it overwrites are
// kept aside and the old end is cut off last, so a failure at any step puts the old
// content back.
void writeInPlace(const std::string& path, const std::string& target, const struct stat& old,
    const std::function<void(TStream&)>& write)
{
    TMemoryStream content;
    write(content);
    const std::vector<std::uint8_t>& bytes = content.bytes();

    const int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        throw EFCreateError(path);
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat now
    { };
    // The very file that was judged, not something put in its place since.
    if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != old.st_dev || now.st_ino != old.st_ino)
        throw EFCreateError(path);

    const auto oldSize = static_cast<std::size_t>(now.st_size);
    const std::size_t newSize = bytes.size();
    const std::size_t common = std::min(oldSize, newSize);
    std::vector<std::uint8_t> kept(common);
    if (!readAllAt(fd, kept.data(), common, 0))
        throw EFCreateError(path);

    // What goes past the old end first: a failure there is undone by cutting the file back.
    if (newSize > oldSize
        && (!writeAllAt(fd, bytes.data() + oldSize, newSize - oldSize, static_cast<off_t>(oldSize))
            || ::fsync(fd) != 0)) {
        (void)::ftruncate(fd, static_cast<off_t>(oldSize));
        throw EWriteError();
    }
    const bool written = writeAllAt(fd, bytes.data(), common, 0) && ::fsync(fd) == 0
        && (newSize >= oldSize || ::ftruncate(fd, static_cast<off_t>(newSize)) == 0) && ::fsync(fd) == 0;
    if (!written) {
        (void)writeAllAt(fd, kept.data(), common, 0);
        (void)::ftruncate(fd, static_cast<off_t>(oldSize));
        (void)::fsync(fd);
        throw EWriteError();
    }
}

} // namespace

void writeFileAtomically(const std::string& path, const std::function<void(TStream&)>& write)
{
    const std::string target = resolveLinks(path);
    struct stat old
    { };
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    // Nothing is written when the old file must stay: anything but a regular file (a
    // folder, a FIFO, a device, a socket, a link that never ends), or a read-only file.
    if (exists && (!S_ISREG(old.st_mode) || isReadOnly(old, target)))
        throw EFCreateError(path);

    const bool folderWritable = folderTakesNewNames(folderOf(target));
    if (!exists && !folderWritable)
        throw EFCreateError(path);
    // A rename would give the new content to this name alone, or cannot be made here.
    bool inPlace = exists && (old.st_nlink > 1 || !folderWritable);

    std::string tempPath;
    int fd = -1;
    if (!inPlace) {
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            tempPath = temporaryNameFor(target);
            fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST)
                break;
        }
        if (fd < 0 && !(exists && (errno == EACCES || errno == EPERM)))
            throw EFCreateError(path);
        // A replaced file keeps its owner and group; where they cannot be given to a new
        // file (another user's file, writable by this one), the file itself is written.
        if (fd >= 0 && exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            ::close(fd);
            ::unlink(tempPath.c_str());
            fd = -1;
        }
        inPlace = fd < 0;
    }
    if (inPlace) {
        writeInPlace(path, target, old, write);
        return;
    }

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

    // A replaced file keeps its permissions (set after the owner, which clears some of them);
    // a new one gets the usual ones (umask applied at open).
    if (exists)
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
