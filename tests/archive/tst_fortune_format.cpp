/*
 * Checks the reading and writing of fortune files, where a line holding only "%" separates entries
 * and a last line starting with dashes names the author, and the binary index that goes with them.
 * Text in memory is Windows-1252, while files may be UTF-8 or Windows-1252 when read and are
 * written as UTF-8. Reading yields entries, the line where each begins, and a list of skipped
 * entries with their reasons; the helpers turn these into Qt lists that QCOMPARE can compare.
 * Writing is checked against exact bytes, then by reading the result back, and the index against
 * the strfile program.
 */
#include "fortune_format.h"
#include "test_support.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

using Entries = QList<QPair<QByteArray, QByteArray>>; // text, author (Windows-1252)
using Skips = QList<QPair<int, int>>; // line, reason

FortuneText readFortune(const QByteArray& file)
{
    // Passing the size keeps a NUL inside the data, which a plain C string would cut off before
    // the parser saw it.
    return ReadFortuneText(std::string_view(file.constData(), static_cast<std::size_t>(file.size())));
}

Entries entriesOf(const FortuneText& f)
{
    Entries out;
    for (const PlainEntry& e : f.entries)
        out << qMakePair(qbytes(e.text), qbytes(e.author));
    return out;
}

Skips skipsOf(const FortuneText& f)
{
    Skips out;
    for (const FortuneSkip& s : f.skipped)
        out << qMakePair(int(s.line), int(s.reason));
    return out;
}

// Plain numbers, because the expected skips are stored as pairs of int in the test table.
constexpr int kNoText = int(FortuneSkipReason::NoText);
constexpr int kTextTooLong = int(FortuneSkipReason::TextTooLong);
constexpr int kAuthorTooLong = int(FortuneSkipReason::AuthorTooLong);
constexpr int kNot1252 = int(FortuneSkipReason::NotWindows1252);

} // namespace

class TestFortuneFormat : public QObject
{
    Q_OBJECT

private slots:
    void read_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<Skips>("skips");

        QTest::newRow("empty file") << QByteArray() << Entries{} << Skips{};
        // Line ends, tabs, spaces and even a blank line inside an entry each count as blanks, and
        // a run of them becomes one space.
        QTest::newRow("multi-line entry joined, blanks collapsed")
            << QByteArray("Chi  va piano\n\tva sano   \n\n  e va lontano.\n%\nSecondo.\n")
            << Entries{{"Chi va piano va sano e va lontano.", ""}, {"Secondo.", ""}} << Skips{};
        // The author is the whole rest of the line with its outer blanks removed; a comma does not
        // split it.
        QTest::newRow("attribution with and without a comma")
            << QByteArray("Conosci te stesso.\n\t\t-- Socrate\n%\nUno.\n    --   Seneca, Lettere  \n")
            << Entries{{"Conosci te stesso.", "Socrate"}, {"Uno.", "Seneca, Lettere"}} << Skips{};
        QTest::newRow("em dash attribution, UTF-8")
            << QByteArray("Perch\xC3\xA9 no?\n\xE2\x80\x94 Dante\n") << Entries{{"Perch\xE9 no?", "Dante"}} << Skips{};
        // The literal is in two pieces because the escape would otherwise take the D and a of
        // "Dante" as further hexadecimal digits.
        QTest::newRow("em dash attribution, Windows-1252") << QByteArray("Perch\xE9 no?\n\x97"
                                                                         "Dante\n")
                                                           << Entries{{"Perch\xE9 no?", "Dante"}} << Skips{};
        QTest::newRow("dash only on the last line counts")
            << QByteArray("-- non un autore\nma testo.\n") << Entries{{"-- non un autore ma testo.", ""}} << Skips{};
        QTest::newRow("blank lines after the attribution")
            << QByteArray("Testo.\n-- Autore\n\n\n%\n") << Entries{{"Testo.", "Autore"}} << Skips{};
        // A lone CR ends a line too, so "%" between two of them is a separator.
        QTest::newRow("CR LF and lone CR") << QByteArray("Uno\r\ndue.\r\n-- A\r\n%\r\nTre.\r%\rQuattro.")
                                           << Entries{{"Uno due.", "A"}, {"Tre.", ""}, {"Quattro.", ""}} << Skips{};
        QTest::newRow("no final separator or line end")
            << QByteArray("Uno.\n%\nDue.") << Entries{{"Uno.", ""}, {"Due.", ""}} << Skips{};
        // Sections holding nothing but blanks vanish without an entry or a skip, unlike the
        // attribution alone below, which is reported.
        QTest::newRow("leading, doubled and trailing separators")
            << QByteArray("%\nUno.\n%\n%\n  \n%\nDue.\n%\n") << Entries{{"Uno.", ""}, {"Due.", ""}} << Skips{};
        QTest::newRow("separator with trailing blanks, not with text")
            << QByteArray("Uno.\n% \t\n%%\n% x\n") << Entries{{"Uno.", ""}, {"%% % x", ""}} << Skips{};
        QTest::newRow("attribution alone") << QByteArray("Uno.\n%\n\n  -- Nessuno\n%\nDue.\n")
                                           << Entries{{"Uno.", ""}, {"Due.", ""}} << Skips{{4, kNoText}};
        // One unconvertible character drops only its own entry; the entries on both sides are
        // kept.
        QTest::newRow("character outside Windows-1252")
            << QByteArray("Uno.\n%\nBuono \xE4\xB8\xAD.\n%\nDue \xC3\xA8.\n")
            << Entries{{"Uno.", ""}, {"Due \xE8.", ""}} << Skips{{3, kNot1252}};
        QTest::newRow("invalid UTF-8 read as Windows-1252")
            << QByteArray("Caff\xE8 \xC3\n") << Entries{{"Caff\xE8 \xC3", ""}} << Skips{};
        // The length of 20 is explicit because the literal contains a NUL. Reading stops there for
        // good: "Due" is kept as it stands, and "Tre." after it is neither read nor reported.
        QTest::newRow("NUL ends the text")
            << QByteArray("Uno.\n%\nDue\0.\n%\nTre.\n", 20) << Entries{{"Uno.", ""}, {"Due", ""}} << Skips{};
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFVer\xC3\xA0.\n") << Entries{{"Ver\xE0.", ""}}
                                         << Skips{};

        // Limits count Windows-1252 characters, not UTF-8 bytes.
        const QByteArray e253 = QByteArray(252, 'e') + "\xC3\xA8";
        // 34 characters in 35 bytes, the same check for the author.
        const QByteArray a34 = QByteArray(33, 'a') + "\xC3\xA0";
        QTest::newRow("longest that fits")
            << QByteArray(e253 + "\n-- " + a34 + "\n")
            << Entries{{QByteArray(252, 'e') + "\xE8", QByteArray(33, 'a') + "\xE0"}} << Skips{};
        QTest::newRow("too long, never cut")
            << QByteArray("Uno.\n%\n" + QByteArray(200, 'x') + "\n" + QByteArray(60, 'y') + "\n%\nT.\n-- "
                   + QByteArray(35, 'a') + "\n%\nDue.\n")
            << Entries{{"Uno.", ""}, {"Due.", ""}} << Skips{{3, kTextTooLong}, {6, kAuthorTooLong}};
    }

    void read()
    {
        QFETCH(QByteArray, file);
        QFETCH(Entries, entries);
        QFETCH(Skips, skips);
        const FortuneText result = readFortune(file);
        QCOMPARE(entriesOf(result), entries);
        QCOMPARE(skipsOf(result), skips);
        // The two vectors run in parallel: lines[i] belongs to entries[i], so a skipped entry must
        // leave no line behind.
        QCOMPARE(result.lines.size(), result.entries.size());
    }

    void entryLinesPointAtTheirFirstLine()
    {
        const FortuneText result = readFortune("\n\nUno.\n%\n\n\nDue\ntre.\n%\nQuattro.");
        QCOMPARE(QList<std::size_t>(result.lines.begin(), result.lines.end()), (QList<std::size_t>{3, 7, 10}));
    }

    // A device that never ends, or a runaway file, is refused before it fills the memory.
    void endlessInputIsRefused()
    {
        QCOMPARE(
            thrownText<EFOpenError>([] { ReadFortuneFile("/dev/zero"); }), QByteArray("Cannot open file /dev/zero"));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"grande"_s);
        // One byte over the limit, made by resizing, so the file stays small on disk.
        QVERIFY(writeFileBytes(path, "%\n") && QFile(path).resize(qint64(kMaxFortuneFileBytes) + 1));
        QCOMPARE(thrownText<EFileTooLarge>([&] { ReadFortuneFile(stdPath(path)); }),
            "File troppo grande: " + path.toUtf8() + " (più di " + QByteArray::number(kMaxFortuneFileBytes) + " byte)");
    }

    void formatWritesUtf8WithAttributions()
    {
        // The second entry has only blanks for text and is left out with its author. In the third,
        // CR and LF each become a space, giving two before the "%", which then no longer stands
        // alone on a line and cannot split the entry.
        const std::vector<PlainEntry> entries{
            {"Perch\xE9 no?", "  Dante "}, {"   ", "solo autore"}, {"Riga\r\n%\nfalsa", ""}, {"Fine.", ""}};
        QCOMPARE(qbytes(FormatFortuneText(entries)),
            QByteArray("Perch\xC3\xA9 no?\n    -- Dante\n%\nRiga  % falsa\n%\nFine.\n%\n"));
        // No entries give no bytes at all, not a lone separator.
        QCOMPARE(qbytes(FormatFortuneText({})), QByteArray());
        QVERIFY(!thrownText<EArchiveError>([] { FormatFortuneText({{std::string("a\0b", 3), ""}}); }).isEmpty());
        // A NUL in an author would end the file there as surely as one in a text.
        QCOMPARE(thrownText<EArchiveError>([] {
            // The number in the message counts from 1, so the second entry is "voce 2".
            FormatFortuneText({{"Uno.", ""}, {"Due.", std::string("A\0B", 3)}});
        }),
            QByteArray("la voce 2 contiene un carattere NUL"));
    }

    void formatReadsBack()
    {
        // Texts that look like syntax must survive: written plainly, "-- finto autore" would be
        // read as an attribution without text and "%" as a separator. An author that is only a
        // dash and an entry at both length limits, 253 and 34, must return unchanged too.
        const std::vector<PlainEntry> entries{{"Uno \x80 e due.", "Autore, Opera"}, {"-- finto autore", ""},
            {"Tre.", "\x97"}, {"%", ""}, {"\x97 anche questo", ""}, {std::string(253, 'z'), std::string(34, 'q')}};
        const FortuneText back = ReadFortuneText(FormatFortuneText(entries));
        QCOMPARE(back.skipped.size(), std::size_t(0));
        // QCOMPARE leaves the test on a mismatch, so the loop below cannot index past the end of a
        // shorter result.
        QCOMPARE(back.entries.size(), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            QCOMPARE(qbytes(back.entries[i].text), qbytes(entries[i].text));
            QCOMPARE(qbytes(back.entries[i].author), qbytes(entries[i].author));
        }
    }

    // The index must be what strfile itself writes, byte for byte.
    void indexMatchesStrfile_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no final separator") << QByteArray("one\n%\ntwo lines\nsecond\n%\nthree\n");
        QTest::newRow("final separator") << QByteArray("one\n%\ntwo\n%\n");
        // Separators at the start and in a row, which the reader drops silently, still have to be
        // indexed as strfile does it.
        QTest::newRow("empty strings") << QByteArray("%\none\n%\n%\ntwo\n");
        QTest::newRow("no final line end") << QByteArray("one\n%\ntwo");
        // None of the first three lines is a separator, as each holds more than a single "%".
        QTest::newRow("percent inside lines") << QByteArray("50%\n%%\n% x\n%\nb\n");
        QTest::newRow("exported") << qbytes(FormatFortuneText({{"Perch\xE9?", "Dante"}, {"Due.", ""}}));
    }

    void indexMatchesStrfile()
    {
        QFETCH(QByteArray, text);
        const QString strfile = QStandardPaths::findExecutable(u"strfile"_s);
        // Installed by scripts/install-deps: without it the index is never compared, so its absence fails.
        QVERIFY2(!strfile.isEmpty(), "strfile is missing: install fortune-mod (scripts/install-deps)");
        QTemporaryDir dir;
        const QString path = dir.filePath(u"f"_s);
        QVERIFY(writeFileBytes(path, text));
        QProcess p;
        // Given only the source path, strfile writes its index beside it with ".dat" added; -s
        // keeps it silent.
        p.start(strfile, {u"-s"_s, path});
        // The exit code and the index file mean something only once the process has ended; this
        // also fails if strfile could not start.
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(qbytes(MakeStrfileIndex(std::string_view(text.constData(), std::size_t(text.size())))),
            readFileBytes(path + u".dat"_s));
    }
};

QTEST_GUILESS_MAIN(TestFortuneFormat)
#include "tst_fortune_format.moc"
