#include "atomic_file.h"
#include "byte_stream.h"
#include "file_size_limit.h"
#include "test_support.h"

#include <climits>
#include <cstring>
#include <functional>
#include <grp.h>
#include <QtTest>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

void save(const QString& path, const QByteArray& content, const SaveOptions& options = {})
{
    writeFileAtomically(
        stdPath(path), [&](TStream& stream) { stream.WriteBuffer(content.constData(), content.size()); }, options);
}

QByteArray cannotCreate(const QString& path)
{
    return QByteArray("Cannot create file ") + path.toUtf8();
}

// The message of a file that could not take its content, for a cause without words of its own.
QByteArray cannotWrite(const QString& path, int error)
{
    return "Impossibile scrivere " + path.toUtf8() + ": " + std::strerror(error);
}

// The test's hook on the phases of a save: at `phase`, fail with `error`, or end
// the process as a kill would (in a child forked for it).
struct PhaseFault
{
    SavePhase phase = SavePhase::CopyMade;
    int error = 0;
    bool kill = false;
};
PhaseFault phaseFault;

int faultHook(SavePhase phase)
{
    if (phase != phaseFault.phase)
        return 0;
    if (phaseFault.kill)
        ::_exit(0);
    return phaseFault.error;
}

// Sets the hook for one save and takes it away afterwards.
class FaultAt
{
public:
    FaultAt(SavePhase phase, int error)
    {
        phaseFault = {phase, error, false};
        setSavePhaseHook(faultHook);
    }
    ~FaultAt() { setSavePhaseHook(nullptr); }
    FaultAt(const FaultAt&) = delete;
    FaultAt& operator=(const FaultAt&) = delete;
};

// Runs `save` in a child process that is ended at `phase`, as a kill would end it:
// nothing after that point runs, no clean-up included. True when it ended there.
bool killedAt(SavePhase phase, const std::function<void()>& save)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        phaseFault = {phase, 0, true};
        setSavePhaseHook(faultHook);
        try {
            save();
        } catch (...) { }
        ::_exit(1); // the save went past the phase: the test fails
    }
    int status = -1;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A process number that no process has: a child's, once it has ended.
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// Old content whose every byte tells where it belongs, so that a byte put back at the
// wrong place, or one missing, shows.
QByteArray numberedBytes(int count, char base)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += char(base + i % 23);
    return bytes;
}

// Where an in-place save can keep the copy of the old content.
enum class CopyPlace {
    BesideTarget, // a hard-linked file: its folder takes new names
    CopyFolder, // a file in a read-only folder, with a folder given for copies
    Nowhere, // a file in a read-only folder, without one
};

struct stat statOf(const QString& path, bool followLinks = false)
{
    struct stat info
    { };
    info.st_ino = 0;
    const QByteArray native = path.toUtf8();
    if ((followLinks ? ::stat(native.constData(), &info) : ::lstat(native.constData(), &info)) != 0)
        info.st_mode = 0;
    return info;
}

// What a save did with the file that was there.
enum class Outcome {
    Replaced, // a new file took the name (rename)
    InPlace, // the same file holds the new content
    Refused, // nothing changed
};

} // namespace

Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(CopyPlace)
Q_DECLARE_METATYPE(SavePhase)

namespace { } // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A file that saves write in place, holding `old`; `place` decides where the copy
    // of its old content goes.
    struct InPlaceFile
    {
        QString folder;
        QString path;
        QString second; // its other name, when hard-linked
        QString copies; // the folder given for copies, when one is
        SaveOptions options;
    };
    InPlaceFile inPlaceFile(CopyPlace place, const QByteArray& old)
    {
        InPlaceFile file;
        file.folder = m_dir.filePath(u"folder"_s);
        file.path = file.folder + u"/target"_s;
        if (!QDir().mkpath(file.folder) || !writeFileBytes(file.path, old))
            return {};
        if (place == CopyPlace::BesideTarget) {
            file.second = m_dir.filePath(u"second"_s);
            if (::link(file.path.toUtf8().constData(), file.second.toUtf8().constData()) != 0)
                return {};
            return file;
        }
        if (place == CopyPlace::CopyFolder) {
            file.copies = m_dir.filePath(u"config/copies"_s); // made by the save
            file.options.oldContentFolder = stdPath(file.copies);
        }
        if (::chmod(file.folder.toUtf8().constData(), 0555) != 0)
            return {};
        return file;
    }

    static void addPlaceRows(const std::vector<CopyPlace>& places)
    {
        QTest::addColumn<CopyPlace>("place");
        QTest::addColumn<SavePhase>("phase");
        QTest::addColumn<int>("newSize"); // the old content has 100 bytes
        const std::pair<const char*, CopyPlace> placeNames[] = {{"hard-linked", CopyPlace::BesideTarget},
            {"copy folder", CopyPlace::CopyFolder}, {"no copy folder", CopyPlace::Nowhere}};
        const std::pair<const char*, SavePhase> phaseNames[]
            = {{"copy made", SavePhase::CopyMade}, {"part written", SavePhase::PartWritten},
                {"before truncate", SavePhase::BeforeTruncate}, {"before sync", SavePhase::BeforeSync}};
        for (const auto& [placeName, place] : placeNames) {
            if (std::find(places.begin(), places.end(), place) == places.end())
                continue;
            for (const auto& [phaseName, phase] : phaseNames) {
                for (const int size : {300, 40}) {
                    const QByteArray row
                        = QByteArray(placeName) + ", " + phaseName + (size > 100 ? ", longer" : ", shorter");
                    QTest::newRow(row.constData()) << place << phase << size;
                }
            }
        }
    }

private slots:
    void init() { QVERIFY(QDir(m_dir.path()).removeRecursively() && QDir().mkpath(m_dir.path())); }
    void cleanup() { ::chmod(m_dir.filePath(u"folder"_s).toUtf8().constData(), 0755); }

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

    void targetKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("new file") << u"new"_s << Outcome::Replaced;
        QTest::newRow("regular file") << u"regular"_s << Outcome::Replaced;
        QTest::newRow("read-only file") << u"read-only"_s << Outcome::Refused;
        QTest::newRow("folder") << u"folder"_s << Outcome::Refused;
        QTest::newRow("link to a file") << u"link"_s << Outcome::Replaced;
        QTest::newRow("dangling link") << u"dangling"_s << Outcome::Replaced;
        QTest::newRow("link loop") << u"loop"_s << Outcome::Refused;
        QTest::newRow("FIFO") << u"fifo"_s << Outcome::Refused;
        QTest::newRow("character device") << u"device"_s << Outcome::Refused;
        QTest::newRow("socket") << u"socket"_s << Outcome::Refused;
        QTest::newRow("hard-linked file") << u"hard-linked"_s << Outcome::InPlace;
        QTest::newRow("writable file in a read-only folder") << u"in read-only folder"_s << Outcome::InPlace;
        QTest::newRow("new file in a read-only folder") << u"new in read-only folder"_s << Outcome::Refused;
        QTest::newRow("another user's file") << u"other owner"_s << Outcome::Replaced;
    }
    // Read-only files and folders are judged by their mode as well as by the system's
    // check, so each row means the same for root and for a normal user.
    void targetKinds()
    {
        QFETCH(QString, kind);
        QFETCH(Outcome, outcome);
        const QString folder = m_dir.filePath(u"folder"_s);
        QVERIFY(QDir().mkpath(folder));
        QString path = folder + u"/target"_s;
        const QString real = folder + u"/real"_s; // what a link points to
        const QString second = m_dir.filePath(u"second name"_s);
        const QByteArray native = path.toUtf8();
        const QByteArray old = "old content, longer than the new one";
        QString written = path; // where the content must end up
        bool folderReadOnly = false;

        if (kind == u"regular"_s || kind == u"read-only"_s || kind == u"hard-linked"_s
            || kind == u"in read-only folder"_s || kind == u"other owner"_s) {
            QVERIFY(writeFileBytes(path, old));
            QVERIFY(::chmod(native.constData(), kind == u"read-only"_s ? 0444 : 0640) == 0);
        }
        if (kind == u"hard-linked"_s)
            QVERIFY(::link(native.constData(), second.toUtf8().constData()) == 0);
        if (kind == u"other owner"_s && (::geteuid() != 0 || ::chown(native.constData(), 4321, 4322) != 0))
            QSKIP("only an administrator can make another user's file");
        if (kind == u"folder"_s)
            QVERIFY(QDir().mkpath(path + u"/inside"_s));
        if (kind == u"link"_s || kind == u"dangling"_s) {
            if (kind == u"link"_s)
                QVERIFY(writeFileBytes(real, old));
            QVERIFY(::symlink("real", native.constData()) == 0);
            written = real;
        }
        if (kind == u"loop"_s) {
            QVERIFY(::symlink("loop2", native.constData()) == 0);
            QVERIFY(::symlink("target", (folder + u"/loop2"_s).toUtf8().constData()) == 0);
        }
        if (kind == u"fifo"_s)
            QVERIFY(::mkfifo(native.constData(), 0666) == 0);
        if (kind == u"socket"_s) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            QVERIFY(fd >= 0 && std::size_t(native.size()) < sizeof address.sun_path);
            std::copy(native.begin(), native.end(), address.sun_path);
            QVERIFY(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
            ::close(fd);
        }
        if (kind == u"device"_s && ::mknod(native.constData(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
            // The system's own null device, only where this user could not replace it anyway.
            if (::access("/dev", W_OK) == 0)
                QSKIP("no device node can be made here, and /dev is writable: not risked");
            path = u"/dev/null"_s;
            written = path;
        }
        if (kind.contains(u"read-only folder"_s))
            folderReadOnly = true;
        if (folderReadOnly)
            QVERIFY(::chmod(folder.toUtf8().constData(), 0555) == 0);
        const auto restoreFolder = qScopeGuard([&] { ::chmod(folder.toUtf8().constData(), 0755); });

        const struct stat before = statOf(path);
        const struct stat beforeTarget = statOf(written, true);
        const QStringList entriesBefore = folderEntries(folder);
        const QByteArray content = "new";
        if (outcome == Outcome::Refused) {
            QCOMPARE(thrownText<EFCreateError>([&] { save(path, content); }), cannotCreate(path));
            const struct stat after = statOf(path);
            QCOMPARE(after.st_mode, before.st_mode);
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_rdev, before.st_rdev);
            if (S_ISREG(before.st_mode))
                QCOMPARE(readFileBytes(path), old);
            if (path.startsWith(folder))
                QCOMPARE(folderEntries(folder), entriesBefore);
            return;
        }

        save(path, content);
        QCOMPARE(readFileBytes(path), content);
        const struct stat after = statOf(written);
        QVERIFY(S_ISREG(after.st_mode));
        QCOMPARE(after.st_ino == beforeTarget.st_ino, outcome == Outcome::InPlace);
        // Links stay links; a file keeps its mode, owner and group, and its other name.
        QCOMPARE(S_ISLNK(statOf(path).st_mode), S_ISLNK(before.st_mode));
        if (beforeTarget.st_mode != 0) {
            QCOMPARE(after.st_mode, beforeTarget.st_mode);
            QCOMPARE(after.st_uid, beforeTarget.st_uid);
            QCOMPARE(after.st_gid, beforeTarget.st_gid);
            QCOMPARE(after.st_nlink, beforeTarget.st_nlink);
        }
        if (kind == u"hard-linked"_s)
            QCOMPARE(readFileBytes(second), content);
        // No temporary file left behind.
        QCOMPARE(folderEntries(folder).filter(u".tmp"_s), QStringList());
    }

    // Written in place, a save that fails part way leaves the old content whole,
    // whether the new content is longer or shorter than the old.
    void failedSaveInPlaceKeepsTheOldContent_data()
    {
        QTest::addColumn<bool>("hardLinked"); // else: in a read-only folder
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("hard-linked, longer") << true << QByteArray(300, 'n');
        QTest::newRow("read-only folder, longer") << false << QByteArray(300, 'n');
        QTest::newRow("read-only folder, shorter") << false << QByteArray("n");
    }
    void failedSaveInPlaceKeepsTheOldContent()
    {
        QFETCH(bool, hardLinked);
        QFETCH(QByteArray, content);
        const QString folder = m_dir.filePath(u"folder"_s);
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + u"/target"_s;
        const QByteArray old(100, 'o');
        QVERIFY(writeFileBytes(path, old));
        if (hardLinked)
            QVERIFY(::link(path.toUtf8().constData(), m_dir.filePath(u"second"_s).toUtf8().constData()) == 0);
        else
            QVERIFY(::chmod(folder.toUtf8().constData(), 0555) == 0);
        const auto restoreFolder = qScopeGuard([&] { ::chmod(folder.toUtf8().constData(), 0755); });
        const ino_t inode = statOf(path).st_ino;

        // Failing in the middle of the content: the writer throws after some of it.
        QVERIFY(thrownText<EWriteError>([&] {
            writeFileAtomically(stdPath(path), [&](TStream& stream) {
                stream.WriteBuffer(content.constData(), content.size());
                throw EWriteError();
            });
        }).startsWith("Stream write error"));
        QCOMPARE(readFileBytes(path), old);

        // Failing on the disk: nothing past 150 bytes can be written.
        if (content.size() > 150) {
            FileSizeLimit limit(150);
            QVERIFY(limit.active());
            QCOMPARE(thrownText<EWriteError>([&] { save(path, content); }), cannotWrite(path, EFBIG));
        } else {
            save(path, content);
            QCOMPARE(readFileBytes(path), content);
            return;
        }
        QCOMPARE(readFileBytes(path), old);
        QCOMPARE(statOf(path).st_ino, inode);
    }

    // A write in place that fails at any step, with the new content longer or shorter
    // than the old, leaves the old bytes exactly, and no copy behind.
    void failedWriteInPlacePutsTheOldBytesBack_data()
    {
        addPlaceRows({CopyPlace::BesideTarget, CopyPlace::CopyFolder, CopyPlace::Nowhere});
    }
    void failedWriteInPlacePutsTheOldBytesBack()
    {
        QFETCH(CopyPlace, place);
        QFETCH(SavePhase, phase);
        QFETCH(int, newSize);
        const QByteArray old = numberedBytes(100, 'a');
        const InPlaceFile file = inPlaceFile(place, old);
        QVERIFY(!file.path.isEmpty());
        const ino_t inode = statOf(file.path).st_ino;
        const QStringList entries = folderEntries(file.folder);
        {
            const FaultAt fault(phase, ENOSPC);
            QCOMPARE(thrownText<EFileWriteError>([&] { save(file.path, numberedBytes(newSize, 'A'), file.options); }),
                "Disco pieno: impossibile scrivere " + file.path.toUtf8());
        }
        QCOMPARE(readFileBytes(file.path), old);
        QCOMPARE(statOf(file.path).st_ino, inode);
        QCOMPARE(findOldContentCopy(stdPath(file.path), file.options), std::string());
        QCOMPARE(folderEntries(file.folder), entries);
        if (!file.copies.isEmpty())
            QCOMPARE(folderEntries(file.copies), QStringList());
    }

    // A save killed while it writes in place leaves a copy of the old content, found
    // by the file's name at the next open and put back whole.
    void killedWriteInPlaceLeavesTheOldContentToPutBack_data()
    {
        addPlaceRows({CopyPlace::BesideTarget, CopyPlace::CopyFolder});
    }
    void killedWriteInPlaceLeavesTheOldContentToPutBack()
    {
        QFETCH(CopyPlace, place);
        QFETCH(SavePhase, phase);
        QFETCH(int, newSize);
        const QByteArray old = numberedBytes(100, 'a');
        const QByteArray content = numberedBytes(newSize, 'A');
        const InPlaceFile file = inPlaceFile(place, old);
        QVERIFY(!file.path.isEmpty());
        const ino_t inode = statOf(file.path).st_ino;
        const QStringList entries = folderEntries(file.folder);

        QVERIFY(killedAt(phase, [&] { save(file.path, content, file.options); }));
        if (phase == SavePhase::PartWritten)
            QVERIFY(readFileBytes(file.path) != old && readFileBytes(file.path) != content);
        const QString copy = QString::fromStdString(findOldContentCopy(stdPath(file.path), file.options));
        QVERIFY(!copy.isEmpty());
        QVERIFY(copy.startsWith((place == CopyPlace::BesideTarget ? file.folder : file.copies) + u'/'));
        QCOMPARE(readFileBytes(copy), old);

        QVERIFY(restoreOldContentCopy(stdPath(file.path), file.options));
        QCOMPARE(readFileBytes(file.path), old);
        QCOMPARE(statOf(file.path).st_ino, inode);
        if (!file.second.isEmpty())
            QCOMPARE(readFileBytes(file.second), old);
        QCOMPARE(findOldContentCopy(stdPath(file.path), file.options), std::string());
        QCOMPARE(folderEntries(file.folder), entries);
        QVERIFY(!restoreOldContentCopy(stdPath(file.path), file.options));

        // Saved again, the file takes the new content and keeps no copy.
        save(file.path, content, file.options);
        QCOMPARE(readFileBytes(file.path), content);
        QCOMPARE(folderEntries(file.folder), entries);
        if (!file.copies.isEmpty())
            QCOMPARE(folderEntries(file.copies), QStringList());
    }

    // The copy is the saved file's own: found through a link to it, not by another file
    // of the same name nor by a new file put in its place; discarding it leaves the file.
    void oldContentCopyBelongsToItsFile()
    {
        const QByteArray old = numberedBytes(100, 'a');
        const InPlaceFile file = inPlaceFile(CopyPlace::BesideTarget, old);
        QVERIFY(!file.path.isEmpty());
        const std::string target = stdPath(file.path);
        QVERIFY(killedAt(SavePhase::PartWritten, [&] { save(file.path, numberedBytes(300, 'A')); }));
        const std::string copy = findOldContentCopy(target);
        QVERIFY(!copy.empty());

        const QString link = m_dir.filePath(u"link"_s);
        QVERIFY(::symlink("folder/target", link.toUtf8().constData()) == 0);
        QCOMPARE(findOldContentCopy(stdPath(link)), copy);
        // A file of another user under the copy's name is not taken for it.
        if (::geteuid() == 0) {
            QVERIFY(::chown(copy.c_str(), 4321, 4321) == 0);
            QCOMPARE(findOldContentCopy(target), std::string());
            QVERIFY(::chown(copy.c_str(), 0, 0) == 0);
            QCOMPARE(findOldContentCopy(target), copy);
        }
        const QString namesake = m_dir.filePath(u"target"_s);
        QVERIFY(writeFileBytes(namesake, old));
        QCOMPARE(findOldContentCopy(stdPath(namesake)), std::string());
        QVERIFY(!discardOldContentCopy(stdPath(namesake)));

        const QByteArray left = readFileBytes(file.path);
        QVERIFY(discardOldContentCopy(stdPath(link)));
        QCOMPARE(readFileBytes(file.path), left);
        QCOMPARE(findOldContentCopy(target), std::string());
        QCOMPARE(folderEntries(file.folder), QStringList{u"target"_s});
        QVERIFY(!discardOldContentCopy(target));

        // Another file renamed into the place: a copy for the old one is not its own.
        QVERIFY(killedAt(SavePhase::PartWritten, [&] { save(file.path, numberedBytes(300, 'A')); }));
        QVERIFY(!findOldContentCopy(target).empty());
        const QString replacement = file.folder + u"/replacement"_s;
        QVERIFY(writeFileBytes(replacement, "other"));
        QVERIFY(std::rename(replacement.toUtf8().constData(), target.c_str()) == 0);
        QCOMPARE(findOldContentCopy(target), std::string());
        QVERIFY(!restoreOldContentCopy(target));
        QCOMPARE(readFileBytes(file.path), QByteArray("other"));
    }

    // Without room for the copy of the old content, the file is not touched.
    void copyThatCannotBeMadeStopsTheSave_data()
    {
        QTest::addColumn<CopyPlace>("place");
        QTest::newRow("beside the file, disk full") << CopyPlace::BesideTarget;
        QTest::newRow("copy folder that is a file") << CopyPlace::CopyFolder;
    }
    void copyThatCannotBeMadeStopsTheSave()
    {
        QFETCH(CopyPlace, place);
        const QByteArray old = numberedBytes(100, 'a');
        const InPlaceFile file = inPlaceFile(place, old);
        QVERIFY(!file.path.isEmpty());
        const QStringList entries = folderEntries(file.folder);
        if (place == CopyPlace::CopyFolder) {
            QVERIFY(QDir().mkpath(QFileInfo(file.copies).path()));
            QVERIFY(writeFileBytes(file.copies, "a file"));
            QCOMPARE(thrownText<EFileWriteError>([&] { save(file.path, "new", file.options); }),
                cannotWrite(file.copies, ENOTDIR));
            QCOMPARE(readFileBytes(file.copies), QByteArray("a file"));
        } else {
            const FileSizeLimit limit(50); // the copy needs 100 bytes
            QVERIFY(limit.active());
            const QByteArray message = thrownText<EFileWriteError>([&] { save(file.path, "new", file.options); });
            const QByteArray start = "Impossibile scrivere " + file.folder.toUtf8() + "/.target.";
            QVERIFY2(message.startsWith(start) && message.endsWith(QByteArray(": ").append(std::strerror(EFBIG))),
                message.constData());
        }
        QCOMPARE(readFileBytes(file.path), old);
        QCOMPARE(folderEntries(file.folder), entries);
    }

    // A write error says which file could not be written and why, in the user's words,
    // whether the file is replaced or written in place; the file stays as it was.
    void writeErrorNamesTheFileAndTheCause_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<QString>("message"); // %1 stands for the file
        const QString generic = u"Impossibile scrivere %1: "_s + QString::fromLocal8Bit(std::strerror(EIO));
        for (const bool inPlace : {false, true}) {
            const auto row = [inPlace](const char* name) -> QTestData& {
                return QTest::newRow(QByteArray(name).append(inPlace ? ", in place" : ", replaced").constData());
            };
            row("disk full") << ENOSPC << inPlace << u"Disco pieno: impossibile scrivere %1"_s;
            row("EACCES") << EACCES << inPlace << u"Permesso negato: impossibile scrivere %1"_s;
            row("EPERM") << EPERM << inPlace << u"Permesso negato: impossibile scrivere %1"_s;
            row("quota") << EDQUOT << inPlace << u"Quota disco superata: impossibile scrivere %1"_s;
            row("read-only file system") << EROFS << inPlace
                                         << u"File system in sola lettura: impossibile scrivere %1"_s;
            row("other") << EIO << inPlace << generic;
        }
    }
    void writeErrorNamesTheFileAndTheCause()
    {
        QFETCH(int, error);
        QFETCH(bool, inPlace);
        QFETCH(QString, message);
        const QString path = m_dir.filePath(u"a.pak"_s);
        QVERIFY(writeFileBytes(path, "old"));
        if (inPlace)
            QVERIFY(::link(path.toUtf8().constData(), m_dir.filePath(u"b.pak"_s).toUtf8().constData()) == 0);
        const QStringList entries = folderEntries(m_dir.path());
        {
            const FaultAt fault(inPlace ? SavePhase::PartWritten : SavePhase::TemporaryWritten, error);
            // Still a write error for whoever catches those.
            QCOMPARE(thrownText<EWriteError>([&] { save(path, "new content"); }), message.arg(path).toUtf8());
        }
        QCOMPARE(readFileBytes(path), QByteArray("old"));
        QCOMPARE(folderEntries(m_dir.path()), entries);
    }

    // A save killed before its rename leaves its temporary file, which the next save of
    // the same file removes. Only that file's temporary files go, and only those whose
    // maker is gone: another save of this process, or of a process still running, may
    // be writing its own.
    void nextSaveRemovesTemporaryFilesOfKilledSaves()
    {
        const QString path = m_dir.filePath(u"a.pak"_s);
        QVERIFY(writeFileBytes(path, "old"));
        QVERIFY(killedAt(SavePhase::TemporaryWritten, [&] { save(path, "new"); }));
        QCOMPARE(readFileBytes(path), QByteArray("old"));
        const QStringList left = folderEntries(m_dir.path()).filter(u".tmp"_s);
        QCOMPARE(left.size(), 1);
        QVERIFY(left.first().startsWith(u".a.pak."_s));

        const QString ended = QString::number(endedProcess());
        const QString running = QString::number(::getppid());
        const QString own = QString::number(::getpid());
        const QStringList kept = {
            u".a.pak."_s + own + u"-0-1.tmp"_s, // this process: perhaps another save under way
            u".a.pak."_s + running + u"-0-1.tmp"_s, // a process still running
            u".b.pak."_s + ended + u"-0-1.tmp"_s, // another file's
            u".a.pak."_s + ended + u"-0-1.tmp.bak"_s, // other forms of name
            u".a.pak."_s + ended + u"-x-1.tmp"_s,
            u".a.pak."_s + ended + u"-0.tmp"_s,
            u"a.pak."_s + ended + u"-0-1.tmp"_s,
        };
        for (const QString& name : kept)
            QVERIFY(writeFileBytes(m_dir.filePath(name), "keep"));
        const QString folderName = u".a.pak."_s + ended + u"-0-2.tmp"_s; // not a regular file
        QVERIFY(QDir(m_dir.path()).mkdir(folderName));
        const QString linkName = u".a.pak."_s + ended + u"-0-3.tmp"_s;
        QVERIFY(::symlink("a.pak", m_dir.filePath(linkName).toUtf8().constData()) == 0);
        const QString removed = u".a.pak."_s + ended + u"-7-123456.tmp"_s;
        QVERIFY(writeFileBytes(m_dir.filePath(removed), "stale"));
        // A running process that started after the file was last written did not write it:
        // its number was given again (here: the first process, and a file from 2001).
        const QString reused = u".a.pak.1-0-1.tmp"_s;
        QVERIFY(writeFileBytes(m_dir.filePath(reused), "stale"));
        const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        QVERIFY(::utimensat(AT_FDCWD, m_dir.filePath(reused).toUtf8().constData(), times, 0) == 0);
        const bool firstProcessKnown = QFile::exists(u"/proc/1/stat"_s);

        save(path, "new");
        QCOMPARE(readFileBytes(path), QByteArray("new"));
        QStringList expected = kept;
        expected << u"a.pak"_s << folderName << linkName;
        if (!firstProcessKnown)
            expected << reused;
        expected.sort();
        QStringList entries = folderEntries(m_dir.path());
        entries.sort();
        QCOMPARE(entries, expected);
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
