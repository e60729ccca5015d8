// Loading and saving the editor's text files through the real window.

#include "editor_fixture.h"
#include "file_size_limit.h"
#include "progress_window.h"

#include <optional>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// Builds one record in the form a save writes: text, TAB, author, CR LF. Nothing is escaped or
// trimmed, so a TAB or line end inside an argument would split the record when it is loaded. The
// save tests use the result both as input and as the expected bytes.
QByteArray line(const QByteArray& text, const QByteArray& author)
{
    return text + '\t' + author + "\r\n";
}

} // namespace

// Each test builds its own EditorFixture and goes through its window, files and scripted dialogs.
// An answer has to be queued before the action that raises the dialog, because the load, save or
// click runs right through it. Panel numbers passed to the fixture count from one, row numbers
// from zero.
class TestEditorTextFiles : public QObject
{
    Q_OBJECT

private slots:
    // `texts` and `authors` hold one entry per row of the loaded document and must be equally
    // long, since loadTable() reads both with one index. `authorList` is what the author box
    // offers afterwards, which can be shorter and can be spelled differently from the rows.
    void loadTable_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("authors");
        QTest::addColumn<QStringList>("authorList");

        QTest::newRow("empty file") << QByteArray() << QStringList() << QStringList() << QStringList();
        QTest::newRow("CR LF") << QByteArray("uno\tA\r\ndue\tB\r\n") << QStringList{u"uno"_s, u"due"_s}
                               << QStringList{u"A"_s, u"B"_s} << QStringList{u"A"_s, u"B"_s};
        QTest::newRow("LF") << QByteArray("uno\tA\ndue\tB\n") << QStringList{u"uno"_s, u"due"_s}
                            << QStringList{u"A"_s, u"B"_s} << QStringList{u"A"_s, u"B"_s};
        QTest::newRow("CR") << QByteArray("uno\tA\rdue\tB\r") << QStringList{u"uno"_s, u"due"_s}
                            << QStringList{u"A"_s, u"B"_s} << QStringList{u"A"_s, u"B"_s};
        QTest::newRow("no last line end") << QByteArray("uno\tA\r\ndue\tB") << QStringList{u"uno"_s, u"due"_s}
                                          << QStringList{u"A"_s, u"B"_s} << QStringList{u"A"_s, u"B"_s};
        // An empty line still takes a row: "tre" lands on row 2, not row 1. It adds nothing to the
        // author list, hence three texts but two listed authors.
        QTest::newRow("empty line in the middle")
            << QByteArray("uno\tA\r\n\r\ntre\tC\r\n") << QStringList{u"uno"_s, u""_s, u"tre"_s}
            << QStringList{u"A"_s, u""_s, u"C"_s} << QStringList{u"A"_s, u"C"_s};
        // The length 22 is 7 + 8 + 7 bytes and has to be given, as a QByteArray made from the bare
        // literal would end at the NUL itself. The loader keeps "du" and drops what follows, the
        // third line included.
        QTest::newRow("NUL ends the text")
            << QByteArray("uno\tA\r\ndu\0e\tB\r\ntre\tC\r\n", 22) << QStringList{u"uno"_s, u"du"_s}
            << QStringList{u"A"_s, u""_s} << QStringList{u"A"_s};
        QTest::newRow("TAB then author") << QByteArray("\tSeneca\r\n") << QStringList{u""_s} << QStringList{u"Seneca"_s}
                                         << QStringList{u"Seneca"_s};
        // A TAB with nothing behind it leaves the row's author empty but puts a single blank into
        // the author list. The next row, without a TAB, adds no list entry.
        QTest::newRow("text then TAB") << QByteArray("solo testo\t\r\n") << QStringList{u"solo testo"_s}
                                       << QStringList{u""_s} << QStringList{u" "_s};
        QTest::newRow("no TAB") << QByteArray("tutto testo\r\n") << QStringList{u"tutto testo"_s} << QStringList{u""_s}
                                << QStringList();
        // Trimming applies to the row's text and author, while the list takes the author field as
        // the file has it, blanks included.
        QTest::newRow("blanks trimmed, list untrimmed") << QByteArray("  uno  \t  A  \r\n") << QStringList{u"uno"_s}
                                                        << QStringList{u"A"_s} << QStringList{u"  A  "_s};
        QTest::newRow("further fields ignored")
            << QByteArray("uno\tA\tx\ty\r\n") << QStringList{u"uno"_s} << QStringList{u"A"_s} << QStringList{u"A"_s};
        // One over-long field each: 300 characters come back as 255, and an author of 40 as 36.
        // The author list is not cut, so it shows the full 40.
        QTest::newRow("long text and author cut")
            << line(QByteArray(300, 't'), QByteArray(40, 'a')) << QStringList{QString(255, u't')}
            << QStringList{QString(36, u'a')} << QStringList{QString(40, u'a')};
        // The same letter in two encodings: the single byte E8 here, the pair C3 A8 in the next
        // row. Both must give the same string, so the loader has to tell the encodings apart by
        // the bytes alone.
        QTest::newRow("Windows-1252") << QByteArray("Perch\xe8 no\tAnonimo\r\n") << QStringList{u"Perchè no"_s}
                                      << QStringList{u"Anonimo"_s} << QStringList{u"Anonimo"_s};
        QTest::newRow("UTF-8") << QByteArray("Perch\xc3\xa8 no\tAnonimo\r\n") << QStringList{u"Perchè no"_s}
                               << QStringList{u"Anonimo"_s} << QStringList{u"Anonimo"_s};
        // The list compares authors without regard to case and keeps the first spelling met. The
        // rows themselves keep their own spelling.
        QTest::newRow("authors differing in case")
            << QByteArray("a\tSeneca\r\nb\tSENECA\r\nc\tseneca\r\n") << QStringList{u"a"_s, u"b"_s, u"c"_s}
            << QStringList{u"Seneca"_s, u"SENECA"_s, u"seneca"_s} << QStringList{u"Seneca"_s};
    }
    // Loads each file over a document with unsaved typing. That way every case also passes through
    // the question about lost changes, and leftovers of the old content would show.
    void loadTable()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, authors);
        QFETCH(QStringList, authorList);

        EditorFixture f;
        ctl<MemoEdit>(*f.form, "Memo")->setFocus();
        QTest::keyClicks(ctl<MemoEdit>(*f.form, "Memo"), u"prima"_s); // something to discard
        QVERIFY(f.form->document().isModified());
        // Queued before the load, which asks its question while f.load() is running.
        f.dialogs.questionAnswers << true;
        writeBytes(f.path(u"raccolta.txt"_s), file);
        f.load(f.path(u"raccolta.txt"_s));

        QCOMPARE(f.dialogs.unexpected, QStringList());
        QCOMPARE(f.dialogs.errors(), QStringList());
        QCOMPARE(f.dialogs.questions(),
            QStringList{u"Il file non è stato salvato, le modifiche andranno perse, continuo?"_s});
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(f.text(i), texts[i]);
            QCOMPARE(f.author(i), authors[i]);
        }
        // The rows after the file's last one must be empty, up to the end of the table. For the
        // empty file this starts at row 0 and shows that the typed "prima" is gone.
        for (int i = int(texts.size()); i < SlotCount; ++i)
            QVERIFY(f.text(i).isEmpty() && f.author(i).isEmpty());
        // The document's list and the box that offers it are checked against the same expectation,
        // so neither can be refreshed without the other.
        QCOMPARE(f.form->document().authors().items(), authorList);
        QCOMPARE(ctl<QComboBox>(*f.form, "AutorCB")->count(), authorList.size());
        // After a load the panel gives the rows read, not the rows with text: the case with an
        // empty middle line expects "3 ". The blank after the number belongs to the panel's text.
        QCOMPARE(f.panel(4), QString::number(texts.size()) + u' ');
        QCOMPARE(f.panel(2), u" Non modificato "_s);
        QVERIFY(!f.form->document().isModified());
        QCOMPARE(f.form->windowTitle(), u"Editor Velaira 2000 - raccolta.txt"_s);
        QCOMPARE(f.form->document().name(), u"raccolta.txt"_s);
        QCOMPARE(f.form->document().folder(), f.folder());
        QVERIFY(!f.form->commands().progressWindow());
        // Row 1 is selected and shown.
        QCOMPARE(f.form->selectedRow(), 0);
        // value(0) gives an empty string for an empty list, so the empty file needs no case of its
        // own here.
        QCOMPARE(ctl<MemoEdit>(*f.form, "Memo")->toPlainText(), texts.value(0));
        QCOMPARE(ctl<QComboBox>(*f.form, "AutorCB")->currentText(), authors.value(0));
    }

    // Three lines more than the table holds. The lines are numbered from 1, so index 4999, the
    // last row, must hold "riga 5000", and the user is told that the rest was left out.
    void moreThan5000LinesKeepsTheFirst5000()
    {
        EditorFixture f;
        QByteArray file;
        for (int i = 1; i <= 5003; ++i)
            file += line("riga " + QByteArray::number(i), "A");
        writeBytes(f.path(u"grande.txt"_s), file);
        f.load(f.path(u"grande.txt"_s));
        QCOMPARE(f.text(4999), u"riga 5000"_s);
        QCOMPARE(f.panel(4), u"5000 "_s);
        QCOMPARE(f.dialogs.informations(),
            QStringList{u"Il file contiene più di 5000 righe: sono state caricate le prime 5000."_s});
    }

    // `error` is only a fragment that the message must contain, not its whole text.
    void failedLoadChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no file at all
        QTest::addColumn<QString>("error");
        QTest::newRow("missing") << QByteArray() << u"Cannot open file"_s;
        // The bytes C5 82 are a valid UTF-8 letter that Windows-1252 lacks. They stand on the
        // second line, and the message is expected to contain that number. The good first line
        // must not reach the document either.
        QTest::newRow("UTF-8 beyond Windows-1252") << QByteArray("uno\tA\r\ndue \xc5\x82\tB\r\n") << u"2"_s;
    }
    // Sets up a state that differs from a fresh window in each point checked later: a loaded name,
    // a second row selected, and an unsaved edit. A load that changed something before it failed
    // would be seen.
    void failedLoadChangesNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        EditorFixture f;
        writeBytes(f.path(u"prima.txt"_s), "vecchio\tV\r\nsecondo\tS\r\n");
        f.load(f.path(u"prima.txt"_s));
        f.form->selectRow(1);
        auto* memo = f.form->findChild<QPlainTextEdit*>(u"Memo"_s);
        QVERIFY(memo);
        // Selecting a row puts the caret at the start, so the typed word comes before "secondo".
        typeText(memo, u"nuovo "_s);
        QCOMPARE(f.text(1), u"nuovo secondo"_s);

        const QString path = f.path(u"rotto.txt"_s);
        if (!file.isEmpty())
            writeBytes(path, file);
        // Agreeing to lose the changes takes the load past its question to the failure under test.
        // The edit must survive even though the user has given it up.
        f.dialogs.questionAnswers << true;
        f.load(path);
        QCOMPARE(f.dialogs.errors().size(), 1);
        QVERIFY2(f.dialogs.errors().constFirst().contains(error), qPrintable(f.dialogs.errors().constFirst()));

        // Everything as before the load: content, name, caption, changes, selection.
        QCOMPARE(f.text(0), u"vecchio"_s);
        QCOMPARE(f.text(1), u"nuovo secondo"_s);
        QCOMPARE(f.form->document().name(), u"prima.txt"_s);
        QCOMPARE(f.form->windowTitle(), u"Editor Velaira 2000 - prima.txt"_s);
        QVERIFY(f.form->document().isModified());
        QCOMPARE(f.panel(2), u" Modificato "_s);
        QCOMPARE(f.panel(4), u"2 "_s);
        QCOMPARE(f.form->selectedRow(), 1);
        QCOMPARE(memo->toPlainText(), u"nuovo secondo"_s);
        QCOMPARE(f.form->document().authors().items(), (QStringList{u"V"_s, u"S"_s}));
        QVERIFY(!f.form->commands().progressWindow());
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // An extension in capitals gives no rows and no error. The document takes the file's name all
    // the same, while the caption keeps the one New has set, so the two differ here.
    void capitalExtensionLoadsNothing()
    {
        EditorFixture f;
        click(ctl<QToolButton>(*f.form, "NewBtn"));
        writeBytes(f.path(u"MAIUSCOLO.TXT"_s), "uno\tA\r\n");
        f.load(f.path(u"MAIUSCOLO.TXT"_s));
        QCOMPARE(f.form->document().CountFilled(), 0);
        QCOMPARE(f.form->document().name(), u"MAIUSCOLO.TXT"_s);
        QCOMPARE(f.form->windowTitle(), u"Editor Velaira 2000 - Senza nome.txt"_s);
        QCOMPARE(f.dialogs.errors(), QStringList());
    }

    void openDialogStartsInDocumentFolder()
    {
        EditorFixture f;
        f.dialogs.openAnswers << QString(); // cancelled
        click(ctl<QToolButton>(*f.form, "LoadBtn"));
        QCOMPARE(f.dialogs.openRequests.size(), 1);
        // This reference is used only before the second click on LoadBtn. That click appends
        // another request, which may move the list's elements in memory.
        const auto& request = f.dialogs.openRequests.constFirst();
        QCOMPARE(request.directory, f.form->paths().programFolder);
        QCOMPARE(request.filter,
            u"Tutti i tipi (*.txt *.pak);;File di testo (*.txt);;Database velaria (*.pak);;File fortune (*)"_s);
        QCOMPARE(f.form->document().folder(), f.form->paths().programFolder);
        QCOMPARE(f.form->windowTitle(), u"Editor Velaira 2000"_s);

        writeBytes(f.path(u"a.txt"_s), "uno\tA\r\n");
        f.load(f.path(u"a.txt"_s));
        f.dialogs.openAnswers << QString();
        click(ctl<QToolButton>(*f.form, "LoadBtn"));
        // The dialog comes back on the file chosen last.
        QCOMPARE(f.dialogs.openRequests.last().directory, f.path(u"a.txt"_s));
        QCOMPARE(f.text(0), u"uno"_s);
    }

    void saveRoundTripIsByteExact()
    {
        EditorFixture f;
        // Chosen to sit on the limits: 255 and 36 characters are the longest fields that load
        // uncut, and the byte E8 must come out as one byte, not as UTF-8. The last two records
        // carry blanks that the load trims.
        const QByteArray file = line(QByteArray(255, 'x'), QByteArray(36, 'y')) + line("Perch\xe8 no", "Anonimo")
            + line("senza autore", " ") + line(" spazi ", " intorno ");
        writeBytes(f.path(u"in.txt"_s), file);
        f.load(f.path(u"in.txt"_s));
        f.saveText(f.path(u"out.txt"_s));
        QCOMPARE(f.dialogs.unexpected, QStringList());
        // Stored texts are trimmed on reading, so the blanks around fields go; the rest is exact.
        const QByteArray expected = line(QByteArray(255, 'x'), QByteArray(36, 'y')) + line("Perch\xe8 no", "Anonimo")
            + line("senza autore", "") + line("spazi", "intorno");
        QCOMPARE(readBytes(f.path(u"out.txt"_s)), expected);
        QCOMPARE(f.form->document().name(), u"out.txt"_s);

        // Loading the saved file and saving again gives the same bytes.
        f.load(f.path(u"out.txt"_s));
        f.saveText(f.path(u"again.txt"_s));
        QCOMPARE(readBytes(f.path(u"again.txt"_s)), expected);
    }

    // A row is written only if its text holds more than blanks. Of the four slots set, 1 and 4999
    // qualify; an author alone is not enough. The gaps are not kept, so the two come back as rows
    // 0 and 1. A missing author still leaves its TAB in the file.
    void saveSkipsEmptyRowsAndAuthorOnlyRows()
    {
        EditorFixture f;
        f.setSlot(1, "due", "B");
        f.setSlot(3, "", "solo autore");
        f.setSlot(4, "  ", "spazi");
        f.setSlot(4999, "ultima", "");
        f.saveText(f.path(u"out.txt"_s));
        QCOMPARE(readBytes(f.path(u"out.txt"_s)), QByteArray("due\tB\r\nultima\t\r\n"));
        f.load(f.path(u"out.txt"_s));
        QCOMPARE(f.text(0), u"due"_s);
        QCOMPARE(f.text(1), u"ultima"_s);
    }

    // Text files split entries at TABs and line ends and stop at a NUL: in the file
    // those four become spaces, and a message counts the rows that held one. Every
    // other byte, other control characters included, is written as it is. The
    // document keeps its entries as they were.
    void saveReplacesLineBreakingCharactersBySpaces()
    {
        EditorFixture f;
        f.setSlot(0, "pulita", "A");
        f.setSlot(1, "con\ttab", "B");
        // CR and LF are replaced one by one, so this pair becomes two spaces in the file.
        f.setSlot(2, "righe\r\ndue", "C");
        // Explicit lengths carry the NUL through: 3 + 1 + 6 bytes for the text. The author's two
        // control characters are not among the four replaced, so this row is counted for its text
        // alone.
        f.setSlot(4, QByteArray("nul\0dentro", 10), QByteArray("au\x01tore\x1f", 8));
        f.setSlot(5, "ultima", "a\tcapo\n");
        // Two replaced characters in one row, both in the author. The message counts rows, so
        // slots 1, 2, 4 and 5 make four.
        f.setSlot(6, "campanello\x07, esc\x1b e canc\x7f", "altri\x0b\x0c");
        f.saveText(f.path(u"out.txt"_s));
        QCOMPARE(readBytes(f.path(u"out.txt"_s)),
            QByteArray("pulita\tA\r\ncon tab\tB\r\nrighe  due\tC\r\nnul dentro\tau\x01tore\x1f\r\nultima\ta capo "
                       "\r\ncampanello\x07, esc\x1b e canc\x7f\taltri\x0b\x0c\r\n"));
        QCOMPARE(f.dialogs.informations(),
            QStringList{u"4 righe contenevano tabulazioni, a capo o caratteri nulli, sostituiti da spazi."_s});
        QCOMPARE(f.form->document().slot(1).Text.str(), std::string("con\ttab"));
        QVERIFY(!f.form->document().isModified());

        f.load(f.path(u"out.txt"_s));
        // Slot 3 was empty and is skipped by the save, so slot 4 returns as row 3 and slot 6 as
        // row 5.
        QCOMPARE(f.form->document().CountFilled(), 6);
        QCOMPARE(f.text(3), u"nul dentro"_s);
        // Inside a field they come back; at its end, trimming on reading takes them, as blanks.
        QCOMPARE(f.form->document().slot(3).Author.str(), std::string("au\x01tore"));
        QCOMPARE(f.form->document().slot(5).Text.str(), std::string("campanello\x07, esc\x1b e canc\x7f"));

        // The rows just loaded are already clean, so this is the only one to count and the message
        // takes its singular form.
        f.setSlot(0, "una\tsola", "");
        f.saveText(f.path(u"out.txt"_s));
        QCOMPARE(f.dialogs.informations().constLast(),
            u"1 riga conteneva tabulazioni, a capo o caratteri nulli, sostituiti da spazi."_s);
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    void savingAnEmptyDocumentWritesNothing()
    {
        EditorFixture f;
        f.saveText(f.path(u"vuoto.txt"_s));
        QCOMPARE(readBytes(f.path(u"vuoto.txt"_s)), QByteArray());
    }

    void saveDialogProposesTheDocumentFile()
    {
        EditorFixture f;
        click(ctl<QToolButton>(*f.form, "NewBtn"));
        f.dialogs.saveAnswers << QString();
        ctl<MemoEdit>(*f.form, "Memo")->setFocus();
        QTest::keyClicks(ctl<MemoEdit>(*f.form, "Memo"), u"testo"_s);
        click(ctl<QToolButton>(*f.form, "SaveBtn"));
        // Read before f.saveText() below adds a second request to the same list.
        const auto& request = f.dialogs.saveRequests.constFirst();
        QCOMPARE(request.fileName, u"Senza nome.txt"_s);
        QCOMPARE(request.directory, f.form->paths().programFolder);
        QCOMPARE(request.filter, u"File di testo (*.txt)"_s);
        QVERIFY(request.confirmOverwrite);
        // Cancelled: still modified, nothing written.
        QVERIFY(f.form->document().isModified());
        QVERIFY(!QFile::exists(f.path(u"Senza nome.txt"_s)));

        f.saveText(f.path(u"scelto.txt"_s));
        QVERIFY(!f.form->document().isModified());
        QCOMPARE(f.panel(2), u" Non modificato "_s);
        // Saving under another name leaves the caption as it was, here with the name that New
        // gave.
        QCOMPARE(f.form->windowTitle(), u"Editor Velaira 2000 - Senza nome.txt"_s);
        // No question after a save as long as nothing changes.
        click(ctl<QToolButton>(*f.form, "NewBtn"));
        QCOMPARE(f.dialogs.questions(), QStringList());
    }

    void failedSaveKeepsOldFileAndDocument()
    {
        EditorFixture f;
        const QString target = f.path(u"vecchio.txt"_s);
        writeBytes(target, "vecchio\tV\r\n");
        // Each record takes 200 + 1 + 6 + 2 = 209 bytes, so the 200 rows need 41,800, far above
        // the limit of 1000 set below. The save therefore has to fail while writing.
        for (int i = 0; i < 200; ++i)
            f.setSlot(i, QByteArray(200, 'z'), "autore");
        ctl<MemoEdit>(*f.form, "Memo")->setFocus();
        // Typing marks the document as modified, a mark the failed save must not clear.
        QTest::keyClicks(ctl<MemoEdit>(*f.form, "Memo"), u"z"_s);
        {
            FileSizeLimit limit(1000);
            // Without a working limit the save would succeed and the test would prove nothing, so
            // it stops here in that case.
            QVERIFY(limit.active());
            f.saveText(target);
        }
        QCOMPARE(f.dialogs.errors().size(), 1);
        QCOMPARE(readBytes(target), QByteArray("vecchio\tV\r\n"));
        // Hidden files are listed too, so that a temporary file left behind by the failed save
        // would be found.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{u"vecchio.txt"_s});
        QVERIFY(f.form->document().isModified());
        QCOMPARE(f.form->document().name(), QString());
    }

    void progressWindowIsCentredOnTheMainWindow()
    {
        EditorFixture f;
        ctl<MemoEdit>(*f.form, "Memo")->setFocus();
        f.form->move(100, 80);
        // Held in an optional so that the scope can be ended by reset() in mid-test and its window
        // looked for afterwards.
        std::optional<ProgressScope> scope(std::in_place, f.form.get());
        scope->report(u"Caricamento....0%"_s);
        // On a real display the editor keeps the focus, so nothing leaves the
        // memo while a file is read (the offscreen platform activates every window).
        if (QGuiApplication::platformName() != u"offscreen"_s)
            QVERIFY(ctl<MemoEdit>(*f.form, "Memo")->hasFocus());
        ProgressWindow* progress = scope->window();
        QVERIFY(progress);
        QVERIFY(progress->isVisible());
        QCOMPARE(progress->size(), QSize(272, 84));
        QCOMPARE(ctl<QLabel>(*progress, "L")->text(), u"Caricamento....0%"_s);
        QCOMPARE(ctl<QLabel>(*progress, "L")->geometry(), QRect(23, 14, 226, 40));
        const QRect outer = f.form->frameGeometry();
        // Centred on the frame, title bar included, with integer division: a frame 772 wide puts
        // the window (772 - 272) / 2 = 250 pixels from its left edge.
        QCOMPARE(
            progress->pos(), QPoint(outer.left() + (outer.width() - 272) / 2, outer.top() + (outer.height() - 84) / 2));
        // A message longer than the design's line widens the window, which stays centred.
        const QString longer = u"Caricamento di un file dal nome molto, molto lungo....0%"_s;
        scope->report(longer);
        QVERIFY(progress->width() > 272);
        QVERIFY(ctl<QLabel>(*progress, "L")->width() >= ctl<QLabel>(*progress, "L")->sizeHint().width());
        QCOMPARE(progress->pos().x(), outer.left() + (outer.width() - progress->width()) / 2);
        // The main window moves between two reports. The next report must centre the same window
        // anew and bring it back to its usual width for the short message.
        f.form->move(300, 200);
        scope->report(u"Caricamento....50%"_s);
        QCOMPARE(scope->window(), progress); // one window, updated
        const QRect moved = f.form->frameGeometry();
        QCOMPARE(
            progress->pos(), QPoint(moved.left() + (moved.width() - 272) / 2, moved.top() + (moved.height() - 84) / 2));
        QCOMPARE(ctl<QLabel>(*progress, "L")->text(), u"Caricamento....50%"_s);
        // QPointer turns null when its object is destroyed, whereas the plain pointer would dangle
        // after the reset.
        const QPointer<ProgressWindow> shown = progress;
        scope.reset();
        QVERIFY(!shown);
    }
};

EDITOR_TEST_MAIN(TestEditorTextFiles)
#include "tst_editor_text_files.moc"
