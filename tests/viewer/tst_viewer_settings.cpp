// The settings file: every key read with its default and encoding at start,
// and all nine written back at exit, through the real window.

#include "fx_image.h"
#include "viewer_fixture.h"
#include "viewer_session.h"
#include "viewer_window.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Most tests go round once: write a settings file or none, start and close the viewer, then read
// the file back. What is written shows how a value was understood, since limits and defaults are
// applied on the way in. The exceptions look at the session or at the window's memory directly.
class TestViewerSettings : public QObject
{
    Q_OBJECT

private:
    // Given to isolateUserFolders once, before any viewer starts, and kept for the whole run.
    QTemporaryDir m_home;
    FakeDialogs* m_dialogs = nullptr;

    // Starts and closes the viewer on the given settings file contents.
    void runOnce(const ProgramFolder& folder)
    {
        // The settings are read as the window is built and written as it closes. The window is
        // also destroyed before this returns, so the caller finds the finished file.
        ViewerOptions options;
        options.programFile = folder.programFile();
        ViewerWindow form(options);
        form.show();
        form.close();
    }

private slots:
    void initTestCase() { isolateUserFolders(m_home); }
    // A fixed clock and a fixed draw make the defaults predictable: 17 is the effect wherever the
    // tests expect a random one.
    void init() { m_dialogs = installFakeSeams(QDateTime(QDate(2024, 3, 5), QTime(9, 0)), 17); }

    // An installed viewer whose user has no home folder has no settings file: it
    // runs on the defaults, says once that nothing is kept, and writes nowhere.
    void withoutAHomeFolderNothingIsKeptAndThatIsSaidOnce()
    {
        ProgramFolder folder;
        ProgramPlaces places = ProgramPlacesFor(folder.programFile().toStdString());
        places.installed = true;
        // An installed program with an empty settings path is how a missing home folder looks to
        // the session.
        places.settingsFile.clear();
        ViewerSession session(places);
        // The argument is the effect to use when none is stored, so 3 comes back below.
        session.loadSettings(3);
        QCOMPARE(session.settings().AutoCloseSeconds, 120);
        QCOMPARE(session.settings().Effect, 3);
        // The first save reports by throwing. QFAIL is reached just when nothing was thrown, and
        // it ends the test.
        try {
            session.saveSettings();
            QFAIL("no message");
        } catch (const std::exception& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                u"Impossibile salvare le impostazioni: non c'è una cartella personale in cui conservarle."_s);
        }
        // Outside the try block on purpose: a second exception would fail the test, so this save
        // has to be silent.
        session.saveSettings();
        // No file may have been left beside the program instead.
        QCOMPARE(QDir(folder.dir.path()).entryList(QDir::Files), QStringList());
    }

    void withoutAFileEveryDefaultIsWritten()
    {
        ProgramFolder folder;
        runOnce(folder);
        // Ends with a separator, as the file names are appended to it directly.
        const std::string f = folder.folder();
        QCOMPARE(folder.setting("Chiudi automaticamente"), std::string("0"));
        QCOMPARE(folder.setting("Chiudi automaticamente dopo"), std::string("120"));
        QCOMPARE(folder.setting("Database velaria"), f + "velaria.pak");
        QCOMPARE(folder.setting("Riproduci musica"), std::string("1"));
        QCOMPARE(folder.setting("File audio"), f + "music.mid");
        QCOMPARE(folder.setting("Sfondo"), std::string("artistic"));
        QCOMPARE(folder.setting("Sfondo casuale"), std::string("0"));
        QCOMPARE(folder.setting("Effetto"), std::string("17")); // the random draw
        QCOMPARE(folder.setting("Pizels"), std::string("5"));
        QCOMPARE(IniFile(folder.settingsFile().toStdString()).ReadString("Generale", "Posizione", ""),
            std::string("0 238 429 324 421"));

        // The nine keys, in their order, and nothing else in the section.
        QFile file(folder.settingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList keys;
        // Set again at each section header, so keys of other sections, such as Posizione under
        // Generale, are not collected.
        bool inSection = false;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith('['))
                inSection = line.trimmed() == "[Impostazioni]";
            else if (inSection && line.contains('='))
                keys << QString::fromUtf8(line.left(line.indexOf('=')));
        }
        QCOMPARE(keys,
            (QStringList{u"Chiudi automaticamente"_s, u"Chiudi automaticamente dopo"_s, u"Database velaria"_s,
                u"Riproduci musica"_s, u"File audio"_s, u"Sfondo"_s, u"Sfondo casuale"_s, u"Effetto"_s, u"Pizels"_s}));
    }

    // Text that is not a number, or does not fit 32 bits, gives the default; hexadecimal with 0x
    // is accepted. What is read may then be limited, and the limited value is what gets written.
    void oddValuesRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("seconds abc") << QByteArray("Chiudi automaticamente dopo") << QByteArray("abc")
                                     << QByteArray("120");
        // 0x3C is 3 * 16 + 12 = 60, whereas a bare 0x has no digits and falls back to 120.
        QTest::newRow("seconds 0x3C") << QByteArray("Chiudi automaticamente dopo") << QByteArray("0x3C")
                                      << QByteArray("60");
        QTest::newRow("seconds 0x") << QByteArray("Chiudi automaticamente dopo") << QByteArray("0x")
                                    << QByteArray("120");
        // Kept as it stands: a negative number of seconds is no reading error, it just gives no
        // countdown.
        QTest::newRow("seconds negative")
            << QByteArray("Chiudi automaticamente dopo") << QByteArray("-7") << QByteArray("-7");
        QTest::newRow("seconds huge") << QByteArray("Chiudi automaticamente dopo") << QByteArray("2147483647")
                                      << QByteArray("2147483647");
        // One more than the largest 32-bit integer, so it counts as unreadable and becomes 120.
        QTest::newRow("seconds past 32 bits")
            << QByteArray("Chiudi automaticamente dopo") << QByteArray("2147483648") << QByteArray("120");
        // Any number other than 0 would read as on here, and on is written as 1.
        QTest::newRow("music 2") << QByteArray("Riproduci musica") << QByteArray("2") << QByteArray("1");
        QTest::newRow("music 0") << QByteArray("Riproduci musica") << QByteArray("0") << QByteArray("0");
        QTest::newRow("music abc") << QByteArray("Riproduci musica") << QByteArray("abc") << QByteArray("1");
        QTest::newRow("auto-close 0x1") << QByteArray("Chiudi automaticamente") << QByteArray("0x1") << QByteArray("1");
        // An empty skin name is a value of its own and is not replaced by the default, unlike an
        // empty path.
        QTest::newRow("empty skin") << QByteArray("Sfondo") << QByteArray("") << QByteArray("");
        QTest::newRow("skin name") << QByteArray("Sfondo") << QByteArray("blu notte") << QByteArray("blu notte");
        QTest::newRow("random skin") << QByteArray("Sfondo casuale") << QByteArray("1") << QByteArray("1");
        QTest::newRow("archive with blanks")
            << QByteArray("Database velaria") << QByteArray("/tmp/my folder/an archive.pak")
            << QByteArray("/tmp/my folder/an archive.pak");
        QTest::newRow("audio with blanks")
            << QByteArray("File audio") << QByteArray("/a b/c d.mid") << QByteArray("/a b/c d.mid");
        QTest::newRow("audio non-ASCII") << QByteArray("File audio") << QByteArray("/musica/perché.mid")
                                         << QByteArray("/musica/perché.mid");
        QTest::newRow("effect 41") << QByteArray("Effetto") << QByteArray("41") << QByteArray("41");
        QTest::newRow("effect 42") << QByteArray("Effetto") << QByteArray("42") << QByteArray("41");
        QTest::newRow("effect 200") << QByteArray("Effetto") << QByteArray("200") << QByteArray("41");
        // The effect is first reduced to a byte and then limited to 41. So 256 becomes 0 and stays
        // 0, while -1 becomes 255 and ends at 41.
        QTest::newRow("effect 256") << QByteArray("Effetto") << QByteArray("256") << QByteArray("0");
        QTest::newRow("effect -1") << QByteArray("Effetto") << QByteArray("-1") << QByteArray("41");
        QTest::newRow("effect abc") << QByteArray("Effetto") << QByteArray("abc") << QByteArray("17");
        QTest::newRow("blocks 0") << QByteArray("Pizels") << QByteArray("0") << QByteArray("2");
        QTest::newRow("blocks 1") << QByteArray("Pizels") << QByteArray("1") << QByteArray("2");
        // Block sizes are reduced to a byte too, with 2 as the least: 256 becomes 0 and is raised
        // to 2, and 300 becomes 300 - 256 = 44.
        QTest::newRow("blocks 256") << QByteArray("Pizels") << QByteArray("256") << QByteArray("2");
        QTest::newRow("blocks 300") << QByteArray("Pizels") << QByteArray("300") << QByteArray("44");
        QTest::newRow("blocks 0x0A") << QByteArray("Pizels") << QByteArray("0x0A") << QByteArray("10");
    }

    void oddValuesRoundTrip()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, written);
        ProgramFolder folder;
        // The comment line and the foreign section surround the tested key, to show that saving
        // edits the file and does not rebuild it.
        folder.writeSettings("; kept\n[Impostazioni]\n" + key + "=" + stored + "\n[Altro]\nChiave=valore\n");
        runOnce(folder);
        QCOMPARE(QByteArray::fromStdString(folder.setting(key.constData())), written);
        // Lines the viewer does not own stay.
        QCOMPARE(IniFile(folder.settingsFile().toStdString()).ReadString("Altro", "Chiave", ""), std::string("valore"));
        // The comment must also keep its place at the very top, ahead of the section.
        QVERIFY(readFile(folder.settingsFile()).startsWith("; kept\n"));
    }

    void blankPathsGiveTheDefaults_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("archive") << QByteArray("Database velaria") << u"velaria.pak"_s;
        QTest::newRow("audio") << QByteArray("File audio") << u"music.mid"_s;
    }

    void blankPathsGiveTheDefaults()
    {
        QFETCH(QByteArray, key);
        QFETCH(QString, fileName);
        // Nothing, blanks, and a tab with a blank all count as no path. A new folder for each
        // keeps one run's saved default from being read by the next.
        for (const QByteArray& blank : {QByteArray(""), QByteArray("    "), QByteArray("\t ")}) {
            ProgramFolder folder;
            folder.writeSettings("[Impostazioni]\n" + key + "=" + blank + "\n");
            runOnce(folder);
            QCOMPARE(QString::fromStdString(folder.setting(key.constData())), folder.path(fileName));
        }
    }

    void valuesReadAreTheValuesInMemory()
    {
        ProgramFolder folder;
        // Section and key names are in a different case and one equals sign has blanks around it;
        // the values must be found all the same.
        folder.writeSettings("[impostazioni]\nCHIUDI AUTOMATICAMENTE=1\nchiudi automaticamente dopo = 0x3C\n"
                             "Effetto=12\nPizels=7\n");
        ViewerOptions options;
        options.programFile = folder.programFile();
        ViewerWindow form(options);
        // The window is neither shown nor closed: the constructor alone has to bring the values
        // in, down to the effect and block size held by the image.
        QVERIFY(form.settings().AutoClose);
        QCOMPARE(form.settings().AutoCloseSeconds, 60);
        QCOMPARE(ctl<FxImage>(form, "FxImage")->effect(), 12);
        QCOMPARE(ctl<FxImage>(form, "FxImage")->boxWidth(), 7);
    }

    void theEffectDrawnAtRandomIsKeptFromTheFirstExitOn()
    {
        ProgramFolder folder;
        runOnce(folder);
        QCOMPARE(folder.setting("Effetto"), std::string("17"));
        // The next draw would be 5. If the second start drew again instead of reading the stored
        // effect, the file would change from 17 to 5.
        installFakeSeams(QDateTime(QDate(2024, 3, 6), QTime(9, 0)), 5);
        runOnce(folder);
        QCOMPARE(folder.setting("Effetto"), std::string("17"));
    }

private:
    static QByteArray readFile(const QString& path)
    {
        // A file that cannot be opened gives empty contents, so a check on how it starts fails and
        // does not pass by accident.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Makes this a test program of its own, with its own QApplication, separate from the page tests.
QTEST_MAIN(TestViewerSettings)
#include "tst_viewer_settings.moc"
