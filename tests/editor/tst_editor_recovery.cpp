// The recovery file gives back exactly what every slot held, reads the older
// form, survives damage, and each running editor keeps its own.

#include "archive_ops.h"
#include "editor_fixture.h"
#include "recovery_file.h"

#include <QDir>
#include <QLockFile>

using namespace Qt::StringLiterals;

namespace {

const QString kRecoveryQuestionEnd = u"Recuperarle? (Rispondendo No andranno perse.)"_s;

std::string allBytes(int from, int to)
{
    std::string bytes;
    for (int b = from; b < to; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

void setTimes(const QString& path, int secondsAgo)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
}

} // namespace

class TestEditorRecovery : public QObject
{
    Q_OBJECT

private slots:
    // Every byte a slot can hold, in text and author, and the rows where they were.
    void everySlotComesBackExactly()
    {
        EditorDocument kept;
        const std::vector<std::pair<int, std::pair<std::string, std::string>>> rows{
            {0, {"tab\there, cr\rlf\nnul" + std::string(1, '\0') + "end", "au\tthor\r\n"}},
            {2, {allBytes(1, 128), allBytes(0, 32)}},
            {3, {allBytes(128, 256), "\\\\t not a tab\\"}},
            {7, {"", "author only"}},
            {4999, {"  spaces kept  ", " "}},
        };
        for (const auto& [row, fields] : rows) {
            kept.slot(row).Text.assign(fields.first);
            kept.slot(row).Author.assign(fields.second);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(u"r.txt"_s);
        kept.writeRecoveryFile(path);

        EditorDocument back;
        int damaged = -1;
        std::vector<int> unreadable{-1};
        const LoadResult result = back.loadRecoveryFile(
            path, [](const QString&) {}, damaged, unreadable);
        QCOMPARE(damaged, 0);
        QVERIFY(unreadable.empty());
        QCOMPARE(result.count, 5000);
        for (int row = 0; row < SlotCount; ++row) {
            QCOMPARE(back.slot(row).Text.str(), kept.slot(row).Text.str());
            QCOMPARE(back.slot(row).Author.str(), kept.slot(row).Author.str());
        }
    }

    // A damaged file gives back all it can: a bad character becomes '?', a line
    // that is no row is skipped, and each such row is counted.
    void damageIsReplacedAndTheRestRecovered_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("texts"); // rows 1 to 4
        QTest::addColumn<int>("damaged");
        QTest::addColumn<QList<int>>("unreadable"); // lines, the first line counted
        const QByteArray head = "#vledit recupero 2\n";
        QTest::newRow("sound") << head + "1\tuno\tA\n3\tPerch\xc3\xa8 \\\\ \\t\tB\n"
                               << QStringList{u"uno"_s, {}, u"Perchè \\ \t"_s, {}} << 0 << QList<int>{};
        QTest::newRow("character outside Windows-1252")
            << head + "1\tspunta \xe2\x9c\x93\tA\n2\tdue\tB\n"
            << QStringList{u"spunta ?"_s, u"due"_s, {}, {}} << 1 << QList<int>{};
        QTest::newRow("broken UTF-8") << head + "2\tcattivo \xc3\tA\n4\tquattro\t\n"
                                      << QStringList{{}, u"cattivo ?"_s, {}, u"quattro"_s} << 1 << QList<int>{};
        QTest::newRow("unknown escape") << head + "1\ta\\qb\\x4\t\n2\tdue\t\n"
                                        << QStringList{u"a?b?4"_s, u"due"_s, {}, {}} << 1 << QList<int>{};
        QTest::newRow("lines that are no row") << head + "x\tno\t\n0\tzero\t\n9999\tfuori\t\n1\tuno\n2\tdue\t\n"
                                               << QStringList{{}, u"due"_s, {}, {}} << 0 << QList<int>{2, 3, 4, 5};
        QTest::newRow("bad row numbers") << head
                + "0\ta\t\n-1\tb\t\n5001\tc\t\n12345678901234567890\td\t\nsenza tabulazioni\n\n+3\te\t\n3\ttre\t\n"
                                         << QStringList{{}, {}, u"tre"_s, {}} << 0 << QList<int>{2, 3, 4, 5, 6, 8};
        QTest::newRow("bad rows and bad characters") << head + "1\t\xe2\x9c\x93\t\nxx\n2\tdue \xe2\x9c\x93\t\n"
                                                     << QStringList{u"?"_s, u"due ?"_s, {}, {}} << 2 << QList<int>{3};
        // Lines naming the document come before the rows; after a row they are no row.
        QTest::newRow("fields, then rows") << head + "#file\t/a\\x09b\n1\tuno\t\n#autore\tX\n"
                                           << QStringList{u"uno"_s, {}, {}, {}} << 0 << QList<int>{4};
        QTest::newRow("CR LF line ends") << head.chopped(1) + "\r\n1\tuno\tA\r\n2\tdue\tB\r\n"
                                         << QStringList{u"uno"_s, u"due"_s, {}, {}} << 0 << QList<int>{};
        // The older form: rows as UTF-8 text lines, one line per row.
        QTest::newRow("older form") << QByteArray("\r\nseconda\tB\r\nterza\r\n")
                                    << QStringList{{}, u"seconda"_s, u"terza"_s, {}} << 0 << QList<int>{};
        QTest::newRow("older form, one bad character")
            << QByteArray("prima \xe2\x9c\x93\tA\r\nseconda\tB\r\nterza \xe2\x82\xac\r\n")
            << QStringList{u"prima ?"_s, u"seconda"_s, u"terza €"_s, {}} << 1 << QList<int>{};
    }
    void damageIsReplacedAndTheRestRecovered()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, texts);
        QFETCH(int, damaged);
        QFETCH(QList<int>, unreadable);
        const RecoveredRows read
            = ParseRecoveryRows(std::string_view(file.constData(), std::size_t(file.size())), 5000);
        QStringList got(4);
        for (const RecoveredRow& row : read.rows) {
            if (row.row < 4)
                got[row.row] = fromCp1252(row.text);
        }
        QCOMPARE(got, texts);
        QCOMPARE(read.damagedRows, damaged);
        QCOMPARE(QList<int>(read.unreadableLines.begin(), read.unreadableLines.end()), unreadable);
    }

    // Fields hold any bytes (a path is bytes), and come back as written.
    void fieldsComeBackExactly()
    {
        const RecoveryFields fields{{"file", "/home/a\tb\\c\xe8\n\x01.pak"}, {"autore", "Autrice \xe8"}};
        const std::string bytes = FormatRecoveryRows({{0, "uno", "A"}}, fields);
        QVERIFY(bytes.starts_with("#vledit recupero 2\n#autore\t"));
        const RecoveredRows read = ParseRecoveryRows(bytes, 5000);
        QVERIFY(read.fields == fields);
        QCOMPARE(read.rows.size(), std::size_t(1));
        QVERIFY(read.unreadableLines.empty());
    }

    // Through the window: a damaged file is recovered as far as it goes, and the
    // user is told.
    void damagedRecoveryIsRecoveredWithANote()
    {
        EditorFixture f;
        writeBytes(f.form->paths().recoveryFile(), "#vledit recupero 2\n1\tbuono\tA\n2\tcattivo \xe2\x9c\x93\tB\n");
        f.dialogs.questionAnswers << true;
        f.form->offerRecovery();
        QCOMPARE(f.text(0), u"buono"_s);
        QCOMPARE(f.text(1), u"cattivo ?"_s);
        QCOMPARE(f.dialogs.informations(),
            QStringList{u"1 riga delle modifiche recuperate conteneva caratteri illeggibili, sostituiti da \"?\"."_s});
        QVERIFY(!QFileInfo::exists(f.form->paths().recoveryFile()));
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // Rows that could not be read are named by their lines, apart from rows with
    // characters that were replaced.
    void unreadableLinesAreNamed()
    {
        EditorFixture f;
        writeBytes(f.form->paths().recoveryFile(),
            "#vledit recupero 2\n1\tuno\t\nxx\n2\tdue\t\n3\ttre\t\n4\t\xe2\x9c\x93\t\n0\tzero\t\n");
        f.dialogs.questionAnswers << true;
        f.form->offerRecovery();
        QCOMPARE(f.text(2), u"tre"_s);
        QCOMPARE(f.dialogs.informations(),
            QStringList{u"1 riga delle modifiche recuperate conteneva caratteri illeggibili, sostituiti da \"?\".\n"
                        "File delle modifiche recuperate: righe 3, 7 non leggibili: ignorate."_s});
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // What the document was comes back with its rows: the file it belongs to (so
    // the caption names it, and saving over it is checked as before), how much
    // of it the document holds, and the archive's maker and e-mail, never its password.
    void theDocumentsFileComesBackWithTheRows()
    {
        EditorFixture f;
        const QString source = f.path(u"raccolta è.pak"_s);
        {
            Archive list("", "");
            list.ArchiveHeader.Password.assign(std::string("Segreta"));
            list.ArchiveHeader.AuthorName.assign(std::string("Autrice"));
            list.ArchiveHeader.AuthorEmail.assign(std::string("a@b.it"));
            for (int i = 1; i <= SlotCount + 3; ++i)
                AddScrambledEntry(list, {"voce " + std::to_string(i), "A"});
            list.SaveToFile(source.toStdString());
        }
        f.dialogs.inputAnswers << ScriptedDialogs::InputAnswer{u"Segreta"_s, true};
        f.load(source);
        typeInto(*f.form, 0, u"nuova "_s);
        QVERIFY(f.form->sessionMayEnd(false));
        const QByteArray kept = readBytes(f.form->paths().recoveryFile());
        QVERIFY2(!kept.contains("Segreta"), kept.left(300).constData());

        // The next start.
        f.form = std::make_unique<EditorWindow>(EditorPaths::inFolder(f.dir.path()));
        f.dialogs.questionAnswers << true;
        f.form->offerRecovery();
        const EditorDocument& document = f.form->document();
        QCOMPARE(f.text(0), u"nuova voce 1"_s);
        QCOMPARE(document.name(), u"raccolta è.pak"_s);
        QCOMPARE(document.sourcePath(), source);
        QVERIFY(f.form->windowTitle().endsWith(u"raccolta è.pak"_s));
        QCOMPARE(document.header().AuthorName.str(), std::string("Autrice"));
        QCOMPARE(document.header().AuthorEmail.str(), std::string("a@b.it"));
        QCOMPARE(document.header().Password.str(), std::string());
        QCOMPARE(document.leftOut(), 3);
        QVERIFY(document.sourceIsArchive());
        QVERIFY(!document.sourceChangedOnDisk());
        QVERIFY(document.isModified());
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // Changes kept beside a document (no other place took them) are offered when
    // that document is opened; those of another document are not.
    void changesKeptBesideADocumentAreOfferedWithIt()
    {
        EditorFixture f;
        const QString documents = f.path(u"documenti"_s);
        QVERIFY(QDir().mkpath(documents));
        const QString list = documents + u"/lista.txt"_s;
        writeBytes(list, "salvata\tA\r\n");
        writeBytes(documents + u"/.lista.txt.recupero.1001.txt"_s, "#vledit recupero 2\n1\tnon salvata\tA\n");
        writeBytes(documents + u"/.altra.txt.recupero.1002.txt"_s, "#vledit recupero 2\n1\taltra\t\n");
        f.dialogs.questionAnswers << true;
        f.load(list);
        QCOMPARE(f.dialogs.questions().size(), 1);
        QVERIFY(f.dialogs.questions().constFirst().endsWith(kRecoveryQuestionEnd));
        QCOMPARE(f.text(0), u"non salvata"_s);
        QVERIFY(f.form->document().isModified());
        QVERIFY(!QFileInfo::exists(documents + u"/.lista.txt.recupero.1001.txt"_s));
        QVERIFY(QFileInfo::exists(documents + u"/.altra.txt.recupero.1002.txt"_s));
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // This run's recovery file carries its process number, so two editors never
    // share one; a lock held while it runs keeps another editor from offering it.
    void eachEditorKeepsItsOwnRecoveryFile()
    {
        EditorFixture f;
        const QString own = f.form->paths().recoveryFile();
        QCOMPARE(QFileInfo(own).fileName(), u"vledit.recupero.%1.txt"_s.arg(QCoreApplication::applicationPid()));
        const QString other = f.path(u"vledit.recupero.1.txt"_s);
        writeBytes(other, "#vledit recupero 2\n1\taltro editor\t\n");
        typeInto(*f.form, 0, u"mio"_s);
        QVERIFY(f.form->sessionMayEnd(false));
        QCOMPARE(readBytes(other), QByteArray("#vledit recupero 2\n1\taltro editor\t\n"));
        QCOMPARE(readBytes(own), QByteArray("#vledit recupero 2\n1\tmio\t\n"));
        // While this run goes on, its lock says so.
        QVERIFY(QFileInfo::exists(f.form->paths().recoveryLockFile()));
    }

    void onlyFilesOfEndedEditorsAreOffered()
    {
        QTemporaryDir dir;
        const EditorPaths paths = EditorPaths::inFolder(dir.path());
        const auto file = [&dir](const QString& name) { return dir.filePath(name); };
        writeBytes(file(u"vledit.recupero.txt"_s), "vecchia forma\r\n");
        writeBytes(file(u"vledit.recupero.1001.txt"_s), "#vledit recupero 2\n");
        writeBytes(file(u"vledit.recupero.1002.txt"_s), "#vledit recupero 2\n");
        writeBytes(file(u"vledit.recupero.1003.txt"_s), "#vledit recupero 2\n");
        writeBytes(file(u"vledit.recupero.abc.txt"_s), "#vledit recupero 2\n");
        writeBytes(file(u"altro.recupero.1004.txt"_s), "#vledit recupero 2\n");
        setTimes(file(u"vledit.recupero.txt"_s), 300);
        setTimes(file(u"vledit.recupero.1003.txt"_s), 200);
        setTimes(file(u"vledit.recupero.1001.txt"_s), 100);
        // 1002's editor runs (here: this process holds its lock); 1001's ended
        // without letting go of its lock file (killed): that lock is stale.
        QLockFile running(file(u"vledit.recupero.1002.lock"_s));
        QVERIFY(running.tryLock(0));
        writeBytes(file(u"vledit.recupero.1001.lock"_s), "999999999\nvledit\n\n");

        QCOMPARE(paths.recoveryFilesToOffer(),
            (QStringList{file(u"vledit.recupero.txt"_s), file(u"vledit.recupero.1003.txt"_s),
                file(u"vledit.recupero.1001.txt"_s)}));
        running.unlock();
        QCOMPARE(paths.recoveryFilesToOffer().size(), 4);
    }

    // A user with no home has no settings file: no recovery file is written or
    // offered relative to the folder the editor was started from.
    void noSettingsFileMeansNoRecoveryFile()
    {
        QTemporaryDir dir;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        writeBytes(dir.filePath(u".recupero.txt"_s), "vecchia forma\r\n");
        writeBytes(dir.filePath(u".recupero.1001.txt"_s), "#vledit recupero 2\n");
        const EditorPaths paths{dir.path() + u'/', QString(), dir.path() + u'/'};
        const QString recovery = paths.recoveryFile();
        const QStringList offered = paths.recoveryFilesToOffer();
        QVERIFY(QDir::setCurrent(before));
        QVERIFY2(recovery.isEmpty(), qPrintable(recovery));
        QVERIFY2(offered.isEmpty(), qPrintable(offered.join(u' ')));
    }

    // Several files: each is offered until one is taken; the rest wait for the
    // next start, and the user is told they are there.
    void severalRecoveryFilesAreOfferedInTurn()
    {
        EditorFixture f;
        const QString first = f.path(u"vledit.recupero.txt"_s);
        const QString second = f.path(u"vledit.recupero.1002.txt"_s);
        const QString third = f.path(u"vledit.recupero.1003.txt"_s);
        writeBytes(first, "vecchia forma\tV\r\n");
        writeBytes(second, "#vledit recupero 2\n2\tseconda\tS\n");
        writeBytes(third, "#vledit recupero 2\n1\tterza\tT\n");
        setTimes(first, 300);
        setTimes(second, 200);
        setTimes(third, 100);
        f.dialogs.questionAnswers << false << true;
        f.form->offerRecovery();
        QCOMPARE(f.dialogs.questions().size(), 2);
        QVERIFY(f.dialogs.questions().constLast().endsWith(kRecoveryQuestionEnd));
        QVERIFY(!QFileInfo::exists(first));
        QVERIFY(!QFileInfo::exists(second));
        QVERIFY(QFileInfo::exists(third));
        QCOMPARE(f.text(1), u"seconda"_s);
        QCOMPARE(f.author(1), u"S"_s);
        QVERIFY(f.form->document().isModified());
        QCOMPARE(f.dialogs.informations(),
            QStringList{u"Sono conservate anche le modifiche non salvate di un'altra sessione dell'editor: saranno "
                        "proposte al prossimo avvio."_s});
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }
};

EDITOR_TEST_MAIN(TestEditorRecovery)
#include "tst_editor_recovery.moc"
