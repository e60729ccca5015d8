// The default archive as built next to the programs: packed from assets/velaria.txt, one
// distinct, attributed entry for every day of a leap year, each readable back exactly.

#include "archive_file.h"
#include "text_format.h"

#include <algorithm>
#include <cctype>
#include <QFile>
#include <QtTest>
#include <set>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kArchivePath = QStringLiteral(VELARIA_BIN_DIR "/velaria.pak");
const QString kSourcePath = QStringLiteral(VELARIA_ASSETS_DIR "/velaria.txt");

// Ends the whole run if the file cannot be read, so callers never mistake a missing file for an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

QByteArray shown(const std::string& s)
{
    return QByteArray::fromStdString(s);
}

// Letters and digits only, lower-cased: two sayings that differ only in spacing, case or
// punctuation count as the same.
std::string comparable(const std::string& text)
{
    std::string out;
    // The loop variable is unsigned because std::isalnum and std::tolower are undefined for
    // negative values, which a plain char may hold from 0x80 up.
    for (unsigned char c : text) {
        // In the default C locale isalnum() knows ASCII only, so the bytes from 0xC0, where
        // Windows-1252 has its accented letters, are let in by value. "Carpe diem!" and "carpe
        // DIEM" both become "carpediem".
        if (std::isalnum(c) || c >= 0xC0)
            out += static_cast<char>(std::tolower(c));
    }
    return out;
}

} // namespace

// The archive is loaded once, before the first test, and the test slots only read it.
class TestBundledArchive : public QObject
{
    Q_OBJECT

    Archive m_list;
    // Unscrambled copies in archive order: element i is entry i of the archive.
    std::vector<PlainEntry> m_entries;

private slots:
    void initTestCase()
    {
        m_list.LoadFromFile(kArchivePath.toStdString());
        for (std::int32_t i = 0; i < m_list.Count(); ++i)
            m_entries.push_back(UnscrambledEntry(m_list, i));
    }

    void headerNamesTheProduct()
    {
        const HeaderRec& h = m_list.ArchiveHeader;
        QCOMPARE(shown(h.AuthorName.str()), "Velaria 2000");
        QCOMPARE(shown(h.AuthorEmail.str()), VELARIA_EMAIL);
        QVERIFY(h.Password.empty());
        QCOMPARE(m_list.DemoFlag, 0);
        QVERIFY(h.PackedAt > 0);
    }

    void holdsOneEntryForEveryDayOfALeapYear()
    {
        // A lower bound: an archive with more than 366 entries passes too.
        QVERIFY2(m_entries.size() >= 366, qPrintable(QString::number(m_entries.size())));
    }

    void everyEntryEqualsItsSourceLine()
    {
        const QByteArray bytes = readAll(kSourcePath);
        const std::vector<std::string> lines = SplitTextLines(std::string_view(bytes.constData(), bytes.size()));
        // A failed comparison returns from the test, so the loop below can index both lists with
        // the same i.
        QCOMPARE(m_entries.size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The source line goes through the same parser the text format uses, so blanks around
            // the tab are not counted as differences.
            const PlainEntry source = ParseTextLine(lines[i]);
            QCOMPARE(shown(m_entries[i].text), shown(source.text));
            QCOMPARE(shown(m_entries[i].author), shown(source.author));
        }
    }

    void entriesAreDistinctAttributedAndFit()
    {
        std::set<std::string> seen;
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            const PlainEntry& e = m_entries[i];
            // Built before the checks so that each failure names the entry by index and text.
            const QByteArray where = "entry " + QByteArray::number(qulonglong(i)) + ": " + shown(e.text);
            QVERIFY2(!e.text.empty(), where.constData());
            QVERIFY2(!e.author.empty(), where.constData());
            QVERIFY2(EntryFits(e), where.constData());
            const QByteArray repeated = "repeated " + where;
            // insert() reports false when an earlier entry already gave the same comparable form.
            QVERIFY2(seen.insert(comparable(e.text)).second, repeated.constData());
        }
    }

    // The viewer puts the text in double quotes; controls and the five bytes Windows-1252 leaves
    // undefined would show as garbage.
    void textsHoldOnlyPrintableWindows1252()
    {
        const std::string undefined = "\x81\x8D\x8F\x90\x9D";
        for (const PlainEntry& e : m_entries) {
            for (const std::string* field : {&e.text, &e.author}) {
                // The cast matters: where char is signed, an accented letter is negative and would
                // pass for a control character below 0x20.
                const bool printable = std::none_of(field->begin(), field->end(), [&](char c) {
                    return static_cast<unsigned char>(c) < 0x20 || c == '"' || undefined.find(c) != std::string::npos;
                });
                QVERIFY2(printable, field->c_str());
            }
        }
    }

    // The editor's text format: Windows-1252 with CR LF line ends.
    void sourceIsWindowsText()
    {
        const QByteArray bytes = readAll(kSourcePath);
        QVERIFY(bytes.endsWith("\r\n"));
        // The two counts together rule out stray ends: each LF must belong to a CR LF pair, and so
        // must each CR.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
        // E8 is è in Windows-1252 and C3 A8 is the same letter in UTF-8, so the text must contain
        // the first and not the second.
        QVERIFY2(bytes.contains('\xE8') && !bytes.contains("\xC3\xA8"), "expected Windows-1252, not UTF-8");
    }
};

QTEST_GUILESS_MAIN(TestBundledArchive)
#include "tst_bundled_archive.moc"
