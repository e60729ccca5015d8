// How a dock matches a running program to its launcher: the installed desktop
// entry is named as the program names itself, and its StartupWMClass is the
// class the program's window really gets on X11.

#include "editor_identity.h"
#include "user_folders.h"
#include "viewer_texts.h"
#include "x_server.h"

#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The value of a key in the main group of a desktop entry.
QString entryValue(const QString& entryFile, const QString& key)
{
    QFile file(entryFile);
    if (!file.open(QIODevice::ReadOnly))
        return u"<missing>"_s;
    bool inMainGroup = false;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith('['))
            inMainGroup = line == "[Desktop Entry]";
        else if (inMainGroup && line.startsWith(QByteArray(key.toUtf8() + '=')))
            return QString::fromUtf8(line.mid(key.size() + 1));
    }
    return {};
}

} // namespace

class TestDesktopNames : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<XServer> m_server;

private slots:
    void initTestCase()
    {
        isolateUserFolders(m_home);
        m_server = std::make_unique<XServer>();
        QVERIFY2(!m_server->display().isEmpty(), "Xvfb did not start");
    }

    void theWindowClassIsTheEntrysStartupWMClass_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("desktopEntry"); // the name the program gives itself
        QTest::addColumn<QByteArray>("settings");
        QTest::newRow("velaria") << u"velaria"_s << ViewerTexts::kDesktopEntry
                                 << QByteArray("[Impostazioni]\nChiudi automaticamente=0\nRiproduci musica=0\n");
        QTest::newRow("vledit") << u"vledit"_s << EditorIdentity::kDesktopEntry << QByteArray();
    }

    void theWindowClassIsTheEntrysStartupWMClass()
    {
        QFETCH(QString, program);
        QFETCH(QString, desktopEntry);
        QFETCH(QByteArray, settings);
        const QString entry = QStringLiteral(VELARIA_ASSETS_DIR "/desktop/") + desktopEntry + u".desktop"_s;
        QVERIFY2(QFile::exists(entry), qPrintable(entry));
        QCOMPARE(entryValue(entry, u"Exec"_s).section(u' ', 0, 0), program);
        const QString wmClass = entryValue(entry, u"StartupWMClass"_s);
        QVERIFY(!wmClass.isEmpty());

        // A portable copy in a folder of its own, whose settings file is ours.
        QTemporaryDir folder;
        QVERIFY(QFile::copy(QStringLiteral(VELARIA_BIN_DIR "/") + program, folder.filePath(program)));
        QFile ini(folder.filePath(program + u".INI"_s));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(settings);
        ini.close();

        QProcess running;
        const auto stop = qScopeGuard([&running] {
            running.terminate();
            if (!running.waitForFinished(10000)) {
                running.kill();
                running.waitForFinished();
            }
        });
        QProcessEnvironment env = isolatedProgramEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        env.insert(u"DISPLAY"_s, QString::fromLatin1(m_server->display()));
        running.setProcessEnvironment(env);
        running.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        running.start(folder.filePath(program), {});
        QVERIFY(running.waitForStarted());

        const XReader x(m_server->display());
        QVERIFY(x.connected());
        QList<xcb_window_t> windows;
        QTRY_VERIFY_WITH_TIMEOUT(!(windows = x.shownWindowsOf(running.processId())).isEmpty(), 20000);
        for (xcb_window_t window : windows) {
            // WM_CLASS holds the instance and the class, each ended by a NUL.
            const QList<QByteArray> names = x.property(window, "WM_CLASS").split('\0');
            QCOMPARE(names.size(), 3);
            QCOMPARE(QString::fromUtf8(names.at(0)), program);
            QCOMPARE(QString::fromUtf8(names.at(1)), wmClass);
        }
    }
};

QTEST_GUILESS_MAIN(TestDesktopNames)
#include "tst_desktop_names.moc"
