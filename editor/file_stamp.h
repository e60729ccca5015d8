#pragma once

// What a file looked like on the disk at one moment: its identity (device and
// inode) and its modification time and size. The editor takes one when it reads
// a file and after each save, and compares it with the file as it is before
// writing over it, so a change made meanwhile by another program is noticed.

#include <cstdint>
#include <string>

class FileStamp
{
public:
    // No file: what a document that belongs to no file has.
    FileStamp() = default;
    // The file at `path` now (symbolic links followed); no file when it cannot be examined.
    static FileStamp of(const std::string& path);

    bool exists() const { return m_exists; }
    // The same file on the disk (device and inode), whatever it holds now.
    bool sameFileAs(const FileStamp& other) const;
    // Identity, time and size all the same: nobody wrote the file in between.
    bool operator==(const FileStamp& other) const = default;

    // A line of text that gives the stamp back through parse() (for keeping it in a file).
    std::string toText() const;
    // The stamp of such a line; no file when the line is not one.
    static FileStamp parse(const std::string& text);

private:
    bool m_exists = false;
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
    std::int64_t m_size = 0;
    std::int64_t m_seconds = 0;
    std::int64_t m_nanoseconds = 0;
};
