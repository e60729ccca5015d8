/*
 * Maps the settings structure to and from the keys of an IniFile, and turns the auto-close delay
 * into a timer interval. Reading puts a default in place of each missing key, and writing changes
 * the IniFile in memory only. Numbers pass through as they are stored: the delay is checked in
 * autoCloseInterval, and the effect and block size by the caller.
 */
#include "viewer_settings.h"

#include "ini_file.h"
#include "text_utils.h"

#include <limits>

using namespace SettingsKeys;

namespace {

// A path that is empty or only blanks falls back to the file in the program's folder.
std::string readPath(const IniFile& ini, const char* key, const std::string& fallback)
{
    const std::string value = ini.ReadString(kSection, key, std::string());
    // Trimming serves the test alone. A path with blanks around it is returned as read, since they
    // may belong to the file's name.
    return Trim(value).empty() ? fallback : value;
}

// One day in seconds: 24 * 60 * 60.
constexpr std::int32_t kLongestCloseDelay = 86400;

} // namespace

int autoCloseInterval(std::int32_t seconds, int millisecondsPerSecond)
{
    if (seconds < 1 || seconds > kLongestCloseDelay || millisecondsPerSecond <= 0)
        return 0;
    // Multiplied in 64 bits so that the product can be compared before it is narrowed. 120 seconds
    // at 1000 give 120000; 86400 at 24855 give 2147472000, which still fits a 32-bit int, while
    // 86400 at 24856 exceed it and give 0.
    const std::int64_t interval = std::int64_t(seconds) * millisecondsPerSecond;
    return interval > std::numeric_limits<int>::max() ? 0 : int(interval);
}

void readViewerSettings(
    const IniFile& ini, const std::string& dataFolder, std::int32_t randomEffect, ViewerSettings& settings)
{
    settings.AutoClose = ini.ReadBool(kSection, kAutoClose, false);
    // The default repeats the initial value in ViewerSettings, as do those for the music, skin and
    // block size; change both together.
    settings.AutoCloseSeconds = ini.ReadInteger(kSection, kAutoCloseSeconds, 120);
    settings.ArchiveFile = readPath(ini, kArchiveFile, dataFolder + "velaria.pak");
    settings.PlayMusic = ini.ReadBool(kSection, kPlayMusic, true);
    settings.AudioFile = readPath(ini, kAudioFile, dataFolder + "music.mid");
    // Only a missing key means the default skin: an empty value means no skin at all.
    settings.SkinName = ini.ReadString(kSection, kSkinName, "artistic");
    settings.RandomSkin = ini.ReadBool(kSection, kRandomSkin, false);
    settings.Effect = ini.ReadInteger(kSection, kEffect, randomEffect);
    settings.BlockSize = ini.ReadInteger(kSection, kBlockSize, 5);
    // Without the key the field is left untouched, so "no seed yet" stays distinct from a stored
    // seed of 0.
    if (ini.ValueExists(kShuffleSection, kShuffleSeed))
        settings.ShuffleSeed = ini.ReadInteger(kShuffleSection, kShuffleSeed, 0);
    settings.ShufflePosition = ini.ReadInteger(kShuffleSection, kShufflePosition, 0);
}

void writeViewerSettings(IniFile& ini, const ViewerSettings& settings)
{
    ini.WriteBool(kSection, kAutoClose, settings.AutoClose);
    ini.WriteInteger(kSection, kAutoCloseSeconds, settings.AutoCloseSeconds);
    ini.WriteString(kSection, kArchiveFile, settings.ArchiveFile);
    ini.WriteBool(kSection, kPlayMusic, settings.PlayMusic);
    ini.WriteString(kSection, kAudioFile, settings.AudioFile);
    ini.WriteString(kSection, kSkinName, settings.SkinName);
    ini.WriteBool(kSection, kRandomSkin, settings.RandomSkin);
    ini.WriteInteger(kSection, kEffect, settings.Effect);
    ini.WriteInteger(kSection, kBlockSize, settings.BlockSize);
    // Seed and position are written as a pair, because a position means nothing without the order
    // it counts in. With no seed, the section is left as it is in `ini`.
    if (settings.ShuffleSeed) {
        ini.WriteInteger(kShuffleSection, kShuffleSeed, *settings.ShuffleSeed);
        ini.WriteInteger(kShuffleSection, kShufflePosition, settings.ShufflePosition);
    }
}
