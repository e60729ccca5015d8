#include "atomic_file.h"

#include "byte_stream.h"
#include "errors.h"
#include "file_access.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<SavePhaseHook> savePhaseHook{nullptr};

// The error a test's hook asks for at this phase; 0 to go on.
int faultAt(SavePhase phase)
{
    const SavePhaseHook hook = savePhaseHook.load();
    return hook ? hook(phase) : 0;
}

std::mutex oldContentFolderLock;
std::string defaultOldContentFolder;

std::string oldContentFolderFor(const SaveOptions& options)
{
    if (!options.oldContentFolder.empty())
        return options.oldContentFolder;
    const std::lock_guard<std::mutex> guard(oldContentFolderLock);
    return defaultOldContentFolder;
}

// Repeats a read or a write until all `count` bytes are through: `step(done)`
// moves what is left after the first `done` bytes. A call a signal interrupted
// is made again; an error or the end of the file is a failure, with errno set.
template <typename Step> bool transferAll(std::size_t count, Step step)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = step(done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;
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

    bool failed() const { return m_failed; }
    // Why the disk took no more; meaningful once failed.
    int error() const { return m_error; }

private:
    bool writeAll(const char* data, std::size_t count)
    {
        if (!transferAll(count, [&](std::size_t done) { return ::write(m_fd, data + done, count - done); })) {
            m_failed = true;
            m_error = errno;
        }
        return !m_failed;
    }

    int m_fd;
    bool m_failed = false;
    int m_error = 0;
    std::size_t m_used = 0;
    char m_buffer[64 * 1024];
};

std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The start of the names of the files made beside `path` for its saves: part of the
// target's name keeps them recognisable, cut so that long names still fit.
std::string hiddenPrefixFor(const std::string& path)
{
    // Built by appending: GCC 12's optimiser warns (falsely, -Wrestrict) about "." + a temporary string.
    std::string prefix(1, '.');
    prefix.append(nameOf(path), 0, 64);
    prefix += '.';
    return prefix;
}

std::string temporaryNameFor(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937 random{std::random_device{}()};
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return folder + hiddenPrefixFor(path) + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-"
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

// 0 when all `count` bytes were written at `offset`, else why not.
int writeAllAt(int fd, const std::uint8_t* data, std::size_t count, off_t offset)
{
    return transferAll(
               count, [&](std::size_t done) { return ::pwrite(fd, data + done, count - done, offset + off_t(done)); })
        ? 0
        : errno;
}

bool readAllAt(int fd, std::uint8_t* data, std::size_t count, off_t offset)
{
    return transferAll(
        count, [&](std::size_t done) { return ::pread(fd, data + done, count - done, offset + off_t(done)); });
}

int syncedOrError(int fd)
{
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Makes a new name in `folder` durable; failing here loses nothing already written.
void syncFolder(const std::string& folder)
{
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

// --- Temporary files of saves that never finished -------------------------------

// When the process `pid` started, in seconds since the epoch; -1 when unknown.
long long processStartTime(pid_t pid)
{
    std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(statFile, line))
        return -1;
    // The command name may hold anything, spaces and parentheses included: the fields start after its last ')'.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    unsigned long long startTicks = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 22) {
            startTicks = std::strtoull(field.c_str(), nullptr, 10);
            break;
        }
    }
    std::ifstream systemStat("/proc/stat");
    long long bootTime = -1;
    for (std::string word; systemStat >> word;) {
        if (word == "btime") {
            systemStat >> bootTime;
            break;
        }
    }
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (bootTime < 0 || startTicks == 0 || ticksPerSecond <= 0)
        return -1;
    return bootTime + static_cast<long long>(startTicks / static_cast<unsigned long long>(ticksPerSecond));
}

// Whether the process that made a temporary file last written at `writtenAt` can
// still be writing it. Only a process that is gone, or one that started after the
// file was last written (its number was given again, as after a restart), cannot;
// anything unclear counts as still writing.
bool makerMayStillWrite(pid_t pid, const struct timespec& writtenAt)
{
    if (pid == ::getpid())
        return true; // another save of this process, perhaps under way
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return false;
    const long long started = processStartTime(pid);
    // A margin for the start time's rounding to whole seconds.
    return started < 0 || started <= static_cast<long long>(writtenAt.tv_sec) + 1;
}

// The process number in a temporary file's name "<prefix><pid>-<n>-<random>.tmp"
// past `prefix`, or 0 when the rest of the name is not of that form.
pid_t makerOfTemporary(const std::string& name, const std::string& prefix)
{
    const std::string suffix = ".tmp";
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0
        || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    std::size_t numbers = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= middle.size(); ++i) {
        if (i < middle.size() && middle[i] >= '0' && middle[i] <= '9')
            continue;
        const bool separator = i == middle.size() || middle[i] == '-';
        if (!separator || i == start || i - start > 10)
            return 0;
        ++numbers;
        start = i + 1;
    }
    if (numbers != 3)
        return 0;
    const unsigned long long pid = std::strtoull(middle.c_str(), nullptr, 10);
    return pid > 0 && pid <= static_cast<unsigned long long>(std::numeric_limits<pid_t>::max()) ? pid_t(pid) : 0;
}

// Removes the temporary files that saves of `target` left when they were killed:
// only names of that target's form, regular files of this user (or of the target's
// owner, whom a save gives them), whose maker cannot be writing them any more.
void removeStaleTemporaries(const std::string& target, uid_t targetOwner)
{
    const std::string prefix = hiddenPrefixFor(target);
    DIR* folder = ::opendir(folderOf(target).c_str());
    if (!folder)
        return;
    const int folderFd = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        const pid_t maker = makerOfTemporary(name, prefix);
        if (maker == 0)
            continue;
        struct stat info
        { };
        if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
            || (info.st_uid != ::geteuid() && info.st_uid != targetOwner))
            continue;
        if (!makerMayStillWrite(maker, info.st_mtim))
            ::unlinkat(folderFd, name.c_str(), 0);
    }
    ::closedir(folder);
}

// --- Copies of the old content of files written in place ------------------------

std::uint64_t fnv1a(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string hex(std::uint64_t value)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), digits[value & 15]);
        value >>= 4;
    } while (value != 0);
    return out;
}

// The copy's name, the same at every run for the same file: the target's name, a
// digest of its full path and its identity on the disk, so that neither another
// file of the same name nor a new file at the same place takes it for its own.
std::string copyNameFor(const std::string& target, const struct stat& info)
{
    std::string full = target;
    if (char* folder = ::realpath(folderOf(target).c_str(), nullptr)) {
        full = std::string(folder) + "/" + nameOf(target);
        std::free(folder);
    }
    return hiddenPrefixFor(target) + hex(fnv1a(full)) + "-" + hex(info.st_dev) + "-" + hex(info.st_ino) + ".old";
}

// Creates `folder` and the folders above it that are missing, private to the user.
bool makeFolders(const std::string& folder)
{
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat info
    { };
    if (::stat(folder.c_str(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

// The copy of a file's old content, on the disk while the file itself is written.
class OldContentCopy
{
public:
    // Writes `bytes` to the copy for `target` (as `info` describes it) and syncs it;
    // makes nothing when there is no place for a copy. Throws EFileWriteError
    // naming the copy when it cannot be written.
    OldContentCopy(const std::string& target, const struct stat& info, const std::vector<std::uint8_t>& bytes,
        const SaveOptions& options)
    {
        std::string folder = folderOf(target);
        if (!folderTakesNewNames(folder)) {
            folder = oldContentFolderFor(options);
            if (folder.empty())
                return;
            if (!makeFolders(folder))
                throw EFileWriteError(folder, errno);
        }
        const std::string path = folder + (folder.back() == '/' ? "" : "/") + copyNameFor(target, info);
        removeStaleTemporaries(path, ::geteuid());

        // Under a temporary name until whole, so that a kill never leaves half a copy to be taken for the old file.
        std::string temporary;
        int fd = -1;
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temporary = temporaryNameFor(path);
            fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0 && errno != EEXIST)
                break;
        }
        if (fd < 0)
            throw EFileWriteError(path, errno);
        // The file's owner may put it back; where the copy cannot be given to them, it stays private to this user.
        if (info.st_uid != ::geteuid() || info.st_gid != ::getegid())
            (void)::fchown(fd, info.st_uid, info.st_gid);
        int error = writeAllAt(fd, bytes.data(), bytes.size(), 0);
        if (error == 0)
            error = syncedOrError(fd);
        if (::close(fd) != 0 && error == 0)
            error = errno;
        if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0)
            error = errno;
        if (error != 0) {
            ::unlink(temporary.c_str());
            throw EFileWriteError(path, error);
        }
        syncFolder(folder);
        m_path = path;
    }

    // Once the file is whole again.
    void remove()
    {
        if (m_path.empty())
            return;
        ::unlink(m_path.c_str());
        syncFolder(folderOf(m_path));
        m_path.clear();
    }

private:
    std::string m_path;
};

// The file a save writes in place, opened and checked to be the very file that was
// judged, not something put in its place since; closed when it goes out of scope.
// Throws EFCreateError naming `path` when it cannot be opened or is another file now.
class JudgedFile
{
public:
    JudgedFile(const std::string& path, const std::string& target, const struct stat& judged)
        : m_fd(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW))
    {
        if (m_fd < 0)
            throw EFCreateError(path);
        if (::fstat(m_fd, &m_info) != 0 || !S_ISREG(m_info.st_mode) || m_info.st_dev != judged.st_dev
            || m_info.st_ino != judged.st_ino) {
            ::close(m_fd);
            throw EFCreateError(path);
        }
    }
    ~JudgedFile() { ::close(m_fd); }
    JudgedFile(const JudgedFile&) = delete;
    JudgedFile& operator=(const JudgedFile&) = delete;

    int fd() const { return m_fd; }
    // As the open file is now.
    const struct stat& info() const { return m_info; }

private:
    int m_fd;
    struct stat m_info
    { };
};

// The file itself takes the new content, so that its other names, its owner and its
// mode all stay. The content is made whole first and a copy of the old content is
// put on the disk; what goes past the old end is written first, the old end is cut
// off last, and a failure at any step puts the old content back.
void writeInPlace(const std::string& path, const std::string& target, const struct stat& old,
    const std::function<void(TStream&)>& write, const SaveOptions& options)
{
    TMemoryStream content;
    write(content);
    const std::vector<std::uint8_t>& bytes = content.bytes();

    const JudgedFile file(path, target, old);
    const int fd = file.fd();
    const struct stat& now = file.info();

    const auto oldSize = static_cast<std::size_t>(now.st_size);
    const std::size_t newSize = bytes.size();
    const std::size_t common = std::min(oldSize, newSize);
    std::vector<std::uint8_t> kept(oldSize);
    if (!readAllAt(fd, kept.data(), oldSize, 0))
        throw EFCreateError(path);
    OldContentCopy copy(target, now, kept, options);

    int error = faultAt(SavePhase::CopyMade);
    // What goes past the old end first, on the disk before any old byte changes.
    if (error == 0 && newSize > oldSize) {
        error = writeAllAt(fd, bytes.data() + oldSize, newSize - oldSize, static_cast<off_t>(oldSize));
        if (error == 0)
            error = syncedOrError(fd);
    }
    const std::size_t half = common / 2;
    if (error == 0)
        error = writeAllAt(fd, bytes.data(), half, 0);
    if (error == 0)
        error = faultAt(SavePhase::PartWritten);
    if (error == 0)
        error = writeAllAt(fd, bytes.data() + half, common - half, static_cast<off_t>(half));
    if (error == 0)
        error = faultAt(SavePhase::BeforeTruncate);
    if (error == 0 && newSize < oldSize && ::ftruncate(fd, static_cast<off_t>(newSize)) != 0)
        error = errno;
    if (error == 0)
        error = faultAt(SavePhase::BeforeSync);
    if (error == 0)
        error = syncedOrError(fd);
    if (error != 0) {
        // The old bytes go back whole, the old end included; only once they are on the
        // disk is the copy no longer needed. If they cannot be, the copy stays to be found.
        const bool restored = writeAllAt(fd, kept.data(), oldSize, 0) == 0
            && ::ftruncate(fd, static_cast<off_t>(oldSize)) == 0 && ::fsync(fd) == 0;
        if (restored)
            copy.remove();
        throw EFileWriteError(path, error);
    }
    copy.remove();
}

// The file a copy belongs to and the copy's path, when there is one.
struct FoundCopy
{
    std::string target;
    struct stat info
    { };
    std::string copy;
};

FoundCopy findCopy(const std::string& path, const SaveOptions& options)
{
    FoundCopy found;
    found.target = resolveLinks(path);
    if (::lstat(found.target.c_str(), &found.info) != 0 || !S_ISREG(found.info.st_mode))
        return found;
    const std::string name = copyNameFor(found.target, found.info);
    std::string fallback = oldContentFolderFor(options);
    if (!fallback.empty() && fallback.back() != '/')
        fallback += '/';
    for (const std::string& candidate :
        {folderOf(found.target) + "/" + name, fallback.empty() ? "" : fallback + name}) {
        struct stat info
        { };
        // Only a copy this user or the file's owner made: in a folder others may write
        // in, a file planted under the name must not find its way into the file.
        if (!candidate.empty() && ::lstat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)
            && (info.st_uid == ::geteuid() || info.st_uid == found.info.st_uid)) {
            found.copy = candidate;
            break;
        }
    }
    return found;
}

} // namespace

void setOldContentFolder(const std::string& folder)
{
    const std::lock_guard<std::mutex> guard(oldContentFolderLock);
    defaultOldContentFolder = folder;
}

void setSavePhaseHook(SavePhaseHook hook)
{
    savePhaseHook = hook;
}

std::string findOldContentCopy(const std::string& path, const SaveOptions& options)
{
    return findCopy(path, options).copy;
}

bool restoreOldContentCopy(const std::string& path, const SaveOptions& options)
{
    const FoundCopy found = findCopy(path, options);
    if (found.copy.empty())
        return false;
    if (isReadOnly(found.info, found.target))
        throw EFCreateError(path);
    const std::vector<std::uint8_t> bytes = ReadRegularFile(found.copy, std::numeric_limits<std::uint64_t>::max());

    // In place, as the save that left the copy wrote: the file keeps its names, owner
    // and mode. The copy itself guards this write, so it goes only at the end.
    const JudgedFile file(path, found.target, found.info);
    const int fd = file.fd();
    int error = writeAllAt(fd, bytes.data(), bytes.size(), 0);
    if (error == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        error = errno;
    if (error == 0)
        error = syncedOrError(fd);
    if (error != 0)
        throw EFileWriteError(path, error);
    ::unlink(found.copy.c_str());
    syncFolder(folderOf(found.copy));
    return true;
}

bool discardOldContentCopy(const std::string& path, const SaveOptions& options)
{
    const FoundCopy found = findCopy(path, options);
    if (found.copy.empty() || ::unlink(found.copy.c_str()) != 0)
        return false;
    syncFolder(folderOf(found.copy));
    return true;
}

void writeFileAtomically(
    const std::string& path, const std::function<void(TStream&)>& write, const SaveOptions& options)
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
    if (folderWritable)
        removeStaleTemporaries(target, exists ? old.st_uid : ::geteuid());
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
        writeInPlace(path, target, old, write, options);
        return;
    }

    bool closed = false;
    auto discard = [&] {
        if (!closed)
            ::close(fd);
        closed = true;
        ::unlink(tempPath.c_str());
    };

    int error = 0;
    try {
        auto stream = std::make_unique<DescriptorStream>(fd);
        try {
            write(*stream);
        } catch (const EWriteError&) {
            // The stream's own failure is the disk's: say which file and why.
            if (!stream->failed())
                throw;
            error = stream->error();
        }
        if (error == 0 && !stream->flush())
            error = stream->error();
    } catch (...) {
        discard();
        throw;
    }
    if (error == 0)
        error = faultAt(SavePhase::TemporaryWritten);

    // A replaced file keeps its permissions (set after the owner, which clears some of them);
    // a new one gets the usual ones (umask applied at open).
    if (error == 0 && exists)
        ::fchmod(fd, old.st_mode & 07777);

    if (error == 0)
        error = syncedOrError(fd);
    const bool closedOk = ::close(fd) == 0;
    closed = true;
    if (error == 0 && !closedOk)
        error = errno;
    if (error != 0) {
        discard();
        throw EFileWriteError(path, error);
    }
    if (std::rename(tempPath.c_str(), target.c_str()) != 0) {
        discard();
        // Everything was written; only the name could not be given (e.g. something else took its place).
        throw EFCreateError(path);
    }
    syncFolder(folderOf(target));
}
