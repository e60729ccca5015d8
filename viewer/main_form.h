#pragma once

// The viewer's one window: a borderless, stay-on-top frame around four pages
// (the aphorism of the day, settings, information, help), a popup menu, the
// auto-close countdown and the information-page rotation of demo archives.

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
#include <vector>

class FxImage;
class HoverCheckBox;
class LinkLabel;
class PictureButton;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTimer;
class StyledPopupMenu;
class TiledWallpaper;
class TVlList;
class AphorismShuffle;
class WrapLabel;
struct HeaderRec;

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

class TMainForm : public QWidget
{
    Q_OBJECT
public:
    enum Page { MainPage = 0, SettingsPage = 1, InformationPage = 2, HelpPage = 3 };

    explicit TMainForm(const ViewerOptions& options = {}, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Settings in memory, from LoadSettings to the exit.
    const ViewerSettings& settings() const { return m_session.settings(); }
    // The settings, archive, day's entry and skin the window shows.
    const ViewerSession& session() const { return m_session; }
    // 0 until the demo rotation has shown the information page, then 1.
    int timer1Tag() const { return Timer1Tag; }
    // The installed skins, or null when the start-up skin was not drawn at random.
    const QStringList* skinList() const { return SkinList.get(); }

    QString programFile() const { return m_programFile; }
    std::string programFolder() const { return m_session.programFolder(); }
    std::string settingsFile() const { return m_session.settingsFile(); }
    int currentPage() const;
    const MusicPlayer& music() const { return m_music; }

    // Replaces the hand-over to the system's move loop (tests record it instead).
    void setSystemMoveHandler(std::function<void()> handler);

    // Creation sequence, showing, and the pieces they are made of.
    void FormCreate();
    void FormShow();
    void ShowArchiveHeader(const HeaderRec& header);
    void LoadSettings();
    void SaveSettings();
    void ChooseStartupSkin();
    void ApplySkin();
    void StartMusic();
    void StopMusic();
    void UpdateStartupShortcut();
    // Closing steps; run once, when the window closes or is destroyed.
    void FormDestroy();

    // Handlers.
    void MenuBtnClick();
    void CloseBtnClick();
    void Impostazioni1Click();
    void Aspetto1Click();
    void Aiuto1Click();
    void Vaialsito1Click();
    void Informazioni1Click();
    void Esci1Click();
    void OK0BtnClick();
    void Ok2BtnClick();
    void CloseTimerTimer();
    void Timer1Timer();
    void LClick();
    // The aphorism on screen to the clipboard; another one of the archive; the day's own again.
    void Copia1Click();
    void Unaltro1Click();
    void ShowDayEntry();
    void ArchiveBtnClick();
    void MidifileBtnClick();
    void CB1Click();
    void CB2Click();
    void CB3Click();
    void EdTChange();
    bool FormCloseQuery();

    // Raises the window when a second start asks for it.
    void bringToFront();

signals:
    // After the closing steps.
    void closed();

public:
    // Where the popup menu opens, in screen coordinates.
    QPoint menuPosition() const;
    // The auto-close interval in milliseconds for a number of seconds; 0 (never
    // fires) outside 1 to 86400 seconds.
    static int closeInterval(std::int32_t seconds, int millisecondsPerSecond);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Controls, named as the window's design names them.
    ::FxImage* FxImage = nullptr;
    QStackedWidget* Notebook = nullptr;
    TiledWallpaper* Wallpaper0 = nullptr;
    TiledWallpaper* Wallpaper1 = nullptr;
    TiledWallpaper* Wallpaper2 = nullptr;
    TiledWallpaper* Wallpaper3 = nullptr;

    PictureButton* MenuBtn = nullptr;
    QLabel* Dt = nullptr;
    PictureButton* CloseBtn = nullptr;
    QFrame* TopLine1 = nullptr;
    WrapLabel* L = nullptr;
    QLabel* Sign = nullptr;

    QLabel* SetupLabel = nullptr;
    QFrame* TopLine2 = nullptr;
    QLabel* L1 = nullptr;
    PictureButton* ArchiveBtn = nullptr;
    QLabel* FL = nullptr;
    QLabel* L11 = nullptr;
    QLabel* AuL = nullptr;
    QLabel* L22 = nullptr;
    LinkLabel* EmL = nullptr;
    QLabel* L33 = nullptr;
    QLabel* PsL = nullptr;
    HoverCheckBox* CB1 = nullptr;
    HoverCheckBox* CB2 = nullptr;
    QLineEdit* EdT = nullptr;
    QLabel* L03 = nullptr;
    HoverCheckBox* CB3 = nullptr;
    PictureButton* MidifileBtn = nullptr;
    QLabel* SoundL = nullptr;
    PictureButton* OK0Btn = nullptr;

    QLabel* Emu = nullptr;
    QLabel* ProgL = nullptr;
    QLabel* L0 = nullptr;
    WrapLabel* La = nullptr;
    QLabel* L3 = nullptr;
    LinkLabel* Url1 = nullptr;
    QLabel* L4 = nullptr;
    LinkLabel* Url2 = nullptr;
    PictureButton* OK1Btn = nullptr;

    QLabel* HelpLabel = nullptr;
    QFrame* TopLine4 = nullptr;
    WrapLabel* HelpL = nullptr;
    PictureButton* Ok2Btn = nullptr;

    StyledPopupMenu* MainMenu = nullptr;
    QAction* Impostazioni1 = nullptr;
    QAction* Aspetto1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Aiuto1 = nullptr;
    QAction* Vaialsito1 = nullptr;
    QAction* Informazioni1 = nullptr;
    QAction* N2 = nullptr;
    QAction* Esci1 = nullptr;

    QTimer* CloseTimer = nullptr;
    QTimer* Timer1 = nullptr;

    // The installed skins (built only when the start-up skin is drawn at random).
    std::unique_ptr<QStringList> SkinList;
    int Timer1Tag = 0;

    void buildWindow();
    void buildMainPage(QWidget* page);
    void buildSettingsPage(QWidget* page);
    void buildInformationPage(QWidget* page);
    void buildHelpPage(QWidget* page);
    void buildMenu();
    void connectHandlers();

    void showPage(Page page);
    void preparePage(QWidget* page);
    void applyDeferredFonts(QWidget* page);
    void restartCloseTimer();
    void FormKeyPress(QChar key);
    bool browseKey(QKeyEvent* event);
    void showEntry(std::int32_t index);
    void FxImageMouseMove(const QPoint& windowPos, Qt::MouseButtons buttons);
    void setArchiveFileLabel();
    void setAudioFileLabel();
    // Work that can wait until the window has been painted once.
    void afterFirstFrame(std::function<void()> work);
    void runAfterFirstFrame();

    ViewerOptions m_options;
    QString m_programFile;
    ViewerSession m_session;
    // The program's folder as the window shows and passes it on.
    QString m_programFolder;
    // Where skins are looked for, in order of preference.
    QStringList m_skinFolders;
    MusicPlayer m_music;
    std::function<void()> m_systemMove;
    bool m_shown = false;
    bool m_placementRestored = false;
    bool m_systemMoveRunning = false;
    bool m_firstFramePaintSeen = false;
    bool m_firstFramePainted = false;
    std::vector<std::function<void()>> m_afterFirstFrame;
    std::optional<QPoint> m_pendingPosition;
    bool m_closingDone = false;

    QAction* Copia1 = nullptr;
    QAction* Unaltro1 = nullptr;
    std::int32_t m_dayEntry = -1;
    std::int32_t m_shownEntry = -1;
    std::unique_ptr<AphorismShuffle> m_shuffle;
};
