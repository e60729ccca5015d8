/*
 * Converts text between Windows-1252 and UTF-8, with one table for the 32 bytes where the code
 * page departs from Latin-1. Cp1252ToUtf8 indexes that table by byte and byteFor searches it for
 * the way back, so both directions follow the same data. The strict conversion, the lossy one and
 * the validity check share decodeUtf8, which moves the caller's index only when it succeeds.
 * Nothing here keeps state between calls.
 */
#include "cp1252.h"

#include <array>
#include <cstdint>
#include <optional>

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the page equals Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

// Searches the table in reverse, from code point to byte: 0x20AC sits at index 0 and gives 0x80.
// U+0080 itself is not in the table, so it has no byte.
std::optional<unsigned char> byteFor(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<unsigned char>(codePoint);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == codePoint)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

// Stops at three bytes because the callers pass only single bytes and table entries, the largest
// being 0x2122. 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one well-formed UTF-8 sequence at `i` (no overlong forms, no surrogates).
std::optional<char32_t> decodeUtf8(std::string_view bytes, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra;
    char32_t cp;
    char32_t minimum;
    // C0 and C1 could start only overlong forms, so two-byte sequences begin at C2.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // The callers keep `i` below the size, so the subtraction cannot wrap; with two continuation
    // bytes due, at least three bytes must remain.
    if (bytes.size() - i <= static_cast<std::size_t>(extra))
        return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80)
            return std::nullopt;
        cp = cp << 6 | (b & 0x3F);
    }
    // E0 80 80 has a valid shape but decodes to 0, below the 0x800 minimum, and is refused.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

} // namespace

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b < 0xA0)
            appendUtf8(out, kHighControls[b - 0x80]);
        else
            appendUtf8(out, b);
    }
    return out;
}

bool Utf8ToCp1252(std::string_view utf8, std::string& out)
{
    out.clear();
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto cp = decodeUtf8(utf8, i);
        if (!cp)
            return false;
        const auto byte = byteFor(*cp);
        if (!byte)
            return false;
        out.push_back(static_cast<char>(*byte));
    }
    return true;
}

std::string Utf8ToCp1252Lossy(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto cp = decodeUtf8(utf8, i);
        if (!cp) {
            ++i;
            out.push_back('?');
            continue;
        }
        const auto byte = byteFor(*cp);
        out.push_back(byte ? static_cast<char>(*byte) : '?');
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();)
        if (!decodeUtf8(bytes, i))
            return false;
    return true;
}

bool HasNonAscii(std::string_view bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

bool IsCp1252CodePoint(char32_t codePoint)
{
    return byteFor(codePoint).has_value();
}

std::string_view ReadableText(std::string_view fileBytes, bool& utf8)
{
    const std::size_t nul = fileBytes.find('\0');
    if (nul != std::string_view::npos)
        fileBytes = fileBytes.substr(0, nul);
    utf8 = HasNonAscii(fileBytes) && IsValidUtf8(fileBytes);
    // The byte-order mark is itself non-ASCII, so a marked file of plain ASCII text also reports
    // `utf8` as true.
    if (utf8 && fileBytes.substr(0, 3) == "\xEF\xBB\xBF")
        fileBytes.remove_prefix(3);
    return fileBytes;
}
