#pragma once

// What the viewer does once, as it starts, and the dress and the music that
// start gives it: reads the settings, puts on the frame's effect and the
// start-up skin (the one named, or one drawn at random), puts the window at
// its stored place, shows the day's aphorism and the archive's header on the
// pages, and starts the music once the window's first frame is on screen.
// The settings page it fills then sends its edits to the session from then on,
// and the autostart entry is written as soon as its box changes.

#include "music_player.h"
#include "viewer_settings.h"

#include <functional>
#include <QString>

class AphorismPage;
class FirstFrameQueue;
class FxImage;
class HelpPage;
class InformationPage;
class QStackedWidget;
class QWidget;
class SettingsPage;
class ViewerMenu;
class ViewerSession;
struct SkinnedWidgets;

// The full path of the running program, its links resolved.
QString runningProgramFile();

// The parts of the viewer's window that the start-up fills and a skin dresses.
struct ViewerParts
{
    QWidget* window = nullptr;
    FxImage* frame = nullptr;
    QStackedWidget* pages = nullptr;
    AphorismPage* mainPage = nullptr;
    SettingsPage* settingsPage = nullptr;
    InformationPage* informationPage = nullptr;
    HelpPage* helpPage = nullptr;
    ViewerMenu* menu = nullptr;
    FirstFrameQueue* firstFrame = nullptr;
};

class ViewerStartup
{
public:
    // What the window itself does at its points of the sequence.
    struct WindowSteps
    {
        // Puts the window where the settings file keeps it.
        std::function<void()> place;
        // Shows the session's aphorism.
        std::function<void()> showAphorism;
        // Turns to the main page.
        std::function<void()> showMainPage;
    };

    // `programFile` is what the autostart entry starts.
    ViewerStartup(ViewerSession& session, const ViewerParts& parts, const QString& programFile);

    // The sequence, run once. The first step that fails shows its error and
    // ends it; the window opens all the same with what the earlier steps set.
    void run(const WindowSteps& steps);
    // Set while the sequence has not got past the settings (a skin that failed
    // ends it there): the window stands wherever it was made then, and the exit
    // keeps the stored placement rather than writing that one.
    bool keepsStoredPlacement() const { return m_keepStoredPlacement; }

    // Reads the settings file and wears the skin it names (or one drawn at random).
    void loadSettings();
    // Puts on the frame's effect, and the skin, the settings name.
    void showEffect();
    void wearChosenSkin();
    // Opens the appearance dialog over the window; what the user confirms there
    // is worn at once and saved by `save`.
    void chooseAppearance(const std::function<void()>& save);

    // Writes or removes the autostart entry as the settings page's box last said.
    void updateAutostartEntry();

    // After the settings were saved: a new choice of music is worth a new try,
    // even of music that once ended the program.
    void settingsSaved();
    // The window closes: music still waiting for the first frame never starts.
    void closing() { m_closing = true; }
    void stopMusic() { m_music.stop(); }
    const MusicPlayer& music() const { return m_music; }

private:
    SkinnedWidgets skinnedWidgets() const;
    void connectSettingsPage();
    void startMusic();

    ViewerSession& m_session;
    ViewerParts m_parts;
    QString m_programFile;
    MusicPlayer m_music;
    ViewerSettings m_musicAtStart; // the music chosen when the settings were read
    bool m_keepStoredPlacement = false;
    bool m_closing = false;
    // As the settings page's box last said (the autostart entry is the system's, not a setting).
    bool m_startsAtLogin = false;
};
