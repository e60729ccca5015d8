/*
 * Splits a line at tabs, trims text and parses 32-bit integers, with StrToInt turning a failed
 * TryStrToInt into an exception.
 */
#include "text_utils.h"

#include "errors.h"

void SplitAtTabs(std::vector<std::string>& list, std::string text)
{
    list.clear();
    std::size_t start = 0;
    for (std::size_t tab = text.find('\t'); tab != std::string::npos; tab = text.find('\t', start)) {
        list.push_back(text.substr(start, tab - start));
        start = tab + 1;
    }
    std::string rest = text.substr(start);
    // Applies to the last field alone: "a\t\tb" keeps its empty middle field, while an empty line
    // gives one field, " ".
    if (rest.empty() || rest == " ")
        rest.assign(1, ' ');
    list.push_back(std::move(rest));
}

std::string Trim(const std::string& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    // The cast matters where char is signed: accented letters would be negative there and be
    // trimmed as blanks.
    while (first < last && static_cast<unsigned char>(text[first]) <= 32)
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32)
        --last;
    return text.substr(first, last - first);
}

bool TryStrToInt(const std::string& text, std::int32_t& value)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // No digits at all: an empty text, a lone sign or a bare "$" is no number.
    if (i == text.size())
        return false;

    // Decimal stays within the signed range; hexadecimal may use all 32 bits, as $FFFFFFFF is -1.
    const unsigned long long limit = hex ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    unsigned long long magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        magnitude = magnitude * (hex ? 16 : 10) + static_cast<unsigned>(digit);
        // Checked after each digit, so the 64-bit magnitude cannot overflow however long the text
        // is.
        if (magnitude > limit)
            return false;
    }
    // Negating as unsigned avoids signed overflow: "-2147483648" has magnitude 0x80000000, which
    // negates to itself and reads as the lowest value. On failure `value` is left untouched.
    std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
    if (negative)
        bits = 0u - bits;
    value = static_cast<std::int32_t>(bits);
    return true;
}

std::int32_t StrToInt(const std::string& text)
{
    std::int32_t value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError::notAnInteger(text);
    return value;
}
