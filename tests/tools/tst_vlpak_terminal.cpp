// The built vlpak on a real terminal: the password prompt with echo off, and a
// process without a terminal that must be told to use --password-stdin.

#include "vlpak_runner.h"

#include <poll.h>
#include <pty.h>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Drives the built vlpak as a real process in two settings. Where a terminal matters, the test
// forks a child on a pseudo-terminal, runs vlpak in it and reads and types at the other end;
// elsewhere run() starts it in a session with no controlling terminal. Before each test and data
// row, init packs out.pak with the password "Segreto", the archive that the password and full-disk
// tests work on.
class TestVlpakTerminal : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    VlpakResult run(const QStringList& args, const QByteArray& input = {})
    {
        return runVlpakProcess(m_dir.path(), args, input);
    }

private slots:
    void init()
    {
        writeBytes(path(u"in.txt"_s), "Chi va piano va sano e va lontano.\tProverbio\r\n");
        QCOMPARE(run({u"pack"_s, u"--password-stdin"_s, u"in.txt"_s, u"out.pak"_s}, "Segreto\n").status, 0);
    }

    void passwordPromptOnTheTerminal_data()
    {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<int>("status");
        QTest::newRow("right") << QByteArray("Segreto") << 0;
        QTest::newRow("wrong") << QByteArray("segreto") << 1;
    }

    // The password is asked on the terminal with echo off and never shows.
    void passwordPromptOnTheTerminal()
    {
        QFETCH(QByteArray, typed);
        QFETCH(int, status);
        // Both byte arrays are built before the fork, so the child has nothing left to do but exec
        // with pointers that are already valid.
        const QByteArray program = QByteArray(VELARIA_BIN_DIR) + "/vlpak";
        const QByteArray archive = path(u"out.pak"_s).toUtf8();
        int terminal = -1;
        // The child gets a new session with the pseudo-terminal as its controlling terminal and
        // its three standard streams; the parent gets the other end in `terminal`.
        const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
        QVERIFY(child >= 0);
        if (child == 0) {
            execl(program.constData(), "vlpak", "unpack", archive.constData(), "-", static_cast<char*>(nullptr));
            // Reached only if exec fails. The child must end here and not run on as a second copy
            // of the test; 127 then fails the status check.
            _exit(127);
        }
        // Reads what the program writes, waiting at most a few seconds for each piece.
        auto readSome = [&](QByteArray& into) {
            pollfd p{terminal, POLLIN, 0};
            if (poll(&p, 1, 10000) <= 0)
                return false;
            char chunk[4096];
            const ssize_t n = ::read(terminal, chunk, sizeof chunk);
            // On Linux the read fails with EIO once the child's side is closed, so an error here
            // is the usual end of output.
            if (n <= 0)
                return false;
            into.append(chunk, n);
            return true;
        };
        QByteArray shown;
        while (!shown.contains("Password: ") && readSome(shown)) { }
        QVERIFY2(shown.contains("Password: "), shown.constData());
        // The order matters: the settings are read after the prompt has appeared and before
        // anything is typed, so echo must already be off when the program asks.
        termios settings{};
        QCOMPARE(tcgetattr(terminal, &settings), 0);
        QVERIFY(!(settings.c_lflag & ECHO));
        QCOMPARE(::write(terminal, typed.constData(), typed.size()), ssize_t(typed.size()));
        QCOMPARE(::write(terminal, "\n", 1), ssize_t(1));
        // Reading on to the end before waitpid keeps the child from blocking on a full terminal
        // buffer, which would leave both sides waiting.
        while (readSome(shown)) { }
        int result = 0;
        QCOMPARE(waitpid(child, &result, 0), child);
        ::close(terminal);
        QVERIFY(WIFEXITED(result));
        QCOMPARE(WEXITSTATUS(result), status);
        QVERIFY(!shown.contains(typed));
        QCOMPARE(shown.contains("Chi va piano"), status == 0);
    }

    // An entry's escape sequences would retitle or clear the terminal; there they
    // show as stand-ins, while a pipe still gets every byte.
    void unpackToATerminalShowsNoControlCharacters()
    {
        writeBytes(path(u"ctl.txt"_s), "Titolo\x1B]0;preso\x07 e \x1B[2J fine\tAutore\r\n");
        // Packed without a password, so no prompt mixes with the output compared below.
        QCOMPARE(run({u"pack"_s, u"ctl.txt"_s, u"ctl.pak"_s}).status, 0);
        const QByteArray program = QByteArray(VELARIA_BIN_DIR) + "/vlpak";
        const QByteArray archive = path(u"ctl.pak"_s).toUtf8();
        int terminal = -1;
        const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
        QVERIFY(child >= 0);
        if (child == 0) {
            execl(program.constData(), "vlpak", "unpack", archive.constData(), "-", static_cast<char*>(nullptr));
            _exit(127);
        }
        QByteArray shown;
        for (;;) {
            pollfd p{terminal, POLLIN, 0};
            char chunk[4096];
            const ssize_t n = poll(&p, 1, 10000) > 0 ? ::read(terminal, chunk, sizeof chunk) : -1;
            if (n <= 0)
                break;
            shown.append(chunk, n);
        }
        int result = 0;
        QCOMPARE(waitpid(child, &result, 0), child);
        ::close(terminal);
        QVERIFY(WIFEXITED(result));
        QCOMPARE(WEXITSTATUS(result), 0);
        // The terminal turns the line end into CR LF.
        QCOMPARE(shown, QByteArray("Titolo?]0;preso? e ?[2J fine\tAutore\r\n"));

        const VlpakResult piped = run({u"unpack"_s, u"ctl.pak"_s, u"-"_s});
        QCOMPARE(piped.status, 0);
        // The pipe keeps ESC (1B) and BEL (07), which the terminal showed as "?". The line ends in
        // a bare LF, though ctl.txt had CR LF; unpacking to a file, as in the next test, gives CR
        // LF.
        QCOMPARE(piped.out, QByteArray("Titolo\x1B]0;preso\x07 e \x1B[2J fine\tAutore\n"));
    }

    void withoutATerminalThePasswordComesFromStandardInput()
    {
        const VlpakResult r = run({u"unpack"_s, u"out.pak"_s, u"out.txt"_s});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out, QByteArray());
        QVERIFY2(r.err.startsWith("vlpak: ") && r.err.contains("--password-stdin"), r.err.constData());
        // The refused run must leave no output file behind. Only this test writes out.txt, so none
        // can be left over from another.
        QVERIFY(!QFile::exists(path(u"out.txt"_s)));
        QCOMPARE(run({u"unpack"_s, u"--password-stdin"_s, u"out.pak"_s, u"out.txt"_s}, "Segreto\n").status, 0);
        QCOMPARE(readBytes(path(u"out.txt"_s)), QByteArray("Chi va piano va sano e va lontano.\tProverbio\r\n"));
    }

    // Standard output on a full disk: the process says so and fails.
    void outputToAFullDiskFails_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("info") << QStringList{u"info"_s, u"out.pak"_s};
        QTest::newRow("today") << QStringList{u"today"_s, u"out.pak"_s};
    }

    void outputToAFullDiskFails()
    {
        QFETCH(QStringList, args);
        // /dev/full opens normally and fails each write with a no-space error, so the trouble
        // shows only when output is written. The message is Italian because runVlpakProcess uses
        // the C.UTF-8 locale by default.
        const VlpakResult r = runVlpakProcess(m_dir.path(), args, {}, u"/dev/full"_s);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith("vlpak: ") && r.err.contains("impossibile scrivere sullo standard output"),
            r.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestVlpakTerminal)
#include "tst_vlpak_terminal.moc"
