// The editor's commands driven without the window: what New, Load, Save, the
// edits and the recovery do to the document, and what they tell the window.

#include "editor_commands.h"
#include "program_places.h"
#include "qt_text.h"
#include "scripted_dialogs.h"
#include "seams.h"
#include "user_folders.h"

#include <memory>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

using Replacement = EditorCommands::Replacement;

// The commands over a temporary program folder, with what they signalled.
struct Commands
{
    // Members are built in the order they are declared, so the folder exists before its path is
    // handed to the commands. The recording starts in the body: signals sent while the commands
    // are being constructed are not in the lists.
    Commands()
        : dialogs(ScriptedDialogs::install())
        , commands(EditorPaths::inFolder(dir.path()), &owner)
    {
        QObject::connect(&commands, &EditorCommands::documentReplaced, &commands, [this](Replacement how, int count) {
            replaced.append({how, count});
        });
        QObject::connect(&commands, &EditorCommands::modifiedChanged, &commands,
            [this](bool modified) { modifiedStates.append(modified); });
    }
    // Takes the scripted dialogs out of the seam before any member is destroyed, so the next case
    // starts without them.
    ~Commands() { Seams::setDialogs(nullptr); }

    QString path(const QString& name) const { return dir.filePath(name); }
    // A failed check in here returns from this helper only; the failure is recorded, but the
    // calling test runs on. The file is closed on return, so its bytes are on disk before a
    // command reads it.
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    QString text(int row) const { return fromCp1252(commands.document().slot(row).Text.str()); }
    QString author(int row) const { return fromCp1252(commands.document().slot(row).Author.str()); }
    // Forgets the signals of the preparing steps, so that the lists compared afterwards hold
    // exactly those of the step under test.
    void clearRecords()
    {
        replaced.clear();
        modifiedStates.clear();
    }

    QTemporaryDir dir;
    ScriptedDialogs& dialogs;
    QWidget owner;
    EditorCommands commands;
    // In order of arrival, one entry for each signal: the comparisons therefore also catch a
    // signal sent twice.
    QList<std::pair<Replacement, int>> replaced;
    QList<bool> modifiedStates;
};

} // namespace

class TestEditorCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_userFolders;

    // The home folder is read at each call, so this belongs after initTestCase. `collection` has
    // to end with a slash, because the tests compare it as a folder path unchanged.
    static ProgramPlaces installedPlaces(const QString& collection)
    {
        ProgramPlaces places;
        places.installed = true;
        places.settingsFile = toNative(QDir::homePath() + u"/.config/velaria/vledit.INI"_s);
        places.dataFolder = toNative(collection);
        places.documentsFolder = toNative(QDir::homePath() + u'/');
        return places;
    }

private slots:
    // Has to come before the other cases: they create and recursively delete a Documents folder
    // under the home path.
    void initTestCase() { isolateUserFolders(m_userFolders); }

    // A new user may have no documents folder yet: the home folder stands in.
    void installedDialogsStartInTheDocumentsFolder()
    {
        const QString home = QDir::homePath() + u'/';
        const QString documents = home + u"Documents/"_s;
        // Another case may have left the folder behind, and the first check needs it missing.
        QDir(documents).removeRecursively();
        QCOMPARE(EditorPaths::forPlaces(installedPlaces(u"/usr/share/velaria/"_s)).programFolder, home);
        QVERIFY(QDir().mkpath(documents));
        const EditorPaths paths = EditorPaths::forPlaces(installedPlaces(u"/usr/share/velaria/"_s));
        // Removed before the comparisons, since a failing one leaves the function at once and the
        // folder would stay for later cases. The paths were already worked out while it existed.
        QVERIFY(QDir(documents).removeRecursively());
        QCOMPARE(paths.programFolder, documents);
        QCOMPARE(paths.collectionFolder, u"/usr/share/velaria/"_s);

        // A portable program keeps everything in its own folder.
        ProgramPlaces portable = installedPlaces(u"/opt/velaria/"_s);
        portable.installed = false;
        portable.documentsFolder = "/opt/velaria/";
        QCOMPARE(EditorPaths::forPlaces(portable).programFolder, u"/opt/velaria/"_s);
    }

    void loadStartsInTheDocumentsFolderThenWhereTheLastOneWas()
    {
        QTemporaryDir collection, elsewhere;
        const QString documents = QDir::homePath() + u"/Documents/"_s;
        QVERIFY(QDir().mkpath(documents));
        ScriptedDialogs& dialogs = ScriptedDialogs::install();
        QWidget owner;
        EditorCommands commands(EditorPaths::forPlaces(installedPlaces(collection.path() + u'/')), &owner);
        const QString chosen = elsewhere.filePath(u"lista.txt"_s);
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Chi va piano\tProverbio\r\n");
        // The written line may still be in the buffer; without closing, the load below could find
        // an empty file.
        file.close();

        // The empty second answer is a dialog closed without a choice: the second load is there
        // only to record where its dialog would start. The document is unchanged after the first
        // load, so no question is scripted between them.
        dialogs.openAnswers << chosen << QString();
        commands.load();
        commands.load();
        // The clean-up stands before the comparisons because a failing one returns immediately.
        // The recorded requests can still be read once the seam is reset.
        QDir(documents).removeRecursively();
        Seams::setDialogs(nullptr);

        QCOMPARE(dialogs.openRequests.size(), 2);
        QCOMPARE(dialogs.openRequests.at(0).directory, documents);
        QCOMPARE(dialogs.openRequests.at(0).places, QStringList{collection.path() + u'/'});
        // The start is the full path of the file last opened, not just its folder.
        QCOMPARE(dialogs.openRequests.at(1).directory, chosen);
        QCOMPARE(dialogs.openRequests.at(1).places, QStringList{collection.path() + u'/'});
        QCOMPARE(dialogs.unexpected, QStringList());
    }

    void loadTellsHowTheDocumentWasReplaced_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("documentName");
        // The count is of the lines read, an empty one included.
        QTest::newRow("text file") << u"lista.txt"_s << int(Replacement::Loaded) << 3 << u"lista.txt"_s;
        // A name of neither kind reads no lines, hence the count 0 for the same bytes that give 3
        // as text, yet the document still takes the file's name.
        QTest::newRow("neither kind") << u"lista.dat"_s << int(Replacement::LoadedUnnamed) << 0 << u"lista.dat"_s;
    }
    void loadTellsHowTheDocumentWasReplaced()
    {
        QFETCH(QString, name);
        QFETCH(int, how);
        QFETCH(int, count);
        QFETCH(QString, documentName);
        Commands c;
        c.write(name, "Chi va piano\tProverbio\r\n\r\nVa sano\r\n");
        // Makes the document modified, so that the load has to ask before replacing it; the signal
        // this causes is then cleared from the records.
        c.commands.editText(0, u"da perdere"_s);
        c.clearRecords();
        c.dialogs.questionAnswers << true;
        c.dialogs.openAnswers << c.path(name);
        c.commands.load();

        QCOMPARE(c.replaced, (QList<std::pair<Replacement, int>>{{Replacement(how), count}}));
        QCOMPARE(c.modifiedStates, QList<bool>{false});
        QVERIFY(!c.commands.document().isModified());
        QCOMPARE(c.commands.document().name(), documentName);
        QCOMPARE(c.commands.document().folder(), c.dir.path() + u'/');
        QVERIFY(!c.commands.progressWindow());
        QCOMPARE(c.dialogs.unexpected, QStringList());
    }

    void keptChangesStopEveryCommandThatWouldLoseThem()
    {
        Commands c;
        c.commands.editText(2, u"da non perdere"_s);
        c.clearRecords();
        // One refusal for each of the three commands below. The file given to openFile is never
        // created, which does not matter as the refusal comes before any reading.
        c.dialogs.questionAnswers << false << false << false;
        c.commands.newDocument();
        c.commands.load();
        c.commands.openFile(c.path(u"altro.txt"_s));
        QCOMPARE(c.dialogs.questions().size(), 3);
        QVERIFY(c.replaced.isEmpty());
        QVERIFY(c.modifiedStates.isEmpty());
        // The question comes before the file dialog: a refused load never gets as far as asking
        // for a name.
        QVERIFY(c.dialogs.openRequests.isEmpty());
        QCOMPARE(c.text(2), u"da non perdere"_s);
        QVERIFY(c.commands.document().isModified());
        QCOMPARE(c.dialogs.unexpected, QStringList());
    }

    void newEmptiesAndNamesTheDocument()
    {
        Commands c;
        c.write(u"lista.txt"_s, "Chi va piano\tProverbio\r\n");
        // Gives the document a name, a text and an author to lose; being unmodified, it is
        // replaced without a question.
        c.commands.openFile(c.path(u"lista.txt"_s));
        c.clearRecords();
        c.commands.newDocument();
        QCOMPARE(c.replaced, (QList<std::pair<Replacement, int>>{{Replacement::Emptied, 0}}));
        QCOMPARE(c.modifiedStates, QList<bool>{false});
        QCOMPARE(c.commands.document().name(), u"Senza nome.txt"_s);
        QCOMPARE(c.commands.document().folder(), c.commands.paths().programFolder);
        QCOMPARE(c.commands.document().CountFilled(), 0);
        QVERIFY(c.commands.document().authors().items().isEmpty());
    }

    void editsMarkTheDocumentAndWritingBackDoesNot()
    {
        Commands c;
        // The keep calls store the value as the edit calls do, but neither mark the document nor
        // signal.
        c.commands.keepText(1, u"scritto uscendo"_s);
        c.commands.keepAuthor(1, u"Autore"_s);
        QVERIFY(c.modifiedStates.isEmpty());
        QVERIFY(!c.commands.document().isModified());
        QCOMPARE(c.text(1), u"scritto uscendo"_s);
        QCOMPARE(c.author(1), u"Autore"_s);

        c.commands.editAuthor(1, u"Seneca"_s);
        QCOMPARE(c.modifiedStates, QList<bool>{true});
        QCOMPARE(c.author(1), u"Seneca"_s);
        // Typing with no row selected writes nowhere, and so changes nothing.
        c.commands.editText(-1, u"nessuna riga"_s);
        QCOMPARE(c.modifiedStates, (QList<bool>{true}));
        QCOMPARE(c.commands.document().CountFilled(), 1);

        c.clearRecords();
        c.commands.clearRow(-1);
        QVERIFY(c.modifiedStates.isEmpty());
        c.commands.clearRow(1);
        // The document was already modified by the author edit above, and the signal comes again:
        // it reports each change, not only the passage from unmodified to modified.
        QCOMPARE(c.modifiedStates, QList<bool>{true});
        QVERIFY(c.text(1).isEmpty() && c.author(1).isEmpty());
    }

    void saveTextMakesTheFileTheDocuments()
    {
        Commands c;
        c.commands.newDocument();
        c.commands.editText(0, u"Chi va piano"_s);
        c.clearRecords();
        c.dialogs.saveAnswers << c.path(u"salvato.txt"_s);
        c.commands.saveText();
        QCOMPARE(c.dialogs.saveRequests.size(), 1);
        QCOMPARE(c.dialogs.saveRequests.constFirst().fileName, u"Senza nome.txt"_s);
        QCOMPARE(c.modifiedStates, QList<bool>{false});
        // Saving changes the document's name but not its rows, so no replacement is announced.
        QVERIFY(c.replaced.isEmpty());
        QCOMPARE(c.commands.document().name(), u"salvato.txt"_s);
        QFile saved(c.path(u"salvato.txt"_s));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Only the filled row is written, with its tab even though the author is empty; the unused
        // rows after it leave no lines.
        QCOMPARE(saved.readAll(), QByteArray("Chi va piano\t\r\n"));
    }

    void recoveredChangesAreUntitledAndUnsaved()
    {
        Commands c;
        // This file has no header line, so a line's position gives its row: the empty first line
        // is row 0 and the recovered text lands in row 1, which makes the count 2.
        c.write(QFileInfo(c.commands.paths().recoveryFile()).fileName(), "\r\nRecuperato\tAutore\r\n");
        c.dialogs.questionAnswers << true;
        c.commands.offerRecovery();
        QCOMPARE(c.replaced, (QList<std::pair<Replacement, int>>{{Replacement::Loaded, 2}}));
        // Filling the document first reports it as unmodified, then the recovery marks it as
        // unsaved; the order matters, as the last state is the one that holds.
        QCOMPARE(c.modifiedStates, (QList<bool>{false, true}));
        QCOMPARE(c.text(1), u"Recuperato"_s);
        QCOMPARE(c.commands.document().name(), u"Senza nome.txt"_s);
        QCOMPARE(c.commands.document().folder(), c.commands.paths().programFolder);
        QVERIFY(!QFileInfo::exists(c.commands.paths().recoveryFile()));
        QVERIFY(!c.commands.progressWindow());
    }
};

int main(int argc, char** argv)
{
    // The cases create widgets, which need the application object to exist first.
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"Editor velaria"_s);
    // Fixes the locale so that the results do not depend on the machine's own settings.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    TestEditorCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_editor_commands.moc"
