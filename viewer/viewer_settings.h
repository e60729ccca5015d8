#pragma once

// The viewer's settings: what lives in memory while the program runs, and how
// it is read from and written to the settings file next to the program.

#include <cstdint>
#include <optional>
#include <string>

class IniFile;

struct ViewerSettings
{
    bool AutoClose = false;
    std::int32_t AutoCloseSeconds = 120;
    std::string ArchiveFile; // native path
    bool PlayMusic = true;
    std::string AudioFile; // native path
    std::string SkinName = "artistic";
    bool RandomSkin = false;
    // The frame's reveal: its pattern (fx_effects.h) and block size.
    std::int32_t Effect = 0;
    std::int32_t BlockSize = 5;
    // How far "another aphorism" has gone through its order, and the seed of that
    // order; no seed until the first time it is asked for.
    std::optional<std::int32_t> ShuffleSeed;
    std::int32_t ShufflePosition = 0;
};

namespace SettingsKeys {
inline constexpr char kSection[] = "Impostazioni";
inline constexpr char kAutoClose[] = "Chiudi automaticamente";
inline constexpr char kAutoCloseSeconds[] = "Chiudi automaticamente dopo";
inline constexpr char kArchiveFile[] = "Database velaria";
inline constexpr char kPlayMusic[] = "Riproduci musica";
inline constexpr char kAudioFile[] = "File audio";
inline constexpr char kSkinName[] = "Sfondo";
inline constexpr char kRandomSkin[] = "Sfondo casuale";
inline constexpr char kEffect[] = "Effetto";
inline constexpr char kBlockSize[] = "Pizels"; // so spelled in the file
inline constexpr char kShuffleSection[] = "Sequenza";
inline constexpr char kShuffleSeed[] = "Seme";
inline constexpr char kShufflePosition[] = "Posizione";
} // namespace SettingsKeys

// The auto-close countdown in milliseconds for `seconds` ("Chiudi automaticamente
// dopo") with seconds lasting `millisecondsPerSecond`; 0 (never fires) outside 1
// to 86400 seconds.
int autoCloseInterval(std::int32_t seconds, int millisecondsPerSecond);

// Reads every key in the file's order. `dataFolder` (ending with the separator)
// holds the default archive and music; `randomEffect` is the effect
// used when "Effetto" is missing or not a number. A missing file gives the defaults.
void readViewerSettings(
    const IniFile& ini, const std::string& dataFolder, std::int32_t randomEffect, ViewerSettings& settings);

// Stores all nine keys, in order, and the shuffle's section once it has a seed, in memory: the caller saves the file
// (IniFile::UpdateFile, which throws EIniFileException when it cannot be written).
void writeViewerSettings(IniFile& ini, const ViewerSettings& settings);
