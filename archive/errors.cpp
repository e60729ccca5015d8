#include "errors.h"

EListError EListError::indexOutOfBounds(long long value)
{
    return EListError("List index out of bounds (" + std::to_string(value) + ")");
}

EConvertError EConvertError::notAnInteger(const std::string& text)
{
    return EConvertError("'" + text + "' is not a valid integer value");
}
