/*
 * Presents a sound font file as a smaller one that holds only the presets a MIDI song needs,
 * without writing a new file. instrumentsOfSong scans the song for its programs and any use of
 * drums; SoundFontSubset::make finds the font's preset list, rebuilds it in memory with that
 * result, and corrects the size in its copy of the file header. read then serves the virtual file
 * by joining the header, the rebuilt list and the untouched stretches of the original. Sample data
 * stays in the file and keeps its numbering, so only the preset and instrument tables need new
 * indices.
 */
#include "sound_font_subset.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Assembled byte by byte, so neither the alignment of the pointer nor the byte order of the
// machine matters.
std::uint32_t le16(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

std::uint32_t le32(const unsigned char* p)
{
    return le16(p) | le16(p + 2) << 16;
}

void putLe16(unsigned char* p, std::uint32_t value)
{
    p[0] = static_cast<unsigned char>(value);
    p[1] = static_cast<unsigned char>(value >> 8);
}

void putLe32(unsigned char* p, std::uint32_t value)
{
    putLe16(p, value);
    putLe16(p + 2, value >> 16);
}

// MIDI chunk lengths are big-endian, unlike the sound font's fields.
std::uint32_t be32(const unsigned char* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// A MIDI variable-length number, at most four bytes.
bool readVarLen(const unsigned char*& p, const unsigned char* end, std::uint32_t& value)
{
    // Seven bits come from each byte and the high bit announces another: 0x81 0x48 gives 1 * 128 +
    // 72 = 200.
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (p >= end)
            return false;
        const unsigned char byte = *p++;
        value = (value << 7) | (byte & 0x7f);
        if (!(byte & 0x80))
            return true;
    }
    // The fourth byte still announced another one, so the number is malformed.
    return false;
}

// Channels count from 0 here, so this is the tenth channel, General MIDI's percussion.
constexpr int kPercussionChannel = 9;
constexpr std::uint32_t kPercussionBank = 128;

// Walks the events of one track and adds to `instruments` without clearing it, so several tracks
// add up. Fails on any event that would run past `end`; what was found before that stays in
// `instruments`.
bool scanTrack(const unsigned char* p, const unsigned char* end, SongInstruments& instruments)
{
    unsigned char running = 0;
    while (p < end) {
        std::uint32_t delta = 0;
        if (!readVarLen(p, end, delta) || p >= end)
            return false;
        // A byte without the high bit is already data of a repeated message: the last channel
        // status applies and the pointer stays on it. Without an earlier status the track is
        // unreadable.
        unsigned char status = *p;
        if (status & 0x80)
            ++p;
        else if (running)
            status = running;
        else
            return false;
        if (status == 0xff || status == 0xf0 || status == 0xf7) {
            // Steps over the type byte that a meta event has before its length; exclusive messages
            // have none.
            if (status == 0xff && p++ >= end)
                return false;
            // Exclusive messages are not interpreted, so one is enough to keep the percussion
            // presets.
            instruments.drums = instruments.drums || status != 0xff;
            std::uint32_t length = 0;
            if (!readVarLen(p, end, length) || length > std::uint32_t(end - p))
                return false;
            p += length;
            continue;
        }
        if (status >= 0xf0)
            return false; // no system common or real-time message belongs in a file
        // Only channel messages get here, so a meta or exclusive event in between leaves the last
        // channel status in force.
        running = status;
        // Program change and channel pressure carry one data byte, the other channel messages two.
        const int dataBytes = (status & 0xf0) == 0xc0 || (status & 0xf0) == 0xd0 ? 1 : 2;
        if (end - p < dataBytes)
            return false;
        if ((status & 0xf0) == 0xc0)
            instruments.programs.insert(p[0] & 0x7f);
        // A note-on with velocity 0 is a note-off and does not prove that drums are played.
        if ((status & 0xf0) == 0x90 && (status & 0x0f) == kPercussionChannel && (p[1] & 0x7f) != 0)
            instruments.drums = true;
        p += dataBytes;
    }
    return true;
}

// The sound font's preset data, as records of fixed sizes.
struct Records
{
    const unsigned char* data = nullptr;
    std::size_t size = 0; // bytes per record
    std::size_t count = 0; // the closing record included

    const unsigned char* at(std::size_t i) const { return data + i * size; }
};

// The names, the record sizes and the Chunk values share one order, which is also the order
// required in the file; a change to one must be made in all three.
constexpr std::array<const char*, 9> kChunks{"phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod", "igen", "shdr"};
constexpr std::array<std::size_t, 9> kRecordSizes{38, 4, 10, 4, 22, 4, 10, 4, 46};
enum Chunk { Phdr, Pbag, Pmod, Pgen, Inst, Ibag, Imod, Igen, Shdr };
constexpr std::uint32_t kInstrumentGenerator = 41;

// Collects the nine output chunks, renumbering the indices as records are appended. It holds a
// reference to the input records, which must outlive it. Call keep once for each table, since it
// also writes the closing records, and list last.
class Builder
{
public:
    explicit Builder(const std::array<Records, 9>& in)
        : m_in(in)
    { }

    // Keeps a list of zones (presets' or instruments') by its owners `kept`.
    // `owners`, `bags`, `mods`, `gens` name the chunks; the owner's record has
    // its first bag index at `bagField`. Returns false on an index out of range.
    bool keep(const std::vector<std::size_t>& kept, Chunk owners, Chunk bags, Chunk mods, Chunk gens,
        std::size_t bagField, const std::map<std::size_t, std::size_t>* instrumentIndex)
    {
        const Records& o = m_in[owners];
        const Records& b = m_in[bags];
        const Records& m = m_in[mods];
        const Records& g = m_in[gens];
        for (std::size_t owner : kept) {
            // An owner's zones end where the next record's begin, so the closing record is needed
            // for the last one. `kept` must therefore hold only indices below the closing
            // record's.
            const std::size_t bag0 = le16(o.at(owner) + bagField);
            const std::size_t bag1 = le16(o.at(owner + 1) + bagField);
            // The zone at bag1 is read too, as the end mark of the last zone, so it must exist.
            if (bag0 > bag1 || bag1 >= b.count)
                return false;
            append(owners, o.at(owner), o.size);
            // Overwrites the copied index with the number of zones written so far, before this
            // owner's own are added: after a first preset with 3 zones, the second gets 3.
            putLe16(m_out[owners].data() + m_out[owners].size() - o.size + bagField, bagCount(bags));
            for (std::size_t bag = bag0; bag < bag1; ++bag) {
                const std::size_t gen0 = le16(b.at(bag)), gen1 = le16(b.at(bag + 1));
                const std::size_t mod0 = le16(b.at(bag) + 2), mod1 = le16(b.at(bag + 1) + 2);
                if (gen0 > gen1 || gen1 >= g.count || mod0 > mod1 || mod1 >= m.count)
                    return false;
                unsigned char record[4];
                // These counts are taken before the zone's generators and modulators are appended,
                // so they point at its first ones.
                putLe16(record, genCount(gens));
                putLe16(record + 2, modCount(mods));
                append(bags, record, 4);
                append(mods, m.at(mod0), (mod1 - mod0) * m.size);
                for (std::size_t gen = gen0; gen < gen1; ++gen) {
                    unsigned char copy[4];
                    std::memcpy(copy, g.at(gen), 4);
                    // Only presets name instruments. If instruments 4 and 9 are kept, a generator
                    // naming 9 is rewritten to name 1.
                    if (instrumentIndex && le16(copy) == kInstrumentGenerator) {
                        const auto found = instrumentIndex->find(le16(copy + 2));
                        if (found == instrumentIndex->end())
                            return false;
                        putLe16(copy + 2, std::uint32_t(found->second));
                    }
                    append(gens, copy, 4);
                }
            }
        }
        // The closing records, pointing past the last entries.
        append(owners, o.at(o.count - 1), o.size);
        putLe16(m_out[owners].data() + m_out[owners].size() - o.size + bagField, bagCount(bags));
        unsigned char record[4];
        // Taken before the closing generator and modulator are appended, so the last real zone
        // ends just ahead of them.
        putLe16(record, genCount(gens));
        putLe16(record + 2, modCount(mods));
        append(bags, record, 4);
        append(mods, m.at(m.count - 1), m.size);
        append(gens, g.at(g.count - 1), g.size);
        return true;
    }

    void copy(Chunk chunk) { append(chunk, m_in[chunk].data, m_in[chunk].count * m_in[chunk].size); }

    std::vector<unsigned char> list() const
    {
        // Leaves room for the tag, the size and the list type; the size is filled in at the end,
        // when it is known.
        std::vector<unsigned char> out(12);
        std::memcpy(out.data(), "LIST", 4);
        std::memcpy(out.data() + 8, "pdta", 4);
        for (std::size_t i = 0; i < kChunks.size(); ++i) {
            unsigned char header[8];
            std::memcpy(header, kChunks[i], 4);
            // No padding is needed after a chunk, as all nine record sizes are even.
            putLe32(header + 4, std::uint32_t(m_out[i].size()));
            out.insert(out.end(), header, header + 8);
            out.insert(out.end(), m_out[i].begin(), m_out[i].end());
        }
        // A RIFF size leaves out the tag and the size field itself, hence the 8.
        putLe32(out.data() + 4, std::uint32_t(out.size() - 8));
        return out;
    }

private:
    void append(Chunk chunk, const unsigned char* data, std::size_t size)
    {
        m_out[chunk].insert(m_out[chunk].end(), data, data + size);
    }
    std::uint32_t bagCount(Chunk bags) const { return std::uint32_t(m_out[bags].size() / 4); }
    std::uint32_t genCount(Chunk gens) const { return std::uint32_t(m_out[gens].size() / 4); }
    std::uint32_t modCount(Chunk mods) const { return std::uint32_t(m_out[mods].size() / 10); }

    const std::array<Records, 9>& m_in;
    std::array<std::vector<unsigned char>, 9> m_out;
};

// The subset's preset data list, or nothing when the original is not sound.
std::vector<unsigned char> subsetPresetData(const std::vector<unsigned char>& pdta, const SongInstruments& song)
{
    std::array<Records, 9> in;
    std::size_t at = 0;
    for (std::size_t i = 0; i < kChunks.size(); ++i) {
        // `at` never passes the end of the data, so the subtraction cannot wrap around.
        if (pdta.size() - at < 8 || std::memcmp(pdta.data() + at, kChunks[i], 4) != 0)
            return {};
        const std::uint32_t size = le32(pdta.data() + at + 4);
        at += 8;
        // At least one record, the closing one, must be there, and no partial record may follow.
        if (size > pdta.size() - at || size % kRecordSizes[i] != 0 || size < kRecordSizes[i])
            return {};
        in[i] = {pdta.data() + at, kRecordSizes[i], size / kRecordSizes[i]};
        at += size;
    }
    // The bag, generator and modulator counts must fit the 16-bit indices.
    for (const Records& r : in)
        if (r.count > 0xffff)
            return {};

    // Selects by program number in every bank, except that bank 128 also needs drums. For program
    // 0 without drums, bank 0 and bank 8 are kept and bank 128 is left out.
    std::vector<std::size_t> presets;
    for (std::size_t i = 0; i + 1 < in[Phdr].count; ++i)
        if (song.programs.count(int(le16(in[Phdr].at(i) + 20)))
            && (song.drums || le16(in[Phdr].at(i) + 22) != kPercussionBank))
            presets.push_back(i);
    // The instruments those presets' zones play, in their original order.
    std::set<std::size_t> instruments;
    for (std::size_t preset : presets) {
        const std::size_t bag0 = le16(in[Phdr].at(preset) + 24), bag1 = le16(in[Phdr].at(preset + 1) + 24);
        if (bag0 > bag1 || bag1 >= in[Pbag].count)
            return {};
        for (std::size_t bag = bag0; bag < bag1; ++bag) {
            const std::size_t gen0 = le16(in[Pbag].at(bag)), gen1 = le16(in[Pbag].at(bag + 1));
            if (gen0 > gen1 || gen1 >= in[Pgen].count)
                return {};
            for (std::size_t gen = gen0; gen < gen1; ++gen)
                if (le16(in[Pgen].at(gen)) == kInstrumentGenerator) {
                    const std::size_t instrument = le16(in[Pgen].at(gen) + 2);
                    // The closing record is not an instrument, so its index is refused as well.
                    if (instrument + 1 >= in[Inst].count)
                        return {};
                    instruments.insert(instrument);
                }
        }
    }
    std::map<std::size_t, std::size_t> instrumentIndex;
    // The size is read before the insertion, so the new numbers run 0, 1, 2 in ascending order of
    // the old ones.
    for (std::size_t instrument : instruments)
        instrumentIndex.emplace(instrument, instrumentIndex.size());

    Builder builder(in);
    if (!builder.keep(presets, Phdr, Pbag, Pmod, Pgen, 24, &instrumentIndex)
        || !builder.keep(
            std::vector<std::size_t>(instruments.begin(), instruments.end()), Inst, Ibag, Imod, Igen, 20, nullptr))
        return {};
    // Instrument zones keep their sample numbers, so the sample headers must all stay in place.
    builder.copy(Shdr);
    return builder.list();
}

} // namespace

bool instrumentsOfSong(const unsigned char* song, std::size_t size, SongInstruments& instruments)
{
    instruments = {};
    // 14 bytes are the 8 of a chunk header and the 6 of the song's header data.
    if (size < 14 || std::memcmp(song, "MThd", 4) != 0)
        return false;
    const unsigned char* end = song + size;
    const unsigned char* p = song;
    bool anyTrack = false;
    // Starts at the song header itself, which is passed over like any chunk that is not a track.
    // Fewer than 8 bytes left at the end are ignored.
    while (end - p >= 8) {
        const std::uint32_t length = be32(p + 4);
        const bool track = std::memcmp(p, "MTrk", 4) == 0;
        p += 8;
        if (length > std::uint32_t(end - p))
            return false;
        if (track && !scanTrack(p, p + length, instruments))
            return false;
        anyTrack = anyTrack || track;
        p += length;
    }
    return anyTrack;
}

// Returns null when the file cannot be opened or read, is not a sound font, or has preset data
// that cannot be used.
std::shared_ptr<SoundFontSubset> SoundFontSubset::make(const std::string& path, const SongInstruments& instruments)
{
    // Owned from the start, so every early return below also closes the descriptor.
    std::shared_ptr<SoundFontSubset> subset(new SoundFontSubset);
    // Non-blocking, so that opening a named pipe does not hang before the check for a regular file
    // turns it down.
    subset->m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat info
    { };
    if (subset->m_fd < 0 || ::fstat(subset->m_fd, &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    const std::int64_t fileSize = info.st_size;
    if (fileSize < 12 || !subset->readOriginal(0, subset->m_header, 12) || std::memcmp(subset->m_header, "RIFF", 4) != 0
        || std::memcmp(subset->m_header + 8, "sfbk", 4) != 0)
        return nullptr;
    // Stops at the declared end or the real one, whichever comes first.
    const std::int64_t riffEnd = std::min<std::int64_t>(fileSize, 8 + std::int64_t(le32(subset->m_header + 4)));
    std::int64_t at = 12;
    while (riffEnd - at >= 12) {
        unsigned char header[12];
        if (!subset->readOriginal(at, header, 12))
            return nullptr;
        const std::uint32_t size = le32(header + 4);
        if (size > riffEnd - at - 8)
            return nullptr;
        if (std::memcmp(header, "LIST", 4) == 0 && std::memcmp(header + 8, "pdta", 4) == 0) {
            if (size < 4 || size > kMaxPresetData)
                return nullptr;
            std::vector<unsigned char> pdta(size - 4);
            if (!subset->readOriginal(at + 12, pdta.data(), std::int64_t(pdta.size())))
                return nullptr;
            subset->m_presetData = subsetPresetData(pdta, instruments);
            if (subset->m_presetData.empty())
                return nullptr;
            subset->m_presetStart = at;
            // The 8 bytes of header, the content and the padding byte after an odd size: 101 gives
            // 8 + 101 + 1 = 110.
            subset->m_originalPresetSize = 8 + std::int64_t(size) + (size & 1);
            // A file of 1000 bytes whose 300-byte list shrinks to 120 appears as 820 bytes.
            subset->m_size = fileSize - subset->m_originalPresetSize + std::int64_t(subset->m_presetData.size());
            const std::int64_t riffSize = std::int64_t(le32(subset->m_header + 4)) - subset->m_originalPresetSize
                + std::int64_t(subset->m_presetData.size());
            if (riffSize <= 0 || riffSize > 0xffffffffLL)
                return nullptr;
            // Changes only the copy in memory; the file was opened for reading alone.
            putLe32(subset->m_header + 4, std::uint32_t(riffSize));
            return subset;
        }
        at += 8 + std::int64_t(size) + (size & 1);
    }
    return nullptr;
}

SoundFontSubset::~SoundFontSubset()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Reads all `count` bytes or fails. Short reads are continued, interrupted ones repeated, and the
// end of the file counts as failure. pread leaves the shared file position alone.
bool SoundFontSubset::readOriginal(std::int64_t offset, unsigned char* buffer, std::int64_t count) const
{
    while (count > 0) {
        const ssize_t got = ::pread(m_fd, buffer, std::size_t(count), off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        buffer += got;
        offset += got;
        count -= got;
    }
    return true;
}

bool SoundFontSubset::read(std::int64_t offset, void* buffer, std::int64_t count) const
{
    // Compares with what remains instead of adding offset and count, which could overflow. A range
    // reaching past the end is refused whole.
    if (offset < 0 || count < 0 || count > m_size - offset)
        return false;
    auto* out = static_cast<unsigned char*>(buffer);
    const std::int64_t presetEnd = m_presetStart + std::int64_t(m_presetData.size());
    while (count > 0) {
        std::int64_t part = 0;
        bool ok = true;
        // Each pass serves the part that lies in one region, so a single request may cross
        // several.
        if (offset < 12) {
            part = std::min(count, 12 - offset);
            std::memcpy(out, m_header + offset, std::size_t(part));
        } else if (offset < m_presetStart) {
            part = std::min(count, m_presetStart - offset);
            ok = readOriginal(offset, out, part);
        } else if (offset < presetEnd) {
            part = std::min(count, presetEnd - offset);
            std::memcpy(out, m_presetData.data() + (offset - m_presetStart), std::size_t(part));
        } else {
            part = count;
            // Shifts the offset by the change in list size. With the list at 500, shrunk from 300
            // to 120 bytes, offset 620 reads the original at 620 - 620 + 500 + 300 = 800.
            ok = readOriginal(offset - presetEnd + m_presetStart + m_originalPresetSize, out, part);
        }
        if (!ok)
            return false;
        out += part;
        offset += part;
        count -= part;
    }
    return true;
}
