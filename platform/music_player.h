#pragma once

// Plays one MIDI or WAV file once, in the background, through SDL2_mixer.
// Opening the audio device and loading the file (a MIDI file loads a whole
// sound font) happen on a helper thread, so the window never waits for them.
// Every failure (no audio device, a missing or bad file) is silent: the
// program simply runs without music.

#include <atomic>
#include <QString>
#include <thread>

class MusicPlayer
{
public:
    MusicPlayer() = default;
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Starts opening the device on the file and playing it once, and returns
    // at once: false when there is no such file, true when the start is under
    // way (it may still fail silently).
    bool start(const QString& path);
    // Stops the playback and closes the device; harmless when nothing plays.
    // Waits for a start still loading its file.
    void stop();

    bool isPlaying() const;
    // False while the start is still under way.
    bool startFinished() const;
    // Nothing started since the last stop.
    bool isIdle() const { return m_state == Idle; }

private:
    enum State { Idle, Loading, Playing, Failed };
    void load(std::string path);
    void release();

    std::thread m_loader;
    std::atomic<int> m_state{Idle};
    void* m_music = nullptr; // Mix_Music
    bool m_audioOpen = false;
};
