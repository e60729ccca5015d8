#pragma once

// Paths as the library handles them: native bytes, split at the system's separator.

#include <string>

// The path separator of this system.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The path with one separator at its end ("" stays "").
std::string WithTrailingSeparator(const std::string& path);
// A portable program's settings file: the program's path with its extension
// replaced by ".INI" (program_places.h says which file a program uses).
std::string SettingsFilePathFor(const std::string& programPath);
// The folder part of a path, ending with the separator ("" when there is none).
std::string ExtractFilePath(const std::string& path);
// The file-name part of a path.
std::string ExtractFileName(const std::string& path);
