// Fortune files in the editor's Load, and the find bar under the list.

#include "editor_fixture.h"
#include "progress_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Must match the text of the dialog's last filter letter for letter: the tests both compare it
// with the request and give it back as the user's choice.
const QString kFortuneFilter = u"File fortune (*)"_s;

// Multi-line entries, CR LF, attributions with and without a comma, an entry too long
// (line 10) and one with a character outside Windows-1252 (line 12), no final "%".
const QByteArray kFortuneFile = "La vita \xC3\xA8 breve,\r\nl'arte \xC3\xA8 lunga.\r\n\t\t-- Ippocrate\r\n%\r\n"
                                "Mentre si rimanda, la vita passa.\r\n    -- Seneca, Lettere\r\n%\r\n"
                                "Chi va piano va sano.\r\n%\r\n"
    + QByteArray(254, 'x') + "\r\n%\r\n" + "Solo \xE4\xB8\xAD.\r\n%\r\n" + "Conosci te stesso.\r\n\xE2\x80\x94 Socrate";

} // namespace

// The tests work on the whole window, with scripted answers for the dialogs and real key events,
// and read the outcome from slots, status panels and messages.
class TestEditorFortune : public QObject
{
    Q_OBJECT

    static void loadFortune(EditorFixture& f, const QString& file)
    {
        // The filter has to be queued before load(), which opens the dialog that uses it up.
        f.dialogs.openFilterAnswers << kFortuneFilter;
        f.load(file);
    }

    // The widgets are found by object name; renaming one in the form makes these helpers return
    // null.
    static QPlainTextEdit* memo(EditorFixture& f) { return f.form->findChild<QPlainTextEdit*>(u"Memo"_s); }
    static QWidget* list(EditorFixture& f) { return f.form->findChild<QTableView*>(u"LB"_s); }
    static QLineEdit* findEdit(EditorFixture& f) { return f.form->findChild<QLineEdit*>(u"FindEdit"_s); }

    // Empties the field with a key press before typing, so the search also passes through an empty
    // text, as it does for a user who replaces a word.
    static void type(EditorFixture& f, const QString& text)
    {
        QLineEdit* edit = findEdit(f);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        typeText(edit, text);
    }

private slots:
    void loadsAFortuneFileThroughItsFilter()
    {
        EditorFixture f;
        writeBytes(f.path(u"aforismi"_s), kFortuneFile);
        loadFortune(f, f.path(u"aforismi"_s));

        QCOMPARE(f.dialogs.openRequests.constLast().filter.split(u";;"_s).constLast(), kFortuneFilter);
        // The line break inside an entry becomes one space, and the UTF-8 bytes are decoded.
        QCOMPARE(f.text(0), u"La vita è breve, l'arte è lunga."_s);
        QCOMPARE(f.author(0), u"Ippocrate"_s);
        // The whole attribution is the author, including what follows the comma.
        QCOMPARE(f.author(1), u"Seneca, Lettere"_s);
        QCOMPARE(f.text(2), u"Chi va piano va sano."_s);
        QCOMPARE(f.author(2), QString());
        // This is the sixth entry of the file. The two skipped before it leave no empty slot, so
        // it lands in slot 3. Its long dash marks an author just as "--" does.
        QCOMPARE(f.text(3), u"Conosci te stesso."_s);
        QCOMPARE(f.author(3), u"Socrate"_s);
        QCOMPARE(f.text(4), QString());
        QCOMPARE(f.panel(4), u"4 "_s);
        QCOMPARE(f.panel(2), u" Non modificato "_s);
        QCOMPARE(f.form->windowTitle(), u"Editor Velaira 2000 - aforismi"_s);
        // Loading fills the author list as well; the entry without an author adds no blank name.
        QCOMPARE(
            f.form->document().authors().items(), (QStringList{u"Ippocrate"_s, u"Seneca, Lettere"_s, u"Socrate"_s}));
        QCOMPARE(memo(f)->toPlainText(), f.text(0));
        QVERIFY(!f.form->commands().progressWindow());

        // One message: the counts, then each skipped entry by file and line.
        QCOMPARE(f.dialogs.informations().size(), 1);
        const QString message = f.dialogs.informations().constFirst();
        QVERIFY2(message.startsWith(u"4 voci caricate, 2 scartate."_s), qPrintable(message));
        QVERIFY2(message.contains(u"aforismi, riga 10: testo oltre 253 caratteri"_s), qPrintable(message));
        QVERIFY2(
            message.contains(u"aforismi, riga 12: un carattere che Windows-1252 non contiene"_s), qPrintable(message));
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // The chosen filter, not the content, makes the editor read a file as fortunes. The same bytes
    // without it leave the list empty and bring up no information box.
    void withoutItsFilterAFileWithoutExtensionLoadsNothing()
    {
        EditorFixture f;
        writeBytes(f.path(u"aforismi"_s), kFortuneFile);
        f.load(f.path(u"aforismi"_s));
        QCOMPARE(f.form->document().CountFilled(), 0);
        QCOMPARE(f.dialogs.informations(), QStringList());
    }

    void moreThan5000EntriesKeepTheFirst5000()
    {
        EditorFixture f;
        QByteArray file;
        // The numbers start at 1, so slot 4999 must hold "voce 5000". The "%" after the last entry
        // starts no new one: exactly 2 of the 5002 are left over.
        for (int i = 1; i <= 5002; ++i)
            file += "voce " + QByteArray::number(i) + "\n%\n";
        writeBytes(f.path(u"grande"_s), file);
        loadFortune(f, f.path(u"grande"_s));
        QCOMPARE(f.text(4999), u"voce 5000"_s);
        QCOMPARE(f.panel(4), u"5000 "_s);
        QCOMPARE(f.dialogs.informations().size(), 1);
        QVERIFY(f.dialogs.informations().constFirst().contains(u"le ultime 2 non sono state caricate"_s));
    }

    void findSelectsMatchingRowsIgnoringCaseAndAccents()
    {
        EditorFixture f;
        f.setSlot(0, "Chi va piano va sano.", "Proverbio");
        f.setSlot(3, "Perch\xE9 no?", "Dante");
        f.setSlot(7, "Il dubbio \xE8 l'inizio.", "Anonimo");
        // This row matches "perche" only through its author, so the search must look at both
        // columns. With row 3 that makes two matches to step between.
        f.setSlot(12, "Ultima voce.", "PERCHE ANCORA");
        f.form->selectRow(0);
        auto* bar = f.form->findChild<QWidget*>(u"FindBar"_s);
        QVERIFY(!bar->isVisible());

        QTest::keyClick(list(f), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(bar->isVisible());
        QCOMPARE(QApplication::focusWidget(), findEdit(f));

        QTest::keyClicks(findEdit(f), u"perche"_s);
        // Row 0 still matches the first letter (piano, Proverbio) but not "pe", so the selection
        // moves on to the next match, row 3, without Enter being pressed.
        QCOMPARE(f.form->selectedRow(), 3);
        QCOMPARE(memo(f)->toPlainText(), u"Perché no?"_s);
        QTest::keyClick(findEdit(f), Qt::Key_F3);
        QCOMPARE(f.form->selectedRow(), 12); // by its author
        QTest::keyClick(findEdit(f), Qt::Key_F3);
        QCOMPARE(f.form->selectedRow(), 3); // round again from the top
        QTest::keyClick(findEdit(f), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(f.form->selectedRow(), 12); // and back past the top
        QTest::keyClick(findEdit(f), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(f.form->selectedRow(), 3);

        // Typing keeps the row while it still matches, then moves on.
        type(f, u"È L'I"_s);
        // Case and accents are ignored in the typed text too: "È L'I" finds "è l'inizio".
        QCOMPARE(f.form->selectedRow(), 7);
        // The only match is the selected row: F3 rounds the list back to it.
        QTest::keyClick(findEdit(f), Qt::Key_F3);
        QCOMPARE(f.form->selectedRow(), 7);
        QCOMPARE(f.form->findChild<QLabel*>(u"FindStatus"_s)->text(), QString());
        type(f, u"nessuna voce così"_s);
        // A search without a match leaves the selection where it was and only says so beside the
        // field.
        QCOMPARE(f.form->selectedRow(), 7);
        QVERIFY(!f.form->findChild<QLabel*>(u"FindStatus"_s)->text().isEmpty());

        QTest::keyClick(findEdit(f), Qt::Key_Escape);
        QVERIFY(!bar->isVisible());
        // Closing the bar must hand the focus back to the list, so that its keys work again at
        // once.
        QCOMPARE(QApplication::focusWidget(), list(f));
        QCOMPARE(f.form->document().isModified(), false);
    }
};

EDITOR_TEST_MAIN(TestEditorFortune)
#include "tst_editor_fortune.moc"
