/*
 * Stores objects of different classes in a stream, each as a length byte, a class name and the
 * data its store routine writes, and keeps them in a growable array of pointers. The registry ties
 * each name to its factory, load and store routines, so a class must be registered before
 * ReadObject or WriteObject meets it. ObjectList puts an ownership byte and a count in front of
 * its items and checks the count before it reads them. The file methods run the same stream
 * methods over a buffered reader and an atomic writer.
 */
#include "object_container.h"

#include "atomic_file.h"
#include "byte_stream.h"
#include "errors.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kMaxClassName = 63;

// Orders names for the binary searches in findRegistration and RegisterObjectClass; both must use
// this same order or look-ups miss. When one name is the start of the other, the shorter comes
// first: "List" before "ListItem".
int compareNoCase(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
        const int ca = fold(static_cast<unsigned char>(a[i]));
        const int cb = fold(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Sorted by class name without regard to case; owns its records for the life of the process.
std::vector<std::unique_ptr<ClassRegistration>>& registry()
{
    // The records sit behind unique_ptr, so a pointer handed out by FindRegistration stays valid
    // when a later registration makes the vector grow or shift.
    static std::vector<std::unique_ptr<ClassRegistration>> records;
    return records;
}

const ClassRegistration* findRegistration(std::string_view name)
{
    // Cut to the length WriteObject stores, so a full name and its stored form find the same
    // record.
    name = name.substr(0, std::min(name.size(), kMaxClassName));
    const auto& records = registry();
    const auto it = std::lower_bound(records.begin(), records.end(), name,
        [](const auto& rec, std::string_view key) { return compareNoCase(rec->className, key) < 0; });
    if (it != records.end() && compareNoCase((*it)->className, name) == 0)
        return it->get();
    return nullptr;
}

std::unique_ptr<StoredObject> readRegisteredObject(std::string_view name, TStream& stream)
{
    const ClassRegistration* rec = findRegistration(name);
    if (!rec)
        throw EClassNotFound("Class <" + std::string(name) + "> not registered");
    std::unique_ptr<StoredObject> object = rec->create();
    rec->load(*object, stream);
    return object;
}

} // namespace

void RegisterObjectClass(LoadRoutine load, StoreRoutine store, const std::string& className, ObjectFactory create)
{
    auto& records = registry();
    const auto it = std::lower_bound(records.begin(), records.end(), className,
        [](const auto& rec, const std::string& key) { return compareNoCase(rec->className, key) < 0; });
    // A second registration under the same name, whatever its case, is ignored and the first stays
    // in force.
    if (it != records.end() && compareNoCase((*it)->className, className) == 0)
        return;
    records.insert(it,
        std::make_unique<ClassRegistration>(
            ClassRegistration{className, std::move(create), std::move(load), std::move(store)}));
}

// Returns nullptr for an unknown name, where CreateRegistered throws.
const ClassRegistration* FindRegistration(const std::string& name)
{
    return findRegistration(name);
}

std::pair<std::unique_ptr<StoredObject>, LoadRoutine> CreateRegistered(const std::string& name)
{
    const ClassRegistration* rec = findRegistration(name);
    if (!rec)
        throw EClassNotFound("Class <" + name + "> not registered");
    // The object is fresh and not loaded yet: the caller runs the returned routine on it.
    return {rec->create(), rec->load};
}

std::unique_ptr<StoredObject> ReadObject(TStream& stream)
{
    // One byte holds at most 255, so the name fits the buffer.
    const std::uint8_t length = stream.readU8();
    char name[256];
    // The whole stored name is read, so the stream stays in step even past 63 characters.
    stream.ReadBuffer(name, length);
    return readRegisteredObject(std::string_view(name, length), stream);
}

void WriteObject(const StoredObject* object, TStream& stream)
{
    if (!object)
        throw EClassNotFound("Nil Source Class!");
    std::string name = object->ClassName();
    if (name.size() > kMaxClassName)
        name.resize(kMaxClassName);
    // Looked up before the first byte is written, so an unregistered class leaves the stream as it
    // was.
    const ClassRegistration* rec = findRegistration(name);
    if (!rec)
        throw EClassNotFound("Source Class <" + name + "> not registered");
    stream.writeU8(static_cast<std::uint8_t>(name.size()));
    stream.WriteBuffer(name.data(), name.size());
    rec->store(*object, stream);
}

ObjectList::ObjectList() = default;

ObjectList::~ObjectList()
{
    FreeAll();
    Clear();
}

void ObjectList::Error(long long value) const
{
    throw EListError::indexOutOfBounds(value);
}

void ObjectList::Grow()
{
    // The capacity goes 0, 4, 8, 16, 32, 48 and from there in steps of 16.
    const std::int32_t delta = m_capacity > 8 ? 16 : (m_capacity > 4 ? 8 : 4);
    SetCapacity(m_capacity + delta);
}

void ObjectList::Put(std::int32_t index, StoredObject* item)
{
    if (index < 0 || index >= m_count)
        Error(index);
    // The pointer that was there is overwritten, not deleted, even when the list owns its items.
    m_items[index] = item;
}

void ObjectList::FreeItem(StoredObject* item)
{
    if (m_ownsItems)
        delete item;
}

std::int32_t ObjectList::Add(StoredObject* item)
{
    if (m_count == m_capacity)
        Grow();
    m_items[m_count] = item;
    return m_count++;
}

// Forgets the pointers without deleting the objects; FreeAll deletes them first when the list owns
// them.
void ObjectList::Clear()
{
    SetCount(0);
    SetCapacity(0);
}

std::int32_t ObjectList::IndexOf(const StoredObject* item) const
{
    for (std::int32_t i = 0; i < m_count; ++i)
        if (m_items[i] == item)
            return i;
    return -1;
}

void ObjectList::Insert(std::int32_t index, StoredObject* item)
{
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > m_count)
        Error(index);
    if (m_count == m_capacity)
        Grow();
    // Copies from the back, since the ranges overlap and a forward copy would overwrite items not
    // yet moved.
    std::copy_backward(m_items.get() + index, m_items.get() + m_count, m_items.get() + m_count + 1);
    m_items[index] = item;
    ++m_count;
}

std::unique_ptr<StoredObject> ObjectList::readItem(TStream& stream)
{
    return ReadObject(stream);
}

void ObjectList::appendLoadedItem(std::unique_ptr<StoredObject> item)
{
    // Released only after Add has succeeded: if growing the array throws, the unique_ptr still
    // deletes the item.
    Add(item.get());
    item.release();
}

void ObjectList::LoadFromStream(TStream& stream)
{
    m_ownsItems = stream.readU8() != 0;
    const std::int32_t n = stream.readI32();
    checkStoredCount(n);
    // Sized once from the stored count, so a count past the limit fails before any item is read.
    const long long needed = static_cast<long long>(m_count) + n;
    if (n > 0 && needed > MaxCapacity)
        Error(needed);
    // A count the rest of the stream cannot hold is a damaged file: refused before
    // anything is allocated for it (it would fail as a short read anyway).
    const std::optional<std::uint64_t> left = stream.BytesLeft();
    // With a minimum size of 2, a count of 1000 needs at least 2000 bytes left. A stream that
    // cannot tell its rest skips this check.
    if (n > 0 && left && static_cast<std::uint64_t>(n) * minimumItemSize() > *left)
        throw EReadError();
    if (static_cast<long long>(m_capacity) < needed)
        SetCapacity(static_cast<std::int32_t>(needed));
    for (std::int32_t i = 0; i < n; ++i)
        appendLoadedItem(readItem(stream));
}

void ObjectList::SaveToStream(TStream& stream) const
{
    stream.writeU8(m_ownsItems ? 1 : 0);
    stream.writeI32(m_count);
    // An empty slot, as SetCount leaves when it grows the list, makes WriteObject throw.
    for (std::int32_t i = 0; i < m_count; ++i)
        WriteObject(m_items[i], stream);
}

StoredObject* ObjectList::First() const
{
    // On an empty list this throws for index 0, and Last throws for index -1.
    return Get(0);
}

StoredObject* ObjectList::Last() const
{
    return Get(m_count - 1);
}

StoredObject* ObjectList::Neighbour(const StoredObject* item, bool forward) const
{
    // Without an item the walk starts at the first or last one; stepping past either end gives
    // nullptr, which ends it.
    if (!item)
        return forward ? First() : Last();
    std::int32_t i = IndexOf(item);
    if (i < 0)
        throw EListError("tObject " + item->ClassName() + " not in item list");
    i += forward ? 1 : -1;
    if (i < 0 || i >= m_count)
        return nullptr;
    return m_items[i];
}

void ObjectList::FreeAll()
{
    for (std::int32_t i = 0; i < m_count; ++i)
        FreeItem(m_items[i]);
    Clear();
}

StoredObject* ObjectList::Get(std::int32_t index) const
{
    if (index < 0 || index >= m_count)
        Error(index);
    return m_items[index];
}

void ObjectList::SetCapacity(std::int32_t n)
{
    if (n == m_capacity)
        return;
    // The count is never negative, so the first test refuses negative sizes too.
    if (n < m_count || n > MaxCapacity)
        Error(n);
    std::unique_ptr<StoredObject*[]> items;
    if (n > 0) {
        items = std::make_unique<StoredObject*[]>(static_cast<std::size_t>(n));
        std::copy_n(m_items.get(), m_count, items.get());
    }
    // The old array is let go only after the new one is allocated and filled, so a failed
    // allocation leaves the list unchanged.
    m_items = std::move(items);
    m_capacity = n;
}

void ObjectList::SetCount(std::int32_t n)
{
    if (n < 0 || n > MaxCapacity)
        Error(n);
    if (n > m_capacity)
        SetCapacity(n);
    // Slots past the count can still hold pointers from before the list shrank, so they are
    // cleared before they count as items.
    for (std::int32_t i = m_count; i < n; ++i)
        m_items[i] = nullptr;
    m_count = n;
}

namespace {

// Reads a file through one small buffer that stays in the cache, so a large
// archive costs little more than reading its bytes.
class BufferedFileReader : public TStream
{
public:
    explicit BufferedFileReader(const std::string& path)
        : m_file(path, TFileStream::Mode::OpenRead)
    {
        // Taking the buffer leaves the thread's slot empty, so a second reader open at the same
        // time allocates its own. On destruction the first to finish refills the slot and the
        // other frees its buffer.
        m_buffer = std::move(spareBuffer());
        if (!m_buffer)
            m_buffer.reset(new std::uint8_t[kBufferSize]);
    }
    ~BufferedFileReader() override
    {
        if (!spareBuffer())
            spareBuffer() = std::move(m_buffer);
    }
    BufferedFileReader(const BufferedFileReader&) = delete;
    BufferedFileReader& operator=(const BufferedFileReader&) = delete;

    std::size_t Read(void* buffer, std::size_t count) override
    {
        auto* out = static_cast<std::uint8_t*>(buffer);
        std::size_t done = 0;
        while (done < count) {
            if (m_position == m_end && !refill())
                break;
            const std::size_t n = std::min(count - done, m_end - m_position);
            std::memcpy(out + done, m_buffer.get() + m_position, n);
            m_position += n;
            done += n;
        }
        return done;
    }

    std::size_t Write(const void*, std::size_t) override { return 0; }

    std::optional<std::uint64_t> BytesLeft() const override
    {
        const std::optional<std::uint64_t> inFile = m_file.BytesLeft();
        if (!inFile)
            return std::nullopt;
        // Bytes already buffered but not yet consumed count as left; without them LoadFromStream
        // would refuse the valid count of a small file that is wholly in the buffer.
        return *inFile + (m_end - m_position);
    }

    const std::uint8_t* ReadInPlace(std::size_t count) override
    {
        // Gives a pointer into the buffer instead of a copy, good only until a later read refills
        // or shifts the buffer. A count above the buffer size gives nullptr and consumes nothing.
        if (m_end - m_position < count) {
            if (count > kBufferSize)
                return nullptr;
            // Move the unread rest to the front and top the buffer up behind it.
            std::memmove(m_buffer.get(), m_buffer.get() + m_position, m_end - m_position);
            m_end -= m_position;
            m_position = 0;
            while (m_end < count) {
                const std::size_t n = m_file.Read(m_buffer.get() + m_end, kBufferSize - m_end);
                // The file ended too early. The bytes gathered so far stay unread in the buffer,
                // so Read can still deliver them.
                if (n == 0)
                    return nullptr;
                m_end += n;
            }
        }
        const std::uint8_t* bytes = m_buffer.get() + m_position;
        m_position += count;
        return bytes;
    }

private:
    bool refill()
    {
        m_position = 0;
        m_end = m_file.Read(m_buffer.get(), kBufferSize);
        return m_end > 0;
    }

    // One buffer per thread, kept between reads: a buffer this large would otherwise
    // be fresh memory from the system, page faults included, at every read.
    static std::unique_ptr<std::uint8_t[]>& spareBuffer()
    {
        thread_local std::unique_ptr<std::uint8_t[]> buffer;
        return buffer;
    }

    static constexpr std::size_t kBufferSize = 128 * 1024;
    TFileStream m_file;
    std::unique_ptr<std::uint8_t[]> m_buffer;
    std::size_t m_position = 0;
    std::size_t m_end = 0;
};

} // namespace

void ObjectList::LoadFromFile(const std::string& fileName)
{
    BufferedFileReader stream(fileName);
    LoadFromStream(stream);
}

void ObjectList::SaveToFile(const std::string& fileName) const
{
    writeFileAtomically(fileName, [this](TStream& stream) { SaveToStream(stream); });
}
