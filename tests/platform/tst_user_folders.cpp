// Where the user's own files go: only ever into absolute folders, whatever
// relative values the XDG variables hold, and never into the current folder.

#include "application.h"
#include "autostart.h"
#include "user_store.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Sets XDG variables to relative values and checks that the resulting paths are still absolute,
// that files land below the home folder and that the current folder stays empty. These variables
// are remembered once at the start, cleared before each test function and data row, and put back
// after it. The tests run with an empty work folder as the current one, so a relative path that
// was followed would leave something there to find.
const char* const kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
    "XDG_RUNTIME_DIR", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS"};

} // namespace

class TestUserFolders : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Holds only the variables that were set at the start; a name missing here has to be unset
    // again in cleanup(), not set to an empty value.
    QMap<QByteArray, QByteArray> m_saved;
    QString m_startFolder;

    // Just the path; init() creates the folder anew for each test.
    QString home() const { return m_root.filePath(u"home"_s); }
    QString work() const { return m_root.filePath(u"work"_s); }

private slots:
    void initTestCase()
    {
        // Has to be read before init() first changes the current folder.
        m_startFolder = QDir::currentPath();
        for (const char* name : kVariables)
            if (qEnvironmentVariableIsSet(name))
                m_saved.insert(name, qgetenv(name));
    }

    void init()
    {
        // Removes the root folder itself as well; the mkpath() calls bring it back, so no test
        // sees files of an earlier one.
        QDir(m_root.path()).removeRecursively();
        QVERIFY(QDir().mkpath(home()) && QDir().mkpath(work()));
        QVERIFY(QDir::setCurrent(work()));
        // HOME is in the list too, so it has to be set after this loop.
        for (const char* name : kVariables)
            qunsetenv(name);
        qputenv("HOME", home().toUtf8());
    }

    void cleanup()
    {
        // Leaves the work folder before the next init() deletes it.
        QDir::setCurrent(m_startFolder);
        for (const char* name : kVariables)
            m_saved.contains(name) ? qputenv(name, m_saved.value(name)) : qunsetenv(name);
    }

    void relativeXdgFoldersCountAsUnset_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        // The variable's value after the call; for lists of folders, what is left of the list.
        QTest::addColumn<QByteArray>("kept"); // empty: unset
        QTest::newRow("config, relative") << QByteArray("XDG_CONFIG_HOME") << QByteArray("conf") << QByteArray();
        QTest::newRow("config, dot") << QByteArray("XDG_CONFIG_HOME") << QByteArray("./conf") << QByteArray();
        QTest::newRow("config, absolute") << QByteArray("XDG_CONFIG_HOME") << QByteArray("/c") << QByteArray("/c");
        QTest::newRow("data, relative") << QByteArray("XDG_DATA_HOME") << QByteArray("d") << QByteArray();
        QTest::newRow("cache, relative") << QByteArray("XDG_CACHE_HOME") << QByteArray("c") << QByteArray();
        QTest::newRow("state, relative") << QByteArray("XDG_STATE_HOME") << QByteArray("s") << QByteArray();
        QTest::newRow("runtime, relative") << QByteArray("XDG_RUNTIME_DIR") << QByteArray("r") << QByteArray();
        // Of the five entries, "rel", the empty one and "x/y" are dropped; the two absolute ones
        // stay in their order, joined again by a colon.
        QTest::newRow("data folders, some relative")
            << QByteArray("XDG_DATA_DIRS") << QByteArray("rel:/usr/share::x/y:/opt/share")
            << QByteArray("/usr/share:/opt/share");
        // When no entry is left, the variable is removed altogether and not kept as an empty list.
        QTest::newRow("config folders, all relative")
            << QByteArray("XDG_CONFIG_DIRS") << QByteArray("a:b") << QByteArray();
    }

    void relativeXdgFoldersCountAsUnset()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, kept);
        qputenv(variable.constData(), value);
        ignoreRelativeXdgFolders();
        // Checked apart from the value, because an unset variable and an empty one compare as
        // equal in the next line.
        QCOMPARE(qEnvironmentVariableIsSet(variable.constData()), !kept.isEmpty());
        QCOMPARE(qgetenv(variable.constData()), kept);
        for (const auto location : {QStandardPaths::GenericConfigLocation, QStandardPaths::GenericDataLocation,
                 QStandardPaths::GenericCacheLocation})
            QVERIFY(QDir::isAbsolutePath(QStandardPaths::writableLocation(location)));
    }

    // The start-at-login entry and the user store follow the same rule on their
    // own, without the environment mended first.
    void aRelativeXdgConfigHomeSendsEverythingHome()
    {
        // ignoreRelativeXdgFolders() is deliberately not called here, so the functions below meet
        // the relative value themselves.
        qputenv("XDG_CONFIG_HOME", "conf");
        const QString config = home() + u"/.config"_s;
        QCOMPARE(autostartFolder(), config + u"/autostart"_s);
        writeAutostartEntry({u"Prova"_s, u"Prova"_s, u"/a/prova"_s, u"/a"_s, {}});
        QVERIFY(autostartEntryExists(u"Prova"_s));
        QVERIFY(QFileInfo::exists(config + u"/autostart/Prova.desktop"_s));

        // The first name becomes a folder and the second the file name, with .conf added.
        QCOMPARE(userStoreFile(u"Quorvan"_s, u"Velaria 2000"_s), config + u"/Quorvan/Velaria 2000.conf"_s);
        writeUserStore(u"Quorvan"_s, u"Velaria 2000"_s, {{u"Path"_s, u"/a/b/"_s}, {u"Version"_s, u"1.0"_s}});
        QVERIFY(QFileInfo::exists(config + u"/Quorvan/Velaria 2000.conf"_s));
        QCOMPARE(readUserStore(u"Quorvan"_s, u"Velaria 2000"_s, u"Path"_s), u"/a/b/"_s);

        // Hidden entries count as well. Had "conf" been taken as it stands, a folder of that name
        // would now be in the work folder.
        QCOMPARE(QDir(work()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // The user store is read whole by Qt: a FIFO in its place would never answer.
    void aUserStoreThatIsNoFileIsLeftAlone()
    {
        const QString store = userStoreFile(u"Quorvan"_s, u"Velaria 2000"_s);
        // mkfifo() does not create missing parent folders.
        QVERIFY(QDir().mkpath(QFileInfo(store).path()));
        QCOMPARE(::mkfifo(store.toLocal8Bit().constData(), 0600), 0);
        // Has to return without waiting for a reader at the other end, and without putting a
        // regular file in the pipe's place.
        writeUserStore(u"Quorvan"_s, u"Velaria 2000"_s, {{u"Version"_s, u"1.0"_s}});
        QCOMPARE(readUserStore(u"Quorvan"_s, u"Velaria 2000"_s, u"Version"_s), QString());
        struct stat info = {};
        // stat() looks at the entry without opening it, so it cannot block on the pipe.
        QCOMPARE(::stat(store.toLocal8Bit().constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    }
};

// Needs no display, since only files, paths and the environment are tested.
QTEST_GUILESS_MAIN(TestUserFolders)
#include "tst_user_folders.moc"
