/*
 * Builds the messages of errors whose wording depends on a value: the static functions return an
 * exception for the caller to throw, and EFileWriteError picks its text from an errno value.
 */
#include "errors.h"

#include <cerrno>
#include <cstring>

EListError EListError::indexOutOfBounds(long long value)
{
    return EListError("List index out of bounds (" + std::to_string(value) + ")");
}

EConvertError EConvertError::notAnInteger(const std::string& text)
{
    return EConvertError("'" + text + "' is not a valid integer value");
}

namespace {

std::string fileWriteMessage(const std::string& path, int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return FormatText(VL_TEXT("ArchiveTexts", "Disco pieno: impossibile scrivere %1"), {path});
    case EACCES:
    case EPERM:
        return FormatText(VL_TEXT("ArchiveTexts", "Permesso negato: impossibile scrivere %1"), {path});
    case EDQUOT:
        return FormatText(VL_TEXT("ArchiveTexts", "Quota disco superata: impossibile scrivere %1"), {path});
    case EROFS:
        return FormatText(VL_TEXT("ArchiveTexts", "File system in sola lettura: impossibile scrivere %1"), {path});
    default:
        // A later strerror call may overwrite its buffer, so the text is copied into a string at
        // once.
        return FormatText(
            VL_TEXT("ArchiveTexts", "Impossibile scrivere %1: %2"), {path, std::string(std::strerror(errorNumber))});
    }
}

} // namespace

// The base class is built before the members, so the message is made from the parameters, not from
// m_path or m_errorNumber.
EFileWriteError::EFileWriteError(const std::string& path, int errorNumber)
    : EWriteError(fileWriteMessage(path, errorNumber))
    , m_path(path)
    , m_errorNumber(errorNumber)
{ }
