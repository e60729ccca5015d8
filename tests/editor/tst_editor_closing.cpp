// Closing the editor never loses changes without a word: the close question, the
// end of the session, termination signals with their recovery file, and one
// error box when the settings cannot be written.

#include "editor_fixture.h"
#include "termination_signals.h"

#include <csignal>
#include <QDir>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Dialogs::Answer)

namespace {

const QString kDiscard = u"Il file non è stato salvato, le modifiche andranno perse, continuo?"_s;
const QString kClose = u"Le modifiche non sono state salvate. Salvarle prima di chiudere?"_s;
using Answer = Dialogs::Answer;

QPlainTextEdit* memoOf(EditorWindow& form)
{
    return form.findChild<QPlainTextEdit*>(u"Memo"_s);
}

} // namespace

class TestEditorClosing : public QObject
{
    Q_OBJECT

private slots:
    void closeAsksWhenThereAreChanges_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<bool>("closes");
        QTest::newRow("no changes") << false << QList<Answer>{} << true;
        QTest::newRow("changes, Discard") << true << QList<Answer>{Answer::Discard} << true;
        QTest::newRow("changes, Cancel") << true << QList<Answer>{Answer::Cancel} << false;
    }
    void closeAsksWhenThereAreChanges()
    {
        QFETCH(bool, edited);
        QFETCH(QList<Answer>, answers);
        QFETCH(bool, closes);
        EditorFixture f;
        if (edited)
            typeInto(*f.form, 0, u"da non perdere"_s);
        f.dialogs.choiceAnswers = answers;
        QCOMPARE(f.form->close(), closes);
        QCOMPARE(f.dialogs.questions(), edited ? QStringList{kClose} : QStringList());
        QCOMPARE(f.form->isVisible(), !closes);
        QCOMPARE(QFileInfo::exists(f.form->paths().settingsFile), closes);
        if (!closes) {
            QCOMPARE(f.text(0), u"da non perdere"_s);
            QVERIFY(f.form->document().isModified());
        }
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    void sessionEndAsksOnceWhenItMay()
    {
        EditorFixture f;
        typeInto(*f.form, 0, u"modifica"_s);
        f.dialogs.questionAnswers << false;
        QVERIFY(!f.form->sessionMayEnd(true)); // "No": the session's end is cancelled
        QVERIFY(f.form->isVisible());

        f.dialogs.questionAnswers << true;
        QVERIFY(f.form->sessionMayEnd(true));
        QVERIFY(f.form->close()); // already answered: not asked again
        QCOMPARE(f.dialogs.questions(), (QStringList{kDiscard, kDiscard}));
        QVERIFY(!QFileInfo::exists(f.form->paths().recoveryFile()));
    }

    void sessionEndWithoutQuestionsKeepsTheChanges()
    {
        EditorFixture f;
        typeInto(*f.form, 1, u"seconda"_s);
        QVERIFY(f.form->sessionMayEnd(false));
        QVERIFY(f.form->close());
        QCOMPARE(f.dialogs.messages.size(), 0);
        QCOMPARE(readBytes(f.form->paths().recoveryFile()), QByteArray("#vledit recupero 2\n2\tseconda\t\n"));
    }

    // SIGTERM ends the editor through its closing steps; the changes wait in the
    // recovery file, and the next start offers them back, rows in place.
    void terminationSignalKeepsChangesForTheNextStart()
    {
        EditorFixture f;
        TerminationSignals terminations;
        connect(
            &terminations, &TerminationSignals::terminationRequested, f.form.get(), &EditorWindow::endWithoutAsking);
        terminations.arm();
        f.setSlot(0, "prima", "Uno");
        f.setSlot(3, "", "solo autore");
        typeInto(*f.form, 2, u"Perché"_s);
        QVERIFY(f.form->document().isModified());

        QVERIFY(::raise(SIGTERM) == 0);
        QTRY_VERIFY(!f.form->isVisible());
        QCOMPARE(f.dialogs.messages.size(), 0);
        const QString recovery = f.form->paths().recoveryFile();
        QCOMPARE(QFileInfo(recovery).absolutePath(), QFileInfo(f.form->paths().settingsFile).absolutePath());
        QVERIFY(QFileInfo::exists(f.form->paths().settingsFile));

        EditorWindow next(f.form->paths());
        next.show();
        f.dialogs.questionAnswers << true;
        next.offerRecovery();
        QCOMPARE(f.dialogs.questions().size(), 1);
        QVERIFY(f.dialogs.questions().constFirst().contains(u"Recuperarle?"_s));
        const EditorDocument& document = next.document();
        QCOMPARE(fromCp1252(document.slot(0).Text.str()), u"prima"_s);
        QCOMPARE(fromCp1252(document.slot(0).Author.str()), u"Uno"_s);
        QCOMPARE(fromCp1252(document.slot(2).Text.str()), u"Perché"_s);
        QCOMPARE(fromCp1252(document.slot(3).Author.str()), u"solo autore"_s);
        QCOMPARE(document.CountFilled(), 2);
        // Recovered changes are still unsaved changes.
        QVERIFY(document.isModified());
        QCOMPARE(next.windowTitle(), u"Editor Velaira 2000 - Senza nome.txt"_s);
        QVERIFY(!QFileInfo::exists(recovery));
        QCOMPARE(memoOf(next)->toPlainText(), u"prima"_s);

        f.dialogs.choiceAnswers << Answer::Discard;
        QVERIFY(next.close());
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // Whatever handled the signals before (here: ignored) handles them again afterwards.
    void terminationHandlingGivesBackThePreviousHandlers()
    {
        const int signalNumbers[] = {SIGTERM, SIGHUP, SIGINT};
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction before[3] = {};
        for (int i = 0; i < 3; ++i)
            QVERIFY(::sigaction(signalNumbers[i], &ignore, &before[i]) == 0);
        {
            TerminationSignals terminations;
            struct sigaction during = {};
            QVERIFY(::sigaction(SIGTERM, nullptr, &during) == 0);
            QVERIFY(during.sa_handler != SIG_IGN);
        }
        for (int i = 0; i < 3; ++i) {
            struct sigaction after = {};
            QVERIFY(::sigaction(signalNumbers[i], &before[i], &after) == 0);
            QVERIFY2(after.sa_handler == SIG_IGN, qPrintable(QString::number(signalNumbers[i])));
        }
    }

    // The session's end was cancelled after the changes were kept aside: once the
    // user closes the editor normally, nothing stale is offered at the next start.
    void cancelledSessionEndLeavesNoRecoveryFile()
    {
        EditorFixture f;
        typeInto(*f.form, 0, u"prima"_s);
        QVERIFY(f.form->sessionMayEnd(false));
        QVERIFY(QFileInfo::exists(f.form->paths().recoveryFile()));
        typeInto(*f.form, 1, u"dopo"_s);
        f.dialogs.choiceAnswers << Answer::Discard;
        QVERIFY(f.form->close());
        QCOMPARE(f.dialogs.questions(), QStringList{kClose});
        QVERIFY(!QFileInfo::exists(f.form->paths().recoveryFile()));
    }

    void declinedRecoveryIsDropped()
    {
        EditorFixture f;
        writeBytes(f.form->paths().recoveryFile(), "vecchio\r\n");
        f.dialogs.questionAnswers << false;
        f.form->offerRecovery();
        QVERIFY(!QFileInfo::exists(f.form->paths().recoveryFile()));
        QCOMPARE(f.form->document().CountFilled(), 0);
        QVERIFY(!f.form->document().isModified());
    }

    void unchangedDocumentLeavesNoRecoveryFile()
    {
        EditorFixture f;
        f.form->endWithoutAsking();
        QVERIFY(!f.form->isVisible());
        QVERIFY(!QFileInfo::exists(f.form->paths().recoveryFile()));
        QCOMPARE(f.dialogs.messages.size(), 0);
    }

    // The session ends without a question but the changes cannot be kept aside:
    // the end is refused, the window stays and says why, and the changes stay.
    void unwritableRecoveryKeepsTheEditorOpen()
    {
        EditorFixture f;
        const QString recovery = f.form->paths().recoveryFile();
        // Folders where the file would go, beside the settings and in the runtime folder.
        QVERIFY(QDir().mkpath(recovery));
        if (const QString runtime = f.form->paths().runtimeRecoveryFile(); !runtime.isEmpty())
            QVERIFY(QDir().mkpath(runtime));
        typeInto(*f.form, 0, u"da non perdere"_s);
        QVERIFY(!f.form->sessionMayEnd(false));
        QTRY_COMPARE(f.dialogs.warnings().size(), 1);
        const QString warning = f.dialogs.warnings().constFirst();
        QVERIFY2(warning.contains(recovery) && warning.contains(u"Cannot create file"_s), qPrintable(warning));
        QVERIFY(f.form->isVisible());
        QVERIFY(f.form->document().isModified());
        QCOMPARE(f.text(0), u"da non perdere"_s);
        // Closing still asks: the changes were not given up.
        f.dialogs.choiceAnswers << Answer::Cancel;
        QVERIFY(!f.form->close());
        QCOMPARE(f.dialogs.questions(), QStringList{kClose});
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // On a signal nobody is there to answer: whatever fails goes to standard
    // error, never into a box, and the window closes.
    void terminationOpensNoBoxEvenWhenWritingFails()
    {
        EditorFixture f;
        QVERIFY(QDir().mkpath(f.form->paths().recoveryFile()));
        const QString settings = f.form->paths().settingsFile;
        writeBytes(settings, "[Setup]\r\n");
        QVERIFY(QFile::setPermissions(settings, QFile::ReadOwner));
        typeInto(*f.form, 0, u"modifica"_s);
        f.form->endWithoutAsking();
        QVERIFY(!f.form->isVisible());
        QCOMPARE(f.dialogs.messages.size(), 0);
        QCOMPARE(readBytes(settings), QByteArray("[Setup]\r\n"));
    }

    // A signal while the start-up question is open: the question had no answer,
    // so the kept changes stay for the next start.
    void terminationDuringTheRecoveryQuestionKeepsTheFile()
    {
        EditorFixture f;
        TerminationSignals terminations;
        connect(
            &terminations, &TerminationSignals::terminationRequested, f.form.get(), &EditorWindow::endWithoutAsking);
        terminations.arm();
        const QString recovery = f.path(u"vledit.recupero.1001.txt"_s);
        writeBytes(recovery, "#vledit recupero 2\n1\tconservata\t\n");
        f.dialogs.onQuestion = [&f](const QString&) {
            ::raise(SIGTERM);
            (void)QTest::qWaitFor([&f] { return !f.form->isVisible(); });
            return false; // the box closed unanswered
        };
        f.form->offerRecovery();
        QVERIFY(!f.form->isVisible());
        QCOMPARE(f.dialogs.questions().size(), 1);
        QCOMPARE(readBytes(recovery), QByteArray("#vledit recupero 2\n1\tconservata\t\n"));
        QCOMPARE(f.text(0), QString());
    }

    // A signal while a file is being read (the progress window up): the changes
    // made before are kept, and nothing asks or tells.
    void terminationDuringALoadKeepsTheChanges()
    {
        EditorFixture f;
        TerminationSignals terminations;
        connect(
            &terminations, &TerminationSignals::terminationRequested, f.form.get(), &EditorWindow::endWithoutAsking);
        terminations.arm();
        // More lines than slots: the box that would say so is not shown either.
        writeBytes(f.path(u"lista.txt"_s), QByteArray("riga\tA\r\n").repeated(SlotCount + 1));
        typeInto(*f.form, 0, u"mia"_s);
        // Raised at the discard question, read when the progress window is first drawn.
        f.dialogs.onQuestion = [](const QString&) {
            ::raise(SIGTERM);
            return true;
        };
        f.load(f.path(u"lista.txt"_s));
        QTRY_VERIFY(!f.form->isVisible());
        QCOMPARE(f.dialogs.questions(), QStringList{kDiscard});
        QCOMPARE(readBytes(f.form->paths().recoveryFile()), QByteArray("#vledit recupero 2\n1\tmia\t\n"));
        QCOMPARE(f.dialogs.messages.size(), 1);
    }

    void unwritableSettingsGiveOneErrorBox()
    {
        EditorFixture f;
        const QString settings = f.form->paths().settingsFile;
        writeBytes(settings, "[Setup]\r\n");
        QVERIFY(QFile::setPermissions(settings, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(f.form->close());
        QCOMPARE(f.dialogs.errors(), QStringList{u"Unable to write to "_s + settings});
        QCOMPARE(readBytes(settings), QByteArray("[Setup]\r\n"));
    }
};

EDITOR_TEST_MAIN(TestEditorClosing)
#include "tst_editor_closing.moc"
