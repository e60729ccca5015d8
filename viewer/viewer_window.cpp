#include "viewer_window.h"

#include "aphorism_shuffle.h"
#include "appearance_choice.h"
#include "application.h"
#include "builtin_pictures.h"
#include "first_frame_queue.h"
#include "fx_image.h"
#include "label_fit.h"
#include "link_label.h"
#include "page_widgets.h"
#include "picture_button.h"
#include "popup_menu.h"
#include "qt_text.h"
#include "seams.h"
#include "settings_page.h"
#include "skin_wearing.h"
#include "skins.h"
#include "text_utils.h"
#include "tiled_wallpaper.h"
#include "user_store.h"
#include "viewer_autostart.h"
#include "viewer_texts.h"
#include "window_placement.h"
#include "wrap_label.h"

#include <limits>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QWindow>

using namespace Qt::StringLiterals;
using namespace ViewerTexts;

namespace {

constexpr int kDragBand = 30;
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

// Runs a handler the way events run it: an error is shown and the handler ends.
template <typename Handler> auto guarded(ViewerWindow* window, Handler handler)
{
    return [window, handler] { Application::runGuarded([window, handler] { (window->*handler)(); }); };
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

} // namespace

ViewerWindow::ViewerWindow(const ViewerOptions& options, QWidget* parent)
    : QWidget(parent)
    , m_options(options)
    , m_programFile(options.programFile.isEmpty() ? runningProgramFile() : options.programFile)
    , m_session(toNative(m_programFile))
{
    m_systemMove = [this] {
        if (QWindow* window = windowHandle())
            window->startSystemMove();
    };

    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(windowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    buildWindow();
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

void ViewerWindow::connectHandlers()
{
    connect(m_pages, &QStackedWidget::currentChanged, this, [this] {
        if (isVisible())
            preparePage(m_pages->currentWidget());
    });
    connect(m_menuButton, &QAbstractButton::clicked, this, guarded(this, &ViewerWindow::showMenu));
    connect(m_closeButton, &QAbstractButton::clicked, this, guarded(this, &ViewerWindow::close));
    connect(m_settingsPage, &SettingsPage::confirmed, this, guarded(this, &ViewerWindow::returnToMainPage));
    connect(m_informationOkButton, &QAbstractButton::clicked, this, guarded(this, &ViewerWindow::returnToMainPage));
    connect(m_helpOkButton, &QAbstractButton::clicked, this, guarded(this, &ViewerWindow::returnToMainPage));
    m_settingsPage->onStartAtLoginChanged([this](bool) { updateAutostartEntry(); });

    connect(m_settingsAction, &QAction::triggered, this, guarded(this, &ViewerWindow::showSettings));
    connect(m_appearanceAction, &QAction::triggered, this, guarded(this, &ViewerWindow::showAppearance));
    connect(m_helpAction, &QAction::triggered, this, guarded(this, &ViewerWindow::showHelp));
    connect(m_websiteAction, &QAction::triggered, this, guarded(this, &ViewerWindow::openWebsite));
    connect(m_informationAction, &QAction::triggered, this, guarded(this, &ViewerWindow::showInformation));
    connect(m_exitAction, &QAction::triggered, this, guarded(this, &ViewerWindow::close));
    connect(m_copyAction, &QAction::triggered, this, guarded(this, &ViewerWindow::copyAphorism));
    connect(m_anotherAction, &QAction::triggered, this, guarded(this, &ViewerWindow::showAnotherAphorism));

    connect(m_closeTimer, &QTimer::timeout, this, guarded(this, &ViewerWindow::close));
    connect(m_demoRotationTimer, &QTimer::timeout, this, guarded(this, &ViewerWindow::advanceDemoRotation));
}

void ViewerWindow::setSystemMoveHandler(std::function<void()> handler)
{
    m_systemMove = std::move(handler);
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
    // Work for pages not yet seen waits until they are shown.
    if (page == m_informationPage && m_emblem->pixmap().isNull())
        m_emblem->setPixmap(BuiltinPictures::emblem());
    PageWidgets::applyDeferredFonts(page);
    LabelFit::fitPending(page);
}

// ---------------------------------------------------------------------------
// Start-up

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

        showDateLine();
        showPage(MainPage);

        // Nothing reads these values back, so their disk write need not hold up the window.
        m_firstFrame->add([this] {
            writeUserStore(
                kOrganization, kTitle, {{u"Path"_s, fromNative(m_session.programFolder())}, {u"Version"_s, kVersion}});
        });

        m_settingsPage->showArchiveName();
        if (m_session.settings().PlayMusic)
            startMusic();

        const QDate today = Seams::clock().now().date();
        m_session.openArchive(today.year(), today.month(), today.day());
        m_settingsPage->showArchiveHeader(m_session.archiveHeader());
        if (!m_session.dayEntry())
            return;
        m_dayEntry = m_session.dayIndex();
        showEntry(m_dayEntry);
        m_anotherAction->setEnabled(m_session.archive()->Count() > 1);
    });

    // The settings page shows the settings the window acts on, also when a
    // step above failed or the archive had nothing to show.
    Application::runGuarded([this] { m_settingsPage->showSettings(viewerStartsAtLogin()); });
}

void ViewerWindow::loadSettings()
{
    EffectSettings effect;
    m_session.loadSettings(Seams::random().bounded(39), effect);
    m_frame->setEffect(effect.effect);
    m_frame->setBoxWidth(effect.blockSize);
    chooseStartupSkin();
}

void ViewerWindow::saveSettings()
{
    EffectSettings effect;
    effect.effect = m_frame->effect();
    effect.blockSize = m_frame->boxWidth();
    // The window's placement and the settings go to the disk in one write.
    m_session.saveSettings(effect, [this](IniFile& ini) {
        if (!m_keepStoredPlacement)
            SaveWindowPlacement(this, ini, placementSection(), placementKey());
    });
}

void ViewerWindow::chooseStartupSkin()
{
    if (m_session.settings().RandomSkin) {
        m_randomSkinCandidates = std::make_unique<QStringList>(m_session.skins().names());
        m_session.settings().SkinName = toNative(ChooseRandomSkin(*m_randomSkinCandidates, Seams::random()));
        wearChosenSkin();
    } else if (!m_session.settings().SkinName.empty()) {
        wearChosenSkin();
    }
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
            m_music.start(fromNative(m_session.settings().AudioFile));
    });
}

void ViewerWindow::updateAutostartEntry()
{
    setViewerStartsAtLogin(m_settingsPage->startsAtLogin(), m_programFile, m_session.places());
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
    if (m_placementRestored) {
        m_pendingPosition = pos();
        QTimer::singleShot(kPlacementSettleMs, this, [this] { m_pendingPosition.reset(); });
    }
    Application::runGuarded([this] {
        restartCloseTimer();
        if (m_session.demoArchive())
            m_demoRotationTimer->start(m_options.informationInterval);
        else
            m_demoRotationTimer->stop();
    });
}

// ---------------------------------------------------------------------------
// Pages, menu and timers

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
    return mapToGlobal(QPoint(m_menuButton->x() + m_pages->x() + 3, m_menuButton->y() + m_pages->y() + 18));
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
    chooseAppearance(this, m_frame, m_session.skins(), fromNative(m_session.settings().SkinName),
        m_session.settings().RandomSkin, [this](const AppearanceChoice& choice) {
            m_frame->setEffect(choice.effect);
            m_frame->setBoxWidth(choice.blockSize);
            m_session.settings().RandomSkin = choice.randomSkin;
            if (!choice.skinName.isEmpty())
                m_session.settings().SkinName = toNative(choice.skinName);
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
    const QUrl url = m_website->target();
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

void ViewerWindow::showEntry(std::int32_t index)
{
    const PlainEntry entry = UnscrambledEntry(*m_session.archive(), index);
    m_aphorism->setText(u'"' + fromCp1252(entry.text) + u'"');
    m_author->setText(u' ' + fromCp1252(Trim(entry.author)) + u' ');
    LabelFit::fit(m_author);
    m_shownEntry = index;
    showDateLine();
    // A screen reader reads the aphorism with the window, and again when another one is shown.
    describeAphorism();
}

void ViewerWindow::showDateLine()
{
    // The date belongs to the day's own aphorism: with another one shown, the line says so.
    if (m_shownEntry >= 0 && m_shownEntry != m_dayEntry)
        m_date->setText(kNotTheDaysAphorism);
    else
        m_date->setText(QLocale().toString(Seams::clock().now().date(), kDateFormat));
    LabelFit::fit(m_date);
}

void ViewerWindow::describeAphorism()
{
    const QString author = m_author->text().trimmed();
    setAccessibleDescription(author.isEmpty() ? m_aphorism->text() : m_aphorism->text() + kAuthorDash + author);
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void ViewerWindow::copyAphorism()
{
    // As shown: the text in its quotes, then the author after a dash.
    const QString author = m_author->text().trimmed();
    QGuiApplication::clipboard()->setText(
        author.isEmpty() ? m_aphorism->text() : m_aphorism->text() + kAuthorDash + author);
}

void ViewerWindow::showAnotherAphorism()
{
    const Archive* archive = m_session.archive();
    if (!archive || archive->Count() < 2)
        return;
    auto drawSeed = [] { return Seams::random().bounded(std::numeric_limits<int>::max()); };
    if (!m_shuffle) {
        if (!m_session.settings().ShuffleSeed)
            m_session.settings().ShuffleSeed = drawSeed();
        m_shuffle = std::make_unique<AphorismShuffle>(
            archive->Count(), *m_session.settings().ShuffleSeed, m_session.settings().ShufflePosition);
    }
    showEntry(m_shuffle->next(m_shownEntry, m_dayEntry, drawSeed));
    m_session.settings().ShuffleSeed = m_shuffle->seed();
    m_session.settings().ShufflePosition = m_shuffle->position();
    // A new aphorism gets the whole countdown to be read in.
    if (m_closeTimer->isActive())
        restartCloseTimer();
}

void ViewerWindow::showDayEntry()
{
    if (m_session.archive() && m_shownEntry != m_dayEntry)
        showEntry(m_dayEntry);
}

// ---------------------------------------------------------------------------
// Keyboard, mouse, closing

void ViewerWindow::keyPressEvent(QKeyEvent* event)
{
    if (windowKey(event))
        return;
    // Keys belong to the window only when no control has the focus; keys a
    // focused control passes on are not the window's. Pages and labels that
    // merely hold the focus for the window count as the window, and so do the
    // picture buttons, which take only the keys that press them.
    QWidget* focused = focusWidget();
    if (focused && focused != this && focused->isVisible() && focused->focusPolicy() != Qt::NoFocus
        && !qobject_cast<PictureButton*>(focused)) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (currentPage() == MainPage && browseKey(event))
        return;
    // Escape closes the window; no other key of the window's does anything.
    if (isEscape(event))
        close();
}

bool ViewerWindow::isEscape(const QKeyEvent* event)
{
    const QString text = event->text();
    return event->key() == Qt::Key_Escape || (!text.isEmpty() && text.at(0) == QChar(27));
}

bool ViewerWindow::windowKey(QKeyEvent* event)
{
    // Keys that work wherever the focus is, once the focused control has passed them on.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    if ((event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)
        || (event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)) {
        showMenuFromKeyboard();
        return true;
    }
    if (event->key() == Qt::Key_F1 && modifiers == Qt::NoModifier) {
        showHelp();
        return true;
    }
    // Escape leaves any other page as its OK does.
    if (currentPage() != MainPage && isEscape(event)) {
        returnToMainPage();
        return true;
    }
    return false;
}

void ViewerWindow::showMenuFromKeyboard()
{
    if (m_menu->isVisible())
        return;
    showMenu();
    // The first entry that can be chosen is ready for Enter.
    for (QAction* action : m_menu->actions()) {
        if (action->isEnabled() && !action->isSeparator() && action->isVisible()) {
            m_menu->setActiveAction(action);
            break;
        }
    }
}

void ViewerWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu key reaches the window this way too on some desktops.
    if (event->reason() == QContextMenuEvent::Keyboard)
        showMenuFromKeyboard();
    event->accept();
}

bool ViewerWindow::browseKey(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copyAphorism();
        return true;
    }
    if ((event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Right:
        showAnotherAphorism();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Home:
        showDayEntry();
        return true;
    default:
        return false;
    }
}

bool ViewerWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            m_systemMoveRunning = false;
            break;
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            dragFromFrame(m_frame->mapTo(this, move->position().toPoint()), move->buttons());
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ViewerWindow::dragFromFrame(const QPoint& windowPos, Qt::MouseButtons buttons)
{
    // The frame's top strip behaves like a title bar. One press hands the
    // window to the system's move loop once: moves still queued behind it must
    // not start it again, or the loop would outlive the button.
    if ((buttons & Qt::LeftButton) && windowPos.y() < kDragBand && m_systemMove && !m_systemMoveRunning) {
        m_systemMoveRunning = true;
        m_pendingPosition.reset();
        m_systemMove();
    }
}

void ViewerWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Some window managers report a utility window at the corner of its frame
    // right after mapping it, although it stands where it was placed; asking
    // once more for the restored place brings the reported position in line,
    // so that the position saved at exit is the real one.
    if (m_pendingPosition && isVisible() && pos() != *m_pendingPosition) {
        const QPoint wanted = *m_pendingPosition;
        m_pendingPosition.reset();
        QTimer::singleShot(0, this, [this, wanted] { move(wanted); });
    }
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
        m_randomSkinCandidates.reset();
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
