#pragma once

// A growable list of object references that streams itself, each item preceded
// by its class name, plus the process-wide class registry that lets a reader
// rebuild items of the right class without knowing them in advance.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class TStream;

// Root of every class that can travel in a container.
class StoredObject
{
public:
    virtual ~StoredObject() = default;
    virtual std::string ClassName() const = 0;
};

using LoadRoutine = std::function<void(StoredObject&, TStream&)>;
using StoreRoutine = std::function<void(const StoredObject&, TStream&)>;
// Makes an empty instance of the registered class: all fields zero, empty or null.
using ObjectFactory = std::function<std::unique_ptr<StoredObject>()>;

struct ClassRegistration
{
    std::string className;
    ObjectFactory create;
    LoadRoutine load;
    StoreRoutine store;
};

// The first registration of a name wins; later ones with the same name in any
// letter case are ignored.
void RegisterObjectClass(LoadRoutine load, StoreRoutine store, const std::string& className, ObjectFactory create);
// Looks the name up by its first 63 characters, without regard to ASCII case.
const ClassRegistration* FindRegistration(const std::string& name);
// EClassNotFound "Class <%s> not registered" when there is no registration.
std::pair<std::unique_ptr<StoredObject>, LoadRoutine> CreateRegistered(const std::string& name);
std::unique_ptr<StoredObject> ReadObject(TStream& stream);
void WriteObject(const StoredObject* object, TStream& stream);

// The class name a plain list is stored under: its spelling is part of the file format.
inline constexpr char kObjectListClassName[] = "TObjectList";

class ObjectList : public StoredObject
{
public:
    static constexpr std::int32_t MaxCapacity = 65534;

    ObjectList();
    ~ObjectList() override;
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    std::string ClassName() const override { return kObjectListClassName; }

    [[noreturn]] virtual void Error(long long value) const;
    virtual void Grow();
    virtual void Put(std::int32_t index, StoredObject* item);
    virtual void FreeItem(StoredObject* item);
    virtual std::int32_t Add(StoredObject* item);
    virtual void Clear();
    virtual std::int32_t IndexOf(const StoredObject* item) const;
    virtual void Insert(std::int32_t index, StoredObject* item);
    virtual void LoadFromStream(TStream& stream);
    virtual void SaveToStream(TStream& stream) const;
    virtual StoredObject* First() const;
    virtual StoredObject* Last() const;
    virtual StoredObject* Neighbour(const StoredObject* item, bool forward) const;

    void FreeAll();
    StoredObject* Get(std::int32_t index) const;
    void SetCapacity(std::int32_t n);
    void SetCount(std::int32_t n);
    std::int32_t Count() const { return m_count; }
    std::int32_t Capacity() const { return m_capacity; }
    bool OwnsItems() const { return m_ownsItems; }
    void SetOwnsItems(bool owns) { m_ownsItems = owns; }

    // Whole-file I/O. SaveToFile replaces the target atomically: on failure the
    // old file is untouched and no partial file remains.
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;

protected:
    // Reads one item record of a container stream; subclasses that accept only
    // some classes check the class name here, before anything is built.
    virtual std::unique_ptr<StoredObject> readItem(TStream& stream);
    // Adds one item read from a container stream; for subclasses that validate each item.
    virtual void appendLoadedItem(std::unique_ptr<StoredObject> item);
    // The fewest bytes one stored item can take (its class name's length byte at least).
    virtual std::size_t minimumItemSize() const { return 1; }
    // Looks at a stored item count before anything is read for it. A plain
    // container takes a negative count as no items; subclasses whose writers
    // never store one refuse it here.
    virtual void checkStoredCount(std::int32_t) const { }

private:
    bool m_ownsItems = true;
    std::unique_ptr<StoredObject*[]> m_items;
    std::int32_t m_count = 0;
    std::int32_t m_capacity = 0;
};
