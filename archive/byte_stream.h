#pragma once

// Byte streams with exact reads and writes. Every multi-byte value is written
// out byte by byte in little-endian order; host structs are never copied.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

class TStream
{
public:
    virtual ~TStream() = default;

    // Partial transfers: return how many bytes moved.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    virtual std::size_t Write(const void* buffer, std::size_t count) = 0;

    // Lends the next `count` bytes without copying them when the stream holds them
    // in memory; they then count as read. Null (nothing read) when it cannot.
    virtual const std::uint8_t* ReadInPlace(std::size_t count);

    // How many bytes are still there to read, when the stream knows (a regular
    // file, memory); readers check stored counts against it before allocating.
    virtual std::optional<std::uint64_t> BytesLeft() const { return std::nullopt; }

    // Exact transfers: throw EReadError / EWriteError unless all bytes move.
    void ReadBuffer(void* buffer, std::size_t count);
    void WriteBuffer(const void* buffer, std::size_t count);

    std::uint8_t readU8();
    std::int32_t readI32();
    double readDouble();
    void writeU8(std::uint8_t value);
    void writeI32(std::int32_t value);
    void writeDouble(double value);
};

// Growable in-memory stream; reads start at the beginning.
class TMemoryStream : public TStream
{
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<std::uint8_t> bytes)
        : m_bytes(std::move(bytes))
    { }
    TMemoryStream(const std::uint8_t* data, std::size_t size)
        : m_bytes(data, data + size)
    { }

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    const std::uint8_t* ReadInPlace(std::size_t count) override;
    std::optional<std::uint64_t> BytesLeft() const override;

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    std::size_t position() const { return m_position; }
    void seek(std::size_t position) { m_position = position; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

// A stream over a view of bytes that it does not own (used by readers that
// already hold the whole file in memory).
class TByteViewStream : public TStream
{
public:
    TByteViewStream(const std::uint8_t* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    { }

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override; // always 0
    const std::uint8_t* ReadInPlace(std::size_t count) override;
    std::optional<std::uint64_t> BytesLeft() const override { return m_size - m_position; }

    std::size_t position() const { return m_position; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

// A file opened for one read or one write, closed by the destructor.
class TFileStream : public TStream
{
public:
    enum class Mode { OpenRead, Create };

    // Reading opens regular files only, without waiting on a FIFO, and refuses one
    // larger than `maxBytes` (EFileTooLarge); otherwise throws EFOpenError (OpenRead)
    // or EFCreateError (Create, also for a target that is not a regular file) with the path.
    TFileStream(const std::string& path, Mode mode, std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    // Known for a regular file only.
    std::optional<std::uint64_t> BytesLeft() const override;

    // Flushes and closes; throws EWriteError when buffered data cannot reach the disk.
    void close();

private:
    std::FILE* m_file = nullptr;
};

// Reads a whole regular file into memory (ReadRegularFile): throws EFOpenError when
// it cannot be opened or is no regular file, EFileTooLarge past `limit` bytes and
// EReadError when reading fails part way.
std::vector<std::uint8_t> readWholeFile(
    const std::string& path, std::size_t limit = std::numeric_limits<std::size_t>::max());
