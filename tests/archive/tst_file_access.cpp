/*
 * Checks which paths the library agrees to read or write, and up to what size. The tests build
 * folders, FIFOs, sockets, links and sparse files in one temporary folder, which init() empties
 * before every run of a test, so the name "target" can be a different thing in each row. The
 * readers() table gives every reading function the same signature, and one loop can then hold them
 * all to the same error. Errors are compared as text, because the message must name the path
 * exactly as the caller gave it.
 */
#include "archive_ops.h"
#include "byte_stream.h"
#include "file_access.h"
#include "fortune_format.h"
#include "ini_file.h"
#include "test_support.h"
#include "text_format.h"

#include <fcntl.h>
#include <functional>
#include <QtTest>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Every reader of the library that takes a path, and what it throws for one it refuses
// (the settings file is read as empty instead, and says why).
struct Reader
{
    const char* name;
    // Must report a refusal by throwing; a function that returns normally counts as having read
    // the file.
    std::function<void(const std::string&)> read;
    bool missingReadsEmpty = false; // settings: every key takes its default
};

const std::vector<Reader>& readers()
{
    // The order matters: largestSizeOfEachKind_data() picks entries by position, so a new reader
    // belongs at the end, or the indices there must change too.
    static const std::vector<Reader> all = {
        {"whole file", [](const std::string& p) { ReadRegularFile(p, FileKind::Settings); }},
        {"settings",
            [](const std::string& p) {
                // IniFile keeps its failure in ReadError() instead of throwing, so a non-empty
                // text is turned into the exception that the other readers raise.
                const IniFile ini(p);
                if (!ini.ReadError().empty())
                    throw EFOpenError(p);
            },
            true},
        {"skin.ini",
            [](const std::string& p) {
                const IniFile ini(p, FileKind::SkinIni);
                if (!ini.ReadError().empty())
                    throw EFOpenError(p);
            },
            true},
        {"text", [](const std::string& p) { ReadTextFileLines(p, 5000); }},
        {"fortune", [](const std::string& p) { ReadFortuneFile(p); }},
        {"archive",
            [](const std::string& p) {
                Archive list;
                OpenArchive(p, list);
            }},
        {"archive header",
            [](const std::string& p) {
                Archive list;
                HeaderRec header;
                list.ReadHeader(header, p);
            }},
        {"container",
            [](const std::string& p) {
                Archive list;
                list.LoadFromFile(p);
            }},
    };
    return all;
}

// Leaves a socket node at the path: bind() creates it and closing the descriptor does not remove
// it.
bool makeSocket(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for its final NUL, which the zeroed structure supplies.
    if (fd < 0 || path.size() >= sizeof address.sun_path)
        return false;
    std::copy(path.begin(), path.end(), address.sun_path);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// Resizing sets the length without writing data, so even the largest limits cost little disk
// space, and the content reads as zeros. Opening with WriteOnly first empties a file left by an
// earlier call.
bool makeSparseFile(const QString& path, std::uint64_t size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(qint64(size));
}

} // namespace

class TestFileAccess : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    std::string path(const char* name) const { return stdPath(m_dir.filePath(QString::fromUtf8(name))); }

private slots:
    // QtTest calls this before each data row as well as each test; without it, a second mkfifo()
    // or symlink() on the same name would fail.
    void init() { QVERIFY(QDir(m_dir.path()).removeRecursively() && QDir().mkpath(m_dir.path())); }

    void onlyRegularFilesAreRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << u"missing"_s;
        QTest::newRow("folder") << u"folder"_s;
        QTest::newRow("FIFO") << u"fifo"_s;
        QTest::newRow("link to a FIFO") << u"fifo link"_s;
        QTest::newRow("character device") << u"device"_s;
        QTest::newRow("socket") << u"socket"_s;
    }
    // Each reader refuses with "Cannot open file", and none waits on the FIFO.
    void onlyRegularFilesAreRead()
    {
        QFETCH(QString, kind);
        std::string target = path("target");
        if (kind == u"folder"_s)
            QVERIFY(QDir(m_dir.path()).mkdir(u"target"_s));
        // Matches both "fifo" and "fifo link", because the link needs a FIFO behind it.
        if (kind.startsWith(u"fifo"_s))
            QVERIFY(::mkfifo(target.c_str(), 0600) == 0);
        if (kind == u"fifo link"_s) {
            // The link's text is relative and is resolved from the folder that holds the link, so
            // it reaches the FIFO beside it. From here on the readers get the link's path, and
            // that is the name the message must carry.
            QVERIFY(::symlink("target", path("link").c_str()) == 0);
            target = path("link");
        }
        if (kind == u"device"_s)
            target = "/dev/zero"; // only ever read
        if (kind == u"socket"_s)
            QVERIFY(makeSocket(target));

        // Given the FIFO's own path, even when the readers are handed the link.
        const FifoRescuer rescuer(path("target"));
        for (const Reader& reader : readers()) {
            // A missing settings file is no error, so those two readers must not throw for it,
            // while the other readers must.
            const QByteArray expected = kind == u"missing"_s && reader.missingReadsEmpty
                ? QByteArray("<no exception>")
                : QByteArray("Cannot open file ") + target.c_str();
            QCOMPARE(thrownText<EFOpenError>([&] { reader.read(target); }), expected);
            // Refused before it was opened: no reader ever waited on the FIFO.
            QVERIFY2(rescuer.rescues() == 0, reader.name);
        }
        // The signature check answers false for all these kinds; an exception escaping from it
        // would fail the test.
        QVERIFY(!StartsWithArchiveSignature(target));
    }

    void largestSizeOfEachKind_data()
    {
        // 1 and 2 are the settings readers, 4 the fortune reader, 5 and 6 the archive and its
        // header.
        QTest::addColumn<int>("reader"); // index into readers()
        QTest::addColumn<quint64>("limit");
        QTest::newRow("settings") << 1 << quint64(kMaxSettingsFileBytes);
        QTest::newRow("skin.ini") << 2 << quint64(kMaxSkinIniFileBytes);
        QTest::newRow("fortune") << 4 << quint64(kMaxFortuneFileBytes);
        QTest::newRow("archive") << 5 << quint64(kMaxArchiveFileBytes);
        QTest::newRow("archive header") << 6 << quint64(kMaxArchiveFileBytes);
    }
    // A file of the largest size is read (zeros: an empty text, an empty archive); one
    // byte more is refused, naming the file and the limit, before it is read.
    void largestSizeOfEachKind()
    {
        QFETCH(int, reader);
        QFETCH(quint64, limit);
        const Reader& read = readers()[std::size_t(reader)];
        const QString file = m_dir.filePath(u"file"_s);
        QVERIFY(makeSparseFile(file, limit));
        // Passes by not throwing: an exception at exactly the limit would escape and fail the
        // test.
        read.read(stdPath(file));
        QVERIFY(makeSparseFile(file, limit + 1));
        // Going through the table would replace the text of ReadError() with an EFOpenError, so
        // the size message is read from IniFile directly.
        if (reader == 1 || reader == 2) {
            const IniFile ini(stdPath(file), reader == 1 ? FileKind::Settings : FileKind::SkinIni);
            QCOMPARE(QByteArray::fromStdString(ini.ReadError()),
                "File troppo grande: " + file.toUtf8() + " (più di " + QByteArray::number(limit) + " byte)");
            return;
        }
        QCOMPARE(thrownText<EFileTooLarge>([&] { read.read(stdPath(file)); }),
            "File troppo grande: " + file.toUtf8() + " (più di " + QByteArray::number(limit) + " byte)");
    }

    void wholeFileIsRead()
    {
        const QString file = m_dir.filePath(u"file"_s);
        QByteArray bytes(200000, '\0');
        // As 7 is odd, every run of 256 bytes holds each byte value once, NUL, CR and LF included,
        // so a reader that stops at or translates one of them is caught.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7);
        QVERIFY(writeFileBytes(file, bytes));
        QCOMPARE(qbytes(ReadRegularFile(stdPath(file), FileKind::Recovery)), bytes);
        // An empty file is a valid one and gives an empty result, not an error.
        QVERIFY(writeFileBytes(file, QByteArray()));
        QVERIFY(ReadRegularFile(stdPath(file), FileKind::Recovery).empty());
        // Through a link, as every reader follows them.
        QVERIFY(writeFileBytes(file, "abc"));
        QVERIFY(::symlink("file", path("link").c_str()) == 0);
        // The second argument can also be a limit in bytes: three bytes pass a limit of 3 and fail
        // a limit of 2. The message names the link, not the file behind it.
        QCOMPARE(qbytes(ReadRegularFile(path("link"), 3)), QByteArray("abc"));
        QCOMPARE(thrownText<EFileTooLarge>([&] { ReadRegularFile(path("link"), 2); }),
            "File troppo grande: " + QByteArray(path("link").c_str()) + " (più di 2 byte)");
    }

    void writersRefuseWhatIsNoRegularFile()
    {
        QVERIFY(QDir(m_dir.path()).mkdir(u"folder"_s));
        QVERIFY(::mkfifo(path("fifo").c_str(), 0600) == 0);
        QVERIFY(makeSocket(path("socket")));
        QVERIFY(::symlink("fifo", path("fifo link").c_str()) == 0);
        // A link to itself never resolves to a file, and this must count as a refusal, not as a
        // missing target.
        QVERIFY(::symlink("loop", path("loop").c_str()) == 0);
        for (const char* name : {"folder", "fifo", "socket", "fifo link", "loop"})
            QCOMPARE(thrownText<EFCreateError>([&] { RefuseNonRegularTarget(path(name)); }),
                QByteArray("Cannot create file ") + path(name).c_str());
        // A device is refused even though writing to it would succeed.
        QCOMPARE(thrownText<EFCreateError>([&] { RefuseNonRegularTarget("/dev/null"); }),
            QByteArray("Cannot create file /dev/null"));
        QVERIFY(writeFileBytes(m_dir.filePath(u"file"_s), "x"));
        // A dangling link is accepted like a missing file, since nothing of another kind stands
        // behind it.
        QVERIFY(::symlink("missing", path("dangling").c_str()) == 0);
        for (const char* name : {"file", "missing", "dangling"})
            RefuseNonRegularTarget(path(name));

        // A stream made for writing refuses the same, before it truncates anything.
        QCOMPARE(thrownText<EFCreateError>([&] { TFileStream stream(path("fifo"), TFileStream::Mode::Create); }),
            QByteArray("Cannot create file ") + path("fifo").c_str());
    }
};

QTEST_GUILESS_MAIN(TestFileAccess)
#include "tst_file_access.moc"
