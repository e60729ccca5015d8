// Unsaved changes are written aside soon after they are made, so a program that
// is killed loses nothing; where the usual place takes no file another one is
// used; with none at all the window says so, and a termination that loses
// changes ends with a failure status.

#include "editor_fixture.h"
#include "editor_main.h"
#include "user_folders.h"

#include <csignal>
#include <cstdio>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

// The test program started again as the editor: it types into row 1 once its
// window stands, then says so on standard output.
constexpr char kChildVariable[] = "VELARIA_TEST_EDITING_CHILD";

int runEditingChild(int argc, char** argv)
{
    EditorRunOptions run;
    run.created = [](EditorWindow& form) {
        QTimer::singleShot(0, &form, [&form] {
            typeInto(form, 0, u"conservata"_s);
            std::printf("pronto\n");
            std::fflush(stdout);
        });
    };
    return runEditor(argc, argv, run);
}

// Saves an environment variable and puts it back when the test ends.
class EnvironmentVariable
{
public:
    EnvironmentVariable(const char* name, const QByteArray& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentVariable()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// This test program started again as the editor (see main), alone in `folder`
// with its settings file there (a portable editor), with `extra` in its
// environment; killed at the end of the test if it still runs.
class ChildEditor : public QProcess
{
public:
    ChildEditor(const QTemporaryDir& folder, const QList<QPair<QString, QString>>& extra)
    {
        const QString program = folder.filePath(u"vledit"_s);
        if (!QFile::copy(QCoreApplication::applicationFilePath(), program))
            qFatal("cannot copy the test program into %s", qPrintable(folder.path()));
        writeBytes(folder.filePath(u"vledit.INI"_s), "[Setup]\r\n");
        QProcessEnvironment environment = isolatedProgramEnvironment();
        environment.insert(QString::fromLatin1(kChildVariable), u"1"_s);
        for (const auto& [name, value] : extra)
            environment.insert(name, value);
        setProcessEnvironment(environment);
        start(program, {});
    }
    ~ChildEditor() override
    {
        if (state() != QProcess::NotRunning) {
            kill();
            waitForFinished();
        }
    }
};

} // namespace

class TestEditorAutosave : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        isolateUserFolders(m_home);
        qputenv("VLEDIT_TEST_AUTOSAVE_MS", "100");
    }

    // Written soon after a change, followed by later ones, and removed once the
    // changes are saved or let go.
    void changesAreKeptAsideSoon()
    {
        EditorFixture f;
        const QString recovery = f.form->paths().recoveryFile();
        typeInto(*f.form, 0, u"prima"_s);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(recovery), 5000);
        QCOMPARE(readBytes(recovery), QByteArray("#vledit recupero 2\n1\tprima\t\n"));
        typeInto(*f.form, 1, u"seconda"_s);
        QTRY_VERIFY_WITH_TIMEOUT(readBytes(recovery).endsWith("1\tprima\t\n2\tseconda\t\n"), 5000);

        f.saveText(f.path(u"salvato.txt"_s));
        QVERIFY(!QFileInfo::exists(recovery));
        QTest::qWait(300);
        QVERIFY(!QFileInfo::exists(recovery));

        typeInto(*f.form, 2, u"terza"_s);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(recovery), 5000);
        f.dialogs.questionAnswers << true; // let the changes go
        click(ctl<QToolButton>(*f.form, "NewBtn"));
        QVERIFY(!QFileInfo::exists(recovery));
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // The settings folder first, then the session's runtime folder, then beside
    // the document; with none, the status bar says so and saving still works.
    void anotherPlaceIsTakenWhenOneTakesNoFile_data()
    {
        QTest::addColumn<bool>("settingsFolder");
        QTest::addColumn<bool>("runtimeFolder");
        QTest::addColumn<bool>("documentFolder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("settings folder") << true << true << true << u"settings"_s;
        QTest::newRow("runtime folder") << false << true << true << u"runtime"_s;
        QTest::newRow("beside the document") << false << false << true << u"beside"_s;
        QTest::newRow("nowhere") << false << false << false << u"nowhere"_s;
    }
    void anotherPlaceIsTakenWhenOneTakesNoFile()
    {
        QFETCH(bool, settingsFolder);
        QFETCH(bool, runtimeFolder);
        QFETCH(bool, documentFolder);
        QFETCH(QString, expected);
        QTemporaryDir root;
        const QDir base(root.path());
        // A folder that is missing takes no file, whoever the user is.
        const auto folder = [&base](const QString& name, bool present) {
            if (present)
                base.mkpath(name);
            return base.filePath(present ? name : name + u"-mancante"_s);
        };
        const QString settings = folder(u"impostazioni"_s, settingsFolder);
        const EnvironmentVariable runtime("XDG_RUNTIME_DIR", folder(u"runtime"_s, runtimeFolder).toUtf8());
        const QString documents = folder(u"documenti"_s, documentFolder) + u'/';
        const EditorPaths paths{documents, settings + u"/vledit.INI"_s, documents};

        ScriptedDialogs& dialogs = ScriptedDialogs::install();
        const auto restore = qScopeGuard([] { Seams::setDialogs(nullptr); });
        EditorWindow form(paths);
        form.show();
        click(ctl<QToolButton>(form, "NewBtn")); // the document's folder: the program's
        typeInto(form, 0, u"da non perdere"_s);

        const QString pid = QString::number(QCoreApplication::applicationPid());
        const QMap<QString, QString> places{{u"settings"_s, paths.recoveryFile()},
            {u"runtime"_s, paths.runtimeRecoveryFile()},
            {u"beside"_s, documents + u".Senza nome.txt.recupero.%1.txt"_s.arg(pid)}};
        QLabel* warning = ctl<QLabel>(form, "RecoveryWarning");
        if (expected == u"nowhere"_s) {
            QTRY_VERIFY_WITH_TIMEOUT(warning->isVisible(), 5000);
            QCOMPARE(warning->text(), u"Modifiche non protette: salvare il file"_s);
            QVERIFY2(warning->toolTip().contains(settings), qPrintable(warning->toolTip()));
            // The user can still save them, and then nothing is at risk any more.
            base.mkpath(u"altrove"_s);
            dialogs.saveAnswers << base.filePath(u"altrove/salvato.txt"_s);
            click(ctl<QToolButton>(form, "SaveBtn"));
            QVERIFY(readBytes(base.filePath(u"altrove/salvato.txt"_s)).startsWith("da non perdere"));
            QVERIFY(!warning->isVisible());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(places.value(expected)), 5000);
            QVERIFY(readBytes(places.value(expected)).endsWith("1\tda non perdere\t\n"));
            QVERIFY(!warning->isVisible());
            QCOMPARE(form.commands().recoveryPath(), places.value(expected));
            // Each is found at the next start (beside a document: of the program's folder).
            QVERIFY(
                (paths.recoveryFilesToOffer() + paths.recoveryFilesBeside(documents)).contains(places.value(expected)));
        }
        QCOMPARE(dialogs.unexpected, QStringList());
    }

    // The real start of the program, killed (SIGKILL) after the interval: the
    // change is in the recovery file, and the next start offers it.
    void aKilledEditorLeavesItsChanges()
    {
        QTemporaryDir folder;
        ChildEditor editor(folder, {{u"VLEDIT_TEST_AUTOSAVE_MS"_s, u"200"_s}});
        QVERIFY(editor.waitForStarted());
        const QString recovery = folder.filePath(u"vledit.recupero.%1.txt"_s.arg(editor.processId()));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(recovery), 15000);
        QCOMPARE(::kill(pid_t(editor.processId()), SIGKILL), 0);
        QVERIFY(editor.waitForFinished(10000));
        QCOMPARE(readBytes(recovery), QByteArray("#vledit recupero 2\n1\tconservata\t\n"));

        ScriptedDialogs& dialogs = ScriptedDialogs::install();
        const auto restore = qScopeGuard([] { Seams::setDialogs(nullptr); });
        EditorWindow next(EditorPaths::inFolder(folder.path()));
        dialogs.questionAnswers << true;
        next.offerRecovery();
        QCOMPARE(fromCp1252(next.document().slot(0).Text.str()), u"conservata"_s);
        QCOMPARE(dialogs.unexpected, QStringList());
    }

    // A termination signal with changes that no place takes: the program still
    // ends, says why on standard error, and its status is a failure; with a place
    // it ends well and the changes are kept.
    void aTerminationThatLosesChangesFails_data()
    {
        QTest::addColumn<bool>("placeLeft");
        QTest::newRow("changes kept") << true;
        QTest::newRow("changes lost") << false;
    }
    void aTerminationThatLosesChangesFails()
    {
        QFETCH(bool, placeLeft);
        QTemporaryDir folder;
        // No write before the signal, and no runtime folder (a relative path counts as none).
        ChildEditor editor(
            folder, {{u"VLEDIT_TEST_AUTOSAVE_MS"_s, u"600000"_s}, {u"XDG_RUNTIME_DIR"_s, u"relativo"_s}});
        QVERIFY(editor.waitForStarted());
        QByteArray said;
        QTRY_VERIFY2_WITH_TIMEOUT((said += editor.readAllStandardOutput()).contains("pronto"),
            QByteArray(said + editor.readAllStandardError()).constData(), 15000);
        const QString recovery = folder.filePath(u"vledit.recupero.%1.txt"_s.arg(editor.processId()));
        // A folder where the file should go takes its place (a document that was
        // never named has no folder of its own to fall back on).
        if (!placeLeft)
            QVERIFY(QDir(folder.path()).mkpath(QFileInfo(recovery).fileName()));
        QCOMPARE(::kill(pid_t(editor.processId()), SIGTERM), 0);
        QVERIFY(editor.waitForFinished(10000));
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        if (placeLeft) {
            QCOMPARE(editor.exitCode(), 0);
            QCOMPARE(readBytes(recovery), QByteArray("#vledit recupero 2\n1\tconservata\t\n"));
        } else {
            QCOMPARE(editor.exitCode(), 1);
            const QByteArray errors = editor.readAllStandardError();
            QVERIFY2(errors.contains(QFileInfo(recovery).fileName().toUtf8()), errors.constData());
        }
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kChildVariable))
        return runEditingChild(argc, argv);
    Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Editor velaria"));
    installFontSubstitutions();
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    TestEditorAutosave test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_editor_autosave.moc"
