#pragma once

// Reading the fields of a text line: splitting at tabs, trimming, and integers
// with the rules the settings and archive texts have always used.

#include <cstdint>
#include <string>
#include <vector>

// Fills `list` with the tab-separated fields of one line; an empty or
// single-space last field becomes " ".
void SplitAtTabs(std::vector<std::string>& list, std::string text);

// Removes every character of code 32 or less from both ends.
std::string Trim(const std::string& text);

// Decimal with optional sign and leading blanks, or "$hex" / "0x hex".
// Throws EConvertError.
std::int32_t StrToInt(const std::string& text);
bool TryStrToInt(const std::string& text, std::int32_t& value);
