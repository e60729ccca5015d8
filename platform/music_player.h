#pragma once

// Plays one MIDI or WAV file once, in the background, through SDL2_mixer.
// Every failure (no audio device, a missing or bad file) is silent: the
// program simply runs without music.

#include <QString>

class MusicPlayer
{
public:
    MusicPlayer() = default;
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Opens the audio device on the file and starts playing it once, without
    // waiting. True when the music started.
    bool start(const QString& path);
    // Stops the playback and closes the device; harmless when nothing plays.
    void stop();

    bool isPlaying() const;

private:
    void* m_music = nullptr; // Mix_Music
    bool m_audioOpen = false;
};
