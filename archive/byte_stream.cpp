/*
 * Moves bytes and fixed-size numbers between callers and a memory buffer, a borrowed byte range or
 * a file on disk. The typed helpers go through ReadBuffer and WriteBuffer, which turn a short
 * transfer by the stream's own Read or Write into an exception. Numbers are stored lowest byte
 * first, whatever the machine's own order. Reads and writes of a memory stream share one position.
 */
#include "byte_stream.h"

#include "errors.h"
#include "file_access.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

const std::uint8_t* TStream::ReadInPlace(std::size_t)
{
    return nullptr;
}

void TStream::ReadBuffer(void* buffer, std::size_t count)
{
    // A zero count never reaches Read. On a short read, the bytes that did arrive are already
    // consumed when this throws.
    if (count != 0 && Read(buffer, count) != count)
        throw EReadError();
}

void TStream::WriteBuffer(const void* buffer, std::size_t count)
{
    if (count != 0 && Write(buffer, count) != count)
        throw EWriteError();
}

std::uint8_t TStream::readU8()
{
    std::uint8_t value = 0;
    ReadBuffer(&value, 1);
    return value;
}

std::int32_t TStream::readI32()
{
    std::uint8_t b[4];
    ReadBuffer(b, sizeof b);
    // Widened before shifting, since a byte promoted to int could overflow at << 24. Bytes FE FF
    // FF FF give 0xFFFFFFFE, returned as -2.
    const std::uint32_t u
        = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    return static_cast<std::int32_t>(u);
}

double TStream::readDouble()
{
    std::uint8_t b[8];
    ReadBuffer(b, sizeof b);
    std::uint64_t u = 0;
    for (int i = 7; i >= 0; --i)
        u = u << 8 | b[i];
    return std::bit_cast<double>(u);
}

void TStream::writeU8(std::uint8_t value)
{
    WriteBuffer(&value, 1);
}

void TStream::writeI32(std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    const std::uint8_t b[4] = {std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16), std::uint8_t(u >> 24)};
    WriteBuffer(b, sizeof b);
}

void TStream::writeDouble(double value)
{
    auto u = std::bit_cast<std::uint64_t>(value);
    std::uint8_t b[8];
    for (auto& byte : b) {
        byte = std::uint8_t(u);
        u >>= 8;
    }
    WriteBuffer(b, sizeof b);
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count)
{
    if (m_position >= m_bytes.size())
        return 0;
    const std::size_t n = std::min(count, m_bytes.size() - m_position);
    std::memcpy(buffer, m_bytes.data() + m_position, n);
    m_position += n;
    return n;
}

const std::uint8_t* TMemoryStream::ReadInPlace(std::size_t count)
{
    // All or nothing: a short stream leaves the position alone. Comparing with what is left keeps
    // a huge count from wrapping a sum.
    if (m_position > m_bytes.size() || m_bytes.size() - m_position < count)
        return nullptr;
    const std::uint8_t* bytes = m_bytes.data() + m_position;
    m_position += count;
    return bytes;
}

std::optional<std::uint64_t> TMemoryStream::BytesLeft() const
{
    return m_position >= m_bytes.size() ? 0 : m_bytes.size() - m_position;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count)
{
    if (count == 0)
        return 0;
    // Grows only past the end: 10 bytes, position 8 and count 4 make 12, the last two old bytes
    // overwritten. Growth may move the storage, which invalidates pointers ReadInPlace gave out.
    if (m_position + count > m_bytes.size())
        m_bytes.resize(m_position + count);
    std::memcpy(m_bytes.data() + m_position, buffer, count);
    m_position += count;
    return count;
}

std::size_t TByteViewStream::Read(void* buffer, std::size_t count)
{
    const std::size_t n = std::min(count, m_size - m_position);
    if (n != 0)
        std::memcpy(buffer, m_data + m_position, n);
    m_position += n;
    return n;
}

const std::uint8_t* TByteViewStream::ReadInPlace(std::size_t count)
{
    if (m_size - m_position < count)
        return nullptr;
    const std::uint8_t* bytes = m_data + m_position;
    m_position += count;
    return bytes;
}

std::size_t TByteViewStream::Write(const void*, std::size_t)
{
    // Taking nothing makes WriteBuffer throw for any non-zero count.
    return 0;
}

TFileStream::TFileStream(const std::string& path, Mode mode, std::uint64_t maxBytes)
{
    if (mode == Mode::OpenRead) {
        RegularFileReader file(path, maxBytes);
        const int fd = file.release();
        // Once fdopen succeeds, fclose closes the descriptor too; until then it must be closed by
        // hand, as a throwing constructor runs no destructor.
        m_file = ::fdopen(fd, "rb");
        if (!m_file) {
            ::close(fd);
            throw EFOpenError(path);
        }
        return;
    }
    // Must come before fopen, whose "wb" mode empties an existing file.
    RefuseNonRegularTarget(path);
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file)
        throw EFCreateError(path);
}

TFileStream::~TFileStream()
{
    // A failed final flush goes unnoticed here; only close() reports it.
    if (m_file)
        std::fclose(m_file);
}

std::size_t TFileStream::Read(void* buffer, std::size_t count)
{
    return m_file ? std::fread(buffer, 1, count, m_file) : 0;
}

std::size_t TFileStream::Write(const void* buffer, std::size_t count)
{
    return m_file ? std::fwrite(buffer, 1, count, m_file) : 0;
}

std::optional<std::uint64_t> TFileStream::BytesLeft() const
{
    struct stat info
    { };
    if (!m_file || ::fstat(::fileno(m_file), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // The stream's logical position, not the descriptor's, which buffering may have moved further
    // ahead.
    const long position = std::ftell(m_file);
    if (position < 0)
        return std::nullopt;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    return size > static_cast<std::uint64_t>(position) ? size - static_cast<std::uint64_t>(position) : 0;
}

void TFileStream::close()
{
    if (!m_file)
        return;
    // ferror also catches an earlier failed write that a successful flush would hide. The file is
    // closed either way, and m_file cleared before the throw so the destructor cannot close it
    // twice.
    const bool flushed = std::fflush(m_file) == 0 && !std::ferror(m_file);
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!flushed || !closed)
        throw EWriteError();
}

std::vector<std::uint8_t> readWholeFile(const std::string& path, std::size_t limit)
{
    return ReadRegularFile(path, limit);
}
