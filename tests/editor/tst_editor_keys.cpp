// The editor driven by the keyboard alone: the commands' keys, access keys,
// the Tab order, the list's keys, the help window, and the size the window
// first opens at.

#include "editor_fixture.h"
#include "ini_file.h"
#include "slot_delegate.h"

#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Closes every modal dialog that opens while it lives, remembering its class.
class ModalCatcher : public QObject
{
public:
    // A command that runs its dialog with exec() does not return to the test until the dialog
    // closes, so nothing after the key press could close it. The timer still fires inside the
    // dialog's own event loop and rejects it from there.
    ModalCatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // With no modal widget open this is null and the tick does nothing; a modal widget
            // that is not a QDialog is left alone too.
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                seen << QString::fromLatin1(dialog->metaObject()->className());
                dialog->reject();
            }
        });
        m_timer.start(10);
    }
    // Class names in the order the dialogs were caught. Comparing the whole list therefore also
    // proves that no second dialog came.
    QStringList seen;

private:
    QTimer m_timer;
};

class SizedScreen : public Screen
{
public:
    // An empty full size means the screen has no reserved area: primarySize() then equals the size
    // of the available rectangle.
    explicit SizedScreen(QRect available, QSize full = {})
        : m_available(available)
        , m_full(full.isEmpty() ? available.size() : full)
    { }
    QSize primarySize() const override { return m_full; }
    QList<DesktopScreen> screens() const override { return {{m_available, true}}; }

private:
    QRect m_available;
    QSize m_full;
};

QTableView* list(const EditorWindow& form)
{
    return ctl<QTableView>(form, "LB");
}

// Falls back to a printable name, so a comparison made while nothing has the focus fails with a
// readable message instead of dereferencing null.
QString focusName()
{
    QWidget* focus = QApplication::focusWidget();
    // The author box's line edit stands for the box.
    if (focus && qobject_cast<QComboBox*>(focus->parentWidget()))
        focus = focus->parentWidget();
    return focus ? focus->objectName() : u"<none>"_s;
}

// Sends the key to whatever has the focus, as a real keyboard does, so a test must put the focus
// in place first. A failed check in here marks the test as failed but only returns from this
// helper, not from the caller.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key(key), modifiers);
}

// The numbers in the texts are one higher than the row: row 3 holds "testo 4" and "autore 4". Rows
// from count on are left as they were.
void fillRows(EditorFixture& f, int count)
{
    for (int row = 0; row < count; ++row)
        f.setSlot(row, "testo " + QByteArray::number(row + 1), "autore " + QByteArray::number(row + 1));
}

// Whole rows only: the division drops a row cut off at the lower edge.
int visibleRows(const EditorWindow& form)
{
    return list(form)->viewport()->height() / SlotRowDelegate::RowHeight;
}

} // namespace

// Tests build their own window, through EditorFixture or, in storedPlacementWins, by hand, so
// rows, selection and focus never carry over from one test to the next. The keys go through real
// focus, which makes the focus at the start of a test part of what it checks.
class TestEditorKeys : public QObject
{
    Q_OBJECT

private slots:
    void commandKeys_data()
    {
        // The object name of the widget that gets the key; the command column holds one of the
        // names that ran() in the test below knows.
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("command");

        // QTest checks that each value streamed into a row has exactly the column's type. The bare
        // enumerator Qt::ControlModifier is a different type from Qt::KeyboardModifiers, hence the
        // conversions here and the int() around the keys.
        const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
        const auto alt = Qt::KeyboardModifiers(Qt::AltModifier);
        QTest::newRow("Ctrl+N in the memo") << u"Memo"_s << int(Qt::Key_N) << ctrl << u"new"_s;
        QTest::newRow("Ctrl+O in the list") << u"LB"_s << int(Qt::Key_O) << ctrl << u"load"_s;
        QTest::newRow("Ctrl+O in the author box") << u"AutorCB"_s << int(Qt::Key_O) << ctrl << u"load"_s;
        QTest::newRow("Ctrl+S in the author box") << u"AutorCB"_s << int(Qt::Key_S) << ctrl << u"save"_s;
        QTest::newRow("Ctrl+S in the size box") << u"SizeCB"_s << int(Qt::Key_S) << ctrl << u"save"_s;
        QTest::newRow("Ctrl+Shift+S in the list")
            << u"LB"_s << int(Qt::Key_S) << (ctrl | Qt::ShiftModifier) << u"pack"_s;
        QTest::newRow("Ctrl+Shift+S in the memo")
            << u"Memo"_s << int(Qt::Key_S) << (ctrl | Qt::ShiftModifier) << u"pack"_s;
        QTest::newRow("Delete in the list") << u"LB"_s << int(Qt::Key_Delete) << Qt::KeyboardModifiers() << u"delete"_s;
        QTest::newRow("F1 in the memo") << u"Memo"_s << int(Qt::Key_F1) << Qt::KeyboardModifiers() << u"help"_s;
        QTest::newRow("Alt+N") << u"Memo"_s << int(Qt::Key_N) << alt << u"new"_s;
        QTest::newRow("Alt+I") << u"LB"_s << int(Qt::Key_I) << alt << u"load"_s;
        QTest::newRow("Alt+S") << u"LB"_s << int(Qt::Key_S) << alt << u"save"_s;
        QTest::newRow("Alt+R") << u"AutorCB"_s << int(Qt::Key_R) << alt << u"pack"_s;
        QTest::newRow("Alt+E") << u"Memo"_s << int(Qt::Key_E) << alt << u"delete"_s;
    }

    void commandKeys()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, command);

        EditorFixture f;
        EditorWindow& form = *f.form;
        fillRows(f, 5);
        // Row 3 is the one Delete must clear, while row 0 stays filled and can tell whether New
        // emptied the document.
        form.selectRow(3);
        // The answers are queued before the key press, because a command may ask for a file while
        // the press is still being handled.
        f.dialogs.openAnswers << QString();
        f.dialogs.saveAnswers << QString();
        // Must be alive before the key is pressed: the archive command opens a modal dialog.
        ModalCatcher modals;

        ctl<QWidget>(form, qPrintable(focus))->setFocus();
        // Without this check, a widget that refused the focus would let the key go elsewhere and
        // the data row would test the wrong place.
        QCOMPARE(focusName(), focus);
        press(key, modifiers);

        // Access keys click their button a moment later, as a mouse would.
        const auto ran = [&](const QString& name) {
            // The title alone would not prove that New ran, so row 0, which held "testo 1", must
            // be empty as well.
            if (name == u"new"_s)
                return form.windowTitle().endsWith(u" - Senza nome.txt"_s) && f.text(0).isEmpty();
            if (name == u"load"_s)
                return f.dialogs.openRequests.size() == 1;
            if (name == u"save"_s)
                return f.dialogs.saveRequests.size() == 1;
            if (name == u"pack"_s)
                return modals.seen == QStringList{u"SaveArchiveDialog"_s};
            // The modified mark is what separates Delete from New. New empties row 3 too, but
            // leaves an unmodified document, so this stays false when the loop below asks about
            // the other commands.
            if (name == u"delete"_s)
                return f.text(3).isEmpty() && f.author(3).isEmpty() && form.document().isModified();
            if (name == u"help"_s) {
                auto* help = form.findChild<QDialog*>(u"KeysHelp"_s);
                return help && help->isVisible();
            }
            return false;
        };
        QTRY_VERIFY(ran(command));
        // Nothing else ran with it.
        QTest::qWait(150);
        // That a command did not run holds from the first moment, so it cannot be polled for as
        // success can. The fixed wait above gives a late click or dialog the time to show itself
        // before these checks.
        for (const QString& other : {u"new"_s, u"load"_s, u"save"_s, u"pack"_s, u"delete"_s, u"help"_s}) {
            if (other != command)
                QVERIFY2(!ran(other), qPrintable(other));
        }
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // The memo's cursor stands at the start of the text after selectRow(), so Delete turns "testo
    // 2" into "esto 2". The document follows at once, without the memo losing the focus, and the
    // row still counts as filled.
    void deleteInTheMemoDeletesACharacterOnly()
    {
        EditorFixture f;
        EditorWindow& form = *f.form;
        fillRows(f, 3);
        form.selectRow(1);
        auto* memo = ctl<QPlainTextEdit>(form, "Memo");
        memo->setFocus();
        press(Qt::Key_Delete);
        QCOMPARE(memo->toPlainText(), u"esto 2"_s);
        QCOMPARE(f.text(1), u"esto 2"_s);
        QCOMPARE(f.author(1), u"autore 2"_s);
        QCOMPARE(form.document().CountFilled(), 3);
    }

    void tooltipsNameTheKeys_data()
    {
        // The object name of the button; the tooltip is compared whole, with the key names in
        // Italian as the user sees them.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("new") << u"NewBtn"_s << u"Nuovo (Ctrl+N)"_s;
        QTest::newRow("load") << u"LoadBtn"_s << u"Carica (Ctrl+O; file recenti: Ctrl+Maiusc+O)"_s;
        QTest::newRow("save") << u"SaveBtn"_s << u"Salva (testo) (Ctrl+S)"_s;
        QTest::newRow("pack") << u"PackBtn"_s << u"Salva archivio (Ctrl+Maiusc+S)"_s;
        QTest::newRow("delete") << u"DeleBtn"_s << u"Elimina (Canc)"_s;
    }

    void tooltipsNameTheKeys()
    {
        QFETCH(QString, button);
        QFETCH(QString, tooltip);
        EditorFixture f;
        QCOMPARE(ctl<QWidget>(*f.form, qPrintable(button))->toolTip(), tooltip);
    }

    void accessKeysDoNotClash()
    {
        EditorFixture f;
        // Maps each access letter, in lower case, to the text that claimed it first, so that a
        // failure can name both owners.
        QMap<QChar, QString> owners;
        const auto take = [&](const QString& text) {
            // Only the first ampersand counts. A text with none, or with one at its very end, has
            // no access letter and is skipped; in "&Nuovo" the ampersand is at 0 and the letter is
            // n.
            const qsizetype amp = text.indexOf(u'&');
            if (amp < 0 || amp + 1 >= text.size())
                return;
            const QChar letter = text.at(amp + 1).toLower();
            QVERIFY2(!owners.contains(letter),
                qPrintable(u"%1 and %2 share Alt+%3"_s.arg(owners.value(letter), text, letter)));
            owners.insert(letter, text);
        };
        for (const QAbstractButton* button : f.form->findChildren<QAbstractButton*>())
            take(button->text());
        // A label passes its access key on to its buddy; an ampersand in a label without one gives
        // no key and cannot clash.
        for (const QLabel* label : f.form->findChildren<QLabel*>()) {
            if (label->buddy())
                take(label->text());
        }
        // Toolbar, strip button and the four labelled boxes.
        QVERIFY(owners.size() >= 9);
    }

    void accessKeysReachTheBoxes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("box");
        QTest::newRow("Carattere") << int(Qt::Key_C) << u"FontCB"_s;
        QTest::newRow("Dimensione") << int(Qt::Key_D) << u"SizeCB"_s;
        QTest::newRow("Velarium") << int(Qt::Key_V) << u"Memo"_s;
        QTest::newRow("Autore") << int(Qt::Key_A) << u"AutorCB"_s;
    }

    void accessKeysReachTheBoxes()
    {
        QFETCH(int, key);
        QFETCH(QString, box);
        EditorFixture f;
        // The list is not among the expected boxes, so the focus seen after the key press can only
        // have been moved by it.
        QCOMPARE(focusName(), u"LB"_s);
        press(key, Qt::AltModifier);
        QCOMPARE(focusName(), box);
    }

    void tabGoesAroundTheWindow()
    {
        EditorFixture f;
        // The list has the focus at start: arrows browse at once.
        QCOMPARE(focusName(), u"LB"_s);
        // The order starts after the list, where the focus is at first, and ends on it, so ten
        // presses make one full circle. Passing from Memo to AutorCB also shows that Tab leaves
        // the memo instead of typing a tab character.
        const QStringList order{u"DeleBtn"_s, u"NewBtn"_s, u"LoadBtn"_s, u"SaveBtn"_s, u"PackBtn"_s, u"FontCB"_s,
            u"SizeCB"_s, u"Memo"_s, u"AutorCB"_s, u"LB"_s};
        QStringList visited;
        for (qsizetype i = 0; i < order.size(); ++i) {
            press(Qt::Key_Tab);
            visited << focusName();
        }
        QCOMPARE(visited, order);
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, with Shift still held.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusName(), u"AutorCB"_s);
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusName(), u"Memo"_s);
        // A button reached by Tab works with Space.
        f.dialogs.openAnswers << QString();
        ctl<QWidget>(*f.form, "LoadBtn")->setFocus(Qt::TabFocusReason);
        // A button is clicked when Space is released; keyClick sends both the press and the
        // release.
        press(Qt::Key_Space);
        QTRY_COMPARE(f.dialogs.openRequests.size(), 1);
    }

    void listKeysMoveTheSelection_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // Paging has no fixed target, since the number of rows on show depends on the window's
        // height. The negative values pick the direction in which the distance is measured.
        QTest::addColumn<int>("to"); // -1: about a page down, -2: about a page up

        const Qt::KeyboardModifiers none;
        QTest::newRow("Down") << 0 << int(Qt::Key_Down) << none << 1;
        QTest::newRow("Up") << 5 << int(Qt::Key_Up) << none << 4;
        QTest::newRow("Up at the top") << 0 << int(Qt::Key_Up) << none << 0;
        // 4999 is the last row, so Down has nowhere to go, and End must reach it although the rows
        // before it are empty.
        QTest::newRow("Down at the bottom") << 4999 << int(Qt::Key_Down) << none << 4999;
        QTest::newRow("Page Down") << 0 << int(Qt::Key_PageDown) << none << -1;
        QTest::newRow("Page Up") << 100 << int(Qt::Key_PageUp) << none << -2;
        QTest::newRow("Home") << 40 << int(Qt::Key_Home) << none << 0;
        QTest::newRow("End") << 2 << int(Qt::Key_End) << none << 4999;
        QTest::newRow("Ctrl+Home") << 40 << int(Qt::Key_Home) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
        QTest::newRow("Ctrl+End") << 2 << int(Qt::Key_End) << Qt::KeyboardModifiers(Qt::ControlModifier) << 4999;
        // The list has more than one column, and moving sideways must not change the selected row.
        QTest::newRow("Right stays on the row") << 3 << int(Qt::Key_Right) << none << 3;
    }

    void listKeysMoveTheSelection()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, to);

        EditorFixture f;
        EditorWindow& form = *f.form;
        fillRows(f, 200);
        // Gives the last row a text and an author, so that the checks of both boxes compare real
        // contents when End lands there.
        f.setSlot(4999, "l'ultimo", "autore");
        // Shown as a click would show it.
        form.selectRow(from == 0 ? 1 : 0);
        // The call before this one picks another row, 1 if from is 0 and otherwise 0, so this one
        // is a real change even for row 0, where a new window starts.
        form.selectRow(from);
        QTableView* lb = list(form);
        lb->setFocus();
        press(key, modifiers);

        // Where the selection really went. The checks of the boxes and of the scrolling use it, so
        // they also hold for the paging rows, which have no exact target.
        const int expected = form.selectedRow();
        if (to >= 0) {
            QCOMPARE(expected, to);
        } else {
            // About one screenful of rows, as the table pages.
            const int moved = to == -1 ? expected - from : from - expected;
            // The table may keep one row of the old page in view: with 20 visible rows, Page Up
            // from 100 to 81 moves 19 and passes.
            QVERIFY2(qAbs(moved - visibleRows(form)) <= 1, qPrintable(QString::number(moved)));
        }
        // The row is shown as a click shows it, scrolled into view, and browsing is no edit.
        QCOMPARE(ctl<QPlainTextEdit>(form, "Memo")->toPlainText(), f.text(expected));
        QCOMPARE(ctl<QComboBox>(form, "AutorCB")->currentText(), f.author(expected));
        // Only the middle of the row has to be in view, so a row slightly cut at the edge still
        // passes.
        QVERIFY(lb->viewport()->rect().contains(lb->visualRect(f.form->slotModel()->index(expected, 1)).center()));
        QVERIFY(!form.document().isModified());
        QCOMPARE(focusName(), u"LB"_s);
    }

    void enterEditsTheRowAndEscapeGoesBack()
    {
        EditorFixture f;
        EditorWindow& form = *f.form;
        fillRows(f, 2);
        list(form)->setFocus();
        // Two steps down from row 0 lead to row 2, the first empty one after the two filled rows,
        // so what follows makes a new entry.
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        QCOMPARE(focusName(), u"Memo"_s);
        QTest::keyClicks(QApplication::focusWidget(), u"Seneca"_s);
        QCOMPARE(f.text(2), u"Seneca"_s);
        press(Qt::Key_Escape);
        QCOMPARE(focusName(), u"LB"_s);
        // Leaving the memo counted the new entry.
        QCOMPARE(f.panel(4), u"3 "_s);

        // The keypad's Enter is a different key code from Return and comes with its own modifier,
        // so it is tried separately.
        press(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(focusName(), u"Memo"_s);
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), u"AutorCB"_s);
        QTest::keyClicks(QApplication::focusWidget(), u"Lucio"_s);
        QCOMPARE(f.author(2), u"Lucio"_s);
        press(Qt::Key_Escape);
        QCOMPARE(focusName(), u"LB"_s);

        // Moving off the row must neither carry its text and author into row 1 nor lose them from
        // row 2.
        press(Qt::Key_Up);
        QCOMPARE(form.selectedRow(), 1);
        QCOMPARE(ctl<QPlainTextEdit>(form, "Memo")->toPlainText(), u"testo 2"_s);
        QCOMPARE(f.text(2), u"Seneca"_s);
        QCOMPARE(f.author(2), u"Lucio"_s);
    }

    void sortKeysSortAsTheHeaderDoes()
    {
        EditorFixture f;
        EditorWindow& form = *f.form;
        // Text and author give different orders: by author the texts run c, a, b, by text a, b, c.
        // Neither is the order set here, so a key that did nothing or sorted the wrong column
        // shows up.
        f.setSlot(0, "b", "Zenone");
        f.setSlot(1, "c", "Aristotele");
        f.setSlot(2, "a", "Platone");
        list(form)->setFocus();
        press(Qt::Key_2, Qt::ControlModifier);
        // The filled rows are expected from row 0 on in both directions, so empty rows must stay
        // behind them even when the order is reversed. The extra parentheses keep the macro from
        // splitting its arguments at the commas inside the braces.
        QCOMPARE((QStringList{f.author(0), f.author(1), f.author(2)}),
            (QStringList{u"Aristotele"_s, u"Platone"_s, u"Zenone"_s}));
        press(Qt::Key_2, Qt::ControlModifier);
        QCOMPARE((QStringList{f.author(0), f.author(1), f.author(2)}),
            (QStringList{u"Zenone"_s, u"Platone"_s, u"Aristotele"_s}));
        // The header's arrow follows the keys as it follows clicks.
        const auto* header = ctl<QHeaderView>(form, "Header");
        QCOMPARE(header->sortIndicatorSection(), 2);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        // A change of column starts ascending again, although the last sort by author was
        // descending.
        press(Qt::Key_1, Qt::ControlModifier);
        QCOMPARE((QStringList{f.text(0), f.text(1), f.text(2)}), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
        QCOMPARE(header->sortIndicatorSection(), 1);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        QVERIFY(header->isSortIndicatorShown());
        // The memo shows the slot now in the selected row.
        QCOMPARE(ctl<QPlainTextEdit>(form, "Memo")->toPlainText(), u"a"_s);
    }

    void helpWindowListsTheKeys()
    {
        EditorFixture f;
        press(Qt::Key_F1);
        auto* help = f.form->findChild<QDialog*>(u"KeysHelp"_s);
        QVERIFY(help);
        QTRY_VERIFY(help->isVisible());
        QCOMPARE(help->windowTitle(), u"Tasti dell'editor"_s);
        QStringList shown;
        for (const QLabel* label : help->findChildren<QLabel*>())
            shown << label->text();
        // Whole strings are compared, so each key must be the complete text of some label, not a
        // part of a longer one.
        for (const QString& key : {u"Ctrl+N"_s, u"Ctrl+O"_s, u"Ctrl+S"_s, u"Ctrl+Maiusc+S"_s, u"Ctrl+F"_s, u"Canc"_s,
                 u"Invio"_s, u"Esc"_s, u"F1"_s})
            QVERIFY2(shown.contains(key), qPrintable(key));

        // Esc closes it; F1 again shows the same window.
        help->activateWindow();
        QTRY_VERIFY(help->isActiveWindow());
        QTest::keyClick(help, Qt::Key_Escape);
        QVERIFY(!help->isVisible());
        // press() follows the focus, so the editor window has to be active again before F1 is
        // sent, or the key could miss it.
        f.form->activateWindow();
        QTRY_VERIFY(f.form->isActiveWindow());
        press(Qt::Key_F1);
        QTRY_VERIFY(help->isVisible());
        // Exactly one such child means that the window was reused. Closing it must therefore hide
        // it and not delete it, which also keeps the help pointer valid here.
        QCOMPARE(f.form->findChildren<QDialog*>(u"KeysHelp"_s).size(), 1);
    }

    void firstSizeShowsTheCollection_data()
    {
        QTest::addColumn<QRect>("available");
        // A lower bound for the whole rows visible in the list, not an exact count.
        QTest::addColumn<int>("minimumRows");
        QTest::newRow("1366x768") << QRect(0, 0, 1366, 768) << 20;
        QTest::newRow("1366x768 with a panel") << QRect(0, 0, 1366, 740) << 20;
        QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1080) << 23;
        // A screen too small for 20 rows still holds the whole window.
        QTest::newRow("1024x600") << QRect(0, 0, 1024, 600) << 10;
    }

    void firstSizeShowsTheCollection()
    {
        QFETCH(QRect, available);
        QFETCH(int, minimumRows);
        Seams::setScreen(std::make_unique<SizedScreen>(available));
        EditorFixture f;
        Seams::setScreen(nullptr);
        EditorWindow& form = *f.form;

        QVERIFY2(visibleRows(form) >= minimumRows, qPrintable(QString::number(visibleRows(form))));
        // About two thirds of the width, the whole window on the screen, centred.
        const QSize outer = form.size() + QSize(8, 27);
        // The tolerance is a twentieth of the screen: at a width of 1366 the target is 910 and
        // anything from 842 to 978 passes.
        QVERIFY(qAbs(outer.width() - available.width() * 2 / 3) <= available.width() / 20);
        QVERIFY(outer.width() <= available.width());
        QVERIFY(outer.height() <= available.height());
        QVERIFY(outer.height() >= available.height() * 2 / 3);
        // Halving an odd remainder loses half a pixel, hence the tolerance of one.
        QVERIFY(qAbs(form.x() - (available.width() - form.width()) / 2) <= 1);
    }

    void storedPlacementWins()
    {
        Seams::setScreen(std::make_unique<SizedScreen>(QRect(0, 0, 1366, 768)));
        QTemporaryDir dir;
        const EditorPaths paths = EditorPaths::inFolder(dir.path());
        // Written before the window exists, since it reads its placement on construction. After
        // the leading 0 the values are top, left, height and width: 30 40 400 500 gives position
        // (40, 30) and size 500 by 400.
        writeBytes(paths.settingsFile, "[Generale]\nPosizione=0 30 40 400 500\n");
        ScriptedDialogs::install();
        {
            // The inner block destroys the window while the screen, the scripted dialogs and the
            // temporary folder are still there; only then are the first two taken away.
            EditorWindow form(paths);
            QCOMPARE(form.pos(), QPoint(40, 30));
            QCOMPARE(form.size(), QSize(500, 400));
        }
        Seams::setScreen(nullptr);
        Seams::setDialogs(nullptr);
    }
};

EDITOR_TEST_MAIN(TestEditorKeys)
#include "tst_editor_keys.moc"
