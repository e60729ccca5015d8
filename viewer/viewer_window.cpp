#include "viewer_window.h"

#include "aphorism_page.h"
#include "appearance_choice.h"
#include "application.h"
#include "builtin_pictures.h"
#include "first_frame_queue.h"
#include "frame_mover.h"
#include "fx_image.h"
#include "help_page.h"
#include "information_page.h"
#include "picture_button.h"
#include "qt_text.h"
#include "seams.h"
#include "settings_page.h"
#include "skin_wearing.h"
#include "tiled_wallpaper.h"
#include "user_store.h"
#include "viewer_autostart.h"
#include "viewer_menu.h"
#include "viewer_texts.h"
#include "window_keys.h"
#include "window_placement.h"

#include <functional>
#include <limits>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace ViewerTexts;

namespace {

constexpr int kWindowWidth = 421;
constexpr int kWindowHeight = 324;
// How long after showing a reported position may still be a window manager's stale one.
constexpr int kPlacementSettleMs = 2000;
// Should the window not be painted at once (it may start minimized), the
// work waiting for its first frame is done after this long.
constexpr int kFirstFrameFallbackMs = 1000;
constexpr std::int32_t kLongestCloseDelay = 86400;

QString runningProgramFile()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString canonical = program.canonicalFilePath();
    return canonical.isEmpty() ? program.absoluteFilePath() : canonical;
}

// The window shows itself to screen readers as a window (not a filler inside
// one), so that its name and the day's aphorism in its description are read
// when it appears.
QAccessibleInterface* windowAccessible(const QString& className, QObject* object)
{
    if (className == u"ViewerWindow"_s && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

QString placementSection()
{
    return QString::fromLatin1(kPlacementSection);
}

QString placementKey()
{
    return QString::fromLatin1(kPlacementKey);
}

// Beside the settings file ("velaria.INI" → "velaria.apertura-musica"): names
// the music while it is being opened, so music that ends the program is not
// opened at every start. None without a settings file.
QString musicGuardFile(const std::string& settingsFile)
{
    if (settingsFile.empty())
        return QString();
    const std::size_t slash = settingsFile.rfind('/');
    const std::size_t dot = settingsFile.rfind('.');
    const std::size_t stem
        = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? settingsFile.size() : dot;
    return fromNative(settingsFile.substr(0, stem) + ".apertura-musica");
}

} // namespace

ViewerWindow::ViewerWindow(const ViewerOptions& options, QWidget* parent)
    : QWidget(parent)
    , m_options(options)
    , m_programFile(options.programFile.isEmpty() ? runningProgramFile() : options.programFile)
    , m_session(toNative(m_programFile))
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(windowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    buildWindow();
    describeAphorism();
    // The window itself holds the focus when it opens: its keys browse the aphorisms.
    setFocus(Qt::OtherFocusReason);
    m_firstFrame = new FirstFrameQueue(m_frame, kFirstFrameFallbackMs, this);
    connectHandlers();
    startUp();
}

ViewerWindow::~ViewerWindow()
{
    finish();
}

void ViewerWindow::buildWindow()
{
    setObjectName(u"MainForm"_s);
    setWindowTitle(kTitle);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    setFixedSize(kWindowWidth, kWindowHeight);
    setFont(PageWidgets::pixelFont(u"MS Sans Serif"_s, 11));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);

    m_frame = new FxImage(this);
    m_frame->setObjectName(u"FxImage"_s);
    m_frame->setGeometry(0, 0, kWindowWidth, kWindowHeight);
    m_frame->setAccessibleName(kFrameName);
    m_mover = new FrameMover(this, m_frame);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(u"Notebook"_s);
    m_pages->setGeometry(PageWidgets::kPagesGeometry);
    m_pages->setAutoFillBackground(true);
    m_pages->setAccessibleName(kPagesName);
    m_mainPage = new AphorismPage(m_pages);
    m_settingsPage = new SettingsPage(m_pages);
    m_informationPage = new ::InformationPage(m_session.places(), m_pages);
    m_helpPage = new ::HelpPage(m_pages);
    for (QWidget* page : std::initializer_list<QWidget*>{m_mainPage, m_settingsPage, m_informationPage, m_helpPage})
        m_pages->addWidget(page);
    m_menu = new ViewerMenu(this);

    // The page set opens on the settings page until the start-up shows the main page.
    m_pages->setCurrentIndex(SetupPage);

    m_closeTimer = new QTimer(this);
    m_closeTimer->setObjectName(u"CloseTimer"_s);
    m_demoRotationTimer = new QTimer(this);
    m_demoRotationTimer->setObjectName(u"Timer1"_s);
    m_demoRotationTimer->setInterval(m_options.informationInterval);
}

SkinnedWidgets ViewerWindow::skinnedWidgets() const
{
    SkinnedWidgets widgets;
    widgets.window = const_cast<ViewerWindow*>(this);
    widgets.pages = m_pages;
    widgets.frame = m_frame;
    widgets.menu = m_menu;
    m_mainPage->addSkinnedParts(widgets);
    m_settingsPage->addSkinnedParts(widgets);
    m_informationPage->addSkinnedParts(widgets);
    m_helpPage->addSkinnedParts(widgets);
    return widgets;
}

void ViewerWindow::connectHandlers()
{
    connect(m_pages, &QStackedWidget::currentChanged, this, [this] {
        if (isVisible())
            preparePage(m_pages->currentWidget());
    });
    connect(m_mainPage, &AphorismPage::menuRequested, this, guarded(this, &ViewerWindow::showMenu));
    connect(m_mainPage, &AphorismPage::closeRequested, this, guarded(this, &ViewerWindow::close));
    connect(m_settingsPage, &SettingsPage::confirmed, this, guarded(this, &ViewerWindow::returnToMainPage));
    connect(m_informationPage, &::InformationPage::confirmed, this, guarded(this, &ViewerWindow::returnToMainPage));
    connect(m_helpPage, &::HelpPage::confirmed, this, guarded(this, &ViewerWindow::returnToMainPage));

    // The settings page's edits go to the session; the autostart entry is written at once.
    connect(m_settingsPage, &SettingsPage::archiveFileChosen, this,
        std::bind_front(&ViewerSession::setArchiveFile, &m_session));
    connect(m_settingsPage, &SettingsPage::audioFileChosen, this,
        std::bind_front(&ViewerSession::setAudioFile, &m_session));
    connect(m_settingsPage, &SettingsPage::autoCloseChanged, this,
        std::bind_front(&ViewerSession::setAutoClose, &m_session));
    connect(m_settingsPage, &SettingsPage::autoCloseSecondsChanged, this,
        std::bind_front(&ViewerSession::setAutoCloseSeconds, &m_session));
    connect(m_settingsPage, &SettingsPage::playMusicChanged, this,
        std::bind_front(&ViewerSession::setPlayMusic, &m_session));
    connect(m_settingsPage, &SettingsPage::startAtLoginChanged, this, [this](bool on) {
        m_startsAtLogin = on;
        updateAutostartEntry();
    });

    connect(m_menu, &ViewerMenu::anotherRequested, this, guarded(this, &ViewerWindow::showAnotherAphorism));
    connect(m_menu, &ViewerMenu::copyRequested, this, guarded(this, &ViewerWindow::copyAphorism));
    connect(m_menu, &ViewerMenu::settingsRequested, this, guarded(this, &ViewerWindow::showSettings));
    connect(m_menu, &ViewerMenu::appearanceRequested, this, guarded(this, &ViewerWindow::showAppearance));
    connect(m_menu, &ViewerMenu::helpRequested, this, guarded(this, &ViewerWindow::showHelp));
    connect(m_menu, &ViewerMenu::websiteRequested, this, guarded(this, &ViewerWindow::openWebsite));
    connect(m_menu, &ViewerMenu::informationRequested, this, guarded(this, &ViewerWindow::showInformation));
    connect(m_menu, &ViewerMenu::exitRequested, this, guarded(this, &ViewerWindow::close));

    connect(m_closeTimer, &QTimer::timeout, this, guarded(this, &ViewerWindow::close));
    connect(m_demoRotationTimer, &QTimer::timeout, this, guarded(this, &ViewerWindow::advanceDemoRotation));
}

void ViewerWindow::setSystemMoveHandler(std::function<void()> handler)
{
    m_mover->setSystemMoveHandler(std::move(handler));
}

int ViewerWindow::currentPage() const
{
    return m_pages->currentIndex();
}

void ViewerWindow::showPage(Page page)
{
    const QWidget* focused = focusWidget();
    const bool focusOnPage = focused && m_pages->isAncestorOf(focused);
    m_pages->setCurrentIndex(page);
    // Back on the main page the window itself holds the focus, so that its
    // keys browse the aphorisms at once.
    if (page == MainPage && focusOnPage)
        setFocus(Qt::OtherFocusReason);
}

void ViewerWindow::preparePage(QWidget* page)
{
    if (auto* shown = dynamic_cast<NotebookPage*>(page))
        shown->shown();
}

void ViewerWindow::startUp()
{
    // The first step that fails shows its error and ends the sequence; the
    // window opens all the same with what the earlier steps set.
    Application::runGuarded([this] {
        m_keepStoredPlacement = true;
        loadSettings();
        m_keepStoredPlacement = false;
        RestoreWindowPlacement(this, m_session.storedSettings(), placementSection(), placementKey(), 0);
        m_placementRestored = true;

        for (TiledWallpaper* wallpaper :
            {m_settingsPage->wallpaper(), m_informationPage->wallpaper(), m_helpPage->wallpaper()}) {
            wallpaper->setPicture(m_mainPage->wallpaper()->picture());
            wallpaper->lower();
        }

        showAphorism();
        showPage(MainPage);

        // Nothing reads these values back, so their disk write need not hold up the window.
        m_firstFrame->add([this] {
            writeUserStore(
                kOrganization, kTitle, {{u"Path"_s, fromNative(m_session.programFolder())}, {u"Version"_s, kVersion}});
        });

        m_settingsPage->showArchiveName(m_session.settings().ArchiveFile);
        if (m_session.settings().PlayMusic)
            startMusic();

        const QDate today = Seams::clock().now().date();
        m_session.openArchive(today.year(), today.month(), today.day());
        m_settingsPage->showArchiveHeader(m_session.archiveHeader());
        showAphorism();
        m_menu->setBrowsingEnabled(m_session.canBrowseAphorisms());
    });

    // The settings page shows the settings the window acts on, also when a
    // step above failed or the archive had nothing to show.
    Application::runGuarded([this] { m_settingsPage->showSettings(m_session.settings(), viewerStartsAtLogin()); });
}

void ViewerWindow::loadSettings()
{
    m_session.loadSettings(Seams::random().bounded(39));
    m_musicAtStart = m_session.settings();
    showEffect();
    if (m_session.drawStartupSkin(Seams::random()))
        wearChosenSkin();
}

void ViewerWindow::saveSettings()
{
    // The window's placement and the settings go to the disk in one write.
    m_session.saveSettings([this](IniFile& ini) {
        if (!m_keepStoredPlacement)
            SaveWindowPlacement(this, ini, placementSection(), placementKey());
    });
    // A new choice of music is worth a new try, even of music that once ended the program.
    const ViewerSettings& now = m_session.settings();
    if (now.AudioFile != m_musicAtStart.AudioFile || now.PlayMusic != m_musicAtStart.PlayMusic)
        MusicPlayer::forgetGuard(musicGuardFile(m_session.settingsFile()));
}

void ViewerWindow::showEffect()
{
    m_frame->setEffect(m_session.settings().Effect);
    m_frame->setBoxWidth(m_session.settings().BlockSize);
}

void ViewerWindow::wearChosenSkin()
{
    // Each step that fails ends the whole: what the steps before it did stays.
    const QString folder = m_session.skins().folderOf(fromNative(m_session.settings().SkinName));
    m_session.readSkin(folder);
    wearSkin(m_session.skin(), folder, skinnedWidgets());
}

void ViewerWindow::startMusic()
{
    // The window comes first: the music starts right after its first frame.
    m_firstFrame->add([this] {
        if (!m_closingDone)
            m_music.start(fromNative(m_session.settings().AudioFile), musicGuardFile(m_session.settingsFile()));
    });
}

void ViewerWindow::updateAutostartEntry()
{
    // Whether the write or removal worked or not, the box then shows the entry
    // as it is on disk, which is what the next login will do.
    const auto showWhatIsOnDisk = [this] {
        m_startsAtLogin = viewerStartsAtLogin();
        m_settingsPage->showStartsAtLogin(m_startsAtLogin);
    };
    try {
        setViewerStartsAtLogin(m_startsAtLogin, m_programFile, m_session.places());
    } catch (...) {
        showWhatIsOnDisk();
        throw;
    }
    showWhatIsOnDisk();
}

void ViewerWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The built-in frame, unless a skin has given the window its own: made only
    // now, so that a skin worn from the start costs no second picture.
    if (m_frame->picture().isNull())
        m_frame->setPicture(BuiltinPictures::frame(width(), height()));
    preparePage(m_pages->currentWidget());
    if (m_placementRestored)
        m_mover->holdShownPlace(kPlacementSettleMs);
    Application::runGuarded([this] {
        restartCloseTimer();
        if (m_session.demoArchive())
            m_demoRotationTimer->start(m_options.informationInterval);
        else
            m_demoRotationTimer->stop();
    });
}

int ViewerWindow::closeInterval(std::int32_t seconds, int millisecondsPerSecond)
{
    if (seconds < 1 || seconds > kLongestCloseDelay || millisecondsPerSecond <= 0)
        return 0;
    const qint64 interval = qint64(seconds) * millisecondsPerSecond;
    return interval > std::numeric_limits<int>::max() ? 0 : int(interval);
}

void ViewerWindow::restartCloseTimer()
{
    // An interval of 0 never fires; starting anew always counts the whole interval.
    const int interval = closeInterval(m_session.settings().AutoCloseSeconds, m_options.millisecondsPerSecond);
    if (m_session.settings().AutoClose && interval > 0)
        m_closeTimer->start(interval);
    else
        m_closeTimer->stop();
}

QPoint ViewerWindow::menuPosition() const
{
    return mapToGlobal(m_pages->pos() + m_mainPage->menuAnchor());
}

void ViewerWindow::showMenu()
{
    m_menu->popup(menuPosition());
}

void ViewerWindow::showSettings()
{
    m_closeTimer->stop();
    showPage(SetupPage);
}

void ViewerWindow::showAppearance()
{
    chooseAppearance(this, m_frame, m_session.skins(), m_session.appearance(), [this](const AppearanceChoice& choice) {
        m_session.applyAppearance(choice);
        showEffect();
        // Saved at once, as the settings page does on OK; a failed write is shown and the skin still worn.
        Application::runGuarded([this] { saveSettings(); });
        if (!m_session.settings().SkinName.empty())
            wearChosenSkin();
    });
}

void ViewerWindow::showHelp()
{
    m_demoRotationTimer->stop();
    m_closeTimer->stop();
    showPage(HelpPage);
}

void ViewerWindow::openWebsite()
{
    const QUrl url = m_informationPage->websiteLink();
    if (url.isValid() && !url.isEmpty())
        QDesktopServices::openUrl(url);
}

void ViewerWindow::showInformation()
{
    m_closeTimer->stop();
    showPage(InformationPage);
}

void ViewerWindow::returnToMainPage()
{
    const bool leavingSettings = currentPage() == SetupPage;
    showPage(MainPage);
    restartCloseTimer();
    // Confirmed settings reach the file at once: a session that ends without
    // the closing steps (the display lost) then loses at most a window move.
    if (leavingSettings)
        saveSettings();
}

void ViewerWindow::advanceDemoRotation()
{
    if (m_demoRotationStep == 0) {
        m_demoRotationStep = 1;
        showInformation();
    } else {
        m_demoRotationStep = 0;
        returnToMainPage();
        m_demoRotationTimer->stop();
    }
}

void ViewerWindow::showAphorism()
{
    m_mainPage->showAphorism(m_session.shownAphorism());
    // A screen reader reads the aphorism with the window, and again when another one is shown.
    describeAphorism();
}

void ViewerWindow::describeAphorism()
{
    setAccessibleDescription(aphorismWithAuthor(m_session.shownAphorism()));
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void ViewerWindow::copyAphorism()
{
    QGuiApplication::clipboard()->setText(aphorismWithAuthor(m_session.shownAphorism()));
}

void ViewerWindow::showAnotherAphorism()
{
    if (!m_session.nextAphorism(Seams::random()))
        return;
    showAphorism();
    // A new aphorism gets the whole countdown to be read in.
    if (m_closeTimer->isActive())
        restartCloseTimer();
}

void ViewerWindow::showDayEntry()
{
    if (m_session.dayAphorism())
        showAphorism();
}

void ViewerWindow::keyPressEvent(QKeyEvent* event)
{
    // Pages and labels that merely hold the focus for the window count as the
    // window, and so do the picture buttons, which take only the keys that press them.
    const QWidget* focused = focusWidget();
    const bool controlFocused = focused && focused != this && focused->isVisible()
        && focused->focusPolicy() != Qt::NoFocus && !qobject_cast<const PictureButton*>(focused);
    switch (windowKeyFor(*event, currentPage() == MainPage, controlFocused)) {
    case WindowKey::None:
        break;
    case WindowKey::PassOn:
        QWidget::keyPressEvent(event);
        break;
    case WindowKey::Menu:
        showMenuFromKeyboard();
        break;
    case WindowKey::Help:
        showHelp();
        break;
    case WindowKey::LeavePage:
        returnToMainPage();
        break;
    case WindowKey::Copy:
        copyAphorism();
        break;
    case WindowKey::Another:
        showAnotherAphorism();
        break;
    case WindowKey::DayOwn:
        showDayEntry();
        break;
    case WindowKey::Close:
        close();
        break;
    }
}

void ViewerWindow::showMenuFromKeyboard()
{
    m_menu->popupFromKeyboard(menuPosition());
}

void ViewerWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu key reaches the window this way too on some desktops.
    if (event->reason() == QContextMenuEvent::Keyboard)
        showMenuFromKeyboard();
    event->accept();
}

void ViewerWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    finish();
    emit closed();
}

void ViewerWindow::finish()
{
    if (m_closingDone)
        return;
    m_closingDone = true;
    // Whatever still waits for the first frame is done now (the music excepted).
    m_firstFrame->runNow();
    m_closeTimer->stop();
    m_demoRotationTimer->stop();
    // A failing step is shown once; the later steps are skipped and the program still ends.
    Application::runGuarded([this] {
        m_session.forgetStartupSkins();
        m_music.stop();
        saveSettings();
    });
}

void ViewerWindow::bringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}
