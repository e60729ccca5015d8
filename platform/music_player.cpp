#include "music_player.h"

#include "qt_text.h"

#include <QFile>

#define SDL_MAIN_HANDLED
#include <dlfcn.h>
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
    decltype(&Mix_SetSoundFonts) setSoundFonts = nullptr;
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_LoadMUS) loadMusic = nullptr;
    decltype(&Mix_FreeMusic) freeMusic = nullptr;
    decltype(&Mix_PlayMusic) playMusic = nullptr;
    decltype(&Mix_HaltMusic) haltMusic = nullptr;
    decltype(&Mix_PlayingMusic) playingMusic = nullptr;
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
        && bind(mixer, "Mix_Quit", m.quit) && bind(mixer, "Mix_SetSoundFonts", m.setSoundFonts)
        && bind(mixer, "Mix_OpenAudio", m.openAudio) && bind(mixer, "Mix_CloseAudio", m.closeAudio)
        && bind(mixer, "Mix_LoadMUS", m.loadMusic) && bind(mixer, "Mix_FreeMusic", m.freeMusic)
        && bind(mixer, "Mix_PlayMusic", m.playMusic) && bind(mixer, "Mix_HaltMusic", m.haltMusic)
        && bind(mixer, "Mix_PlayingMusic", m.playingMusic);
    return m;
}

// Opened once, by whichever thread first needs it.
const Mixer& mixer()
{
    static const Mixer m = openMixer();
    return m;
}

} // namespace

MusicPlayer::~MusicPlayer()
{
    stop();
}

bool MusicPlayer::start(const QString& path)
{
    stop();
    const std::string nativePath = toNative(path);
    if (nativePath.empty() || !QFile::exists(path))
        return false;
    m_state = Loading;
    m_loader = std::thread([this, nativePath] { load(nativePath); });
    return true;
}

// Runs on the loader thread; the other members are touched by the owner only
// after joining it.
void MusicPlayer::load(std::string path)
{
    const Mixer& mix = mixer();
    if (!mix.ok) {
        m_state = Failed;
        return;
    }
    // SDL would otherwise take over SIGINT and SIGTERM, and the program could
    // no longer be ended by them (at logout, for one).
    mix.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (mix.initSubSystem(SDL_INIT_AUDIO) != 0) {
        m_state = Failed;
        return;
    }
    mix.init(MIX_INIT_MID);
    // MIDI goes through FluidSynth with the General MIDI sound font, when it is installed.
    if (qEnvironmentVariableIsEmpty("SDL_SOUNDFONTS") && QFile::exists(QString::fromLatin1(kSoundFont)))
        mix.setSoundFonts(kSoundFont);
    if (mix.openAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        mix.quit();
        mix.quitSubSystem(SDL_INIT_AUDIO);
        m_state = Failed;
        return;
    }
    m_audioOpen = true;
    Mix_Music* music = mix.loadMusic(path.c_str());
    m_music = music;
    m_state = (music && mix.playMusic(music, 1) == 0) ? Playing : Failed;
}

void MusicPlayer::stop()
{
    if (m_loader.joinable())
        m_loader.join();
    release();
    m_state = Idle;
}

void MusicPlayer::release()
{
    if (!m_music && !m_audioOpen)
        return;
    const Mixer& mix = mixer();
    if (m_music) {
        mix.haltMusic();
        mix.freeMusic(static_cast<Mix_Music*>(m_music));
        m_music = nullptr;
    }
    if (m_audioOpen) {
        mix.closeAudio();
        mix.quit();
        mix.quitSubSystem(SDL_INIT_AUDIO);
        m_audioOpen = false;
    }
}

bool MusicPlayer::startFinished() const
{
    return m_state != Loading;
}

bool MusicPlayer::isPlaying() const
{
    return m_state == Playing && mixer().playingMusic() != 0;
}
