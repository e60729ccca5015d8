#include "music_player.h"

#include "qt_text.h"

#include <QFile>

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>

namespace {

constexpr char kSoundFont[] = "/usr/share/sounds/sf2/default-GM.sf2";

Mix_Music* asMusic(void* music)
{
    return static_cast<Mix_Music*>(music);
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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    Mix_Init(MIX_INIT_MID);
    // MIDI goes through FluidSynth with the General MIDI sound font, when it is installed.
    if (!SDL_getenv("SDL_SOUNDFONTS") && QFile::exists(QString::fromLatin1(kSoundFont)))
        Mix_SetSoundFonts(kSoundFont);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_audioOpen = true;
    Mix_Music* music = Mix_LoadMUS(nativePath.c_str());
    if (!music) {
        stop();
        return false;
    }
    m_music = music;
    if (Mix_PlayMusic(music, 1) != 0) {
        stop();
        return false;
    }
    return true;
}

void MusicPlayer::stop()
{
    if (m_music) {
        Mix_HaltMusic();
        Mix_FreeMusic(asMusic(m_music));
        m_music = nullptr;
    }
    if (m_audioOpen) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_audioOpen = false;
    }
}

bool MusicPlayer::isPlaying() const
{
    return m_music && Mix_PlayingMusic() != 0;
}
