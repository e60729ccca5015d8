#include "music_player.h"

#include "qt_text.h"
#include "sound_font_subset.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <QCoreApplication>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#define SDL_MAIN_HANDLED
#include <dlfcn.h>
#include <fluidsynth.h>
#include <SDL.h>
#include <SDL_mixer.h>

namespace {

constexpr char kSoundFont[] = "/usr/share/sounds/sf2/default-GM.sf2";

// SDL2 and SDL2_mixer, with the decoders and synthesizer they pull in, are
// opened the first time music is played rather than at program start: a
// program that plays no music never loads them, and one that does loads
// them on the music's own thread, so the window comes up just as fast.
struct Mixer
{
    decltype(&SDL_SetHint) setHint = nullptr;
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&Mix_Init) init = nullptr;
    decltype(&Mix_Quit) quit = nullptr;
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&SDL_RWFromConstMem) fromMemory = nullptr;
    decltype(&Mix_LoadMUSType_RW) loadMusic = nullptr;
    decltype(&Mix_FreeMusic) freeMusic = nullptr;
    decltype(&Mix_PlayMusic) playMusic = nullptr;
    decltype(&Mix_HaltMusic) haltMusic = nullptr;
    decltype(&Mix_PlayingMusic) playingMusic = nullptr;
    decltype(&Mix_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&Mix_QuerySpec) querySpec = nullptr;
    decltype(&Mix_HookMusic) hookMusic = nullptr;
    bool ok = false;
};

template <typename F> bool bind(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

Mixer openMixer()
{
    Mixer m;
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    void* mixer = sdl ? dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_GLOBAL) : nullptr;
    if (!mixer)
        return m;
    // The libraries stay loaded for the rest of the run: the mixer's own
    // threads may outlive any one player.
    m.ok = bind(sdl, "SDL_SetHint", m.setHint) && bind(sdl, "SDL_InitSubSystem", m.initSubSystem)
        && bind(sdl, "SDL_QuitSubSystem", m.quitSubSystem) && bind(mixer, "Mix_Init", m.init)
        && bind(mixer, "Mix_Quit", m.quit) && bind(mixer, "Mix_OpenAudio", m.openAudio)
        && bind(mixer, "Mix_CloseAudio", m.closeAudio) && bind(sdl, "SDL_RWFromConstMem", m.fromMemory)
        && bind(mixer, "Mix_LoadMUSType_RW", m.loadMusic) && bind(mixer, "Mix_FreeMusic", m.freeMusic)
        && bind(mixer, "Mix_PlayMusic", m.playMusic) && bind(mixer, "Mix_HaltMusic", m.haltMusic)
        && bind(mixer, "Mix_PlayingMusic", m.playingMusic) && bind(mixer, "Mix_OpenAudioDevice", m.openAudioDevice)
        && bind(mixer, "Mix_QuerySpec", m.querySpec) && bind(mixer, "Mix_HookMusic", m.hookMusic);
    return m;
}

// Opened once, by whichever thread first needs it.
const Mixer& mixer()
{
    static const Mixer m = openMixer();
    return m;
}

// MIDI is played by FluidSynth driven directly rather than through the
// mixer's own MIDI player, which loads every sample of the sound font (most of
// them never played) before the first note. Loaded on first use, after the
// mixer, which already brings the library in.
struct Synthesizer
{
    decltype(&new_fluid_settings) newSettings = nullptr;
    decltype(&delete_fluid_settings) deleteSettings = nullptr;
    decltype(&fluid_settings_setnum) setNumber = nullptr;
    decltype(&fluid_settings_setint) setInteger = nullptr;
    decltype(&new_fluid_synth) newSynth = nullptr;
    decltype(&delete_fluid_synth) deleteSynth = nullptr;
    decltype(&fluid_synth_sfload) loadSoundFont = nullptr;
    decltype(&fluid_synth_write_s16) write = nullptr;
    decltype(&new_fluid_player) newPlayer = nullptr;
    decltype(&delete_fluid_player) deletePlayer = nullptr;
    decltype(&fluid_player_add_mem) addSong = nullptr;
    decltype(&fluid_player_set_loop) setLoop = nullptr;
    decltype(&fluid_player_play) play = nullptr;
    decltype(&fluid_player_get_status) status = nullptr;
    decltype(&new_fluid_defsfloader) newLoader = nullptr;
    decltype(&fluid_sfloader_set_callbacks) setLoaderCallbacks = nullptr;
    decltype(&fluid_synth_add_sfloader) addLoader = nullptr;
    bool ok = false;
};

Synthesizer openSynthesizer()
{
    Synthesizer s;
    void* library = dlopen("libfluidsynth.so.3", RTLD_NOW | RTLD_GLOBAL);
    if (!library)
        return s;
    s.ok = bind(library, "new_fluid_settings", s.newSettings)
        && bind(library, "delete_fluid_settings", s.deleteSettings)
        && bind(library, "fluid_settings_setnum", s.setNumber) && bind(library, "fluid_settings_setint", s.setInteger)
        && bind(library, "new_fluid_synth", s.newSynth) && bind(library, "delete_fluid_synth", s.deleteSynth)
        && bind(library, "fluid_synth_sfload", s.loadSoundFont) && bind(library, "fluid_synth_write_s16", s.write)
        && bind(library, "new_fluid_player", s.newPlayer) && bind(library, "delete_fluid_player", s.deletePlayer)
        && bind(library, "fluid_player_add_mem", s.addSong) && bind(library, "fluid_player_set_loop", s.setLoop)
        && bind(library, "fluid_player_play", s.play) && bind(library, "fluid_player_get_status", s.status)
        && bind(library, "new_fluid_defsfloader", s.newLoader)
        && bind(library, "fluid_sfloader_set_callbacks", s.setLoaderCallbacks)
        && bind(library, "fluid_synth_add_sfloader", s.addLoader);
    // A song that never plays percussion gets no drum kit: the synthesizer's
    // warning that the percussion channel has none is no news.
    decltype(&fluid_set_log_function) setLog = nullptr;
    if (s.ok && bind(library, "fluid_set_log_function", setLog))
        setLog(FLUID_WARN, nullptr, nullptr);
    return s;
}

const Synthesizer& synthesizer()
{
    static const Synthesizer s = openSynthesizer();
    return s;
}

// The synthesizer reads a sound font through these callbacks, by its name:
// a name with a subset registered is read as the subset, any other as the
// file itself. It reads the file again whenever the song selects another
// instrument, to load that instrument's samples.
class SubsetFiles
{
public:
    static SubsetFiles& instance()
    {
        static SubsetFiles files;
        return files;
    }
    void add(const std::string& name, const std::shared_ptr<SoundFontSubset>& subset)
    {
        const std::lock_guard guard(m_lock);
        m_subsets[name] = subset;
    }
    std::shared_ptr<SoundFontSubset> find(const std::string& name)
    {
        const std::lock_guard guard(m_lock);
        const auto found = m_subsets.find(name);
        return found == m_subsets.end() ? nullptr : found->second.lock();
    }

    struct Handle
    {
        std::shared_ptr<SoundFontSubset> subset;
        FILE* file = nullptr;
        std::int64_t position = 0;
    };

    static void* open(const char* name)
    {
        auto handle = std::make_unique<Handle>();
        handle->subset = instance().find(name);
        if (!handle->subset) {
            handle->file = std::fopen(name, "rbe");
            if (!handle->file)
                return nullptr;
        }
        return handle.release();
    }
    static int read(void* buffer, fluid_long_long_t count, void* opened)
    {
        auto* handle = static_cast<Handle*>(opened);
        if (handle->file)
            return count >= 0 && std::fread(buffer, 1, std::size_t(count), handle->file) == std::size_t(count)
                ? FLUID_OK
                : FLUID_FAILED;
        if (!handle->subset->read(handle->position, buffer, count))
            return FLUID_FAILED;
        handle->position += count;
        return FLUID_OK;
    }
    static int seek(void* opened, fluid_long_long_t offset, int origin)
    {
        auto* handle = static_cast<Handle*>(opened);
        if (handle->file)
            return fseeko(handle->file, off_t(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
        const std::int64_t base = origin == SEEK_SET ? 0
            : origin == SEEK_CUR                     ? handle->position
                                                     : handle->subset->size();
        if (base + offset < 0 || base + offset > handle->subset->size())
            return FLUID_FAILED;
        handle->position = base + offset;
        return FLUID_OK;
    }
    static fluid_long_long_t tell(void* opened)
    {
        auto* handle = static_cast<Handle*>(opened);
        return handle->file ? fluid_long_long_t(ftello(handle->file)) : handle->position;
    }
    static int close(void* opened)
    {
        auto* handle = static_cast<Handle*>(opened);
        const bool ok = !handle->file || std::fclose(handle->file) == 0;
        delete handle;
        return ok ? FLUID_OK : FLUID_FAILED;
    }

private:
    std::mutex m_lock;
    std::map<std::string, std::weak_ptr<SoundFontSubset>> m_subsets;
};

// The sound fonts to load: those named in SDL_SOUNDFONTS (separated by ';', as
// the mixer reads them), else the system's General MIDI one.
std::vector<std::string> soundFonts()
{
    std::vector<std::string> fonts;
    const char* named = std::getenv("SDL_SOUNDFONTS");
    if (named && *named) {
        std::string list = named;
        std::size_t from = 0;
        while (from <= list.size()) {
            const std::size_t end = std::min(list.find(';', from), list.size());
            if (end > from)
                fonts.push_back(list.substr(from, end - from));
            from = end + 1;
        }
    } else if (::access(kSoundFont, R_OK) == 0) {
        fonts.emplace_back(kSoundFont);
    }
    return fonts;
}

// The output the mixer's MIDI player gave: 16-bit stereo at the mixer's
// default rate, with its full-volume gain (1.2, where FluidSynth's own
// default is 0.2) and FluidSynth's default reverb and chorus.
constexpr int kSynthRate = MIX_DEFAULT_FREQUENCY;
constexpr double kSynthGain = 1.2;
constexpr int kFrameBytes = 2 * int(sizeof(Sint16));

bool startsWith(const std::vector<unsigned char>& bytes, std::size_t at, const char* tag)
{
    return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

bool isWav(const std::vector<unsigned char>& bytes)
{
    return startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WAVE");
}

bool isMidi(Mix_MusicType type, const std::vector<unsigned char>& bytes)
{
    return startsWith(bytes, 0, "MThd") || (type == MUS_MID && !isWav(bytes));
}

std::uint16_t le16(const unsigned char* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}

std::uint32_t le32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

void putLe32(unsigned char* p, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(value >> (8 * i));
}

QString musicText(const char* text)
{
    return QCoreApplication::translate("MusicPlayer", text);
}

// The part of the bytes the mixer is given: a WAV file as the player rewrote it.
struct Playable
{
    std::size_t from = 0;
    std::size_t length = 0;
};

constexpr std::uint16_t kWavPcm = 1;
constexpr std::uint16_t kWavFloat = 3;
constexpr std::uint16_t kWavAlaw = 6;
constexpr std::uint16_t kWavMulaw = 7;
constexpr std::uint16_t kWavExtensible = 0xFFFE;
// What follows the format code in the sub-format GUID of an extensible WAV.
constexpr unsigned char kWavGuidTail[14]
    = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// Far more chunks than any real file has before its sound.
constexpr int kMaxWavChunks = 64;

// Whether the sample layout is one the mixer decodes soundly. A header the
// mixer trusts blindly would otherwise crash it (no channels: a division by
// zero) or make it resample a handful of bytes into gigabytes (a rate of 1 Hz).
bool sampleLayoutIsSane(
    std::uint16_t code, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::uint16_t blockAlign)
{
    if (channels < 1 || channels > 8 || rate < 8000 || rate > 192000)
        return false;
    const bool bitsFit = code == kWavPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
        : code == kWavFloat              ? (bits == 32 || bits == 64)
                                         : bits == 8; // A-law, mu-law
    return bitsFit && blockAlign == channels * (bits / 8);
}

// Checks a RIFF/WAVE file and rebuilds its header in place from the checked
// values alone, right before its sound data, so the mixer reads nothing the
// player has not looked at (no stray chunk, no size beyond the file). False,
// with `problem` set, when the file is damaged or not a kind the mixer plays.
bool prepareWav(std::vector<unsigned char>& bytes, Playable& playable, QString& problem)
{
    const QString damaged = musicText(QT_TRANSLATE_NOOP("MusicPlayer", "intestazione WAV danneggiata"));
    const unsigned char* p = bytes.data();
    // A size past the end (a file cut short) or too small to be true counts as the file's own.
    std::uint64_t end = bytes.size();
    const std::uint64_t riffEnd = std::uint64_t(le32(p + 4)) + 8;
    if (riffEnd >= 12 && riffEnd < end)
        end = riffEnd;

    const unsigned char* format = nullptr;
    std::uint32_t formatSize = 0;
    std::uint64_t dataAt = 0;
    std::uint64_t dataSize = 0;
    std::uint64_t at = 12;
    for (int chunk = 0; chunk < kMaxWavChunks && at + 8 <= end && !dataAt; ++chunk) {
        const std::uint32_t size = le32(p + at + 4);
        const std::uint64_t body = at + 8;
        if (std::memcmp(p + at, "fmt ", 4) == 0) {
            if (format || size < 16 || body + size > end) {
                problem = damaged;
                return false;
            }
            format = p + body;
            formatSize = size;
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            if (!format) {
                problem = damaged;
                return false;
            }
            dataAt = body;
            dataSize = std::min<std::uint64_t>(size, end - body);
        }
        at = body + size + (size & 1);
    }
    if (!format || !dataAt) {
        problem = damaged;
        return false;
    }

    std::uint16_t code = le16(format);
    const std::uint16_t channels = le16(format + 2);
    const std::uint32_t rate = le32(format + 4);
    const std::uint16_t blockAlign = le16(format + 12);
    const std::uint16_t bits = le16(format + 14);
    std::uint32_t keptFormatSize = 16;
    if (code == kWavExtensible) {
        // cbSize, valid bits, channel mask, then the sub-format GUID.
        const bool extensionFits = formatSize >= 40 && le16(format + 16) >= 22;
        const std::uint16_t validBits = extensionFits ? le16(format + 18) : 0;
        if (!extensionFits || std::memcmp(format + 26, kWavGuidTail, sizeof kWavGuidTail) != 0 || validBits > bits) {
            code = 0;
        } else {
            code = le16(format + 24);
            keptFormatSize = 40;
        }
        if (code != kWavPcm && code != kWavFloat)
            code = 0;
    }
    if (!sampleLayoutIsSane(code, channels, rate, bits, blockAlign)
        || (code != kWavPcm && code != kWavFloat && code != kWavAlaw && code != kWavMulaw)) {
        problem = musicText(QT_TRANSLATE_NOOP("MusicPlayer", "formato WAV non supportato (canali: %1, %2 Hz, %3 bit)"))
                      .arg(channels)
                      .arg(rate)
                      .arg(bits);
        return false;
    }
    // Whole sample frames only.
    dataSize -= dataSize % blockAlign;
    if (dataSize == 0) {
        problem = musicText(QT_TRANSLATE_NOOP("MusicPlayer", "il file WAV non contiene suoni"));
        return false;
    }

    // The format chunk precedes the data, so the rebuilt header always fits
    // in front of it.
    const std::uint64_t headerSize = 12 + 8 + keptFormatSize + 8;
    unsigned char* header = bytes.data() + (dataAt - headerSize);
    std::vector<unsigned char> kept(format, format + keptFormatSize);
    std::memcpy(header, "RIFF", 4);
    putLe32(header + 4, std::uint32_t(headerSize - 8 + dataSize));
    std::memcpy(header + 8, "WAVEfmt ", 8);
    putLe32(header + 16, keptFormatSize);
    std::memcpy(header + 20, kept.data(), keptFormatSize);
    std::memcpy(header + 20 + keptFormatSize, "data", 4);
    putLe32(header + 24 + keptFormatSize, std::uint32_t(dataSize));
    playable.from = std::size_t(dataAt - headerSize);
    playable.length = std::size_t(headerSize + dataSize);
    return true;
}

// One line on standard error for music that will not play, naming the file.
void reportUnplayable(const std::string& path, const QString& problem)
{
    const QString line = musicText(QT_TRANSLATE_NOOP("MusicPlayer", "%1: niente musica: %2: %3"))
                             .arg(QCoreApplication::applicationName(), fromNative(path), problem);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

// One audio device per process: loaders, including abandoned ones still
// finishing, and the release of a finished one take their turns.
std::mutex& deviceTurn()
{
    static std::mutex turn;
    return turn;
}

// The mixer's own first guess, kept now that it gets bytes rather than a name.
Mix_MusicType typeFromName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return MUS_NONE;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (ext == "wav")
        return MUS_WAV;
    if (ext == "mid" || ext == "midi" || ext == "kar")
        return MUS_MID;
    return MUS_NONE;
}

// Opens `path` only when it is a regular file within the size limit. The
// first look goes by name, so that nothing else (a device, a pipe) is ever
// opened; the second by the open descriptor, in case the name changed between.
int openMusicFile(const std::string& path)
{
    struct stat info
    { };
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)
        || info.st_size > MusicPlayer::kMaxFileSize)
        return -1;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > MusicPlayer::kMaxFileSize) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads the whole file, never more than the size limit; false when it could
// not be read or has grown past the limit since it was opened.
bool readMusicFile(int fd, std::vector<unsigned char>& bytes)
{
    constexpr std::size_t kLimit = MusicPlayer::kMaxFileSize;
    bytes.clear();
    bytes.resize(64 * 1024);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (bytes.size() > kLimit)
                return false;
            bytes.resize(std::min(bytes.size() * 2, kLimit + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    if (used > kLimit)
        return false;
    bytes.resize(used);
    return true;
}

std::string readGuard(const std::string& guard)
{
    // Nothing but the small regular file the player writes is read.
    const int fd = ::open(guard.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return {};
    struct stat info
    { };
    std::string named;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= 64 * 1024) {
        named.resize(std::size_t(info.st_size));
        const ssize_t got = ::read(fd, named.data(), named.size());
        named.resize(got > 0 ? std::size_t(got) : 0);
    }
    ::close(fd);
    return named;
}

// Written whole or not at all (a temporary file renamed over it): a guard cut
// short by the very crash it records would name no music.
void writeGuard(const std::string& guard, const std::string& music)
{
    const std::string temporary = guard + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    const bool written = ::write(fd, music.data(), music.size()) == ssize_t(music.size());
    if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), guard.c_str()) != 0)
        ::unlink(temporary.c_str());
}

} // namespace

// What a start shares with its helper thread. The thread holds its own
// reference, so a start abandoned by its player finishes on its own.
struct MusicPlayer::Session
{
    enum State { Loading, Playing, Failed };

    std::mutex lock;
    State state = Loading; // guarded by `lock`
    std::string guard; // native path, or empty
    bool abandoned = false; // guarded by `lock`
    // Set by the helper thread while Loading, then owned by whoever releases.
    std::vector<unsigned char> bytes; // the mixer plays from these
    Mix_Music* music = nullptr;
    bool audioOpen = false;
    // MIDI: the synthesizer and its song, fed to the device by the mixer's music hook.
    fluid_settings_t* synthSettings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* song = nullptr;
    bool hooked = false;
    // What the synthesizer reads of the sound fonts, for as long as it plays.
    std::vector<std::shared_ptr<SoundFontSubset>> subsets;
    // Sound made before the hook was set (see openAndPlayMidi), played first.
    std::vector<unsigned char> primed;
    std::size_t primedPlayed = 0;

    bool isAbandoned()
    {
        const std::lock_guard guard(lock);
        return abandoned;
    }

    State current()
    {
        const std::lock_guard guard(lock);
        return state;
    }

    // Needs the device turn.
    void release()
    {
        const Mixer& mix = mixer();
        if (hooked) {
            // Returns once the device's thread is out of the hook.
            mix.hookMusic(nullptr, nullptr);
            hooked = false;
        }
        if (song || synth || synthSettings) {
            const Synthesizer& fluid = synthesizer();
            if (song)
                fluid.deletePlayer(song);
            if (synth)
                fluid.deleteSynth(synth);
            if (synthSettings)
                fluid.deleteSettings(synthSettings);
            song = nullptr;
            synth = nullptr;
            synthSettings = nullptr;
        }
        subsets.clear();
        primed = {};
        if (music) {
            mix.haltMusic();
            mix.freeMusic(music);
            music = nullptr;
        }
        if (audioOpen) {
            mix.closeAudio();
            mix.quit();
            mix.quitSubSystem(SDL_INIT_AUDIO);
            audioOpen = false;
        }
        bytes = {};
    }

    bool playing() const
    {
        if (song)
            return synthesizer().status(song) == FLUID_PLAYER_PLAYING;
        return mixer().playingMusic() != 0;
    }

    void load(int fd, Mix_MusicType type, const std::string& path);
    bool openAndPlay(const Playable& wav);
    bool openAndPlayMidi();
    // Runs on the device's thread.
    void render(Uint8* stream, int length);
    static void SDLCALL renderHook(void* session, Uint8* stream, int length)
    {
        static_cast<Session*>(session)->render(stream, length);
    }
};

MusicPlayer::~MusicPlayer()
{
    stop();
}

bool MusicPlayer::start(const QString& path, const QString& guardFile)
{
    stop();
    const std::string nativePath = toNative(path);
    const std::string guard = toNative(guardFile);
    if (!guard.empty()) {
        const std::string named = readGuard(guard);
        if (!named.empty() && named == nativePath) {
            reportUnplayable(nativePath,
                musicText(QT_TRANSLATE_NOOP("MusicPlayer",
                    "il programma si è interrotto mentre la apriva; per riprovare, sceglierla di nuovo nelle "
                    "impostazioni")));
            return false;
        }
    }
    const int fd = openMusicFile(nativePath);
    if (fd < 0)
        return false;
    m_session = std::make_shared<Session>();
    m_session->guard = guard;
    std::thread([session = m_session, fd, nativePath] {
        session->load(fd, typeFromName(nativePath), nativePath);
    }).detach();
    return true;
}

// Runs on the helper thread, in the device's turn.
void MusicPlayer::Session::load(int fd, Mix_MusicType type, const std::string& path)
{
    const std::lock_guard turn(deviceTurn());
    const bool readOk = !isAbandoned() && readMusicFile(fd, bytes);
    ::close(fd);
    bool playing = false;
    if (readOk && !isAbandoned()) {
        if (!guard.empty())
            writeGuard(guard, path);
        if (isMidi(type, bytes)) {
            playing = openAndPlayMidi();
        } else {
            // Nothing but a checked WAV file reaches the mixer's decoders.
            QString problem;
            Playable wav;
            if (!isWav(bytes))
                problem = musicText(QT_TRANSLATE_NOOP("MusicPlayer", "non è un file MIDI né WAV"));
            else if (prepareWav(bytes, wav, problem))
                playing = openAndPlay(wav);
            if (!problem.isEmpty())
                reportUnplayable(path, problem);
        }
        if (!guard.empty())
            ::unlink(guard.c_str());
    }

    const std::lock_guard guard(lock);
    if (!playing || abandoned)
        release();
    state = playing && !abandoned ? Playing : Failed;
}

bool MusicPlayer::Session::openAndPlay(const Playable& wav)
{
    const Mixer& mix = mixer();
    if (!mix.ok)
        return false;
    // SDL would otherwise take over SIGINT and SIGTERM, and the program could
    // no longer be ended by them (at logout, for one).
    mix.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (mix.initSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    // A WAV file needs no decoder library of the mixer's.
    mix.init(0);
    if (mix.openAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        mix.quit();
        mix.quitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    audioOpen = true;
    SDL_RWops* source = mix.fromMemory(bytes.data() + wav.from, static_cast<int>(wav.length));
    if (!source)
        return false;
    music = mix.loadMusic(source, MUS_WAV, 1);
    return music && !isAbandoned() && mix.playMusic(music, 1) == 0;
}

bool MusicPlayer::Session::openAndPlayMidi()
{
    const Mixer& mix = mixer();
    if (!mix.ok || !synthesizer().ok)
        return false;
    const Synthesizer& fluid = synthesizer();
    mix.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (mix.initSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    // Exactly the synthesizer's format: the device converts, if it must.
    if (mix.openAudioDevice(kSynthRate, AUDIO_S16SYS, 2, 2048, nullptr, 0) != 0) {
        mix.quitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    audioOpen = true;
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    if (!mix.querySpec(&rate, &format, &channels) || rate != kSynthRate || format != AUDIO_S16SYS || channels != 2)
        return false;

    synthSettings = fluid.newSettings();
    if (!synthSettings)
        return false;
    fluid.setNumber(synthSettings, "synth.sample-rate", kSynthRate);
    fluid.setNumber(synthSettings, "synth.gain", kSynthGain);
    // Only the samples of the instruments the song selects are read.
    fluid.setInteger(synthSettings, "synth.dynamic-sample-loading", 1);
    synth = fluid.newSynth(synthSettings);
    if (!synth)
        return false;
    // Only the instruments the song selects are read from the sound font;
    // a song that cannot be read through gets the whole of it.
    SongInstruments instruments;
    const bool instrumentsKnown = instrumentsOfSong(bytes.data(), bytes.size(), instruments);
    fluid_sfloader_t* loader = fluid.newLoader(synthSettings);
    if (!loader)
        return false;
    fluid.setLoaderCallbacks(
        loader, &SubsetFiles::open, &SubsetFiles::read, &SubsetFiles::seek, &SubsetFiles::tell, &SubsetFiles::close);
    fluid.addLoader(synth, loader); // the synthesizer owns it from now on
    bool fontLoaded = false;
    for (const std::string& font : soundFonts()) {
        if (instrumentsKnown) {
            if (std::shared_ptr<SoundFontSubset> subset = SoundFontSubset::make(font, instruments)) {
                SubsetFiles::instance().add(font, subset);
                subsets.push_back(subset);
            }
        }
        fontLoaded = fluid.loadSoundFont(synth, font.c_str(), 1) != FLUID_FAILED || fontLoaded;
    }
    // Reading the sound font may take a while: the player may have gone meanwhile.
    if (!fontLoaded || isAbandoned())
        return false;
    song = fluid.newPlayer(synth);
    if (!song || fluid.addSong(song, bytes.data(), bytes.size()) != FLUID_OK)
        return false;
    bytes = {};
    fluid.setLoop(song, 1);
    if (fluid.play(song) != FLUID_OK)
        return false;
    // The song's first instruments are read as it starts: done here, for the
    // first block of sound, rather than on the device's thread, which must not
    // be held up.
    primed.resize(2048 * kFrameBytes);
    const int frames = int(primed.size()) / kFrameBytes;
    if (fluid.write(synth, frames, primed.data(), 0, 2, primed.data(), 1, 2) != FLUID_OK)
        return false;
    if (isAbandoned())
        return false;
    mix.hookMusic(&Session::renderHook, this);
    hooked = true;
    return true;
}

void MusicPlayer::Session::render(Uint8* stream, int length)
{
    std::size_t done = 0;
    const std::size_t wanted = std::size_t(std::max(length, 0));
    if (primedPlayed < primed.size()) {
        done = std::min(wanted, primed.size() - primedPlayed);
        std::memcpy(stream, primed.data() + primedPlayed, done);
        primedPlayed += done;
    }
    const int frames = int((wanted - done) / kFrameBytes);
    if (frames > 0 && synthesizer().write(synth, frames, stream + done, 0, 2, stream + done, 1, 2) != FLUID_OK)
        std::memset(stream + done, 0, wanted - done);
}

void MusicPlayer::stop()
{
    const std::shared_ptr<Session> session = std::move(m_session);
    if (!session)
        return;
    {
        const std::lock_guard guard(session->lock);
        if (session->state == Session::Loading) {
            session->abandoned = true;
            // The program may end before the abandoned start does: that end
            // is no failure of the music.
            if (!session->guard.empty())
                ::unlink(session->guard.c_str());
            return;
        }
    }
    const std::lock_guard turn(deviceTurn());
    session->release();
}

void MusicPlayer::forgetGuard(const QString& guardFile)
{
    if (!guardFile.isEmpty())
        ::unlink(toNative(guardFile).c_str());
}

bool MusicPlayer::startFinished() const
{
    return !m_session || m_session->current() != Session::Loading;
}

bool MusicPlayer::isPlaying() const
{
    return m_session && m_session->current() == Session::Playing && m_session->playing();
}
