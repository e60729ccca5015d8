/*
 * Tests how text files become lines, lines become entries, and Windows-1252 text becomes UTF-8 and
 * back. Most tests are table-driven: a slot ending in _data fills rows, and the slot of the same
 * name without that ending runs once per row. The splitting rows go through both the in-memory
 * splitter and the file reader, so the two have to agree. Tests that need a file write it into a
 * temporary directory of their own and share no state, so they can run alone or in any order. The
 * memory test does its reading in a forked child, because the limit it sets must not reach the
 * other tests.
 */
#include "cp1252.h"
#include "file_access.h"
#include "test_support.h"
#include "text_format.h"

#include <QtTest>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QList<QByteArray> toList(const std::vector<std::string>& lines)
{
    QList<QByteArray> out;
    for (const auto& l : lines)
        out << qbytes(l);
    return out;
}

// Bytes of address space the process holds now (VmSize).
rlim_t addressSpaceInUse()
{
    // Returns 0 when the file cannot be opened or has no VmSize line.
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // Files under /proc report a size of zero, so all is read at once rather than in a loop on
    // atEnd(). A line such as "VmSize:   1234 kB" loses its 7-character label, is trimmed to "1234
    // kB" and cut at the space; 1234 * 1024 gives 1263616 bytes.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) * 1024;
    return 0;
}

} // namespace

class TestTextFormat : public QObject
{
    Q_OBJECT

private slots:
    void splitLines_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<QByteArray>>("lines");
        // No bytes means no lines at all, while a file holding a single line end, further down,
        // gives one empty line.
        QTest::newRow("empty file") << QByteArray() << QList<QByteArray>{};
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QList<QByteArray>{"a", "b"};
        QTest::newRow("no final line end") << QByteArray("a\r\nb") << QList<QByteArray>{"a", "b"};
        QTest::newRow("lone CR and LF") << QByteArray("a\rb\nc") << QList<QByteArray>{"a", "b", "c"};
        // Only CR followed by LF counts as one end. Here LF ends "a" and CR then ends an empty
        // line.
        QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QList<QByteArray>{"a", "", "b"};
        QTest::newRow("empty lines inside") << QByteArray("a\r\n\r\n\r\nb\r\n") << QList<QByteArray>{"a", "", "", "b"};
        QTest::newRow("only a line end") << QByteArray("\r\n") << QList<QByteArray>{""};
        // The explicit length carries the bytes past the NUL into the array; built from the
        // literal alone, it would stop at the NUL and the row would prove nothing.
        QTest::newRow("NUL ends the text") << QByteArray("a\r\nb\0c\r\nd", 10) << QList<QByteArray>{"a", "b"};
        QTest::newRow("Windows-1252 kept")
            << QByteArray("perch\xE9\tDante\r\n") << QList<QByteArray>{"perch\xE9\tDante"};
        // The multi-byte sequences are valid UTF-8, so C3 A9 becomes the single byte E9 and E2 82
        // AC, the euro, becomes 80. In the row above, E9 followed by a tab is not valid UTF-8 and
        // the bytes stay as they are.
        QTest::newRow("UTF-8 converted") << QByteArray("perch\xC3\xA9 \xE2\x82\xAC\r\nb")
                                         << QList<QByteArray>{"perch\xE9 \x80", "b"};
        QTest::newRow("UTF-8 byte-order mark")
            << QByteArray("\xEF\xBB\xBFviva\xC3\xA8") << QList<QByteArray>{"viva\xE8"};
        QTest::newRow("ASCII only") << QByteArray("plain\ttext") << QList<QByteArray>{"plain\ttext"};
    }

    void splitLines()
    {
        QFETCH(QByteArray, file);
        QFETCH(QList<QByteArray>, lines);
        QCOMPARE(
            toList(SplitTextLines(std::string_view(file.constData(), static_cast<std::size_t>(file.size())))), lines);

        // Reading the file line by line gives the same lines.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"t.txt"_s);
        QVERIFY(writeFileBytes(path, file));
        // The limit of 5000 lines is far above what any row holds, so a true "more" would mean a
        // line was invented or miscounted.
        const TextFileLines read = ReadTextFileLines(stdPath(path), 5000);
        QCOMPARE(toList(read.lines), lines);
        QVERIFY(!read.more);
    }

    // The reader is asked for two lines. A line end after the second line does not begin a third,
    // but any further byte before a NUL does, even if it is only another line end.
    void readingStopsAfterTheLastLineWanted_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<bool>("more");
        QTest::addColumn<int>("total"); // lines of the whole file, kept or not
        QTest::newRow("exactly two") << QByteArray("a\r\nb\r\n") << QList<QByteArray>{"a", "b"} << false << 2;
        QTest::newRow("two, no final end") << QByteArray("a\r\nb") << QList<QByteArray>{"a", "b"} << false << 2;
        QTest::newRow("a third") << QByteArray("a\r\nb\r\nc") << QList<QByteArray>{"a", "b"} << true << 3;
        // The last LF ends an empty third line, which is enough to set "more".
        QTest::newRow("a third, empty") << QByteArray("a\nb\n\n") << QList<QByteArray>{"a", "b"} << true << 3;
        QTest::newRow("NUL after two") << QByteArray("a\r\nb\r\n\0c", 7) << QList<QByteArray>{"a", "b"} << false << 2;
        QTest::newRow("lone CR ends") << QByteArray("a\rb\r") << QList<QByteArray>{"a", "b"} << false << 2;
        // The CR LF pair falls across two reads.
        QTest::newRow("long line") << QByteArray(65535, 'x') + "\r\nb" << QList<QByteArray>{QByteArray(4096, 'x'), "b"}
                                   << false << 2;
        // An over-long UTF-8 line loses no more than its tail: its cut character is dropped.
        QTest::newRow("long UTF-8 line") << QByteArray(4095, 'x') + "\xC3\xA8\r\n\xC3\xA8"
                                         << QList<QByteArray>{QByteArray(4095, 'x'), "\xE8"} << false << 2;
        // Past the lines kept, every line end counts, however written, up to a NUL.
        QTest::newRow("more lines, each end")
            << QByteArray("a\nb\nc\r\nd\re\r\n\nf") << QList<QByteArray>{"a", "b"} << true << 7;
        // The length of 10 takes in the bytes behind the NUL. The lines are a, b, c and d: d
        // counts although the NUL cuts it off, and e does not.
        QTest::newRow("more lines, then NUL")
            << QByteArray("a\nb\nc\nd\0e\n", 10) << QList<QByteArray>{"a", "b"} << true << 4;
    }
    void readingStopsAfterTheLastLineWanted()
    {
        QFETCH(QByteArray, file);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(bool, more);
        QFETCH(int, total);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"t.txt"_s);
        QVERIFY(writeFileBytes(path, file));
        // Keeps two lines and allows 1 MiB for counting the rest, more than any row needs, so the
        // total has to be exact.
        const TextFileLines read = ReadTextFileLines(stdPath(path), 2, 1024 * 1024);
        QCOMPARE(toList(read.lines), lines);
        QCOMPARE(read.more, more);
        // For "a\nb\nc\r\nd\re\r\n\nf" this is 7: a to e, one empty line and f.
        QCOMPARE(read.total, std::size_t(total));
        QVERIFY(read.totalExact);
    }

    // Counting the lines past those kept reads no further than asked: the total
    // is then the lines met so far, and says it is not the whole file's.
    void countingIsBounded_data()
    {
        QTest::addColumn<int>("countBytes");
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("exact");
        // With no bytes to count, the total is just the two lines kept, though "more" is already
        // known to be true.
        QTest::newRow("not counted") << 0 << 2 << false;
        QTest::newRow("part counted") << 3 << 4 << false; // "c\nd": c ended, d begun
        // After "a\nb\n" there remain "c\nd\ne\n", 6 bytes, so a budget of 6 just reaches the end
        // and the total is exact.
        QTest::newRow("all counted") << 6 << 5 << true;
    }
    void countingIsBounded()
    {
        QFETCH(int, countBytes);
        QFETCH(int, total);
        QFETCH(bool, exact);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"t.txt"_s);
        QVERIFY(writeFileBytes(path, "a\nb\nc\nd\ne\n"));
        const TextFileLines read = ReadTextFileLines(stdPath(path), 2, std::uint64_t(countBytes));
        QCOMPARE(toList(read.lines), (QList<QByteArray>{"a", "b"}));
        QVERIFY(read.more);
        QCOMPARE(read.total, std::size_t(total));
        QCOMPARE(read.totalExact, exact);
    }

    // A device without an end and a directory both exist, yet must be refused with the same
    // exception and wording as a missing file.
    void endlessOrMissingInput()
    {
        QCOMPARE(thrownText<EFOpenError>([&] { ReadTextFileLines("/dev/zero", 5000); }),
            QByteArray("Cannot open file /dev/zero"));
        QTemporaryDir dir;
        QCOMPARE(thrownText<EFOpenError>([&] { ReadTextFileLines(stdPath(dir.path()), 5); }),
            QByteArray("Cannot open file ") + dir.path().toUtf8());
        const std::string missing = stdPath(dir.filePath(u"missing.txt"_s));
        QCOMPARE(thrownText<EFOpenError>([&] { ReadTextFileLines(missing, 5); }),
            QByteArray("Cannot open file ") + missing.c_str());
    }

    // A text file of any size is read: its first lines only, under a memory limit below
    // the file's size, since only the lines kept cost memory.
    void hugeFileIsReadInBoundedMemory()
    {
#if defined(__SANITIZE_ADDRESS__)
        // GCC defines the macro tested above. The __has_feature check stands in an #if of its own
        // because a preprocessor that lacks it could not parse the call within one condition.
        QSKIP("the address sanitizer reserves more address space than the limit allows");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        QSKIP("the address sanitizer reserves more address space than the limit allows");
#endif
#endif
        constexpr qint64 fileSize = qint64(100) * 1024 * 1024;
        QTemporaryDir dir;
        const QString path = dir.filePath(u"huge.txt"_s);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // More lines than the 5000 asked for, so that "more" is set by a real line and not by
            // the zero bytes that follow.
            for (int i = 0; i < 6000; ++i)
                file.write("Aforisma numero " + QByteArray::number(i) + "\tAutore\r\n");
            QVERIFY(file.resize(fileSize)); // the rest is a hole: no disk used
        }
        const std::string native = stdPath(path);
        // A lowered hard limit cannot be raised again without privilege, so only a child process
        // takes it on. The child leaves by _exit() on every path: a normal return would run the
        // destructor of its copy of the QTemporaryDir, delete the parent's directory and go on
        // with the remaining tests. Its exit codes are 0 for the right lines, 1 for wrong ones, 2
        // for an exception and 3 when the limit could not be set.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            rlimit limit{};
            // Room for 25 MiB beyond what is already in use, a quarter of the file: loading or
            // mapping all 100 MiB would fail.
            limit.rlim_cur = limit.rlim_max = addressSpaceInUse() + rlim_t(fileSize / 4);
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                ::_exit(3);
            try {
                const TextFileLines read = ReadTextFileLines(native, 5000);
                ::_exit(read.lines.size() == 5000 && read.more && read.lines[4999] == "Aforisma numero 4999\tAutore"
                        ? 0
                        : 1);
            } catch (...) {
                ::_exit(2);
            }
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // The exit code means something only if the child ended by itself and not by a signal.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    void utf8WithoutWindows1252NamesTheLine()
    {
        const QByteArray file = "uno\r\ndue \xC3\xA8\r\ntre \xE4\xB8\xAD\r\n";
        QCOMPARE(thrownText<EArchiveError>([&] { SplitTextLines(file.toStdString()); }),
            QByteArray("Riga 3: il carattere \"\xE4\xB8\xAD\" non ha un equivalente in Windows-1252"));
    }

    void parseLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("author");
        QTest::addColumn<QByteArray>("rawAuthor");
        QTest::newRow("text and author") << QByteArray(" Carpe diem \t Orazio ") << QByteArray("Carpe diem")
                                         << QByteArray("Orazio") << QByteArray(" Orazio ");
        QTest::newRow("no tab: all text")
            << QByteArray("  solo testo ") << QByteArray("solo testo") << QByteArray() << QByteArray();
        QTest::newRow("empty line") << QByteArray() << QByteArray() << QByteArray() << QByteArray();
        // A tab at the very end leaves a raw author of one space, which trims to nothing. Without
        // a tab the raw author is empty, so the two cases can be told apart.
        QTest::newRow("trailing tab") << QByteArray("testo\t") << QByteArray("testo") << QByteArray()
                                      << QByteArray(" ");
        QTest::newRow("tab then author") << QByteArray("\tOrazio") << QByteArray() << QByteArray("Orazio")
                                         << QByteArray("Orazio");
        QTest::newRow("extra fields ignored")
            << QByteArray("a\tb\tc") << QByteArray("a") << QByteArray("b") << QByteArray("b");
        // Both fields are longer than the 255 and 36 characters used in formatLines(): parsing
        // must not cut them.
        QTest::newRow("long fields kept whole") << QByteArray(300, 't') + "\t" + QByteArray(40, 'a')
                                                << QByteArray(300, 't') << QByteArray(40, 'a') << QByteArray(40, 'a');
    }

    void parseLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, author);
        QFETCH(QByteArray, rawAuthor);
        // A leftover value shows whether the parser overwrites the raw author even when the line
        // has no tab.
        std::string raw = "stale";
        const PlainEntry entry = ParseTextLine(line.toStdString(), &raw);
        QCOMPARE(qbytes(entry.text), text);
        QCOMPARE(qbytes(entry.author), author);
        QCOMPARE(qbytes(raw), rawAuthor);
    }

    void formatLines()
    {
        QCOMPARE(FormatTextLines({}), std::string());
        const std::string text(255, 't');
        const std::string author(36, 'a');
        const std::string out = FormatTextLines({{" a ", " b "}, {text, author}});
        QCOMPARE(qbytes(out), QByteArray(" a \t b \r\n") + qbytes(text) + "\t" + qbytes(author) + "\r\n");
        // 9 is 3 + 1 + 3 + 2 for the first line, whose blanks are kept; 292 is 255 + 1 + 36; the
        // last 2 are CR LF.
        QCOMPARE(out.size(), std::size_t{9 + 292 + 2});
    }

    void cp1252AllBytesRoundTrip()
    {
        std::string all;
        for (int b = 0; b < 256; ++b)
            all.push_back(static_cast<char>(b));
        const std::string utf8 = Cp1252ToUtf8(all);
        QVERIFY(IsValidUtf8(utf8));
        // Each byte must become exactly one UTF-16 unit, the NUL and the five undefined bytes
        // included.
        QCOMPARE(QString::fromUtf8(qbytes(utf8)).size(), 256);
        std::string back;
        QVERIFY(Utf8ToCp1252(utf8, back));
        QCOMPARE(qbytes(back), qbytes(all));
    }

    void cp1252Mapping_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("codePoint");
        QTest::newRow("euro") << 0x80 << 0x20AC;
        // Bytes without a character of their own map to the code point of the same number, which
        // is what lets all 256 bytes survive the round trip.
        QTest::newRow("undefined 81") << 0x81 << 0x81;
        QTest::newRow("undefined 8D") << 0x8D << 0x8D;
        QTest::newRow("undefined 8F") << 0x8F << 0x8F;
        QTest::newRow("undefined 90") << 0x90 << 0x90;
        QTest::newRow("undefined 9D") << 0x9D << 0x9D;
        QTest::newRow("left quote") << 0x93 << 0x201C;
        QTest::newRow("Y diaeresis") << 0x9F << 0x178;
        QTest::newRow("e grave") << 0xE8 << 0xE8;
        QTest::newRow("no-break space") << 0xA0 << 0xA0;
    }

    void cp1252Mapping()
    {
        QFETCH(int, byte);
        QFETCH(int, codePoint);
        const QString s = QString::fromUtf8(qbytes(Cp1252ToUtf8(std::string(1, static_cast<char>(byte)))));
        QCOMPARE(s.size(), 1);
        QCOMPARE(int(s.at(0).unicode()), codePoint);
        QVERIFY(IsCp1252CodePoint(static_cast<char32_t>(codePoint)));
    }

    void utf8Refusals()
    {
        std::string out;
        QVERIFY(!Utf8ToCp1252("\xE4\xB8\xAD", out)); // a CJK character
        QVERIFY(!Utf8ToCp1252("\xC2\x80", out)); // U+0080 has no byte: 0x80 is the euro
        QVERIFY(!IsCp1252CodePoint(0x80));
        QVERIFY(!IsCp1252CodePoint(0x1F600));
        QVERIFY(!IsValidUtf8("\xC0\xAF")); // overlong
        QVERIFY(!IsValidUtf8("\xED\xA0\x80")); // surrogate
        QVERIFY(!IsValidUtf8("\xE2\x82")); // cut short
        QVERIFY(!IsValidUtf8("\xF4\x90\x80\x80")); // past U+10FFFF
        // This is U+1F600, refused above as a Windows-1252 code point: being valid UTF-8 and being
        // convertible are separate questions.
        QVERIFY(IsValidUtf8("\xF0\x9F\x98\x80"));
        QVERIFY(!HasNonAscii("plain"));
        // A lone E8 is not valid UTF-8, so this check has to look at single bytes and not at
        // decoded characters.
        QVERIFY(HasNonAscii("\xE8"));
    }
};

QTEST_GUILESS_MAIN(TestTextFormat)
#include "tst_text_format.moc"
