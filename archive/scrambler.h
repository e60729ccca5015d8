#pragma once

// The reversible scrambling of entry texts and authors inside an archive. It
// keeps casual readers from reading the file; it is not encryption.

#include <cstdint>
#include <string>
#include <string_view>

// Fixed for the whole product: archives read back only with the same values.
inline constexpr int kAphorismKey = 7;
inline constexpr int kAuthorKey = 13;
inline constexpr int kDefaultKey = 5;

// Bytes in, bytes out (Windows-1252 plain text; the scrambled form may hold any byte, NUL included).
std::string ScrambleText(std::string_view plain, int key);
// Makes the random lead offsets of this thread a fixed sequence (reproducible archives).
void SeedScrambler(std::uint32_t seed);
// Same with a chosen lead offset r (0..19) instead of a random draw.
std::string ScrambleText(std::string_view plain, int key, int r);
// Empty when the input is empty or its check byte is wrong.
std::string UnscrambleText(std::string_view scrambled, int key);
