// vlpak's command lines, run in-process: what each prints, what it writes, how it fails.

#include "archive_file.h"
#include "day_of_year.h"
#include "vlpak_runner.h"

#include <ctime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using Result = VlpakResult;

// Four entries: UTF-8 input with a letter outside ASCII, blanks to trim, an empty line and an author-only line.
const QByteArray kInput = "Chi va piano va sano e va lontano.\tProverbio\r\n"
                          "  La vita \xC3\xA8 breve.  \t Ippocrate \r\n"
                          "\r\n"
                          "\tSolo autore\r\n"
                          "Senza autore\r\n"
                          "Conosci te stesso.\tSocrate";

} // namespace

// Drives vlpak's commands through runVlpak against one temporary folder and checks exit status,
// standard output, standard error and the files left behind. Qt Test calls init() before every
// test and every data row, so each starts with in.txt alone and builds its own archives from it.
// Helpers that end in _data fill the tables that the test of the same name reads with QFETCH.
// Expected bytes are spelled out because encoding and line ends differ by destination:
// Windows-1252 with CR LF in files that unpack writes, UTF-8 with LF on standard output.
class TestVlpak : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Takes relative names only: QTemporaryDir::filePath does not accept absolute ones. Commands
    // get the bare name, the checks go through here, and both must reach the same file.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Hands over the temporary folder with each call, so that the relative names in `args` resolve
    // inside it and not in the folder the test was started from.
    Result run(const QStringList& args, const QByteArray& input = {}, const VlpakSetup& setup = {})
    {
        return runVlpak(m_dir.path(), args, input, setup);
    }

    // A failure: non-zero status, nothing on standard output, one line on standard error holding `text`.
    void expectFailure(const Result& r, const QByteArray& text)
    {
        // The QVERIFY and QCOMPARE macros return from the function they stand in. A check that
        // fails here marks the test as failed but leaves only this helper, and the caller goes on
        // with its next statement.
        QVERIFY2(r.status > 0, r.err.constData());
        QCOMPARE(r.out, QByteArray());
        // Ending in a line feed and holding exactly one of them together mean a single complete
        // line, so a second message or a stray partial line is caught too.
        QVERIFY2(r.err.startsWith("vlpak: ") && r.err.endsWith('\n') && r.err.count('\n') == 1, r.err.constData());
        QVERIFY2(r.err.contains(text), r.err.constData());
    }

    // Hidden files are listed so that a temporary file left behind under a dotted name shows up in
    // the comparisons. Sorting by name makes the list fit for QCOMPARE.
    QStringList folder() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

private slots:
    // One object and one folder serve the whole run, so leftovers of an earlier test would reach
    // the next. Tests that compare folder() with in.txt alone depend on this cleaning.
    void init()
    {
        // folder() returns a finished list, so removing files during the loop does not disturb it.
        // A symbolic link is removed itself, not the file it leads to.
        for (const QString& name : folder())
            QFile::remove(path(name));
        writeBytes(path(u"in.txt"_s), kInput);
    }

    // Follows kInput through a whole cycle. Its six lines give four entries: the empty line and
    // the one with only an author are dropped, so "Senza autore", the fifth line, becomes entry 2
    // counting from zero.
    void packInfoUnpackRoundTrip()
    {
        // The two options are written in the two accepted forms on purpose, the value as the next
        // word and the value after an equals sign.
        Result r = run(
            {u"pack"_s, u"--author"_s, u"Anna Rossi"_s, u"--email=anna@example.org"_s, u"in.txt"_s, u"out.pak"_s});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QByteArray());
        // Every entry takes a record of fixed size, so the file size alone proves that four
        // entries were kept.
        QCOMPARE(readBytes(path(u"out.pak"_s)).size(), qsizetype(kEmptyArchiveSize + 4 * kEntryRecordSize));

        Archive list;
        list.LoadFromFile(path(u"out.pak"_s).toStdString());
        QCOMPARE(list.DemoFlag, 0);
        QVERIFY(list.ArchiveHeader.Password.empty());
        QCOMPARE(list.ArchiveHeader.ConstructedAt, 0.0);
        // Dates are counted in days, so 1.0 / 24 is one hour: wide enough for a slow run, narrow
        // enough to catch a wrong day or most time zone shifts.
        QVERIFY(std::abs(list.ArchiveHeader.PackedAt - CurrentDateTime()) < 1.0 / 24);
        // The input held the letter as the two UTF-8 bytes C3 A8; the archive holds the single
        // Windows-1252 byte E8. The blanks around text and author are gone as well.
        QCOMPARE(QByteArray::fromStdString(UnscrambledEntry(list, 1).text), QByteArray("La vita \xE8 breve."));
        QCOMPARE(QByteArray::fromStdString(UnscrambledEntry(list, 1).author), QByteArray("Ippocrate"));
        QCOMPARE(QByteArray::fromStdString(UnscrambledEntry(list, 2).author), QByteArray());

        r = run({u"info"_s, u"out.pak"_s});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains("Autore:         Anna Rossi\n"));
        QVERIFY(r.out.contains("E-mail:         anna@example.org\n"));
        QVERIFY(r.out.contains("Demo:           no (0)\n"));
        QVERIFY(r.out.contains("Password:       nessuna\n"));
        QVERIFY(r.out.contains("Voci:           4\n"));

        r = run({u"unpack"_s, u"out.pak"_s, u"out.txt"_s});
        QCOMPARE(r.status, 0);
        // The file form keeps the archive's Windows-1252 bytes and ends each line with CR LF, even
        // the last, which had no line end in kInput. An entry without author still gets its tab,
        // so each line has two fields.
        QCOMPARE(readBytes(path(u"out.txt"_s)),
            QByteArray("Chi va piano va sano e va lontano.\tProverbio\r\n"
                       "La vita \xE8 breve.\tIppocrate\r\n"
                       "Senza autore\t\r\n"
                       "Conosci te stesso.\tSocrate\r\n"));

        r = run({u"unpack"_s, u"out.pak"_s, u"-"_s});
        QCOMPARE(r.status, 0);
        // Standard output gets the same entry converted to UTF-8 and closed by a bare line feed.
        QVERIFY(r.out.contains("La vita \xC3\xA8 breve.\tIppocrate\n"));
    }

    // Two packs of one text with SOURCE_DATE_EPOCH give the same bytes, dated by it in UTC.
    void sourceDateEpochMakesPackingReproducible()
    {
        // The commands run inside this process, so a changed TZ would also reach the later tests.
        // qgetenv gives empty bytes both for an unset and for an empty variable, hence the
        // separate flag for telling them apart.
        const QByteArray zone = qgetenv("TZ");
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        // Changing the variable is not enough: tzset makes the C library take up the new zone.
        auto setZone = [](const char* name) {
            qputenv("TZ", name);
            tzset();
        };
        VlpakSetup setup;
        setup.sourceDateEpoch = "1700000000"; // 2023-11-14 22:13:20 UTC
        // The two zones put the same instant on different days: 17:13:20 on 14 November in New
        // York, 07:13:20 on 15 November in Tokyo. Any local time that got into the archive would
        // make the files differ.
        setZone("America/New_York");
        QCOMPARE(run({u"pack"_s, u"in.txt"_s, u"a.pak"_s}, {}, setup).status, 0);
        setZone("Asia/Tokyo");
        QCOMPARE(run({u"pack"_s, u"in.txt"_s, u"b.pak"_s}, {}, setup).status, 0);
        // Puts the variable back as it was found, unset included, before the archives are
        // compared.
        if (hadZone) {
            setZone(zone.constData());
        } else {
            qunsetenv("TZ");
            tzset();
        }
        QCOMPARE(readBytes(path(u"a.pak"_s)), readBytes(path(u"b.pak"_s)));
        const Result info = run({u"info"_s, u"a.pak"_s});
        // The date is shown as stored, with no conversion, so this holds in whatever zone the
        // tests run.
        QVERIFY2(info.out.contains("Impacchettato:  2023-11-14 22:13:20\n"), info.out.constData());

        // A value that is not a number is refused by the variable's name instead of falling back
        // to the clock, and no archive is begun.
        setup.sourceDateEpoch = "ieri";
        expectFailure(run({u"pack"_s, u"in.txt"_s, u"c.pak"_s}, {}, setup), "SOURCE_DATE_EPOCH");
        QVERIFY(!QFile::exists(path(u"c.pak"_s)));
    }

    // The entry shown is the day of the year, counted from zero, modulo the number of entries.
    // With four entries, 3 January is day 2 and shows entry 2; 5 January is day 4 and shows entry
    // 0 again; 31 December 2024 is day 365, and 365 % 4 = 1.
    void today_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("1 January") << u"2024-01-01"_s
                                   << QByteArray("\"Chi va piano va sano e va lontano.\"\nProverbio\n");
        // An entry without author still prints its second line, empty.
        QTest::newRow("day 2") << u"2023-01-03"_s << QByteArray("\"Senza autore\"\n\n");
        QTest::newRow("day 4 wraps") << u"2023-01-05"_s
                                     << QByteArray("\"Chi va piano va sano e va lontano.\"\nProverbio\n");
        QTest::newRow("31 December, leap year")
            << u"2024-12-31"_s << QByteArray("\"La vita \xC3\xA8 breve.\"\nIppocrate\n");
    }

    // The archive is packed anew for each row because init() has emptied the folder in between.
    void today()
    {
        QFETCH(QString, date);
        QFETCH(QByteArray, shown);
        QCOMPARE(run({u"pack"_s, u"in.txt"_s, u"out.pak"_s}).status, 0);
        const Result r = run({u"today"_s, u"--date"_s, date, u"out.pak"_s});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, shown);
    }

    // Compares the command without a date against the same command given today's date explicitly,
    // so the expectation does not depend on the day the tests run.
    void todayWithoutDateUsesTheLocalDate()
    {
        QCOMPARE(run({u"pack"_s, u"in.txt"_s, u"out.pak"_s}).status, 0);
        const QDate now = QDate::currentDate();
        const Result r = run({u"today"_s, u"out.pak"_s});
        const Result expected = run({u"today"_s, u"--date="_s + now.toString(u"yyyy-MM-dd"_s), u"out.pak"_s});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, expected.out);

        // The date is the clock's: the last minute of a leap year.
        VlpakSetup setup;
        // At 23:59 the day's fraction is almost one. Rounding it up instead of cutting it off
        // would give 1 January and entry 0, while day 365 gives entry 1, the text expected below.
        setup.now = [] { return EncodeDateTime(2024, 12, 31, 23, 59); };
        QCOMPARE(
            run({u"today"_s, u"out.pak"_s}, {}, setup).out, QByteArray("\"La vita \xC3\xA8 breve.\"\nIppocrate\n"));
    }

    // Covers the password given on standard input. The archive made at the start serves all the
    // later steps, so the order matters: first the right password, then the wrong ones against the
    // same file.
    void passwords()
    {
        Result r = run({u"pack"_s, u"--password-stdin"_s, u"in.txt"_s, u"out.pak"_s}, "Segreto \xC3\xA8\n");
        QCOMPARE(r.status, 0);
        r = run({u"info"_s, u"out.pak"_s});
        QVERIFY(r.out.contains("Password:       impostata\n"));
        // info tells that a password is set and must not print it.
        QVERIFY(!r.out.contains("Segreto"));

        r = run({u"unpack"_s, u"--password-stdin"_s, u"out.pak"_s, u"out.txt"_s}, "Segreto \xC3\xA8\n");
        QCOMPARE(r.status, 0);
        QVERIFY(readBytes(path(u"out.txt"_s)).startsWith("Chi va piano"));
        // Removes the result of the successful unpack, so that the check after the failures proves
        // that none of them wrote the file.
        QFile::remove(path(u"out.txt"_s));

        // Each value differs from the password in one way: the case of the first letter, a blank
        // at the end, nothing at all. The blank shows that the line read is not trimmed.
        for (const QByteArray& wrong :
            {QByteArray("segreto \xC3\xA8\n"), QByteArray("Segreto \xC3\xA8 \n"), QByteArray("\n")}) {
            r = run({u"unpack"_s, u"--password-stdin"_s, u"out.pak"_s, u"out.txt"_s}, wrong);
            expectFailure(r, "La password inserita \xC3\xA8 errata!");
        }
        // With neither the option nor a typed password there is nothing to compare, and the
        // message names the option that would supply one.
        r = run({u"unpack"_s, u"out.pak"_s, u"out.txt"_s});
        expectFailure(r, "--password-stdin");
        QVERIFY(!QFile::exists(path(u"out.txt"_s)));

        // The viewer shows protected archives, and so does today.
        QCOMPARE(run({u"today"_s, u"--date=2024-01-01"_s, u"out.pak"_s}).status, 0);
    }

    void passwordPrompt_data()
    {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<int>("status");
        QTest::newRow("right") << QByteArray("Segreto \xC3\xA8") << 0;
        QTest::newRow("wrong") << QByteArray("segreto \xC3\xA8") << 1;
        // A carriage return at the end of the typed line is no part of the password, so this row
        // must open the archive just as "right" does.
        QTest::newRow("line end dropped") << QByteArray("Segreto \xC3\xA8\r") << 0;
    }

    // Without --password-stdin a protected archive's password is asked on the
    // prompt and compared as typed (UTF-8 on the terminal, Windows-1252 in
    // the archive). The terminal itself is tested in tst_vlpak_terminal.
    void passwordPrompt()
    {
        QFETCH(QByteArray, typed);
        QFETCH(int, status);
        // The password is set through standard input, and only the opening goes through the
        // prompt, so both ways must arrive at the same stored form.
        QCOMPARE(run({u"pack"_s, u"--password-stdin"_s, u"in.txt"_s, u"out.pak"_s}, "Segreto \xC3\xA8\n").status, 0);
        VlpakSetup setup;
        setup.typedPassword = typed.toStdString();
        const Result r = run({u"unpack"_s, u"out.pak"_s, u"-"_s}, {}, setup);
        QCOMPARE(r.status, status);
        // Text must come out exactly when the status is 0: a refused password may not let part of
        // the archive through.
        QCOMPARE(r.out.contains("Chi va piano"), status == 0);
        if (status != 0)
            expectFailure(r, "La password inserita \xC3\xA8 errata!");
    }

    void tooLongEntriesAreRefusedByLine()
    {
        writeBytes(path(u"long.txt"_s),
            "ok\tok\r\n" + QByteArray(254, 't') + "\tshort\r\n" + QByteArray(253, 't') + "\t" + QByteArray(34, 'a')
                + "\r\nfine\t" + QByteArray(35, 'a') + "\r\n");
        // The output exists beforehand, so the test can tell that a refused pack leaves the old
        // file whole instead of emptying it first.
        writeBytes(path(u"out.pak"_s), "previous");
        const Result r = run({u"pack"_s, u"long.txt"_s, u"out.pak"_s});
        expectFailure(r, "righe: 2, 4");
        QCOMPARE(readBytes(path(u"out.pak"_s)), QByteArray("previous"));
    }

    void helpListsEveryCommand()
    {
        const Result r = run({u"--help"_s});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QByteArray());
        QVERIFY(r.out.startsWith("uso:\n"));
        // The blanks before and after the name tie the match to a usage line of that very command;
        // otherwise "pack" would also be found inside "unpack".
        for (const char* command : {"pack", "unpack", "info", "today", "import-fortune", "export-fortune"})
            QVERIFY2(r.out.contains(QByteArray("  vlpak ").append(command).append(' ')), command);
    }

    // Help and version as on any desktop: on standard output, status 0, wherever
    // the option stands among a command's.
    void helpAndVersion_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("--help") << QStringList{u"--help"_s} << QByteArray("uso:\n");
        QTest::newRow("-h") << QStringList{u"-h"_s} << QByteArray("uso:\n");
        QTest::newRow("a command's --help") << QStringList{u"pack"_s, u"--help"_s} << QByteArray("uso:\n");
        // No a.pak exists in this row, so status 0 also shows that the option is honoured before
        // any file is opened.
        QTest::newRow("--help among a command's words")
            << QStringList{u"unpack"_s, u"a.pak"_s, u"-h"_s, u"out.txt"_s} << QByteArray("uso:\n");
        QTest::newRow("--version") << QStringList{u"--version"_s} << QByteArray("vlpak (Velaria 2000) 1.0\n");
    }

    void helpAndVersion()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, out);
        const Result r = run(args);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QByteArray());
        QVERIFY2(r.out.startsWith(out), r.out.constData());
        // Asking for help, even in the middle of a pack or unpack, must leave no file behind.
        QCOMPARE(folder(), QStringList{u"in.txt"_s});
    }

    // A misused command line ends with status 2, a command that fails with 1.
    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("no command") << QStringList{} << 2 << QByteArray("nessun comando");
        QTest::newRow("unknown command") << QStringList{u"explode"_s} << 2
                                         << QByteArray("comando sconosciuto: explode");
        // A password among the arguments gets a message of its own rather than the one for unknown
        // options.
        QTest::newRow("password on the command line") << QStringList{u"pack"_s, u"--password=x"_s, u"in.txt"_s,
            u"o.pak"_s} << 2 << QByteArray("non si passa mai");
        // --date is an option of today, not of info: options are accepted per command, not for the
        // program as a whole.
        QTest::newRow("unknown option") << QStringList{u"info"_s, u"--date=2024-01-01"_s, u"in.txt"_s} << 2
                                        << QByteArray("opzione sconosciuta: --date=2024-01-01");
        QTest::newRow("option without its value") << QStringList{u"pack"_s, u"in.txt"_s, u"o.pak"_s, u"--author"_s} << 2
                                                  << QByteArray("--author vuole un valore");
        QTest::newRow("missing argument")
            << QStringList{u"pack"_s, u"in.txt"_s} << 2 << QByteArray("numero di argomenti errato");
        QTest::newRow("unknown option of the program")
            << QStringList{u"--bogus"_s} << 2 << QByteArray("opzione sconosciuta: --bogus");
        QTest::newRow("unknown short option")
            << QStringList{u"pack"_s, u"-x"_s, u"in.txt"_s, u"o.pak"_s} << 2 << QByteArray("opzione sconosciuta: -x");
        // After "--" nothing is an option any more, so --version is looked up as a command name
        // and not found.
        QTest::newRow("after --, the command")
            << QStringList{u"--"_s, u"--version"_s} << 2 << QByteArray("comando sconosciuto: --version");
        // The command line itself is in order here, and --help is just a file that does not exist.
        // That is why the status is 1 and not 2.
        QTest::newRow("after --, a file")
            << QStringList{u"info"_s, u"--"_s, u"--help"_s} << 1 << QByteArray("Cannot open file --help");
        // This command makes two files, a text and its index, and one stream cannot carry both.
        // The refusal comes before the archive is read: a.pak does not exist, yet the status is 2.
        QTest::newRow("export-fortune to standard output")
            << QStringList{u"export-fortune"_s, u"a.pak"_s, u"-"_s} << 2 << QByteArray("non può scriverli");
        // Password and archive would both be taken from the one standard input, so the combination
        // is refused as misuse.
        QTest::newRow("password and archive from standard input") << QStringList{u"unpack"_s, u"--password-stdin"_s,
            u"-"_s, u"o.txt"_s} << 2 << QByteArray("--password-stdin e un file di nome '-'");
        QTest::newRow("password and text from standard input") << QStringList{u"pack"_s, u"--password-stdin"_s, u"-"_s,
            u"o.pak"_s} << 2 << QByteArray("--password-stdin e un file di nome '-'");
        QTest::newRow("standard input twice")
            << QStringList{u"import-fortune"_s, u"-"_s, u"-"_s, u"o.pak"_s} << 2 << QByteArray("una volta sola");
        // This row needs the terminal flag that failures() sets; without it the archive could go
        // to standard output.
        QTest::newRow("an archive to a terminal")
            << QStringList{u"pack"_s, u"in.txt"_s, u"-"_s} << 2 << QByteArray("non si scrive su un terminale");
        QTest::newRow("missing input") << QStringList{u"info"_s, u"none.pak"_s} << 1
                                       << QByteArray("Cannot open file none.pak");
        QTest::newRow("text is not an archive") << QStringList{u"info"_s, u"in.txt"_s} << 1 << QByteArray("in.txt: ");
        QTest::newRow("unwritable output") << QStringList{u"pack"_s, u"in.txt"_s, u"no/such/out.pak"_s} << 1
                                           << QByteArray("Cannot create file no/such/out.pak");
        // 2023 is not a leap year. in.txt is no archive either, so status 2 instead of 1 shows
        // that the date is checked before the file is opened.
        QTest::newRow("bad date") << QStringList{u"today"_s, u"--date"_s, u"2023-02-29"_s, u"in.txt"_s} << 2
                                  << QByteArray("AAAA-MM-GG");
        QTest::newRow("date out of the calendar")
            << QStringList{u"today"_s, u"--date=2024-04-31"_s, u"in.txt"_s} << 2 << QByteArray("non 2024-04-31");
        // The three bytes are one character in UTF-8, which Windows-1252 does not have. Only the
        // conversion finds that out, hence status 1.
        QTest::newRow("author not in Windows-1252")
            << QStringList{u"pack"_s, u"--author"_s, QString::fromUtf8("\xE4\xB8\xAD"), u"in.txt"_s, u"o.pak"_s} << 1
            << QByteArray("nome dell'autore");
        // One character above the limit of 255, which the message must state.
        QTest::newRow("author too long") << QStringList{u"pack"_s, u"--author"_s, QString(256, u'a'), u"in.txt"_s,
            u"o.pak"_s} << 1 << QByteArray("255");
    }

    // Runs each row with standard input empty and checks the message, the status, and that in.txt
    // is still the only file, hidden ones included.
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QByteArray, message);
        VlpakSetup setup;
        setup.outputIsTerminal = true; // as when typed at a prompt
        const Result r = run(args, {}, setup);
        expectFailure(r, message);
        QCOMPARE(r.status, status);
        QCOMPARE(folder(), QStringList{u"in.txt"_s});
    }

    // "-" is the standard input for every file a command reads and the standard
    // output for every one it writes (but export-fortune's pair, refused above):
    // the same result as through a file, and no file named "-".
    void aDashIsTheStandardStream_data()
    {
        // Each row gives the same command twice, first with files only, then with a dash. `input`
        // is set when the dash is read and `output` when it is written; a row sets just one of
        // them.
        QTest::addColumn<QStringList>("throughFiles");
        QTest::addColumn<QStringList>("throughStreams");
        QTest::addColumn<QString>("input"); // file given on standard input
        QTest::addColumn<QString>("output"); // file the streamed run's output is compared with
        // Files of the plain run begin with "a" and those of the streamed run with "b" and are
        // otherwise named alike. The comparison in the test builds one name from the other, so new
        // rows must keep to this.
        QTest::newRow("pack from standard input")
            << QStringList{u"pack"_s, u"in.txt"_s, u"a.pak"_s} << QStringList{u"pack"_s, u"-"_s, u"b.pak"_s}
            << u"in.txt"_s << QString();
        QTest::newRow("pack to standard output")
            << QStringList{u"pack"_s, u"in.txt"_s, u"a.pak"_s} << QStringList{u"pack"_s, u"in.txt"_s, u"-"_s}
            << QString() << u"a.pak"_s;
        QTest::newRow("unpack from standard input")
            << QStringList{u"unpack"_s, u"s.pak"_s, u"a.txt"_s} << QStringList{u"unpack"_s, u"-"_s, u"b.txt"_s}
            << u"s.pak"_s << QString();
        QTest::newRow("info from standard input")
            << QStringList{u"info"_s, u"s.pak"_s} << QStringList{u"info"_s, u"-"_s} << u"s.pak"_s << QString();
        QTest::newRow("today from standard input")
            << QStringList{u"today"_s, u"--date=2024-02-03"_s, u"s.pak"_s}
            << QStringList{u"today"_s, u"--date=2024-02-03"_s, u"-"_s} << u"s.pak"_s << QString();
        QTest::newRow("import-fortune from standard input")
            << QStringList{u"import-fortune"_s, u"f"_s, u"a.pak"_s}
            << QStringList{u"import-fortune"_s, u"-"_s, u"b.pak"_s} << u"f"_s << QString();
        QTest::newRow("import-fortune to standard output")
            << QStringList{u"import-fortune"_s, u"f"_s, u"a.pak"_s} << QStringList{u"import-fortune"_s, u"f"_s, u"-"_s}
            << QString() << u"a.pak"_s;
        QTest::newRow("export-fortune from standard input")
            << QStringList{u"export-fortune"_s, u"s.pak"_s, u"a"_s} << QStringList{u"export-fortune"_s, u"-"_s, u"b"_s}
            << u"s.pak"_s << QString();
    }

    void aDashIsTheStandardStream()
    {
        QFETCH(QStringList, throughFiles);
        QFETCH(QStringList, throughStreams);
        QFETCH(QString, input);
        QFETCH(QString, output);
        VlpakSetup setup;
        setup.sourceDateEpoch = "1700000000"; // the same scrambling in both runs
        writeBytes(path(u"f"_s), "Chi va piano va sano.\n    -- Proverbio\n%\n");
        // s.pak is the ready archive for the rows that read one; f is the collection for those
        // that import.
        QCOMPARE(run({u"pack"_s, u"in.txt"_s, u"s.pak"_s}, {}, setup).status, 0);

        const Result files = run(throughFiles, {}, setup);
        QCOMPARE(files.status, 0);
        const Result streams = run(throughStreams, input.isEmpty() ? QByteArray() : readBytes(path(input)), setup);
        QCOMPARE(streams.status, 0);
        if (!output.isEmpty()) {
            // The stream must carry the archive's bytes and nothing else: a single line of report
            // mixed in would break the equality.
            QCOMPARE(streams.out, readBytes(path(output)));
            QCOMPARE(files.out + files.err, streams.err); // a report goes with the other notes
        } else {
            QCOMPARE(streams.out, files.out);
            QCOMPARE(streams.err, files.err);
            // Goes through all the names a streamed run may write. A row produces only some of
            // them; the others exist in neither run, so their two sides still agree.
            for (const QString& written : {u"b.pak"_s, u"b.txt"_s, u"b"_s, u"b.dat"_s}) {
                // Swaps the first letter: "b.pak" gives "a.pak", and plain "b", the exported text,
                // gives "a".
                const QString original = u"a"_s + written.mid(1);
                QCOMPARE(readBytes(path(written)), readBytes(path(original)));
            }
        }
        QVERIFY(!QFile::exists(path(u"-"_s)));
    }

    // "--" ends the options, so a file may begin with a dash.
    void aFileBeginningWithADash()
    {
        // Renaming leaves no in.txt behind, which is harmless because init() writes it again
        // before the next test.
        QVERIFY(QFile::rename(path(u"in.txt"_s), path(u"-testo.txt"_s)));
        QCOMPARE(run({u"pack"_s, u"--"_s, u"-testo.txt"_s, u"-archivio.pak"_s}).status, 0);
        const Result r = run({u"info"_s, u"--"_s, u"-archivio.pak"_s});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains("Voci:           4\n"));
    }

    // A date the header never recorded (zero: 1899-12-30 00:00) is said to be so.
    void infoShowsNoDateThatWasNeverRecorded()
    {
        QCOMPARE(run({u"pack"_s, u"in.txt"_s, u"a.pak"_s}).status, 0);
        Result r = run({u"info"_s, u"a.pak"_s});
        // pack leaves the creation date at zero, so an ordinary archive is enough for this half of
        // the test.
        QVERIFY2(r.out.contains("Creato:         non registrata\n"), r.out.constData());
        QVERIFY(!r.out.contains("1899"));

        Archive list;
        // Dates count days from 1899-12-30: 45000 is 15 March 2023 and the half is noon. The
        // header is filled in directly to get the reverse case, a creation date without a packing
        // date.
        list.ArchiveHeader.ConstructedAt = 45000.5;
        list.ArchiveHeader.PackedAt = 0;
        list.SaveToFile(path(u"b.pak"_s).toStdString());
        r = run({u"info"_s, u"b.pak"_s});
        QVERIFY2(r.out.contains("Impacchettato:  non registrata\n"), r.out.constData());
        QVERIFY2(r.out.contains("Creato:         2023-03-15 12:00:00\n"), r.out.constData());
    }

    // An entry's escape and bell reach a terminal as visible stand-ins; a pipe
    // gets them as they are.
    void controlCharactersNeverReachATerminal()
    {
        // The lone byte 9D is not valid UTF-8, so the text is taken as Windows-1252. Each hex
        // escape must be followed by a character that is not a hex digit, or the compiler would
        // read it as part of the escape.
        writeBytes(path(u"ctl.txt"_s), "Titolo\x1B]0;preso\x07 e \x1B[2J fine\tAut\x1Bore\x9D\r\nQuieto\tNessuno\r\n");
        QCOMPARE(run({u"pack"_s, u"ctl.txt"_s, u"ctl.pak"_s}).status, 0);
        VlpakSetup terminal;
        terminal.outputIsTerminal = true;
        Result r = run({u"unpack"_s, u"ctl.pak"_s, u"-"_s}, {}, terminal);
        QCOMPARE(r.status, 0);
        // One '?' stands for each control character, 9D included. The printable rest of a
        // sequence, such as "]0;", stays, since without its escape it is ordinary text.
        QCOMPARE(r.out, QByteArray("Titolo?]0;preso? e ?[2J fine\tAut?ore?\nQuieto\tNessuno\n"));
        r = run({u"unpack"_s, u"ctl.pak"_s, u"-"_s});
        // Through a pipe 9D comes out as C2 9D, its UTF-8 form; the text is converted but nothing
        // is replaced.
        QCOMPARE(r.out, QByteArray("Titolo\x1B]0;preso\x07 e \x1B[2J fine\tAut\x1Bore\xC2\x9D\nQuieto\tNessuno\n"));
    }

    void damagedArchives()
    {
        QCOMPARE(run({u"pack"_s, u"in.txt"_s, u"good.pak"_s}).status, 0);
        const QByteArray good = readBytes(path(u"good.pak"_s));
        // Cuts a good archive short. The error must begin with the file's name, so that the user
        // knows which file is damaged.
        writeBytes(path(u"short.pak"_s), good.left(1500));
        expectFailure(run({u"today"_s, u"--date=2024-01-01"_s, u"short.pak"_s}), "short.pak: ");
        QByteArray foreign = good;
        // This byte is the first letter of the class name stored in the archive, as the name
        // quoted in the expected message shows.
        foreign[1097] = 'X';
        writeBytes(path(u"foreign.pak"_s), foreign);
        expectFailure(run({u"unpack"_s, u"foreign.pak"_s, u"out.txt"_s}), "Class <XVelarium> not registered");
        QVERIFY(!QFile::exists(path(u"out.txt"_s)));

        // The order matters: at this point empty.txt has not been written, so the pack fails. Two
        // lines on, the same command succeeds on the empty file.
        QCOMPARE(run({u"pack"_s, u"empty.txt"_s, u"empty.pak"_s}).status, 1); // no such input
        writeBytes(path(u"empty.txt"_s), {});
        QCOMPARE(run({u"pack"_s, u"empty.txt"_s, u"empty.pak"_s}).status, 0);
        QCOMPARE(readBytes(path(u"empty.pak"_s)).size(), qsizetype(kEmptyArchiveSize));
        // An archive without entries is valid, but there is none to choose for the day; it must
        // end in a message, not in a remainder by zero.
        expectFailure(run({u"today"_s, u"empty.pak"_s}), "l'archivio non ha voci");
    }

    // Every file of the folder, symbolic links as the bytes they lead to.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        // QDir::System adds what QDir::Files alone leaves out, such as links that lead nowhere, so
        // a link broken by a command shows as a change.
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden))
            files.insert(name, readBytes(path(name)));
        return files;
    }

    // A command never writes over a file it reads, whatever name leads to it.
    void outputsNeverReplaceInputs_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("pack onto its input") << QStringList{u"pack"_s, u"in.txt"_s, u"in.txt"_s};
        QTest::newRow("pack onto a symbolic link to its input") << QStringList{u"pack"_s, u"in.txt"_s, u"link.txt"_s};
        QTest::newRow("pack onto a hard link to its input") << QStringList{u"pack"_s, u"in.txt"_s, u"hard.txt"_s};
        // The two names differ as text but reach the same file, so comparing the arguments would
        // not be enough.
        QTest::newRow("unpack onto its input") << QStringList{u"unpack"_s, u"a.pak"_s, u"./a.pak"_s};
        QTest::newRow("import-fortune onto its input") << QStringList{u"import-fortune"_s, u"f"_s, u"f"_s};
        QTest::newRow("import-fortune onto its first input")
            << QStringList{u"import-fortune"_s, u"f"_s, u"g"_s, u"f"_s};
        QTest::newRow("export-fortune onto its input") << QStringList{u"export-fortune"_s, u"a.pak"_s, u"a.pak"_s};
        // The output named is "a", a new file, but its index goes to "a.dat", which is the archive
        // being read.
        QTest::newRow("export-fortune's index onto its input") << QStringList{u"export-fortune"_s, u"a.dat"_s, u"a"_s};
    }

    void outputsNeverReplaceInputs()
    {
        QFETCH(QStringList, args);
        QCOMPARE(run({u"pack"_s, u"in.txt"_s, u"a.pak"_s}).status, 0);
        QVERIFY(QFile::copy(path(u"a.pak"_s), path(u"a.dat"_s)));
        // The target is given as a relative name, which a symbolic link resolves from its own
        // folder.
        QVERIFY(QFile::link(u"in.txt"_s, path(u"link.txt"_s)));
        // After this in.txt has two names for the same data, the count that the last check
        // expects.
        QCOMPARE(::link(path(u"in.txt"_s).toLocal8Bit().constData(), path(u"hard.txt"_s).toLocal8Bit().constData()), 0);
        writeBytes(path(u"f"_s), "Uno.\n%\nDue.\n");
        writeBytes(path(u"g"_s), "Tre.\n");
        const QMap<QString, QByteArray> before = snapshot();

        const Result r = run(args);
        expectFailure(r, "anche un file letto");
        QCOMPARE(snapshot(), before);
        // The snapshot compares bytes only and would miss a link replaced by a plain file with the
        // same content. This check and the link count below cover that.
        QVERIFY(QFileInfo(path(u"link.txt"_s)).isSymLink());
        struct stat in = {};
        QCOMPARE(::stat(path(u"in.txt"_s).toLocal8Bit().constData(), &in), 0);
        // A file written anew and renamed over either name would leave one link here instead of
        // two.
        QCOMPARE(in.st_nlink, nlink_t(2));
    }

    // An archive where text is expected (arguments swapped) is read as nothing and replaced by nothing.
    void archivesAreNotTakenForText_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("pack") << QStringList{u"pack"_s, u"a.pak"_s, u"in.txt"_s};
        QTest::newRow("import-fortune") << QStringList{u"import-fortune"_s, u"a.pak"_s, u"in.txt"_s};
        // The first input is good and only the second is an archive: the whole import must stop,
        // and new.pak must not appear.
        QTest::newRow("import-fortune, second input")
            << QStringList{u"import-fortune"_s, u"f"_s, u"a.pak"_s, u"new.pak"_s};
    }

    void archivesAreNotTakenForText()
    {
        QFETCH(QStringList, args);
        QCOMPARE(run({u"pack"_s, u"in.txt"_s, u"a.pak"_s}).status, 0);
        writeBytes(path(u"f"_s), "Uno.\n%\nDue.\n");
        // Taken after the setup, so that any difference afterwards is the tested command's doing,
        // whether a changed in.txt or a new file.
        const QMap<QString, QByteArray> before = snapshot();
        expectFailure(run(args), "a.pak: \xC3\xA8 un archivio, non un file di testo");
        QCOMPARE(snapshot(), before);
    }

    // Output that cannot be written (a full disk) is a failure, not a success.
    void outputErrorsFail_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("info") << QStringList{u"info"_s, u"a.pak"_s};
        QTest::newRow("today") << QStringList{u"today"_s, u"--date=2024-03-01"_s, u"a.pak"_s};
        QTest::newRow("unpack to standard output") << QStringList{u"unpack"_s, u"a.pak"_s, u"-"_s};
        QTest::newRow("help") << QStringList{u"--help"_s};
    }

    void outputErrorsFail()
    {
        QFETCH(QStringList, args);
        QCOMPARE(run({u"pack"_s, u"in.txt"_s, u"a.pak"_s}).status, 0);
        VlpakSetup setup;
        setup.outputFails = true;
        const Result r = run(args, {}, setup);
        QCOMPARE(r.status, 1);
        // The whole of standard error is compared, so the failed write is reported once and with
        // no other note, even for --help.
        QCOMPARE(r.err, QByteArray("vlpak: impossibile scrivere sullo standard output\n"));
    }

    void utf8InputWithoutWindows1252IsRefused()
    {
        // Each of the three bytes is also a letter or sign in Windows-1252. Falling back to that
        // encoding would store three wrong characters, so valid UTF-8 must be refused with its
        // line number, counted from 1.
        writeBytes(path(u"cjk.txt"_s), "uno\tA\r\ndue \xE4\xB8\xAD\tB\r\n");
        expectFailure(run({u"pack"_s, u"cjk.txt"_s, u"out.pak"_s}), "Riga 2");
        QVERIFY(!QFile::exists(path(u"out.pak"_s)));
    }

    // An endless input is no file and is not read; a text too long for an archive is
    // refused after the first line too many, without reading the rest.
    void endlessAndOversizedInputs()
    {
        expectFailure(run({u"info"_s, u"/dev/zero"_s}), "Cannot open file /dev/zero");
        expectFailure(run({u"pack"_s, u"/dev/zero"_s, u"zero.pak"_s}), "Cannot open file /dev/zero");
        QVERIFY(!QFile::exists(path(u"zero.pak"_s)));

        QByteArray many;
        for (int i = 0; i < 65536; ++i)
            many += "x\tA\r\n";
        writeBytes(path(u"many.txt"_s), many);
        // The text has 65536 lines, one more than may be read, so this is the limit on lines; the
        // checks below reach the separate limit on entries.
        expectFailure(run({u"pack"_s, u"many.txt"_s, u"many.pak"_s}), "pi\xC3\xB9 di 65535 righe");
        QVERIFY(!QFile::exists(path(u"many.pak"_s)));

        // As many entries as an archive holds, then one more, which fits the lines read.
        writeBytes(path(u"full.txt"_s), many.left(many.size() - 2 * 5) + "\r\n");
        // A line of `many` is 5 bytes. Leaving out two gives 65534 entries, and the added empty
        // line is the 65535th: both limits are met exactly and the pack succeeds.
        QCOMPARE(run({u"pack"_s, u"full.txt"_s, u"full.pak"_s}).status, 0);
        QCOMPARE(readBytes(path(u"full.pak"_s)).size(), qsizetype(kEmptyArchiveSize + 65534 * kEntryRecordSize));
        // With one line left out there are 65535 entries. The lines are still within their limit,
        // so the refusal must come from the count of entries.
        writeBytes(path(u"over.txt"_s), many.left(many.size() - 5));
        expectFailure(
            run({u"pack"_s, u"over.txt"_s, u"over.pak"_s}), "65535 voci; un archivio ne contiene al massimo 65534");
        QVERIFY(!QFile::exists(path(u"over.pak"_s)));
    }
};

// Provides main() with a QCoreApplication, so no display is needed. The .moc file must be included
// after it because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestVlpak)
#include "tst_vlpak.moc"
