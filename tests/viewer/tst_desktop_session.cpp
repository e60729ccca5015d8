// The real program in a desktop session: a logout, a hang-up or Ctrl+C ends
// it through its closing steps, and a start without a display ends with one
// clear line.

#include "display_guard.h"
#include "viewer_fixture.h"

#include <csignal>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;

// Each test runs a fresh copy of the program as a child process and judges it from outside, by its
// exit status, its standard error and the files it leaves behind.
class TestDesktopSession : public QObject
{
    Q_OBJECT

private:
    // One home serves all tests and rows, so a file written there by one run is still there for
    // the next unless a test removes it.
    QTemporaryDir m_home;

    // A copy of the program in a folder of its own, so its settings file is ours to read.
    static bool copyProgram(const QTemporaryDir& folder)
    {
        const QString built = QStringLiteral(VELARIA_BIN_DIR) + u"/velaria"_s;
        // QFile::copy refuses to overwrite, so the target folder must not hold a copy yet; it also
        // carries over the permissions that let the copy run.
        return QFile::copy(built, folder.filePath(u"velaria"_s));
    }

private slots:
    void initTestCase()
    {
        isolateUserFolders(m_home);
        // A skip in initTestCase skips all the tests of the class, so they don't fail one by one
        // at the copy.
        if (!QFile::exists(QStringLiteral(VELARIA_BIN_DIR) + u"/velaria"_s))
            QSKIP("the velaria program is not built");
    }

    void aStopSignalRunsTheClosingSteps_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<bool>("withArchive");
        QTest::newRow("SIGTERM") << SIGTERM << true;
        QTest::newRow("SIGHUP") << SIGHUP << true;
        QTest::newRow("SIGINT") << SIGINT << true;
        // The missing archive's error box holds up the window while it is being made.
        QTest::newRow("SIGTERM at the start-up error box") << SIGTERM << false;
    }

    void aStopSignalRunsTheClosingSteps()
    {
        QFETCH(int, signalNumber);
        QFETCH(bool, withArchive);
        QTemporaryDir folder;
        QVERIFY(copyProgram(folder));
        // Without velaria.pak beside it the program meets the missing archive, which is what the
        // last row is about.
        if (withArchive)
            writeArchive(folder.filePath(u"velaria.pak"_s), {numberedEntries(3)});
        const QString settings = folder.filePath(u"velaria.INI"_s);
        QFile ini(settings);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The position and the automatic closing time are left out on purpose: finding them after
        // the run proves that the program wrote them. The music setting is there to show that a
        // value already present survives.
        ini.write("[Impostazioni]\nSfondo=\nRiproduci musica=0\n");
        ini.close();
        // Written once the first frame is up (or a second after an error box held it up),
        // which is after the signals are caught.
        const QString userStore = m_home.path() + u"/config/Quorvan/Velaria 2000.conf"_s;
        // A store left by an earlier row would end the wait below at once, and the signal could
        // then arrive before the program catches it.
        QFile::remove(userStore);

        QProcess viewer;
        // A failed check returns from the function at once, so the guard ends a child that still
        // runs. Declared after the process and the folder, it acts before either is destroyed.
        const auto stop = qScopeGuard([&viewer] {
            if (viewer.state() != QProcess::NotRunning) {
                viewer.kill();
                viewer.waitForFinished();
            }
        });
        viewer.setProcessEnvironment(isolatedProgramEnvironment());
        viewer.start(folder.filePath(u"velaria"_s), {});
        QVERIFY(viewer.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(userStore), 10000);

        QCOMPARE(::kill(pid_t(viewer.processId()), signalNumber), 0);
        QVERIFY(viewer.waitForFinished(10000));
        // A process killed by the default action of a signal reports CrashExit, so NormalExit
        // shows that the signal was caught.
        QCOMPARE(viewer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(viewer.exitCode(), 0);

        const IniFile saved(settings.toStdString());
        // The fallback is an empty string, so a size above zero means that the key was written.
        QVERIFY(saved.ReadString("Generale", "Posizione", "").size() > 0);
        QCOMPARE(saved.ReadString("Impostazioni", "Chiudi automaticamente dopo", ""), std::string("120"));
        QCOMPARE(saved.ReadString("Impostazioni", "Riproduci musica", ""), std::string("0"));
    }

    void withoutADisplayOneLineAndStatusOne_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("display");
        QTest::newRow("no DISPLAY") << u"xcb"_s << QString();
        QTest::newRow("no X server behind DISPLAY") << u"xcb"_s << u":9417"_s;
        // An empty column leaves its variable unset, so here Qt picks the platform by itself.
        QTest::newRow("platform left to Qt") << QString() << QString();
    }

    void withoutADisplayOneLineAndStatusOne()
    {
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QTemporaryDir folder;
        QVERIFY(copyProgram(folder));

        QProcessEnvironment env = isolatedProgramEnvironment();
        // The variables are cleared first so that the display of the session running the tests
        // can't leak into the child.
        env.remove(u"WAYLAND_DISPLAY"_s);
        env.remove(u"DISPLAY"_s);
        env.remove(u"QT_QPA_PLATFORM"_s);
        if (!platform.isEmpty())
            env.insert(u"QT_QPA_PLATFORM"_s, platform);
        if (!display.isEmpty())
            env.insert(u"DISPLAY"_s, display);
        QProcess viewer;
        viewer.setProcessEnvironment(env);
        viewer.start(folder.filePath(u"velaria"_s), {});
        QVERIFY(viewer.waitForFinished(20000));

        QCOMPARE(viewer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(viewer.exitCode(), 1);
        // The whole of standard error is compared, so one extra line from Qt or the program fails
        // the test.
        QCOMPARE(
            QString::fromLocal8Bit(viewer.readAllStandardError()), DisplayGuard::noDisplayText(u"velaria"_s) + u'\n');
        // Nothing was started: no settings file, no single-instance claim.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"velaria"_s});
        QVERIFY(!QFile::exists(m_home.path() + u"/runtime/Velaria_2000.socket"_s));
    }

    // The line comes before the application and its catalogues: it still
    // speaks the session's language.
    void theNoDisplayLineSpeaksTheSessionsLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("line");
        const QString italian
            = u"velaria: nessuno schermo grafico disponibile: il programma va avviato in una sessione grafica\n"_s;
        QTest::newRow("Italian") << u"it_IT.UTF-8"_s << italian;
        // The C locale names no language and gets the Italian text, as the Italian row does; the
        // English row is the one that shows a change of language.
        QTest::newRow("no language") << u"C"_s << italian;
        QTest::newRow("English")
            << u"en_US.UTF-8"_s
            << u"velaria: no graphical display available: the program must be started in a graphical session\n"_s;
    }

    void theNoDisplayLineSpeaksTheSessionsLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, line);
        QTemporaryDir folder;
        QVERIFY(copyProgram(folder));
        QProcessEnvironment env = isolatedProgramEnvironment();
        // LANGUAGE, LC_ALL and LC_MESSAGES take precedence over LANG for messages, so one left
        // over from the session would override the row's language.
        for (const QString& name : {u"WAYLAND_DISPLAY"_s, u"DISPLAY"_s, u"LANGUAGE"_s, u"LC_ALL"_s, u"LC_MESSAGES"_s})
            env.remove(name);
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        env.insert(u"LANG"_s, lang);
        QProcess viewer;
        viewer.setProcessEnvironment(env);
        viewer.start(folder.filePath(u"velaria"_s), {});
        QVERIFY(viewer.waitForFinished(20000));
        QCOMPARE(viewer.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(viewer.readAllStandardError()), line);
    }
};

// The .moc file has to be included below because the Q_OBJECT class is defined in a source file
// and not in a header.
QTEST_MAIN(TestDesktopSession)
#include "tst_desktop_session.moc"
