/*
 * Chooses between two layouts for a program's files and builds the paths for the one chosen.
 * ProgramPlacesFor looks for a settings file beside the program, then asks installPrefix; an empty
 * prefix selects the portable layout. In the installed layout the user's folders come from
 * xdgFolder, which falls back on homeFolder. Environment and account lookups are passed in as
 * functions, so a caller can replace them. MakeSettingsFolder is the only function here that
 * changes the disk.
 */
#include "program_places.h"

#include "paths.h"
#include "text_language.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

std::string SystemEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    // Building a std::string from a null pointer is undefined, so an unset variable has to be
    // caught first.
    return value ? std::string(value) : std::string();
}

namespace {

bool isDirectory(const std::string& path)
{
    // With an error code, a path that cannot be examined counts as "no" and does not throw.
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool isFile(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool isAbsolute(const std::string& path)
{
    return !path.empty() && path.front() == '/';
}

// With its closing separator; empty when neither HOME nor the password database names an absolute folder.
std::string homeFolder(const EnvironmentLookup& environment, const AccountHomeLookup& accountHome)
{
    std::string home = environment("HOME");
    if (!isAbsolute(home))
        home = accountHome();
    return isAbsolute(home) ? WithTrailingSeparator(home) : std::string();
}

// An XDG base folder: the variable when it holds an absolute path (relative
// ones are invalid and ignored), else the home folder followed by the usual default.
std::string xdgFolder(const EnvironmentLookup& environment, const AccountHomeLookup& accountHome, const char* variable,
    const char* underHome)
{
    const std::string value = environment(variable);
    if (isAbsolute(value))
        return WithTrailingSeparator(value);
    const std::string home = homeFolder(environment, accountHome);
    // An empty home must stop here, since joining it would give a path relative to the current
    // folder.
    return home.empty() ? std::string() : WithTrailingSeparator(home + underHome);
}

// ".../bin/" with ".../share/velaria/" beside it gives ".../"; anything else "".
std::string installPrefix(const std::string& programFolder)
{
    // The folder ends with a separator, so parent_path strips just that: "/usr/bin/" gives
    // "/usr/bin", whose last part is "bin". Without the separator the result would be "/usr".
    fs::path folder = fs::path(programFolder).parent_path();
    if (folder.filename() != "bin")
        return {};
    const fs::path prefix = folder.parent_path();
    // A build tree keeps its portable layout, whatever lies around it.
    if (isFile((prefix / "CMakeCache.txt").string()) || !isDirectory((prefix / "share" / "velaria").string()))
        return {};
    return WithTrailingSeparator(prefix.string());
}

} // namespace

std::string SystemAccountHome()
{
    // getpwuid gives null for a user without an entry, and its record may be overwritten by a
    // later call, so the folder is copied out at once.
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? std::string(user->pw_dir) : std::string();
}

std::string UserConfigFolder(const EnvironmentLookup& environment, const AccountHomeLookup& accountHome)
{
    return xdgFolder(environment, accountHome, "XDG_CONFIG_HOME", ".config");
}

std::string UserDataFolder(const EnvironmentLookup& environment, const AccountHomeLookup& accountHome)
{
    return xdgFolder(environment, accountHome, "XDG_DATA_HOME", ".local/share");
}

ProgramPlaces ProgramPlacesFor(
    const std::string& programPath, const EnvironmentLookup& environment, const AccountHomeLookup& accountHome)
{
    ProgramPlaces places;
    places.programFolder = ExtractFilePath(programPath);
    const std::string portableSettings = SettingsFilePathFor(programPath);
    // A settings file beside the program wins: it makes the program portable even in a bin folder
    // with share/velaria next to it.
    const std::string prefix = isFile(portableSettings) ? std::string() : installPrefix(places.programFolder);

    if (prefix.empty()) {
        places.settingsFile = portableSettings;
        places.dataFolder = places.programFolder;
        places.skinFolders = {places.programFolder};
        places.documentsFolder = places.programFolder;
        places.guideFile = places.programFolder + "doc/index.html";
        places.englishGuideFile = places.programFolder + "doc/index.en.html";
        return places;
    }

    places.installed = true;
    const std::string shared = prefix + "share/velaria/";
    const std::string config = UserConfigFolder(environment, accountHome);
    // The file keeps its portable name: "/usr/bin/velaria" with "/home/u/.config/" gives
    // "/home/u/.config/velaria/velaria.INI".
    if (!config.empty())
        places.settingsFile = config + "velaria/" + ExtractFileName(portableSettings);
    places.dataFolder = shared;
    // The user's folder goes in first so that its skins hide shared ones of the same name.
    if (const std::string data = UserDataFolder(environment, accountHome); !data.empty())
        places.skinFolders.push_back(data + "velaria/skins/");
    places.skinFolders.push_back(shared + "skins/");
    const std::string home = homeFolder(environment, accountHome);
    places.documentsFolder = home.empty() ? std::string("/") : home;
    places.guideFile = prefix + "share/doc/velaria/index.html";
    places.englishGuideFile = prefix + "share/doc/velaria/index.en.html";
    return places;
}

const std::string& GuideFileFor(const ProgramPlaces& places, const std::vector<std::string>& uiLanguages)
{
    // The result refers to a string inside `places`, which must outlive it; do not pass a
    // temporary and keep the reference.
    return TextLanguageFor(uiLanguages) == TextLanguage::English ? places.englishGuideFile : places.guideFile;
}

ProgramPlaces RunningProgramPlaces()
{
    std::error_code ec;
    // canonical follows links, so a program started through a symbolic link is placed by its real
    // file.
    const fs::path program = fs::canonical("/proc/self/exe", ec);
    return ProgramPlacesFor(ec ? std::string() : program.string());
}

void MakeSettingsFolder(const ProgramPlaces& places)
{
    if (!places.installed || places.settingsFile.empty())
        return;
    std::error_code ec;
    const fs::path folder = fs::path(places.settingsFile).parent_path();
    // create_directories returns true only when it made the folder, so an existing one keeps its
    // permissions. Parents created on the way get the default ones.
    if (!fs::exists(folder, ec) && fs::create_directories(folder, ec))
        fs::permissions(folder, fs::perms::owner_all, ec);
}

std::string ProgramPlaces::musicGuardFile() const
{
    if (settingsFile.empty())
        return std::string();
    const std::size_t slash = settingsFile.rfind('/');
    const std::size_t dot = settingsFile.rfind('.');
    // A dot before the last slash belongs to a folder such as ".config", so the name then has no
    // extension and the whole path is the stem.
    const std::size_t stem
        = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? settingsFile.size() : dot;
    return settingsFile.substr(0, stem) + ".apertura-musica";
}
