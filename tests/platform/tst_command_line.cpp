// The windowed programs' command line: read before any application exists,
// --help and --version answered on standard output without a display and in
// the session's language, a wrong command line refused with status 2, and
// "--" before a file whose name begins with '-'.

#include "command_line.h"
#include "user_folders.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Tests the command line at two levels. theWordsAreRead hands lists of words to readCommandLine
// within this process, under the viewer's or the editor's rules, and compares the kind of outcome,
// the files and the text. The slots after it start the built programs in the environment made by
// withoutDisplay and compare exit status, standard output and standard error. These are skipped
// where a program is not built, so a run without them checks the reading of the words alone.
CommandLineRules viewerRules()
{
    return {u"velaria"_s, UiText("Test", "aiuto del visore\n"), false};
}

// The last value lets one file through, where the viewer's rules refuse the first: "a.pak" gives
// Run here and Error there.
CommandLineRules editorRules()
{
    return {u"vledit"_s, UiText("Test", "aiuto dell'editor\n"), true};
}

// The program's environment without any display, in `lang`.
QProcessEnvironment withoutDisplay(const QString& lang)
{
    // QT_QPA_PLATFORM goes along with the display variables, since a value such as "offscreen"
    // would let an application start without a display and hide that it was created too early.
    // LC_ALL, LC_MESSAGES and LANGUAGE go because they outrank LANG, and the language asked for
    // would then not count.
    QProcessEnvironment env = isolatedProgramEnvironment();
    for (const QString& name :
        {u"WAYLAND_DISPLAY"_s, u"DISPLAY"_s, u"QT_QPA_PLATFORM"_s, u"LANGUAGE"_s, u"LC_ALL"_s, u"LC_MESSAGES"_s})
        env.remove(name);
    env.insert(u"LANG"_s, lang);
    return env;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the folder is there for every slot.
    QTemporaryDir m_home;

private slots:
    void initTestCase() { isolateUserFolders(m_home); }

    // `words` leaves out the program's own name, which the test puts in front. `text` is what
    // would be printed, for help, version or an error, and is empty for Run; `files` is filled
    // only for Run.
    void theWordsAreRead_data()
    {
        using Kind = CommandLineOutcome::Kind;
        QTest::addColumn<bool>("editor");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("text");
        const QString viewerHelp = u"aiuto del visore\n"_s;
        // The same form the real programs are expected to print further down, line break included.
        const QString version = u"velaria (Velaria 2000) " VELARIA_VERSION "\n"_s;
        QTest::newRow("nothing") << false << QStringList{} << int(Kind::Run) << QStringList{} << QString();
        QTest::newRow("--help") << false << QStringList{u"--help"_s} << int(Kind::Help) << QStringList{} << viewerHelp;
        QTest::newRow("-h") << false << QStringList{u"-h"_s} << int(Kind::Help) << QStringList{} << viewerHelp;
        QTest::newRow("--version") << false << QStringList{u"--version"_s} << int(Kind::Version) << QStringList{}
                                   << version;
        QTest::newRow("unknown option") << false << QStringList{u"--bogus"_s} << int(Kind::Error) << QStringList{}
                                        << u"velaria: opzione sconosciuta: --bogus (vedere velaria --help)"_s;
        // The message names the option without its value, "--bogus" from "--bogus=1". The file
        // after it is not reported, since an error leaves the list empty.
        QTest::newRow("unknown option with a value")
            << true << QStringList{u"--bogus=1"_s, u"a.txt"_s} << int(Kind::Error) << QStringList{}
            << u"vledit: opzione sconosciuta: --bogus (vedere vledit --help)"_s;
        QTest::newRow("one dash") << true << QStringList{u"-x"_s} << int(Kind::Error) << QStringList{}
                                  << u"vledit: opzione sconosciuta: -x (vedere vledit --help)"_s;
        QTest::newRow("the viewer takes no file")
            << false << QStringList{u"a.pak"_s} << int(Kind::Error) << QStringList{}
            << u"velaria: argomento in più: a.pak (vedere velaria --help)"_s;
        QTest::newRow("the editor takes one file")
            << true << QStringList{u"a.pak"_s} << int(Kind::Run) << QStringList{u"a.pak"_s} << QString();
        // The word blamed is the second, the first one too many; "a.pak", already accepted, is
        // dropped from the outcome as well.
        QTest::newRow("not two") << true << QStringList{u"a.pak"_s, u"b.txt"_s} << int(Kind::Error) << QStringList{}
                                 << u"vledit: argomento in più: b.txt (vedere vledit --help)"_s;
        // The "--" itself is not a file: of the two words only "-x" comes out.
        QTest::newRow("-- before a file named like an option")
            << true << QStringList{u"--"_s, u"-x"_s} << int(Kind::Run) << QStringList{u"-x"_s} << QString();
        // Even an option the program knows is a plain file name after "--", so the outcome is Run
        // and not Help.
        QTest::newRow("-- before --help")
            << true << QStringList{u"--"_s, u"--help"_s} << int(Kind::Run) << QStringList{u"--help"_s} << QString();
        // A lone '-' is taken as a file, not as an option with its name missing.
        QTest::newRow("standard input's name")
            << true << QStringList{u"-"_s} << int(Kind::Run) << QStringList{u"-"_s} << QString();
        // The session manager restarts a program with -session; Qt's options are Qt's.
        QTest::newRow("Qt's options") << true
                                      << QStringList{u"-session"_s, u"1234_5"_s, u"-platform"_s, u"offscreen"_s,
                                             u"-reverse"_s, u"a.txt"_s}
                                      << int(Kind::Run) << QStringList{u"a.txt"_s} << QString();
    }

    void theWordsAreRead()
    {
        QFETCH(bool, editor);
        QFETCH(QStringList, words);
        QFETCH(int, kind);
        QFETCH(QStringList, files);
        QFETCH(QString, text);
        // The first word stands for the program's path and is never read as a file. Messages take
        // the name from the rules: the rows expect "velaria:" or "vledit:", not "program:".
        const CommandLineOutcome outcome
            = readCommandLine(QStringList{u"/usr/bin/program"_s} + words, editor ? editorRules() : viewerRules());
        QCOMPARE(int(outcome.kind), kind);
        QCOMPARE(outcome.files, files);
        QCOMPARE(outcome.text, text);
    }

    // The real programs, with no display at all: the answer comes before Qt looks for one.
    void theProgramsAnswerWithoutADisplay_data()
    {
        // `out` is the whole of standard output except for --help, where it is only the beginning;
        // `err` is always the whole of standard error.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // Both programs get the same six rows, three options in two languages, so twelve in all.
        for (const QString& program : {u"velaria"_s, u"vledit"_s}) {
            // Puts the program before the row's name, as in "velaria, help, Italian", so that the
            // two programs' rows can be told apart in the results.
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(program + u", "_s + QLatin1StringView(name)));
            };
            // Holds no translated words, so the Italian and the English row expect the same line.
            const QString version = program + u" (Velaria 2000) " VELARIA_VERSION "\n"_s;
            row("help, Italian") << program << u"it_IT.UTF-8"_s << u"--help"_s << 0 << u"uso: "_s + program
                                 << QString();
            row("help, English") << program << u"en_US.UTF-8"_s << u"--help"_s << 0 << u"usage: "_s + program
                                 << QString();
            row("version, Italian") << program << u"it_IT.UTF-8"_s << u"--version"_s << 0 << version << QString();
            row("version, English") << program << u"en_US.UTF-8"_s << u"--version"_s << 0 << version << QString();
            // A refusal goes to standard error and leaves standard output empty. The line ends
            // with a line break that the outcome's text in theWordsAreRead does not have: the
            // program adds it when printing.
            row("unknown, Italian") << program << u"it_IT.UTF-8"_s << u"--bogus"_s << 2 << QString()
                                    << program + u": opzione sconosciuta: --bogus (vedere "_s + program
                    + u" --help)\n"_s;
            row("unknown, English") << program << u"en_US.UTF-8"_s << u"--bogus"_s << 2 << QString()
                                    << program + u": unknown option --bogus (see "_s + program + u" --help)\n"_s;
        }
    }

    void theProgramsAnswerWithoutADisplay()
    {
        QFETCH(QString, program);
        QFETCH(QString, lang);
        QFETCH(QString, option);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const QString file = QStringLiteral(VELARIA_BIN_DIR) + u'/' + program;
        if (!QFile::exists(file))
            QSKIP("the program is not built");
        QProcess process;
        process.setProcessEnvironment(withoutDisplay(lang));
        process.start(file, {option});
        // Also false when the program could not start. The limit turns a program that goes on
        // running, instead of answering and leaving, into a failure.
        QVERIFY(process.waitForFinished(20000));
        // Comes before the exit code, which means nothing after a crash.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), status);
        const QString printed = QString::fromUtf8(process.readAllStandardOutput());
        // The help's first words; the rest of it is the catalogue's business.
        if (option == u"--help"_s)
            QVERIFY2(printed.startsWith(out + u' '), qPrintable(printed));
        else
            QCOMPARE(printed, out);
        // Compared whole, so in the help and version rows even one warning on standard error fails
        // the test.
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()), err);
    }

    // What was asked for and could not be printed is a failure.
    void aHelpThatCannotBePrintedFails()
    {
        const QString file = QStringLiteral(VELARIA_BIN_DIR) + u"/velaria"_s;
        // On Linux /dev/full can be opened but every write to it fails as on a full disk; other
        // systems may not have it.
        if (!QFile::exists(file) || !QFile::exists(u"/dev/full"_s))
            QSKIP("the program or /dev/full is missing");
        QProcess process;
        process.setProcessEnvironment(withoutDisplay(u"it_IT.UTF-8"_s));
        // Has to be set before the start. Standard error keeps its pipe, so the message can still
        // be read below.
        process.setStandardOutputFile(u"/dev/full"_s);
        process.start(file, {u"--version"_s});
        QVERIFY(process.waitForFinished(20000));
        // 1 tells a failed writing from a wrong command line, which ends with 2.
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
            u"velaria: impossibile scrivere sullo standard output\n"_s);
    }
};

// Creates only a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
