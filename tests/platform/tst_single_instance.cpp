// One viewer at a time: the claim and the wake-up in process, and the real
// program started twice, the second leaving no trace.

#include "single_instance.h"
#include "tone_wav.h"
#include "user_folders.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Checks the claim on being the one running instance at two levels: SingleInstance objects inside
// this process, set against lock files and sockets planted by hand, and then the built program run
// as two child processes. initTestCase must come first, as it moves the user folders into m_home,
// where the locks and sockets then appear. The fallback test leaves that arrangement for its own
// duration and puts the environment back afterwards. The in-process tests each take an instance
// name of their own, so a lock left by one cannot decide the outcome of another. Cases that give
// files to another user need root and are skipped otherwise.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object and is deleted with its contents, so the sockets, locks and
    // captured output in it last across the test functions.
    QTemporaryDir m_home;

    // Reads the kernel's list of files mapped into the process, which includes its shared
    // libraries. A process that has gone, or cannot be read, gives an empty array, so a caller
    // that polls just sees no match yet.
    static QByteArray loadedLibraries(qint64 pid)
    {
        QFile maps(u"/proc/%1/maps"_s.arg(pid));
        return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
    }

    // Runs `step` with standard error going to a file, and gives what was written there.
    QByteArray standardErrorOf(const std::function<void()>& step)
    {
        const QString path = m_home.filePath(u"stderr.txt"_s);
        // Text still buffered belongs to the old target and has to leave before descriptor 2 is
        // switched, or it would be counted as output of the step.
        std::fflush(stderr);
        // The duplicate keeps the real standard error open while descriptor 2 points to the file;
        // it is what gets put back afterwards.
        const int saved = ::dup(2);
        // O_TRUNC empties the file on each call, so one data row never sees the lines of the row
        // before.
        const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, 2);
        ::close(file);
        // The step has to return normally, because the lines after it put descriptor 2 back.
        step();
        // Flushed again before switching back, so that what the step wrote ends up in the file and
        // not on the real standard error.
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        QFile written(path);
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    }

    // Joins the hash of the content with the modification time in milliseconds, so that even a
    // rewrite with identical bytes shows as a change. A file that cannot be opened gives a fixed
    // text no real fingerprint can equal.
    static QByteArray fingerprint(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) + '@'
            + QByteArray::number(QFileInfo(path).lastModified().toMSecsSinceEpoch());
    }

private slots:
    void initTestCase() { isolateUserFolders(m_home); }

    void theFirstClaimWinsAndALaterOneWakesIt()
    {
        SingleInstance first(u"Prova Istanza"_s);
        // The spy is connected before the claim, so no wake-up can be missed.
        QSignalSpy woken(&first, &SingleInstance::wakeUpRequested);
        QVERIFY(first.claim());
        QVERIFY(QFile::exists(first.lockFilePath()));
        QVERIFY(first.lockFilePath().startsWith(m_home.path() + u"/runtime/"_s));

        SingleInstance second(u"Prova Istanza"_s);
        // The second object lives in the same process as the first, so the refusal cannot rest on
        // the process numbers being different.
        QVERIFY(!second.claim());
        QVERIFY(second.wakeRunning());
        // wait() counts signals emitted while it runs the event loop, so the wake-up has to be
        // delivered through the loop after wakeRunning() has returned.
        QVERIFY(woken.wait(5000));
    }

    void theNameIsFreeAgainOnceReleased()
    {
        {
            // The inner block ends the life of the first object; its destructor is what gives the
            // name back, with no explicit release call.
            SingleInstance first(u"Prova Rilascio"_s);
            QVERIFY(first.claim());
        }
        SingleInstance again(u"Prova Rilascio"_s);
        QVERIFY(again.claim());
    }

    void aLockLeftByADeadProgramIsTakenOver()
    {
        // Constructing the object claims nothing yet; here it first serves to tell where the lock
        // file belongs.
        SingleInstance probe(u"Prova Orfana"_s);
        // A lock file naming a process that no longer exists.
        QFile stale(probe.lockFilePath());
        QVERIFY(stale.open(QIODevice::WriteOnly));
        // The three lines are process number, program name and host. The host is this machine's
        // own, so that the process number is one to look up here.
        stale.write("999999\nvelaria\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        stale.close();
        QVERIFY(probe.claim());
    }

    // A lock that is not the user's own names a live program just as well; it
    // must not keep the user's program from starting.
    void aLockNotOfTheUsersOwnIsNotObeyed_data()
    {
        QTest::addColumn<QString>("kind");
        // True means that the planted lock stops the program, so claim() is expected to return the
        // opposite of this value.
        QTest::addColumn<bool>("obeyed");
        QTest::newRow("the user's own") << u"own"_s << true;
        QTest::newRow("another user's") << u"foreign"_s << false;
        QTest::newRow("writable by others") << u"writable"_s << false;
        QTest::newRow("a symbolic link") << u"link"_s << false;
    }

    void aLockNotOfTheUsersOwnIsNotObeyed()
    {
        QFETCH(QString, kind);
        QFETCH(bool, obeyed);
        if (kind == u"foreign"_s && ::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        // A live program for the lock to name.
        QProcess live;
        live.start(u"sleep"_s, {u"60"_s});
        // The process number used for the lock content is valid only once the process has started.
        QVERIFY(live.waitForStarted());
        // A failed QVERIFY or QCOMPARE returns from the function at once; the guard stops the
        // sleeping process on those paths too.
        const auto stopLive = qScopeGuard([&live] {
            live.kill();
            live.waitForFinished();
        });
        // Same form as a genuine lock, with the real name and number of a running process. The
        // content is thus equally convincing in the four rows, and what differs is the owner, the
        // mode or the link.
        const QByteArray content
            = QByteArray::number(live.processId()) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() + "\n";

        // The row's tag becomes part of the name, so each row has a lock file of its own.
        const QString name = u"Prova Estranea "_s + QString::fromLatin1(QTest::currentDataTag());
        SingleInstance probe(name);
        const QString lock = probe.lockFilePath();
        // In the link row the content goes to a neighbouring file and the lock path itself becomes
        // a symbolic link to it; in the other rows both paths are the same.
        const QString planted = kind == u"link"_s ? lock + u".elsewhere"_s : lock;
        QFile file(planted);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // Set explicitly so that the process's umask does not decide the mode. In Qt's flags
        // 0x6666 means read and write for owner, user, group and others; the other rows get access
        // for the owner alone.
        QVERIFY(QFile::setPermissions(
            planted, kind == u"writable"_s ? QFile::Permissions(0x6666) : QFile::ReadOwner | QFile::WriteOwner));
        if (kind == u"foreign"_s)
            QCOMPARE(::chown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
        if (kind == u"link"_s)
            QVERIFY(QFile::link(planted, lock));

        // The QCOMPARE inside the lambda returns from the lambda only, so standard error is
        // restored even when the comparison fails, and the failure is still recorded.
        const QByteArray said = standardErrorOf([&] { QCOMPARE(probe.claim(), !obeyed); });
        if (obeyed) {
            QCOMPARE(said, QByteArray());
        } else {
            // A lock that is passed over is reported in exactly one line, naming the lock path
            // itself and, in the link row, not the file it points to.
            QCOMPARE(said.count('\n'), 1);
            const QByteArray expected = QFile::encodeName(lock) + " non appartiene a questo utente";
            QVERIFY2(said.contains(expected), said.constData());
        }
        // Where both paths are the same, the second removal finds nothing and its result is
        // ignored.
        QFile::remove(lock);
        QFile::remove(planted);
    }

    // A wake-up goes only to a socket of the user's own: another user's could
    // be anybody's listener.
    void aSocketNotOfTheUsersOwnIsNotWoken_data()
    {
        QTest::addColumn<bool>("foreign");
        QTest::newRow("the user's own") << false;
        QTest::newRow("another user's") << true;
    }

    void aSocketNotOfTheUsersOwnIsNotWoken()
    {
        QFETCH(bool, foreign);
        if (foreign && ::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        SingleInstance probe(u"Prova Presa"_s);
        const QByteArray path = QFile::encodeName(probe.serverPath());
        // Non-blocking, so that the accept() further down returns -1 at once when nobody has
        // connected, instead of hanging the test.
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        QVERIFY(listener >= 0);
        // Both rows use the same socket path, and bind() fails on a path that already exists, so
        // the file has to go along with the descriptor.
        const auto closeListener = qScopeGuard([&] {
            ::close(listener);
            ::unlink(path.constData());
        });
        // Zeroed first, so that the copied path is followed by a terminating zero. The path has to
        // be shorter than sun_path for that.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        // The mask makes bind() create the socket file without access for group or others, so that
        // the owner is what differs between the rows. It applies to the whole process and is
        // therefore put back right after.
        const mode_t mask = ::umask(077);
        QCOMPARE(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::umask(mask);
        QCOMPARE(::listen(listener, 4), 0);
        if (foreign)
            QCOMPARE(::chown(path.constData(), 65534, 65534), 0);

        QCOMPARE(probe.wakeRunning(), !foreign);
        QTest::qWait(100);
        // Looks from the listener's side whether a connection was really made, so the test does
        // not rest on the return value of wakeRunning() alone.
        const int client = ::accept(listener, nullptr, nullptr);
        QCOMPARE(client >= 0, !foreign);
        if (client >= 0)
            ::close(client);
    }

    // Without a runtime folder of the user's own, the shared temporary folder
    // holds the files, under names no other user shares.
    void withoutARuntimeFolderTheNamesHoldTheUserId()
    {
        if (::geteuid() != 0)
            QSKIP("only root can give the fallback folder to another user");
        QTemporaryDir temporary;
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray tmpdir = qgetenv("TMPDIR");
        // Runs on early returns as well, since later tests rely on the runtime folder. A null
        // tmpdir means that the variable was not set, which differs from set but empty, so it is
        // removed again.
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_RUNTIME_DIR", runtime);
            if (tmpdir.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", tmpdir);
        });
        qunsetenv("XDG_RUNTIME_DIR");
        // QDir::tempPath() follows TMPDIR, so the shared temporary folder becomes one that belongs
        // to this test.
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        // Qt's own fallback, taken by another user.
        const QString taken = temporary.filePath(u"runtime-"_s + qEnvironmentVariable("USER", u"root"_s));
        QVERIFY(QDir().mkpath(taken));
        // Qt does not accept a runtime folder that belongs to somebody else, so its own fallback
        // is ruled out and the names in the temporary folder have to be used.
        QCOMPARE(::chown(QFile::encodeName(taken).constData(), 65534, 65534), 0);

        SingleInstance probe(u"Prova Condivisa"_s);
        const QString uid = QString::number(::geteuid());
        // The space in the name becomes an underscore and the user id follows: for root, whose id
        // is 0, the file is Prova_Condivisa-0.lock.
        QCOMPARE(probe.lockFilePath(), temporary.path() + u"/Prova_Condivisa-"_s + uid + u".lock"_s);
        QCOMPARE(probe.serverPath(), temporary.path() + u"/Prova_Condivisa-"_s + uid + u".socket"_s);
        QVERIFY(probe.claim());
        SingleInstance second(u"Prova Condivisa"_s);
        QVERIFY(!second.claim());
    }

    void aSecondStartOfTheProgramLeavesNoTrace()
    {
        const QString built = QStringLiteral(VELARIA_BIN_DIR) + u"/velaria"_s;
        if (!QFile::exists(built))
            QSKIP("the velaria program is not built");
        // A copy in its own folder, so its settings file is ours to watch.
        QTemporaryDir folder;
        const QString program = folder.filePath(u"velaria"_s);
        QVERIFY(QFile::copy(built, program));
        const QString settings = folder.filePath(u"velaria.INI"_s);
        QFile ini(settings);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Impostazioni]\nChiudi automaticamente=0\nSfondo=\n");
        ini.close();
        writeToneWav(folder.filePath(u"music.mid"_s), 30);
        // Taken after the folder is complete and before any start, so a write by either copy would
        // show.
        const QByteArray before = fingerprint(settings);

        QProcess first;
        // Stops the first copy if a check fails midway; after the regular end at the bottom it
        // finds the process gone and does nothing.
        const auto stopFirst = qScopeGuard([&first] {
            if (first.state() != QProcess::NotRunning) {
                first.kill();
                first.waitForFinished();
            }
        });
        first.setProcessEnvironment(isolatedProgramEnvironment());
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        const QString socket = m_home.path() + u"/runtime/Velaria_2000.socket"_s;
        // The socket shows that the first copy holds the claim. Starting the second copy earlier
        // could let that one win.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 10000);

        QProcess second;
        // The same environment as for the first copy, so both look for the lock and the socket in
        // the same runtime folder.
        second.setProcessEnvironment(isolatedProgramEnvironment());
        second.start(program, {});
        // The second copy has to end by itself, with exit code 0, while the first one is still
        // running.
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(fingerprint(settings), before);
        // Once the first copy's music has opened, the guard naming it meanwhile is gone too.
        QTRY_COMPARE_WITH_TIMEOUT(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{u"music.mid"_s, u"velaria"_s, u"velaria.INI"_s}), 10000);

        // Playing music must not keep the program from ending on a plain SIGTERM (as at logout).
        QTRY_VERIFY_WITH_TIMEOUT(loadedLibraries(first.processId()).contains("libSDL2_mixer"), 10000);
        // terminate() sends SIGTERM on Unix. The wait before it, for the mixer library in the
        // process's memory map, keeps the signal from arriving before that library is loaded.
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
