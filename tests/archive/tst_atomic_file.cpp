#include "atomic_file.h"
#include "byte_stream.h"
#include "test_support.h"

#include <climits>
#include <grp.h>
#include <QtTest>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

void save(const QString& path, const QByteArray& content)
{
    writeFileAtomically(
        stdPath(path), [&](TStream& stream) { stream.WriteBuffer(content.constData(), content.size()); });
}

QByteArray cannotCreate(const QString& path)
{
    return QByteArray("Cannot create file ") + path.toUtf8();
}

} // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void init() { QVERIFY(QDir(m_dir.path()).removeRecursively() && QDir().mkpath(m_dir.path())); }

    void replacesKeepingPermissions()
    {
        const QString path = m_dir.filePath(u"a.pak"_s);
        QVERIFY(writeFileBytes(path, "old"));
        QVERIFY(::chmod(path.toUtf8().constData(), 0640) == 0);
        save(path, "new");
        QCOMPARE(readFileBytes(path), QByteArray("new"));
        QCOMPARE(QFileInfo(path).permissions() & 0x7777,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
        QCOMPARE(folderEntries(m_dir.path()), QStringList{u"a.pak"_s});
    }

    // Refused whoever runs it: an administrator's save respects a read-only file too.
    // Only a run as root tells this rule apart from the system's own refusal, which
    // fileTheUserMayNotWriteIsRefusedAndKept checks for a normal user.
    void readOnlyTargetIsRefusedAndKept()
    {
        const QString path = m_dir.filePath(u"a.pak"_s);
        QVERIFY(writeFileBytes(path, "old"));
        QVERIFY(::chmod(path.toUtf8().constData(), 0444) == 0);
        QCOMPARE(thrownText<EFCreateError>([&] { save(path, "new"); }), cannotCreate(path));
        QCOMPARE(readFileBytes(path), QByteArray("old"));
        QCOMPARE(folderEntries(m_dir.path()), QStringList{u"a.pak"_s});
    }

    // A normal user is refused a file they may not write, even with write bits for others
    // and a folder they may write in, where the rename alone would have replaced it.
    // Tests run as root check this in a child that becomes the unprivileged "nobody".
    void fileTheUserMayNotWriteIsRefusedAndKept()
    {
        QTemporaryDir shared; // reachable and writable by whoever saves
        QVERIFY(::chmod(shared.path().toUtf8().constData(), 0777) == 0);
        const QString path = shared.filePath(u"a.pak"_s);
        QVERIFY(writeFileBytes(path, "old"));
        // Group members may write; the owner and others may not. Root owns it for "nobody".
        QVERIFY(::chmod(path.toUtf8().constData(), 0464) == 0);
        const auto attempt = [&] {
            const bool refused = thrownText<EFCreateError>([&] { save(path, "new"); }) == cannotCreate(path);
            save(shared.filePath(u"b.pak"_s), "new"); // the folder itself lets this user save
            return refused;
        };
        if (::geteuid() != 0) {
            QVERIFY(attempt());
        } else {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
                bool refused = false;
                try {
                    refused = dropped && ::geteuid() == 65534 && attempt();
                } catch (...) { }
                ::_exit(refused ? 0 : 1);
            }
            int status = -1;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 0);
        }
        QCOMPARE(readFileBytes(path), QByteArray("old"));
        QCOMPARE(readFileBytes(shared.filePath(u"b.pak"_s)), QByteArray("new"));
        QCOMPARE(folderEntries(shared.path()), (QStringList{u"a.pak"_s, u"b.pak"_s}));
    }

    // The longest name a file may have: the temporary file's name must fit as well.
    void longestFileNameIsSaved()
    {
        const QString path = m_dir.filePath(QString(NAME_MAX - 4, u'x') + u".pak"_s);
        save(path, "first");
        save(path, "second");
        QCOMPARE(readFileBytes(path), QByteArray("second"));
        QCOMPARE(folderEntries(m_dir.path()), QStringList{QFileInfo(path).fileName()});
    }

    void linkIsFollowedAndStaysALink_data()
    {
        QTest::addColumn<QString>("linkText"); // %1 stands for the folder
        QTest::newRow("absolute") << u"%1/real/a.pak"_s;
        QTest::newRow("relative") << u"real/a.pak"_s;
        QTest::newRow("chain") << u"middle.pak"_s;
    }
    void linkIsFollowedAndStaysALink()
    {
        QFETCH(QString, linkText);
        QVERIFY(QDir(m_dir.path()).mkdir(u"real"_s));
        const QString real = m_dir.filePath(u"real/a.pak"_s);
        QVERIFY(writeFileBytes(real, "old"));
        QVERIFY(::symlink("real/a.pak", m_dir.filePath(u"middle.pak"_s).toUtf8().constData()) == 0);
        const QString link = m_dir.filePath(u"link.pak"_s);
        QVERIFY(::symlink(linkText.arg(m_dir.path()).toUtf8().constData(), link.toUtf8().constData()) == 0);

        save(link, "new");
        QCOMPARE(readFileBytes(real), QByteArray("new"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).canonicalFilePath(), QFileInfo(real).canonicalFilePath());
        // The temporary file was made beside the target and is gone.
        QCOMPARE(folderEntries(m_dir.filePath(u"real"_s)), QStringList{u"a.pak"_s});
    }

    void linkToAMissingFileCreatesIt()
    {
        const QString link = m_dir.filePath(u"link.pak"_s);
        QVERIFY(::symlink("new.pak", link.toUtf8().constData()) == 0);
        save(link, "data");
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFileBytes(m_dir.filePath(u"new.pak"_s)), QByteArray("data"));
    }

    void linkToAReadOnlyFileIsRefused()
    {
        const QString real = m_dir.filePath(u"a.pak"_s);
        QVERIFY(writeFileBytes(real, "old"));
        QVERIFY(::chmod(real.toUtf8().constData(), 0444) == 0);
        const QString link = m_dir.filePath(u"link.pak"_s);
        QVERIFY(::symlink("a.pak", link.toUtf8().constData()) == 0);
        QCOMPARE(thrownText<EFCreateError>([&] { save(link, "new"); }), cannotCreate(link));
        QCOMPARE(readFileBytes(real), QByteArray("old"));
        QVERIFY(QFileInfo(link).isSymLink());
    }

    void folderInTheWayIsRefused_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("folder") << false;
        QTest::newRow("link to a folder") << true;
    }
    void folderInTheWayIsRefused()
    {
        QFETCH(bool, throughLink);
        QVERIFY(QDir(m_dir.path()).mkpath(u"target/inside"_s));
        QString path = m_dir.filePath(u"target"_s);
        if (throughLink) {
            path = m_dir.filePath(u"link"_s);
            QVERIFY(::symlink("target", path.toUtf8().constData()) == 0);
        }
        QCOMPARE(thrownText<EFCreateError>([&] { save(path, "new"); }), cannotCreate(path));
        QVERIFY(QFileInfo(m_dir.filePath(u"target/inside"_s)).isDir());
        QCOMPARE(folderEntries(m_dir.path()).contains(u"target"_s), true);
        QCOMPARE(folderEntries(m_dir.path()).size(), throughLink ? 2 : 1);
    }

    void linkLoopFailsCleanly()
    {
        const QString a = m_dir.filePath(u"a"_s);
        QVERIFY(::symlink("b", a.toUtf8().constData()) == 0);
        QVERIFY(::symlink("a", m_dir.filePath(u"b"_s).toUtf8().constData()) == 0);
        QVERIFY(thrownText<EFCreateError>([&] { save(a, "new"); }).startsWith("Cannot create file"));
        QCOMPARE(folderEntries(m_dir.path()), (QStringList{u"a"_s, u"b"_s}));
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomic_file.moc"
