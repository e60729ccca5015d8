#pragma once

// Windows-1252, the code page of archive fields and text files. The five
// undefined bytes map to the C1 controls of the same value so that every byte
// string round-trips.

#include <string>
#include <string_view>

std::string Cp1252ToUtf8(std::string_view bytes);
// False (and `out` unspecified) when a character has no Windows-1252 byte or
// the input is not valid UTF-8.
bool Utf8ToCp1252(std::string_view utf8, std::string& out);
// Never fails: a character Windows-1252 cannot hold, and each byte that is not
// part of well-formed UTF-8, becomes '?'. One character gives one byte, so a
// cut of the result never splits a character.
std::string Utf8ToCp1252Lossy(std::string_view utf8);
bool IsValidUtf8(std::string_view bytes);
bool HasNonAscii(std::string_view bytes);
// The readable text of a whole file's bytes: up to the first NUL, without a
// leading UTF-8 byte-order mark. `utf8` tells whether the text is valid UTF-8
// holding non-ASCII characters (a Linux editor's file) rather than Windows-1252.
std::string_view ReadableText(std::string_view fileBytes, bool& utf8);
// Whether one Unicode code point can be written in Windows-1252.
bool IsCp1252CodePoint(char32_t codePoint);
