#include "viewer_window.h"

#include "aphorism_page.h"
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
#include "spoken_notice.h"
#include "viewer_access.h"
#include "viewer_menu.h"
#include "viewer_startup.h"
#include "viewer_texts.h"
#include "window_keys.h"
#include "window_placement.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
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

QString placementSection()
{
    return QString::fromLatin1(kPlacementSection);
}

QString placementKey()
{
    return QString::fromLatin1(kPlacementKey);
}

} // namespace

ViewerWindow::ViewerWindow(const ViewerOptions& options, QWidget* parent)
    : QWidget(parent)
    , m_options(options)
    , m_programFile(options.programFile.isEmpty() ? runningProgramFile() : options.programFile)
    , m_session(toNative(m_programFile))
{
    ViewerAccess::presentAs(u"ViewerWindow"_s, QAccessible::Window);
    buildWindow();
    tellReaders();
    // The window itself holds the focus when it opens: its keys browse the aphorisms.
    setFocus(Qt::OtherFocusReason);
    m_firstFrame = new FirstFrameQueue(m_frame, kFirstFrameFallbackMs, this);
    m_startup = std::make_unique<ViewerStartup>(m_session,
        ViewerParts{
            this, m_frame, m_pages, m_mainPage, m_settingsPage, m_informationPage, m_helpPage, m_menu, m_firstFrame},
        m_programFile);
    connectHandlers();
    ViewerStartup::WindowSteps steps;
    steps.place = [this] {
        RestoreWindowPlacement(this, m_session.storedSettings(), placementSection(), placementKey(), 0);
        m_placementRestored = true;
    };
    steps.showAphorism = [this] { showAphorism(); };
    steps.showMainPage = [this] { showPage(MainPage); };
    m_startup->run(steps);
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
    m_notice = new SpokenNotice(this);

    // The page set opens on the settings page until the start-up shows the main page.
    m_pages->setCurrentIndex(SetupPage);

    m_closeTimer = new QTimer(this);
    m_closeTimer->setObjectName(u"CloseTimer"_s);
    m_demoRotationTimer = new QTimer(this);
    m_demoRotationTimer->setObjectName(u"Timer1"_s);
    m_demoRotationTimer->setInterval(m_options.informationInterval);
}

void ViewerWindow::connectHandlers()
{
    connect(m_pages, &QStackedWidget::currentChanged, this, [this] {
        if (isVisible())
            preparePage(m_pages->currentWidget());
        tellReaders();
    });
    connect(m_mainPage, &AphorismPage::menuRequested, this, guarded(this, &ViewerWindow::showMenu));
    connect(m_mainPage, &AphorismPage::closeRequested, this, guarded(this, &ViewerWindow::close));
    connect(m_settingsPage, &SettingsPage::confirmed, this, guarded(this, &ViewerWindow::returnToMainPage));
    connect(m_informationPage, &::InformationPage::confirmed, this, guarded(this, &ViewerWindow::returnToMainPage));
    connect(m_helpPage, &::HelpPage::confirmed, this, guarded(this, &ViewerWindow::returnToMainPage));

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

void ViewerWindow::loadSettings()
{
    m_startup->loadSettings();
}

void ViewerWindow::saveSettings()
{
    // The window's placement and the settings go to the disk in one write.
    m_session.saveSettings([this](IniFile& ini) {
        if (!m_startup->keepsStoredPlacement())
            SaveWindowPlacement(this, ini, placementSection(), placementKey());
    });
    m_startup->settingsSaved();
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
    m_startup->chooseAppearance([this] { saveSettings(); });
}

void ViewerWindow::showHelp()
{
    m_demoRotationTimer->stop();
    m_closeTimer->stop();
    showPage(HelpPage);
}

void ViewerWindow::openWebsite()
{
    m_informationPage->openWebsite();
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
    if (currentPage() == MainPage)
        tellReaders();
}

void ViewerWindow::tellReaders()
{
    const auto* page = dynamic_cast<const NotebookPage*>(m_pages->currentWidget());
    const QString shown = page ? page->readerText() : QString();
    // The description follows what is shown, so the focus back on the window reads
    // it; once the window is on screen each change is also said.
    ViewerAccess::describe(this, shown);
    if (isVisible())
        m_notice->say(shown);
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
    m_startup->closing();
    // Whatever still waits for the first frame is done now (the music excepted).
    m_firstFrame->runNow();
    m_closeTimer->stop();
    m_demoRotationTimer->stop();
    // A failing step is shown once; the later steps are skipped and the program still ends.
    Application::runGuarded([this] {
        m_session.forgetStartupSkins();
        m_startup->stopMusic();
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
