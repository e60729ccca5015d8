/*
 * Takes a file's identity, size and modification time from stat() and turns them into a line of
 * text and back. A stamp whose m_exists is false stands for no file, and every failure ends there.
 */
#include "file_stamp.h"

#include <sstream>
#include <sys/stat.h>

FileStamp FileStamp::of(const std::string& path)
{
    FileStamp stamp;
    struct stat info
    { };
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return stamp;
    stamp.m_exists = true;
    stamp.m_device = std::uint64_t(info.st_dev);
    stamp.m_inode = std::uint64_t(info.st_ino);
    stamp.m_size = std::int64_t(info.st_size);
    stamp.m_seconds = std::int64_t(info.st_mtim.tv_sec);
    stamp.m_nanoseconds = std::int64_t(info.st_mtim.tv_nsec);
    return stamp;
}

bool FileStamp::sameFileAs(const FileStamp& other) const
{
    // Two stamps of no file are equal under operator==, yet they are not the same file here.
    return m_exists && other.m_exists && m_device == other.m_device && m_inode == other.m_inode;
}

std::string FileStamp::toText() const
{
    if (!m_exists)
        return {};
    std::ostringstream out;
    out << m_device << ' ' << m_inode << ' ' << m_size << ' ' << m_seconds << ' ' << m_nanoseconds;
    return out.str();
}

FileStamp FileStamp::parse(const std::string& text)
{
    std::istringstream in(text);
    FileStamp stamp;
    in >> stamp.m_device >> stamp.m_inode >> stamp.m_size >> stamp.m_seconds >> stamp.m_nanoseconds;
    // Trailing blanks are accepted, but a missing number or anything after the fifth one gives no
    // file.
    if (in.fail() || !(in >> std::ws).eof())
        return FileStamp();
    stamp.m_exists = true;
    return stamp;
}
