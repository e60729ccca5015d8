#pragma once

// A General MIDI sound font describes every instrument, and the synthesizer
// keeps each description (thousands of zones, each a few kB) in memory
// whether the song plays it or not. A subset is the same sound font file with
// its preset data cut down to the programs a song selects: the sample data is
// not touched and stays at the same place, so whatever the synthesizer plays
// sounds exactly as from the whole file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

// What a song may play: the program numbers a standard MIDI file selects on
// any channel, with 0 (where every channel starts), and whether it plays the
// percussion channel (or may make another channel one, by a system-exclusive
// message).
struct SongInstruments
{
    std::set<int> programs{0};
    bool drums = false;
};

// False when the file cannot be read through.
bool instrumentsOfSong(const unsigned char* song, std::size_t size, SongInstruments& instruments);

class SoundFontSubset
{
public:
    // Preset data larger than this is no sound font a program plays from.
    static constexpr std::uint32_t kMaxPresetData = 16 * 1024 * 1024;

    // The subset of the regular file `path` keeping the presets of the song's
    // programs in every bank, those of the percussion bank only when the song
    // plays percussion; null when it is no sound font this can read.
    static std::shared_ptr<SoundFontSubset> make(const std::string& path, const SongInstruments& instruments);
    ~SoundFontSubset();
    SoundFontSubset(const SoundFontSubset&) = delete;
    SoundFontSubset& operator=(const SoundFontSubset&) = delete;

    std::int64_t size() const { return m_size; }
    // Copies `count` bytes at `offset` of the subset file; false when they are
    // not all there.
    bool read(std::int64_t offset, void* buffer, std::int64_t count) const;

private:
    SoundFontSubset() = default;
    bool readOriginal(std::int64_t offset, unsigned char* buffer, std::int64_t count) const;

    int m_fd = -1;
    std::int64_t m_size = 0;
    std::int64_t m_presetStart = 0; // where the preset data's list starts, in both files
    std::int64_t m_originalPresetSize = 0; // its whole length in the original file
    unsigned char m_header[12] = {}; // the RIFF header, with the subset's length
    std::vector<unsigned char> m_presetData; // the subset's preset data list, header included
};
