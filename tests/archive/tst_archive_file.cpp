/*
 * Checks the archive's byte format in both directions: lists built in memory are saved and
 * compared with golden files, and golden, cut or patched bytes are loaded and compared with the
 * expected fields, messages and entry counts. The helpers at the top serve both: fillSmall builds
 * the content of small.pak, saved turns a list into bytes, viewOf turns bytes into a stream to
 * load from. Entries are scrambled on the way in, so comparing bytes needs fixed lead offsets or a
 * seeded generator. Patched positions rely on 1096 bytes before the first entry and 303 per entry.
 */
#include "archive_file.h"
#include "byte_stream.h"
#include "day_of_year.h"
#include "file_size_limit.h"
#include "scrambler.h"
#include "test_support.h"

#include <cstring>
#include <QtTest>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// VELARIA_TEST_DATA must expand to a string literal, since QStringLiteral builds the string at
// compile time. File names are appended with their own leading slash.
const QString kData = QStringLiteral(VELARIA_TEST_DATA);

// An entry in clear together with the offsets used to scramble it. The offsets shape the stored
// bytes, so a golden file can be matched byte for byte when both sides use the same numbers.
struct GoldenEntry
{
    // Text in a single-byte code page, as the archive holds it: \xE8 is the one character è, not a
    // piece of UTF-8.
    std::string text;
    std::string author;
    // Passed to ScrambleText as its third argument. Offsets drawn at random while packing lie
    // between 0 and 19, so these are values a real packing could have drawn.
    int rText;
    int rAuthor;
};

// The same content as tests/data/make_golden_archives.py writes.
const std::vector<GoldenEntry>& smallEntries()
{
    // The blank after \xE8 ends the escape; a digit or a letter from a to f in its place would be
    // read as part of the number. The last entry is empty in both fields and still takes a full
    // record in the file.
    static const std::vector<GoldenEntry> entries = {
        {"Chi va piano va sano e va lontano.", "Proverbio", 0, 19},
        {"La vita \xE8 breve, l'arte \xE8 lunga.", "Ippocrate", 7, 3},
        {"", "", 12, 12},
    };
    return entries;
}

// Gives the list the construction time written in the golden files. Without a fixed time the saved
// bytes would not match them.
void fillHeaderForGolden(Archive& list)
{
    list.ArchiveHeader.ConstructedAt = EncodeDateTime(2024, 3, 1, 10, 30);
}

// Builds in memory the list that small.pak holds. A change here needs the same change in the
// script that writes the golden file, or smallArchiveMatchesGolden fails.
void fillSmall(Archive& list)
{
    fillHeaderForGolden(list);
    list.ArchiveHeader.Password.assign("Segreto");
    list.ArchiveHeader.AuthorName.assign("Anna Rossi");
    list.ArchiveHeader.AuthorEmail.assign("anna@example.org");
    list.ArchiveHeader.PackedAt = EncodeDateTime(2024, 3, 2, 18, 0);
    // The entries are scrambled here with their own offsets instead of through AddScrambledEntry,
    // which draws its offsets from the generator and would give other bytes.
    for (const GoldenEntry& e : smallEntries())
        list.Add(new ArchiveEntry(
            ScrambleText(e.text, kAphorismKey, e.rText), ScrambleText(e.author, kAuthorKey, e.rAuthor)));
}

// Saves through a memory stream and returns a copy of its bytes, so the result outlives the
// stream.
QByteArray saved(const Archive& list)
{
    TMemoryStream stream;
    list.SaveToStream(stream);
    return qbytes(stream.bytes());
}

// Hands over a pointer and a size, so the array has to stay alive and unchanged while the stream
// is read. Callers keep it in a local variable rather than passing a temporary.
TByteViewStream viewOf(const QByteArray& bytes)
{
    return TByteViewStream(
        reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}

// Reads the file anew at every call, so a test may patch its copy freely. If the file cannot be
// opened the result is the text "<missing>", which shows up in the failed comparison.
QByteArray goldenSmall()
{
    return readFileBytes(kData + u"/small.pak"_s);
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. Tests build their own lists and temporary folders,
// so they share nothing but the golden files and the scrambler's generator.
class TestArchiveFile : public QObject
{
    Q_OBJECT

private slots:
    void emptyArchiveMatchesGolden()
    {
        Archive list;
        fillHeaderForGolden(list);
        const QByteArray golden = readFileBytes(kData + u"/empty.pak"_s);
        // The golden file is measured first: a wrong or missing file is then reported by its size,
        // before the longer byte comparison.
        QCOMPARE(golden.size(), qsizetype(kEmptyArchiveSize));
        QCOMPARE(saved(list), golden);

        // SaveToFile must write the same bytes as SaveToStream, with nothing added before or after
        // them.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"empty.pak"_s);
        list.SaveToFile(stdPath(path));
        QCOMPARE(readFileBytes(path), golden);
    }

    void smallArchiveMatchesGolden()
    {
        Archive list;
        fillSmall(list);
        QCOMPARE(saved(list), goldenSmall());
        // With 1096 bytes for an empty archive and 303 for a record this is 1096 + 3 * 303 = 2005.
        QCOMPARE(goldenSmall().size(), qsizetype(kEmptyArchiveSize + 3 * kEntryRecordSize));
    }

    // Loads what the golden script wrote, not what this library saved, so a mistake made alike in
    // saving and loading would still show.
    void smallArchiveReadsBack()
    {
        Archive list;
        list.LoadFromFile(stdPath(kData + u"/small.pak"_s));
        QCOMPARE(qbytes(list.Signature.str()), QByteArray("VL2000 1.0"));
        QCOMPARE(qbytes(list.ArchiveHeader.Password.str()), QByteArray("Segreto"));
        QCOMPARE(qbytes(list.ArchiveHeader.AuthorName.str()), QByteArray("Anna Rossi"));
        QCOMPARE(qbytes(list.ArchiveHeader.AuthorEmail.str()), QByteArray("anna@example.org"));
        QCOMPARE(list.ArchiveHeader.PackedAt, EncodeDateTime(2024, 3, 2, 18, 0));
        QCOMPARE(list.ArchiveHeader.ConstructedAt, EncodeDateTime(2024, 3, 1, 10, 30));
        QCOMPARE(list.DemoFlag, 0);
        QVERIFY(list.OwnsItems());
        QCOMPARE(list.Count(), 3);
        // Unscrambling is given no offset: it must recover the text whether the entry was
        // scrambled with 0, 7 or 12.
        for (int i = 0; i < 3; ++i) {
            const PlainEntry entry = UnscrambledEntry(list, i);
            QCOMPARE(qbytes(entry.text), qbytes(smallEntries()[i].text));
            QCOMPARE(qbytes(entry.author), qbytes(smallEntries()[i].author));
        }
    }

    // Puts a distinct value in each header field and looks for it at its absolute position, so
    // that a field moved, resized or padded is caught at once. The bytes are then loaded and saved
    // again, which must change nothing.
    void headerFieldsSitAtTheirOffsets()
    {
        Archive list;
        HeaderRec& h = list.ArchiveHeader;
        h.ReservedText.assign("R");
        // Fills the password to its limit of 24 characters, so its last byte lies right before the
        // file name: 267 + 1 + 24 = 292.
        h.Password.assign(std::string(24, 'P'));
        h.FileName.assign("F");
        h.Gap = {0xA1, 0xA2, 0xA3};
        h.ConstructedAt = 1.5;
        h.AuthorName.assign("N");
        h.AuthorEmail.assign("E");
        h.PackedAt = -2.25;
        h.Reserved = {1, 2, 3, 4, 5, 6, 7, 8};
        // Four different bytes, so the check at 1087 also proves the order: the lowest, 04, comes
        // first.
        list.DemoFlag = 0x01020304;
        // Plain strings are stored as given: the scrambling is done by the caller, not by the
        // entry, which keeps the expected letters readable.
        list.Add(new ArchiveEntry("t", "a"));
        list.Add(new ArchiveEntry("u", "b"));
        const QByteArray b = saved(list);
        QCOMPARE(b.size(), qsizetype(1096 + 2 * 303));
        QCOMPARE(b.mid(11, 2), QByteArray("\x01R"));
        QCOMPARE(b.mid(267, 25), "\x18" + QByteArray(24, 'P'));
        // The literal is split because F is a hexadecimal digit: "\x01F" would be a single escape.
        // The same holds for the E further down.
        QCOMPARE(b.mid(292, 2),
            QByteArray("\x01"
                       "F"));
        QCOMPARE(b.mid(548, 3), QByteArray("\xA1\xA2\xA3"));
        // The length is passed explicitly because the bytes start with zeros, at which a plain C
        // string would end.
        QCOMPARE(b.mid(551, 8), QByteArray("\x00\x00\x00\x00\x00\x00\xF8\x3F", 8)); // 1.5, little-endian
        QCOMPARE(b.mid(559, 2), QByteArray("\x01N"));
        QCOMPARE(b.mid(815, 2),
            QByteArray("\x01"
                       "E"));
        QCOMPARE(b.mid(1071, 8), QByteArray("\x00\x00\x00\x00\x00\x00\x02\xC0", 8)); // -2.25
        QCOMPARE(b.mid(1079, 8), QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08"));
        QCOMPARE(b.mid(1087, 4), QByteArray("\x04\x03\x02\x01"));
        // A single byte of 1 at 1091, then the entry count, 2, as four little-endian bytes. The
        // first entry follows at 1096.
        QCOMPARE(b.mid(1091, 5), QByteArray("\x01\x02\x00\x00\x00", 5));
        for (int k = 0; k < 2; ++k) {
            const qsizetype at = 1096 + 303 * k;
            // A record opens with its class name, a length byte and nine characters. The text
            // follows at 10 with room for 255 characters, the author at 266 with room for 36: 10 +
            // 256 + 37 = 303.
            QCOMPARE(b.mid(at, 10), QByteArray("\x09TVelarium"));
            QCOMPARE(b.at(at + 10), char(1));
            QCOMPARE(b.at(at + 11), k == 0 ? 't' : 'u');
            QCOMPARE(b.at(at + 266), char(1));
            QCOMPARE(b.at(at + 267), k == 0 ? 'a' : 'b');
        }

        // The second save covers the fields not checked one by one, such as the gap and the
        // reserved bytes.
        Archive copy;
        TByteViewStream stream = viewOf(b);
        copy.LoadFromStream(stream);
        QCOMPARE(saved(copy), b);
        QCOMPARE(copy.DemoFlag, 0x01020304);
        QCOMPARE(copy.ArchiveHeader.PackedAt, -2.25);
    }

    // A seeded packing gives the same bytes with any compiler: the text draws its
    // lead offset first, then the author.
    void seededScramblingDrawsTextThenAuthor()
    {
        constexpr std::uint32_t seed = 7;
        // A second generator with the same seed predicts the scrambler's draws without touching
        // its state.
        std::mt19937 reference(seed);
        const int textOffset = static_cast<int>(reference() % 20);
        const int authorOffset = static_cast<int>(reference() % 20);
        QVERIFY(textOffset != authorOffset); // else the order would not show

        // Seeding must come right before the packing: any draw in between would shift the offsets
        // away from the predicted ones.
        SeedScrambler(seed);
        Archive list;
        AddScrambledEntry(list, {"uno", "Anonimo"});
        const auto* entry = static_cast<const ArchiveEntry*>(list.Get(0));
        QCOMPARE(qbytes(entry->Text.str()), qbytes(ScrambleText("uno", kAphorismKey, textOffset)));
        QCOMPARE(qbytes(entry->Author.str()), qbytes(ScrambleText("Anonimo", kAuthorKey, authorOffset)));
    }

    // A shorter value leaves the tail of the earlier one in the field, and both saving and loading
    // carry the whole field. This is what allows a loaded archive to be saved again byte for byte.
    void staleBytesAfterLengthAreKept()
    {
        ArchiveEntry entry("abcdef", "xyz");
        entry.Text.assign("AB");
        TMemoryStream stream;
        entry.SaveToStream(stream);
        // An entry saved by itself has no class name in front, so the stream starts with the
        // text's length byte. That length is 2, while c, d, e and f remain from the first value.
        QCOMPARE(qbytes(stream.bytes()).left(7),
            QByteArray("\x02"
                       "ABcdef"));
        // Loading starts at the stream's current position, which is at the end after the save.
        stream.seek(0);
        ArchiveEntry copy;
        copy.LoadFromStream(stream);
        QCOMPARE(qbytes(copy.Text.str()), QByteArray("AB"));
        QCOMPARE(copy.Text.chars[2], std::uint8_t('c'));
    }

    // Values too long for a field are cut without an error by the constructors; refusing them is
    // left to EntryFits and AddScrambledEntry.
    void constructorCutsAndClears()
    {
        ArchiveEntry entry(std::string(300, 't'), std::string(40, 'a'));
        QCOMPARE(int(entry.Text.length), 255);
        QCOMPARE(int(entry.Author.length), 36);
        entry.Clear();
        QVERIFY(entry.Text.empty() && entry.Author.empty());

        Archive list("reserved", std::string(300, 'f'));
        QCOMPARE(qbytes(list.Signature.str()), QByteArray("VL2000 1.0"));
        QCOMPARE(qbytes(list.ArchiveHeader.ReservedText.str()), QByteArray("reserved"));
        QCOMPARE(int(list.ArchiveHeader.FileName.length), 255);
        QVERIFY(list.ArchiveHeader.Password.empty());
        // Times are counted in days, so 1.0 / 24 is one hour. The tolerance allows for the time
        // that passes between the two readings of the clock.
        QVERIFY(std::abs(list.ArchiveHeader.ConstructedAt - CurrentDateTime()) < 1.0 / 24);
        QCOMPARE(list.ArchiveHeader.PackedAt, 0.0);
        QCOMPARE(list.DemoFlag, 0);
        QVERIFY(list.OwnsItems());
    }

    // The last column is the number of entries left in the list after the failed load: damage in
    // the second entry leaves the first one there, while damage in the header or the count leaves
    // none.
    void damagedArchivesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<int>("entriesKept");
        const QByteArray good = goldenSmall();
        // Changes one byte in a copy, so that the other rows still start from undamaged bytes.
        auto patched = [&](qsizetype at, char value) {
            QByteArray b = good;
            b[at] = value;
            return b;
        };
        // The fields up to the demo flag take 1087 bytes, so this is one byte short.
        QTest::newRow("shorter than the header") << good.left(1086) << QByteArray("Stream read error") << 0;
        // A count the rest of the file cannot hold is refused before any entry is read.
        QTest::newRow("cut inside the second entry")
            << good.left(1096 + 303 + 100) << QByteArray("Stream read error") << 0;
        // The count occupies bytes 1092 to 1095, lowest first. Byte 1092 stays 3, so the result is
        // 3 + 0xE8 * 256 = 59395.
        QByteArray hugeCount = good;
        hugeCount[1094] = 0;
        hugeCount[1093] = char(0xE8); // 59395 entries in a file that holds 3
        QTest::newRow("count past the file") << hugeCount << QByteArray("Stream read error") << 0;
        // The signature is not judged; the password's length byte is.
        QTest::newRow("not an archive") << QByteArray(
            2000, 'x') << QByteArray("Archivio danneggiato: il campo Password dichiara 120 caratteri (massimo 24)")
                                        << 0;
        // Byte 266 of the second record is the author's length, here one more than the field
        // holds. Trusting it would read past the field.
        QTest::newRow("author length 37")
            << patched(1096 + 303 + 266, 37)
            << QByteArray("Archivio danneggiato: il campo Author dichiara 37 caratteri (massimo 36)") << 1;
        QTest::newRow("password length 25")
            << patched(267, 25)
            << QByteArray("Archivio danneggiato: il campo Password dichiara 25 caratteri (massimo 24)") << 0;
        // Byte 0 of the record is the length of the class name, so byte 1 is its first letter:
        // TVelarium becomes XVelarium.
        QTest::newRow("unregistered class")
            << patched(1096 + 303 + 1, 'X') << QByteArray("Class <XVelarium> not registered") << 1;
        // The count is set to 1 and a whole archive follows under its own class name. There are
        // more than 303 bytes after the count, so it is the type of the element that gets refused,
        // not the size.
        QByteArray nested = good.left(1096);
        nested[1092] = 1;
        nested += "\x07TVlList" + good;
        QTest::newRow("archive inside the archive")
            << nested << QByteArray("Archivio danneggiato: elemento di tipo <TVlList>") << 0;
        // Byte 1094 counts in units of 65536, so the count becomes 65536 + 3 = 65539. The limit is
        // reported instead of a read error, although the file is also too short for that count.
        QTest::newRow("count past the limit")
            << patched(1094, 1) << QByteArray("List index out of bounds (65539)") << 0;
        // No writer stores a negative count: random bytes are not an empty archive.
        QByteArray minusOne = good;
        minusOne.replace(1092, 4, "\xFF\xFF\xFF\xFF");
        QTest::newRow("count -1") << minusOne
                                  << QByteArray("Archivio danneggiato: il numero delle voci è negativo (-1)") << 0;
        QByteArray lowest = good;
        // The zeros need an explicit length here, unlike the four FF bytes above.
        lowest.replace(1092, 4, QByteArray("\x00\x00\x00\x80", 4));
        QTest::newRow("count -2147483648")
            << lowest << QByteArray("Archivio danneggiato: il numero delle voci è negativo (-2147483648)") << 0;
    }

    // Catches the base class Exception, since the rows end in different exception types; the
    // message tells them apart.
    void damagedArchivesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, message);
        QFETCH(int, entriesKept);
        Archive list;
        TByteViewStream stream = viewOf(bytes);
        QCOMPARE(thrownText<Exception>([&] { list.LoadFromStream(stream); }), message);
        QCOMPARE(list.Count(), entriesKept);
    }

    void largeArchiveThroughTheFile()
    {
        // Far larger than the reader's buffer, so entries straddle every refill.
        Archive list;
        // Text lengths run from 0 to 253, the longest that fits, and start again, so the field is
        // tried at every length it accepts.
        for (int i = 0; i < 5000; ++i)
            AddScrambledEntry(list,
                {std::string(static_cast<std::size_t>(i % 254), char('a' + i % 26)), "Autore " + std::to_string(i)});
        QTemporaryDir dir;
        const QString path = dir.filePath(u"large.pak"_s);
        list.SaveToFile(stdPath(path));
        const QByteArray bytes = readFileBytes(path);
        QCOMPARE(bytes, saved(list));

        Archive copy;
        copy.LoadFromFile(stdPath(path));
        QCOMPARE(copy.Count(), 5000);
        QCOMPARE(saved(copy), bytes);
        QCOMPARE(qbytes(UnscrambledEntry(copy, 4999).author), QByteArray("Autore 4999"));

        // The cut falls 150 bytes into the record with index 1234. The 1234 whole records before
        // it are not loaded either, because the count of 5000 is checked first.
        const qsizetype cut = 1096 + 303 * 1234 + 150;
        QVERIFY(writeFileBytes(path, bytes.left(cut)));
        Archive partial;
        QCOMPARE(thrownText<EReadError>([&] { partial.LoadFromFile(stdPath(path)); }), QByteArray("Stream read error"));
        QCOMPARE(partial.Count(), 0);

        // The count is checked against the file's real size, not just the buffer.
        QVERIFY(writeFileBytes(path, bytes.left(bytes.size() - 1)));
        QCOMPARE(thrownText<EReadError>([&] { partial.LoadFromFile(stdPath(path)); }), QByteArray("Stream read error"));
        QCOMPARE(partial.Count(), 0);
    }

    void damagedFieldUnscramblesEmpty()
    {
        QByteArray bytes = goldenSmall();
        // The text's length byte is at 10 in the record and its characters start at 11, so this
        // changes the second stored character and leaves the length valid.
        bytes[1096 + 12] = char(bytes[1096 + 12] + 1); // a text byte of entry 0
        Archive list;
        TByteViewStream stream = viewOf(bytes);
        list.LoadFromStream(stream);
        // Damage is found when the text is unscrambled, not when it is loaded. The result is an
        // empty text, with no exception, and the author is still readable.
        QCOMPARE(UnscrambledEntry(list, 0).text, std::string());
        QCOMPARE(UnscrambledEntry(list, 0).author, std::string("Proverbio"));
    }

    // ReadHeader fills the header it is given, not the list's own, so an open list can look into
    // another file without losing its contents.
    void readHeaderLeavesTheListAlone()
    {
        Archive list;
        list.DemoFlag = 7;
        list.Add(new ArchiveEntry("x", "y"));
        HeaderRec header;
        const std::string path = stdPath(kData + u"/small.pak"_s);
        list.ReadHeader(header, path);
        QCOMPARE(qbytes(header.FileName.str()), qbytes(path));
        QCOMPARE(qbytes(header.Password.str()), QByteArray("Segreto"));
        QCOMPARE(header.PackedAt, EncodeDateTime(2024, 3, 2, 18, 0));
        QCOMPARE(list.DemoFlag, 7);
        QCOMPARE(list.Count(), 1);
        QVERIFY(list.ArchiveHeader.Password.empty());
    }

    // Lengths above the field's 10 characters are read as 10, and a smaller one shortens the text.
    // The fields that follow must still be found, as they sit at fixed offsets.
    void signatureLengthIsNotJudged_data()
    {
        QTest::addColumn<int>("lengthByte");
        QTest::addColumn<QByteArray>("signature");
        QTest::newRow("10") << 10 << QByteArray("VL2000 1.0");
        QTest::newRow("11") << 11 << QByteArray("VL2000 1.0");
        QTest::newRow("255") << 255 << QByteArray("VL2000 1.0");
        QTest::newRow("3") << 3 << QByteArray("VL2");
    }
    void signatureLengthIsNotJudged()
    {
        QFETCH(int, lengthByte);
        QFETCH(QByteArray, signature);
        QByteArray bytes = goldenSmall();
        bytes[0] = char(lengthByte);
        Archive list;
        TByteViewStream stream = viewOf(bytes);
        list.LoadFromStream(stream);
        QCOMPARE(qbytes(list.Signature.str()), signature);
        QCOMPARE(list.Count(), 3);
        QCOMPARE(qbytes(list.ArchiveHeader.AuthorName.str()), QByteArray("Anna Rossi"));

        // ReadHeader is tried on the same bytes, since it too has to get past the signature to
        // reach the password.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"odd.pak"_s);
        QVERIFY(writeFileBytes(path, bytes));
        HeaderRec header;
        list.ReadHeader(header, stdPath(path));
        QCOMPARE(qbytes(header.Password.str()), QByteArray("Segreto"));
    }

    void readHeaderStoresThePathInTheHeaderCodePage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("stored"); // after the folder
        // The two UTF-8 bytes of à become the single byte E0.
        QTest::newRow("accented") << u"Età.pak"_s << QByteArray("Et\xe0.pak");
        // The six Greek letters have no place in the code page and become one question mark each,
        // not one per UTF-8 byte. The euro sign has one, at 0x80.
        QTest::newRow("outside the code page") << u"Ελλάδα €.pak"_s << QByteArray("?????? \x80.pak");
    }
    void readHeaderStoresThePathInTheHeaderCodePage()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, stored);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(QFile::copy(kData + u"/small.pak"_s, path));
        Archive list;
        HeaderRec header;
        list.ReadHeader(header, path.toStdString());
        QCOMPARE(qbytes(header.FileName.str()), dir.path().toUtf8() + '/' + stored);
    }

    void longPathIsCutBetweenCharacters()
    {
        // The folder brings the path to 254 bytes; the name's characters take two UTF-8 bytes each.
        QTemporaryDir dir;
        // The two bytes taken off are the slashes before and after the folder name: the path up to
        // the second slash is then 254 bytes long.
        const qsizetype folderLength = 254 - dir.path().toUtf8().size() - 2;
        QVERIFY(folderLength > 0);
        const QString folder = dir.filePath(QString(folderLength, u'd'));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + u"/àè.pak"_s;
        QVERIFY(QFile::copy(kData + u"/small.pak"_s, path));
        Archive list;
        HeaderRec header;
        list.ReadHeader(header, path.toStdString());
        // One place is left of the field's 255. Cut as UTF-8, à would lose its second byte;
        // converted first, it takes one byte and fits whole, and the rest of the name is dropped.
        QCOMPARE(qbytes(header.FileName.str()), folder.toUtf8() + "/\xe0");
        // Bytes that are not valid UTF-8 become question marks, a lone lead byte at the end
        // included.
        QCOMPARE(qbytes(HeaderText("a\xFF\xC3")), QByteArray("a??"));
    }

    void readHeaderErrors()
    {
        QTemporaryDir dir;
        const QString shortFile = dir.filePath(u"short.pak"_s);
        QVERIFY(writeFileBytes(shortFile, goldenSmall().left(1086)));
        Archive list;
        HeaderRec header;
        QCOMPARE(thrownText<EReadError>([&] { list.ReadHeader(header, stdPath(shortFile)); }),
            QByteArray("Stream read error"));
        // After a failed read the caller's header does not carry the path of a file that could not
        // be read.
        QVERIFY(header.FileName.empty());
        const std::string missing = stdPath(dir.filePath(u"missing.pak"_s));
        QCOMPARE(thrownText<EFOpenError>([&] { list.ReadHeader(header, missing); }),
            QByteArray("Cannot open file ") + missing.c_str());
    }

    // Scrambling adds two bytes, so the limits are 255 - 2 = 253 for the text and 36 - 2 = 34 for
    // the author.
    void entryFits_data()
    {
        QTest::addColumn<int>("textLength");
        QTest::addColumn<int>("authorLength");
        QTest::addColumn<bool>("fits");
        QTest::newRow("empty") << 0 << 0 << true;
        QTest::newRow("longest") << 253 << 34 << true;
        QTest::newRow("text 254") << 254 << 0 << false;
        QTest::newRow("author 35") << 10 << 35 << false;
    }

    void entryFits()
    {
        QFETCH(int, textLength);
        QFETCH(int, authorLength);
        QFETCH(bool, fits);
        // The length counts bytes of the single-byte code page: 253 accented letters fit.
        const PlainEntry entry{std::string(textLength, '\xE8'), std::string(authorLength, 'a')};
        QCOMPARE(EntryFits(entry), fits);
        Archive list;
        if (fits) {
            AddScrambledEntry(list, entry);
            QCOMPARE(int(list.Entry(0)->Text.length), textLength + 2);
            const PlainEntry back = UnscrambledEntry(list, 0);
            QCOMPARE(qbytes(back.text), qbytes(entry.text));
            QCOMPARE(qbytes(back.author), qbytes(entry.author));
        } else {
            QVERIFY(thrownText<EArchiveError>([&] { AddScrambledEntry(list, entry); }).contains("troppo lungo"));
            // The length is checked before the entry is added, so a refusal leaves the list as it
            // was.
            QCOMPARE(list.Count(), 0);
        }
    }

    // The new content must not replace the old file until it is written completely. A failed save
    // leaves the old bytes in place and no temporary file in the folder.
    void diskFullKeepsThePreviousArchive()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"velaria.pak"_s);
        QVERIFY(QFile::copy(kData + u"/small.pak"_s, path));
        Archive list;
        // These entries need 1096 + 100 * 303 = 31396 bytes, well past the limit of 8192 set
        // below.
        for (int i = 0; i < 100; ++i)
            AddScrambledEntry(list, {"Entry " + std::to_string(i), "Author"});
        {
            // The inner block ends the limit before the checks that follow. While it lasts, other
            // writes of this process past that size fail as well.
            FileSizeLimit limit(8192);
            QVERIFY(limit.active());
            // The file and the cause are named (here the size limit standing for a full disk).
            QCOMPARE(thrownText<EWriteError>([&] { list.SaveToFile(stdPath(path)); }),
                "Impossibile scrivere " + path.toUtf8() + ": " + std::strerror(EFBIG));
        }
        QCOMPARE(readFileBytes(path), goldenSmall());
        QCOMPARE(folderEntries(dir.path()), QStringList{u"velaria.pak"_s});

        // A failure inside the entries (here an item that cannot be written) is no different.
        list.Add(nullptr);
        QCOMPARE(thrownText<EClassNotFound>([&] { list.SaveToFile(stdPath(path)); }), QByteArray("Nil Source Class!"));
        QCOMPARE(readFileBytes(path), goldenSmall());
        QCOMPARE(folderEntries(dir.path()), QStringList{u"velaria.pak"_s});
    }

    void currentDateTimeIsToday()
    {
        // Both sides use local time; in UTC the dates would differ for part of the day.
        const QDateTime now = QDateTime::currentDateTime();
        int y, m, d;
        DecodeDate(CurrentDateTime(), y, m, d);
        QCOMPARE(QDate(y, m, d), now.date());
    }
};

// The guiless main creates no GUI application, so the tests run without a display. The .moc file
// included after it holds the meta-object code for the Q_OBJECT class defined in this source.
QTEST_GUILESS_MAIN(TestArchiveFile)
#include "tst_archive_file.moc"
