// The viewer worked by the keyboard alone: every key goes in through the
// window system, to whatever has the focus, as a real keyboard's would.

#include "picture_button.h"
#include "popup_menu.h"
#include "viewer_fixture.h"
#include "viewer_window.h"
#include "wrap_label.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// Sends key strokes to the active window and checks where the focus goes, which page shows and
// whether the window closes. startViewer() first waits until the window is active, because type()
// has no target before that; type() then lets the window system pass each key to a modal dialog,
// an open menu or the focused widget. chooseFromMenu() builds on type() to reach pages as a user
// would. Focus carries over from one key to the next, so the order of keys within a test is part
// of what it checks.
class TestViewerKeys : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    // Renewed by init() before each test, so the number of dialogs opened counts from zero.
    FakeDialogs* m_dialogs = nullptr;
    std::unique_ptr<ProgramFolder> m_folder;

    std::unique_ptr<ViewerWindow> startViewer()
    {
        m_folder = std::make_unique<ProgramFolder>();
        auto form = startQuietViewer(*m_folder);
        // QVERIFY can't be used here, as it returns without a value and this method has one to
        // give. qFatal() ends the whole run instead, since no key test means anything without an
        // active window.
        if (!QTest::qWaitForWindowActive(form.get()))
            qFatal("the viewer's window never became active");
        return form;
    }

    // One key, typed into the active window (a popup or a modal dialog takes it first).
    static void type(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        // A modal dialog goes first, because it blocks input to the windows behind it.
        QWidget* window = QApplication::activeModalWidget();
        if (!window)
            window = QApplication::activeWindow();
        // On failure this leaves only type(), not the test that called it; the failure is recorded
        // all the same.
        QVERIFY(window);
        // The key goes to the window, not to a widget, so that Qt's own focus handling picks the
        // receiver. Sending it straight to a widget would pass even if the focus were wrong.
        QTest::keyClick(window->windowHandle(), key, modifiers);
    }

    static QString focusName()
    {
        QWidget* focused = QApplication::focusWidget();
        // An empty name means that nothing has the focus or that the focused widget has no object
        // name; the window itself is therefore compared by pointer.
        return focused ? focused->objectName() : QString();
    }

    static StyledPopupMenu* menuOf(ViewerWindow& form) { return ctl<StyledPopupMenu>(form, "MainMenu"); }

    // Opens the menu by keys and chooses the entry named `entry` with the arrows and Enter.
    static void chooseFromMenu(ViewerWindow& form, const char* entry, Qt::Key opener = Qt::Key_F10)
    {
        // F10 opens the menu only together with Shift, the Menu key by itself.
        type(opener, opener == Qt::Key_F10 ? Qt::ShiftModifier : Qt::NoModifier);
        StyledPopupMenu* menu = menuOf(form);
        QTRY_VERIFY(menu->isVisible());
        // An entry must already be active on opening, since the arrows count from there. With
        // "Unaltro1" active first, one Down reaches "Copia1".
        QVERIFY(menu->activeAction());
        const auto* wanted = ctl<QAction>(form, entry);
        // Bounded by the number of entries, so an entry that can't be reached ends in the failed
        // comparison below and not in an endless loop.
        for (int step = 0; step < menu->actions().size() && menu->activeAction() != wanted; ++step)
            type(Qt::Key_Down);
        QCOMPARE(menu->activeAction(), wanted);
        type(Qt::Key_Return);
        QTRY_VERIFY(!menu->isVisible());
    }

    // The number of pixels of `colour` along the top edge of the button's mark.
    static int markPixels(PictureButton* button)
    {
        // grab() paints the widget afresh, so the picture shows its state at this moment, focus
        // included.
        const QImage image = button->grab().toImage();
        int count = 0;
        // Only the row at y = 1 is scanned. The count has no meaning alone: compare it with that
        // of the same button without the focus, which cancels out pixels that have the colour
        // anyway.
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, 1) == button->focusColor() ? 1 : 0;
        return count;
    }

private slots:
    void initTestCase() { isolateUserFolders(m_home); }
    void init() { m_dialogs = installFakeSeams(); }

    // Tab goes round in a ring from the window to "MenuBtn", to "CloseBtn" and back to the window;
    // with Shift the same ring runs the other way.
    void theWindowHoldsTheFocusAndTabVisitsItsButtons()
    {
        auto form = startViewer();
        QCOMPARE(QApplication::focusWidget(), form.get());
        const QString first = ctl<WrapLabel>(*form, "L")->text();
        type(Qt::Key_Space);
        QVERIFY(ctl<WrapLabel>(*form, "L")->text() != first);
        type(Qt::Key_Home);
        QCOMPARE(ctl<WrapLabel>(*form, "L")->text(), first);

        auto* menuButton = ctl<PictureButton>(*form, "MenuBtn");
        // Taken before the first Tab, while the window itself still has the focus.
        const int unfocusedMark = markPixels(menuButton);
        type(Qt::Key_Tab);
        QCOMPARE(focusName(), u"MenuBtn"_s);
        QVERIFY(markPixels(menuButton) > unfocusedMark);
        type(Qt::Key_Tab);
        QCOMPARE(focusName(), u"CloseBtn"_s);
        type(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.get());
        type(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focusName(), u"CloseBtn"_s);
        // Shift+Tab can arrive as Tab with Shift or as a key of its own, depending on the
        // platform, so both forms are tried.
        type(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusName(), u"MenuBtn"_s);

        // The window's browsing keys still work while a picture button has the focus.
        type(Qt::Key_Right);
        QVERIFY(ctl<WrapLabel>(*form, "L")->text() != first);
        QCOMPARE(focusName(), u"MenuBtn"_s);
        type(Qt::Key_Left);
        QCOMPARE(ctl<WrapLabel>(*form, "L")->text(), first);
        type(Qt::Key_C, Qt::ControlModifier);
        // Only the start is compared, as the copied text may go on after the aphorism.
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(first));
    }

    void focusedButtonsArePressedBySpaceAndEnter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addRow("Space") << int(Qt::Key_Space);
        QTest::addRow("Enter") << int(Qt::Key_Return);
        // Qt gives the keypad's Enter a key code of its own, so a handler for Return alone would
        // miss it.
        QTest::addRow("keypad Enter") << int(Qt::Key_Enter);
    }

    // Uses the same key on both buttons in turn: on the first it opens the menu, on the second it
    // closes the window.
    void focusedButtonsArePressedBySpaceAndEnter()
    {
        QFETCH(int, key);
        auto form = startViewer();
        QSignalSpy closed(form.get(), &ViewerWindow::closed);
        type(Qt::Key_Tab);
        type(Qt::Key(key));
        QTRY_VERIFY(menuOf(*form)->isVisible());
        type(Qt::Key_Escape);
        QTRY_VERIFY(!menuOf(*form)->isVisible());
        // Escape went to the menu alone. Had the window received it as well, it would have closed
        // here.
        QCOMPARE(closed.count(), 0);
        QCOMPARE(focusName(), u"MenuBtn"_s);

        type(Qt::Key_Tab);
        type(Qt::Key(key));
        QCOMPARE(closed.count(), 1);
    }

    void theMenuOpensByKeysAndShowsTheirKeys_data()
    {
        QTest::addColumn<int>("opener");
        QTest::addRow("Shift+F10") << int(Qt::Key_F10);
        QTest::addRow("Menu") << int(Qt::Key_Menu);
    }

    void theMenuOpensByKeysAndShowsTheirKeys()
    {
        QFETCH(int, opener);
        auto form = startViewer();
        QSignalSpy closed(form.get(), &ViewerWindow::closed);
        const QString first = ctl<WrapLabel>(*form, "L")->text();
        type(Qt::Key(opener), opener == Qt::Key_F10 ? Qt::ShiftModifier : Qt::NoModifier);
        StyledPopupMenu* menu = menuOf(*form);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->activeAction(), ctl<QAction>(*form, "Unaltro1"));
        // Opened by key, the menu has no click to appear at, so it is required to touch the
        // window's frame.
        QVERIFY(menu->geometry().intersects(form->frameGeometry()));

        QCOMPARE(ctl<QAction>(*form, "Unaltro1")->shortcut(), QKeySequence(Qt::Key_Space));
        QCOMPARE(ctl<QAction>(*form, "Copia1")->shortcut(), QKeySequence(QKeySequence::Copy));
        QCOMPARE(ctl<QAction>(*form, "Aiuto1")->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(ctl<QAction>(*form, "Esci1")->shortcut(), QKeySequence(Qt::Key_Escape));

        // Inside the open menu the keys move through it; none acts as its entry's shortcut.
        type(Qt::Key_End);
        type(Qt::Key_Home);
        type(Qt::Key_Down);
        // Home goes to the first entry and Down to the second, whatever End did before. In the
        // window itself Home browses the aphorisms, so the unchanged text checked next shows that
        // the menu kept the keys.
        QCOMPARE(menu->activeAction(), ctl<QAction>(*form, "Copia1"));
        QCOMPARE(ctl<WrapLabel>(*form, "L")->text(), first);
        type(Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(closed.count(), 0);
        QCOMPARE(form->currentPage(), int(ViewerWindow::MainPage));
    }

    void everyEntryOfTheMenuIsChosenByKeys_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("page");
        QTest::addRow("Impostazioni") << u"Impostazioni1"_s << int(ViewerWindow::SetupPage);
        QTest::addRow("Aiuto") << u"Aiuto1"_s << int(ViewerWindow::HelpPage);
        QTest::addRow("Informazioni") << u"Informazioni1"_s << int(ViewerWindow::InformationPage);
        QTest::addRow("Un altro") << u"Unaltro1"_s << int(ViewerWindow::MainPage);
        QTest::addRow("Copia") << u"Copia1"_s << int(ViewerWindow::MainPage);
        // -1 stands for no page: this entry closes the window.
        QTest::addRow("Esci") << u"Esci1"_s << -1;
    }

    void everyEntryOfTheMenuIsChosenByKeys()
    {
        QFETCH(QString, entry);
        QFETCH(int, page);
        auto form = startViewer();
        QSignalSpy closed(form.get(), &ViewerWindow::closed);
        // The temporary from toLatin1() lives until the end of the full statement, so the pointer
        // stays valid for the lookup but must not be stored.
        QSignalSpy triggered(ctl<QAction>(*form, entry.toLatin1().constData()), &QAction::triggered);
        // Emptied first, so that text found later can only come from the copy entry.
        QGuiApplication::clipboard()->clear();
        chooseFromMenu(*form, entry.toLatin1().constData());
        QCOMPARE(triggered.count(), 1);
        if (page < 0) {
            QCOMPARE(closed.count(), 1);
            // The window has closed, so there is no page left to compare or to leave.
            return;
        }
        QCOMPARE(form->currentPage(), page);
        if (entry == u"Copia1"_s)
            QVERIFY(!QGuiApplication::clipboard()->text().isEmpty());
        if (page == ViewerWindow::MainPage)
            return;

        // Escape leaves the page as its OK does, without closing the window.
        type(Qt::Key_Escape);
        QCOMPARE(form->currentPage(), int(ViewerWindow::MainPage));
        QCOMPARE(closed.count(), 0);
        QCOMPARE(QApplication::focusWidget(), form.get());
    }

    void theOkButtonsOfTheInformationAndHelpPagesAreReachedByTab_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("stops"); // what Tab reaches, in order, the page's OK last
        QTest::addRow("help") << u"Aiuto1"_s << QStringList{u"Ok2Btn"_s};
        // The link to the guide or the web site opens by key as by a click.
        QTest::addRow("information") << u"Informazioni1"_s << QStringList{u"Url2"_s, u"OK1Btn"_s};
    }

    void theOkButtonsOfTheInformationAndHelpPagesAreReachedByTab()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, stops);
        auto form = startViewer();
        chooseFromMenu(*form, entry.toLatin1().constData());
        QStringList reached;
        // One Tab for each expected stop. For the information page that is "Url2", then "OK1Btn",
        // which leaves the focus on OK, and the Return that follows depends on it.
        for (qsizetype i = 0; i < stops.size(); ++i) {
            type(Qt::Key_Tab);
            reached << focusName();
        }
        QCOMPARE(reached, stops);
        type(Qt::Key_Return);
        QCOMPARE(form->currentPage(), int(ViewerWindow::MainPage));
        // The window takes the focus back, so that its keys browse again.
        QCOMPARE(QApplication::focusWidget(), form.get());
    }

    void f1OpensTheHelpPageFromAnyPage()
    {
        auto form = startViewer();
        type(Qt::Key_F1);
        QCOMPARE(form->currentPage(), int(ViewerWindow::HelpPage));
        // Back to the main page first, so that the second round starts from there and opens a
        // different page.
        type(Qt::Key_Escape);
        chooseFromMenu(*form, "Impostazioni1");
        // Moves the focus into a control of the page, to show that F1 gets through from there as
        // well.
        type(Qt::Key_Tab);
        QCOMPARE(focusName(), u"ArchiveBtn"_s);
        type(Qt::Key_F1);
        QCOMPARE(form->currentPage(), int(ViewerWindow::HelpPage));
    }

    // Goes through the page twice without the mouse: once leaving it with Escape, once with Enter
    // on OK. The stored settings are read after the first round to show that Escape saves too.
    void theSettingsPageIsWorkedByKeysAlone()
    {
        auto form = startViewer();
        QSignalSpy closed(form.get(), &ViewerWindow::closed);
        chooseFromMenu(*form, "Impostazioni1", Qt::Key_Menu);
        QCOMPARE(form->currentPage(), int(ViewerWindow::SetupPage));

        QStringList visited;
        // Eight Tabs for the eight stops listed below; the last leaves the focus on "OK0Btn", from
        // which the next key steps back.
        for (int i = 0; i < 8; ++i) {
            type(Qt::Key_Tab);
            visited << focusName();
        }
        // EmL: the archive maker's e-mail link.
        QCOMPARE(visited,
            QStringList(
                {u"ArchiveBtn"_s, u"EmL"_s, u"CB1"_s, u"CB2"_s, u"EdT"_s, u"CB3"_s, u"MidifileBtn"_s, u"OK0Btn"_s}));

        // The file choosers open from the keyboard.
        type(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focusName(), u"MidifileBtn"_s);
        type(Qt::Key_Space);
        // No answer is queued, so the chooser counts as cancelled and only its opening is checked.
        QCOMPARE(m_dialogs->openCaptions.size(), 1);

        // Switch the countdown on and give it 45 seconds.
        while (focusName() != u"CB2"_s)
            type(Qt::Key_Tab, Qt::ShiftModifier);
        type(Qt::Key_Space);
        type(Qt::Key_Tab);
        QCOMPARE(focusName(), u"EdT"_s);
        // Selects the old number, so that the digits replace it instead of being added to it.
        type(Qt::Key_A, Qt::ControlModifier);
        type(Qt::Key_4);
        type(Qt::Key_5);
        // Escape in the box leaves the page, confirmed, as OK would.
        type(Qt::Key_Escape);
        QCOMPARE(form->currentPage(), int(ViewerWindow::MainPage));
        // The same key closes the window when pressed on the main page, so this makes sure that it
        // did only the one thing.
        QCOMPARE(closed.count(), 0);
        QCOMPARE(m_folder->setting("Chiudi automaticamente"), std::string("1"));
        QCOMPARE(m_folder->setting("Chiudi automaticamente dopo"), std::string("45"));
        QVERIFY(ctl<QTimer>(*form, "CloseTimer")->isActive());

        // Back again: Enter on the focused OK confirms, then Escape on the main page closes.
        chooseFromMenu(*form, "Impostazioni1");
        while (focusName() != u"OK0Btn"_s)
            type(Qt::Key_Tab);
        type(Qt::Key_Return);
        QCOMPARE(form->currentPage(), int(ViewerWindow::MainPage));
        type(Qt::Key_Escape);
        QCOMPARE(closed.count(), 1);
    }

    // Choosing the entry doesn't return until the dialog is closed, so the closing key has to be
    // arranged beforehand with a timer that fires inside the dialog's own loop.
    void theAppearanceDialogOpensAndClosesByKeys()
    {
        auto form = startViewer();
        bool seen = false;
        // The dialog runs its own loop: the key that closes it comes from within.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&seen, &poll] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Until the dialog is there and active the key would have no receiver, so the timer
            // simply tries again 10 ms later.
            if (!dialog || !dialog->isActiveWindow())
                return;
            // Stopped before the key is sent, so that the timer can't fire again and send a second
            // Escape while the dialog closes.
            poll.stop();
            // Only noted here and checked after the dialog has gone; a failed check inside the
            // lambda would leave the dialog open and the test waiting.
            seen = dialog->objectName() == u"SkinDlg"_s;
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
        });
        poll.start();
        chooseFromMenu(*form, "Aspetto1");
        // False if the modal dialog that came up had another name or if none came up at all.
        QVERIFY(seen);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(form->currentPage(), int(ViewerWindow::MainPage));
    }
};

QTEST_MAIN(TestViewerKeys)
#include "tst_viewer_keys.moc"
