// The settings page: choosing the archive and the music, the start-at-login
// entry, the auto-close box and seconds.

#include "autostart.h"
#include "hover_check_box.h"
#include "link_label.h"
#include "picture_button.h"
#include "viewer_fixture.h"
#include "viewer_window.h"
#include "wrap_label.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

// Drives the settings page of a running viewer through its own widgets, then compares three
// places: the labels on the page, the settings held in memory and the files on disk. Tests begin
// with startViewer(), apart from the header test, which builds its own archive. Before each test
// init() installs fake dialogs: a test queues its answers before the click that opens a dialog,
// and afterwards reads the captions and errors they recorded. The start-at-login entry has one
// path for the whole run, so init() deletes it to keep one test's entry out of the next.
class TestSettingsPage : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the user folders set up in initTestCase() outlast every
    // viewer started here.
    QTemporaryDir m_home;
    // Set anew by init() before each test and not deleted here. The tests rely on its lists
    // starting empty, since they compare a whole list with the one or two items they expect.
    FakeDialogs* m_dialogs = nullptr;
    // A member rather than a local of startViewer(), because the tests still read the folder's
    // files after the viewer has closed.
    std::unique_ptr<ProgramFolder> m_folder;

    // Returns a viewer already standing on its settings page. The program name only shapes the
    // path given in the options. A second call in the same test replaces m_folder, and with it the
    // files of the earlier viewer, so close that viewer first.
    std::unique_ptr<ViewerWindow> startViewer(
        const QString& programName = u"velaria"_s, const std::string& author = "Autore Vecchio")
    {
        m_folder = std::make_unique<ProgramFolder>();
        ArchiveFixture fixture;
        fixture.entries = {{"Vecchio aforisma", "Vecchio autore"}};
        fixture.author = author;
        // The archive must lie in its usual place before the viewer is built: the options carry no
        // archive path, only the program file.
        writeArchive(m_folder->archiveFile(), fixture);
        ViewerOptions options;
        options.programFile = m_folder->path(programName);
        auto form = std::make_unique<ViewerWindow>(options);
        form->show();
        form->showSettings();
        return form;
    }

    // The name is the same whatever the program file is called, which is how a renamed or moved
    // program meets the entry of its former place.
    static QString autostartFile() { return autostartFilePath(u"Velaria 2000"_s); }

    // A file that can't be opened yields a marker text instead of empty bytes, so a failed
    // comparison tells a missing file from an empty one.
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private slots:
    void initTestCase() { isolateUserFolders(m_home); }
    void init()
    {
        m_dialogs = installFakeSeams();
        // The result is ignored on purpose: remove() returns false when there is no entry, which
        // is the usual case.
        QFile::remove(autostartFile());
    }

    // The header's author, e-mail and date reach the labels at once, while the aphorism on show
    // stays that of the old archive until the test ends. The new path is checked twice: in memory
    // after the click, and in the stored settings after closing.
    void choosingAnArchiveShowsItsHeaderButNotItsAphorisms()
    {
        auto form = startViewer();
        ArchiveFixture other;
        other.entries = numberedEntries(5);
        other.author = "Anna Bianchi";
        other.email = "anna@example.org";
        other.packedAt = 45000.0; // 15 March 2023
        const QString otherPath = m_folder->path(u"altro archivio.pak"_s);
        writeArchive(otherPath, other);
        // Queued before the click, because the dialog is asked and answered while mouseClick() is
        // still running.
        m_dialogs->openAnswers << otherPath;

        QTest::mouseClick(ctl<PictureButton>(*form, "ArchiveBtn"), Qt::LeftButton);

        QCOMPARE(m_dialogs->openCaptions, QStringList{u"Scelta archivio velaria"_s});
        QCOMPARE(m_dialogs->openFilters, QStringList{u"Database velaria (*.pak)"_s});
        // The chooser opens in the program's folder, and the comparison includes the trailing
        // slash.
        QCOMPARE(m_dialogs->openFolders, QStringList{m_folder->dir.path() + u'/'});
        QCOMPARE(ctl<QLabel>(*form, "FL")->text(), u"altro archivio.pak"_s);
        QCOMPARE(ctl<QLabel>(*form, "AuL")->text(), u"Anna Bianchi"_s);
        QCOMPARE(ctl<LinkLabel>(*form, "EmL")->text(), u"anna@example.org"_s);
        QCOMPARE(ctl<QLabel>(*form, "PsL")->text(), u"15/03/2023"_s);
        QCOMPARE(ctl<WrapLabel>(*form, "L")->text(), u"\"Vecchio aforisma\""_s);
        QCOMPARE(form->settings().ArchiveFile, otherPath.toStdString());
        form->close();
        QCOMPARE(m_folder->setting("Database velaria"), otherPath.toStdString());
    }

    // Line breaks and tabs in an archive's header would spill over the labels below.
    void headerFieldsStayOnOneLine()
    {
        m_folder = std::make_unique<ProgramFolder>();
        ArchiveFixture fixture;
        fixture.entries = {{"Aforisma", "Autore"}};
        fixture.author = "Anna\nBianchi";
        fixture.email = "anna@\r\nexample.org\t";
        writeArchive(m_folder->archiveFile(), fixture);
        ViewerOptions options;
        options.programFile = m_folder->programFile();
        ViewerWindow form(options);
        form.show();
        form.showSettings();
        QCOMPARE(ctl<QLabel>(form, "AuL")->text(), u"Anna Bianchi"_s);
        // Each control character becomes one space and none is dropped: "\r\n" turns into two
        // spaces and the final tab into one, which is why the expected text ends in a space.
        QCOMPARE(ctl<QLabel>(form, "EmL")->text(), u"anna@  example.org "_s);
        for (const char* name : {"AuL", "EmL"}) {
            auto* label = ctl<QLabel>(form, name);
            // A label's size hint grows with each line of its text, so a line break left in the
            // header would ask for more height than the label has.
            QVERIFY2(label->sizeHint().height() <= label->height(), name);
        }
    }

    // No answer is queued, which the fake dialogs treat as a cancelled choice. The two captions
    // prove that both dialogs did open, so the unchanged values are not just the result of clicks
    // that missed.
    void cancellingEitherDialogChangesNothing()
    {
        auto form = startViewer();
        // A copy, not a reference: a reference to the live settings would be compared with itself
        // below and could not differ.
        const ViewerSettings before = form->settings();
        QTest::mouseClick(ctl<PictureButton>(*form, "ArchiveBtn"), Qt::LeftButton);
        QTest::mouseClick(ctl<PictureButton>(*form, "MidifileBtn"), Qt::LeftButton);
        QCOMPARE(m_dialogs->openCaptions, (QStringList{u"Scelta archivio velaria"_s, u"Scelta file audio"_s}));
        QCOMPARE(ctl<QLabel>(*form, "FL")->text(), u"velaria.pak"_s);
        QCOMPARE(ctl<QLabel>(*form, "AuL")->text(), u"Autore Vecchio"_s);
        QCOMPARE(ctl<QLabel>(*form, "SoundL")->text(), u"music.mid"_s);
        QCOMPARE(form->settings().ArchiveFile, before.ArchiveFile);
        QCOMPARE(form->settings().AudioFile, before.AudioFile);
    }

    // The path is taken over even though reading fails, while the author label keeps the last
    // header that could be read. The user stays on the settings page after the error and can
    // choose again.
    void anUnreadableArchiveKeepsTheOldHeaderButTakesTheNewPath()
    {
        auto form = startViewer();
        const QString bad = m_folder->path(u"rotto.pak"_s);
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("VL2000");
        // Closing flushes the six bytes to disk before the viewer opens the same file. They end
        // before any author could be read, hence the read error.
        file.close();
        m_dialogs->openAnswers << bad;

        QTest::mouseClick(ctl<PictureButton>(*form, "ArchiveBtn"), Qt::LeftButton);

        QCOMPARE(m_dialogs->errors, QStringList{u"Stream read error"_s});
        QCOMPARE(ctl<QLabel>(*form, "FL")->text(), u"rotto.pak"_s);
        QCOMPARE(form->settings().ArchiveFile, bad.toStdString());
        QCOMPARE(ctl<QLabel>(*form, "AuL")->text(), u"Autore Vecchio"_s);
        QCOMPARE(form->currentPage(), int(ViewerWindow::SetupPage));
    }

    // The WAV file is never created here: choosing it needs only the path, of which the label
    // shows the last part and the settings keep the whole.
    void choosingTheMusicChangesOnlyTheName()
    {
        auto form = startViewer();
        const QString wav = m_folder->path(u"brano nuovo.wav"_s);
        m_dialogs->openAnswers << wav;
        QTest::mouseClick(ctl<PictureButton>(*form, "MidifileBtn"), Qt::LeftButton);
        QCOMPARE(m_dialogs->openFilters, QStringList{u"file midi (*.mid);;file wav (*.wav)"_s});
        QCOMPARE(ctl<QLabel>(*form, "SoundL")->text(), u"brano nuovo.wav"_s);
        QCOMPARE(form->settings().AudioFile, wav.toStdString());
    }

    // The guard that keeps music which ended the viewer from being opened at
    // every start goes once the user chooses the music anew, and stays otherwise.
    void choosingTheMusicAnewForgetsTheGuard_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("forgotten");
        QTest::newRow("another file") << u"file"_s << true;
        QTest::newRow("music switched off") << u"off"_s << true;
        QTest::newRow("nothing about the music") << u"seconds"_s << false;
    }

    // Plants the guard file by hand, makes one change on the page and confirms with OK. The row
    // says whether the guard must then be gone.
    void choosingTheMusicAnewForgetsTheGuard()
    {
        QFETCH(QString, change);
        QFETCH(bool, forgotten);
        auto form = startViewer();
        const QString guard = m_folder->path(u"velaria.apertura-musica"_s);
        QFile file(guard);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The guard names the music in use before the change, as bytes in the system's file name
        // encoding, so it has to be written before the page is touched.
        file.write(QFile::encodeName(QString::fromStdString(form->settings().AudioFile)));
        file.close();
        if (change == u"file"_s) {
            m_dialogs->openAnswers << m_folder->path(u"altro.wav"_s);
            QTest::mouseClick(ctl<PictureButton>(*form, "MidifileBtn"), Qt::LeftButton);
        } else if (change == u"off"_s) {
            // CB3 starts ticked, so one click switches the music off.
            QTest::mouseClick(form->findChild<QCheckBox*>(u"CB3"_s), Qt::LeftButton);
        } else {
            // CB2 belongs to the auto-close, so this row confirms the page without touching the
            // music.
            QTest::mouseClick(form->findChild<QCheckBox*>(u"CB2"_s), Qt::LeftButton);
        }
        QTest::mouseClick(form->findChild<QAbstractButton*>(u"OK0Btn"_s), Qt::LeftButton);
        // Checked after OK and before close(), so that the outcome can only come from confirming
        // the page.
        QCOMPARE(QFile::exists(guard), !forgotten);
        form->close();
    }

    // A sign is accepted and a negative number is stored as it is. Text that is no integer leaves
    // the earlier 120 in place and reports one error quoting the text.
    void theSecondsBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("90") << u"90"_s << 90 << QStringList();
        QTest::newRow("signed") << u"-15"_s << -15 << QStringList();
        QTest::newRow("plus") << u"+8"_s << 8 << QStringList();
        QTest::newRow("empty") << QString() << 120 << QStringList{u"'' is not a valid integer value"_s};
        QTest::newRow("letters") << u"dieci"_s << 120 << QStringList{u"'dieci' is not a valid integer value"_s};
    }

    // setText() emits textChanged but not textEdited, so this passes only while the viewer listens
    // to every change of the text, whether typed or set by code.
    void theSecondsBox()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        QFETCH(QStringList, errors);
        auto form = startViewer();
        QCOMPARE(ctl<QLineEdit>(*form, "EdT")->text(), u"120"_s);
        ctl<QLineEdit>(*form, "EdT")->setText(typed);
        QCOMPARE(form->settings().AutoCloseSeconds, stored);
        QCOMPARE(m_dialogs->errors, errors);
    }

    // Each keystroke is taken over at once. Delete leaves an empty box, giving one error and
    // keeping 120; then "9" stores 9 and "0" makes it 90, with no second error.
    void clearingThenTypingStoresTheNewNumber()
    {
        auto form = startViewer();
        ctl<QLineEdit>(*form, "EdT")->setFocus();
        // Without the selection Delete would act on a single character at most, and the box would
        // never be empty.
        ctl<QLineEdit>(*form, "EdT")->selectAll();
        QTest::keyClick(ctl<QLineEdit>(*form, "EdT"), Qt::Key_Delete);
        QCOMPARE(m_dialogs->errors, QStringList{u"'' is not a valid integer value"_s});
        QCOMPARE(form->settings().AutoCloseSeconds, 120);
        QTest::keyClicks(ctl<QLineEdit>(*form, "EdT"), u"90"_s);
        QCOMPARE(form->settings().AutoCloseSeconds, 90);
        QCOMPARE(m_dialogs->errors.size(), 1);
    }

    void theSecondsBoxWearsItsOwnFont()
    {
        auto form = startViewer();
        QCOMPARE(ctl<QLineEdit>(*form, "EdT")->font().family(), u"MS Sans Serif"_s);
        // pixelSize() is -1 for a font sized in points, so this also holds the font to a fixed
        // pixel height, whatever the screen's resolution.
        QCOMPARE(ctl<QLineEdit>(*form, "EdT")->font().pixelSize(), 11);
    }

    void theBoxesSetTheirValues()
    {
        auto form = startViewer();
        QVERIFY(!ctl<HoverCheckBox>(*form, "CB2")->isChecked());
        QTest::mouseClick(ctl<HoverCheckBox>(*form, "CB2"), Qt::LeftButton);
        QVERIFY(form->settings().AutoClose);
        QVERIFY(ctl<HoverCheckBox>(*form, "CB3")->isChecked());
        QTest::mouseClick(ctl<HoverCheckBox>(*form, "CB3"), Qt::LeftButton);
        QVERIFY(!form->settings().PlayMusic);
        // Leaving the page with OK starts the countdown with the new values.
        ctl<QLineEdit>(*form, "EdT")->setText(u"5"_s);
        QTest::mouseClick(ctl<PictureButton>(*form, "OK0Btn"), Qt::LeftButton);
        QVERIFY(ctl<QTimer>(*form, "CloseTimer")->isActive());
        // The box holds seconds and the timer milliseconds: 5 becomes 5000. The countdown runs
        // because CB2 was ticked further up.
        QCOMPARE(ctl<QTimer>(*form, "CloseTimer")->interval(), 5000);
    }

    // The entry appears and vanishes with the click itself; the page is never confirmed here.
    void theStartEntryIsCreatedAndRemoved()
    {
        auto form = startViewer();
        QVERIFY(!ctl<HoverCheckBox>(*form, "CB1")->isChecked());
        QTest::mouseClick(ctl<HoverCheckBox>(*form, "CB1"), Qt::LeftButton);
        QVERIFY(QFile::exists(autostartFile()));
        const QByteArray text = readFile(autostartFile());
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        // The leading line break ties the key to the start of a line, so that a longer key ending
        // in the same word can't match.
        QVERIFY(text.contains("\nType=Application\n"));
        QVERIFY(text.contains("\nName=Velaria 2000\n"));
        QVERIFY(text.contains("\nComment=Velaria 2000\n"));
        QVERIFY(text.contains(QByteArray("\nExec=\"" + m_folder->programFile().toUtf8() + "\"\n")));
        QVERIFY(text.contains(QByteArray("\nPath=" + m_folder->dir.path().toUtf8() + "\n")));
        QVERIFY(text.contains("\nTerminal=false\n"));

        QTest::mouseClick(ctl<HoverCheckBox>(*form, "CB1"), Qt::LeftButton);
        QVERIFY(!QFile::exists(autostartFile()));
        // Removing what is not there is no error.
        ctl<HoverCheckBox>(*form, "CB1")->setChecked(false);
        // Clearing a box that is already clear emits no signal, so the update is called directly
        // to reach the case of a missing file.
        form->updateAutostartEntry();
        QVERIFY(m_dialogs->errors.isEmpty());
    }

    void anExistingStartEntryIsRewrittenForTheMovedProgram()
    {
        // Written before the viewer starts, because the rewriting happens during start-up: the
        // test clicks nothing.
        writeAutostartEntry({u"Velaria 2000"_s, u"Velaria 2000"_s, u"/old/place/velaria"_s, u"/old/place"_s, {}});
        auto form = startViewer(u"velaria moved"_s);
        QVERIFY(ctl<HoverCheckBox>(*form, "CB1")->isChecked());
        const QByteArray text = readFile(autostartFile());
        // The old folder stood in both the program path and the working folder, so this one check
        // covers both.
        QVERIFY(!text.contains("/old/place"));
        QVERIFY(text.contains(QByteArray("\nExec=\"" + m_folder->path(u"velaria moved"_s).toUtf8() + "\"\n")));
    }

    void aStartEntryThatCannotBeWrittenShowsTheError()
    {
        auto form = startViewer();
        // A file where the autostart folder should be.
        const QString folder = autostartFolder();
        // The folder has to go first, since a file can't take the name of an existing folder. With
        // a file in its place neither the folder nor the entry in it can be created.
        QDir(folder).removeRecursively();
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        QTest::mouseClick(ctl<HoverCheckBox>(*form, "CB1"), Qt::LeftButton);
        QCOMPARE(m_dialogs->errors, QStringList{u"Write error."_s});
        // No entry was written, and the box says so.
        QVERIFY(!QFile::exists(autostartFile()));
        QVERIFY(!ctl<HoverCheckBox>(*form, "CB1")->isChecked());

        // Once the folder can be made, the next click writes the entry and ticks the box.
        QFile::remove(folder);
        QTest::mouseClick(ctl<HoverCheckBox>(*form, "CB1"), Qt::LeftButton);
        // Still the single error of the first try: the second click added none. It also recreates
        // the folder that this test removed.
        QCOMPARE(m_dialogs->errors, QStringList{u"Write error."_s});
        QVERIFY(QFile::exists(autostartFile()));
        QVERIFY(ctl<HoverCheckBox>(*form, "CB1")->isChecked());
    }

    // Either key alone must count as switched off, so each has its own row.
    void anEntrySwitchedOffOnTheDesktopStaysOff_data()
    {
        QTest::addColumn<QByteArray>("switchOff");
        QTest::newRow("Hidden") << QByteArray("Hidden=true\n");
        QTest::newRow("GNOME") << QByteArray("X-GNOME-Autostart-enabled=false\n");
    }

    void anEntrySwitchedOffOnTheDesktopStaysOff()
    {
        QFETCH(QByteArray, switchOff);
        // QFile does not create missing folders, so the path is made before the entry is written
        // by hand.
        QDir().mkpath(autostartFolder());
        const QByteArray disabled
            = "[Desktop Entry]\nType=Application\nName=Velaria 2000\nExec=\"/vecchio/velaria\"\n" + switchOff;
        QFile file(autostartFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(disabled);
        file.close();

        auto form = startViewer();
        auto* box = form->findChild<QCheckBox*>(u"CB1"_s);
        QVERIFY(!box->isChecked());
        form->close();
        // Compared byte for byte: neither starting nor closing may touch a switched-off entry, not
        // even to correct its old program path as is done for an active one.
        QCOMPARE(readFile(autostartFile()), disabled);

        // Switching it on writes a clean entry; switching it off removes it.
        form = startViewer();
        // The assignment above destroyed the first viewer and its boxes, so the pointer has to be
        // fetched again.
        box = form->findChild<QCheckBox*>(u"CB1"_s);
        QTest::mouseClick(box, Qt::LeftButton);
        const QByteArray clean = readFile(autostartFile());
        QVERIFY(clean.contains(QByteArray("Exec=\"" + form->programFile().toUtf8() + "\"\n")));
        QVERIFY(!clean.contains("Hidden"));
        QVERIFY(!clean.contains("X-GNOME"));
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!QFile::exists(autostartFile()));
        form->close();
    }

    // "secondi" reads as one line with the seconds box: its text is centred on the box's.
    void secondsCaptionStandsLevelWithItsBox()
    {
        auto form = startViewer();
        const auto* seconds = form->findChild<QLineEdit*>(u"EdT"_s);
        const auto* caption = form->findChild<QLabel*>(u"L03"_s);
        QCOMPARE(caption->text(), u"secondi"_s);
        QVERIFY(caption->alignment().testFlag(Qt::AlignVCenter));
        const double boxCentre = seconds->geometry().top() + seconds->height() / 2.0;
        const double captionCentre = caption->geometry().top() + caption->height() / 2.0;
        // The centre is the top plus half the height, so an odd height gives a half pixel. A box
        // at 100 with height 21 centres on 110.5, a caption at 103 with height 16 on 111; the gap
        // of 0.5 is within the one pixel allowed.
        QVERIFY2(qAbs(boxCentre - captionCentre) <= 1.0, qPrintable(u"%1 %2"_s.arg(boxCentre).arg(captionCentre)));
        // Beside the box, not over it.
        QCOMPARE(caption->geometry().left(), 246);
        QVERIFY(caption->geometry().left() > seconds->geometry().right());
        form->close();
    }

    // Follows two values from the widgets to the stored settings, with OK as the step that writes
    // them.
    void confirmingThePageSavesTheSettings()
    {
        auto form = startViewer();
        QTest::mouseClick(form->findChild<QCheckBox*>(u"CB2"_s), Qt::LeftButton);
        auto* seconds = form->findChild<QLineEdit*>(u"EdT"_s);
        seconds->selectAll();
        QTest::keyClicks(seconds, u"75"_s);
        // Nothing is stored yet although both values were already changed on the page; only then
        // does the later check prove that OK did the saving.
        QCOMPARE(m_folder->setting("Chiudi automaticamente"), std::string("<missing>"));

        QTest::mouseClick(form->findChild<QAbstractButton*>(u"OK0Btn"_s), Qt::LeftButton);
        QCOMPARE(form->currentPage(), int(ViewerWindow::MainPage));
        QCOMPARE(m_folder->setting("Chiudi automaticamente"), std::string("1"));
        QCOMPARE(m_folder->setting("Chiudi automaticamente dopo"), std::string("75"));
        QVERIFY(m_dialogs->errors.isEmpty());
        form->close();
    }
};

// Builds the application object that widgets need, then runs the private slots in the order they
// are declared, with init() before each test.
QTEST_MAIN(TestSettingsPage)
#include "tst_settings_page.moc"
