// The editor in an English session: the window, its keys window, the pack
// dialog and the commands' messages read the English catalogue, the shortcuts
// they underline stay unique.

#include "application.h"
#include "editor_fixture.h"
#include "editor_identity.h"
#include "keys_help.h"
#include "qt_translations.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// What the user does before the box the table row looks at.
enum class Scene {
    // Several scenes come in pairs, one and two of a thing, because their messages have separate
    // singular and plural wordings.
    RecoveredOneDamagedRow,
    RecoveredTwoDamagedRows,
    OneMoreSessionKept,
    TwoMoreSessionsKept,
    RowsTooLongToPack,
    RecoveryCannotBeKept,
};

// Takes the form up to the point where the box has been shown and leaves the checking to the
// caller. A failed QVERIFY or QTRY_COMPARE in here only returns from this function, so the caller
// carries on with its own checks after it.
void play(EditorFixture& f, Scene scene)
{
    const QString own = f.form->paths().recoveryFile();
    switch (scene) {
    case Scene::RecoveredOneDamagedRow:
    case Scene::RecoveredTwoDamagedRows:
        // After the header line each line holds row number, text and author, separated by tabs.
        // The check mark is valid UTF-8 but has no place in Windows-1252, so its row counts as
        // damaged: only row 2 in the first file, both rows in the second.
        writeBytes(own,
            scene == Scene::RecoveredOneDamagedRow ? "#vledit recupero 2\n1\tok\tA\n2\tbad \xe2\x9c\x93\tB\n"
                                                   : "#vledit recupero 2\n1\t\xe2\x9c\x93\t\n2\t\xe2\x9c\x93\t\n");
        // The answer must be queued before offerRecovery(), which asks its question during the
        // call.
        f.dialogs.questionAnswers << true;
        f.form->offerRecovery();
        break;
    case Scene::OneMoreSessionKept:
    case Scene::TwoMoreSessionsKept:
        // These are files of other sessions; this session's own file is not written. Accepting
        // recovers one of them and the rest stay aside, so two files give the message for one more
        // session and three give the one for 2.
        writeBytes(f.path(u"vledit.recupero.1002.txt"_s), "#vledit recupero 2\n1\tone\t\n");
        writeBytes(f.path(u"vledit.recupero.1003.txt"_s), "#vledit recupero 2\n1\ttwo\t\n");
        if (scene == Scene::TwoMoreSessionsKept)
            writeBytes(f.path(u"vledit.recupero.1004.txt"_s), "#vledit recupero 2\n1\tthree\t\n");
        f.dialogs.questionAnswers << true;
        f.form->offerRecovery();
        break;
    case Scene::RowsTooLongToPack:
        // Slots 4 and 9 are rows 5 and 10 in the message. The first breaks the text limit of 253
        // by one character, the second the author limit, so both kinds of excess end up in the
        // same list.
        f.setSlot(4, QByteArray(254, 'x'));
        f.setSlot(9, "text", QByteArray(35, 'y'));
        packAs(f, f.path(u"no.pak"_s));
        QTest::qWait(0); // the pending dialog action finds no dialog
        break;
    case Scene::RecoveryCannotBeKept:
        // Folders where the file would go, beside the settings and in the runtime folder.
        QVERIFY(QDir().mkpath(own));
        // The runtime folder may offer no path. When it does, it has to be blocked too, or the
        // changes could still be kept there and no warning would appear.
        if (const QString runtime = f.form->paths().runtimeRecoveryFile(); !runtime.isEmpty())
            QVERIFY(QDir().mkpath(runtime));
        // Without a change there would be nothing to keep, and the session could end without a
        // word.
        typeInto(*f.form, 0, u"keep me"_s);
        // The refusal is immediate but the box may come later, from the event loop, so the message
        // is waited for.
        QVERIFY(!f.form->sessionMayEnd(false));
        QTRY_COMPARE(f.dialogs.messages.size(), 1);
        break;
    }
}

} // namespace

// Lets a test table column hold a Scene. The macro has to stand at global scope, hence outside the
// unnamed namespace that holds the enum.
Q_DECLARE_METATYPE(Scene)

class TestEditorEnglish : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other tests, when the application object already exists. Widgets built
    // afterwards take their texts from the English catalogue.
    void initTestCase()
    {
        // As the programs start in an English session.
        installProgramTranslations(*QCoreApplication::instance(), TextLanguage::English);
    }

    void windowSpeaksEnglish()
    {
        EditorFixture f;
        QCOMPARE(ctl<QToolButton>(*f.form, "NewBtn")->text(), u"&New"_s);
        QCOMPARE(ctl<QToolButton>(*f.form, "LoadBtn")->text(), u"&Load"_s);
        QCOMPARE(ctl<QToolButton>(*f.form, "SaveBtn")->text(), u"&Save (text)"_s);
        // The underlined letter is the R, since S already belongs to the button above; the loop
        // below would fail on a second S.
        QCOMPARE(ctl<QToolButton>(*f.form, "PackBtn")->text(), u"Save a&rchive"_s);
        QCOMPARE(ctl<QToolButton>(*f.form, "DeleBtn")->text(), u"&Delete"_s);
        QCOMPARE(statusPanel(*f.form, 0)->text(), u"State"_s);
        QCOMPARE(statusPanel(*f.form, 1)->text(), u" Not modified "_s);

        // Alt+letter must still reach one control each.
        QSet<QChar> mnemonics;
        // Widgets that are neither buttons nor labels leave the text empty and are skipped, as are
        // texts with no ampersand, with one at the very end, or with "&&", which stands for a
        // literal ampersand. "Save a&rchive" has it at position 6, so its key is "r". Lower case
        // makes "&S" and "&s" clash.
        for (const QWidget* widget : f.form->findChildren<QWidget*>()) {
            QString text;
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                text = button->text();
            else if (const auto* label = qobject_cast<const QLabel*>(widget))
                text = label->text();
            const qsizetype amp = text.indexOf(u'&');
            if (amp < 0 || amp + 1 >= text.size() || text.at(amp + 1) == u'&')
                continue;
            const QChar key = text.at(amp + 1).toLower();
            QVERIFY2(!mnemonics.contains(key), qPrintable(text));
            mnemonics.insert(key);
        }
    }

    // The standard error box is titled in English; the application name, which
    // names the window class and the user's files, stays as it is.
    void errorBoxIsTitledInEnglish()
    {
        FakeDialogs* dialogs = installFakeSeams();
        Application::setErrorTitle(EditorIdentity::kApplicationTitle);
        Application::showError(u"x"_s);
        // The title is static state of Application and would otherwise outlive this test.
        Application::setErrorTitle({});
        QCOMPARE(dialogs->errorTitles, QStringList{u"Velaria Editor"_s});
        QCOMPARE(EditorIdentity::kApplicationName, u"Editor velaria"_s);
    }

    void keysWindowSpeaksEnglish()
    {
        KeysHelp help;
        QCOMPARE(help.windowTitle(), u"Editor keys"_s);
        // The entry is found by its position, so adding or moving a key before it in the table
        // means changing this index.
        QCOMPARE(editorKeys().at(3).keys, u"Ctrl+Shift+S"_s);
        QCOMPARE(editorKeys().at(3).meaning, u"Save the list into an archive"_s);
    }

    // The caption, the untitled document, the key names in the tooltips and the
    // open dialog's caption.
    void captionAndNamesSpeakEnglish()
    {
        EditorFixture f;
        QCOMPARE(f.form->windowTitle(), u"Velaria 2000 Editor"_s);
        click(ctl<QToolButton>(*f.form, "NewBtn"));
        // The caption has no document name until New creates one; the name after the dash is the
        // translated one that document().name() returns.
        QCOMPARE(f.form->windowTitle(), u"Velaria 2000 Editor - Untitled.txt"_s);
        QCOMPARE(f.form->document().name(), u"Untitled.txt"_s);
        QCOMPARE(ctl<QToolButton>(*f.form, "PackBtn")->toolTip(), u"Save archive (Ctrl+Shift+S)"_s);
        QCOMPARE(ctl<QToolButton>(*f.form, "DeleBtn")->toolTip(), u"Delete (Del)"_s);
        // An empty path plays the user's Cancel. The request is recorded all the same, so the
        // caption can be read without loading anything.
        f.load(QString()); // cancelled
        QCOMPARE(f.dialogs.openRequests.size(), 1);
        QCOMPARE(f.dialogs.openRequests.constFirst().caption, u"Open"_s);
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // Each box of the commands, driven as a user meets it: its title is the
    // editor's English name and its text English (`end` empty: `start` is the
    // whole text).
    void commandMessagesSpeakEnglish_data()
    {
        QTest::addColumn<Scene>("scene");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("one damaged row recovered")
            << Scene::RecoveredOneDamagedRow << u"information"_s
            << u"1 row of the recovered changes held unreadable characters, replaced by \"?\"."_s << QString();
        QTest::newRow("two damaged rows recovered")
            << Scene::RecoveredTwoDamagedRows << u"information"_s
            << u"2 rows of the recovered changes held unreadable characters, replaced by \"?\"."_s << QString();
        QTest::newRow("one more session kept")
            << Scene::OneMoreSessionKept << u"information"_s
            << u"The unsaved changes of another editor session are kept aside too: they will be offered when the "
               "editor starts again."_s
            << QString();
        QTest::newRow("two more sessions kept")
            << Scene::TwoMoreSessionsKept << u"information"_s
            << u"The unsaved changes of 2 other editor sessions are kept aside too: they will be offered when the "
               "editor starts again."_s
            << QString();
        // Start and end leave out the middle of the text, where the limits stand, so the test does
        // not depend on their wording.
        QTest::newRow("rows too long to pack")
            << Scene::RowsTooLongToPack << u"warning"_s
            << u"The archive was not created: entries too long to store (text over "_s
            << u" characters).\nShorten: rows 5, 10 (2 in all)."_s;
        // The part left out here names the place of the file, which the test cannot know
        // beforehand.
        QTest::newRow("recovery file cannot be written")
            << Scene::RecoveryCannotBeKept << u"warning"_s << u"The unsaved changes cannot be kept aside in "_s
            << u"\n\nThe editor stays open: save them before quitting."_s;
    }

    void commandMessagesSpeakEnglish()
    {
        QFETCH(Scene, scene);
        QFETCH(QString, kind);
        QFETCH(QString, start);
        QFETCH(QString, end);
        EditorFixture f;
        play(f, scene);
        QList<ScriptedDialogs::Message> boxes = f.dialogs.messages;
        // The recovery scenes first ask a question, which is not under test. Filtering a copy
        // leaves the fixture's own record whole, and exactly one box must remain.
        boxes.removeIf([](const ScriptedDialogs::Message& box) { return box.kind == u"question"_s; });
        QCOMPARE(boxes.size(), 1);
        const ScriptedDialogs::Message& box = boxes.constFirst();
        QCOMPARE(box.kind, kind);
        QCOMPARE(box.title, u"Velaria Editor"_s);
        if (end.isEmpty())
            QCOMPARE(box.text, start);
        else
            QVERIFY2(box.text.startsWith(start) && box.text.endsWith(end), qPrintable(box.text));
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    void documentTextsSpeakEnglish()
    {
        QCOMPARE(describeRows({7}), u"row 7"_s);
        QCOMPARE(describeRows({2, 9}), u"rows 2, 9 (2 in all)"_s);
        QCOMPARE(describeRows({1, 2, 3, 4, 5, 6, 7}), u"rows 1, 2, 3, 4, 5 and 2 more (7 in all)"_s);
        QCOMPARE(loadingMessage(1, 2), u"Loading... 50%"_s);

        QTemporaryDir dir;
        EditorDocument document;
        document.slot(0).Text.assign("one");
        QStringList steps;
        // The archive has to be written first, because openArchive() below reads the same file
        // back. The callback collects every progress text.
        document.packArchive(
            dir.filePath(u"a.pak"_s), HeaderRec{}, 0.0, [&steps](const QString& step) { steps.append(step); });
        // A step may be announced more than once; what counts is which texts appear and in what
        // order they first do.
        steps.removeDuplicates();
        QCOMPARE(steps, (QStringList{u"Creating the file..."_s, u"Writing the file..."_s}));
        QStringList loading;
        document.openArchive(
            dir.filePath(u"a.pak"_s), [] { return std::optional<QString>(); },
            [&loading](const QString& step) { loading.append(step); });
        QVERIFY(!loading.isEmpty());
        // The first text has no percentage yet and ends with a space.
        QCOMPARE(loading.constFirst(), u"Loading... "_s);
    }

    void packDialogSpeaksEnglish()
    {
        SaveArchiveDialog dialog;
        QCOMPARE(dialog.windowTitle(), u"Create an aphorism archive"_s);
        QCOMPARE(ctl<QLabel>(dialog, "Label4")->text(), u"File name"_s);
    }
};

// The plain Qt main creates the application object and sets no language; initTestCase() does that.
QTEST_MAIN(TestEditorEnglish)
#include "tst_editor_english.moc"
