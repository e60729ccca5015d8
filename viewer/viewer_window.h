#pragma once

// The viewer's one window: a borderless, stay-on-top frame around four pages
// (the aphorism of the day, settings, information, help), a popup menu, the
// auto-close countdown and the information-page rotation of demo archives.
// It wires its controls to the ViewerSession it shows; the settings page,
// wearing a skin, the appearance dialog and the autostart entry have their
// own code.

#include "music_player.h"
#include "viewer_session.h"

#include <functional>
#include <memory>
#include <optional>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>

class AphorismShuffle;
class FirstFrameQueue;
class FxImage;
class LinkLabel;
class NotebookPage;
class PictureButton;
class QAction;
class QFrame;
class QLabel;
class QStackedWidget;
class QTimer;
class SettingsPage;
class StyledPopupMenu;
class WrapLabel;
struct SkinnedWidgets;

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
    const QStringList* skinList() const { return m_randomSkinCandidates.get(); }

    QString programFile() const { return m_programFile; }
    std::string programFolder() const { return m_session.programFolder(); }
    std::string settingsFile() const { return m_session.settingsFile(); }
    int currentPage() const;
    const MusicPlayer& music() const { return m_music; }

    // Replaces the hand-over to the system's move loop (tests record it instead).
    void setSystemMoveHandler(std::function<void()> handler);

    // Reads the settings file and wears the skin it names (or one drawn at random).
    void loadSettings();
    // Writes the settings and the window's placement in one write.
    void saveSettings();
    // Writes or removes the autostart entry as the settings page's box says.
    void updateAutostartEntry();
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
    // The auto-close interval in milliseconds for a number of seconds; 0 (never
    // fires) outside 1 to 86400 seconds.
    static int closeInterval(std::int32_t seconds, int millisecondsPerSecond);

signals:
    // After the closing steps.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building (viewer_window_layout.cpp).
    void buildWindow();
    void buildMainPage(NotebookPage* page);
    void buildInformationPage(NotebookPage* page);
    void buildHelpPage(NotebookPage* page);
    void buildMenu();
    SkinnedWidgets skinnedWidgets() const;

    void connectHandlers();
    void startUp();
    void showSettingsPage();
    void chooseStartupSkin();
    void wearChosenSkin();
    void startMusic();
    void showPage(Page page);
    void preparePage(QWidget* page);
    void restartCloseTimer();
    bool browseKey(QKeyEvent* event);
    bool windowKey(QKeyEvent* event);
    static bool isEscape(const QKeyEvent* event);
    void showEntry(std::int32_t index);
    void describeAphorism();
    void showDateLine();
    void dragFromFrame(const QPoint& windowPos, Qt::MouseButtons buttons);

    ViewerOptions m_options;
    QString m_programFile;
    ViewerSession m_session;
    MusicPlayer m_music;
    FirstFrameQueue* m_firstFrame = nullptr;
    std::function<void()> m_systemMove;
    bool m_shown = false;
    bool m_placementRestored = false;
    // Set while the start-up has not reached the stored placement (a skin that
    // failed ends it before): the window stands wherever it was made then, and
    // the exit keeps the stored placement rather than writing that one.
    bool m_keepStoredPlacement = false;
    bool m_systemMoveRunning = false;
    std::optional<QPoint> m_pendingPosition;
    bool m_closingDone = false;
    int m_demoRotationStep = 0;
    // The installed skins (listed only when the start-up skin is drawn at random).
    std::unique_ptr<QStringList> m_randomSkinCandidates;
    std::int32_t m_dayEntry = -1;
    std::int32_t m_shownEntry = -1;
    std::unique_ptr<AphorismShuffle> m_shuffle;

    // Each control's design name is its object name.
    FxImage* m_frame = nullptr; // FxImage
    QStackedWidget* m_pages = nullptr; // Notebook
    NotebookPage* m_mainPage = nullptr; // Main, its tile Wallpaper0
    SettingsPage* m_settingsPage = nullptr; // Setup, its tile Wallpaper3
    NotebookPage* m_informationPage = nullptr; // Info, its tile Wallpaper1
    NotebookPage* m_helpPage = nullptr; // Help, its tile Wallpaper2

    PictureButton* m_menuButton = nullptr; // MenuBtn
    QLabel* m_date = nullptr; // Dt
    PictureButton* m_closeButton = nullptr; // CloseBtn
    QFrame* m_mainLine = nullptr; // TopLine1
    WrapLabel* m_aphorism = nullptr; // L
    QLabel* m_author = nullptr; // Sign

    QLabel* m_emblem = nullptr; // Emu
    QLabel* m_programName = nullptr; // ProgL
    QLabel* m_versionNotice = nullptr; // L0
    WrapLabel* m_quote = nullptr; // La
    QLabel* m_contactCaption = nullptr; // L3
    LinkLabel* m_makerEmail = nullptr; // Url1
    QLabel* m_updatesCaption = nullptr; // L4
    LinkLabel* m_website = nullptr; // Url2
    PictureButton* m_informationOkButton = nullptr; // OK1Btn

    QLabel* m_helpTitle = nullptr; // HelpLabel
    QFrame* m_helpLine = nullptr; // TopLine4
    WrapLabel* m_helpText = nullptr; // HelpL
    PictureButton* m_helpOkButton = nullptr; // Ok2Btn

    StyledPopupMenu* m_menu = nullptr; // MainMenu
    QAction* m_anotherAction = nullptr; // Unaltro1
    QAction* m_copyAction = nullptr; // Copia1
    QAction* m_settingsAction = nullptr; // Impostazioni1
    QAction* m_appearanceAction = nullptr; // Aspetto1
    QAction* m_helpAction = nullptr; // Aiuto1
    QAction* m_websiteAction = nullptr; // Vaialsito1
    QAction* m_informationAction = nullptr; // Informazioni1
    QAction* m_exitAction = nullptr; // Esci1

    QTimer* m_closeTimer = nullptr; // CloseTimer
    QTimer* m_demoRotationTimer = nullptr; // Timer1
};
