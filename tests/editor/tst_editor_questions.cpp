// The questions before something would be lost default to the answer that keeps
// it: closing (and Ctrl+Q) offers to save with Save the default, New and Load ask
// before discarding with No the default, and a file dropped on the window loads
// through the same question.

#include "archive_file.h"
#include "atomic_file.h"
#include "editor_fixture.h"

#include <cerrno>
#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTableView>
#include <QUrl>

using namespace Qt::StringLiterals;
using Answer = Dialogs::Answer;
// The column `expected` of realBoxesPressTheSafeButton carries this enum through QTest's data
// table, which stores its values by metatype.
Q_DECLARE_METATYPE(Dialogs::Answer)

namespace {

// Both texts are compared whole with what the editor asks, so a change of wording there has to be
// made here too.
const QString kClose = u"Le modifiche non sono state salvate. Salvarle prima di chiudere?"_s;
const QString kDiscard = u"Il file non è stato salvato, le modifiche andranno perse, continuo?"_s;

// Appends `text` to what the row already holds, so "uno" with "!" gives "uno!". The QTRY_VERIFY
// inside returns from this helper only: when the memo never gets the focus the test is marked
// failed, yet its caller runs on with nothing typed.
void typeIntoMemo(EditorWindow& form, int row, const QString& text)
{
    form.selectRow(row);
    auto* memo = ctl<QPlainTextEdit>(form, "Memo");
    focusOn(memo);
    QTRY_VERIFY(memo->hasFocus());
    // Without the jump to the end, the keys would go in wherever the cursor happens to stand, and
    // the expected texts below all have the addition last.
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo, text);
    // The focus leaves the memo before the caller closes the window or presses a shortcut, so each
    // test starts from an edit the user has finished.
    focusOn(ctl<QTableView>(form, "LB"));
}

// The entries keep their order, so the first one is what the editor shows in row 0 once the
// archive is loaded.
void writeArchive(const QString& path, const std::vector<PlainEntry>& entries)
{
    Archive list;
    for (const PlainEntry& entry : entries)
        AddScrambledEntry(list, entry);
    list.SaveToFile(path.toStdString());
}

// Drops `urls` on `target` as a file manager would, and lets the queued load run.
bool drop(QWidget* target, const QList<QUrl>& urls)
{
    // The events only point at this object. It can live on the stack because sendEvent delivers
    // both of them before it returns.
    QMimeData data;
    data.setUrls(urls);
    const QPoint centre = target->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A target that turns down the drag never gets the drop, as on a real desktop, so a refusal
    // shows as false from here or from the drop event at the end.
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    // The load is queued by the drop, not run inside it. enterNeverDiscards looks at the text and
    // the questions right after this function, so the event loop has to turn before it returns.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    // This tells whether the drop was taken, not whether the file was loaded: when the discard
    // question is answered No, the result is still true.
    return dropped.isAccepted();
}

} // namespace

// Answers are queued before the action that opens the box, because the box is answered while that
// action runs. `questionKeys` presses a key, so the result depends on which button is the default
// or the escape one; `choiceAnswers` names the button itself and says nothing about defaults.
// Tests that check a default therefore use keys.
class TestEditorQuestions : public QObject
{
    Q_OBJECT

private slots:
    // Enter on the close question saves: to the document's own text file when it
    // has one, else through the save dialog with the text name proposed.
    void enterOnCloseSaves_data()
    {
        QTest::addColumn<QString>("opened"); // "" for a new document
        QTest::addColumn<QString>("proposed"); // the save dialog's name, "" when none is asked for
        QTest::addColumn<QString>("savedTo");
        QTest::newRow("text file") << u"a.txt"_s << QString() << u"a.txt"_s;
        QTest::newRow("untitled") << QString() << u"Senza nome.txt"_s << u"nuovo.txt"_s;
        QTest::newRow("archive") << u"r.pak"_s << u"r.txt"_s << u"r.txt"_s;
    }
    void enterOnCloseSaves()
    {
        QFETCH(QString, opened);
        QFETCH(QString, proposed);
        QFETCH(QString, savedTo);
        EditorFixture f;
        if (opened.endsWith(u".pak"_s)) {
            writeArchive(f.path(opened), {{"uno", "A"}, {"due", "B"}});
            f.load(f.path(opened));
        } else if (!opened.isEmpty()) {
            writeBytes(f.path(opened), "uno\tA\r\ndue\tB\r\n");
            f.load(f.path(opened));
        } else {
            click(ctl<QToolButton>(*f.form, "NewBtn"));
        }
        // Row 1 is the second line: "due" becomes "due tre" in the two opened files, while in the
        // new document the row was empty and holds just " tre".
        typeIntoMemo(*f.form, 1, u" tre"_s);
        // An answer is queued for the save dialog only where one is due. The text file is written
        // straight to its own name, and the count of save requests further down must then be 0.
        if (!proposed.isEmpty())
            f.dialogs.saveAnswers << f.path(savedTo);
        f.dialogs.questionKeys << Qt::Key_Return;

        // QWidget::close returns false when the window refuses to close, so this fails if the save
        // did not go through.
        QVERIFY(f.form->close());
        QVERIFY(!f.form->isVisible());
        QCOMPARE(f.dialogs.questions(), QStringList{kClose});
        const auto asked = f.dialogs.askedQuestions().constFirst();
        QCOMPARE(asked.buttons, (QList<Answer>{Answer::Save, Answer::Discard, Answer::Cancel}));
        QCOMPARE(asked.defaultAnswer, Answer::Save);
        QCOMPARE(asked.escapeAnswer, Answer::Cancel);
        QCOMPARE(f.dialogs.saveRequests.size(), proposed.isEmpty() ? 0 : 1);
        if (!proposed.isEmpty())
            QCOMPARE(f.dialogs.saveRequests.constFirst().fileName, proposed);
        // The author is checked along with the text where a file was opened: "due tre", a tab,
        // then B, which for the archive also shows that its entries were written out as plain
        // text.
        QVERIFY(readBytes(f.path(savedTo)).contains(opened.isEmpty() ? QByteArray(" tre") : QByteArray("due tre\tB")));
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // Whatever stops the save keeps the window open with the changes.
    void closeStaysWhenTheChangesAreNotSaved_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc on the question") << int(Qt::Key_Escape) << u"asked"_s;
        QTest::newRow("save dialog cancelled") << int(Qt::Key_Return) << u"cancel"_s;
        QTest::newRow("save failed") << int(Qt::Key_Return) << u"fail"_s;
    }
    void closeStaysWhenTheChangesAreNotSaved()
    {
        QFETCH(int, key);
        QFETCH(QString, how);
        EditorFixture f;
        writeBytes(f.path(u"a.txt"_s), "uno\tA\r\n");
        // The cancelled case starts from an untitled document, since one with its own text file
        // would be saved without any save dialog to cancel. The other two cases load a.txt first.
        if (how == u"cancel"_s) {
            typeIntoMemo(*f.form, 0, u"x"_s);
            f.dialogs.saveAnswers << QString();
        } else {
            f.load(f.path(u"a.txt"_s));
            typeIntoMemo(*f.form, 0, u"x"_s);
        }
        // The disk is full: the document's file cannot be written.
        if (how == u"fail"_s)
            setSavePhaseHook([](SavePhase phase) { return phase == SavePhase::TemporaryWritten ? ENOSPC : 0; });
        f.dialogs.questionKeys << Qt::Key(key);

        const bool closed = f.form->close();
        // The hook is global and outlives this function. It is taken off before the first check,
        // because a failing QVERIFY returns at once and would leave the disk "full" for the tests
        // that follow, and for the second close below.
        setSavePhaseHook(nullptr);
        QVERIFY(!closed);
        QVERIFY(f.form->isVisible());
        QVERIFY(f.form->document().isModified());
        // The untitled document had nothing in row 0, so it reads "x"; the loaded one had "uno"
        // and reads "unox".
        QCOMPARE(f.text(0), how == u"cancel"_s ? u"x"_s : u"unox"_s);
        QCOMPARE(f.dialogs.errors().size(), how == u"fail"_s ? 1 : 0);

        // Discard is the one answer that lets the changes go.
        f.dialogs.choiceAnswers << Answer::Discard;
        // The changes are still unsaved, so the question comes up a second time and Discard has to
        // be enough to close, with no further save tried.
        QVERIFY(f.form->close());
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // Ctrl+Q asks the close question and does as it is answered.
    void ctrlQQuitsThroughTheCloseQuestion()
    {
        EditorFixture f;
        writeBytes(f.path(u"a.txt"_s), "uno\tA\r\n");
        f.load(f.path(u"a.txt"_s));
        typeIntoMemo(*f.form, 0, u"!"_s);
        // The first Ctrl+Q is answered with Esc and must leave the window and its edit alone; the
        // second, answered with Enter, saves "uno!" to a.txt and closes.
        f.dialogs.questionKeys << Qt::Key_Escape;
        makeActive(f.form.get());
        QTest::keyClick(f.form.get(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(f.form->isVisible());
        f.dialogs.questionKeys << Qt::Key_Return;
        QTest::keyClick(f.form.get(), Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!f.form->isVisible());
        QCOMPARE(readBytes(f.path(u"a.txt"_s)), QByteArray("uno!\tA\r\n"));
        QCOMPARE(f.dialogs.questions(), (QStringList{kClose, kClose}));

        // Unmodified, Ctrl+Q asks nothing.
        EditorWindow other(EditorPaths::inFolder(f.dir.path()));
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        makeActive(&other);
        QTest::keyClick(&other, Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!other.isVisible());
        // The list keeps growing for the whole test and serves both windows, so a count still at 2
        // means the second window asked nothing.
        QCOMPARE(f.dialogs.questions().size(), 2);
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // Enter on the discard question keeps the changes, whichever command asked it.
    void enterNeverDiscards_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("New") << u"new"_s;
        QTest::newRow("Load") << u"load"_s;
        QTest::newRow("drop") << u"drop"_s;
    }
    void enterNeverDiscards()
    {
        QFETCH(QString, command);
        EditorFixture f;
        writeBytes(f.path(u"a.txt"_s), "uno\tA\r\n");
        writeBytes(f.path(u"b.txt"_s), "altro\tB\r\n");
        f.load(f.path(u"a.txt"_s));
        typeIntoMemo(*f.form, 0, u"!"_s);

        // The second pass needs no new typing: if Enter kept the changes, the document is still
        // modified and "uno!" is still there for Esc to be tried on.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            f.dialogs.questionKeys << key;
            makeActive(f.form.get());
            if (command == u"new"_s)
                QTest::keyClick(f.form.get(), Qt::Key_N, Qt::ControlModifier);
            else if (command == u"load"_s)
                QTest::keyClick(f.form.get(), Qt::Key_O, Qt::ControlModifier);
            else
                QVERIFY(drop(f.form.get(), {QUrl::fromLocalFile(f.path(u"b.txt"_s))}));
            QCOMPARE(f.text(0), u"uno!"_s);
            QVERIFY(f.form->document().isModified());
        }
        const auto asked = f.dialogs.askedQuestions();
        // One question for each key. A command that skipped the question or asked it twice would
        // change the count.
        QCOMPARE(asked.size(), 2);
        for (const auto& question : asked) {
            QCOMPARE(question.text, kDiscard);
            QCOMPARE(question.defaultAnswer, Answer::No);
            QCOMPARE(question.escapeAnswer, Answer::No);
            // `losing` marks the answer that throws something away. The scripted boxes compare it
            // with the default, so a question has to declare it for that check to work.
            QCOMPARE(question.losing, std::optional<Answer>(Answer::Yes));
        }
        // Load asked for no file: the question came first.
        QCOMPARE(f.dialogs.openRequests.size(), 1);
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // Replacing a file is answered Yes on purpose only.
    void replacingAFileDefaultsToNo()
    {
        EditorFixture f;
        writeArchive(f.path(u"r.pak"_s), {{"uno", "A"}});
        typeIntoMemo(*f.form, 0, u"x"_s);
        f.dialogs.questionKeys << Qt::Key_Return;
        f.saveText(f.path(u"r.pak"_s));
        QCOMPARE(f.dialogs.askedQuestions().size(), 1);
        QCOMPARE(f.dialogs.askedQuestions().constFirst().defaultAnswer, Answer::No);
        // The document is untitled and r.pak already exists, so the save asks before replacing it.
        // Enter means No, and the file must still be an archive, not the text "x".
        QVERIFY(holdsArchive(f.path(u"r.pak"_s)));
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // The scripted boxes refuse a question put with its losing answer as the
    // default, so any command that asked one would fail its tests.
    void aQuestionDefaultingToLossFailsTheTest()
    {
        ScriptedDialogs& dialogs = ScriptedDialogs::install();
        dialogs.choiceAnswers << Answer::Cancel;
        // The expected failure is raised inside the ask() call that follows, and Continue lets the
        // test go on after it. Were ask() to accept the question, the mark would fall on the
        // QCOMPARE below instead, and its passing would count as an unexpected pass, which fails
        // the test.
        QEXPECT_FAIL("", "a question defaulting to Discard must fail the test that meets it", Continue);
        Seams::dialogs().ask(nullptr,
            {u"t"_s, u"q"_s, {Answer::Save, Answer::Discard, Answer::Cancel}, Answer::Discard, Answer::Cancel,
                Answer::Discard});
        QCOMPARE(dialogs.unexpected.size(), 1);
        // The scripted boxes were installed without a fixture, so they are taken away by hand
        // before the next test.
        Seams::setDialogs(nullptr);
    }

    // The real boxes: Enter presses the default button, Esc the escape button.
    void realBoxesPressTheSafeButton_data()
    {
        QTest::addColumn<int>("style"); // 0 Yes default, 1 No default, 2 Save/Discard/Cancel
        QTest::addColumn<int>("key");
        QTest::addColumn<Answer>("expected");
        QTest::newRow("Yes/No, Enter") << 0 << int(Qt::Key_Return) << Answer::Yes;
        QTest::newRow("Yes/No, Esc") << 0 << int(Qt::Key_Escape) << Answer::No;
        QTest::newRow("No default, Enter") << 1 << int(Qt::Key_Return) << Answer::No;
        QTest::newRow("No default, Esc") << 1 << int(Qt::Key_Escape) << Answer::No;
        QTest::newRow("close, Enter") << 2 << int(Qt::Key_Return) << Answer::Save;
        QTest::newRow("close, Esc") << 2 << int(Qt::Key_Escape) << Answer::Cancel;
    }
    void realBoxesPressTheSafeButton()
    {
        QFETCH(int, style);
        QFETCH(int, key);
        QFETCH(Answer, expected);
        Seams::setDialogs(nullptr);
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        bool seen = false;
        // The box blocks in its own event loop until it is answered, so the key press has to be
        // queued before the box is opened. The timer fires inside that loop, when the box is the
        // active modal widget.
        QTimer::singleShot(0, &owner, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = true;
            QTest::keyClick(box, Qt::Key(key));
        });
        Answer answer = Answer::Cancel;
        if (style == 0)
            answer = Seams::dialogs().question(&owner, u"t"_s, u"q"_s) ? Answer::Yes : Answer::No;
        else if (style == 1)
            answer = Seams::dialogs().questionDefaultNo(&owner, u"t"_s, u"q"_s) ? Answer::Yes : Answer::No;
        else
            answer = Seams::dialogs().askSaveDiscardCancel(&owner, u"t"_s, u"q"_s);
        // Checked before the answer, so that a result which did not come from the key press cannot
        // pass for one that did.
        QVERIFY(seen);
        QCOMPARE(answer, expected);
    }

    // A file dropped on the window, or on its boxes, loads as what it holds.
    void droppedFileLoads_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // empty: an archive
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("firstText");
        QTest::newRow("text file on the window") << u"a.txt"_s << QByteArray("uno\tA\r\n") << u"window"_s << u"uno"_s;
        QTest::newRow("archive on the memo") << u"senza estensione"_s << QByteArray() << u"memo"_s << u"arca"_s;
        // The record ends at the line holding only "%", and the "-- Proverbio" line is not part of
        // the text, so row 0 reads "Chi va piano" alone.
        QTest::newRow("fortune file on the window")
            << u"fortunes"_s << QByteArray("Chi va piano\n\t-- Proverbio\n%\nva sano.\n") << u"window"_s
            << u"Chi va piano"_s;
        // The percent sign here stands within a line and separates no records: the file is read as
        // text with a tab, and row 0 is what comes before the tab, "senza".
        QTest::newRow("text file without extension on the author box")
            << u"elenco"_s << QByteArray("senza\tTAB 50%\n") << u"author"_s << u"senza"_s;
    }
    void droppedFileLoads()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, target);
        QFETCH(QString, firstText);
        EditorFixture f;
        if (content.isEmpty())
            writeArchive(f.path(name), {{"arca", "Noè"}});
        else
            writeBytes(f.path(name), content);
        // The memo receives its drops on the viewport and the author box on its inner line edit,
        // so the events are sent to those children and not to the widgets around them.
        QWidget* where = f.form.get();
        if (target == u"memo"_s)
            where = ctl<QPlainTextEdit>(*f.form, "Memo")->viewport();
        else if (target == u"author"_s)
            where = ctl<QComboBox>(*f.form, "AutorCB")->lineEdit();
        QVERIFY(drop(where, {QUrl::fromLocalFile(f.path(name))}));
        QTRY_COMPARE(f.text(0), firstText);
        QCOMPARE(f.form->document().name(), name);
        // The memo shows row 0 and nothing else, so the dropped file's address was not inserted as
        // text by the box it fell on.
        QCOMPARE(ctl<QPlainTextEdit>(*f.form, "Memo")->toPlainText(), firstText);
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // Only one local file is taken: a folder, two files or a web address are refused.
    void dropsThatAreRefused()
    {
        EditorFixture f;
        writeBytes(f.path(u"a.txt"_s), "uno\tA\r\n");
        writeBytes(f.path(u"b.txt"_s), "due\tB\r\n");
        const QList<QList<QUrl>> refused{
            {QUrl::fromLocalFile(f.path(u"a.txt"_s)), QUrl::fromLocalFile(f.path(u"b.txt"_s))},
            {QUrl::fromLocalFile(f.dir.path())},
            {QUrl(u"https://example.org/a.txt"_s)},
            {},
        };
        // Each list is tried on the memo as well, since a text box has drop handling of its own
        // and could take what the window refuses.
        for (const QList<QUrl>& urls : refused) {
            QVERIFY(!drop(f.form.get(), urls));
            QVERIFY(!drop(ctl<QPlainTextEdit>(*f.form, "Memo")->viewport(), urls));
        }
        // A refusal is silent and changes nothing: row 0 stays empty and no message is shown.
        QCOMPARE(f.text(0), QString());
        QCOMPARE(f.dialogs.messages.size(), 0);
    }
};

EDITOR_TEST_MAIN(TestEditorQuestions)
#include "tst_editor_questions.moc"
