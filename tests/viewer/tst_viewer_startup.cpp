// The creation sequence: what the window shows after start-up with missing,
// empty, demo and good archives, and the choice of the aphorism of the day.

#include "hover_check_box.h"
#include "link_label.h"
#include "qt_translations.h"
#include "viewer_fixture.h"
#include "viewer_window.h"
#include "wrap_label.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;

// Each test prepares a ProgramFolder on disk, builds a ViewerWindow on it through makeForm() and
// reads the result back from the window's named child controls. init() puts fresh fake seams in
// place before each test and data row, so errors land in m_dialogs and the clock is fixed. The
// order is a rule here: archive, settings file and clock must be ready before the window is built,
// because its constructor already reads them.
class TestViewerStartup : public QObject
{
    Q_OBJECT

private:
    // Handed to isolateUserFolders() once and kept as a member, so the directory lasts until the
    // last test has run.
    QTemporaryDir m_home;
    // Not owned here: it points at the fake installed last. A test that calls installFakeSeams()
    // again must fetch it anew before reading errors.
    FakeDialogs* m_dialogs = nullptr;

    // Returns the window built but not shown, so a test can check what construction alone did
    // before it calls show(). Nothing but the program file is set in the options; the rest keeps
    // its defaults.
    std::unique_ptr<ViewerWindow> makeForm(const ProgramFolder& folder)
    {
        ViewerOptions options;
        options.programFile = folder.programFile();
        return std::make_unique<ViewerWindow>(options);
    }

private slots:
    void initTestCase() { isolateUserFolders(m_home); }

    // Runs before each test function and each data row, so the recorded errors start from an empty
    // list and counts such as "exactly one error" hold.
    void init() { m_dialogs = installFakeSeams(); }

    void missingArchiveShowsTheErrorOnceAndTheBuiltInAphorism()
    {
        ProgramFolder folder;
        auto form = makeForm(folder);

        // Comparing the whole list checks the wording and the count together: a second message
        // would fail here too.
        QCOMPARE(m_dialogs->errors, QStringList{u"Cannot open file "_s + folder.archiveFile()});
        QCOMPARE(form->currentPage(), int(ViewerWindow::MainPage));
        QCOMPARE(ctl<QLabel>(*form, "Dt")->text(), longDateText(QDate(2024, 3, 5))); // the session's own long date
        QCOMPARE(ctl<WrapLabel>(*form, "L")->text(), u"\"Se qualcosa può andar male lo farà.\""_s);
        // The name of the archive is shown even though the file could not be opened; the three
        // texts below, which come from the archive's header, stay empty.
        QCOMPARE(ctl<QLabel>(*form, "FL")->text(), u"velaria.pak"_s);
        QCOMPARE(ctl<QLabel>(*form, "AuL")->text(), QString());
        QCOMPARE(ctl<LinkLabel>(*form, "EmL")->text(), QString());
        QCOMPARE(ctl<QLabel>(*form, "PsL")->text(), QString());
        QVERIFY(!form->session().demoArchive());
        // The settings-page controls show the settings loaded, which the window acts on.
        QVERIFY(!ctl<HoverCheckBox>(*form, "CB2")->isChecked());
        QVERIFY(ctl<HoverCheckBox>(*form, "CB3")->isChecked());
        // With no settings file the defaults apply. The edit box and the settings object are both
        // checked, so a control that shows one value while the window uses another is caught.
        QCOMPARE(ctl<QLineEdit>(*form, "EdT")->text(), u"120"_s);
        QCOMPARE(ctl<QLabel>(*form, "SoundL")->text(), u"music.mid"_s);
        QCOMPARE(form->settings().AutoCloseSeconds, 120);
        QVERIFY(form->settings().PlayMusic);
    }

    void theMusicPlaysEvenWhenTheArchiveFails()
    {
        ProgramFolder folder;
        writeToneWav(folder.path(u"tone.wav"_s), 3);
        // No key for switching the music on is written, so this relies on playing being the
        // default. The file must exist before makeForm(), as the settings are read during
        // construction.
        folder.writeSettings("[Impostazioni]\nFile audio=" + folder.path(u"tone.wav"_s).toUtf8() + "\n");
        auto form = makeForm(folder);
        QCOMPARE(m_dialogs->errors.size(), 1); // the missing archive
        QVERIFY(form->music().isIdle()); // the window comes first
        form->show();
        // Polls while the event loop runs, because playback need not have begun when show()
        // returns.
        QTRY_VERIFY(form->music().isPlaying());
    }

    void theMusicStaysOffWhenSwitchedOff()
    {
        ProgramFolder folder;
        writeToneWav(folder.path(u"tone.wav"_s), 3);
        // The sound file named here exists and is playable, so silence at the end can come from
        // the switch alone and not from a file that failed to load.
        folder.writeSettings(
            "[Impostazioni]\nRiproduci musica=0\nFile audio=" + folder.path(u"tone.wav"_s).toUtf8() + "\n");
        auto form = makeForm(folder);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // A start of the music that was queued by show() gets its chance to run here. Without this
        // step and the wait above, the idle check could pass merely because it came too early.
        QCoreApplication::processEvents();
        QVERIFY(form->music().isIdle());
    }

    void theUserStoreValuesAreWrittenAtEveryStart()
    {
        ProgramFolder folder;
        auto form = makeForm(folder);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCoreApplication::processEvents();
        // Opened after the window has been shown and the pending events have run, so it reads what
        // the start-up wrote. The folders were redirected in initTestCase(), which keeps the
        // values out of the real user's store.
        const QSettings store(QSettings::NativeFormat, QSettings::UserScope, u"Quorvan"_s, u"Velaria 2000"_s);
        // The stored path ends with a slash, which the folder's own path lacks.
        QCOMPARE(store.value(u"Path"_s).toString(), folder.dir.path() + u'/');
        QCOMPARE(store.value(u"Version"_s).toString(), u"1.0"_s);
    }

    void emptyArchiveShowsItsHeaderAndTheBuiltInAphorismWithoutAnError()
    {
        ProgramFolder folder;
        ArchiveFixture fixture;
        // The entries are left empty, so the archive has a valid header and nothing to choose
        // from. The built-in aphorism then appears without an error, while author, address, date
        // and demo flag still come from the header.
        fixture.demoFlag = 1;
        writeArchive(folder.archiveFile(), fixture);
        auto form = makeForm(folder);

        QVERIFY(m_dialogs->errors.isEmpty());
        QCOMPARE(ctl<WrapLabel>(*form, "L")->text(), u"\"Se qualcosa può andar male lo farà.\""_s);
        QCOMPARE(ctl<QLabel>(*form, "AuL")->text(), u"Mario Rossi"_s);
        QCOMPARE(ctl<LinkLabel>(*form, "EmL")->text(), u"mario@example.org"_s);
        QCOMPARE(ctl<QLabel>(*form, "PsL")->text(), u"07/03/2000"_s);
        QVERIFY(form->session().demoArchive());
        QCOMPARE(ctl<QLineEdit>(*form, "EdT")->text(), u"120"_s);
    }

    void goodArchiveFillsEveryPage()
    {
        ProgramFolder folder;
        ArchiveFixture fixture;
        // The stray blanks are deliberate: they show that the text keeps its trailing space, while
        // the author is trimmed and then framed by single spaces.
        fixture.entries = {{"Il primo ", "  Autore Uno "}, {"Secondo", "Due"}};
        fixture.email = "scrivi@example.org";
        writeArchive(folder.archiveFile(), fixture);
        folder.writeSettings("[Impostazioni]\nChiudi automaticamente=1\nChiudi automaticamente dopo=45\n"
                             "File audio=/non/esiste/brano.wav\n");
        // Must come before makeForm(), since the entry is chosen during construction. 1 January is
        // day 0, so with two entries the choice is 0 % 2 = 0, the first one, even at a minute to
        // midnight.
        installFakeSeams(QDateTime(QDate(2024, 1, 1), QTime(23, 59)));
        auto form = makeForm(folder);
        // The call above installed new dialogs, so the pointer from init() no longer refers to
        // those the window reports to. Reading errors through it would not test this window.
        m_dialogs = static_cast<FakeDialogs*>(&Seams::dialogs());

        QVERIFY(m_dialogs->errors.isEmpty());
        QCOMPARE(ctl<WrapLabel>(*form, "L")->text(), u"\"Il primo \""_s); // text kept as stored
        QCOMPARE(ctl<QLabel>(*form, "Sign")->text(), u" Autore Uno "_s); // author trimmed, one space each side
        QCOMPARE(ctl<LinkLabel>(*form, "EmL")->link(), QUrl(u"mailto:scrivi@example.org"_s));
        QVERIFY(!form->session().demoArchive());
        QVERIFY(ctl<HoverCheckBox>(*form, "CB2")->isChecked());
        QVERIFY(ctl<HoverCheckBox>(*form, "CB3")->isChecked());
        QCOMPARE(ctl<QLineEdit>(*form, "EdT")->text(), u"45"_s);
        // Just the file name is shown, without its folder. The path does not exist, yet building
        // the window reports no error for it.
        QCOMPARE(ctl<QLabel>(*form, "SoundL")->text(), u"brano.wav"_s);
        QCOMPARE(form->settings().AutoCloseSeconds, 45);
    }

    void demoArchiveRunsTheInformationTimerOnceShown()
    {
        ProgramFolder folder;
        ArchiveFixture fixture;
        fixture.entries = numberedEntries(3);
        fixture.demoFlag = 1;
        writeArchive(folder.archiveFile(), fixture);
        auto form = makeForm(folder);
        QVERIFY(form->session().demoArchive());
        // Construction already knows that the archive is a demo, but the timer has to wait for
        // show(). Checking both sides of that call pins down the moment it starts.
        QVERIFY(!ctl<QTimer>(*form, "Timer1")->isActive());
        form->show();
        QVERIFY(ctl<QTimer>(*form, "Timer1")->isActive());
        // In milliseconds, so the timer runs out after 20 seconds.
        QCOMPARE(ctl<QTimer>(*form, "Timer1")->interval(), 20000);
    }

    void aDemoFlagOtherThanOneIsNoDemo()
    {
        ProgramFolder folder;
        ArchiveFixture fixture;
        fixture.entries = numberedEntries(3);
        // Non-zero but not 1: a plain test for truth in the reader would wrongly take this archive
        // for a demo.
        fixture.demoFlag = 2;
        writeArchive(folder.archiveFile(), fixture);
        auto form = makeForm(folder);
        QVERIFY(!form->session().demoArchive());
    }

    // The expected index is the day of the year, counted from 0, modulo the number of entries. For
    // 26 January that is day 25, and 25 % 10 = 5.
    void entryOfTheDay_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");
        QTest::newRow("1 January, 10 entries") << QDate(2023, 1, 1) << 10 << 0;
        QTest::newRow("2 January, 10 entries") << QDate(2023, 1, 2) << 10 << 1;
        QTest::newRow("day 9, 10 entries") << QDate(2023, 1, 10) << 10 << 9;
        // The first wrap-around: day 10 with ten entries starts again at entry 0.
        QTest::newRow("day 10, 10 entries") << QDate(2023, 1, 11) << 10 << 0;
        QTest::newRow("day 25, 10 entries") << QDate(2023, 1, 26) << 10 << 5;
        // With 400 entries nothing wraps, so the index is the bare day number: 364 at the end of a
        // common year and 365 at the end of a leap year.
        QTest::newRow("31 Dec common year, 400 entries") << QDate(2023, 12, 31) << 400 << 364;
        QTest::newRow("31 Dec leap year, 400 entries") << QDate(2024, 12, 31) << 400 << 365;
        QTest::newRow("31 Dec leap year, 10 entries") << QDate(2024, 12, 31) << 10 << 5;
        QTest::newRow("31 Dec leap year, 1 entry") << QDate(2024, 12, 31) << 1 << 0;
        // Shows the leap day being counted: 31 + 29 = 60 days precede 1 March 2024, but 31 + 28 =
        // 59 precede it in 2023.
        QTest::newRow("1 March leap year, 400 entries") << QDate(2024, 3, 1) << 400 << 60;
        QTest::newRow("1 March common year, 400 entries") << QDate(2023, 3, 1) << 400 << 59;
        QTest::newRow("mid-year, 1 entry") << QDate(2023, 7, 14) << 1 << 0;
    }

    void entryOfTheDay()
    {
        QFETCH(QDate, date);
        QFETCH(int, count);
        QFETCH(int, expected);
        ProgramFolder folder;
        ArchiveFixture fixture;
        // The entries carry their own zero-based number in text and author, so the label tells
        // which one was chosen.
        fixture.entries = numberedEntries(count);
        writeArchive(folder.archiveFile(), fixture);
        // Any hour of the day gives the same entry.
        for (const QTime time : {QTime(0, 0), QTime(0, 30), QTime(23, 59, 59)}) {
            // The clock is replaced before each window is built, and the window of the previous
            // round is already gone by then, since form lives inside the loop body. The archive on
            // disk is shared by the three rounds.
            installFakeSeams(QDateTime(date, time));
            auto form = makeForm(folder);
            QCOMPARE(ctl<WrapLabel>(*form, "L")->text(), u"\"Aforisma %1\""_s.arg(expected));
            QCOMPARE(ctl<QLabel>(*form, "Sign")->text(), u" Autore %1 "_s.arg(expected));
        }
    }

    void anEntryThatFailsItsCheckShowsEmptyTexts()
    {
        ProgramFolder folder;
        ArchiveFixture fixture;
        fixture.entries = numberedEntries(1);
        writeArchive(folder.archiveFile(), fixture);
        // Spoil the check byte of the only entry's text: it unscrambles to nothing.
        QFile file(folder.archiveFile());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // The offset comes to 1106, and the byte changed below is the one after it, at 1107. It
        // depends on the layout that writeArchive() produces, so a change of that layout must be
        // followed here.
        const qsizetype textStart = 1096 + 1 + 9; // first entry, after its class name
        // XOR with a non-zero mask changes the byte whatever its value was, so the check is sure
        // to fail.
        bytes[textStart + 1] = char(bytes[textStart + 1] ^ 0x5A);
        // readAll() left the position at the end of the file; without going back, the write would
        // append a second copy instead of replacing the first.
        file.seek(0);
        file.write(bytes);
        // Flushes the buffered bytes, so the window built next reads the altered file.
        file.close();

        auto form = makeForm(folder);
        QVERIFY(m_dialogs->errors.isEmpty());
        // Only the quotation marks around the text remain, and the failed check is not reported as
        // an error.
        QCOMPARE(ctl<WrapLabel>(*form, "L")->text(), u"\"\""_s);
    }

    // The address comes from the archive and may be any text. In each row it has to end up as the
    // path of a mailto link, never as a scheme of its own or as extra query fields.
    void theEmailLinkStaysAMailtoLink_data()
    {
        QTest::addColumn<QByteArray>("email");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("query");
        QTest::newRow("empty") << QByteArray() << u"mailto"_s << QString();
        QTest::newRow("plain") << QByteArray("a@b.example") << u"mailto"_s << QString();
        QTest::newRow("web address") << QByteArray("https://evil.example/x") << u"mailto"_s << QString();
        // A plain '?' would open the query part of the URL and turn the rest into mail headers.
        // The empty query expected here shows that it stays part of the address.
        QTest::newRow("extra headers") << QByteArray("a@b.example?attach=/etc/passwd&body=x") << u"mailto"_s
                                       << QString();
        QTest::newRow("command") << QByteArray("file:///bin/sh") << u"mailto"_s << QString();
    }

    void theEmailLinkStaysAMailtoLink()
    {
        QFETCH(QByteArray, email);
        QFETCH(QString, scheme);
        QFETCH(QString, query);
        ProgramFolder folder;
        ArchiveFixture fixture;
        fixture.email = email.toStdString();
        writeArchive(folder.archiveFile(), fixture);
        auto form = makeForm(folder);

        QCOMPARE(ctl<LinkLabel>(*form, "EmL")->text(), QString::fromLatin1(email));
        // target() is what a click would open, which matters more here than the link as it was
        // set.
        const QUrl link = ctl<LinkLabel>(*form, "EmL")->target();
        QCOMPARE(link.scheme(), scheme);
        QCOMPARE(link.query(), query);
        // Decoded before comparing, since characters such as '?' have to be percent-encoded inside
        // the path.
        QCOMPARE(link.path(QUrl::FullyDecoded), QString::fromLatin1(email));
    }

    void aBrokenPlacementEndsTheSequenceAfterTheSettings()
    {
        ProgramFolder folder;
        ArchiveFixture fixture;
        fixture.entries = numberedEntries(3);
        writeArchive(folder.archiveFile(), fixture);
        // The second number of the placement is not a number, which stops the start-up there. The
        // settings section is valid and its 33 seconds have to survive.
        folder.writeSettings("[Generale]\nPosizione=0 a b c d\n[Impostazioni]\nChiudi automaticamente dopo=33\n");
        auto form = makeForm(folder);

        QCOMPARE(m_dialogs->errors.size(), 1);
        QCOMPARE(m_dialogs->errors.first(), u"'a' is not a valid integer value"_s);
        // The checks from here on show how far the sequence got: the page was not switched to the
        // main one, the date label still holds its initial text, and the archive's three entries
        // were not used. The settings had been loaded before the failure.
        QCOMPARE(form->currentPage(), int(ViewerWindow::SetupPage));
        QCOMPARE(ctl<QLabel>(*form, "Dt")->text(), u"Dt"_s);
        QCOMPARE(ctl<WrapLabel>(*form, "L")->text(), u"\"Se qualcosa può andar male lo farà.\""_s);
        QCOMPARE(form->settings().AutoCloseSeconds, 33);
    }

    // A skin that fails ends the start-up before the window is placed: the exit
    // keeps the stored placement instead of writing where the window was made.
    void aSkinThatFailsAtStartKeepsTheStoredPlacement()
    {
        ProgramFolder folder;
        folder.writeSettings("[Generale]\nPosizione=0 100 200 50 60\n[Impostazioni]\nSfondo=Nessuno\n");
        auto form = makeForm(folder);
        QCOMPARE(m_dialogs->errors.size(), 1);
        form->close();
        // Still one error: closing adds none of its own to the one from the skin.
        QCOMPARE(m_dialogs->errors.size(), 1);
        QCOMPARE(IniFile(folder.settingsFile().toStdString()).ReadString("Generale", "Posizione", ""),
            std::string("0 100 200 50 60"));
        QCOMPARE(folder.setting("Sfondo"), std::string("Nessuno"));
        // This key was not in the file written above, so finding it proves that the exit did save
        // the settings and left just the placement alone.
        QCOMPARE(folder.setting("Chiudi automaticamente dopo"), std::string("120"));
    }

    void withoutAStoredPlacementTheWindowIsCentred()
    {
        ProgramFolder folder;
        auto form = makeForm(folder);
        // The fake screen measures 1280 by 800 and the window 421 by 324. Integer division gives
        // (429, 238).
        QCOMPARE(form->pos(), QPoint((1280 - 421) / 2, (800 - 324) / 2));
    }

    void theStoredPlacementIsRestoredWithoutChangingTheSize()
    {
        ProgramFolder folder;
        // After the leading 0 come top, left, height and width, so this reads as y = 100 and x =
        // 200. The stored 50 by 60 is ignored and the window keeps its own size.
        folder.writeSettings("[Generale]\nPosizione=0 100 200 50 60\n");
        auto form = makeForm(folder);
        QCOMPARE(form->pos(), QPoint(200, 100));
        QCOMPARE(form->size(), QSize(421, 324));
    }

    void theSettingsPageShowsTheSettingsInForce_data()
    {
        // "empty" and "good" are keywords that make the test write a real archive; other non-empty
        // bytes go into the file as they are.
        QTest::addColumn<QByteArray>("archive"); // empty: no file
        QTest::addColumn<QByteArray>("skin");
        QTest::addColumn<int>("errors");
        QTest::newRow("archive missing") << QByteArray() << QByteArray() << 1;
        QTest::newRow("archive unreadable") << QByteArray("non un archivio") << QByteArray() << 1;
        QTest::newRow("archive empty") << QByteArray("empty") << QByteArray() << 0;
        QTest::newRow("skin folder missing") << QByteArray("good") << QByteArray("Nessuno") << 1;
    }

    void theSettingsPageShowsTheSettingsInForce()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QByteArray, skin);
        QFETCH(int, errors);
        ProgramFolder folder;
        const QString archivePath = folder.path(u"mio.pak"_s);
        if (archive == "empty" || archive == "good") {
            ArchiveFixture fixture;
            if (archive == "good")
                fixture.entries = numberedEntries(2);
            writeArchive(archivePath, fixture);
        } else if (!archive.isEmpty()) {
            QFile file(archivePath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(archive);
        }
        // These values differ from the defaults seen with no settings file, so a control left at
        // its default would be noticed. The archive is named by a setting as well, which is why
        // its label must read "mio.pak".
        folder.writeSettings("[Impostazioni]\nChiudi automaticamente=1\nChiudi automaticamente dopo=8\n"
                             "Riproduci musica=0\nFile audio=/non/esiste/brano.mid\nDatabase velaria="
            + archivePath.toUtf8() + "\nSfondo=" + skin + "\n");
        ViewerOptions options;
        options.programFile = folder.programFile();
        // Shortens the second to 10 ms, so the 8 seconds set above become the interval of 80
        // checked at the end. makeForm() has no way to pass this, hence the window built by hand.
        options.millisecondsPerSecond = 10;
        ViewerWindow form(options);
        QCOMPARE(m_dialogs->errors.size(), errors);

        QVERIFY(form.findChild<QCheckBox*>(u"CB2"_s)->isChecked());
        QVERIFY(!form.findChild<QCheckBox*>(u"CB3"_s)->isChecked());
        QCOMPARE(form.findChild<QLineEdit*>(u"EdT"_s)->text(), u"8"_s);
        QCOMPARE(form.findChild<QLabel*>(u"SoundL"_s)->text(), u"brano.mid"_s);
        QCOMPARE(form.findChild<QLabel*>(u"FL"_s)->text(), u"mio.pak"_s);
        // ... and the window acts on those very values.
        form.show();
        const QTimer* countdown = form.findChild<QTimer*>(u"CloseTimer"_s);
        QVERIFY(countdown->isActive());
        QCOMPARE(countdown->interval(), 80);
    }

    void placementFollowsTheDesktopsScreens_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QPoint>("position");
        // The primary screen is the right one; the left one starts at 0,0.
        QTest::newRow("no stored place: centred on the primary")
            << QByteArray() << QPoint(1366 + (1920 - 421) / 2, (1050 - 324) / 2);
        QTest::newRow("on a monitor since unplugged")
            << QByteArray("0 -5000 -5000 324 421") << QPoint(1366 + (1920 - 421) / 2, (1050 - 324) / 2);
        QTest::newRow("on the other screen") << QByteArray("0 200 100 324 421") << QPoint(100, 200);
        // The window would span x from 3200 to 3621, past the screen's end at 3286. It is moved to
        // the left edge of that screen and keeps its height of 300.
        QTest::newRow("overhanging the primary's right edge") << QByteArray("0 300 3200 324 421") << QPoint(1366, 300);
    }

    void placementFollowsTheDesktopsScreens()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QPoint, position);
        // The rectangles lie side by side, and the flag marks the second as primary. A primary
        // screen that does not start at 0,0 exposes arithmetic that forgets the screen's offset.
        class TwoScreens : public Screen
        {
        public:
            QSize primarySize() const override { return QSize(1920, 1080); }
            QList<DesktopScreen> screens() const override
            {
                return {{QRect(0, 0, 1366, 768), false}, {QRect(1366, 0, 1920, 1050), true}};
            }
        };
        // Replaces the screen that init() installed and has to precede makeForm(), because the
        // window is placed during construction.
        Seams::setScreen(std::make_unique<TwoScreens>());
        ProgramFolder folder;
        if (!stored.isEmpty())
            folder.writeSettings("[Generale]\nPosizione=" + stored + "\n");
        auto form = makeForm(folder);
        QCOMPARE(form->findChild<QLabel*>(u"Dt"_s)->text(), longDateText(QDate(2024, 3, 5))); // the sequence went on
        QCOMPARE(form->pos(), position);
    }
};

// Supplies main() with the application object that widgets need. The moc output is included
// afterwards because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestViewerStartup)
#include "tst_viewer_startup.moc"
