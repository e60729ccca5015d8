// Pages, menu, timers, keyboard, window drag and the closing steps, driven
// through the real window. Timers are fired by the test at the moments the
// timelines name, after checking that they run with the right interval.

#include "appearance_dialog.h"
#include "fx_image.h"
#include "link_label.h"
#include "picture_button.h"
#include "popup_menu.h"
#include "product_links.h"
#include "qt_translations.h"
#include "viewer_fixture.h"
#include "viewer_window.h"
#include "wrap_label.h"

#include <QAction>
#include <QDesktopServices>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

using namespace Qt::StringLiterals;

// Receives the links the window asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // The list belongs to the caller and is written through this pointer, so it has to outlive the
    // catcher.
    explicit UrlCatcher(QList<QUrl>* sink)
        : m_sink(sink)
    { }
public slots:
    // QDesktopServices finds this by the text "open" passed to setUrlHandler. It has to stay a
    // slot taking one QUrl, and a rename here would not be caught when compiling.
    void open(const QUrl& url) { m_sink->append(url); }

private:
    QList<QUrl>* m_sink;
};

// A test builds a program folder on disk, opens the real window over it and reaches controls by
// object name through ctl. Time is mostly simulated: a test checks that a timer is active with the
// expected interval, then calls fire at the moment it stands for, so a 100 second timeline takes
// no waiting. The "second N" remarks in the tests give that imagined clock.
class TestViewerPages : public QObject
{
    Q_OBJECT

private:
    // One home for the whole run: it is handed to isolateUserFolders once, before the first window
    // exists, and lasts until the test object is gone.
    QTemporaryDir m_home;
    // Assigned again by init() before each test function and each data row, so a test should read
    // it fresh and not keep a copy.
    FakeDialogs* m_dialogs = nullptr;
    // Owned here and not by the window, so tests can still read the settings file after the window
    // has closed. A second startViewer call in one test would replace the folder under the first
    // window.
    std::unique_ptr<ProgramFolder> m_folder;

    // A shown window over an archive of three entries.
    std::unique_ptr<ViewerWindow> startViewer(bool demo, bool autoClose, int seconds, int millisecondsPerSecond = 1000)
    {
        // The archive and the settings file are written before the window is constructed, because
        // its constructor already reads the settings. Anything written later would miss the start.
        m_folder = std::make_unique<ProgramFolder>();
        ArchiveFixture fixture;
        fixture.entries = numberedEntries(3);
        fixture.demoFlag = demo ? 1 : 0;
        writeArchive(m_folder->archiveFile(), fixture);
        // Music is switched off so that a test run plays nothing. For autoClose true and 10
        // seconds the two closing keys become 1 and 10.
        m_folder->writeSettings("[Impostazioni]\nChiudi automaticamente=" + QByteArray(autoClose ? "1" : "0")
            + "\nChiudi automaticamente dopo=" + QByteArray::number(seconds) + "\nRiproduci musica=0\n");
        ViewerOptions options;
        options.programFile = m_folder->programFile();
        // Scales the countdown: at 1000 a stored second lasts a real second, at 1 it lasts a
        // millisecond.
        options.millisecondsPerSecond = millisecondsPerSecond;
        auto form = std::make_unique<ViewerWindow>(options);
        form->show();
        return form;
    }

    // The countdown runs with its whole interval still ahead: it fires that many seconds from now.
    static void verifyFullCountdown(QTimer* timer, int milliseconds)
    {
        // A failed QVERIFY or QCOMPARE leaves just this helper. The failure is recorded, but the
        // calling test goes on with its next line.
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), milliseconds);
        // The 500 ms of slack allow for the time since the start. A 10000 ms countdown must still
        // have more than 9500 ms left, which tells a fresh start from a resumed one.
        QVERIFY(timer->remainingTime() > milliseconds - 500);
    }

private slots:
    void initTestCase() { isolateUserFolders(m_home); }
    // Qt Test runs this before each test function and each data row, ahead of any window the test
    // creates.
    void init() { m_dialogs = installFakeSeams(); }

    // The accepted range is 1 to 86400 seconds, and everything outside it gives 0, meaning no
    // countdown. One day is 86400 * 1000 = 86400000 ms, which fits an int. The largest int times
    // 1000 would not, so the range has to be judged before multiplying.
    void closeInterval_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("interval");
        QTest::newRow("0 never closes") << 0 << 0;
        QTest::newRow("negative") << -5 << 0;
        QTest::newRow("one second") << 1 << 1000;
        QTest::newRow("a day") << 86400 << 86400000;
        QTest::newRow("past a day") << 86401 << 0;
        QTest::newRow("largest") << std::numeric_limits<int>::max() << 0;
        QTest::newRow("smallest") << std::numeric_limits<int>::min() << 0;
    }

    void closeInterval()
    {
        QFETCH(int, seconds);
        QFETCH(int, interval);
        // The calculation is static and needs no window, so the limits are tested here without
        // one.
        QCOMPARE(ViewerWindow::closeInterval(seconds, 1000), interval);
    }

    // The first row has a usable 10 seconds but the switch off. The others have the switch on and
    // a number of seconds outside the accepted range.
    void autoCloseOffOrZeroNeverCounts_data()
    {
        QTest::addColumn<bool>("autoClose");
        QTest::addColumn<int>("seconds");
        QTest::newRow("off") << false << 10;
        QTest::newRow("zero seconds") << true << 0;
        QTest::newRow("negative seconds") << true << -1;
        QTest::newRow("huge seconds") << true << 2000000000;
    }

    void autoCloseOffOrZeroNeverCounts()
    {
        QFETCH(bool, autoClose);
        QFETCH(int, seconds);
        auto form = startViewer(false, autoClose, seconds);
        QVERIFY(!ctl<QTimer>(*form, "CloseTimer")->isActive());
        // Coming back to the main page is what restarts the countdown elsewhere, so it is tried
        // here too. A QTimer started with interval 0 would fire at the next turn of the event loop
        // and close the window at once.
        form->returnToMainPage();
        QVERIFY(!ctl<QTimer>(*form, "CloseTimer")->isActive());
        QVERIFY(form->isVisible());
    }

    void settingsPageStopsTheCountdownAndOkStartsItAnew()
    {
        // Auto-close after 10 s; settings opened at 8 s, OK at 30 s: closes at 40 s.
        auto form = startViewer(false, true, 10);
        // The spy has to be connected before the countdown fires, as it counts just the signals
        // sent after its creation.
        QSignalSpy closed(form.get(), &ViewerWindow::closed);
        verifyFullCountdown(ctl<QTimer>(*form, "CloseTimer"), 10000);

        ctl<QAction>(*form, "Impostazioni1")->trigger(); // second 8
        QCOMPARE(form->currentPage(), int(ViewerWindow::SetupPage));
        QVERIFY(!ctl<QTimer>(*form, "CloseTimer")->isActive());

        QTest::mouseClick(ctl<PictureButton>(*form, "OK0Btn"), Qt::LeftButton); // second 30
        QCOMPARE(form->currentPage(), int(ViewerWindow::MainPage));
        // At second 8 there were 2 s left. OK must bring back the full 10 s and not those 2, which
        // puts the closing at 30 + 10 = 40.
        verifyFullCountdown(ctl<QTimer>(*form, "CloseTimer"), 10000);

        fire(ctl<QTimer>(*form, "CloseTimer")); // second 40
        QCOMPARE(closed.count(), 1);
        QVERIFY(!form->isVisible());
    }

    // The one countdown test that lets the timer run by itself: 20 seconds at 1 ms each give an
    // interval of 20 ms, and the wait of up to 5 s leaves room for a slow machine.
    void theCountdownClosesTheWindowByItself()
    {
        auto form = startViewer(false, true, 20, 1);
        QSignalSpy closed(form.get(), &ViewerWindow::closed);
        QVERIFY(closed.wait(5000));
        QVERIFY(!form->isVisible());
        // The scale applies to the timer alone; the file still holds the 20 seconds that were set.
        QCOMPARE(m_folder->setting("Chiudi automaticamente dopo"), std::string("20"));
    }

    // The rotation is two ticks of the same 20 s timer: the first shows the information page, the
    // second returns to the main page and ends it.
    void demoRotationWithoutAutoClose()
    {
        auto form = startViewer(true, false, 60);
        QVERIFY(ctl<QTimer>(*form, "Timer1")->isActive());
        QCOMPARE(ctl<QTimer>(*form, "Timer1")->interval(), 20000);
        QCOMPARE(form->currentPage(), int(ViewerWindow::MainPage));

        fire(ctl<QTimer>(*form, "Timer1")); // second 20
        QCOMPARE(form->currentPage(), int(ViewerWindow::InformationPage));
        // The timer has to stay active after the first tick, or the information page would remain
        // with nothing to turn it back.
        QVERIFY(ctl<QTimer>(*form, "Timer1")->isActive());

        fire(ctl<QTimer>(*form, "Timer1")); // second 40
        QCOMPARE(form->currentPage(), int(ViewerWindow::MainPage));
        QVERIFY(!ctl<QTimer>(*form, "Timer1")->isActive());
        // Returning to the main page must not start a countdown when auto-close is off.
        QVERIFY(!ctl<QTimer>(*form, "CloseTimer")->isActive());
        // The step is back at its starting value, so no half-finished rotation is left behind.
        QCOMPARE(form->demoRotationStep(), 0);
    }

    void demoRotationPausesTheCountdown()
    {
        // Auto-close after 60 s: stopped at 20 s, started anew at 40 s, closes at 100 s.
        auto form = startViewer(true, true, 60);
        QSignalSpy closed(form.get(), &ViewerWindow::closed);
        verifyFullCountdown(ctl<QTimer>(*form, "CloseTimer"), 60000);

        fire(ctl<QTimer>(*form, "Timer1"));
        // The countdown had 40 s left when the information page came up. It stops there, so it
        // cannot close the window in the middle of the rotation.
        QVERIFY(!ctl<QTimer>(*form, "CloseTimer")->isActive());
        fire(ctl<QTimer>(*form, "Timer1"));
        // A full 60 s again, not the 40 s that were left: 40 + 60 = 100.
        verifyFullCountdown(ctl<QTimer>(*form, "CloseTimer"), 60000);
        QCOMPARE(closed.count(), 0);
        fire(ctl<QTimer>(*form, "CloseTimer"));
        QCOMPARE(closed.count(), 1);
    }

    // Opening the help page stops the rotation timer, and going back to the main page does not
    // start it again.
    void helpCancelsTheRotationForGood()
    {
        auto form = startViewer(true, false, 60);
        ctl<QAction>(*form, "Aiuto1")->trigger(); // second 5
        QCOMPARE(form->currentPage(), int(ViewerWindow::HelpPage));
        QVERIFY(!ctl<QTimer>(*form, "Timer1")->isActive());
        QTest::mouseClick(ctl<PictureButton>(*form, "Ok2Btn"), Qt::LeftButton);
        QCOMPARE(form->currentPage(), int(ViewerWindow::MainPage));
        QVERIFY(!ctl<QTimer>(*form, "Timer1")->isActive());
    }

    // The settings page does not hold the rotation off as the help page does: the tick at second
    // 20 still turns to the information page, even over settings the user has open.
    void theRotationReplacesAPageTheUserOpened()
    {
        auto form = startViewer(true, false, 60);
        ctl<QAction>(*form, "Impostazioni1")->trigger(); // second 10
        fire(ctl<QTimer>(*form, "Timer1")); // second 20
        QCOMPARE(form->currentPage(), int(ViewerWindow::InformationPage));
    }

    // The strings are Qt object names, which findChild compares with case: "OK0Btn" and "OK1Btn"
    // but "Ok2Btn".
    void menuItemsShowTheirPages_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("okButton");
        QTest::newRow("Impostazioni") << u"Impostazioni1"_s << int(ViewerWindow::SetupPage) << u"OK0Btn"_s;
        QTest::newRow("Informazioni") << u"Informazioni1"_s << int(ViewerWindow::InformationPage) << u"OK1Btn"_s;
        QTest::newRow("Aiuto") << u"Aiuto1"_s << int(ViewerWindow::HelpPage) << u"Ok2Btn"_s;
    }

    void menuItemsShowTheirPages()
    {
        QFETCH(QString, item);
        QFETCH(int, page);
        QFETCH(QString, okButton);
        // Auto-close is on so that each row can also see the countdown stop on leaving the main
        // page and begin again, with all 30 s, after OK.
        auto form = startViewer(false, true, 30);
        form->findChild<QAction*>(item)->trigger();
        QCOMPARE(form->currentPage(), page);
        QVERIFY(!ctl<QTimer>(*form, "CloseTimer")->isActive());
        QTest::mouseClick(form->findChild<PictureButton*>(okButton), Qt::LeftButton);
        QCOMPARE(form->currentPage(), int(ViewerWindow::MainPage));
        verifyFullCountdown(ctl<QTimer>(*form, "CloseTimer"), 30000);
    }

    void theMenuOpensUnderItsButton()
    {
        auto form = startViewer(false, false, 60);
        // A known window position is needed because a popup's pos() is in screen coordinates.
        form->move(100, 50);
        QTest::mouseClick(ctl<PictureButton>(*form, "MenuBtn"), Qt::LeftButton);
        QVERIFY(ctl<StyledPopupMenu>(*form, "MainMenu")->isVisible());
        // The page set stands where the skin puts it: 25, 22 for the default skin.
        QCOMPARE(ctl<StyledPopupMenu>(*form, "MainMenu")->pos(), QPoint(100 + 25 + 12 + 3, 50 + 22 + 6 + 18));
        // Separators are written as "-", so one comparison covers the captions, their order and
        // their grouping.
        QStringList captions;
        for (QAction* action : ctl<StyledPopupMenu>(*form, "MainMenu")->actions())
            captions << (action->isSeparator() ? u"-"_s : action->text());
        QCOMPARE(captions,
            (QStringList{u"Un altro"_s, u"Copia"_s, u"-"_s, u"Impostazioni"_s, u"Aspetto"_s, u"-"_s, u"Aiuto"_s,
                u"Vai al sito"_s, u"Informazioni"_s, u"-"_s, u"Esci"_s}));
        ctl<StyledPopupMenu>(*form, "MainMenu")->hide();
    }

    // The addresses come from the configure step: an empty web address opens the
    // user guide beside the program in the session's language (English for a
    // language without a guide of its own), an empty e-mail address shows no mail link.
    void theHomePageOpensFromTheMenuAndTheLink_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("guide");
        QTest::newRow("Italian") << QLocale(QLocale::Italian, QLocale::Italy) << u"doc/index.html"_s;
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedKingdom) << u"doc/index.en.html"_s;
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << u"doc/index.en.html"_s;
        QTest::newRow("C/POSIX, taken as Italian") << programLocaleFor(QLocale::c()) << u"doc/index.html"_s;
    }

    void theHomePageOpensFromTheMenuAndTheLink()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, guide);
        // A default-constructed QLocale is the current default. The guard puts it back even when a
        // failed comparison leaves the function early; otherwise later tests would run in this
        // row's language.
        const QLocale before;
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        // The language is set before the window is built, so the whole session starts in it.
        QLocale::setDefault(locale);
        auto form = startViewer(false, false, 60);
        const QString website = QString::fromUtf8(VELARIA_WEBSITE);
        const QString email = QString::fromUtf8(VELARIA_EMAIL);
        // URL handlers are registered by scheme. Without a web address the guide opens as a local
        // file, so "file" has to be caught; otherwise it is the scheme of the configured address.
        const QString scheme = website.isEmpty() ? u"file"_s : QUrl(website).scheme();
        QList<QUrl> opened;
        UrlCatcher catcher(&opened);
        // Registered before the first click, since an uncaught link would go to the real desktop.
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
        QDesktopServices::setUrlHandler(u"mailto"_s, &catcher, "open");
        ctl<QAction>(*form, "Vaialsito1")->trigger();
        // The links stand on the information page. It has to be current, because isVisible() is
        // false for a widget whose page is hidden.
        ctl<QAction>(*form, "Informazioni1")->trigger();
        auto* homeLink = ctl<LinkLabel>(*form, "Url2");
        auto* mailLink = ctl<LinkLabel>(*form, "Url1");
        QTest::mouseClick(homeLink, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(mailLink->isVisible(), !email.isEmpty());
        if (mailLink->isVisible())
            QTest::mouseClick(mailLink, Qt::LeftButton, {}, QPoint(5, 5));
        // The handlers hold for the whole process while the catcher is local to this function.
        // They are removed before the comparisons below, which may return early.
        QDesktopServices::unsetUrlHandler(scheme);
        QDesktopServices::unsetUrlHandler(u"mailto"_s);

        // The order of opening is menu item, home link, then the mail link if there is one. That
        // is why the first two must be equal and the mail address is looked for at index 2.
        QCOMPARE(opened.size(), email.isEmpty() ? 2 : 3);
        QCOMPARE(opened.at(0), opened.at(1));
        if (website.isEmpty()) {
            // The guide's relative path is appended directly, so programFolder() has to end with a
            // separator.
            QCOMPARE(opened.at(0), QUrl::fromLocalFile(QString::fromStdString(form->programFolder()) + guide));
            QVERIFY(!homeLink->text().contains(u"example"_s));
        } else {
            QCOMPARE(opened.at(0), QUrl(website));
        }
        if (!email.isEmpty()) {
            QCOMPARE(opened.at(2).scheme(), u"mailto"_s);
            QCOMPARE(opened.at(2).path(), email);
            // Fully decoded, so the blank in the subject compares as a blank and not as %20.
            QCOMPARE(opened.at(2).query(QUrl::FullyDecoded), u"Subject=Velaria 2000"_s);
        }
    }

    // Qt passes a key that a widget ignores on to its parent, so an Escape pressed in an edit
    // field can still arrive at the window. The window must then leave it alone because the focus
    // is elsewhere.
    void escapeClosesOnlyWhenTheWindowItselfHasTheFocus()
    {
        auto form = startViewer(false, false, 60);
        QSignalSpy closed(form.get(), &ViewerWindow::closed);
        ctl<QAction>(*form, "Impostazioni1")->trigger();
        ctl<QLineEdit>(*form, "EdT")->setFocus();
        QTest::keyClick(ctl<QLineEdit>(*form, "EdT"), Qt::Key_Escape);
        QCOMPARE(closed.count(), 0);

        // Leaving the settings page hides the edit field, so it no longer holds the focus.
        form->returnToMainPage();
        // Another key first, to show that it is Escape that closes and not any key press.
        QTest::keyClick(form.get(), Qt::Key_A);
        QCOMPARE(closed.count(), 0);
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QCOMPARE(closed.count(), 1);
    }

    // The limit lies between 29 and 30 pixels below the frame's top edge: y = 29 drags and y = 30
    // does not. The last row is just 2 pixels down, but on a page and not on the frame, so it must
    // not drag.
    void theTopStripOfTheFrameDragsTheWindow_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("button");
        QTest::addColumn<bool>("drags");
        QTest::newRow("left strip, 29 px down") << u"FxImage"_s << QPoint(10, 29) << true << true;
        QTest::newRow("left strip, 30 px down") << u"FxImage"_s << QPoint(10, 30) << true << false;
        QTest::newRow("top strip") << u"FxImage"_s << QPoint(200, 3) << true << true;
        QTest::newRow("no button held") << u"FxImage"_s << QPoint(10, 5) << false << false;
        QTest::newRow("on a page") << u"Main"_s << QPoint(100, 2) << true << false;
    }

    void theTopStripOfTheFrameDragsTheWindow()
    {
        QFETCH(QString, target);
        QFETCH(QPoint, at);
        QFETCH(bool, button);
        QFETCH(bool, drags);
        auto form = startViewer(false, false, 60);
        int moves = 0;
        // The counter takes the place of the window system's own move, so the test sees the
        // request without a real drag.
        form->setSystemMoveHandler([&moves] { ++moves; });
        auto* widget = form->findChild<QWidget*>(target);
        QVERIFY(widget);
        const Qt::MouseButtons buttons = button ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(Qt::NoButton);
        // A move event reports NoButton as its button, and the held ones go in the separate set.
        // No press is sent first: a move with the left button down is enough to start a drag.
        QMouseEvent move(
            QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, buttons, Qt::NoModifier);
        // sendEvent delivers before it returns, so the counter is final on the next line.
        QApplication::sendEvent(widget, &move);
        QCOMPARE(moves, drags ? 1 : 0);
    }

    // After a drag has begun, further moves must not ask for another until there is a new press.
    void onePressStartsOneDrag()
    {
        auto form = startViewer(false, false, 60);
        int moves = 0;
        form->setSystemMoveHandler([&moves] { ++moves; });
        // The point (10, 5) is inside the strip that drags, so the number of moves depends on the
        // sequence of events alone.
        auto send = [&form](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
            const QPointF at(10, 5);
            QMouseEvent event(
                type, at, ctl<FxImage>(*form, "FxImage")->mapToGlobal(at), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(ctl<FxImage>(*form, "FxImage"), &event);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton); // already queued when the move began
        QCOMPARE(moves, 1);
        // No release comes before this press. The press by itself makes the next move count again.
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(moves, 2);
    }

    void everyWayOfClosingStoresPositionAndSettings_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("close button") << 0;
        QTest::newRow("menu Esci") << 1;
        QTest::newRow("Esc") << 2;
        QTest::newRow("countdown") << 3;
    }

    void everyWayOfClosingStoresPositionAndSettings()
    {
        QFETCH(int, how);
        auto form = startViewer(false, true, 15);
        // Left 40 and top 30 differ, so the stored position shows which is which.
        form->move(40, 30);
        // The new value is put in the field without pressing OK. Closing has to take it from
        // there, so 77 and not the 15 from the start must reach the file.
        ctl<QLineEdit>(*form, "EdT")->setText(u"77"_s);
        // The four ways enter by different controls and must all end in the same closing steps,
        // which the common checks below look at.
        switch (how) {
        case 0:
            QTest::mouseClick(ctl<PictureButton>(*form, "CloseBtn"), Qt::LeftButton);
            break;
        case 1:
            ctl<QAction>(*form, "Esci1")->trigger();
            break;
        case 2:
            QTest::keyClick(form.get(), Qt::Key_Escape);
            break;
        case 3:
            fire(ctl<QTimer>(*form, "CloseTimer"));
            break;
        }
        QVERIFY(!form->isVisible());
        QCOMPARE(m_folder->setting("Chiudi automaticamente dopo"), std::string("77"));
        // The top comes before the left in the stored text: move(40, 30) is written as 30 40.
        QCOMPARE(IniFile(m_folder->settingsFile().toStdString()).ReadString("Generale", "Posizione", ""),
            std::string("0 30 40 324 421"));
    }

    void theClosingStepsRunOnce()
    {
        auto form = startViewer(false, false, 60);
        form->close();
        // With the file gone after the first save, a second save from the destructor would create
        // it again and be noticed.
        QFile::remove(m_folder->settingsFile());
        form.reset();
        QVERIFY(!QFile::exists(m_folder->settingsFile()));
    }

    void aWriteErrorAtExitIsShownOnce()
    {
        auto form = startViewer(false, false, 60);
        // A folder in the settings file's place: no write can succeed.
        QFile::remove(m_folder->settingsFile());
        // The removal above has to come first, as mkdir fails while a file of that name exists.
        QVERIFY(QDir().mkdir(m_folder->settingsFile()));
        // Nothing was reported during the start, so the message compared below comes from closing.
        QVERIFY(m_dialogs->errors.isEmpty());
        form->close();
        // Comparing the whole list checks the number of messages as well as the text.
        QCOMPARE(m_dialogs->errors, QStringList{u"Unable to write to "_s + m_folder->settingsFile()});
    }

    // A settings file that cannot be written is said once in a run: not again at
    // the next OK of the appearance dialog or of the settings page, nor at the exit.
    void aReadOnlySettingsFileIsReportedOncePerRun()
    {
        auto form = startViewer(false, false, 60);
        const QString settings = m_folder->settingsFile();
        QVERIFY(QFile::setPermissions(settings, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QFile file(settings);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Kept to prove at the end that the failed saves left the file byte for byte as it was.
        const QByteArray before = file.readAll();
        file.close();

        // Two rounds with two OKs each, plus the exit, make five occasions to complain, and one
        // message is allowed.
        for (int i = 0; i < 2; ++i) {
            // Queued before the dialog opens, because the trigger below does not return while the
            // modal dialog is up. The zero timer fires inside the dialog's own event loop and
            // presses its button there.
            QTimer::singleShot(0, form.get(), [] {
                if (auto* dialog = qobject_cast<AppearanceDialog*>(QApplication::activeModalWidget()))
                    ctl<QPushButton>(*dialog, "Button1")->click();
            });
            ctl<QAction>(*form, "Aspetto1")->trigger();
            ctl<QAction>(*form, "Impostazioni1")->trigger();
            QTest::mouseClick(ctl<PictureButton>(*form, "OK0Btn"), Qt::LeftButton);
            QCOMPARE(form->currentPage(), int(ViewerWindow::MainPage));
        }
        form->close();
        QCOMPARE(m_dialogs->errors, QStringList{u"Unable to write to "_s + settings});
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        // Write permission is given back before the temporary folder is cleaned up.
        QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner);
    }

    // An archive's longest word (253 letters, the whole text) is broken inside
    // the aphorism's label rather than cut at both its sides.
    void theLongestWordFitsTheAphorismsLabel()
    {
        // Set up by hand because startViewer fills the archive with three numbered entries, and
        // this test needs a single one with its own text.
        m_folder = std::make_unique<ProgramFolder>();
        ArchiveFixture fixture;
        fixture.entries = {{std::string(253, 'M'), "Autore"}};
        writeArchive(m_folder->archiveFile(), fixture);
        m_folder->writeSettings("[Impostazioni]\nChiudi automaticamente=0\nRiproduci musica=0\n");
        ViewerOptions options;
        options.programFile = m_folder->programFile();
        ViewerWindow form(options);
        form.show();
        // Line breaks depend on the label's final width, so the window has to be on screen before
        // they are read.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* label = ctl<WrapLabel>(form, "L");
        // The label adds a quotation mark at both ends, making 255 characters to break.
        QCOMPARE(label->text(), u'"' + QString(253, u'M') + u'"');
        const QStringList lines = label->shownLines();
        QVERIFY(lines.size() > 1);
        for (const QString& line : lines)
            QVERIFY2(label->fontMetrics().horizontalAdvance(line) <= label->contentsRect().width(), qPrintable(line));
        // Joined without a separator, the lines give the text back: breaking neither drops a
        // letter nor adds a hyphen.
        QCOMPARE(lines.join(QString()), label->text());
    }

    // A click on the text must not change it, turn the page or close the window.
    void aClickOnTheAphorismDoesNothing()
    {
        auto form = startViewer(false, true, 60);
        const QString before = ctl<WrapLabel>(*form, "L")->text();
        QTest::mouseClick(ctl<WrapLabel>(*form, "L"), Qt::LeftButton);
        QCOMPARE(ctl<WrapLabel>(*form, "L")->text(), before);
        QCOMPARE(form->currentPage(), int(ViewerWindow::MainPage));
        QVERIFY(form->isVisible());
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because classes with Q_OBJECT are defined in this source file.
QTEST_MAIN(TestViewerPages)
#include "tst_viewer_pages.moc"
