#pragma once

// The viewer's one window: a borderless, stay-on-top frame (the effect image)
// around a stack of four page classes (AphorismPage, SettingsPage,
// InformationPage, HelpPage) and the ViewerMenu, with the auto-close
// countdown, the information-page rotation of demo archives, the window's keys
// and its placement. It wires what the pages and the menu signal to the verbs
// of the ViewerSession, the one owner of the viewer's state, and shows what the
// session holds. What runs once at the start (the settings read, the skin, the
// day's aphorism, the music) is the ViewerStartup's; wearing a skin, the
// appearance dialog, the autostart entry and what screen readers are told have
// their own code.

#include "music_player.h"
#include "viewer_session.h"
#include "viewer_startup.h"

#include <functional>
#include <memory>
#include <optional>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>

class AphorismPage;
class FirstFrameQueue;
class FrameMover;
class FxImage;
class HelpPage;
class InformationPage;
class NotebookPage;
class QStackedWidget;
class QTimer;
class SettingsPage;
class SpokenNotice;
class ViewerMenu;

struct ViewerOptions
{
    // Full path of the program file: where it lies decides where the settings
    // file, the default archive and music and the skins are (program_places.h).
    // Empty means the running program.
    QString programFile;
    // How long one second of the auto-close countdown lasts, and the
    // information-page interval, in milliseconds (tests shorten them).
    int millisecondsPerSecond = 1000;
    int informationInterval = 20000;
};

class ViewerWindow : public QWidget
{
    Q_OBJECT
public:
    enum Page { MainPage = 0, SetupPage = 1, InformationPage = 2, HelpPage = 3 };

    explicit ViewerWindow(const ViewerOptions& options = {}, QWidget* parent = nullptr);
    ~ViewerWindow() override;

    // Settings in memory, from loadSettings to the exit.
    const ViewerSettings& settings() const { return m_session.settings(); }
    // The settings, archive, day's entry and skin the window shows.
    const ViewerSession& session() const { return m_session; }
    // 0 until the demo rotation has shown the information page, then 1.
    int demoRotationStep() const { return m_demoRotationStep; }
    // The installed skins, or null when the start-up skin was not drawn at random.
    const QStringList* skinList() const { return m_session.startupSkinCandidates(); }

    QString programFile() const { return m_programFile; }
    std::string programFolder() const { return m_session.programFolder(); }
    std::string settingsFile() const { return m_session.settingsFile(); }
    int currentPage() const;
    const MusicPlayer& music() const { return m_startup->music(); }

    // Replaces the hand-over to the system's move loop (tests record it instead).
    void setSystemMoveHandler(std::function<void()> handler);

    // Reads the settings file and wears the skin it names (or one drawn at random).
    void loadSettings();
    // Writes the settings and the window's placement in one write.
    void saveSettings();
    // Writes or removes the autostart entry as the settings page's box says.
    void updateAutostartEntry() { m_startup->updateAutostartEntry(); }
    // Closing steps; run once, when the window closes or is destroyed.
    void finish();

    // What the menu, the buttons and the timers do.
    void showMenu();
    // Opens the menu with its first entry ready for Enter (Shift+F10, the menu key).
    void showMenuFromKeyboard();
    void showSettings();
    void showAppearance();
    void showHelp();
    void openWebsite();
    void showInformation();
    void returnToMainPage();
    void advanceDemoRotation();
    // The aphorism on screen to the clipboard; another one of the archive; the day's own again.
    void copyAphorism();
    void showAnotherAphorism();
    void showDayEntry();

    // Raises the window when a second start asks for it.
    void bringToFront();

    // Where the popup menu opens, in screen coordinates.
    QPoint menuPosition() const;
    // The auto-close interval in milliseconds for a number of seconds (viewer_settings.h).
    static int closeInterval(std::int32_t seconds, int millisecondsPerSecond)
    {
        return autoCloseInterval(seconds, millisecondsPerSecond);
    }

signals:
    // After the closing steps.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildWindow();
    void connectHandlers();
    void showPage(Page page);
    void preparePage(QWidget* page);
    void restartCloseTimer();
    void showAphorism();
    // Tells screen readers what the window shows now.
    void tellReaders();

    ViewerOptions m_options;
    QString m_programFile;
    ViewerSession m_session;
    FirstFrameQueue* m_firstFrame = nullptr;
    std::unique_ptr<ViewerStartup> m_startup;
    bool m_shown = false;
    bool m_placementRestored = false;
    bool m_closingDone = false;
    int m_demoRotationStep = 0;

    // Each control's design name is its object name.
    FxImage* m_frame = nullptr; // FxImage
    FrameMover* m_mover = nullptr;
    QStackedWidget* m_pages = nullptr; // Notebook
    AphorismPage* m_mainPage = nullptr; // Main
    SettingsPage* m_settingsPage = nullptr; // Setup
    // (Qualified: inside the window the names are those of the Page values.)
    ::InformationPage* m_informationPage = nullptr; // Info
    ::HelpPage* m_helpPage = nullptr; // Help
    ViewerMenu* m_menu = nullptr; // MainMenu
    SpokenNotice* m_notice = nullptr;
    QTimer* m_closeTimer = nullptr; // CloseTimer
    QTimer* m_demoRotationTimer = nullptr; // Timer1
};
