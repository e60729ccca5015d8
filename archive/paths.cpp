/*
 * Cuts path strings at the last separator by text work alone, without looking at the file system;
 * folder part and name part joined give the input back.
 */
#include "paths.h"

std::string WithTrailingSeparator(const std::string& path)
{
    if (path.empty() || path.back() == kPathSeparator)
        return path;
    return path + kPathSeparator;
}

std::string ExtractFilePath(const std::string& path)
{
    const std::size_t slash = path.find_last_of(kPathSeparator);
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of(kPathSeparator);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string SettingsFilePathFor(const std::string& programPath)
{
    std::string name = ExtractFileName(programPath);
    // Searching the bare name keeps a folder's dot from counting: "/a.b/prog" gives
    // "/a.b/prog.INI".
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return ExtractFilePath(programPath) + name + ".INI";
}
