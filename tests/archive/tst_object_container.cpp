/*
 * Checks a list of polymorphic objects that is saved to a byte stream and rebuilt through a
 * registry of class names. A saved list is one byte for the ownership flag, a 32-bit little-endian
 * count, then one record per item: name length, name, and whatever the class's writer puts out.
 * Loading looks up each name, lets the registered factory make an object and its reader fill it.
 * The classes are registered once before the first test, and registrations made inside a test stay
 * for the later ones. After each test the number of living test items must be back at zero.
 */
#include "byte_stream.h"
#include "object_container.h"
#include "test_support.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A registered item that counts its living instances, so ownership shows.
class TTestItem : public StoredObject
{
public:
    // Shared by all instances. cleanup() compares it with zero, so both a leaked item and one
    // deleted twice show up there.
    static inline int alive = 0;
    TTestItem() { ++alive; }
    explicit TTestItem(std::int32_t v)
        : value(v)
    {
        ++alive;
    }
    ~TTestItem() override { --alive; }
    std::string ClassName() const override { return "TTestItem"; }
    std::int32_t value = 0;
};

// Left out of registerTestClasses() on purpose: saving it or creating it by name has to fail.
class TUnregistered : public StoredObject
{
public:
    std::string ClassName() const override { return "TUnregistered"; }
};

// Each registration joins a reader, a writer, a name and a factory. The casts are unchecked, so
// the factory given with a name has to make exactly the type that its reader and writer cast to.
void registerTestClasses()
{
    RegisterObjectClass([](StoredObject& o, TStream& s) { static_cast<TTestItem&>(o).value = s.readI32(); },
        [](const StoredObject& o, TStream& s) { s.writeI32(static_cast<const TTestItem&>(o).value); }, "TTestItem",
        [] { return std::make_unique<TTestItem>(); });
    // Lists travel inside lists.
    RegisterObjectClass([](StoredObject& o, TStream& s) { static_cast<ObjectList&>(o).LoadFromStream(s); },
        [](const StoredObject& o, TStream& s) { static_cast<const ObjectList&>(o).SaveToStream(s); }, "TObjectList",
        [] { return std::make_unique<ObjectList>(); });
}

// The cast is unchecked: the slot must hold a TTestItem, neither null nor a nested list.
std::int32_t valueAt(const ObjectList& list, std::int32_t i)
{
    return static_cast<TTestItem*>(list.Get(i))->value;
}

QByteArray saved(const ObjectList& list)
{
    TMemoryStream stream;
    list.SaveToStream(stream);
    return qbytes(stream.bytes());
}

TMemoryStream streamOf(const QByteArray& bytes)
{
    return TMemoryStream(
        reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}

QByteArray i32(std::int32_t v)
{
    TMemoryStream s;
    s.writeI32(v);
    return qbytes(s.bytes());
}

// Builds a record by hand, apart from the code under test. The length takes one byte, so
// "TTestItem" with its value makes 1 + 9 + 4 = 14 bytes.
QByteArray itemRecord(const QByteArray& name, std::int32_t value)
{
    return char(name.size()) + name + i32(value);
}

// A device that takes `room` bytes and then no more.
class FullDevice : public TStream
{
public:
    explicit FullDevice(std::size_t room)
        : m_room(room)
    { }
    std::size_t Read(void*, std::size_t) override { return 0; }
    // Running out of room is told by a short count, not by an exception; turning that into an
    // error is left to the caller.
    std::size_t Write(const void*, std::size_t count) override
    {
        const std::size_t taken = std::min(count, m_room);
        m_room -= taken;
        return taken;
    }

private:
    std::size_t m_room;
};

} // namespace

class TestObjectContainer : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test. The tests that save or load items depend on it.
    void initTestCase() { registerTestClasses(); }
    // Runs after each test function and each data row, when the locals of the test are already
    // destroyed.
    void cleanup() { QCOMPARE(TTestItem::alive, 0); }

    void emptyListSavesFiveBytes()
    {
        ObjectList list;
        // The length is given because the text holds zero bytes; without it the array would end at
        // the first one. The leading 1 shows that a new list owns its items.
        QCOMPARE(saved(list), QByteArray("\x01\x00\x00\x00\x00", 5));
        QCOMPARE(list.Capacity(), 0);
    }

    void growthStepsAndLimit()
    {
        ObjectList list;
        QList<int> capacities;
        // Records the capacity only when it changes. The steps are 4 from empty, 4 more, then 8,
        // then 16 each time: 4, 8, 16, 32, 48, 64, 80. Null items serve here, as only the array
        // matters.
        for (int i = 0; i < 70; ++i) {
            list.Add(nullptr);
            if (capacities.isEmpty() || capacities.last() != list.Capacity())
                capacities << list.Capacity();
        }
        QCOMPARE(capacities, (QList<int>{4, 8, 16, 32, 48, 64, 80}));

        // 65520 is 4095 * 16, the last full step below the limit of 65534. One more Add would grow
        // to 65536, and the message names that capacity, not an index. The refused Add leaves the
        // count alone.
        while (list.Count() < 65520)
            list.Add(nullptr);
        QCOMPARE(list.Capacity(), 65520);
        QCOMPARE(thrownText<EListError>([&] { list.Add(nullptr); }), QByteArray("List index out of bounds (65536)"));
        QCOMPARE(list.Count(), 65520);

        // Asked for directly, the capacity can still reach the limit itself, which growth in steps
        // of 16 skips.
        list.SetCapacity(65534);
        QCOMPARE(list.Capacity(), 65534);
        QCOMPARE(
            thrownText<EListError>([&] { list.SetCapacity(65535); }), QByteArray("List index out of bounds (65535)"));
    }

    // The operation numbers are the case labels in rangeErrors(), so the two have to be changed
    // together. The number in a message is the refused value, be it an index, a count or a
    // capacity.
    void rangeErrors_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QByteArray>("message");
        // The list holds three items.
        QTest::newRow("Get(-1)") << 0 << QByteArray("List index out of bounds (-1)");
        QTest::newRow("Get(Count)") << 1 << QByteArray("List index out of bounds (3)");
        QTest::newRow("Put(Count)") << 2 << QByteArray("List index out of bounds (3)");
        // Insert at 3, the count, is allowed and appends, so 4 is the first index refused.
        QTest::newRow("Insert(Count+1)") << 3 << QByteArray("List index out of bounds (4)");
        QTest::newRow("Insert(-1)") << 4 << QByteArray("List index out of bounds (-1)");
        QTest::newRow("SetCount(-1)") << 5 << QByteArray("List index out of bounds (-1)");
        QTest::newRow("SetCount(65535)") << 6 << QByteArray("List index out of bounds (65535)");
        // Capacity 2 cannot hold the three items, and the list does not drop one to fit.
        QTest::newRow("SetCapacity below Count") << 7 << QByteArray("List index out of bounds (2)");
    }

    void rangeErrors()
    {
        QFETCH(int, operation);
        QFETCH(QByteArray, message);
        ObjectList list;
        TTestItem a(1), b(2), c(3);
        // The items live on the stack, so the list must not own them: its destructor would delete
        // them.
        list.SetOwnsItems(false);
        list.Add(&a);
        list.Add(&b);
        list.Add(&c);
        const QByteArray text = thrownText<EListError>([&] {
            switch (operation) {
            case 0:
                list.Get(-1);
                break;
            case 1:
                list.Get(3);
                break;
            case 2:
                list.Put(3, &a);
                break;
            case 3:
                list.Insert(4, &a);
                break;
            case 4:
                list.Insert(-1, &a);
                break;
            case 5:
                list.SetCount(-1);
                break;
            case 6:
                list.SetCount(65535);
                break;
            case 7:
                list.SetCapacity(2);
                break;
            }
        });
        QCOMPARE(text, message);
        // A refused call leaves the list as it was.
        QCOMPARE(list.Count(), 3);
    }

    void firstAndLastOnEmptyList()
    {
        ObjectList list;
        QCOMPARE(thrownText<EListError>([&] { list.First(); }), QByteArray("List index out of bounds (0)"));
        // The last index is the count minus one, which is -1 for an empty list, hence the number
        // in the text.
        QCOMPARE(thrownText<EListError>([&] { list.Last(); }), QByteArray("List index out of bounds (-1)"));
        QCOMPARE(
            thrownText<EListError>([&] { list.Neighbour(nullptr, true); }), QByteArray("List index out of bounds (0)"));
    }

    void insertPutSetCount()
    {
        ObjectList list;
        list.SetOwnsItems(false);
        TTestItem a(1), b(2), c(3), d(4);
        // The list goes from a to a, c and then to a, b, c: an insert moves the later items up.
        list.Insert(0, &a);
        list.Insert(1, &c); // Insert(Count) appends
        list.Insert(1, &b);
        QCOMPARE(list.IndexOf(&a), 0);
        QCOMPARE(list.IndexOf(&b), 1);
        QCOMPARE(list.IndexOf(&c), 2);
        QCOMPARE(list.IndexOf(&d), -1);
        // Put replaces the slot and moves nothing, so the order is now d, b, c.
        list.Put(0, &d);
        QCOMPARE(list.First(), &d);
        QCOMPARE(list.Last(), &c);

        // Growing the count fills the new slots, 3 to 5 here, with null.
        list.SetCount(6);
        QCOMPARE(list.Count(), 6);
        QCOMPARE(list.Get(3), nullptr);
        QCOMPARE(list.Get(5), nullptr);
        list.SetCount(1);
        QCOMPARE(list.Count(), 1);
        QCOMPARE(TTestItem::alive, 4); // shrinking drops references only
    }

    void neighbour()
    {
        ObjectList list;
        list.SetOwnsItems(false);
        TTestItem a(1), b(2), c(3), stranger(9);
        list.Add(&a);
        list.Add(&b);
        list.Add(&c);
        // A null start means coming from outside the list: forward gives the first item, backward
        // the last.
        QCOMPARE(list.Neighbour(nullptr, true), &a);
        QCOMPARE(list.Neighbour(nullptr, false), &c);
        QCOMPARE(list.Neighbour(&b, true), &c);
        QCOMPARE(list.Neighbour(&b, false), &a);
        // Running off either end gives null, while a start that is not in the list is an error,
        // not null.
        QCOMPARE(list.Neighbour(&c, true), nullptr);
        QCOMPARE(list.Neighbour(&a, false), nullptr);
        QCOMPARE(thrownText<EListError>([&] { list.Neighbour(&stranger, true); }),
            QByteArray("tObject TTestItem not in item list"));
    }

    void ownership()
    {
        {
            ObjectList list;
            list.Add(new TTestItem(1));
            list.Add(new TTestItem(2));
            QCOMPARE(TTestItem::alive, 2);
        }
        QCOMPARE(TTestItem::alive, 0);

        // Kept by the test, since this item has to outlive the list.
        TTestItem* kept = new TTestItem(1);
        {
            ObjectList list;
            list.Add(kept);
            list.Clear(); // Clear never destroys, even for an owning list
            QCOMPARE(list.Count(), 0);
            QCOMPARE(list.Capacity(), 0);
            QCOMPARE(TTestItem::alive, 1);
            list.Add(kept);
            // The flag counts when the list is destroyed, so it can still be cleared after the
            // item was added.
            list.SetOwnsItems(false);
        }
        QCOMPARE(TTestItem::alive, 1);
        // No list owns the item any more, so the test has to delete it.
        delete kept;
    }

    void roundTripAppendsAfterExistingItems()
    {
        ObjectList source;
        source.Add(new TTestItem(10));
        source.Add(new TTestItem(-20));
        const QByteArray bytes = saved(source);
        QCOMPARE(
            bytes, QByteArray("\x01\x02\x00\x00\x00", 5) + itemRecord("TTestItem", 10) + itemRecord("TTestItem", -20));

        ObjectList target;
        // Loading does not clear the list: the item already held stays at index 0 and the stored
        // ones follow it.
        target.Add(new TTestItem(1));
        TMemoryStream stream = streamOf(bytes);
        target.LoadFromStream(stream);
        QCOMPARE(target.Count(), 3);
        QCOMPARE(valueAt(target, 0), 1);
        QCOMPARE(valueAt(target, 1), 10);
        QCOMPARE(valueAt(target, 2), -20);
        // The load stops right after the last record, so something else could follow in the same
        // stream.
        QCOMPARE(stream.position(), static_cast<std::size_t>(bytes.size()));
    }

    void loadSizesArrayOnce()
    {
        ObjectList source;
        for (int i = 0; i < 100; ++i)
            source.Add(new TTestItem(i));
        TMemoryStream stream = streamOf(saved(source));
        ObjectList target;
        target.LoadFromStream(stream);
        // Adding 100 items one by one would end at 112, a multiple of 16. Exactly 100 shows that
        // the array was sized from the stored count.
        QCOMPARE(target.Capacity(), 100);
        QCOMPARE(valueAt(target, 99), 99);
    }

    void storedOwnsFlagReplacesCurrentOne()
    {
        // The first byte is 0, so the list stops owning its items once loaded, although a new list
        // owns them.
        TMemoryStream stream = streamOf(QByteArray("\x00\x01\x00\x00\x00", 5) + itemRecord("TTestItem", 5));
        auto* list = new ObjectList;
        list->LoadFromStream(stream);
        QVERIFY(!list->OwnsItems());
        StoredObject* item = list->Get(0);
        delete list;
        QCOMPARE(TTestItem::alive, 1);
        // Deleting the list has left this item alive, so it is deleted here.
        delete item;
    }

    void countPastLimitFailsBeforeAnyItem_data()
    {
        QTest::addColumn<int>("existing");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("65535 stored") << 0 << 65535 << QByteArray("List index out of bounds (65535)");
        // The limit is checked on the sum: 1 + 65534 = 65535 is one too many, though 65534 alone
        // would fit.
        QTest::newRow("1 held + 65534 stored") << 1 << 65534 << QByteArray("List index out of bounds (65535)");
        QTest::newRow("largest count") << 0 << 0x7fffffff << QByteArray("List index out of bounds (2147483647)");
    }

    void countPastLimitFailsBeforeAnyItem()
    {
        QFETCH(int, existing);
        QFETCH(int, stored);
        QFETCH(QByteArray, message);
        ObjectList list;
        for (int i = 0; i < existing; ++i)
            list.Add(new TTestItem(i));
        TMemoryStream stream = streamOf("\x01" + i32(stored) + itemRecord("TTestItem", 1));
        QCOMPARE(thrownText<EListError>([&] { list.LoadFromStream(stream); }), message);
        QCOMPARE(list.Count(), existing);
        // Position 5 is just past the flag and the count: the record that follows was not touched.
        QCOMPARE(stream.position(), std::size_t{5});
    }

    void negativeCountReadsNothing()
    {
        // A count below zero is taken as an empty list and raises no error.
        TMemoryStream stream = streamOf("\x01" + i32(-3));
        ObjectList list;
        list.LoadFromStream(stream);
        QCOMPARE(list.Count(), 0);
    }

    void failedLoadKeepsItemsReadSoFar()
    {
        QByteArray bytes = "\x01" + i32(3) + itemRecord("TTestItem", 7) + itemRecord("TTestItem", 8);
        // 5 + 14 + 14 = 33 bytes lose two, so the second value has only two of its four bytes
        // left.
        bytes.chop(2); // the second item's value is cut short
        TMemoryStream stream = streamOf(bytes);
        ObjectList list;
        QCOMPARE(thrownText<EReadError>([&] { list.LoadFromStream(stream); }), QByteArray("Stream read error"));
        // The complete item stays in the list. The half-read one is destroyed, or cleanup() would
        // count it.
        QCOMPARE(list.Count(), 1);
        QCOMPARE(valueAt(list, 0), 7);
        // The room made for the stored count of 3 is kept after the failure.
        QCOMPARE(list.Capacity(), 3);
    }

    void unregisteredNameOnRead()
    {
        TMemoryStream stream = streamOf("\x01" + i32(1) + itemRecord("TStranger", 1));
        ObjectList list;
        QCOMPARE(thrownText<EClassNotFound>([&] { list.LoadFromStream(stream); }),
            QByteArray("Class <TStranger> not registered"));
        QCOMPARE(list.Count(), 0);
    }

    void registryIgnoresCaseAndKeepsFirst()
    {
        bool secondFactoryUsed = false;
        // The same name in other letters is a duplicate. It is ignored without an error, and the
        // first reader, factory and spelling stay in force.
        RegisterObjectClass([](StoredObject&, TStream&) {}, [](const StoredObject&, TStream&) {}, "ttestITEM",
            [&] {
                secondFactoryUsed = true;
                return std::make_unique<TTestItem>();
            });
        const ClassRegistration* rec = FindRegistration("TTESTITEM");
        QVERIFY(rec);
        QCOMPARE(qbytes(rec->className), QByteArray("TTestItem"));
        // Reading through any spelling uses the first registration.
        TMemoryStream stream = streamOf(itemRecord("tTeStItEm", 42));
        auto object = ReadObject(stream);
        QCOMPARE(static_cast<TTestItem*>(object.get())->value, 42);
        QVERIFY(!secondFactoryUsed);
        // A name that is only the beginning of a registered one does not match.
        QCOMPARE(FindRegistration("TTestIte"), nullptr);
    }

    void longNamesMatchByFirst63Characters()
    {
        const std::string name63(63, 'N');
        RegisterObjectClass([](StoredObject& o, TStream& s) { static_cast<TTestItem&>(o).value = s.readI32(); },
            [](const StoredObject&, TStream&) {}, name63, [] { return std::make_unique<TTestItem>(); });
        // Beyond 63 characters the rest of a name is not compared, so these 67 find the registered
        // 63.
        QVERIFY(FindRegistration(name63 + "tail"));

        // A stored name of 70 characters is read whole, so the stream stays in step.
        const QByteArray longName = QByteArray(63, 'n') + "SEVENXX";
        // If only 63 characters were taken from the stream, "SEVENXX" would be read as the start
        // of the value, and the second object would be out of step as well.
        TMemoryStream stream = streamOf(itemRecord(longName, 77) + itemRecord("TTestItem", 78));
        auto first = ReadObject(stream);
        auto second = ReadObject(stream);
        QCOMPARE(static_cast<TTestItem*>(first.get())->value, 77);
        QCOMPARE(static_cast<TTestItem*>(second.get())->value, 78);
        QCOMPARE(qbytes(CreateRegistered(longName.toStdString()).first->ClassName()), QByteArray("TTestItem"));
    }

    void writeObjectErrors()
    {
        TMemoryStream stream;
        // This must write nothing, since the same stream is compared byte for byte further down.
        QCOMPARE(thrownText<EClassNotFound>([&] { WriteObject(nullptr, stream); }), QByteArray("Nil Source Class!"));

        ObjectList list;
        list.Add(new TTestItem(1));
        list.Add(new TUnregistered);
        list.Add(new TTestItem(3));
        QCOMPARE(thrownText<EClassNotFound>([&] { list.SaveToStream(stream); }),
            QByteArray("Source Class <TUnregistered> not registered"));
        // The items before it are written; nothing of it is.
        QCOMPARE(qbytes(stream.bytes()), "\x01" + i32(3) + itemRecord("TTestItem", 1));
        QCOMPARE(thrownText<EClassNotFound>([] { CreateRegistered("TUnregistered"); }),
            QByteArray("Class <TUnregistered> not registered"));
    }

    // A stream, not a file, that takes no more: the class library's own text, whole.
    void streamThatTakesNoMoreFailsTheSave()
    {
        ObjectList list;
        list.Add(new TTestItem(1));
        // The five header bytes fit and leave room for two, while the item needs 14.
        FullDevice device(7);
        QCOMPARE(thrownText<EWriteError>([&] { list.SaveToStream(device); }), QByteArray("Stream write error"));
    }

    void listsNest()
    {
        ObjectList outer;
        // The outer list owns the inner one, which owns its two items, so destroying the outer
        // list frees them all.
        auto* inner = new ObjectList;
        inner->Add(new TTestItem(2));
        inner->Add(new TTestItem(3));
        outer.Add(new TTestItem(1));
        outer.Add(inner);
        TMemoryStream stream = streamOf(saved(outer));
        ObjectList copy;
        copy.LoadFromStream(stream);
        QCOMPARE(copy.Count(), 2);
        // Confirms that the record named TObjectList came back as a real list before its items are
        // used.
        auto* innerCopy = dynamic_cast<ObjectList*>(copy.Get(1));
        QVERIFY(innerCopy);
        QCOMPARE(valueAt(*innerCopy, 1), 3);
    }

    void fileRoundTripAndErrors()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"list.bin"_s);
        ObjectList list;
        list.Add(new TTestItem(11));
        list.SaveToFile(stdPath(path));
        // The file holds just the bytes of the stream form, with no header of its own.
        QCOMPARE(readFileBytes(path), saved(list));
        ObjectList copy;
        copy.LoadFromFile(stdPath(path));
        QCOMPARE(valueAt(copy, 0), 11);

        const std::string missing = stdPath(dir.filePath(u"missing.bin"_s));
        QCOMPARE(thrownText<EFOpenError>([&] { copy.LoadFromFile(missing); }),
            QByteArray("Cannot open file ") + missing.c_str());
        const std::string noFolder = stdPath(dir.filePath(u"no/such/list.bin"_s));
        QCOMPARE(thrownText<EFCreateError>([&] { list.SaveToFile(noFolder); }),
            QByteArray("Cannot create file ") + noFolder.c_str());
    }

    void failedSaveLeavesOldFileAndNoLeftovers()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"list.bin"_s);
        QVERIFY(writeFileBytes(path, "previous content"));
        ObjectList list;
        list.Add(new TTestItem(1));
        // The first item can be saved and this one cannot, so the save breaks off midway. Had it
        // written straight into the target, the old content would be gone by then.
        list.Add(new TUnregistered);
        QVERIFY(thrownText<EClassNotFound>([&] { list.SaveToFile(stdPath(path)); }).startsWith("Source Class"));
        QCOMPARE(readFileBytes(path), QByteArray("previous content"));
        // A temporary file left behind would show as a second entry.
        QCOMPARE(folderEntries(dir.path()), QStringList{u"list.bin"_s});
    }

    void directoryInTheWayIsNotReplaced()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(u"target/inside"_s));
        ObjectList list;
        list.Add(new TTestItem(1));
        const std::string target = stdPath(dir.filePath(u"target"_s));
        QCOMPARE(thrownText<EFCreateError>([&] { list.SaveToFile(target); }),
            QByteArray("Cannot create file ") + target.c_str());
        QVERIFY(QFileInfo(dir.filePath(u"target/inside"_s)).isDir());
        // The failed save leaves nothing beside the folder either.
        QCOMPARE(folderEntries(dir.path()), QStringList{u"target"_s});
    }
};

QTEST_GUILESS_MAIN(TestObjectContainer)
#include "tst_object_container.moc"
