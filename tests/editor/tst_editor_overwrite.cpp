// Writing over the file a document came from: never when the document holds only
// part of it, and only after asking when another program changed it meanwhile;
// a pack that fails keeps its dialog open with everything typed in it.

#include "archive_ops.h"
#include "atomic_file.h"
#include "byte_stream.h"
#include "editor_fixture.h"

#include <cerrno>
#include <QDir>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

void writeArchive(const QString& path, int entries, const std::string& author = {}, const std::string& email = {})
{
    Archive list("", "");
    list.ArchiveHeader.AuthorName.assign(author);
    list.ArchiveHeader.AuthorEmail.assign(email);
    for (int i = 1; i <= entries; ++i)
        AddScrambledEntry(list, {"voce " + std::to_string(i), "A"});
    list.SaveToFile(path.toStdString());
}

int archiveCount(const QString& path)
{
    Archive list;
    list.LoadFromFile(path.toStdString());
    return list.Count();
}

QByteArray textLines(int count)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += "riga " + QByteArray::number(i) + "\tA\r\n";
    return bytes;
}

// Every save of the next archive or text file fails as a full disk would.
int diskFull(SavePhase phase)
{
    return phase == SavePhase::TemporaryWritten ? ENOSPC : 0;
}

int endHere(SavePhase phase)
{
    if (phase == SavePhase::PartWritten)
        ::_exit(0);
    return 0;
}

// Writes `bytes` over `path` in a child process that is ended halfway through
// the writing, as a kill would end it. True when it ended there.
bool saveKilledHalfway(const QString& path, const std::string& bytes)
{
    const pid_t child = ::fork();
    if (child == 0) {
        setSavePhaseHook(endHere);
        try {
            writeFileAtomically(
                path.toStdString(), [&bytes](TStream& stream) { stream.WriteBuffer(bytes.data(), bytes.size()); });
        } catch (...) { }
        ::_exit(1);
    }
    int status = -1;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

class TestEditorOverwrite : public QObject
{
    Q_OBJECT

private slots:
    // A text file longer than the document: "Salva" over it is refused, naming
    // what would be lost, and the dialog comes back with a free name.
    void aTruncatedTextFileIsNotSavedOver()
    {
        EditorFixture f;
        const QString source = f.path(u"lungo.txt"_s);
        const QByteArray original = textLines(SlotCount + 7);
        writeBytes(source, original);
        f.load(source);
        f.dialogs.messages.clear();
        typeInto(*f.form, 0, u"x"_s);

        f.dialogs.saveAnswers << source << f.path(u"lungo (2).txt"_s);
        click(ctl<QToolButton>(*f.form, "SaveBtn"));

        const QString shown = QDir::toNativeSeparators(source);
        QCOMPARE(f.dialogs.warnings(),
            QStringList{u"Il file %1 contiene 5007 righe: salvandoci sopra se ne perderebbero 7. "
                        "Scegli un altro nome."_s.arg(shown)});
        QCOMPARE(f.dialogs.saveRequests.size(), 2);
        QCOMPARE(f.dialogs.saveRequests.at(1).fileName, f.path(u"lungo (2).txt"_s));
        QCOMPARE(readBytes(source), original);
        const QByteArray saved = readBytes(f.path(u"lungo (2).txt"_s));
        QVERIFY2(saved.startsWith("xriga 1\tA\r\nriga 2\tA\r\n"), saved.left(40).constData());
        QCOMPARE(f.dialogs.unexpected, QStringList());

        // The new file holds the whole document: saving over it again is a plain save.
        f.dialogs.messages.clear();
        f.saveText(f.path(u"lungo (2).txt"_s));
        QCOMPARE(f.dialogs.warnings(), QStringList());
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // The same for an archive: the pack dialog stays open with a free name in its box.
    void aTruncatedArchiveIsNotPackedOver()
    {
        EditorFixture f;
        const QString source = f.path(u"grande.pak"_s);
        writeArchive(source, SlotCount + 34);
        f.load(source);
        f.dialogs.messages.clear();

        bool stillOpen = false;
        QString proposed;
        whenPakDialogOpens([&](SaveArchiveDialog& dialog) {
            ctl<QLineEdit>(dialog, "FED")->setText(source);
            f.dialogs.questionAnswers << true; // "Il file esiste già, lo sostituisco?"
            click(ctl<QPushButton>(dialog, "BitBtn1"));
            stillOpen = dialog.isVisible();
            proposed = ctl<QLineEdit>(dialog, "FED")->text();
        });
        click(ctl<QToolButton>(*f.form, "PackBtn"));

        QVERIFY(stillOpen);
        QCOMPARE(proposed, f.path(u"grande (2).pak"_s));
        QCOMPARE(f.dialogs.warnings(),
            QStringList{u"Il file %1 contiene 5034 voci: salvandoci sopra se ne perderebbero 34. "
                        "Scegli un altro nome."_s.arg(QDir::toNativeSeparators(source))});
        QCOMPARE(archiveCount(source), SlotCount + 34);
        QCOMPARE(f.dialogs.unexpected, QStringList());

        // Packed under the proposed name, the archive holds the document.
        packAs(f, proposed);
        QCOMPARE(archiveCount(proposed), SlotCount);
    }

    // A source that is gone loses nothing more by being written: saved without a word.
    void aTruncatedSourceThatIsGoneIsSaved()
    {
        EditorFixture f;
        const QString source = f.path(u"lungo.txt"_s);
        writeBytes(source, textLines(SlotCount + 1));
        f.load(source);
        QVERIFY(QFile::remove(source));
        f.saveText(source);
        QCOMPARE(f.dialogs.warnings(), QStringList());
        QCOMPARE(readBytes(source), textLines(SlotCount));
    }

    // The same file under another name (a link) is the same file.
    void aLinkToTheTruncatedSourceIsRefusedToo()
    {
        EditorFixture f;
        const QString source = f.path(u"lungo.txt"_s);
        writeBytes(source, textLines(SlotCount + 1));
        QVERIFY(QFile::link(source, f.path(u"collegamento.txt"_s)));
        f.load(source);
        f.dialogs.saveAnswers << f.path(u"collegamento.txt"_s) << QString();
        click(ctl<QToolButton>(*f.form, "SaveBtn"));
        QCOMPARE(f.dialogs.warnings().size(), 1);
        QCOMPARE(readBytes(source), textLines(SlotCount + 1));
    }

    // A file another program wrote after it was opened: asked first, No the
    // default; No keeps the other program's content, Yes writes over it. The
    // document's own saves are no outside change.
    void anOutsideChangeIsAskedAbout_data()
    {
        QTest::addColumn<bool>("archive");
        QTest::addColumn<bool>("answer");
        QTest::newRow("text, No") << false << false;
        QTest::newRow("text, Yes") << false << true;
        QTest::newRow("archive, No") << true << false;
        QTest::newRow("archive, Yes") << true << true;
    }
    void anOutsideChangeIsAskedAbout()
    {
        QFETCH(bool, archive);
        QFETCH(bool, answer);
        EditorFixture f;
        const QString source = f.path(archive ? u"raccolta.pak"_s : u"raccolta.txt"_s);
        if (archive)
            writeArchive(source, 3);
        else
            writeBytes(source, textLines(3));
        f.load(source);
        typeInto(*f.form, 5, u"nuova"_s);

        const QByteArray outside = "scritta da un altro programma, piu' lunga\r\n";
        writeBytes(source, outside);
        f.dialogs.questionAnswers << answer;
        if (archive) {
            f.dialogs.questionAnswers.prepend(true); // the dialog's "Il file esiste già"
            packAs(f, source);
        } else {
            f.saveText(source);
        }

        const QString question = u"Il file %1 è stato modificato da un altro programma dopo l'apertura. "
                                 "Sovrascriverlo?"_s.arg(QDir::toNativeSeparators(source));
        // The pack dialog asks first whether the file it names may be replaced.
        const QStringList asked
            = archive ? QStringList{u"Il file esiste già, lo sostituisco?"_s, question} : QStringList{question};
        QCOMPARE(f.dialogs.defaultNoQuestions, asked);
        QCOMPARE(readBytes(source) == outside, !answer);
        QCOMPARE(f.dialogs.unexpected, QStringList());

        // Saved (or not): a save of what the document now is asks nothing more once written.
        if (answer) {
            f.dialogs.defaultNoQuestions.clear();
            if (archive) {
                f.dialogs.questionAnswers << true;
                packAs(f, source);
            } else {
                f.saveText(source);
            }
            // Only the pack dialog's own question about replacing the file it names.
            QCOMPARE(f.dialogs.defaultNoQuestions,
                archive ? QStringList{u"Il file esiste già, lo sostituisco?"_s} : QStringList());
            QCOMPARE(f.dialogs.unexpected, QStringList());
        }
    }

    // Another name than the source's is no overwrite of it: nothing is asked.
    void anotherNameAsksNothing()
    {
        EditorFixture f;
        const QString source = f.path(u"raccolta.txt"_s);
        writeBytes(source, textLines(SlotCount + 2));
        f.load(source);
        writeBytes(source, "cambiato\r\n");
        f.saveText(f.path(u"altro.txt"_s));
        QCOMPARE(f.dialogs.defaultNoQuestions, QStringList());
        QCOMPARE(f.dialogs.warnings(), QStringList());
        QVERIFY(QFile::exists(f.path(u"altro.txt"_s)));
    }

    // A save written into the file itself (it has two names) and killed halfway
    // leaves the old content aside: opening the file offers it back, No the
    // default, which keeps the file as it is.
    void anInterruptedSaveIsOfferedBackAtTheNextOpen_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("Yes: the old content") << true;
        QTest::newRow("No: as it is") << false;
    }
    void anInterruptedSaveIsOfferedBackAtTheNextOpen()
    {
        QFETCH(bool, restore);
        EditorFixture f;
        const QString path = f.path(u"lista.txt"_s);
        const QByteArray old = "vecchia\tA\r\n";
        writeBytes(path, old);
        QVERIFY(::link(path.toLocal8Bit().constData(), f.path(u"secondo nome.txt"_s).toLocal8Bit().constData()) == 0);
        QVERIFY(saveKilledHalfway(path, std::string(100000, 'n')));
        const QByteArray halfway = readBytes(path);
        QVERIFY(halfway != old);

        f.dialogs.questionAnswers << restore;
        f.load(path);
        QCOMPARE(f.dialogs.defaultNoQuestions,
            QStringList{u"Il salvataggio di %1 è stato interrotto e ne è rimasto il contenuto precedente. "
                        "Ripristinarlo? (Rispondendo No il file resta com'è.)"_s.arg(QDir::toNativeSeparators(path))});
        QCOMPARE(readBytes(path), restore ? old : halfway);
        QCOMPARE(findOldContentCopy(path.toStdString()).empty(), restore);
        if (restore)
            QCOMPARE(f.text(0), u"vecchia"_s);
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // A pack that fails (a full disk) leaves the dialog open with every field as
    // typed and the error shown; "Salva" again then packs.
    void aFailedPackKeepsTheDialogOpen()
    {
        EditorFixture f;
        f.setSlot(0, "uno", "A");
        const QString target = f.path(u"nuovo.pak"_s);
        bool stillOpen = false;
        QStringList fields;
        bool closedAfterRetry = false;
        whenPakDialogOpens([&](SaveArchiveDialog& dialog) {
            ctl<QLineEdit>(dialog, "FED")->setText(target);
            ctl<QLineEdit>(dialog, "AEd")->setText(u"Autrice"_s);
            ctl<QLineEdit>(dialog, "EED")->setText(u"a@b.it"_s);
            ctl<QLineEdit>(dialog, "PED")->setText(u"Segreta"_s);
            setSavePhaseHook(diskFull);
            click(ctl<QPushButton>(dialog, "BitBtn1"));
            setSavePhaseHook(nullptr);
            stillOpen = dialog.isVisible();
            for (const char* name : {"FED", "AEd", "EED", "PED"})
                fields << ctl<QLineEdit>(dialog, name)->text();
            click(ctl<QPushButton>(dialog, "BitBtn1"));
            closedAfterRetry = !dialog.isVisible();
        });
        click(ctl<QToolButton>(*f.form, "PackBtn"));

        QVERIFY(stillOpen);
        QCOMPARE(fields, (QStringList{target, u"Autrice"_s, u"a@b.it"_s, u"Segreta"_s}));
        QCOMPARE(f.dialogs.errors().size(), 1);
        QVERIFY2(f.dialogs.errors().constFirst().contains(u"nuovo.pak"_s), qPrintable(f.dialogs.errors().constFirst()));
        QVERIFY(closedAfterRetry);
        Archive list;
        list.LoadFromFile(target.toStdString());
        QCOMPARE(list.Count(), 1);
        QCOMPARE(list.ArchiveHeader.AuthorName.str(), std::string("Autrice"));
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }
};

EDITOR_TEST_MAIN(TestEditorOverwrite)
#include "tst_editor_overwrite.moc"
