/*
 * Runs the settings class against real files in a temporary folder. init() hands each test the
 * same path with nothing at it; a test then usually plants raw bytes, opens an IniFile, reads or
 * changes keys, saves with UpdateFile() and compares the bytes on disk. Reads are answered from
 * the text loaded on opening plus the writes made since, so a test that wants to see what was
 * saved has to open a new object or read the file itself. Failed saves show as EIniFileException,
 * whose text names the path.
 */
#include "file_size_limit.h"
#include "ini_file.h"
#include "test_support.h"

#include <QtTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

class TestIniFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set by init() before each test; ini() depends on it.
    QString m_path;

    // Opens the file afresh on each call, so a call after UpdateFile() tells what reached the
    // disk, not what an earlier object still holds.
    IniFile ini() const { return IniFile(stdPath(m_path)); }

private slots:
    // Qt Test calls this before each test function and each data row. The folder itself lives as
    // long as the class, so other entries made in it stay: folder.INI, unread.INI and dotfiles are
    // still there for later tests. The tests that compare the whole folder listing therefore have
    // to stand before unwritablePlaces(), which makes the first of them.
    void init()
    {
        m_path = m_dir.filePath(u"velaria.INI"_s);
        QFile::remove(m_path);
    }

    void missingFileGivesDefaults()
    {
        const IniFile file = ini();
        QCOMPARE(file.ReadString("Generale", "Posizione", "Default"), std::string("Default"));
        QCOMPARE(file.ReadInteger("Impostazioni", "Pizels", 5), 5);
        QCOMPARE(file.ReadBool("Impostazioni", "Riproduci musica", true), true);
        QVERIFY(!file.SectionExists("Generale"));
        QVERIFY(!file.ValueExists("Generale", "Posizione"));
        QVERIFY(!QFile::exists(m_path)); // reading creates nothing
    }

    void namesIgnoreCaseAndValuesAreTrimmed()
    {
        QVERIFY(writeFileBytes(m_path,
            "; comment\r\n[Impostazioni]\r\n  Sfondo =  artistic  \r\nVuoto=\r\n"
            "[GENERALE]\r\nPosizione=0 1 2 3 4\r\n[Generale]\r\nPosizione=second\r\n"));
        const IniFile file = ini();
        QCOMPARE(file.ReadString("impostazioni", "SFONDO", "x"), std::string("artistic"));
        // A key with nothing after the equals sign still exists, so its empty text is returned and
        // the default "x" is not used.
        QCOMPARE(file.ReadString("Impostazioni", "Vuoto", "x"), std::string());
        QVERIFY(file.ValueExists("Impostazioni", "vuoto"));
        QCOMPARE(file.ReadString("Generale", "Posizione", "x"), std::string("0 1 2 3 4")); // first section wins
        QCOMPARE(file.ReadString("Generale", "Missing", "x"), std::string("x"));
        QVERIFY(file.SectionExists("generale"));
    }

    // A long path or list is read back as written, not cut at some length.
    void longValuesAreKept()
    {
        // The different ending makes a cut visible even if it took only the last few characters.
        const std::string value = std::string(5000, 'v') + "end";
        IniFile file = ini();
        file.WriteString("S", "k", value);
        file.UpdateFile();
        QCOMPARE(ini().ReadString("S", "k", ""), value);
    }

    // A mark put in front by an editor neither hides the first section nor makes a
    // write add a second one; it is kept.
    void byteOrderMarkIsPassedOver()
    {
        // These three bytes are the UTF-8 byte order mark. The escape \xBF ends at the bracket
        // because that is no hex digit; a letter from a to f there would be read as part of the
        // escape.
        QVERIFY(writeFileBytes(m_path, "\xEF\xBB\xBF[Generale]\r\nPosizione=1 2 3 4 5\r\n[S]\r\nk=v\r\n"));
        IniFile file = ini();
        QVERIFY(file.SectionExists("Generale"));
        QCOMPARE(file.ReadString("Generale", "Posizione", ""), std::string("1 2 3 4 5"));
        file.WriteString("Generale", "Posizione", "0 1 2 3 4");
        file.UpdateFile();
        QCOMPARE(readFileBytes(m_path), QByteArray("\xEF\xBB\xBF[Generale]\r\nPosizione=0 1 2 3 4\r\n[S]\r\nk=v\r\n"));
    }

    // A FIFO in the settings file's place is not waited on: it reads as empty, says
    // why, and is never replaced.
    void fifoIsNeitherReadNorReplaced()
    {
        QVERIFY(::mkfifo(m_path.toUtf8().constData(), 0600) == 0);
        // A plain open of a FIFO for reading blocks until a writer comes, which would hang the
        // test, so the rescuer has to exist before the IniFile is made.
        const FifoRescuer rescuer(stdPath(m_path));
        IniFile file = ini();
        QCOMPARE(rescuer.rescues(), 0);
        QCOMPARE(QByteArray::fromStdString(file.ReadError()), "Cannot open file " + m_path.toUtf8());
        QCOMPARE(file.ReadInteger("Impostazioni", "Pizels", 5), 5);
        // The write is accepted in memory; the refusal comes at UpdateFile().
        file.WriteInteger("Impostazioni", "Pizels", 7);
        QCOMPARE(thrownText<EIniFileException>([&] { file.UpdateFile(); }), "Unable to write to " + m_path.toUtf8());
        struct stat info
        { };
        // lstat looks at the entry itself, so a regular file renamed over the path would be
        // noticed.
        QVERIFY(::lstat(m_path.toUtf8().constData(), &info) == 0 && S_ISFIFO(info.st_mode));
        QVERIFY(QFile::remove(m_path));
    }

    // Rows that expect 120 fall back to the default passed by integers(). A value counts only if
    // the whole of it is a number that fits an int: 0x3C gives 3 * 16 + 12 = 60, but "12abc" does
    // not give 12, and 99999999999 is past the int range.
    void integers_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << QByteArray("45") << 45;
        QTest::newRow("negative") << QByteArray("-3") << -3;
        QTest::newRow("hex") << QByteArray("0x3C") << 60;
        QTest::newRow("hex upper X") << QByteArray("0X1f") << 31;
        QTest::newRow("0x alone") << QByteArray("0x") << 120;
        QTest::newRow("bad hex") << QByteArray("0xZZ") << 120;
        QTest::newRow("word") << QByteArray("abc") << 120;
        QTest::newRow("empty") << QByteArray("") << 120;
        QTest::newRow("decimal with tail") << QByteArray("12abc") << 120;
        QTest::newRow("too large") << QByteArray("99999999999") << 120;
    }

    void integers()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        QVERIFY(writeFileBytes(m_path, "[Impostazioni]\nChiudi automaticamente dopo=" + value + "\n"));
        QCOMPARE(ini().ReadInteger("Impostazioni", "Chiudi automaticamente dopo", 120), expected);
        // The free function must agree with ReadInteger on each row, without a file in between.
        QCOMPARE(ParseSettingsInteger(value.toStdString(), 120), expected);
    }

    void booleans()
    {
        QVERIFY(writeFileBytes(m_path, "[S]\ntwo=2\nzero=0\nword=yes\n"));
        const IniFile file = ini();
        QCOMPARE(file.ReadBool("S", "two", false), true);
        QCOMPARE(file.ReadBool("S", "zero", true), false);
        // A word is no number, so the default comes back. Both defaults are tried, since a fixed
        // result would pass one of the two checks.
        QCOMPARE(file.ReadBool("S", "word", true), true);
        QCOMPARE(file.ReadBool("S", "word", false), false);
    }

    void writeCreatesFileAndSection()
    {
        IniFile file = ini();
        file.WriteString("Generale", "Posizione", "0 120 200 324 421");
        file.WriteBool("Impostazioni", "Riproduci musica", true);
        file.WriteInteger("Impostazioni", "Pizels", -5);
        QVERIFY(!QFile::exists(m_path)); // nothing reaches the disk before the save
        file.UpdateFile();
        // Sections and keys stand in the order of the writes, a blank line parts the sections, and
        // true is stored as 1. A new file gets plain line feeds.
        QCOMPARE(readFileBytes(m_path),
            QByteArray("[Generale]\nPosizione=0 120 200 324 421\n\n"
                       "[Impostazioni]\nRiproduci musica=1\nPizels=-5\n"));
        QCOMPARE(file.ReadInteger("impostazioni", "pizels", 0), -5);
        QCOMPARE(folderEntries(m_dir.path()), QStringList{u"velaria.INI"_s});
    }

    void writeKeepsOtherLinesAndOrder()
    {
        QVERIFY(writeFileBytes(m_path, "; made by hand\r\n[A]\r\nx=1\r\nPOSIZIONE=old\r\ny=2\r\n\r\n[B]\r\nz=3\r\n"));
        IniFile file = ini();
        // The match ignores case, yet the line is rewritten with the key as passed: POSIZIONE
        // becomes Posizione, while the header stays [A]. The added key goes after y=2, before the
        // blank line that closes the section, and takes over the file's CRLF endings.
        file.WriteString("a", "Posizione", "new");
        file.WriteString("A", "added", "4");
        // Spaces go to the file as passed and are trimmed on reading, so the text read back
        // differs from the text written.
        file.WriteString("b", "z", "  spaced  ");
        file.UpdateFile();
        QCOMPARE(readFileBytes(m_path),
            QByteArray("; made by hand\r\n[A]\r\nx=1\r\nPosizione=new\r\ny=2\r\nadded=4\r\n\r\n"
                       "[B]\r\nz=  spaced  \r\n"));
        QCOMPARE(file.ReadString("B", "z", ""), std::string("spaced"));
    }

    void lineBreaksCannotForgeKeys()
    {
        IniFile file = ini();
        // Each line break in a value becomes one space. Written as it is, this value would read as
        // a new section [Generale] with its own Posizione after the next load.
        file.WriteString("S", "path", "/tmp/a\n[Generale]\nPosizione=2");
        QVERIFY(!file.SectionExists("Generale"));
        QCOMPARE(file.ReadString("S", "path", ""), std::string("/tmp/a [Generale] Posizione=2"));
    }

    void failedWriteLeavesOldFile()
    {
        const QByteArray old = "[S]\nk=old\n";
        QVERIFY(writeFileBytes(m_path, old));
        IniFile file = ini();
        {
            // The new text comes to 207 bytes, well over the 64 given here. The inner block ends
            // the limit before the checks that follow, and active() is tested first because
            // without a limit the save would simply succeed.
            FileSizeLimit limit(64);
            QVERIFY(limit.active());
            file.WriteString("S", "k", std::string(200, 'n'));
            QCOMPARE(thrownText<EIniFileException>([&] { file.UpdateFile(); }),
                QByteArray("Unable to write to ") + m_path.toUtf8());
        }
        QCOMPARE(readFileBytes(m_path), old);
        QCOMPARE(folderEntries(m_dir.path()), QStringList{u"velaria.INI"_s});
    }

    void unwritablePlaces()
    {
        const QString noFolder = m_dir.filePath(u"missing/velaria.INI"_s);
        // The missing parent folder is not created for the save.
        IniFile missing(stdPath(noFolder));
        missing.WriteString("S", "k", "v");
        QCOMPARE(thrownText<EIniFileException>([&] { missing.UpdateFile(); }),
            QByteArray("Unable to write to ") + noFolder.toUtf8());

        QVERIFY(QDir(m_dir.path()).mkdir(u"folder.INI"_s));
        IniFile folder(stdPath(m_dir.filePath(u"folder.INI"_s)));
        folder.WriteString("S", "k", "v");
        QVERIFY(thrownText<EIniFileException>([&] { folder.UpdateFile(); }).startsWith("Unable to write to"));
        QVERIFY(QFileInfo(m_dir.filePath(u"folder.INI"_s)).isDir());
    }

    void readsComeFromTheFileAsOpened()
    {
        QVERIFY(writeFileBytes(m_path, "[S]\nk=first\n"));
        const IniFile file = ini();
        // The file changes behind the open object, which keeps answering from what it loaded.
        QVERIFY(writeFileBytes(m_path, "[S]\nk=second\n"));
        QCOMPARE(file.ReadString("S", "k", ""), std::string("first"));
    }

    void manyWritesMakeOneSave()
    {
        QVERIFY(writeFileBytes(m_path, "[S]\nk=old\n"));
        IniFile file = ini();
        file.WriteString("S", "k", "one");
        file.WriteString("S", "k", "two");
        file.WriteInteger("T", "n", 3);
        QCOMPARE(file.ReadString("s", "K", ""), std::string("two")); // served from memory
        QCOMPARE(readFileBytes(m_path), QByteArray("[S]\nk=old\n"));
        file.UpdateFile();
        // Two writes to one key leave a single line holding the last value.
        QCOMPARE(readFileBytes(m_path), QByteArray("[S]\nk=two\n\n[T]\nn=3\n"));
    }

    void noChangeWritesNothing()
    {
        // A file that could not be read is not touched when nothing was written to it.
        QVERIFY(QDir(m_dir.path()).mkdir(u"unread.INI"_s));
        IniFile folder(stdPath(m_dir.filePath(u"unread.INI"_s)));
        // With nothing pending this returns quietly, although a folder lies at the path;
        // unwritablePlaces() shows the same call throwing once a key was written.
        folder.UpdateFile();
        IniFile missing = ini();
        missing.UpdateFile();
        QVERIFY(!QFile::exists(m_path));
    }

    void unreadableFileIsNeverRewritten()
    {
        QVERIFY(writeFileBytes(m_path, "[S]\nk=secret\n"));
        // Write permission alone would let a save go through. Since the text could not be loaded,
        // that save would hold only the new key and lose k=secret, so UpdateFile() has to refuse.
        QFile::setPermissions(m_path, QFileDevice::WriteOwner);
        // Root is not held back by permission bits, so the case cannot be set up there.
        if (QFile(m_path).open(QIODevice::ReadOnly))
            QSKIP("the file stays readable (running as root)");
        IniFile file = ini();
        QCOMPARE(file.ReadString("S", "k", "d"), std::string("d"));
        file.WriteString("S", "other", "v");
        QCOMPARE(thrownText<EIniFileException>([&] { file.UpdateFile(); }),
            QByteArray("Unable to write to ") + m_path.toUtf8());
        // Reading is allowed again so that the content can be compared.
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(readFileBytes(m_path), QByteArray("[S]\nk=secret\n"));
    }

    void readOnlyFileIsKept()
    {
        const QByteArray old = "[S]\nk=old\n";
        QVERIFY(writeFileBytes(m_path, old));
        // Replacing a file by a rename needs write permission on the folder only, so the file's
        // own read-only mode has to be respected separately.
        QVERIFY(QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        IniFile file = ini();
        QCOMPARE(thrownText<EIniFileException>([&] {
            file.WriteString("S", "k", "new");
            file.UpdateFile();
        }),
            QByteArray("Unable to write to ") + m_path.toUtf8());
        QCOMPARE(readFileBytes(m_path), old);
        // Only temporary names are looked for, because the folder holds entries from earlier tests
        // by now.
        QVERIFY(folderEntries(m_dir.path()).filter(u".tmp"_s).isEmpty());
    }

    void linkedFileIsWrittenThrough()
    {
        QVERIFY(QDir(m_dir.path()).mkdir(u"dotfiles"_s));
        const QString real = m_dir.filePath(u"dotfiles/velaria.INI"_s);
        QVERIFY(writeFileBytes(real, "[S]\nk=old\n"));
        QVERIFY(QFile::link(real, m_path));
        IniFile linked = ini();
        linked.WriteString("S", "k", "new");
        linked.UpdateFile();
        // A save that renamed a new file over the path would turn the link into a regular file and
        // leave the linked one with the old text.
        QVERIFY(QFileInfo(m_path).isSymLink());
        QCOMPARE(readFileBytes(real), QByteArray("[S]\nk=new\n"));
        QFile::remove(m_path);
    }
};

// Needs no display, as it runs on QCoreApplication. The .moc include below is required because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_ini_file.moc"
