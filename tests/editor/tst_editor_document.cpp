// The document on its own: slots, filled count, authors, sort order, the list
// model, and the small pure helpers of the commands.

#include "document_files.h"
#include "editor_document.h"
#include "editor_fixture.h"
#include "slot_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

// Each test builds its own document or author list, so no slot, count or sort state passes from
// one to the next, and any of them can be run alone.
class TestEditorDocument : public QObject
{
    Q_OBJECT

private:
    // Pairs go to consecutive slots from 0, text first and author second. Slots past the end of
    // the list are left as they were, so a test that needs a far slot writes it by hand. The bytes
    // are stored as given and read back as Windows-1252, so a character beyond ASCII must already
    // be in that encoding.
    static void fill(EditorDocument& document, const QList<QPair<QByteArray, QByteArray>>& values)
    {
        for (int i = 0; i < values.size(); ++i) {
            document.slot(i).Text.assign(values[i].first.toStdString());
            document.slot(i).Author.assign(values[i].second.toStdString());
        }
    }
    // Reads one column of the first count slots in their current order, empty values included.
    // That lets a caller check both the sorted head of the list and the blank tail behind it. The
    // count must not exceed SlotCount.
    static QStringList keysOf(const EditorDocument& document, int count, bool authors)
    {
        QStringList values;
        for (int i = 0; i < count; ++i)
            values << fromCp1252(authors ? document.slot(i).Author.str() : document.slot(i).Text.str());
        return values;
    }

private slots:
    void slotsKeepTheirCapacity()
    {
        EditorDocument document;
        // Both fields cut what does not fit instead of refusing it: 300 characters become 255 in
        // the text and 40 become 36 in the author. The high slot number shows that the limits hold
        // far down the list too.
        document.slot(4999).Text.assign(std::string(300, 'a'));
        document.slot(4999).Author.assign(std::string(40, 'b'));
        QCOMPARE(document.slot(4999).Text.str(), std::string(255, 'a'));
        QCOMPARE(document.slot(4999).Author.str(), std::string(36, 'b'));
        document.resetSlots();
        QCOMPARE(document.slot(4999).Text.str(), std::string());
    }

    void countFilledIgnoresBlankTexts()
    {
        EditorDocument document;
        // Only the text decides. The second and third slots have authors but a blank or empty
        // text, so they do not count; " due " counts despite its spaces. With "uno" and the far
        // slot 4999 that makes 3.
        fill(document, {{"uno", ""}, {" \t ", "autore"}, {"", "solo autore"}, {" due ", ""}});
        document.slot(4999).Text.assign("ultimo");
        QCOMPARE(document.CountFilled(), 3);
    }

    void authorListIgnoresCase()
    {
        AuthorList authors;
        QVERIFY(authors.add(u"Seneca"_s));
        QVERIFY(!authors.add(u"SENECA"_s));
        QVERIFY(authors.add(u"Cicerone"_s));
        // A single space is accepted as a name of its own: the list neither trims nor rejects it.
        // The spelling added first is the one kept, so "SENECA" and "seneca" leave "Seneca"
        // unchanged.
        QVERIFY(authors.add(u" "_s));
        QVERIFY(!authors.add(u"seneca"_s));
        QCOMPARE(authors.items(), QStringList({u"Seneca"_s, u"Cicerone"_s, u" "_s}));
        authors.clear();
        QVERIFY(authors.items().isEmpty());
        // Accepting "seneca" again proves that clear() also forgets whatever add() uses to find
        // duplicates, not just the visible items.
        QVERIFY(authors.add(u"seneca"_s));
    }

    void sortOrder_data()
    {
        QTest::addColumn<int>("column");
        // The number of header clicks on the same column: the first sorts ascending, the second
        // reverses, the third reverses again.
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QStringList>("expected");
        // Slots: texts "banana", "Apple", "", "cherry", " zeta"; authors "b", "", "a", "C", "".
        QTest::newRow("text ascending") << 1 << 1 << QStringList{u" zeta"_s, u"Apple"_s, u"banana"_s, u"cherry"_s};
        // " zeta" stands at the "small" end because its leading space takes part in the
        // comparison. Trimming the keys before comparing would move it after "cherry" and break
        // the text rows.
        QTest::newRow("text descending") << 1 << 2 << QStringList{u"cherry"_s, u"banana"_s, u"Apple"_s, u" zeta"_s};
        QTest::newRow("text third click ascending")
            << 1 << 3 << QStringList{u" zeta"_s, u"Apple"_s, u"banana"_s, u"cherry"_s};
        // "C" comes after "b" only when case is ignored; by byte value the capital would come
        // first.
        QTest::newRow("author ascending") << 2 << 1 << QStringList{u"a"_s, u"b"_s, u"C"_s};
        QTest::newRow("author descending") << 2 << 2 << QStringList{u"C"_s, u"b"_s, u"a"_s};
    }
    void sortOrder()
    {
        QFETCH(int, column);
        QFETCH(int, clicks);
        QFETCH(QStringList, expected);
        EditorDocument document;
        fill(document, {{"banana", "b"}, {"Apple", ""}, {"", "a"}, {"cherry", "C"}, {" zeta", ""}});
        // Sorting after each click means that the second and third sorts start from slots already
        // in order, not from the filled-in order.
        for (int i = 0; i < clicks; ++i) {
            document.headerClick(column);
            document.sortSlots();
        }
        // The slots with a key come first in order; every other slot (empty key) after them.
        QCOMPARE(keysOf(document, int(expected.size()), column == 2), expected);
        // For the text column this is everything after the first 4 slots, for the author column
        // everything after the first 3. One key left among the blanks fails the check.
        const QStringList rest = keysOf(document, SlotCount, column == 2).mid(expected.size());
        QVERIFY(std::all_of(rest.begin(), rest.end(), [](const QString& key) { return key.isEmpty(); }));
        // The sort must neither lose nor duplicate a slot. Four texts are still filled, and the
        // authors "b", "a" and "C" joined together still make 3 characters, whichever column was
        // sorted.
        QCOMPARE(document.CountFilled(), 4);
        QCOMPARE(keysOf(document, SlotCount, true).join(QString()).size(), 3);
    }

    void emptyKeysLastInBothDirections()
    {
        EditorDocument document;
        document.headerClick(2);
        ArchiveEntry withAuthor("t", "Zeno"), without("t", "");
        QVERIFY(document.CompareSlots(withAuthor, without) < 0);
        QVERIFY(document.CompareSlots(without, withAuthor) > 0);
        QCOMPARE(document.CompareSlots(without, without), 0);
        // The second click turns the order to descending, yet the entry with an author must still
        // compare as smaller. Simply negating the ascending result would bring the thousands of
        // empty slots to the top of the list.
        document.headerClick(2);
        QVERIFY(!document.sortState().SortAscending);
        QVERIFY(document.CompareSlots(withAuthor, without) < 0);
        // Names that differ only in case compare as equal, so neither direction puts one before
        // the other.
        ArchiveEntry lower("t", "seneca"), upper("t", "SENECA");
        QCOMPARE(document.CompareSlots(lower, upper), 0);
    }

    void switchingColumnStartsAscending()
    {
        EditorDocument document;
        document.headerClick(1);
        document.headerClick(1);
        QVERIFY(!document.sortState().SortAscending);
        // Column 1 was left descending. Moving to column 2 must not inherit that direction.
        document.headerClick(2);
        QCOMPARE(document.sortState().SortColumn, 2);
        QVERIFY(document.sortState().SortAscending);
        document.headerClick(0); // "N." is not a sort column
        QCOMPARE(document.sortState().SortColumn, 2);
    }

    void sortMovesSlotsNotCopies()
    {
        EditorDocument document;
        fill(document, {{"b", ""}, {"a", ""}});
        // The address is taken before the sort and must be what slot(0) returns after it. A
        // pointer to an entry therefore follows that entry through a sort, while its slot number
        // may change.
        const ArchiveEntry* a = &document.slot(1);
        document.headerClick(1);
        document.sortSlots();
        QCOMPARE(&document.slot(0), a);
    }

    void packingEntriesAreTrimmedAndTooLongRowsNamed()
    {
        EditorDocument document;
        document.slot(1).Text.assign("  spazi  ");
        document.slot(1).Author.assign(" autore ");
        document.slot(49).Text.assign("senza autore");
        // 255 characters as typed, but 253 once the two trailing spaces are gone, which is the
        // longest text an archive takes. Measuring before trimming would wrongly report this row.
        const std::string fitsOnceTrimmed = std::string(253, 'x') + "  ";
        const std::string tooLongText(254, 'x');
        // A slot holds up to 36 author characters, but 35 are already too many for an archive. A
        // row can thus be fine in the editor and still be refused when packing.
        const std::string tooLongAuthor(35, 'y');
        const std::string longestAuthor(36, 'y');
        document.slot(3999).Text.assign(fitsOnceTrimmed);
        document.slot(4000).Text.assign(tooLongText);
        document.slot(4001).Text.assign("t");
        document.slot(4001).Author.assign(tooLongAuthor);
        document.slot(4002).Author.assign(longestAuthor); // not filled: never packed
        const std::vector<PlainEntry> entries = document.entriesToPack();
        // Slots 1, 49, 3999, 4000 and 4001 have a text, so five entries come back in slot order.
        // The two that are too long are among them: entriesToPack() does not filter, so a caller
        // must also consult rowsTooLongToPack().
        QCOMPARE(entries.size(), std::size_t(5));
        QCOMPARE(entries[0].text, std::string("spazi"));
        QCOMPARE(entries[0].author, std::string("autore"));
        QCOMPARE(entries[1].author, std::string());
        // Rows are numbered from 1 as the user sees them, so slots 4000 and 4001 are reported as
        // 4001 and 4002.
        QCOMPARE(document.rowsTooLongToPack(), (std::vector<int>{4001, 4002}));
    }

    void describeRowsNamesFirstFewAndTotal()
    {
        QCOMPARE(describeRows({7}), u"riga 7"_s);
        QCOMPARE(describeRows({2, 9}), u"righe 2, 9 (2 in tutto)"_s);
        // At most five rows are named and the rest are counted: 7 rows give five numbers, "altre
        // 2" and the total 7. One row alone gets the singular and no total.
        QCOMPARE(describeRows({1, 2, 3, 4, 5, 6, 7}), u"righe 1, 2, 3, 4, 5 e altre 2 (7 in tutto)"_s);
    }

    void loadingMessageRoundsHalvesToEven_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("message");
        QTest::newRow("first") << 0 << 5000 << u"Caricamento....0%"_s;
        QTest::newRow("half down to even") << 1 << 200 << u"Caricamento....0%"_s; // 0.5
        QTest::newRow("half up to even") << 3 << 200 << u"Caricamento....2%"_s; // 1.5
        QTest::newRow("two and a half") << 5 << 200 << u"Caricamento....2%"_s; // 2.5
        QTest::newRow("last of 5000") << 4999 << 5000 << u"Caricamento....100%"_s; // 99.98
        // The percentage is index * 100 / total with the index counted from 0. The last of 3 is 2
        // * 100 / 3 = 66.67, shown as 67, so a short load ends below 100%.
        QTest::newRow("last of 3") << 2 << 3 << u"Caricamento....67%"_s;
    }
    void loadingMessageRoundsHalvesToEven()
    {
        QFETCH(int, index);
        QFETCH(int, total);
        QFETCH(QString, message);
        QCOMPARE(loadingMessage(index, total), message);
    }

    // Each verb tells the views which rows changed, the filled count when it
    // changed and the sort when it changed; the list model passes rows on.
    void verbsAnnounceTheirChanges()
    {
        EditorDocument document;
        SlotListModel model(document);
        QSignalSpy rows(&document, &EditorDocument::rowsChanged);
        QSignalSpy count(&document, &EditorDocument::filledCountChanged);
        QSignalSpy sort(&document, &EditorDocument::sortChanged);
        QSignalSpy shown(&model, &QAbstractItemModel::dataChanged);

        document.setText(7, "Carpe diem");
        // Taking each signal out of its spy leaves it empty, so the next check sees only what the
        // next verb sent.
        QCOMPARE(rows.takeFirst(), (QVariantList{7, 7}));
        QCOMPARE(count.takeFirst(), QVariantList{1});
        QCOMPARE(shown.takeFirst().at(0).toModelIndex().row(), 7);
        document.setAuthor(7, "Orazio");
        QCOMPARE(rows.takeFirst(), (QVariantList{7, 7}));
        QVERIFY(count.isEmpty()); // still one filled row

        document.sortBy(AuthorColumn);
        QCOMPARE(rows.takeFirst(), (QVariantList{0, SlotCount - 1}));
        QCOMPARE(sort.size(), 1);
        // Row 7 was the only one with an author, so sorting by author brings it to slot 0. The
        // clearRow(0) below relies on this to empty the one filled row.
        QCOMPARE(document.slot(0).Text.str(), std::string("Carpe diem"));
        document.sortBy(NumberColumn); // the row number sorts nothing
        QCOMPARE(sort.size(), 1);
        QVERIFY(rows.isEmpty());

        document.clearRow(0);
        QCOMPARE(rows.takeFirst(), (QVariantList{0, 0}));
        QCOMPARE(count.takeFirst(), QVariantList{0});
        document.setText(3, "x");
        document.resetSlots();
        // setText(3) has just queued signals of its own, so the ones from resetSlots() are taken
        // from the end.
        QCOMPARE(rows.takeLast(), (QVariantList{0, SlotCount - 1}));
        QCOMPARE(count.takeLast(), QVariantList{0});
    }

    void proposedArchiveName_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("archive");
        // A document without a name still gives a name, made of the extension alone.
        QTest::newRow("start-up") << u""_s << u".pak"_s;
        QTest::newRow("new") << u"/opt/vl/Senza nome.txt"_s << u"/opt/vl/Senza nome.pak"_s;
        QTest::newRow("last dot") << u"/d/a.b.txt"_s << u"/d/a.b.pak"_s;
        // Only a dot in the file name starts an extension. The one in the folder "d.x" must stay,
        // or the archive would land in another place.
        QTest::newRow("no dot in name") << u"/d.x/raccolta"_s << u"/d.x/raccolta.pak"_s;
        QTest::newRow("archive") << u"/d/r.pak"_s << u"/d/r.pak"_s;
    }
    void proposedArchiveName()
    {
        QFETCH(QString, document);
        QFETCH(QString, archive);
        QCOMPARE(pakFileNameFor(document), archive);
    }

    void dateTimeValueCountsDaysSince1899()
    {
        QCOMPARE(toDateTimeValue(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
        // Whole days are counted from 30 December 1899 and the time is the fraction of a day: 18
        // of 24 hours is .75.
        QCOMPARE(toDateTimeValue(QDateTime(QDate(2000, 1, 1), QTime(18, 0))), 36526.75);
    }

    void modelShowsSlotsInFixedRows()
    {
        EditorDocument document;
        SlotListModel model(document);
        // The tester watches the model as long as it lives, so the signals sent by refreshRow()
        // and refreshAll() below are checked for consistency as well.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), SlotCount);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), u"N."_s);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), u"Velarium"_s);
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), u"Autore"_s);

        document.slot(1).Text.assign("Perch\xe8 no");
        document.slot(1).Author.assign("Anonimo");
        model.refreshRow(1);
        // The first column is the row number from 1, so model row 1 reads "2".
        QCOMPARE(model.index(1, 0).data().toString(), u"2"_s);
        QCOMPARE(model.index(1, 1).data().toString(), u"Perchè no"_s);
        QCOMPARE(model.index(1, 2).data().toString(), u"Anonimo"_s);
        QCOMPARE(model.index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 223));
        QCOMPARE(model.index(2, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
        model.refreshAll();
        // The list only shows the slots; a cell must not open an editor of its own.
        QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
    }

    void everyWindows1252ByteShowsAsItsCharacter()
    {
        std::string all;
        // The counter is an int because a char could not reach 256 and the loop would not end.
        // Zero is left out; the other 255 byte values must all decode as fromCp1252() decodes
        // them.
        for (int byte = 1; byte < 256; ++byte)
            all += char(byte);
        QCOMPARE(slotString(all), fromCp1252(all));
    }
};

EDITOR_TEST_MAIN(TestEditorDocument)
#include "tst_editor_document.moc"
