// Both programs started on a graphical platform that does not exist: one line
// naming the plugin asked for (not a missing display), status 1, nothing done.

#include "display_guard.h"
#include "user_folders.h"

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

// Runs a copied program once per data row, asking for a made-up platform plugin, "fantasma", and
// checks how it fails. Each row gives the program, the LANG value, the way the plugin is requested
// and the start of the expected message. The exit, standard error and the copy's folder are then
// checked in turn. A program missing from the build folder skips its rows instead of failing them.
class TestDisplayGuard : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

private slots:
    void initTestCase() { isolateUserFolders(m_home); }

    void anUnknownPlatformPluginIsNamed_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("byArgument");
        QTest::addColumn<QString>("line");
        const QString italian = u": impossibile caricare il modulo di piattaforma grafica \"fantasma\" (scelto con "
                                u"QT_QPA_PLATFORM o -platform): non esiste; quelli disponibili sono: "_s;
        const QString english = u": cannot load the graphical platform plugin \"fantasma\" (chosen with "
                                u"QT_QPA_PLATFORM or -platform): there is none; those available are: "_s;
        QTest::newRow("viewer") << u"velaria"_s << u"it_IT.UTF-8"_s << false << italian;
        QTest::newRow("viewer, no language") << u"velaria"_s << u"C"_s << false << italian;
        QTest::newRow("viewer, English") << u"velaria"_s << u"en_US.UTF-8"_s << false << english;
        QTest::newRow("viewer, -platform") << u"velaria"_s << u"C"_s << true << italian;
        QTest::newRow("editor") << u"vledit"_s << u"C"_s << false << italian;
        QTest::newRow("editor, English") << u"vledit"_s << u"en_US.UTF-8"_s << false << english;
    }

    void anUnknownPlatformPluginIsNamed()
    {
        QFETCH(QString, program);
        QFETCH(QString, lang);
        QFETCH(bool, byArgument);
        QFETCH(QString, line);
        const QString built = QStringLiteral(VELARIA_BIN_DIR) + u'/' + program;
        if (!QFile::exists(built))
            QSKIP("the program is not built");
        // A copy in a folder of its own: nothing may appear beside it.
        QTemporaryDir folder;
        QVERIFY(QFile::copy(built, folder.filePath(program)));
        QProcessEnvironment env = isolatedProgramEnvironment();
        // The first three outrank LANG in choosing the message language, so an inherited one could
        // override the row's value. QT_QPA_PLATFORM goes too, leaving the argument as the only
        // request in the -platform row.
        for (const QString& name : {u"LANGUAGE"_s, u"LC_ALL"_s, u"LC_MESSAGES"_s, u"QT_QPA_PLATFORM"_s})
            env.remove(name);
        env.insert(u"LANG"_s, lang);
        QStringList arguments;
        if (byArgument)
            arguments << u"-platform"_s << u"fantasma"_s;
        else
            env.insert(u"QT_QPA_PLATFORM"_s, u"fantasma"_s);
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(folder.filePath(program), arguments);
        QVERIFY(process.waitForFinished(20000));
        // Comes before the exit code, which means nothing after a crash.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QString said = QString::fromUtf8(process.readAllStandardError());
        // The list of plugins depends on the Qt installation, so only the text before it is
        // compared in full. A single newline, at the very end, rules out any further line.
        QVERIFY2(said.startsWith(program + line) && said.endsWith(u'\n') && said.count(u'\n') == 1, qPrintable(said));
        // The plugins there are, as Qt names them.
        QVERIFY2(said.contains(u"offscreen"_s), qPrintable(said));
        // Hidden files are listed too, so a leftover dot file also fails the row.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{program});
    }
};

// Creates only a QCoreApplication, so the test itself needs no display.
QTEST_GUILESS_MAIN(TestDisplayGuard)
#include "tst_display_guard.moc"
