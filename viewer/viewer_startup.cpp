/*
 * Runs the viewer's start-up in a fixed order and keeps the dress, music and autostart code that
 * later actions use again. run() takes data from the session and pushes it into the window's
 * parts, calling back to the window for placement and page changes. Work that can wait is put in
 * the first-frame queue, so the window appears before it. The session and the parts are held by
 * reference and pointer, not owned, and have to outlive this object's use of them.
 */
#include "viewer_startup.h"

#include "aphorism_page.h"
#include "appearance_choice.h"
#include "application.h"
#include "first_frame_queue.h"
#include "fx_image.h"
#include "help_page.h"
#include "information_page.h"
#include "qt_text.h"
#include "seams.h"
#include "settings_page.h"
#include "skin_wearing.h"
#include "tiled_wallpaper.h"
#include "user_store.h"
#include "viewer_autostart.h"
#include "viewer_menu.h"
#include "viewer_session.h"
#include "viewer_texts.h"

#include <functional>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QStackedWidget>

using namespace Qt::StringLiterals;
using namespace ViewerTexts;

QString runningProgramFile()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString canonical = program.canonicalFilePath();
    // canonicalFilePath() is empty when the file no longer exists at that path, for instance when
    // the program was replaced while running; the absolute path then serves.
    return canonical.isEmpty() ? program.absoluteFilePath() : canonical;
}

ViewerStartup::ViewerStartup(ViewerSession& session, const ViewerParts& parts, const QString& programFile)
    : m_session(session)
    , m_parts(parts)
    , m_programFile(programFile)
{
    connectSettingsPage();
}

void ViewerStartup::connectSettingsPage()
{
    SettingsPage* page = m_parts.settingsPage;
    ViewerSession* session = &m_session;
    // The page is also the context object, so these connections end with it. The bound session is
    // a plain pointer and must live as long as the page can emit.
    QObject::connect(
        page, &SettingsPage::archiveFileChosen, page, std::bind_front(&ViewerSession::setArchiveFile, session));
    QObject::connect(
        page, &SettingsPage::audioFileChosen, page, std::bind_front(&ViewerSession::setAudioFile, session));
    QObject::connect(
        page, &SettingsPage::autoCloseChanged, page, std::bind_front(&ViewerSession::setAutoClose, session));
    QObject::connect(page, &SettingsPage::autoCloseSecondsChanged, page,
        std::bind_front(&ViewerSession::setAutoCloseSeconds, session));
    QObject::connect(
        page, &SettingsPage::playMusicChanged, page, std::bind_front(&ViewerSession::setPlayMusic, session));
    // This box bypasses the session: the choice goes to the system at once and does not wait for a
    // save.
    QObject::connect(page, &SettingsPage::startAtLoginChanged, page, [this](bool on) {
        m_startsAtLogin = on;
        updateAutostartEntry();
    });
}

void ViewerStartup::updateAutostartEntry()
{
    // Whether the write or removal worked or not, the box then shows the entry
    // as it is on disk, which is what the next login will do.
    const auto showWhatIsOnDisk = [this] {
        m_startsAtLogin = viewerStartsAtLogin();
        m_parts.settingsPage->showStartsAtLogin(m_startsAtLogin);
    };
    try {
        setViewerStartsAtLogin(m_startsAtLogin, m_programFile, m_session.places());
    } catch (...) {
        // The box is put right before the error travels on. If the user ticks it and the write
        // fails, it goes back to unticked when no entry is on disk.
        showWhatIsOnDisk();
        throw;
    }
    showWhatIsOnDisk();
}

void ViewerStartup::run(const WindowSteps& steps)
{
    // One guard around the whole sequence makes the order matter: a step that throws skips all
    // those after it, but not the second guarded call at the end.
    Application::runGuarded([this, &steps] {
        // Cleared only when loadSettings returns. An exception leaves it true, and steps.place()
        // is then not reached.
        m_keepStoredPlacement = true;
        loadSettings();
        m_keepStoredPlacement = false;
        steps.place();

        for (TiledWallpaper* wallpaper :
            {m_parts.settingsPage->wallpaper(), m_parts.informationPage->wallpaper(), m_parts.helpPage->wallpaper()}) {
            // Follows loadSettings because the main page's picture may come from the skin just
            // worn. lower() puts the wallpaper beneath its sibling widgets so that it does not
            // cover them.
            wallpaper->setPicture(m_parts.mainPage->wallpaper()->picture());
            wallpaper->lower();
        }

        // No archive is open yet, so this shows the built-in aphorism. It remains on the page if
        // the archive cannot be read; otherwise the second call below replaces it.
        steps.showAphorism();
        steps.showMainPage();

        // Nothing reads these values back, so their disk write need not hold up the window.
        m_parts.firstFrame->add([this] {
            writeUserStore(
                kOrganization, kTitle, {{u"Path"_s, fromNative(m_session.programFolder())}, {u"Version"_s, kVersion}});
        });

        // The name is shown before the file is opened, so the page still tells which archive was
        // asked for when opening fails.
        m_parts.settingsPage->showArchiveName(m_session.settings().ArchiveFile);
        // Queued ahead of the archive, so an unreadable one does not silence the music.
        if (m_session.settings().PlayMusic)
            startMusic();

        // Taken once, so that year, month and day belong to the same date even around midnight.
        const QDate today = Seams::clock().now().date();
        m_session.openArchive(today.year(), today.month(), today.day());
        m_parts.settingsPage->showArchiveHeader(m_session.archiveHeader());
        steps.showAphorism();
        // Comes last: after a failure above, the entry stays disabled as the menu made it.
        m_parts.menu->setBrowsingEnabled(m_session.canBrowseAphorisms());
    });

    // The settings page shows the settings the window acts on, also when a
    // step above failed or the archive had nothing to show.
    Application::runGuarded(
        [this] { m_parts.settingsPage->showSettings(m_session.settings(), viewerStartsAtLogin()); });
}

void ViewerStartup::loadSettings()
{
    // Drawn on every start, but used only if the file gives no effect.
    m_session.loadSettings(Seams::random().bounded(39));
    // Copied before the skin steps, which may throw. Left at its defaults, it would differ from
    // the real music choice and make settingsSaved forget the guard for no reason.
    m_musicAtStart = m_session.settings();
    showEffect();
    if (m_session.drawStartupSkin(Seams::random()))
        wearChosenSkin();
}

void ViewerStartup::showEffect()
{
    m_parts.frame->setEffect(m_session.settings().Effect);
    m_parts.frame->setBoxWidth(m_session.settings().BlockSize);
}

void ViewerStartup::wearChosenSkin()
{
    // Each step that fails ends the whole: what the steps before it did stays.
    const QString folder = m_session.skins().folderOf(fromNative(m_session.settings().SkinName));
    m_session.readSkin(folder);
    wearSkin(m_session.skin(), folder, skinnedWidgets());
}

void ViewerStartup::chooseAppearance(const std::function<void()>& save)
{
    ::chooseAppearance(m_parts.window, m_parts.frame, m_session.skins(), m_session.appearance(),
        [this, save](const AppearanceChoice& choice) {
            // The session is updated first because showEffect, the save and wearChosenSkin all
            // read the choice back from it. `save` is captured by value, so it does not depend on
            // the caller's copy.
            m_session.applyAppearance(choice);
            showEffect();
            // Saved at once, as the settings page does on OK; a failed write is shown and the skin still worn.
            Application::runGuarded(save);
            // An empty name means no skin: there is no folder to read, and the present look stays.
            if (!m_session.settings().SkinName.empty())
                wearChosenSkin();
        });
}

SkinnedWidgets ViewerStartup::skinnedWidgets() const
{
    // Gathered afresh for each skin. The shared parts are set here, and each page adds its own, so
    // a new page has to be added to this list to be dressed.
    SkinnedWidgets widgets;
    widgets.window = m_parts.window;
    widgets.pages = m_parts.pages;
    widgets.frame = m_parts.frame;
    widgets.menu = m_parts.menu;
    m_parts.mainPage->addSkinnedParts(widgets);
    m_parts.settingsPage->addSkinnedParts(widgets);
    m_parts.informationPage->addSkinnedParts(widgets);
    m_parts.helpPage->addSkinnedParts(widgets);
    return widgets;
}

void ViewerStartup::startMusic()
{
    // The window comes first: the music starts right after its first frame.
    m_parts.firstFrame->add([this] {
        // Both the closing flag and the file name are read when the queue runs this, not when it
        // was added, so a window closed in between stays silent.
        if (!m_closing)
            m_music.start(fromNative(m_session.settings().AudioFile), fromNative(m_session.places().musicGuardFile()));
    });
}

void ViewerStartup::settingsSaved()
{
    const ViewerSettings& now = m_session.settings();
    // Compared with the choice at start, not with the last save. Going from a.mid to b.mid forgets
    // the guard; saving with a.mid unchanged keeps it, so music that ended the program is not
    // retried merely because another setting was saved.
    if (now.AudioFile != m_musicAtStart.AudioFile || now.PlayMusic != m_musicAtStart.PlayMusic)
        MusicPlayer::forgetGuard(fromNative(m_session.places().musicGuardFile()));
}
