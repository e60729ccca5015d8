// Undo and redo on the real window: every change to the rows is one step that
// Ctrl+Z takes back and Ctrl+Y or Ctrl+Shift+Z makes again, the modified mark
// follows the saved state, and loading or New start a fresh history.

#include "editor_fixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

const QByteArray kRows = "cedro\tBianchi\r\nabete\tDante\r\nbetulla\tAlfieri\r\ndattero\tCarducci\r\n";

QTableView* list(EditorWindow& form)
{
    return ctl<QTableView>(form, "LB");
}
QPlainTextEdit* memo(EditorWindow& form)
{
    return ctl<QPlainTextEdit>(form, "Memo");
}
QComboBox* authorBox(EditorWindow& form)
{
    return ctl<QComboBox>(form, "AutorCB");
}

// The first rows as "text|author", what every step must bring back exactly.
QStringList rows(const EditorFixture& f, int count = 6)
{
    QStringList shown;
    for (int row = 0; row < count; ++row)
        shown << f.text(row) + u'|' + f.author(row);
    return shown;
}

void clickHeader(EditorWindow& form, int section)
{
    auto* header = ctl<QHeaderView>(form, "Header");
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
}

// The list has the focus, as after browsing: Ctrl+Z there is the document's.
void focusList(EditorWindow& form)
{
    focusOn(list(form));
    QTRY_VERIFY(list(form)->hasFocus());
}

// Ctrl+Z where the focus is.
void undoKey(EditorWindow& form)
{
    makeActive(&form);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &form, Qt::Key_Z, Qt::ControlModifier);
}

void typeIntoMemo(EditorWindow& form, int row, const QString& text)
{
    form.selectRow(row);
    focusOn(memo(form));
    QTRY_VERIFY(memo(form)->hasFocus());
    QTest::keyClick(memo(form), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo(form), text);
}

enum class Action { EditText, EditAuthor, Delete, SortByHeader, SortByKey };

} // namespace

Q_DECLARE_METATYPE(Action)

class TestEditorHistory : public QObject
{
    Q_OBJECT

private slots:
    void everyChangeIsTakenBackAndMadeAgain_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("redoKey");
        QTest::addColumn<int>("shownRow"); // the row selected after undo (-1: any)
        QTest::newRow("text typed in the memo") << Action::EditText << int(Qt::Key_Y) << 1;
        QTest::newRow("author typed in the box") << Action::EditAuthor << int(Qt::Key_Z) << 2;
        QTest::newRow("Delete in the list") << Action::Delete << int(Qt::Key_Y) << 3;
        QTest::newRow("sort by a header click") << Action::SortByHeader << int(Qt::Key_Z) << -1;
        QTest::newRow("sort by Ctrl+1") << Action::SortByKey << int(Qt::Key_Y) << -1;
    }
    void everyChangeIsTakenBackAndMadeAgain()
    {
        QFETCH(Action, action);
        QFETCH(int, redoKey);
        QFETCH(int, shownRow);
        EditorFixture f;
        writeBytes(f.path(u"a.txt"_s), kRows);
        f.load(f.path(u"a.txt"_s));
        EditorWindow& form = *f.form;
        auto* undoButton = ctl<QToolButton>(form, "UndoBtn");
        auto* redoButton = ctl<QToolButton>(form, "RedoBtn");
        QVERIFY(!undoButton->isEnabled());
        const QStringList loaded = rows(f);
        const auto header = [&form] {
            const auto* h = ctl<QHeaderView>(form, "Header");
            return std::pair(h->sortIndicatorSection(), h->sortIndicatorOrder());
        };
        const auto headerBefore = header();

        switch (action) {
        case Action::EditText:
            typeIntoMemo(form, 1, u" alto"_s);
            break;
        case Action::EditAuthor:
            form.selectRow(2);
            focusOn(authorBox(form));
            QTRY_VERIFY(authorBox(form)->hasFocus());
            QTest::keyClick(authorBox(form)->lineEdit(), Qt::Key_End);
            QTest::keyClicks(authorBox(form)->lineEdit(), u" jr"_s);
            break;
        case Action::Delete:
            form.selectRow(3);
            focusList(form);
            QTest::keyClick(list(form), Qt::Key_Delete);
            break;
        case Action::SortByHeader:
            clickHeader(form, AuthorColumn);
            break;
        case Action::SortByKey:
            makeActive(&form);
            QTest::keyClick(&form, Qt::Key_1, Qt::ControlModifier);
            break;
        }
        focusList(form);
        const QStringList changed = rows(f);
        QVERIFY(changed != loaded);
        QCOMPARE(f.panel(2), u" Modificato "_s);
        QVERIFY(undoButton->isEnabled());
        const auto headerChanged = header();

        form.selectRow(0);
        undoKey(form);
        QCOMPARE(rows(f), loaded);
        QCOMPARE(f.panel(2), u" Non modificato "_s);
        QVERIFY(!f.form->document().isModified());
        QCOMPARE(header(), headerBefore);
        if (shownRow >= 0)
            QCOMPARE(form.selectedRow(), shownRow);
        // The boxes show the row as it is now, so nothing stale is written back.
        QCOMPARE(memo(form)->toPlainText(), f.text(form.selectedRow()));
        QCOMPARE(authorBox(form)->currentText(), f.author(form.selectedRow()));
        QVERIFY(!undoButton->isEnabled());
        QVERIFY(redoButton->isEnabled());

        const Qt::KeyboardModifiers redoModifiers
            = redoKey == Qt::Key_Z ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
        QTest::keyClick(list(form), Qt::Key(redoKey), redoModifiers);
        QCOMPARE(rows(f), changed);
        QCOMPARE(f.panel(2), u" Modificato "_s);
        QCOMPARE(header(), headerChanged);
        QCOMPARE(memo(form)->toPlainText(), f.text(form.selectedRow()));

        // The buttons do as the keys do.
        click(undoButton);
        QCOMPARE(rows(f), loaded);
        click(redoButton);
        QCOMPARE(rows(f), changed);
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // A visit to the memo is one step however many keys were typed; the next
    // row's typing is the next step.
    void oneStepPerRowEdit()
    {
        EditorFixture f;
        writeBytes(f.path(u"a.txt"_s), kRows);
        f.load(f.path(u"a.txt"_s));
        EditorWindow& form = *f.form;
        typeIntoMemo(form, 0, u" del Libano"_s);
        typeIntoMemo(form, 2, u" bianca"_s);
        focusList(form);
        QCOMPARE(f.text(0), u"cedro del Libano"_s);
        QCOMPARE(f.text(2), u"betulla bianca"_s);

        undoKey(form);
        QCOMPARE(f.text(2), u"betulla"_s);
        QCOMPARE(f.text(0), u"cedro del Libano"_s);
        QCOMPARE(f.panel(2), u" Modificato "_s);
        undoKey(form);
        QCOMPARE(f.text(0), u"cedro"_s);
        QCOMPARE(f.panel(2), u" Non modificato "_s);
        // Nothing left: a further Ctrl+Z changes nothing.
        undoKey(form);
        QCOMPARE(f.text(0), u"cedro"_s);
        QVERIFY(!form.commands().history().canUndo());
        // A new edit drops what could have been made again.
        typeIntoMemo(form, 3, u"!"_s);
        QVERIFY(!form.commands().history().canRedo());
    }

    // In the memo Ctrl+Z first takes back what was typed there, as any text box does;
    // once the memo has nothing of its own to take back, the document's last step goes.
    void memoUndoComesFirst()
    {
        EditorFixture f;
        writeBytes(f.path(u"a.txt"_s), kRows);
        f.load(f.path(u"a.txt"_s));
        EditorWindow& form = *f.form;
        form.selectRow(3);
        focusList(form);
        QTest::keyClick(list(form), Qt::Key_Delete);
        QCOMPARE(f.text(3), QString());

        typeIntoMemo(form, 1, u"xyz"_s);
        QCOMPARE(f.text(1), u"abetexyz"_s);
        QTest::keyClick(memo(form), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(memo(form)->toPlainText(), u"abete"_s);
        QCOMPARE(f.text(1), u"abete"_s);
        QCOMPARE(f.text(3), QString());
        // Typed and taken back: only the Delete is left to undo.
        QCOMPARE(form.commands().history().count(), 1);

        QTest::keyClick(memo(form), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.text(3), u"dattero"_s);
        QCOMPARE(form.selectedRow(), 3);
        QCOMPARE(memo(form)->toPlainText(), u"dattero"_s);
        QCOMPARE(f.panel(2), u" Non modificato "_s);
        // The memo's own redo is gone with its text: Ctrl+Y there is the document's.
        QTest::keyClick(memo(form), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(f.text(3), QString());
        QCOMPARE(memo(form)->toPlainText(), QString());
    }

    // The saved state is the unmodified one, whichever way the history gets there.
    void undoBackToTheSavedStateIsUnmodified()
    {
        EditorFixture f;
        writeBytes(f.path(u"a.txt"_s), kRows);
        f.load(f.path(u"a.txt"_s));
        EditorWindow& form = *f.form;
        typeIntoMemo(form, 0, u"1"_s);
        focusList(form);
        f.saveText(f.path(u"b.txt"_s));
        QCOMPARE(f.panel(2), u" Non modificato "_s);
        typeIntoMemo(form, 0, u"2"_s);
        focusList(form);
        QCOMPARE(f.panel(2), u" Modificato "_s);

        undoKey(form);
        QCOMPARE(f.text(0), u"cedro1"_s);
        QCOMPARE(f.panel(2), u" Non modificato "_s);
        undoKey(form);
        QCOMPARE(f.text(0), u"cedro"_s);
        QCOMPARE(f.panel(2), u" Modificato "_s);
        QTest::keyClick(list(form), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(f.panel(2), u" Non modificato "_s);
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    void loadAndNewStartAFreshHistory_data()
    {
        QTest::addColumn<bool>("load");
        QTest::newRow("Load") << true;
        QTest::newRow("New") << false;
    }
    void loadAndNewStartAFreshHistory()
    {
        QFETCH(bool, load);
        EditorFixture f;
        writeBytes(f.path(u"a.txt"_s), kRows);
        f.load(f.path(u"a.txt"_s));
        EditorWindow& form = *f.form;
        typeIntoMemo(form, 0, u"!"_s);
        focusList(form);
        f.dialogs.questionAnswers << true;
        if (load)
            f.load(f.path(u"a.txt"_s));
        else
            click(ctl<QToolButton>(form, "NewBtn"));
        const QStringList fresh = rows(f);
        QVERIFY(!form.commands().history().canUndo());
        QVERIFY(!ctl<QToolButton>(form, "UndoBtn")->isEnabled());
        undoKey(form);
        QCOMPARE(rows(f), fresh);
        QCOMPARE(f.panel(2), u" Non modificato "_s);
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // Keys and buttons name each other: the tooltips say the keys.
    void tooltipsNameTheKeys()
    {
        EditorFixture f;
        QCOMPARE(ctl<QToolButton>(*f.form, "UndoBtn")->toolTip(), u"Annulla (Ctrl+Z)"_s);
        QCOMPARE(ctl<QToolButton>(*f.form, "RedoBtn")->toolTip(), u"Ripeti (Ctrl+Maiusc+Z, Ctrl+Y)"_s);
    }
};

EDITOR_TEST_MAIN(TestEditorHistory)
#include "tst_editor_history.moc"
