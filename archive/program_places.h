#pragma once

// Where a program keeps its files. Two layouts:
// - portable: the program's folder holds its settings file, or the program
//   runs from a build tree; settings, default archive and music, and skins
//   all sit in the program's folder, as they always did;
// - installed: the program's folder is ".../bin" with ".../share/velaria"
//   beside it. That prefix is read-only: settings go to
//   $XDG_CONFIG_HOME/velaria/, skins are looked for in
//   $XDG_DATA_HOME/velaria/skins and then in share/velaria/skins, and the
//   default archive and music are the installed ones.
//
// Paths are native std::string (UTF-8 on Linux); folders end with the separator.

#include <functional>
#include <string>
#include <vector>

struct ProgramPlaces
{
    bool installed = false;
    std::string programFolder;
    std::string settingsFile;
    // Default archive (velaria.pak) and music (music.mid).
    std::string dataFolder;
    // Where skin folders are looked for; a skin name found in an earlier folder hides the later ones.
    std::vector<std::string> skinFolders;
    // The folder file dialogs start in when the user has chosen none yet.
    std::string documentsFolder;
    // The HTML user guide in Italian, and its English translation beside it.
    std::string guideFile;
    std::string englishGuideFile;

    // Beside the settings file ("velaria.INI" gives "velaria.apertura-musica"):
    // names the music while it is being opened, so that music that ends the
    // program is not opened at every start. Empty without a settings file.
    std::string musicGuardFile() const;
};

// Reads an environment variable; empty when unset.
using EnvironmentLookup = std::function<std::string(const char* name)>;
std::string SystemEnvironment(const char* name);
// The home folder the password database gives the user; empty when there is none.
using AccountHomeLookup = std::function<std::string()>;
std::string SystemAccountHome();

// The user's folders by the XDG rules, with their closing separator:
// $XDG_CONFIG_HOME (or $XDG_DATA_HOME) when it holds an absolute path (a
// relative one is invalid and counts as unset), else the usual place under the
// home folder ($HOME when absolute, else the password database's). Empty when
// there is no home folder either: then nothing is kept for the user, rather
// than written somewhere relative to whatever the current folder is.
std::string UserConfigFolder(
    const EnvironmentLookup& environment = SystemEnvironment, const AccountHomeLookup& accountHome = SystemAccountHome);
std::string UserDataFolder(
    const EnvironmentLookup& environment = SystemEnvironment, const AccountHomeLookup& accountHome = SystemAccountHome);

// The places of the program file at `programPath`, with the XDG variables
// (and HOME) read through `environment`. Looks at the file system, changes nothing.
// An installed program without a home folder has no settings file (empty
// settingsFile): it runs on the defaults and keeps nothing.
ProgramPlaces ProgramPlacesFor(const std::string& programPath, const EnvironmentLookup& environment = SystemEnvironment,
    const AccountHomeLookup& accountHome = SystemAccountHome);

// The user guide for a session whose languages, most preferred first, are
// `uiLanguages` (BCP 47 names such as "en-GB" or "it"): the English guide when
// an English language comes before any Italian one, the Italian guide otherwise
// (Italian, C/POSIX and languages with no translation), as the programs choose
// the language of their texts.
const std::string& GuideFileFor(const ProgramPlaces& places, const std::vector<std::string>& uiLanguages);

// The places of the running program.
ProgramPlaces RunningProgramPlaces();

// For an installed program, creates the settings folder (private to the user)
// when it is missing, so that the settings can be written at exit. Best effort:
// a failure shows later as the settings file's write error.
void MakeSettingsFolder(const ProgramPlaces& places);
