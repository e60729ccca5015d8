// The main window driven as a user would: start-up, settings, editing through
// the memo and the author box, deleting, sorting, drawing, fonts, questions.

#include "editor_art.h"
#include "editor_fixture.h"
#include "ini_file.h"
#include "recent_font_combo.h"
#include "text_input.h"
#include "tiled_wallpaper.h"

#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Scrolls first, because a row outside the view has a rectangle outside the viewport and the click
// would miss it. A real mouse click also moves the focus, so the editor handles leaving the memo
// as it does for a user.
void clickRow(EditorWindow& form, int row)
{
    const QModelIndex index = form.slotModel()->index(row, 1);
    ctl<QTableView>(form, "LB")->scrollTo(index);
    QTest::mouseClick(ctl<QTableView>(form, "LB")->viewport(), Qt::LeftButton, {},
        ctl<QTableView>(form, "LB")->visualRect(index).center());
}

// The header's arrow: its section (-1 for none) and direction.
std::pair<int, Qt::SortOrder> sortArrow(EditorWindow& form)
{
    const auto* header = ctl<QHeaderView>(form, "Header");
    // -2 sets a header that shows no indicator at all apart from one whose indicator is on but
    // points at no section, which gives -1.
    if (!header->isSortIndicatorShown())
        return {-2, Qt::AscendingOrder};
    return {header->sortIndicatorSection(), header->sortIndicatorOrder()};
}

// Clicks halfway down the header, five pixels inside the section's left edge. The position is
// taken from the viewport, which is also the widget that receives the click.
void clickHeader(EditorWindow& form, int section)
{
    QTest::mouseClick(ctl<QHeaderView>(form, "Header")->viewport(), Qt::LeftButton, {},
        QPoint(ctl<QHeaderView>(form, "Header")->sectionViewportPosition(section) + 5,
            ctl<QHeaderView>(form, "Header")->height() / 2));
}

// Numbers start at 1, so row i holds "testo" and "autore" with i + 1. Each line has a different
// text and author, which shows at once if rows were shifted.
QByteArray lines(int count)
{
    QByteArray file;
    for (int i = 1; i <= count; ++i)
        file += "testo " + QByteArray::number(i) + "\tautore " + QByteArray::number(i) + "\r\n";
    return file;
}

} // namespace

// Most tests use EditorFixture and act by mouse and keyboard, then compare three places that must
// agree: the document's slot, the list's model and the memo or author box. The two settings tests
// build EditorWindow themselves, because their INI file has to exist before the window reads it.
class TestEditorWindow : public QObject
{
    Q_OBJECT

private slots:
    void startUpState()
    {
        EditorFixture f;
        EditorWindow& form = *f.form;
        QCOMPARE(form.windowTitle(), u"Editor Velaira 2000"_s);
        // Checks that the controls exist before their properties are read, so a missing one is
        // reported by name.
        for (const QString& name : {u"NewBtn"_s, u"LoadBtn"_s, u"SaveBtn"_s, u"PackBtn"_s, u"FontCB"_s, u"SizeCB"_s,
                 u"Memo"_s, u"AutorCB"_s, u"Splitter1"_s, u"DeleBtn"_s, u"Header"_s, u"LB"_s, u"StatusBar"_s})
            QVERIFY2(form.findChild<QWidget*>(name), qPrintable(name));
        QCOMPARE(ctl<QToolButton>(form, "NewBtn")->text(), u"&Nuovo"_s);
        QCOMPARE(ctl<QToolButton>(form, "SaveBtn")->text(), u"&Salva (testo)"_s);
        QCOMPARE(ctl<QToolButton>(form, "PackBtn")->text(), u"Salva a&rchivio"_s);
        QCOMPARE(ctl<QToolButton>(form, "DeleBtn")->text(), u"&Elimina"_s);
        // The design's sizes are the least each control takes; the desktop's font may ask for more.
        const struct
        {
            const char* name;
            // A zero leaves that side unchecked, as no width or height is below it.
            QSize least;
        } controls[] = {
            {"NewBtn", {85, 25}},
            {"LoadBtn", {75, 25}},
            {"SaveBtn", {95, 25}},
            {"PackBtn", {110, 25}},
            {"UndoBtn", {80, 25}},
            {"RedoBtn", {75, 25}},
            {"DeleBtn", {85, 25}},
            {"FontCB", {152, 22}},
            {"SizeCB", {64, 22}},
            {"AutorCB", {241, 0}},
            {"Toolbar", {0, 34}},
            {"Header", {0, 26}},
            {"StatusBar", {0, 19}},
        };
        for (const auto& each : controls) {
            const QSize size = ctl<QWidget>(form, each.name)->size();
            QVERIFY2(size.width() >= each.least.width() && size.height() >= each.least.height(), each.name);
        }
        // The toolbar's buttons stand in the design's order, from its left edge, on one line.
        int left = 6;
        // Each button must begin where the last one ended. QRect::right() is the last pixel
        // inside, hence the + 1: a button at 6 that is 85 wide ends at 90, and the next starts at
        // 91.
        for (const char* name : {"NewBtn", "LoadBtn", "SaveBtn", "PackBtn", "UndoBtn", "RedoBtn"}) {
            const QRect button = ctl<QToolButton>(form, name)->geometry();
            QCOMPARE(button.left(), left);
            QCOMPARE(button.top(), 5);
            left = button.right() + 1;
        }
        QCOMPARE(ctl<QToolButton>(form, "DeleBtn")->pos(), QPoint(5, 3));
        // Thirteen sizes, so index 12 is the last and 36 the largest on offer. The settings test
        // relies on both ends of this list.
        QCOMPARE(ctl<QComboBox>(form, "SizeCB")->count(), 13);
        QCOMPARE(ctl<QComboBox>(form, "SizeCB")->itemText(12), u"36"_s);
        QCOMPARE(ctl<QSplitter>(form, "Splitter1")->sizes().constFirst(), EditorWindow::DefaultMemoAreaHeight);

        const QStringList panels{u"Stato"_s, u" Non modificato "_s, u"Velaria"_s, u"0 "_s, u""_s};
        const QList<int> widths{35, 100, 75, 50, 50};
        // f.panel() counts from one and statusPanel() from zero, so i + 1 and i name the same
        // panel. The widths are minimums, as a larger font may need more.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(f.panel(i + 1), panels[i]);
            QVERIFY(statusPanel(form, i)->width() >= widths[i]);
        }
        QCOMPARE(form.selectedRow(), 0);
        QVERIFY(ctl<MemoEdit>(form, "Memo")->toPlainText().isEmpty());
        QCOMPARE(ctl<QTableView>(form, "LB")->rowHeight(0), 18);
        QCOMPARE(form.slotModel()->rowCount(), 5000);
        QCOMPARE(ctl<QHeaderView>(form, "Header")->sectionSize(0), 40);
        // The text column takes what the others leave: the list's width less 40 for the number,
        // 120 for the author and a further 18.
        QCOMPARE(ctl<QHeaderView>(form, "Header")->sectionSize(1), ctl<QTableView>(form, "LB")->width() - 178);
        QCOMPARE(ctl<QHeaderView>(form, "Header")->sectionSize(2), 120);
        QCOMPARE(f.dialogs.messages.size(), 0);
    }

    // `sizeItem` is the index the size box must show for the memo's size, or -1 if that size is
    // not one of its entries.
    void settingsRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("listFont");
        QTest::addColumn<int>("listSize");
        QTest::addColumn<QString>("memoFont");
        QTest::addColumn<int>("memoSize");
        QTest::addColumn<int>("sizeItem");

        QTest::newRow("no settings file") << QByteArray() << u"Ms Sans Serif"_s << 8 << u"Ms Sans Serif"_s << 8 << 0;
        // 13 lies between two entries of the size box. It is kept as it is and shown as text with
        // no current item, hence the -1.
        QTest::newRow("stored") << QByteArray("[Setup]\r\nNome font=Liberation Serif\r\nDimensione font=12\r\n"
                                              "Nome font memo=DejaVu Sans\r\nDimensione font memo=13\r\n")
                                << u"Liberation Serif"_s << 12 << u"DejaVu Sans"_s << 13 << -1;
        // Section and key names match in any case, lines may end in LF alone, and both hexadecimal
        // forms are read: $0E is 14 and 0x10 is 16.
        QTest::newRow("hexadecimal") << QByteArray("[setup]\nDIMENSIONE FONT=$0E\nDimensione font memo=0x10\n")
                                     << u"Ms Sans Serif"_s << 14 << u"Ms Sans Serif"_s << 16 << 6;
        // A word or an empty value counts as no setting, so the default of 8 applies.
        QTest::newRow("not numbers") << QByteArray("[Setup]\nDimensione font=dodici\nDimensione font memo=\n")
                                     << u"Ms Sans Serif"_s << 8 << u"Ms Sans Serif"_s << 8 << 0;
        // Sizes the size box does not offer become the nearest it does, and are stored so.
        QTest::newRow("largest int, zero")
            << QByteArray("[Setup]\nDimensione font=2147483647\nDimensione font memo=0\n") << u"Ms Sans Serif"_s << 36
            << u"Ms Sans Serif"_s << 8 << 0;
        // Values outside the offered range go to its nearer end: -3 becomes 8, the first entry,
        // and 99999 becomes 36, at index 12.
        QTest::newRow("negative, too large") << QByteArray("[Setup]\nDimensione font=-3\nDimensione font memo=99999\n")
                                             << u"Ms Sans Serif"_s << 8 << u"Ms Sans Serif"_s << 36 << 12;
    }
    // Starts a window on the given file, checks what it took from it, closes it and reads back
    // what it stored, then starts a second window on the result. The values stored are the
    // corrected ones, so a bad file is clean after one run.
    void settingsRoundTrip()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, listFont);
        QFETCH(int, listSize);
        QFETCH(QString, memoFont);
        QFETCH(int, memoSize);
        QFETCH(int, sizeItem);

        QTemporaryDir dir;
        const EditorPaths paths = EditorPaths::inFolder(dir.path());
        QCOMPARE(paths.settingsFile, dir.path() + u"/vledit.INI"_s);
        // For the first case no file is written, so the window starts without one instead of with
        // an empty one.
        if (!ini.isEmpty())
            writeBytes(paths.settingsFile, ini);
        ScriptedDialogs& dialogs = ScriptedDialogs::install();
        {
            // The inner block destroys the first window before its file is read and the second
            // window is built.
            EditorWindow form(paths);
            form.show();
            QCOMPARE(ctl<QTableView>(form, "LB")->font().family(), listFont);
            QCOMPARE(ctl<QTableView>(form, "LB")->font().pointSize(), listSize);
            QCOMPARE(ctl<MemoEdit>(form, "Memo")->font().family(), memoFont);
            QCOMPARE(ctl<MemoEdit>(form, "Memo")->font().pointSize(), memoSize);
            QCOMPARE(ctl<RecentFontComboBox>(form, "FontCB")->currentText(), memoFont);
            QCOMPARE(ctl<QComboBox>(form, "SizeCB")->currentText(), QString::number(memoSize));
            QCOMPARE(ctl<QComboBox>(form, "SizeCB")->currentIndex(), sizeItem);

            // Typing a size that is no item changes nothing.
            ctl<QComboBox>(form, "SizeCB")->lineEdit()->selectAll();
            // 15 is not among the sizes on offer, so the box must not pass it on to the memo even
            // when Return is pressed.
            QTest::keyClicks(ctl<QComboBox>(form, "SizeCB")->lineEdit(), u"15"_s);
            QTest::keyClick(ctl<QComboBox>(form, "SizeCB")->lineEdit(), Qt::Key_Return);
            QCOMPARE(ctl<MemoEdit>(form, "Memo")->font().pointSize(), memoSize);

            ctl<MemoEdit>(form, "Memo")->setFocus();
            QTest::keyClicks(ctl<MemoEdit>(form, "Memo"), u"non salvato"_s);
            form.move(40, 30);
            // Must be queued before close(), which asks its question because of the words just
            // typed. Discard lets the window close without a save dialog, but the settings are
            // still stored.
            dialogs.choiceAnswers << Dialogs::Answer::Discard;
            form.close(); // asks about the changes, stores placement and fonts
        }
        QCOMPARE(
            dialogs.questions(), QStringList{u"Le modifiche non sono state salvate. Salvarle prima di chiudere?"_s});
        QCOMPARE(dialogs.messages.size(), 1);
        const IniFile stored(paths.settingsFile.toStdString());
        QCOMPARE(QString::fromStdString(stored.ReadString("Setup", "Nome font", "?")), listFont);
        // -1 and "?" are defaults that no case expects, so a key missing from the file cannot pass
        // for a stored value.
        QCOMPARE(stored.ReadInteger("Setup", "Dimensione font", -1), listSize);
        QCOMPARE(QString::fromStdString(stored.ReadString("Setup", "Nome font memo", "?")), memoFont);
        QCOMPARE(stored.ReadInteger("Setup", "Dimensione font memo", -1), memoSize);
        // The window was moved to x 40, y 30 and the stored text has 30 before 40, so the top
        // comes before the left edge.
        QVERIFY(stored.ReadString("Generale", "Posizione", "").starts_with("0 30 40 "));

        // The next start finds everything as it was left.
        EditorWindow again(paths);
        QCOMPARE(ctl<MemoEdit>(again, "Memo")->font().pointSize(), memoSize);
        QCOMPARE(again.pos(), QPoint(40, 30));
        // Takes the scripted dialogs out of use again. Tests with a fixture do not need this step.
        Seams::setDialogs(nullptr);
    }

    // The placement fails at its first word that is no number, and only that one is reported. The
    // memo's size of 20 shows that reading goes on with the settings after it.
    void badStoredPlacementIsReportedAndTheEditorWorks()
    {
        QTemporaryDir dir;
        const EditorPaths paths = EditorPaths::inFolder(dir.path());
        writeBytes(paths.settingsFile, "[Generale]\nPosizione=0 a b c d\n[Setup]\nDimensione font memo=20\n");
        ScriptedDialogs& dialogs = ScriptedDialogs::install();
        EditorWindow form(paths);
        QCOMPARE(dialogs.errors(), QStringList{u"'a' is not a valid integer value"_s});
        QCOMPARE(ctl<MemoEdit>(form, "Memo")->font().pointSize(), 20);
        QCOMPARE(form.selectedRow(), 0);
        Seams::setDialogs(nullptr);
    }

    // Each key goes straight into the selected slot, without a step to confirm. The count of
    // filled rows is slower: it changes once the memo loses the focus.
    void typingWritesThroughToTheSelectedSlot()
    {
        EditorFixture f;
        clickRow(*f.form, 2);
        QCOMPARE(f.form->selectedRow(), 2);
        ctl<MemoEdit>(*f.form, "Memo")->setFocus();
        QTest::keyClicks(ctl<MemoEdit>(*f.form, "Memo"), u"Chi va piano"_s);
        QCOMPARE(f.text(2), u"Chi va piano"_s);
        QVERIFY(f.form->document().isModified());
        QCOMPARE(f.panel(2), u" Modificato "_s);
        QCOMPARE(f.panel(4), u"0 "_s); // counted when the memo is left

        // The click does two things in order: leaving the memo updates the count, then the memo
        // shows the new row. Emptying the memo for row 4 must not be taken for typing, or row 2
        // would lose its text.
        clickRow(*f.form, 4);
        QCOMPARE(f.panel(4), u"1 "_s);
        QCOMPARE(f.form->selectedRow(), 4);
        QVERIFY(ctl<MemoEdit>(*f.form, "Memo")->toPlainText().isEmpty());
        QCOMPARE(f.text(2), u"Chi va piano"_s);
        QCOMPARE(f.text(4), QString());
        QCOMPARE(f.form->slotModel()->index(2, 1).data().toString(), u"Chi va piano"_s);

        // Back on row 3, the memo shows the slot with the caret at the start.
        clickRow(*f.form, 2);
        QCOMPARE(ctl<MemoEdit>(*f.form, "Memo")->toPlainText(), u"Chi va piano"_s);
        QCOMPARE(ctl<MemoEdit>(*f.form, "Memo")->textCursor().position(), 0);
        QVERIFY(!ctl<MemoEdit>(*f.form, "Memo")->textCursor().hasSelection());
    }

    // Neither Return nor Shift+Return leaves anything in the slot, not even a blank, so the three
    // words run together.
    void lineBreaksJoinTheWords()
    {
        EditorFixture f;
        ctl<MemoEdit>(*f.form, "Memo")->setFocus();
        QTest::keyClicks(ctl<MemoEdit>(*f.form, "Memo"), u"uno"_s);
        QTest::keyClick(ctl<MemoEdit>(*f.form, "Memo"), Qt::Key_Return);
        QTest::keyClicks(ctl<MemoEdit>(*f.form, "Memo"), u"due"_s);
        QTest::keyClick(ctl<MemoEdit>(*f.form, "Memo"), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(ctl<MemoEdit>(*f.form, "Memo"), u"tre"_s);
        QCOMPARE(f.text(0), u"unoduetre"_s);
    }

    // The memo takes one character more than a slot stores: 300 typed characters leave 256 in the
    // memo and 255 in the slot.
    void memoAcceptsAtMost256Characters()
    {
        EditorFixture f;
        ctl<MemoEdit>(*f.form, "Memo")->setFocus();
        QTest::keyClicks(ctl<MemoEdit>(*f.form, "Memo"), QString(300, u'a'));
        QCOMPARE(ctl<MemoEdit>(*f.form, "Memo")->toPlainText().size(), 256);
        QCOMPARE(f.text(0), QString(255, u'a'));

        ctl<MemoEdit>(*f.form, "Memo")->clear();
        // Two pastes of 250 make 500, so only six characters of the second one fit. Pasting is
        // held to the same limit as typing.
        QGuiApplication::clipboard()->setText(QString(250, u'b'));
        ctl<MemoEdit>(*f.form, "Memo")->paste();
        ctl<MemoEdit>(*f.form, "Memo")->paste();
        QCOMPARE(ctl<MemoEdit>(*f.form, "Memo")->toPlainText(), QString(256, u'b'));
    }

    void memoRefusesWhatTheFilesCannotHold()
    {
        EditorFixture f;
        ctl<MemoEdit>(*f.form, "Memo")->setFocus();
        // The middle letter has no Windows-1252 code. It alone is dropped, its neighbours stay,
        // and the fifth panel tells the user.
        typeText(ctl<MemoEdit>(*f.form, "Memo"), u"a\u0142b"_s);
        QCOMPARE(ctl<MemoEdit>(*f.form, "Memo")->toPlainText(), u"ab"_s);
        QVERIFY(!f.panel(5).isEmpty());

        // The euro sign has a Windows-1252 code and stays. The TAB, which would split the entry in
        // a text file, and the character beyond the code page are left out, and the rest of the
        // paste goes in.
        QGuiApplication::clipboard()->setText(u"x\u20acy\tz\U0001F600!"_s);
        ctl<MemoEdit>(*f.form, "Memo")->paste();
        QCOMPARE(ctl<MemoEdit>(*f.form, "Memo")->toPlainText(), u"abx\u20acyz!"_s);
        QCOMPARE(f.text(0), u"abx\u20acyz!"_s);
        // Choosing another row clears the message.
        clickRow(*f.form, 1);
        QVERIFY(f.panel(5).isEmpty());
    }

    void authorBoxWritesThroughAndKeepsItsList()
    {
        EditorFixture f;
        // The third line has a TAB but no author. That puts a blank entry into the list, the third
        // of the three counted below.
        writeBytes(f.path(u"a.txt"_s), "uno\tSeneca\r\ndue\tCicerone\r\ntre\t\r\n");
        f.load(f.path(u"a.txt"_s));
        clickRow(*f.form, 2);
        QLineEdit* edit = ctl<QComboBox>(*f.form, "AutorCB")->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, u"Marco Aurelio"_s);
        QCOMPARE(f.author(2), u"Marco Aurelio"_s);
        QVERIFY(f.form->document().isModified());
        QCOMPARE(f.form->slotModel()->index(2, 2).data().toString(), u"Marco Aurelio"_s);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(
            ctl<QComboBox>(*f.form, "AutorCB")->count(), 3); // "Seneca", "Cicerone", " ": typed authors are not added

        // A refused letter leaves the box as it was and is reported in the same panel as for the
        // memo.
        typeText(edit, u"\u0142"_s);
        QCOMPARE(edit->text(), u"Marco Aurelio"_s);
        QVERIFY(!f.panel(5).isEmpty());

        edit->clear();
        QTest::keyClicks(edit, QString(40, u'x'));
        // Authors stop at 36 characters, against 255 for texts.
        QCOMPARE(f.author(2), QString(36, u'x'));

        // Picking an item of the list with the keyboard.
        clickRow(*f.form, 0);
        ctl<QComboBox>(*f.form, "AutorCB")->setFocus();
        // Which item comes next is left open. The slot has to equal what the box now shows and
        // must no longer be "Seneca".
        QTest::keyClick(ctl<QComboBox>(*f.form, "AutorCB"), Qt::Key_Down);
        QCOMPARE(f.author(0), ctl<QComboBox>(*f.form, "AutorCB")->currentText());
        QVERIFY(f.author(0) != u"Seneca"_s);
    }

    // Showing a row fills the memo and the author box by program, and that must not count as a
    // change. If it did, New would ask its question here.
    void browsingIsNoEdit()
    {
        EditorFixture f;
        writeBytes(f.path(u"a.txt"_s), lines(5));
        f.load(f.path(u"a.txt"_s));
        for (int row : {1, 3, 0, 2})
            clickRow(*f.form, row);
        QTest::keyClick(ctl<QTableView>(*f.form, "LB"), Qt::Key_Down);
        QVERIFY(!f.form->document().isModified());
        QCOMPARE(ctl<MemoEdit>(*f.form, "Memo")->toPlainText(), u"testo 4"_s);
        click(ctl<QToolButton>(*f.form, "NewBtn"));
        QCOMPARE(f.dialogs.questions(), QStringList());
    }

    // Covers both commands that throw the document away, each with both answers. Escape counts as
    // No.
    void discardQuestion_data()
    {
        QTest::addColumn<bool>("load");
        QTest::addColumn<bool>("answer");
        QTest::newRow("New, Yes") << false << true;
        QTest::newRow("New, No or Escape") << false << false;
        QTest::newRow("Load, Yes") << true << true;
        QTest::newRow("Load, No or Escape") << true << false;
    }
    void discardQuestion()
    {
        QFETCH(bool, load);
        QFETCH(bool, answer);
        EditorFixture f;
        writeBytes(f.path(u"a.txt"_s), lines(3));
        f.load(f.path(u"a.txt"_s));
        clickRow(*f.form, 1);
        ctl<MemoEdit>(*f.form, "Memo")->setFocus();
        // The caret starts before the text, so End is needed for the mark to land after it.
        QTest::keyClick(ctl<MemoEdit>(*f.form, "Memo"), Qt::Key_End);
        QTest::keyClicks(ctl<MemoEdit>(*f.form, "Memo"), u"!"_s);
        QCOMPARE(f.text(1), u"testo 2!"_s);

        f.dialogs.questionAnswers << answer;
        if (load) {
            // The file is queued only if the user agrees. After a No the open dialog must not
            // appear, which the count of requests confirms at the end.
            if (answer)
                f.dialogs.openAnswers << f.path(u"a.txt"_s);
            click(ctl<QToolButton>(*f.form, "LoadBtn"));
        } else {
            click(ctl<QToolButton>(*f.form, "NewBtn"));
        }
        QCOMPARE(f.dialogs.questions(),
            QStringList{u"Il file non è stato salvato, le modifiche andranno perse, continuo?"_s});
        QCOMPARE(f.dialogs.unexpected, QStringList());
        if (answer) {
            QVERIFY(!f.form->document().isModified());
            // After a Yes the edit is gone either way: loading restores the file's text, New
            // leaves the row empty.
            QCOMPARE(f.text(1), load ? u"testo 2"_s : QString());
            QCOMPARE(f.form->windowTitle(),
                load ? u"Editor Velaira 2000 - a.txt"_s : u"Editor Velaira 2000 - Senza nome.txt"_s);
        } else {
            QVERIFY(f.form->document().isModified());
            QCOMPARE(f.text(1), u"testo 2!"_s);
            QCOMPARE(f.form->windowTitle(), u"Editor Velaira 2000 - a.txt"_s);
            QCOMPARE(f.dialogs.openRequests.size(), 1); // only the first load
        }
    }

    // New also forgets where the last file came from: the folder returns to the program's own, and
    // the author list is emptied with the rows.
    void newEmptiesEverything()
    {
        EditorFixture f;
        writeBytes(f.path(u"a.txt"_s), lines(3));
        f.load(f.path(u"a.txt"_s));
        click(ctl<QToolButton>(*f.form, "NewBtn"));
        QCOMPARE(f.form->document().name(), u"Senza nome.txt"_s);
        QCOMPARE(f.form->document().folder(), f.form->paths().programFolder);
        QCOMPARE(f.form->document().CountFilled(), 0);
        QCOMPARE(ctl<QComboBox>(*f.form, "AutorCB")->count(), 0);
        QVERIFY(ctl<QComboBox>(*f.form, "AutorCB")->currentText().isEmpty());
        QCOMPARE(f.panel(4), u"0 "_s);
        QCOMPARE(f.form->selectedRow(), 0);
    }

    // Deleting clears the slot but does not close the gap. Row 6 becomes empty, "testo 8" stays on
    // row 7, and the count falls from 10 to 9. The number column follows the row, so it still
    // shows 7.
    void deleteEmptiesTheRowInPlace()
    {
        EditorFixture f;
        writeBytes(f.path(u"a.txt"_s), lines(10));
        f.load(f.path(u"a.txt"_s));
        clickRow(*f.form, 6);
        QCOMPARE(ctl<MemoEdit>(*f.form, "Memo")->toPlainText(), u"testo 7"_s);
        click(ctl<QToolButton>(*f.form, "DeleBtn"));
        QCOMPARE(f.text(6), QString());
        QCOMPARE(f.author(6), QString());
        QCOMPARE(f.text(7), u"testo 8"_s);
        QCOMPARE(f.text(9), u"testo 10"_s);
        QCOMPARE(f.panel(4), u"9 "_s);
        QVERIFY(f.form->document().isModified());
        QVERIFY(ctl<MemoEdit>(*f.form, "Memo")->toPlainText().isEmpty());
        QVERIFY(ctl<QComboBox>(*f.form, "AutorCB")->currentText().isEmpty());
        QCOMPARE(f.form->slotModel()->index(6, 0).data().toString(), u"7"_s);
        QCOMPARE(f.form->slotModel()->index(6, 1).data().toString(), QString());
    }

    void sortingByHeaderClicks()
    {
        EditorFixture f;
        // The slots lie far apart and mix upper and lower case. A comparison by character code
        // would put "Zenone" before "seneca" and "Beta" before "alfa", so the expected orders show
        // that case is ignored.
        f.setSlot(9, "Gamma", "seneca");
        f.setSlot(19, "alfa", "Cicerone");
        f.setSlot(29, "Beta", "");
        f.setSlot(39, "", "Zenone"); // author only: not filled
        clickRow(*f.form, 0);
        QCOMPARE(sortArrow(*f.form).first, -1); // no arrow before the first sort

        clickHeader(*f.form, 2); // "Autore" ascending
        QCOMPARE((QStringList{f.author(0), f.author(1), f.author(2), f.author(3)}),
            (QStringList{u"Cicerone"_s, u"seneca"_s, u"Zenone"_s, u""_s}));
        QCOMPARE(sortArrow(*f.form), std::make_pair(2, Qt::AscendingOrder));
        // Turning the order round applies to filled values only. The row without an author stays
        // behind the others, as it did ascending.
        clickHeader(*f.form, 2); // descending, empty authors still last
        QCOMPARE((QStringList{f.author(0), f.author(1), f.author(2), f.author(3)}),
            (QStringList{u"Zenone"_s, u"seneca"_s, u"Cicerone"_s, u""_s}));
        QCOMPARE(sortArrow(*f.form), std::make_pair(2, Qt::DescendingOrder));
        clickHeader(*f.form, 2); // a third click turns round again
        QCOMPARE(f.author(0), u"Cicerone"_s);

        clickHeader(*f.form, 1); // "Velarium": another column starts ascending
        QCOMPARE((QStringList{f.text(0), f.text(1), f.text(2), f.text(3)}),
            (QStringList{u"alfa"_s, u"Beta"_s, u"Gamma"_s, u""_s}));
        QCOMPARE(sortArrow(*f.form), std::make_pair(1, Qt::AscendingOrder));
        // Starts at row 3 because the slot with an author but no text ranks among the empty ones
        // when texts are sorted.
        for (int i = 3; i < SlotCount; ++i)
            QVERIFY(f.text(i).isEmpty());
        QCOMPARE(f.form->document().CountFilled(), 3);

        const QString before = f.text(0);
        // The number column cannot be sorted by. The click must leave the rows, the remembered
        // column and the arrow alone.
        clickHeader(*f.form, 0); // "N." sorts nothing
        QCOMPARE(f.text(0), before);
        QCOMPARE(f.form->document().sortState().SortColumn, 1);
        QCOMPARE(sortArrow(*f.form), std::make_pair(1, Qt::AscendingOrder));
        // The order is the collection's, saved as it stands: a sort is a change, and Ctrl+Z takes it back.
        QVERIFY(f.form->document().isModified());
    }

    // A sort moves slots while the selection stays on its row. The memo must therefore read row 0
    // again, or the next key would write the old text over the slot that has moved there.
    void sortShowsTheRowsNewSlot()
    {
        EditorFixture f;
        f.setSlot(0, "Zeta", "");
        f.setSlot(1, "Alfa", "");
        // Row 0 is selected from the start, so going to row 1 and back makes choosing it a real
        // change and the memo takes up the text set above.
        clickRow(*f.form, 1);
        clickRow(*f.form, 0);
        ctl<MemoEdit>(*f.form, "Memo")->setFocus();
        QTest::keyClick(ctl<MemoEdit>(*f.form, "Memo"), Qt::Key_End);
        QTest::keyClicks(ctl<MemoEdit>(*f.form, "Memo"), u"!"_s);
        QCOMPARE(f.text(0), u"Zeta!"_s);

        clickHeader(*f.form, 1);
        QCOMPARE(f.form->selectedRow(), 0);
        QCOMPARE(ctl<MemoEdit>(*f.form, "Memo")->toPlainText(), u"Alfa"_s);
        QTest::keyClick(ctl<MemoEdit>(*f.form, "Memo"), Qt::Key_End);
        QTest::keyClicks(ctl<MemoEdit>(*f.form, "Memo"), u"?"_s);
        QCOMPARE(f.text(0), u"Alfa?"_s);
        QCOMPARE(f.text(1), u"Zeta!"_s);
    }

    void rowsAreDrawnByRowNotBySlot()
    {
        EditorFixture f;
        // 200 wide letters are more than the column can show, so the text is certain to run up to
        // the margin at its right end.
        f.setSlot(0, QByteArray(200, 'W'), "B");
        f.setSlot(1, "corto", "A");
        f.setSlot(2, QByteArray(200, 'W'), "C");
        clickRow(*f.form, 0);
        // Returns the background of the row's text cell, read two pixels from its right edge in
        // its top line, together with the whole picture for the closer look below.
        auto colours = [&](int row) {
            const QImage image = ctl<QTableView>(*f.form, "LB")->viewport()->grab().toImage();
            const QRect cell = ctl<QTableView>(*f.form, "LB")->visualRect(f.form->slotModel()->index(row, 1));
            const int y = cell.top() + 1; // above any letter
            return std::pair{image.pixelColor(cell.right() - 2, y), image};
        };
        const QColor highlight = ctl<QTableView>(*f.form, "LB")->palette().color(QPalette::Highlight);
        QCOMPARE(colours(0).first, highlight);
        QCOMPARE(colours(1).first, QColor(255, 255, 223));
        QCOMPARE(colours(2).first, QColor(Qt::white));

        // The text column's last ten pixels stay clear of a long text, the pixels before are inked.
        const auto [_, image] = colours(2);
        const QRect cell = ctl<QTableView>(*f.form, "LB")->visualRect(f.form->slotModel()->index(2, 1));
        // Looks for ink in two strips of the cell: 20 to 11 pixels before its right edge there
        // must be some, in the last nine there must be none. The two columns between are not
        // judged.
        bool inkBefore = false, inkInMargin = false;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.right() - 20; x <= cell.right() - 11; ++x)
                inkBefore |= image.pixelColor(x, y) != QColor(Qt::white);
            for (int x = cell.right() - 8; x <= cell.right(); ++x)
                inkInMargin |= image.pixelColor(x, y) != QColor(Qt::white);
        }
        QVERIFY(inkBefore);
        QVERIFY(!inkInMargin);

        // Row 1 held author "A" and now holds "B", whose slot was drawn on row 0 before. Its
        // yellow must belong to the row's position and not travel with the slot.
        clickHeader(*f.form, 2); // sort by author: the colours stay with the rows
        QCOMPARE(f.author(1), u"B"_s);
        QCOMPARE(colours(1).first, QColor(255, 255, 223));
        QCOMPARE(colours(2).first, QColor(Qt::white));
    }

    void columnWidthsFollowTheWindow()
    {
        EditorFixture f;
        // A width set by hand lasts only until the window changes size. The check then waits,
        // because the columns are set while the resize is being handled.
        ctl<QHeaderView>(*f.form, "Header")->resizeSection(1, 90);
        f.form->resize(800, 500);
        QTRY_COMPARE(
            ctl<QHeaderView>(*f.form, "Header")->sectionSize(1), ctl<QTableView>(*f.form, "LB")->width() - 178);
        QCOMPARE(ctl<QHeaderView>(*f.form, "Header")->sectionSize(0), 40);
        QCOMPARE(ctl<QHeaderView>(*f.form, "Header")->sectionSize(2), 120);
    }

    // Each family chosen goes to the top of the font box, the newest first, and is applied to the
    // memo at once.
    void fontChoices()
    {
        EditorFixture f;
        RecentFontComboBox* fonts = ctl<RecentFontComboBox>(*f.form, "FontCB");
        fonts->setFocus();
        QTest::keyClick(fonts, Qt::Key_Down);
        const QString first = fonts->currentText();
        QCOMPARE(ctl<MemoEdit>(*f.form, "Memo")->font().family(), first);
        QCOMPARE(fonts->recentFamilies(), QStringList{first});
        QCOMPARE(fonts->itemText(0), first);
        // The second step starts from a list whose order the first choice has just changed, yet it
        // must reach another family and put it above the first.
        QTest::keyClick(fonts, Qt::Key_Down);
        const QString second = fonts->currentText();
        QCOMPARE(ctl<MemoEdit>(*f.form, "Memo")->font().family(), second);
        QCOMPARE(fonts->recentFamilies(), (QStringList{second, first}));
        QCOMPARE(fonts->itemText(0), second);
        QCOMPARE(fonts->itemText(1), first);
        QCOMPARE(ctl<QTableView>(*f.form, "LB")->font().family(), u"Ms Sans Serif"_s); // the list keeps its font

        // One step down from 8 is 9. Changing the size must leave the chosen family in place.
        ctl<QComboBox>(*f.form, "SizeCB")->setFocus();
        QTest::keyClick(ctl<QComboBox>(*f.form, "SizeCB"), Qt::Key_Down);
        QCOMPARE(ctl<MemoEdit>(*f.form, "Memo")->font().pointSize(), 9);
        QCOMPARE(ctl<MemoEdit>(*f.form, "Memo")->font().family(), second);
    }
};

EDITOR_TEST_MAIN(TestEditorWindow)
#include "tst_editor_window.moc"
