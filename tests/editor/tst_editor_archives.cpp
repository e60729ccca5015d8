// Opening archives in the editor and packing the document into archives.

#include "editor_fixture.h"
#include "file_size_limit.h"
#include "scrambler.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Plain-text description of an archive that a test wants on disk: the entries in order plus the
// header values that writeArchive copies. The defaults describe an archive with no password, no
// author and both times 0, so a test sets just what it checks.
struct ArchiveFixture
{
    std::vector<PlainEntry> entries;
    std::string password;
    std::string authorName;
    std::string authorEmail;
    std::string reservedText;
    double constructedAt = 0;
    double packedAt = 0;
};

// Covers the entries, password and author fields; a test that needs reservedText or the two times
// fills an ArchiveFixture itself, as headerFieldsAreKeptAndPackedAtIsNew does. The arguments are
// taken by value and moved, so literals can be passed directly.
ArchiveFixture archiveOf(std::vector<PlainEntry> entries, std::string password = {}, std::string authorName = {},
    std::string authorEmail = {})
{
    ArchiveFixture fixture;
    fixture.entries = std::move(entries);
    fixture.password = std::move(password);
    fixture.authorName = std::move(authorName);
    fixture.authorEmail = std::move(authorEmail);
    return fixture;
}

// Builds the file through Archive itself and not through the editor's packing, so the tests that
// open archives do not depend on the code that packs them. Header texts are stored as the bytes
// given, so accented letters must already be Windows-1252.
void writeArchive(const QString& path, const ArchiveFixture& fixture)
{
    Archive list(fixture.reservedText, "");
    list.ArchiveHeader.Password.assign(fixture.password);
    list.ArchiveHeader.AuthorName.assign(fixture.authorName);
    list.ArchiveHeader.AuthorEmail.assign(fixture.authorEmail);
    list.ArchiveHeader.ConstructedAt = fixture.constructedAt;
    list.ArchiveHeader.PackedAt = fixture.packedAt;
    // Entry order here is the order in the file, and so the slot order the tests expect after
    // loading.
    for (const PlainEntry& entry : fixture.entries)
        AddScrambledEntry(list, entry);
    list.SaveToFile(path.toStdString());
}

// Reads a packed file back without the editor, so no password is asked and the header can be
// compared field by field. The entries stay scrambled in the list; plainTexts and plainAuthors
// decode them.
std::unique_ptr<Archive> readArchive(const QString& path)
{
    auto list = std::make_unique<Archive>();
    list->LoadFromFile(path.toStdString());
    return list;
}

// Unscrambles each entry and converts it from Windows-1252 to QString, so expected values can be
// written as ordinary Unicode literals. The position in the result is the entry's index in the
// archive.
QStringList plainTexts(const Archive& list)
{
    QStringList texts;
    for (std::int32_t i = 0; i < list.Count(); ++i)
        texts << fromCp1252(UnscrambledEntry(list, i).text);
    return texts;
}

// Same walk as plainTexts, for the authors; an entry without an author gives an empty string, so
// both lists keep the same length and indexes.
QStringList plainAuthors(const Archive& list)
{
    QStringList authors;
    for (std::int32_t i = 0; i < list.Count(); ++i)
        authors << fromCp1252(UnscrambledEntry(list, i).author);
    return authors;
}

} // namespace

// Each test makes its own EditorFixture, which supplies the editor form, a folder for files and
// scripted dialogs. Answers are queued in f.dialogs before the action that asks for them, and the
// requests and messages recorded there are checked afterwards. For packing, whenPakDialogOpens or
// packAs is set up first, because the dialog is handled while the click on the pack button is
// still running.
class TestEditorArchives : public QObject
{
    Q_OBJECT

private slots:
    // A file named on the command line: an archive by its name or by its
    // signature (asking its password as Load does), anything else as text.
    void openFileFromTheCommandLine_data()
    {
        // The flag tells which kind of file the test writes, not what the name suggests: "x.bin"
        // is written as an archive, so only its contents can reveal it.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("archive");
        QTest::newRow("archive") << u"raccolta.pak"_s << true;
        QTest::newRow("archive, upper-case name") << u"RACCOLTA.PAK"_s << true;
        QTest::newRow("archive renamed") << u"x.bin"_s << true;
        QTest::newRow("text") << u"lista.txt"_s << false;
        QTest::newRow("text without extension") << u"lista"_s << false;
    }
    void openFileFromTheCommandLine()
    {
        QFETCH(QString, name);
        QFETCH(bool, archive);
        EditorFixture f;
        if (archive) {
            writeArchive(f.path(name), archiveOf({{"uno", "A"}, {"due", "B"}}, "Segreto"));
            // The password must be queued before openFile, which asks for it while it runs.
            f.dialogs.inputAnswers << ScriptedDialogs::InputAnswer{u"Segreto"_s, true};
        } else {
            writeBytes(f.path(name), "uno\tA\r\ndue\tB\r\n");
        }
        // A relative name is taken from the current folder, as a shell gives it.
        const QString before = QDir::currentPath();
        QDir::setCurrent(f.dir.path());
        f.form->openFile(name);
        // The current folder belongs to the whole process, so it is put back before the first
        // check: a failing QCOMPARE returns at once and would leave the later tests in this
        // folder.
        QDir::setCurrent(before);

        QCOMPARE(f.dialogs.unexpected, QStringList());
        // One password request for an archive and none for text shows which of the two ways of
        // reading was taken.
        QCOMPARE(f.dialogs.inputRequests.size(), archive ? 1 : 0);
        QCOMPARE(f.text(1), u"due"_s);
        QCOMPARE(f.author(1), u"B"_s);
        QCOMPARE(f.form->document().name(), name);
        // The relative name has been resolved: the document holds the bare name and the full
        // folder separately.
        QCOMPARE(f.form->document().folder(), f.folder());
    }
    void openFileFromTheCommandLineWithAWrongPasswordLoadsNothing()
    {
        EditorFixture f;
        writeArchive(f.path(u"x.bin"_s), archiveOf({{"uno", "A"}}, "Segreto"));
        // Differs from the stored password only in the case of its first letter, which is enough
        // to be refused.
        f.dialogs.inputAnswers << ScriptedDialogs::InputAnswer{u"segreto"_s, true};
        f.form->openFile(f.path(u"x.bin"_s));
        QCOMPARE(f.text(0), QString());
        QCOMPARE(f.dialogs.messages.size(), 1);
        QCOMPARE(f.dialogs.messages.constFirst().text, u"La password inserita è errata!"_s);
    }
    // Changes made before (a recovered document) are asked about first; "No" keeps them.
    void openFileFromTheCommandLineAsksBeforeDroppingChanges()
    {
        EditorFixture f;
        writeBytes(f.path(u"lista.txt"_s), "uno\tA\r\n");
        // Typing goes through the form's own editing and marks the document as modified, which is
        // what makes openFile ask. Slots filled with setSlot do not have that effect, as
        // passwordCases shows.
        typeInto(*f.form, 0, u"da non perdere"_s);
        f.dialogs.questionAnswers << false;
        f.form->openFile(f.path(u"lista.txt"_s));
        QCOMPARE(f.dialogs.questions().size(), 1);
        QCOMPARE(f.text(0), u"da non perdere"_s);
        QVERIFY(f.form->document().isModified());

        // The same call again with the other answer: now the file replaces the typed text and the
        // modified mark is cleared.
        f.dialogs.questionAnswers << true;
        f.form->openFile(f.path(u"lista.txt"_s));
        QCOMPARE(f.text(0), u"uno"_s);
        QVERIFY(!f.form->document().isModified());
    }
    void openFileFromTheCommandLineThatIsMissingFails()
    {
        EditorFixture f;
        bool failed = false;
        // openFile reports a missing file by throwing, not with a message box. The flag is set
        // only if the exception's text names the file, so an unrelated exception also fails the
        // test.
        try {
            f.form->openFile(f.path(u"manca.pak"_s));
        } catch (const std::exception& e) {
            failed = QString::fromUtf8(e.what()).contains(u"manca.pak"_s);
        }
        QVERIFY(failed);
        QCOMPARE(f.text(0), QString());
    }

    void packedRowsGoInRowOrderAndOpenAgain()
    {
        // Slots count from 0 and the filled ones are far apart. Packing skips the empty ones, so
        // slots 1, 49 and 3999 become entries 0, 1 and 2, and loading puts them back in slots 0, 1
        // and 2 without the gaps.
        EditorFixture f;
        f.setSlot(1, "Conosci te stesso", "Socrate");
        f.setSlot(49, "Perch\xe8 no?", "Anonimo");
        f.setSlot(3999, "Ultima", "Zenone");
        const QString target = f.path(u"raccolta.pak"_s);
        bool opened = false;
        packAs(f, target, u"Mario Rossi"_s, u"mario@example.org"_s, QString(), &opened);
        QVERIFY(opened);
        QCOMPARE(f.dialogs.unexpected, QStringList());
        QCOMPARE(f.dialogs.messages.size(), 0);
        QVERIFY(!f.form->commands().progressWindow());

        // A fixed header of 1096 bytes and 303 bytes for each entry whatever its text, here 1096 +
        // 909 = 2005. Several tests below compute offsets from these two sizes.
        QCOMPARE(QFileInfo(target).size(), 1096 + 3 * 303);
        const auto list = readArchive(target);
        QCOMPARE(plainTexts(*list), (QStringList{u"Conosci te stesso"_s, u"Perchè no?"_s, u"Ultima"_s}));
        QCOMPARE(plainAuthors(*list), (QStringList{u"Socrate"_s, u"Anonimo"_s, u"Zenone"_s}));
        const HeaderRec& header = list->ArchiveHeader;
        QCOMPARE(header.AuthorName.str(), std::string("Mario Rossi"));
        QCOMPARE(header.AuthorEmail.str(), std::string("mario@example.org"));
        QCOMPARE(header.Password.str(), std::string());
        // The packing time comes from the fixture's fixed clock, so it can be compared exactly.
        QCOMPARE(header.PackedAt, toDateTimeValue(EditorFixture::fixedMoment()));
        // Nothing was loaded before packing, so there is no construction time to carry over and 0
        // is written.
        QCOMPARE(header.ConstructedAt, 0.0);
        QCOMPARE(list->DemoFlag, 0);

        // The document now belongs to the archive; nothing else changed.
        QCOMPARE(f.form->document().name(), u"raccolta.pak"_s);
        QCOMPARE(f.form->document().folder(), f.folder());
        // Packing renames the document but leaves the window title alone; the title gains the file
        // name only at the load further down.
        QCOMPARE(f.form->windowTitle(), u"Editor Velaira 2000"_s);
        QCOMPARE(f.form->document().header().AuthorName.str(), std::string("Mario Rossi"));
        // The packing time goes only into the file. The document's own header takes the author
        // typed in the dialog but keeps its old PackedAt.
        QCOMPARE(f.form->document().header().PackedAt, 0.0);

        f.load(target);
        QCOMPARE(f.dialogs.unexpected, QStringList());
        QCOMPARE(f.text(0), u"Conosci te stesso"_s);
        QCOMPARE(f.text(1), u"Perchè no?"_s);
        QCOMPARE(f.author(2), u"Zenone"_s);
        QCOMPARE(f.text(3), QString());
        // The panel text ends in a space, which is part of the expected value.
        QCOMPARE(f.panel(4), u"3 "_s);
        QCOMPARE(f.form->windowTitle(), u"Editor Velaira 2000 - raccolta.pak"_s);
        // On loading, the header's FileName becomes the full path of the file just opened, and
        // that is what a later packing writes.
        QCOMPARE(f.form->document().header().FileName.str(), target.toStdString());
        QCOMPARE(f.form->document().header().AuthorEmail.str(), std::string("mario@example.org"));
        QCOMPARE(ctl<MemoEdit>(*f.form, "Memo")->toPlainText(), u"Conosci te stesso"_s);
        QVERIFY(!f.form->document().isModified());
        QVERIFY(!f.form->commands().progressWindow());
    }

    void sortingChangesTheArchiveOrder()
    {
        EditorFixture f;
        f.setSlot(0, "Gamma", "");
        f.setSlot(1, "alfa", "");
        f.setSlot(2, "Beta", "");
        // The sort ignores case: by byte value "alfa" would come last, after "Beta" and "Gamma".
        // Packing then follows the rows as they now stand, not the order in which they were
        // filled.
        f.form->sortByColumn(1);
        packAs(f, f.path(u"s.pak"_s));
        QCOMPARE(plainTexts(*readArchive(f.path(u"s.pak"_s))), (QStringList{u"alfa"_s, u"Beta"_s, u"Gamma"_s}));
    }

    void entriesArePackedTrimmed()
    {
        EditorFixture f;
        f.setSlot(0, "  spazi intorno \t", "  autore  ");
        f.setSlot(1, "senza autore", "");
        // Spaces alone count as an empty text, so this row is left out although it has an author;
        // the lists below have three entries for four filled slots.
        f.setSlot(2, "   ", "solo autore");
        f.setSlot(3, QByteArray(253, 'x'), QByteArray(34, 'y')); // the longest that fit
        packAs(f, f.path(u"t.pak"_s));
        const auto list = readArchive(f.path(u"t.pak"_s));
        QCOMPARE(plainTexts(*list), (QStringList{u"spazi intorno"_s, u"senza autore"_s, QString(253, u'x')}));
        QCOMPARE(plainAuthors(*list), (QStringList{u"autore"_s, u""_s, QString(34, u'y')}));

        f.load(f.path(u"t.pak"_s));
        QCOMPARE(f.author(1), QString());
        // An empty author is a value like the others and gets its own item in the list of authors.
        QVERIFY(f.form->document().authors().items().contains(QString()));
    }

    void headerFieldsAreKeptAndPackedAtIsNew()
    {
        EditorFixture f;
        ArchiveFixture fixture;
        fixture.entries = {{"uno", "A"}};
        fixture.password = "Segreto";
        fixture.authorName = "Autrice";
        fixture.authorEmail = "autrice@example.org";
        fixture.reservedText = "riservato";
        // This and PackedAt below have fractions of a half and a quarter, which a double holds
        // exactly, so writing and reading them loses nothing.
        fixture.constructedAt = 36526.5;
        fixture.packedAt = 40000.25;
        const QString source = f.path(u"origine.pak"_s);
        writeArchive(source, fixture);
        f.dialogs.inputAnswers << ScriptedDialogs::InputAnswer{u"Segreto"_s, true};
        f.load(source);
        QCOMPARE(f.text(0), u"uno"_s);

        // The lambda only collects what the dialog shows and the checks come after the click,
        // because a failing QCOMPARE inside the lambda would return from the lambda and not from
        // the test.
        QString shownFile, shownAuthor, shownEmail, shownPassword;
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        const QString target = f.path(u"copia.pak"_s);
        // Registered before the click on PackBtn: the dialog is modal, so that click does not
        // return until the dialog has closed. The captured references stay valid because the test
        // is still inside the click when the lambda runs.
        whenPakDialogOpens([&](SaveArchiveDialog& dialog) {
            shownFile = ctl<QLineEdit>(dialog, "FED")->text();
            shownAuthor = ctl<QLineEdit>(dialog, "AEd")->text();
            shownEmail = ctl<QLineEdit>(dialog, "EED")->text();
            shownPassword = ctl<QLineEdit>(dialog, "PED")->text();
            echo = ctl<QLineEdit>(dialog, "PED")->echoMode();
            ctl<QLineEdit>(dialog, "FED")->setText(target);
            click(ctl<QPushButton>(dialog, "BitBtn1"));
        });
        click(ctl<QToolButton>(*f.form, "PackBtn"));
        QCOMPARE(shownFile, source); // the archive's own name is proposed
        QCOMPARE(shownAuthor, u"Autrice"_s);
        QCOMPARE(shownEmail, u"autrice@example.org"_s);
        QCOMPARE(shownPassword, u"Segreto"_s);
        // The stored password is put in the box so that packing again keeps it, but it is shown
        // masked.
        QCOMPARE(echo, QLineEdit::Password);

        const auto list = readArchive(target);
        const HeaderRec& header = list->ArchiveHeader;
        QCOMPARE(header.Password.str(), std::string("Segreto"));
        QCOMPARE(header.ReservedText.str(), std::string("riservato"));
        // The copy records the path of the archive that was loaded, not the target it was saved
        // to: FileName comes from the document's header, which is set on loading.
        QCOMPARE(header.FileName.str(), source.toStdString());
        QCOMPARE(header.ConstructedAt, 36526.5);
        // The only header value here that is not carried over: 40000.25 from the source gives way
        // to the time of packing.
        QCOMPARE(header.PackedAt, toDateTimeValue(EditorFixture::fixedMoment()));
        QCOMPARE(header.AuthorName.str(), std::string("Autrice"));
    }

    // Header texts sit in fields of fixed size, so a shorter password does not by itself cover the
    // bytes of a longer one. Going from 16 characters to 2 would leave 14 old ones readable in the
    // file if the rest were not cleared.
    void changedPasswordLeavesNoTraceOfTheOldOne()
    {
        EditorFixture f;
        writeArchive(f.path(u"a.pak"_s), archiveOf({{"uno", "A"}}, "UnaPasswordLunga"));
        f.dialogs.inputAnswers << ScriptedDialogs::InputAnswer{u"UnaPasswordLunga"_s, true};
        f.load(f.path(u"a.pak"_s));
        whenPakDialogOpens([&](SaveArchiveDialog& dialog) {
            ctl<QLineEdit>(dialog, "FED")->setText(f.path(u"b.pak"_s));
            ctl<QLineEdit>(dialog, "PED")->setText(u"ab"_s);
            click(ctl<QPushButton>(dialog, "BitBtn1"));
        });
        click(ctl<QToolButton>(*f.form, "PackBtn"));
        const QByteArray bytes = readBytes(f.path(u"b.pak"_s));
        // The password field starts at byte 267 and takes 25 bytes: a length byte and room for 24
        // characters. For "ab" that is 2, the two letters and 22 zeros. The literal is split
        // because the compiler would otherwise read "ab" as more hex digits of the \x escape.
        QCOMPARE(bytes.mid(267, 25),
            QByteArray("\x02"
                       "ab")
                + QByteArray(22, '\0'));
    }

    void passwordCases_data()
    {
        // The stored password is given as Windows-1252 bytes and the typed one as Unicode, so the
        // accented row also checks the conversion: è is the single byte E8. "ok" is the button
        // that closes the prompt, "opens" the expected outcome.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("opens");
        QTest::newRow("no password") << QByteArray() << QString() << true << true;
        QTest::newRow("right") << QByteArray("Segr\xe8to") << u"Segrèto"_s << true << true;
        QTest::newRow("wrong case") << QByteArray("Segreto") << u"segreto"_s << true << false;
        // Password input is compared as typed: the trailing space is not trimmed away, unlike the
        // spaces around entries.
        QTest::newRow("trailing space") << QByteArray("Segreto") << u"Segreto "_s << true << false;
        QTest::newRow("prefix") << QByteArray("Segreto") << u"Segret"_s << true << false;
        // The right password with a cancelled prompt still opens nothing, so the button counts
        // before the text does.
        QTest::newRow("cancel") << QByteArray("Segreto") << u"Segreto"_s << false << false;
    }
    void passwordCases()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(bool, opens);
        EditorFixture f;
        // Gives the document a name and title of its own, so that a refused load can be told from
        // one that reset the document.
        click(ctl<QToolButton>(*f.form, "NewBtn"));
        f.setSlot(0, "mio", "M");
        const QString path = f.path(u"protetto.pak"_s);
        writeArchive(path, archiveOf({{"uno", "A"}, {"due", "B"}}, stored.toStdString(), "Autrice", "a@example.org"));
        // With no stored password no answer is queued, since no prompt is expected.
        if (!stored.isEmpty())
            f.dialogs.inputAnswers << ScriptedDialogs::InputAnswer{typed, ok};
        f.load(path);

        QCOMPARE(f.dialogs.unexpected, QStringList());
        QCOMPARE(f.dialogs.inputRequests.size(), stored.isEmpty() ? 0 : 1);
        if (!stored.isEmpty()) {
            const auto& request = f.dialogs.inputRequests.constFirst();
            QCOMPARE(request.title, u"Archivio protetto da password"_s);
            QCOMPARE(request.label, u"Inserire la password"_s);
            QCOMPARE(request.echo, QLineEdit::Password);
        }
        QCOMPARE(f.form->document().name(), opens ? u"protetto.pak"_s : u"Senza nome.txt"_s);
        // Holds both ways: a loaded archive starts unmodified, and a refused one does not mark the
        // old document as changed.
        QVERIFY(!f.form->document().isModified());
        if (opens) {
            QCOMPARE(f.dialogs.messages.size(), 0);
            QCOMPARE(f.text(1), u"due"_s);
            QCOMPARE(f.form->windowTitle(), u"Editor Velaira 2000 - protetto.pak"_s);
            QCOMPARE(f.form->document().header().Password.str(), stored.toStdString());
            return;
        }
        // At this point the archive was refused. If the prompt was accepted, the password was
        // wrong and a message is due; a cancelled prompt is silent.
        const bool wrong = ok;
        QCOMPARE(f.dialogs.informations(), wrong ? QStringList{u"La password inserita è errata!"_s} : QStringList());
        if (wrong)
            QCOMPARE(f.dialogs.messages.constFirst().title, u"Editor velaria"_s);
        // A refused archive is no load: the document is as it was.
        QCOMPARE(f.text(0), u"mio"_s);
        QCOMPARE(f.form->document().CountFilled(), 1);
        // The archive does have an author. An empty name here shows that its header did not reach
        // the document before the password had been checked.
        QCOMPARE(f.form->document().header().AuthorName.str(), std::string());
        QCOMPARE(f.form->document().header().Password.str(), std::string());
        QCOMPARE(f.form->windowTitle(), u"Editor Velaira 2000 - Senza nome.txt"_s);
        QVERIFY(!f.form->commands().progressWindow());

        // Packing now offers empty header boxes: nothing of the archive is shown.
        QString author, password;
        whenPakDialogOpens([&](SaveArchiveDialog& dialog) {
            author = ctl<QLineEdit>(dialog, "AEd")->text();
            password = ctl<QLineEdit>(dialog, "PED")->text();
            click(ctl<QPushButton>(dialog, "BitBtn2"));
        });
        click(ctl<QToolButton>(*f.form, "PackBtn"));
        QVERIFY(author.isEmpty());
        QVERIFY(password.isEmpty());
    }

    void unreadableArchivesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray valid;
        {
            QTemporaryDir dir;
            const QString path = dir.filePath(u"v.pak"_s);
            writeArchive(path, archiveOf({{"uno", "A"}, {"due", "B"}, {"tre", "C"}}, "", "Autrice"));
            valid = readBytes(path);
        }
        // Keeps the header, the whole first entry and 100 of the 303 bytes of the second, 1499
        // bytes in all. The error comes after one good entry was read, so a load that filled the
        // document as it went would leave "uno" behind.
        QTest::newRow("cut inside an entry") << valid.left(1096 + 303 + 100);
        QTest::newRow("text file, shorter than a header") << QByteArray("uno\tA\r\ndue\tB\r\n");
        // 3000 bytes are more than the 1096 of a header, so being too short cannot be the reason
        // for refusing this one.
        QTest::newRow("text file, long enough for a header") << QByteArray(3000, 'x');
        QByteArray foreign = valid;
        foreign.replace(1096 + 1, 9, "TVlList\0\0");
        // An entry begins with a length byte followed by its class name; 7 is the number of
        // letters in "TVlList".
        foreign[1096] = 7;
        QTest::newRow("foreign item class") << foreign;
    }
    void unreadableArchivesChangeNothing()
    {
        QFETCH(QByteArray, bytes);
        EditorFixture f;
        click(ctl<QToolButton>(*f.form, "NewBtn"));
        f.setSlot(0, "mio", "M");
        writeBytes(f.path(u"danneggiato.pak"_s), bytes);
        f.load(f.path(u"danneggiato.pak"_s));
        QCOMPARE(f.dialogs.errors().size(), 1);
        QCOMPARE(f.dialogs.unexpected, QStringList());
        QCOMPARE(f.text(0), u"mio"_s);
        QCOMPARE(f.form->document().name(), u"Senza nome.txt"_s);
        QCOMPARE(f.form->document().header().AuthorName.str(), std::string());
        // The count stays at 0 although slot 0 is filled: setSlot does not refresh the panel, and
        // neither does the failed load.
        QCOMPARE(f.panel(4), u"0 "_s);
        QVERIFY(!f.form->commands().progressWindow());
        // No author of the damaged archive may be left here, not even "A" from the intact first
        // entry of the cut file.
        QVERIFY(f.form->document().authors().items().isEmpty());
        QCOMPARE(f.form->windowTitle(), u"Editor Velaira 2000 - Senza nome.txt"_s);
    }

    void emptyArchiveOpens()
    {
        EditorFixture f;
        // A header with no entries is a valid archive: it loads without a message and its author
        // still reaches the document.
        writeArchive(f.path(u"vuoto.pak"_s), archiveOf({}, "", "Autrice"));
        f.load(f.path(u"vuoto.pak"_s));
        QCOMPARE(f.dialogs.messages.size(), 0);
        QCOMPARE(f.panel(4), u"0 "_s);
        QCOMPARE(f.form->windowTitle(), u"Editor Velaira 2000 - vuoto.pak"_s);
        QCOMPARE(f.form->document().header().AuthorName.str(), std::string("Autrice"));
    }

    void moreThan5000EntriesKeepTheFirst5000()
    {
        EditorFixture f;
        ArchiveFixture fixture;
        // Numbering starts at 1 while slots start at 0, so slot 4999, the last one, must hold
        // "voce 5000".
        for (int i = 1; i <= 5002; ++i)
            fixture.entries.push_back({"voce " + std::to_string(i), ""});
        writeArchive(f.path(u"grande.pak"_s), fixture);
        f.load(f.path(u"grande.pak"_s));
        QCOMPARE(f.text(4999), u"voce 5000"_s);
        QCOMPARE(f.panel(4), u"5000 "_s);
        QCOMPARE(f.dialogs.informations().size(), 1);
        // The message gives the archive's real number of entries, so the user can tell that two
        // were dropped.
        QVERIFY(f.dialogs.informations().constFirst().contains(u"5002"_s));
    }

    void damagedFieldsReadEmpty()
    {
        EditorFixture f;
        writeArchive(f.path(u"d.pak"_s), archiveOf({{"uno", "A"}, {"due", "B"}}));
        QByteArray bytes = readBytes(f.path(u"d.pak"_s));
        // 1096 skips the header and 10 the entry's class name with its length byte; the byte
        // changed lies in the text field that follows. Adding 1 is sure to alter it, and the cast
        // is needed because the sum is an int.
        bytes[1096 + 10 + 2] = char(bytes[1096 + 10 + 2] + 1); // first entry's text
        writeBytes(f.path(u"d.pak"_s), bytes);
        f.load(f.path(u"d.pak"_s));
        // Damage is confined to one field: the text reads as empty, while the author of the same
        // entry and the next entry are intact. The load still succeeds and the panel counts both
        // entries.
        QCOMPARE(f.text(0), QString());
        QCOMPARE(f.author(0), u"A"_s);
        QCOMPARE(f.text(1), u"due"_s);
        QCOMPARE(f.panel(4), u"2 "_s);
    }

    void tooLongRowsAreRefusedBeforeAnything()
    {
        EditorFixture f;
        f.setSlot(0, "breve", "");
        f.setSlot(4, QByteArray(254, 'x'), "");
        f.setSlot(9, "testo", QByteArray(35, 'y'));
        // Starts as true, so the check for false proves that packAs reported that no dialog had
        // opened.
        bool opened = true;
        packAs(f, f.path(u"no.pak"_s), {}, {}, {}, &opened);
        QVERIFY(!opened);
        QCOMPARE(f.dialogs.warnings().size(), 1);
        // Rows are numbered from 1 for the user, so slots 4 and 9 appear as 5 and 10. One warning
        // lists both rows, whether the text (254) or the author (35) is too long.
        QVERIFY2(f.dialogs.warnings().constFirst().contains(u"righe 5, 10 (2 in tutto)"_s),
            qPrintable(f.dialogs.warnings().constFirst()));
        QVERIFY(!QFile::exists(f.path(u"no.pak"_s)));
        QCOMPARE(f.form->document().name(), QString());
        QTest::qWait(0); // the pending dialog action finds no dialog
    }

    void failedWriteLeavesTheOldArchive()
    {
        EditorFixture f;
        const QString target = f.path(u"vecchio.pak"_s);
        writeArchive(target, archiveOf({{"vecchio", "V"}}));
        const QByteArray old = readBytes(target);
        // A hundred entries need 1096 + 30300 = 31396 bytes, far above the limit of 4000 set
        // below, so the write has to fail part way.
        for (int i = 0; i < 100; ++i)
            f.setSlot(i, "voce " + QByteArray::number(i), "A");
        f.dialogs.questionAnswers << true; // replace it
        {
            FileSizeLimit limit(4000);
            QVERIFY(limit.active());
            packAs(f, target);
        }
        QCOMPARE(f.dialogs.questions(), QStringList{u"Il file esiste già, lo sostituisco?"_s});
        QCOMPARE(f.dialogs.errors().size(), 1);
        QCOMPARE(readBytes(target), old);
        // Hidden files are listed too, so a half-written temporary file left in the folder would
        // be noticed.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{u"vecchio.pak"_s});
        QVERIFY(!f.form->commands().progressWindow());
    }

    void replaceQuestionNoKeepsTheDialogOpen()
    {
        EditorFixture f;
        f.setSlot(0, "uno", "");
        const QString target = f.path(u"esiste.pak"_s);
        writeBytes(target, "vecchio");
        f.dialogs.questionAnswers << false;
        bool stillOpen = false;
        QString keptAuthor;
        whenPakDialogOpens([&](SaveArchiveDialog& dialog) {
            ctl<QLineEdit>(dialog, "FED")->setText(target);
            ctl<QLineEdit>(dialog, "AEd")->setText(u"Mario"_s);
            click(ctl<QPushButton>(dialog, "BitBtn1"));
            // Read inside the lambda, right after "No" was answered to the replace question; after
            // the click on PackBtn returns, the dialog has already closed.
            stillOpen = dialog.isVisible();
            keptAuthor = ctl<QLineEdit>(dialog, "AEd")->text();
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        click(ctl<QToolButton>(*f.form, "PackBtn"));
        QVERIFY(stillOpen);
        QCOMPARE(keptAuthor, u"Mario"_s);
        QCOMPARE(readBytes(target), QByteArray("vecchio"));
        // Leaving with Escape drops what was typed: neither the name nor the author "Mario"
        // reaches the document.
        QCOMPARE(f.form->document().name(), QString());
        QCOMPARE(f.form->document().header().AuthorName.str(), std::string());
    }

    void packDialogLayout()
    {
        EditorFixture f;
        QString proposed;
        QStringList tabOrder;
        QWidget* focused = nullptr;
        QSize size;
        QString caption;
        int maxLength = 0;
        QString browsed;
        whenPakDialogOpens([&](SaveArchiveDialog& dialog) {
            proposed = ctl<QLineEdit>(dialog, "FED")->text();
            size = dialog.size();
            caption = dialog.windowTitle();
            focused = dialog.focusWidget();
            maxLength = ctl<QLineEdit>(dialog, "PED")->maxLength();
            QWidget* w = ctl<QLineEdit>(dialog, "AEd");
            // Walks the focus chain as Tab would, passing over widgets that take no focus, are
            // hidden or have no name. There are seven stops, so the eighth step must arrive at the
            // author box again, which proves that the chain is closed.
            for (int i = 0; i < 8; ++i) {
                tabOrder << w->objectName();
                w = w->nextInFocusChain();
                while (w->focusPolicy() == Qt::NoFocus || !w->isVisible() || w->objectName().isEmpty())
                    w = w->nextInFocusChain();
            }
            QCOMPARE(ctl<QLabel>(dialog, "Label1")->text(), u"Archivio creato da"_s);
            // Labels right-aligned before their boxes, which start in one column;
            // the buttons at the bottom right; the design's sizes the least taken.
            for (const char* name : {"Label4", "Label1", "Label2", "Label3"}) {
                const QLabel* label = ctl<QLabel>(dialog, name);
                QVERIFY(label->alignment() & Qt::AlignRight);
                // QRect::right() is x + width - 1, the last pixel inside, so adding 6 leaves a gap
                // of 5 pixels. The same holds for the + 2 and + 9 below, which leave 1 and 8.
                QCOMPARE(label->geometry().right() + 6, ctl<QLineEdit>(dialog, "FED")->x());
                QCOMPARE(label->buddy()->x(), ctl<QLineEdit>(dialog, "FED")->x());
                // Centres are rounded to whole pixels, so widgets of odd and even height may
                // differ by one.
                QVERIFY(qAbs(label->buddy()->geometry().center().y() - label->geometry().center().y()) <= 1);
            }
            QVERIFY(ctl<QLabel>(dialog, "Label4")->x() >= 8);
            QVERIFY(ctl<QLineEdit>(dialog, "FED")->width() >= 267);
            QVERIFY(ctl<QLineEdit>(dialog, "AEd")->width() >= 300);
            QVERIFY(ctl<QLineEdit>(dialog, "PED")->width() >= 202);
            QCOMPARE(
                ctl<QToolButton>(dialog, "SpeedButton1")->x(), ctl<QLineEdit>(dialog, "FED")->geometry().right() + 2);
            const QRect save = ctl<QPushButton>(dialog, "BitBtn1")->geometry();
            const QRect cancel = ctl<QPushButton>(dialog, "BitBtn2")->geometry();
            QVERIFY(save.width() >= 75 && save.height() >= 25);
            QCOMPARE(cancel.left(), save.right() + 9);
            QCOMPARE(cancel.top(), save.top());
            // The 1 is taken off because right() is the last pixel inside: in a dialog 446 wide, a
            // button whose right() is 425 leaves 446 - 425 - 1 = 20. The bottom margin is computed
            // the same way.
            QCOMPARE(dialog.width() - cancel.right() - 1, 20);
            QCOMPARE(dialog.height() - cancel.bottom() - 1, 21);
            // "..." proposes the name given when the dialog opened.
            f.dialogs.saveAnswers << f.path(u"scelto.pak"_s);
            // A different name is typed first, so the later check that the request carried the
            // opening proposal shows that the box's current text was not used.
            ctl<QLineEdit>(dialog, "FED")->setText(u"altro"_s);
            click(ctl<QToolButton>(dialog, "SpeedButton1"));
            browsed = ctl<QLineEdit>(dialog, "FED")->text();
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        click(ctl<QToolButton>(*f.form, "PackBtn"));
        QVERIFY(proposed.endsWith(u"/velaria.pak"_s)); // nothing loaded yet
        QVERIFY(size.width() >= 446 && size.height() >= 230);
        QCOMPARE(caption, u"Crazione archivio velaria"_s);
        QCOMPARE(focused ? focused->objectName() : QString(), u"BitBtn1"_s);
        // "..." takes the focus after the file box, and the chain comes round to the author box.
        QCOMPARE(tabOrder,
            (QStringList{
                u"AEd"_s, u"EED"_s, u"PED"_s, u"BitBtn1"_s, u"BitBtn2"_s, u"FED"_s, u"SpeedButton1"_s, u"AEd"_s}));
        QCOMPARE(maxLength, 24);
        QCOMPARE(browsed, f.path(u"scelto.pak"_s));
        const auto& request = f.dialogs.saveRequests.constFirst();
        QCOMPARE(request.fileName, proposed);
        QCOMPARE(request.filter, u"Database velaria (*.pak)"_s);
        QVERIFY(request.confirmOverwrite);
        // Choosing a name with "..." only fills the box; the file is written when the dialog is
        // accepted, and this one was left with Escape.
        QVERIFY(!QFile::exists(f.path(u"scelto.pak"_s)));

        // After loading a text file, its path with ".pak".
        writeBytes(f.path(u"lista.txt"_s), "uno\tA\r\n");
        f.load(f.path(u"lista.txt"_s));
        whenPakDialogOpens([&](SaveArchiveDialog& dialog) {
            proposed = ctl<QLineEdit>(dialog, "FED")->text();
            click(ctl<QPushButton>(dialog, "BitBtn2"));
        });
        click(ctl<QToolButton>(*f.form, "PackBtn"));
        QCOMPARE(proposed, f.path(u"lista.pak"_s));
    }

    void pastedPasswordKeeps24CharactersAndEnterSaves()
    {
        EditorFixture f;
        f.setSlot(0, "uno", "");
        whenPakDialogOpens([&](SaveArchiveDialog& dialog) {
            ctl<QLineEdit>(dialog, "FED")->setText(f.path(u"p.pak"_s));
            // From "Salva" through "Annulla", the file box and "..." round to the password box, as a user tabs.
            for (int i = 0; i < 6; ++i)
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            QCOMPARE(dialog.focusWidget(), ctl<QLineEdit>(dialog, "PED"));
            // 30 characters against a box that takes 24, the size of the header's password field.
            // The extra six are cut off when pasting, and the file holds exactly 24.
            QGuiApplication::clipboard()->setText(QString(30, u'k'));
            ctl<QLineEdit>(dialog, "PED")->paste();
            QTest::keyClick(ctl<QLineEdit>(dialog, "PED"), Qt::Key_Return); // Enter saves
        });
        click(ctl<QToolButton>(*f.form, "PackBtn"));
        QCOMPARE(readArchive(f.path(u"p.pak"_s))->ArchiveHeader.Password.str(), std::string(24, 'k'));
    }

    void proposedNameWithoutADocumentIsVisible_data()
    {
        QTest::addColumn<bool>("documentsFolder");
        QTest::newRow("documents folder") << true;
        QTest::newRow("home only") << false;
    }
    void proposedNameWithoutADocumentIsVisible()
    {
        QFETCH(bool, documentsFolder);
        // Declared outside the editor's block, so that the folder outlives the form that looks
        // into it.
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toUtf8());
        // The places of the user's folders can be redefined by a file in the configuration folder,
        // so that is moved as well; otherwise the machine's own settings could decide where
        // "Documents" is.
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
        if (documentsFolder)
            QVERIFY(QDir(home.path()).mkdir(u"Documents"_s));
        QString proposed;
        {
            EditorFixture f;
            whenPakDialogOpens([&](SaveArchiveDialog& dialog) { proposed = ctl<QLineEdit>(dialog, "FED")->text(); });
            click(f.form->findChild<QToolButton*>(u"PackBtn"_s));
        }
        qputenv("HOME", oldHome);
        // qgetenv gives an empty array for a variable that was not set. Writing that back would
        // leave it set but empty, so it is removed instead.
        if (oldConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
        // The documents folder is proposed only if it exists; without it the name goes directly in
        // the home folder.
        QCOMPARE(proposed, home.filePath(documentsFolder ? u"Documents/velaria.pak"_s : u"velaria.pak"_s));
    }

    // The longest entry an archive holds (253 + 2 and 34 + 2 bytes once scrambled)
    // goes through unchanged; one character more is refused, by row or line.
    void longestEntries_data()
    {
        QTest::addColumn<int>("textLength");
        QTest::addColumn<int>("authorLength");
        QTest::addColumn<bool>("fits");
        QTest::newRow("longest") << 253 << 34 << true;
        QTest::newRow("text one more") << 254 << 34 << false;
        QTest::newRow("author one more") << 253 << 35 << false;
    }
    void longestEntries()
    {
        QFETCH(int, textLength);
        QFETCH(int, authorLength);
        QFETCH(bool, fits);
        // Accented letters: one byte each in the archive, two in UTF-8.
        const QString text = (u"Là "_s.repeated(100)).left(textLength);
        // 34 characters are four times seven plus "Müller", and 35 add the hyphen, so neither ends
        // in a space.
        const QString author = (u"Müller-"_s.repeated(10)).left(authorLength);
        EditorFixture f;
        f.setSlot(2, cp1252Bytes(text).c_str(), cp1252Bytes(author).c_str());
        const QString target = f.path(u"limite.pak"_s);
        bool opened = false;
        packAs(f, target, {}, {}, {}, &opened);
        QCOMPARE(opened, fits);
        if (!fits) {
            QCOMPARE(f.dialogs.warnings().size(), 1);
            QVERIFY2(
                f.dialogs.warnings().constFirst().contains(u"riga 3"_s), qPrintable(f.dialogs.warnings().value(0)));
            QVERIFY(!QFile::exists(target));
            QTest::qWait(0); // the pending dialog action finds no dialog
        } else {
            f.load(target);
            QCOMPARE(f.text(0), text);
            QCOMPARE(f.author(0), author);
            QCOMPARE(f.form->findChild<QPlainTextEdit*>(u"Memo"_s)->toPlainText(), text);
            QCOMPARE(f.form->findChild<QComboBox*>(u"AutorCB"_s)->currentText(), author);
        }

        const QString vlpak = QStringLiteral(VELARIA_BIN_DIR) + u"/vlpak"_s;
        // The editor's half has been checked by now; skipping gives up only the comparison with
        // the tool.
        if (!QFile::exists(vlpak))
            QSKIP("vlpak is not built");
        writeBytes(f.path(u"limite.txt"_s), u"breve\tA\r\n%1\t%2\r\n"_s.arg(text, author).toUtf8());
        QProcess pack;
        // vlpak speaks the session's language; this one checks the Italian message.
        QProcessEnvironment italian = QProcessEnvironment::systemEnvironment();
        // LANGUAGE can take precedence over LC_ALL when the language of messages is chosen, so
        // setting LC_ALL alone would not be enough.
        italian.remove(u"LANGUAGE"_s);
        italian.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
        pack.setProcessEnvironment(italian);
        pack.start(vlpak, {u"pack"_s, f.path(u"limite.txt"_s), f.path(u"cli.pak"_s)});
        QVERIFY(pack.waitForFinished());
        // The tool must draw the line at the same length as the editor: it exits with 1 and names
        // the line.
        if (!fits) {
            QCOMPARE(pack.exitCode(), 1);
            QVERIFY(pack.readAllStandardError().contains("righe: 2"));
            return;
        }
        QCOMPARE(pack.exitCode(), 0);
        QProcess unpack;
        unpack.start(vlpak, {u"unpack"_s, f.path(u"cli.pak"_s), u"-"_s});
        QVERIFY(unpack.waitForFinished());
        // The input had CR LF line ends and was UTF-8; the tool writes UTF-8 with LF alone. The
        // short first line shows that the entry at the limit does not disturb its neighbour.
        QCOMPARE(QString::fromUtf8(unpack.readAllStandardOutput()), u"breve\tA\n%1\t%2\n"_s.arg(text, author));
    }

    void headerTextsAreWindows1252()
    {
        EditorFixture f;
        // Both à and € exist in Windows-1252, as the bytes E0 and 80, but € has no place in
        // Latin-1, so the name tells the two encodings apart.
        const QString opened = f.path(u"Età €.pak"_s);
        writeArchive(opened, archiveOf({{"uno", "A"}}));
        f.load(opened);
        packAs(f, f.path(u"copia.pak"_s));
        const std::string expected = cp1252Bytes(opened);
        // The path in the copy's header is that of the archive opened first, as in
        // headerFieldsAreKeptAndPackedAtIsNew; here its encoding is checked.
        QCOMPARE(readArchive(f.path(u"copia.pak"_s))->ArchiveHeader.FileName.str(), expected);
        QVERIFY(expected.find("Et\xE0 \x80.pak") != std::string::npos);
    }

    // Save as text after an archive proposes a text file's name beside it, never
    // the archive itself.
    void saveAsTextAfterAnArchiveProposesATextName_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("archive") << u"raccolta.pak"_s << u"raccolta.txt"_s;
        QTest::newRow("upper-case extension") << u"RACCOLTA.PAK"_s << u"RACCOLTA.txt"_s;
        // Whatever extension the archive has is replaced by ".txt", and a name without one gets it
        // added. Without this rule "raccolta.bin" could be offered as the target and be
        // overwritten by text.
        QTest::newRow("renamed archive") << u"raccolta.bin"_s << u"raccolta.txt"_s;
        QTest::newRow("archive without extension") << u"raccolta"_s << u"raccolta.txt"_s;
    }
    void saveAsTextAfterAnArchiveProposesATextName()
    {
        QFETCH(QString, archive);
        QFETCH(QString, proposed);
        EditorFixture f;
        writeArchive(f.path(archive), archiveOf({{"uno", "A"}}));
        const QByteArray before = readBytes(f.path(archive));
        f.form->openFile(f.path(archive));
        QCOMPARE(f.text(0), u"uno"_s);
        // An empty name stands for a cancelled file dialog, so the test sees the proposal and
        // nothing is saved.
        f.dialogs.saveAnswers << QString();
        click(ctl<QToolButton>(*f.form, "SaveBtn"));
        QCOMPARE(f.dialogs.saveRequests.size(), 1);
        QCOMPARE(f.dialogs.saveRequests.constFirst().fileName, proposed);
        QCOMPARE(f.dialogs.saveRequests.constFirst().directory, f.folder());
        QCOMPARE(readBytes(f.path(archive)), before);
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // A chosen file that is an archive (whatever its name) is replaced only on a
    // "Sì" to a question of its own; "No" writes nothing.
    void saveAsTextOverAnArchiveAsksFirst_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("archive");
        // The list holds the answers to queue. It is empty for the text file because no question
        // is expected there.
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("archive, No") << u"raccolta.pak"_s << true << QList<bool>{false} << false;
        QTest::newRow("archive with a text name, No") << u"lista.txt"_s << true << QList<bool>{false} << false;
        QTest::newRow("archive, Yes") << u"raccolta.pak"_s << true << QList<bool>{true} << true;
        QTest::newRow("text file") << u"lista.txt"_s << false << QList<bool>{} << true;
    }
    void saveAsTextOverAnArchiveAsksFirst()
    {
        QFETCH(QString, target);
        QFETCH(bool, archive);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, replaced);
        EditorFixture f;
        const QString path = f.path(target);
        if (archive)
            writeArchive(path, archiveOf({{"uno", "A"}}, "Segreto"));
        else
            writeBytes(path, "vecchio\tV\r\n");
        const QByteArray before = readBytes(path);
        // Typing marks the document as modified, so the test can also see whether the save cleared
        // the mark.
        typeInto(*f.form, 0, u"nuovo"_s);
        f.dialogs.questionAnswers = answers;
        f.saveText(path);

        QCOMPARE(f.dialogs.questions(),
            archive ? QStringList{target + u" è un archivio velaria: sostituirlo con un file di testo?"_s}
                    : QStringList());
        // A row without an author is still written with its tab, and the empty rows after it are
        // not written at all. After "No" the old bytes must be identical.
        QCOMPARE(readBytes(path), replaced ? QByteArray("nuovo\t\r\n") : before);
        // A refused save leaves the document modified and unnamed, so the changes still count as
        // unsaved.
        QCOMPARE(f.form->document().isModified(), !replaced);
        QCOMPARE(f.form->document().name(), replaced ? target : QString());
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{target});
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // That question is answered No by Enter: a slip of the hand keeps the archive.
    void replacingAnArchiveIsNotTheDefaultAnswer()
    {
        // This test needs a real message box, so no scripted dialogs may be installed while it
        // runs; the guard makes the same call on every way out, including an early return from a
        // failed check.
        const auto restore = qScopeGuard([] { Seams::setDialogs(nullptr); });
        Seams::setDialogs(nullptr);
        QString defaultButton;
        // The question blocks until it is answered, so the key press is queued first and runs
        // inside the box's own event loop.
        QTimer::singleShot(0, qApp, [&defaultButton] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            QTest::keyClick(box, Qt::Key_Return);
            // If Enter did not close the box, it is rejected here, since the test would otherwise
            // wait for it without end.
            if (box->isVisible())
                box->reject();
        });
        QVERIFY(!Seams::dialogs().questionDefaultNo(nullptr, u"Conferma"_s, u"raccolta.pak è un archivio"_s));
        // The ampersand marks the button's keyboard shortcut and is part of the text that Qt
        // returns.
        QCOMPARE(defaultButton, u"&No"_s);
    }

    void worksWithTheCommandLineTool()
    {
        const QString vlpak = QStringLiteral(VELARIA_BIN_DIR) + u"/vlpak"_s;
        if (!QFile::exists(vlpak))
            QSKIP("vlpak is not built");
        EditorFixture f;
        // vlpak packs, the editor opens.
        writeBytes(f.path(u"in.txt"_s), "Primo\tUno\r\nSecondo\tDue\r\nTerzo\tTre\r\n");
        QProcess pack;
        pack.start(vlpak, {u"pack"_s, u"--author"_s, u"Strumento"_s, f.path(u"in.txt"_s), f.path(u"cli.pak"_s)});
        QVERIFY(pack.waitForFinished());
        QCOMPARE(pack.exitCode(), 0);
        // Loading in the editor checks the tool's file from the other side: three entries in line
        // order and the author given with --author in the header.
        f.load(f.path(u"cli.pak"_s));
        QCOMPARE(f.text(2), u"Terzo"_s);
        QCOMPARE(f.author(1), u"Due"_s);
        QCOMPARE(f.form->document().header().AuthorName.str(), std::string("Strumento"));

        // The editor packs, the tool reads it and picks the day's entry as the viewer does.
        packAs(f, f.path(u"editor.pak"_s));
        QProcess today;
        // The date is passed explicitly, so the chosen entry does not depend on the day the test
        // runs.
        today.start(vlpak, {u"today"_s, u"--date"_s, u"2024-01-02"_s, f.path(u"editor.pak"_s)});
        QVERIFY(today.waitForFinished());
        QCOMPARE(today.exitCode(), 0);
        // The text is printed in quotes on the first line and the author on the second.
        QCOMPARE(QString::fromUtf8(today.readAllStandardOutput()), u"\"Secondo\"\nDue\n"_s);
    }
};

EDITOR_TEST_MAIN(TestEditorArchives)
#include "tst_editor_archives.moc"
