#pragma once

// One exception hierarchy for the whole product. Every failure carries a fixed
// text that the programs show as it is, so what() is the user-visible message.

#include "library_text.h"

#include <cstdint>
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error
{
public:
    explicit Exception(const std::string& message)
        : std::runtime_error(message)
    { }
};

// Index, count or capacity outside its range; a neighbour that is not in the list.
class EListError : public Exception
{
public:
    using Exception::Exception;
    static EListError indexOutOfBounds(long long value); // "List index out of bounds (%d)"
};

// Unknown or unregistered class names in container streams.
class EClassNotFound : public Exception
{
public:
    using Exception::Exception;
};

class EStreamError : public Exception
{
public:
    using Exception::Exception;
};

class EReadError : public EStreamError
{
public:
    EReadError()
        : EStreamError("Stream read error")
    { }
};

class EWriteError : public EStreamError
{
public:
    EWriteError()
        : EStreamError("Stream write error")
    { }

protected:
    explicit EWriteError(const std::string& message)
        : EStreamError(message)
    { }
};

// A file that could not take what was written to it: the message names the file
// and, in the user's language, why (disk full, permission denied, quota, a
// read-only file system, or the system's own words for any other cause).
class EFileWriteError : public EWriteError
{
public:
    EFileWriteError(const std::string& path, int errorNumber);

    const std::string& path() const { return m_path; }
    int errorNumber() const { return m_errorNumber; }

private:
    std::string m_path;
    int m_errorNumber;
};

class EFOpenError : public EStreamError
{
public:
    explicit EFOpenError(const std::string& path)
        : EStreamError("Cannot open file " + path)
    { }
};

class EFCreateError : public EStreamError
{
public:
    explicit EFCreateError(const std::string& path)
        : EStreamError("Cannot create file " + path)
    { }
};

// A file larger than any real file of its kind: refused before it is read.
class EFileTooLarge : public EStreamError
{
public:
    EFileTooLarge(const std::string& path, std::uint64_t limit)
        : EStreamError(FormatText(
            VL_TEXT("ArchiveTexts", "File troppo grande: %1 (più di %2 byte)"), {path, std::to_string(limit)}))
    { }
};

// "'%s' is not a valid integer value"
class EConvertError : public Exception
{
public:
    using Exception::Exception;
    static EConvertError notAnInteger(const std::string& text);
};

// "Unable to write to %s"
class EIniFileException : public Exception
{
public:
    explicit EIniFileException(const std::string& path)
        : Exception("Unable to write to " + path)
    { }
};

// A file that parses but is not a well-formed archive (foreign item class, field
// length past its capacity) or an entry that cannot be stored without losing text.
class EArchiveError : public Exception
{
public:
    using Exception::Exception;
};
