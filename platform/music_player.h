#pragma once

// Plays one MIDI or WAV file once, in the background, through SDL2_mixer; a
// MIDI file is played by FluidSynth, fed to the mixer's music hook, which
// reads from the sound font only the instruments the song uses.
// Opening the audio device and loading the file (and, for a MIDI file, the
// sound font) happen on a helper thread, so the window never waits for them.
// Every failure (no audio device, a missing or bad file) leaves the program
// running without music; only a file that is no MIDI or WAV file, or a WAV
// file whose header is damaged or promises a sound no player could give,
// is named in one line on standard error.
//
// Only a regular file of at most kMaxFileSize bytes is played: it is read
// whole into memory first, so the mixer never sees a folder, a pipe or a
// device, nor a file that changes under it. A WAV file reaches the mixer
// only once its header has been checked, and then with that header rebuilt
// from the checked values: the mixer trusts what a header says.

#include <cstdint>
#include <memory>
#include <QString>

class MusicPlayer
{
public:
    // Far beyond any MIDI or short WAV file the window plays at start-up.
    static constexpr std::int64_t kMaxFileSize = 16 * 1024 * 1024;

    MusicPlayer() = default;
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Starts opening the device on the file and playing it once, and returns
    // at once: false when there is nothing it could play (no such file, not a
    // regular file, larger than kMaxFileSize, unreadable), true when the start
    // is under way (it may still fail silently).
    //
    // With a `guardFile`, music that ended the program while it was being
    // opened is not opened again: the guard names the music from just before
    // the device and the decoders are given it until they have returned, so a
    // guard still naming `path` at a start means the last start died there.
    // Such music is skipped (false, one line on standard error) until the
    // guard is forgotten.
    bool start(const QString& path, const QString& guardFile = QString());
    // Lets the music a guard names play again (the user chose it anew).
    static void forgetGuard(const QString& guardFile);
    // Stops the playback and closes the device; harmless when nothing plays.
    // Never waits: a start still loading is abandoned, and its helper thread
    // lets go of whatever it opened once it is done.
    void stop();

    bool isPlaying() const;
    // False while the start is still under way.
    bool startFinished() const;
    // Nothing started since the last stop.
    bool isIdle() const { return !m_session; }

    struct Session;

private:
    std::shared_ptr<Session> m_session;
};
