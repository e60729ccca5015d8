/*
 * Checks the operations built on top of the archive format: packing rows into a file, opening it
 * again past its password, recognising it by its signature and choosing the entry for a date. Most
 * tests write a file with PackArchive into a shared temporary folder and read it back with
 * OpenArchive, so the two are tested against each other. Callbacks given to both record the
 * password questions and the progress steps, which shows the order of the work as well as its
 * result.
 */
#include "archive_ops.h"
#include "day_of_year.h"
#include "errors.h"
#include "test_support.h"

#include <QtTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// Lets these types be columns of a test table, which stores its values as meta types. The macro
// has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(PasswordAnswer::Kind)
Q_DECLARE_METATYPE(OpenOutcome)

namespace {

// The author is set so that a test can tell whether the rest of the header was read, even when the
// password is refused.
HeaderRec headerWithPassword(const std::string& password)
{
    HeaderRec header;
    header.Password.assign(password);
    header.AuthorName.assign("Autore");
    return header;
}

// Three rows that make two entries: the middle one has a blank text and is skipped, and the last
// loses its outer blanks.
std::vector<PlainEntry> threeRows()
{
    return {{"uno", "A"}, {"  ", "nessuno"}, {" due ", " B "}};
}

} // namespace

// The folder is shared by all the tests and removed with the object. A test that checks for a
// file's absence must therefore see that no earlier run left one under that name.
class TestArchiveOps : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    std::string path(const char* name) const { return stdPath(m_dir.filePath(QString::fromLatin1(name))); }

private slots:
    // Editor (typed in the prompt) and vlpak (terminal or standard input) ask the same way.
    void openChecksThePassword_data()
    {
        // The last column is how many times the password is asked: once at most, with no second
        // try after a wrong answer.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<PasswordAnswer::Kind>("kind");
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<OpenOutcome>("outcome");
        QTest::addColumn<int>("asked");
        using K = PasswordAnswer::Kind;
        // An empty stored password means no protection, so the answer "x" is not used and the
        // archive opens.
        QTest::newRow("none stored, never asked")
            << QByteArray() << K::Typed << QByteArray("x") << OpenOutcome::Opened << 0;
        QTest::newRow("exact") << QByteArray("Segreto") << K::Typed << QByteArray("Segreto") << OpenOutcome::Opened
                               << 1;
        QTest::newRow("other case") << QByteArray("Segreto") << K::Typed << QByteArray("segreto")
                                    << OpenOutcome::WrongPassword << 1;
        QTest::newRow("trailing blank") << QByteArray("Segreto") << K::Typed << QByteArray("Segreto ")
                                        << OpenOutcome::WrongPassword << 1;
        QTest::newRow("prefix") << QByteArray("Segreto") << K::Typed << QByteArray("Seg") << OpenOutcome::WrongPassword
                                << 1;
        QTest::newRow("cancelled") << QByteArray("Segreto") << K::Cancelled << QByteArray() << OpenOutcome::Cancelled
                                   << 1;
        // An answer of this kind cannot equal a stored password, so it ends as a wrong one and not
        // as a cancellation.
        QTest::newRow("not storable") << QByteArray("Segreto") << K::NotStorable << QByteArray()
                                      << OpenOutcome::WrongPassword << 1;
    }

    // Follows one opening from header to entries. The header is read whatever the outcome, the
    // password is then compared with the one it holds, and the entries are read after a match.
    void openChecksThePassword()
    {
        QFETCH(QByteArray, stored);
        QFETCH(PasswordAnswer::Kind, kind);
        QFETCH(QByteArray, typed);
        QFETCH(OpenOutcome, outcome);
        QFETCH(int, asked);
        const std::string file = path("protected.pak");
        PackArchive(file, headerWithPassword(stored.toStdString()), threeRows(), EncodeDateTime(2024, 5, 6));

        int askedCount = 0;
        std::vector<ArchiveStep> steps;
        OpenArchiveOptions options;
        // Captures the counter and the row's answer by reference, so it can be used no longer than
        // this test's local variables live.
        options.askPassword = [&] {
            ++askedCount;
            return PasswordAnswer{kind, typed.toStdString()};
        };
        options.progress = [&](ArchiveStep step) { steps.push_back(step); };
        Archive list;
        QCOMPARE(OpenArchive(file, list, options), outcome);
        QCOMPARE(askedCount, asked);
        // Holds for refused and cancelled openings too: a caller can name the file and its author
        // without the password.
        QCOMPARE(list.ArchiveHeader.FileName.str(), file);
        QCOMPARE(list.ArchiveHeader.AuthorName.str(), std::string("Autore"));
        if (outcome == OpenOutcome::Opened) {
            // Two, not three, because the row with the blank text was not packed.
            QCOMPARE(list.Count(), 2);
            QCOMPARE(steps, std::vector<ArchiveStep>{ArchiveStep::ReadingEntries});
        } else {
            QCOMPARE(list.Count(), 0); // nothing the password guards is read
            QVERIFY(steps.empty());
        }
    }

    // With checkPassword off the stored password is ignored and nobody is asked. With the default
    // options and no askPassword callback the same file is refused, so forgetting the callback
    // does not open a protected archive.
    void viewerOpensWithoutPassword()
    {
        const std::string file = path("viewer.pak");
        PackArchive(file, headerWithPassword("Segreto"), threeRows(), 0);
        OpenArchiveOptions options;
        options.checkPassword = false;
        Archive list;
        QCOMPARE(OpenArchive(file, list, options), OpenOutcome::Opened);
        QCOMPARE(list.Count(), 2);
        Archive refused;
        QCOMPARE(OpenArchive(file, refused), OpenOutcome::WrongPassword); // checked, nobody to ask
    }

    void openReportsDamage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("too short for a header") << QByteArray(40, '\0') << QByteArray("Stream read error");
        const std::string whole = QString(QDir::tempPath() + u"/velaria-ops-whole.pak"_s).toStdString();
        // Packed without a password, so that opening the damaged copies is not stopped by a
        // password check before it reaches the entries.
        PackArchive(whole, HeaderRec{}, threeRows(), 0);
        QByteArray truncated = readFileBytes(QString::fromStdString(whole));
        QFile::remove(QString::fromStdString(whole));
        // Two entries make 1096 + 2 * 303 = 1702 bytes. Without the last 10, 596 are left for a
        // count that needs 606.
        truncated.chop(10);
        QTest::newRow("entries cut short") << truncated << QByteArray("Stream read error");
        QByteArray negative = truncated.left(1096);
        // F6 FF FF FF, lowest byte first, is -10. The first 1096 bytes end with the count, so no
        // entry follows it.
        negative.replace(1092, 4, "\xF6\xFF\xFF\xFF");
        QTest::newRow("negative entry count")
            << negative << QByteArray("Archivio danneggiato: il numero delle voci è negativo (-10)");
    }

    void openReportsDamage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, message);
        const QString file = m_dir.filePath(u"damaged.pak"_s);
        QVERIFY(writeFileBytes(file, bytes));
        Archive list;
        QCOMPARE(thrownText<Exception>([&] { OpenArchive(stdPath(file), list); }), message);
        // A file that cannot be opened has its own exception type, apart from damage, and its name
        // is in the message.
        QVERIFY(thrownText<EFOpenError>([&] { OpenArchive(path("missing.pak"), list); }).contains("missing.pak"));
    }

    // The editor's slots and vlpak's lines go through the same rules.
    void packRules_data()
    {
        // Either the packed columns or tooLong hold the expected result: one row that is too long
        // refuses the whole archive, so nothing is packed then.
        QTest::addColumn<QList<QByteArray>>("texts");
        QTest::addColumn<QList<QByteArray>>("authors");
        QTest::addColumn<QList<QByteArray>>("packedTexts");
        QTest::addColumn<QList<QByteArray>>("packedAuthors");
        QTest::addColumn<QList<int>>("tooLong");
        const QByteArray fits(253, 't');
        const QByteArray authorFits(34, 'a');
        QTest::newRow("nothing") << QList<QByteArray>{} << QList<QByteArray>{} << QList<QByteArray>{}
                                 << QList<QByteArray>{} << QList<int>{};
        QTest::newRow("trimmed, blanks skipped")
            << QList<QByteArray>{"", " uno ", "\t", "due"} << QList<QByteArray>{"x", " A ", "y", ""}
            << QList<QByteArray>{"uno", "due"} << QList<QByteArray>{"A", ""} << QList<int>{};
        // The text has 257 characters with its blanks and 253 without them: trimming comes before
        // the length is judged.
        QTest::newRow("longest that fit") << QList<QByteArray>{"  " + fits + "  "} << QList<QByteArray>{authorFits}
                                          << QList<QByteArray>{fits} << QList<QByteArray>{authorFits} << QList<int>{};
        // Row numbers start at 1 and include the blank row 2, so they match the lines the user
        // sees. Row 3 has a text of 254 characters, row 4 an author of 35.
        QTest::newRow("too long named, blank rows counted")
            << QList<QByteArray>{"ok", "", fits + "t", "ok", "ok"}
            << QList<QByteArray>{"", "", "", authorFits + "a", ""} << QList<QByteArray>{} << QList<QByteArray>{}
            << QList<int>{3, 4};
        QTest::newRow("long author of a blank row is no entry")
            << QList<QByteArray>{" "} << QList<QByteArray>{authorFits + "a"} << QList<QByteArray>{}
            << QList<QByteArray>{} << QList<int>{};
    }

    // Compares the check made in advance, RowsTooLongToPack, with what PackArchive then does with
    // the same rows, so the two cannot drift apart.
    void packRules()
    {
        QFETCH(QList<QByteArray>, texts);
        QFETCH(QList<QByteArray>, authors);
        QFETCH(QList<QByteArray>, packedTexts);
        QFETCH(QList<QByteArray>, packedAuthors);
        QFETCH(QList<int>, tooLong);
        std::vector<PlainEntry> rows;
        for (qsizetype i = 0; i < texts.size(); ++i)
            rows.push_back({texts[i].toStdString(), authors[i].toStdString()});

        std::vector<std::size_t> expectedTooLong(tooLong.begin(), tooLong.end());
        QCOMPARE(RowsTooLongToPack(rows), expectedTooLong);
        const std::string file = path("packed.pak");
        // All the rows use the same path. A file left by an earlier row would make the later check
        // that nothing was written fail.
        QFile::remove(QString::fromStdString(file));
        HeaderRec header = headerWithPassword("pw");
        header.ConstructedAt = 1.5;
        if (!tooLong.isEmpty()) {
            // For rows 3 and 4 the message ends in ": 3, 4". Building the end from the first and
            // the last number covers lists of exactly two, so a new table row with another count
            // needs this line changed.
            QVERIFY(thrownText<EArchiveError>([&] { PackArchive(file, header, rows, 2.0); })
                        .endsWith(QByteArray(
                            ": " + QByteArray::number(tooLong.first()) + ", " + QByteArray::number(tooLong.last()))));
            try {
                PackArchive(file, header, rows, 2.0);
                QFAIL("packed rows too long");
            } catch (const ERowsTooLongToPack& e) {
                QCOMPARE(e.rows(), expectedTooLong); // for programs that word the refusal their own way
            }
            QVERIFY(!QFile::exists(QString::fromStdString(file))); // refused before anything is written
            return;
        }
        std::vector<ArchiveStep> steps;
        // The packing time is passed apart from the header and stored in its PackedAt. The value
        // 45000.25 is day 45000 at six in the morning, and shows that the fraction is kept.
        PackArchive(file, header, rows, 45000.25, [&](ArchiveStep step) { steps.push_back(step); });
        // The extra parentheses keep the comma inside the braces from being taken as a separator
        // of macro arguments.
        QCOMPARE(steps, (std::vector<ArchiveStep>{ArchiveStep::BuildingEntries, ArchiveStep::WritingFile}));

        Archive list;
        OpenArchiveOptions options;
        options.checkPassword = false;
        QCOMPARE(OpenArchive(file, list, options), OpenOutcome::Opened);
        QCOMPARE(list.ArchiveHeader.PackedAt, 45000.25);
        QCOMPARE(list.ArchiveHeader.ConstructedAt, 1.5); // the rest of the header as given
        QCOMPARE(list.ArchiveHeader.Password.str(), std::string("pw"));
        QCOMPARE(list.DemoFlag, 0);
        // Blank rows leave no gap: the packed entries are numbered from 0 without them.
        QCOMPARE(list.Count(), int(packedTexts.size()));
        for (int i = 0; i < list.Count(); ++i) {
            const PlainEntry entry = UnscrambledEntry(list, i);
            QCOMPARE(qbytes(entry.text), packedTexts[i]);
            QCOMPARE(qbytes(entry.author), packedAuthors[i]);
        }
    }

    // As many entries as an archive holds are packed (rows without text are no entries);
    // one more is refused before anything is written.
    void packHoldsAsManyEntriesAsAnArchive()
    {
        // With the blank row added below there are 65535 rows but 65534 entries. This must pass,
        // so the limit has to be applied after blank rows are dropped.
        std::vector<PlainEntry> rows(std::size_t(ObjectList::MaxCapacity), PlainEntry{"x", "A"});
        rows.push_back({" ", "nessuno"});
        const std::string file = path("full.pak");
        PackArchive(file, headerWithPassword(""), rows, 2.0);
        Archive list;
        OpenArchiveOptions options;
        options.checkPassword = false;
        QCOMPARE(OpenArchive(file, list, options), OpenOutcome::Opened);
        QCOMPARE(list.Count(), ObjectList::MaxCapacity);

        // Now 65536 rows give 65535 entries, and the message reports that number, not the number
        // of rows. An empty author does not keep a row from being an entry.
        rows.push_back({"y", ""});
        const std::string over = path("over.pak");
        QCOMPARE(thrownText<EArchiveError>([&] { PackArchive(over, headerWithPassword(""), rows, 2.0); }),
            QByteArray("65535 voci: un archivio ne contiene al massimo 65534"));
        QVERIFY(!QFile::exists(QString::fromStdString(over)));
    }

    // Viewer and vlpak "today": the day of the year, wrapped round a short archive.
    // What the editor takes for an archive whatever its name; a FIFO is refused
    // without blocking on it.
    void signatureRecognisesAnArchive()
    {
        // The name ends in .bin on purpose: the content decides, not the extension.
        const std::string archive = path("renamed.bin");
        PackArchive(archive, HeaderRec{}, threeRows(), EncodeDateTime(2024, 5, 6));
        QVERIFY(StartsWithArchiveSignature(archive));

        // QVERIFY contains a plain return, so this lambda must return nothing.
        const auto write = [this](const char* name, const QByteArray& bytes) {
            QFile file(m_dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        // The signature takes a length byte and ten characters. Here the last character is absent,
        // so a file of 10 bytes must not match on what it has.
        write("short", QByteArray("\x0aVL2000 1."));
        write("other version", QByteArray("\x0aVL2000 2.0 and more"));
        write("text", QByteArray("uno\tA\r\n"));
        write("empty", QByteArray());
        for (const char* name : {"short", "other version", "text", "empty", "missing"})
            QVERIFY2(!StartsWithArchiveSignature(path(name)), name);
        // On Unix a folder can be opened for reading although its bytes cannot be read, so a
        // successful open is not enough to accept a path.
        QVERIFY(QDir(m_dir.path()).mkdir(u"folder"_s));
        QVERIFY(!StartsWithArchiveSignature(path("folder")));
        // Nobody opens the write end, so an ordinary blocking open for reading would hang the test
        // here.
        QCOMPARE(::mkfifo(path("fifo").c_str(), 0600), 0);
        QVERIFY(!StartsWithArchiveSignature(path("fifo")));
    }

    // The expected index is the day of the year less one, modulo the number of entries. For 5
    // January with 3 entries this is (5 - 1) % 3 = 1. An index of -1 stands for no entry at all.
    void entryOfTheDay_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("index");
        QTest::newRow("1 January") << 400 << QDate(2024, 1, 1) << 0;
        // Day 366 of a leap year gives index 365. With 400 entries nothing wraps, so the leap day
        // shows in the result.
        QTest::newRow("31 December, leap year") << 400 << QDate(2024, 12, 31) << 365;
        QTest::newRow("31 December, common year") << 400 << QDate(2023, 12, 31) << 364;
        QTest::newRow("wraps in a short archive") << 3 << QDate(2023, 1, 5) << 1;
        QTest::newRow("one entry") << 1 << QDate(2023, 7, 9) << 0;
        QTest::newRow("no entries") << 0 << QDate(2023, 7, 9) << -1;
    }

    void entryOfTheDay()
    {
        QFETCH(int, count);
        QFETCH(QDate, date);
        QFETCH(int, index);
        std::vector<PlainEntry> rows;
        // The number in the text ties an entry to its position, so a wrong choice is seen in the
        // content and not just in the index. PackArchive removes the blanks round both fields.
        for (int i = 0; i < count; ++i)
            rows.push_back({" testo " + std::to_string(i), "  autore " + std::to_string(i) + " "});
        const std::string file = path("days.pak");
        PackArchive(file, HeaderRec{}, rows, 0);
        Archive list;
        OpenArchive(file, list);
        const std::optional<DayEntry> chosen = EntryOfTheDay(list, date.year(), date.month(), date.day());
        // An empty archive can be packed and opened, and the choice then returns no value instead
        // of dividing by a count of zero.
        if (index < 0) {
            QVERIFY(!chosen);
            return;
        }
        QVERIFY(chosen);
        QCOMPARE(chosen->index, index);
        QCOMPARE(chosen->entry.text, "testo " + std::to_string(index));
        QCOMPARE(chosen->entry.author, "autore " + std::to_string(index));
    }

    void authorOfTheDayIsTrimmedTextIsNot()
    {
        Archive list;
        // AddScrambledEntry does not trim as PackArchive does, so the blanks reach the archive.
        // With a single entry any date chooses index 0.
        AddScrambledEntry(list, {" testo ", " autore "});
        const std::optional<DayEntry> chosen = EntryOfTheDay(list, 2024, 1, 1);
        QVERIFY(chosen);
        QCOMPARE(chosen->entry.text, std::string(" testo "));
        QCOMPARE(chosen->entry.author, std::string("autore"));
    }
};

QTEST_GUILESS_MAIN(TestArchiveOps)
#include "tst_archive_ops.moc"
