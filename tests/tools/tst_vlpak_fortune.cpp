// vlpak import-fortune and export-fortune, run in-process; the export is read
// back by the real `fortune` program.

#include "archive_file.h"
#include "cp1252.h"
#include "file_access.h"
#include "fortune_format.h"
#include "vlpak_runner.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

using Result = VlpakResult;

// Reads an archive back through the library, not through vlpak, so a fault shared by import and
// export cannot hide. Pairs are text and author, in archive order, still in Windows-1252 bytes.
QList<QPair<QByteArray, QByteArray>> archiveEntries(const QString& path)
{
    Archive list;
    list.LoadFromFile(path.toStdString());
    QList<QPair<QByteArray, QByteArray>> out;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        const PlainEntry e = UnscrambledEntry(list, i);
        out << qMakePair(QByteArray::fromStdString(e.text), QByteArray::fromStdString(e.author));
    }
    return out;
}

// Turns an entry's bytes into a QString by way of UTF-8, for comparing with what `fortune` prints.
QString fromCp1252(const QByteArray& bytes)
{
    return QString::fromStdString(Cp1252ToUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
}

// Two small collections: a UTF-8 one with CR LF, and a Windows-1252 one with an
// entry too long (line 4) and one without text (line 8).
const QByteArray kFirst = "Chi va piano\r\nva sano.\r\n\t\t-- Proverbio\r\n%\r\n"
                          "Perch\xC3\xA9 \xE4\xB8\xAD?\r\n%\r\n"
                          "Mentre si rimanda,   la vita passa.\r\n    -- Seneca, Lettere\r\n";
const QByteArray kSecond = "Caff\xE8.\n%\n\n" + QByteArray(300, 'x') + "\n%\nUltima.\n%\n-- Nessuno\n";

} // namespace

// Imports collections in `fortune` format into archives and exports them again, checking reports,
// archive entries and written files. Each test writes its own collections into the shared
// temporary folder, which init() empties first. The smaller tests compare exact bytes, while the
// last one passes the bundled collection through a full cycle and lets the installed `fortune`
// program search and print the export. That is the check of the index format that does not rest on
// the project's own code.
class TestVlpakFortune : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    Result run(const QStringList& args, const QByteArray& input = {}) { return runVlpak(m_dir.path(), args, input); }

    // Looks in these folders only and not along PATH, which often lacks /usr/games. An empty
    // result means that the program is not installed.
    static QString fortuneProgram()
    {
        return QStandardPaths::findExecutable(u"fortune"_s, {u"/usr/games"_s, u"/usr/bin"_s, u"/usr/local/games"_s});
    }

    // Arguments go to the program directly, without a shell, so blanks in a pattern need no
    // quoting. The braces fill the result in the order status, output, errors.
    static Result runFortune(const QStringList& args)
    {
        QProcess p;
        p.start(fortuneProgram(), args);
        p.waitForFinished(30000);
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }

private slots:
    void init()
    {
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files)) {
            // A test that stops at a failed check may leave a file read-only; it is made writable
            // again before it is removed.
            QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner);
            QFile::remove(path(name));
        }
    }

    // Imports two collections into one archive. The first gives two entries and one skipped, the
    // second two and two, hence 4 and 3 in the report.
    void importCountsAndNamesWhatItSkips()
    {
        writeBytes(path(u"primo"_s), kFirst);
        writeBytes(path(u"secondo"_s), kSecond);
        const Result r = run({u"import-fortune"_s, u"--author=Anna"_s, u"primo"_s, u"secondo"_s, u"out.pak"_s});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QByteArray("4 importate, 3 scartate\n"));
        // Line numbers start again in each file, and the notes go to standard error, so the count
        // on standard output stays a single line.
        QCOMPARE(r.err,
            QByteArray("primo:5: scartata: un carattere che Windows-1252 non contiene\n"
                       "secondo:4: scartata: testo oltre 253 caratteri\n"
                       "secondo:8: scartata: attribuzione senza testo\n"));
        // Entries keep the order of the inputs. Lines broken within an entry are joined by a
        // blank, runs of blanks shrink to one, and the attribution is recognised whether tabs or
        // blanks precede it.
        QCOMPARE(archiveEntries(path(u"out.pak"_s)),
            (QList<QPair<QByteArray, QByteArray>>{{"Chi va piano va sano.", "Proverbio"},
                {"Mentre si rimanda, la vita passa.", "Seneca, Lettere"}, {"Caff\xE8.", ""}, {"Ultima.", ""}}));
        Archive list;
        list.LoadFromFile(path(u"out.pak"_s).toStdString());
        QCOMPARE(QByteArray::fromStdString(list.ArchiveHeader.AuthorName.str()), QByteArray("Anna"));
    }

    // The limit for an import is 5000 entries, well below what an archive can hold. One entry more
    // refuses the whole import instead of cutting it, and the message gives both numbers.
    void importRefusesMoreThan5000Entries()
    {
        QByteArray big;
        for (int i = 0; i < 5001; ++i)
            big += "voce " + QByteArray::number(i) + "\n%\n";
        writeBytes(path(u"grande"_s), big);
        const Result r = run({u"import-fortune"_s, u"grande"_s, u"out.pak"_s});
        QVERIFY(r.status > 0);
        QVERIFY2(r.err.contains("5001 voci") && r.err.contains("5000"), r.err.constData());
        QVERIFY(!QFile::exists(path(u"out.pak"_s)));
    }

    void importNeedsAnOutput()
    {
        writeBytes(path(u"primo"_s), kFirst);
        // The last name is the output, so a single name leaves no input. It must count as misuse
        // and not be taken as a file to write.
        const Result r = run({u"import-fortune"_s, u"primo"_s});
        QCOMPARE(r.status, 2);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{u"primo"_s});
    }

    void exportWritesTextAndIndex()
    {
        writeBytes(path(u"primo"_s), kFirst);
        QCOMPARE(run({u"import-fortune"_s, u"primo"_s, u"a.pak"_s}).status, 0);
        const Result r = run({u"export-fortune"_s, u"a.pak"_s, u"out"_s});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QByteArray());
        const QByteArray text = readBytes(path(u"out"_s));
        // The second entry of kFirst was skipped at import, so two remain. Each one, the last
        // included, is closed by a line with '%', and the attribution is indented by four blanks.
        QCOMPARE(text,
            QByteArray("Chi va piano va sano.\n    -- Proverbio\n%\n"
                       "Mentre si rimanda, la vita passa.\n    -- Seneca, Lettere\n%\n"));
        // The index is computed again from the bytes actually written, so it must describe this
        // very text and not an earlier stage of it.
        QCOMPARE(readBytes(path(u"out.dat"_s)),
            QByteArray::fromStdString(MakeStrfileIndex(std::string_view(text.constData(), std::size_t(text.size())))));
    }

    // Nothing to import is a failure that writes nothing, and leaves an old output whole.
    void importOfNoEntryWritesNothing()
    {
        // Two empty entries and an attribution without text: nothing here can be kept.
        writeBytes(path(u"vuoto"_s), "%\n%\n    -- Solo autore\n");
        writeBytes(path(u"out.pak"_s), "old");
        const Result r = run({u"import-fortune"_s, u"vuoto"_s, u"out.pak"_s});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out, QByteArray());
        // Only the end is compared because notes on skipped entries may come before the final
        // message.
        QVERIFY2(
            r.err.endsWith("vlpak: nessuna voce da importare; non \xC3\xA8 stato scritto nulla\n"), r.err.constData());
        QCOMPARE(readBytes(path(u"out.pak"_s)), QByteArray("old"));
        QCOMPARE(run({u"import-fortune"_s, u"vuoto"_s, u"new.pak"_s}).status, 1);
        QVERIFY(!QFile::exists(path(u"new.pak"_s)));
    }

    // Why a collection cannot be read, in the library's own words.
    void importNamesWhyAnInputCannotBeRead_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("missing") << u"none"_s << QByteArray("vlpak: Cannot open file none\n");
        QTest::newRow("folder") << u"cartella"_s << QByteArray("vlpak: Cannot open file cartella\n");
        QTest::newRow("device") << u"/dev/zero"_s << QByteArray("vlpak: Cannot open file /dev/zero\n");
        // This message continues after the file's name, which is why the test compares only the
        // beginning.
        QTest::newRow("too large") << u"enorme"_s << QByteArray("vlpak: File troppo grande: enorme");
    }

    void importNamesWhyAnInputCannotBeRead()
    {
        QFETCH(QString, input);
        QFETCH(QByteArray, message);
        QVERIFY(QDir(m_dir.path()).mkpath(u"cartella"_s));
        QFile huge(path(u"enorme"_s));
        // Resizing gives the file its length, one byte over the limit, without writing that much
        // content from here.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(kMaxFortuneFileBytes) + 1));
        huge.close();
        const Result r = run({u"import-fortune"_s, input, u"out.pak"_s});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith(message), r.err.constData());
        QVERIFY(!QFile::exists(path(u"out.pak"_s)));
        // init() removes files only, so the folder has to go here. If it is still there for a
        // later row, mkpath accepts it.
        QDir(path(u"cartella"_s)).removeRecursively();
    }

    // A text and its index are replaced together or not at all: either one that
    // cannot be written leaves both as they were.
    void exportReplacesTextAndIndexTogether_data()
    {
        QTest::addColumn<QString>("readOnly");
        QTest::addColumn<bool>("oldIndex");
        QTest::newRow("text read-only") << u"out"_s << true;
        // Without an old index, a failed export must not leave a new one behind either.
        QTest::newRow("text read-only, no index before") << u"out"_s << false;
        // Here the text could be written and only the index cannot, so a text replaced too early
        // would show.
        QTest::newRow("index read-only") << u"out.dat"_s << true;
    }

    void exportReplacesTextAndIndexTogether()
    {
        QFETCH(QString, readOnly);
        QFETCH(bool, oldIndex);
        writeBytes(path(u"primo"_s), kFirst);
        QCOMPARE(run({u"import-fortune"_s, u"primo"_s, u"a.pak"_s}).status, 0);
        writeBytes(path(u"out"_s), "Vecchio.\n%\n");
        if (oldIndex)
            writeBytes(path(u"out.dat"_s), "old index");
        QVERIFY(QFile::setPermissions(path(readOnly), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

        const Result r = run({u"export-fortune"_s, u"a.pak"_s, u"out"_s});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("Cannot create file"), r.err.constData());
        // Both files are checked in every row, whichever one was read-only. For the index, being
        // absent before means being absent after.
        QCOMPARE(readBytes(path(u"out"_s)), QByteArray("Vecchio.\n%\n"));
        QCOMPARE(QFile::exists(path(u"out.dat"_s)), oldIndex);
        if (oldIndex)
            QCOMPARE(readBytes(path(u"out.dat"_s)), QByteArray("old index"));
        QFile::setPermissions(path(readOnly), QFile::ReadOwner | QFile::WriteOwner);
    }

    // `fortune` prints to terminals, often at every login: no escape or bell
    // of an entry reaches the file, and the report counts the entries changed.
    void exportWritesNoControlCharacters()
    {
        // Three entries, two of them with control characters. The first has three such characters
        // but counts once, so the report says 2.
        writeBytes(path(u"ctl.txt"_s),
            "Titolo\x1B]0;preso\x07 fine\tAut\x1Bore\r\nQuieto\tNessuno\r\n"
            "Suo\x07no\tAltro\r\n");
        QCOMPARE(run({u"pack"_s, u"ctl.txt"_s, u"a.pak"_s}).status, 0);
        const Result r = run({u"export-fortune"_s, u"a.pak"_s, u"out"_s});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QByteArray("vlpak: 2 voci con caratteri di controllo, esportati come '?'\n"));
        // The replacement is made in a plain file as well, whereas unpack keeps these characters
        // when its output is not a terminal.
        QCOMPARE(readBytes(path(u"out"_s)),
            QByteArray(
                "Titolo?]0;preso? fine\n    -- Aut?ore\n%\nQuieto\n    -- Nessuno\n%\nSuo?no\n    -- Altro\n%\n"));
    }

    void exportOfAProtectedArchiveNeedsItsPassword()
    {
        writeBytes(path(u"primo"_s), kFirst);
        QCOMPARE(run({u"import-fortune"_s, u"--password-stdin"_s, u"primo"_s, u"a.pak"_s}, "Segreto\n").status, 0);
        // The password differs only in the case of its first letter. Neither the text nor the
        // index may exist afterwards, so it is checked before anything is written.
        Result r = run({u"export-fortune"_s, u"--password-stdin"_s, u"a.pak"_s, u"out"_s}, "segreto\n");
        QVERIFY(r.status > 0);
        QVERIFY(!QFile::exists(path(u"out"_s)) && !QFile::exists(path(u"out.dat"_s)));
        r = run({u"export-fortune"_s, u"--password-stdin"_s, u"a.pak"_s, u"out"_s}, "Segreto\n");
        QCOMPARE(r.status, 0);
        QVERIFY(readBytes(path(u"out"_s)).startsWith("Chi va piano"));
    }

    // The bundled collection: import, export, and the real `fortune` prints every entry.
    void bundledCollectionRoundTripsThroughFortune()
    {
        if (fortuneProgram().isEmpty())
            QSKIP("fortune (fortune-mod) is not installed");
        // VELARIA_TEST_DATA is a string literal defined by the build; it is joined to the rest of
        // the path at compile time, as QStringLiteral requires.
        const QString collection = QStringLiteral(VELARIA_TEST_DATA "/../../assets/fortune/aforismi");
        Result r = run({u"import-fortune"_s, collection, u"a.pak"_s});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QByteArray());
        const auto entries = archiveEntries(path(u"a.pak"_s));
        QCOMPARE(r.out, QByteArray::number(entries.size()) + " importate, 0 scartate\n");
        // Keeps the loops below from passing on an empty or nearly empty collection.
        QVERIFY(entries.size() >= 20);

        QCOMPARE(run({u"export-fortune"_s, u"a.pak"_s, u"aforismi"_s}).status, 0);
        // Re-importing the export gives the same entries.
        QCOMPARE(run({u"import-fortune"_s, u"aforismi"_s, u"b.pak"_s}).status, 0);
        // Import joins lines and trims blanks, so the first archive holds entries already in final
        // form, and a second cycle must change nothing.
        QCOMPARE(archiveEntries(path(u"b.pak"_s)), entries);

        // Builds each entry as `fortune` should print it: text, attribution line if there is an
        // author, final line feed, without the '%'.
        QStringList blocks;
        for (const auto& [text, author] : entries)
            blocks << fromCp1252(text) + (author.isEmpty() ? QString() : u"\n    -- "_s + fromCp1252(author)) + u'\n';

        const QString file = path(u"aforismi"_s);
        for (const QString& block : blocks) {
            // The longest plain-letter stretch of the text: a pattern that means itself.
            QString pattern;
            // The pattern is a regular expression, so only letters and blanks are kept. "Perché
            // no, domani" splits into "Perch", " no" and " domani", and the last, with 7
            // characters, wins; of equal pieces the first stays.
            for (const QString& piece : block.section(u'\n', 0, 0).split(QRegularExpression(u"[^A-Za-z ]"_s)))
                pattern = piece.size() > pattern.size() ? piece : pattern;
            // A very short pattern would match almost any entry and prove little.
            QVERIFY2(pattern.size() >= 4, qPrintable(block));
            // fortune -m ends with status 1 even when it finds: only its output tells.
            const Result found = runFortune({u"-m"_s, pattern, file});
            // The search prints every entry that matches, so the output may hold others besides
            // this one.
            QVERIFY2(QString::fromUtf8(found.out).contains(block), qPrintable(block));
        }
        // Without a pattern the program picks an entry at random through the index. Each draw must
        // equal a whole block: a wrong offset would start or end in the middle of an entry.
        for (int i = 0; i < 5; ++i) {
            const Result one = runFortune({file});
            QCOMPARE(one.status, 0);
            QVERIFY2(blocks.contains(QString::fromUtf8(one.out)), one.out.constData());
        }
    }
};

// As the program has no window, a main() with a QCoreApplication is enough, also for running
// `fortune` through QProcess.
QTEST_GUILESS_MAIN(TestVlpakFortune)
#include "tst_vlpak_fortune.moc"
