#include "archive_file.h"

#include "byte_stream.h"
#include "cp1252.h"
#include "day_of_year.h"
#include "errors.h"
#include "file_access.h"
#include "scrambler.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstring>
#include <ctime>
#include <mutex>
#include <type_traits>
#include <vector>

namespace {

EArchiveError lengthError(const char* field, unsigned length, std::size_t capacity)
{
    return EArchiveError(
        FormatText(VL_TEXT("ArchiveTexts", "Archivio danneggiato: il campo %1 dichiara %2 caratteri (massimo %3)"),
            {field, std::to_string(length), std::to_string(capacity)}));
}

EArchiveError foreignItemError(std::string_view className)
{
    return EArchiveError(
        FormatText(VL_TEXT("ArchiveTexts", "Archivio danneggiato: elemento di tipo <%1>"), {std::string(className)}));
}

template <std::size_t N> void putShortString(std::uint8_t*& out, const ShortString<N>& s)
{
    *out++ = s.length;
    std::memcpy(out, s.chars.data(), N);
    out += N;
}

// A length byte past the field's capacity would make readers read past the field.
template <std::size_t N> void getShortString(const std::uint8_t*& in, ShortString<N>& s, const char* field)
{
    const std::uint8_t length = *in++;
    if (length > N)
        throw lengthError(field, length, N);
    s.length = length;
    std::memcpy(s.chars.data(), in, N);
    in += N;
}

// A short string from its stored bytes (length byte first), made without the zero fill.
template <std::size_t N> ShortString<N> shortStringFrom(const std::uint8_t* stored)
{
    static_assert(sizeof(ShortString<N>) == N + 1 && std::is_trivially_copyable_v<ShortString<N>>);
    std::array<std::uint8_t, N + 1> bytes;
    std::memcpy(bytes.data(), stored, N + 1);
    return std::bit_cast<ShortString<N>>(bytes);
}

void putDouble(std::uint8_t*& out, double value)
{
    auto u = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        *out++ = static_cast<std::uint8_t>(u);
        u >>= 8;
    }
}

double getDouble(const std::uint8_t*& in)
{
    std::uint64_t u = 0;
    for (int i = 7; i >= 0; --i)
        u = u << 8 | in[i];
    in += 8;
    return std::bit_cast<double>(u);
}

constexpr std::size_t kEntryFieldsSize = ShortString<255>::kSize + ShortString<36>::kSize;

// The signature is taken, never judged: a length byte past its 10 characters
// reads as those 10, since nothing beyond the field depends on it.
void readSignature(TStream& stream, ShortString<10>& signature)
{
    std::uint8_t bytes[ShortString<10>::kSize];
    stream.ReadBuffer(bytes, sizeof bytes);
    signature.length = std::min<std::uint8_t>(bytes[0], ShortString<10>::kCapacity);
    std::memcpy(signature.chars.data(), bytes + 1, ShortString<10>::kCapacity);
}

} // namespace

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define VELARIA_ENTRY_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELARIA_ENTRY_POOL 0
#endif
#endif
#ifndef VELARIA_ENTRY_POOL
#define VELARIA_ENTRY_POOL 1
#endif

#if VELARIA_ENTRY_POOL
// Fixed-size blocks for entries, handed out in address order from large slabs so
// that loading an archive writes memory sequentially. Each thread keeps its own
// free list; the slabs live until the program ends (an entry freed on another
// thread simply joins that thread's list).
class EntryPool
{
public:
    static constexpr std::size_t kBlockSize = (sizeof(ArchiveEntry) + alignof(std::max_align_t) - 1)
        / alignof(std::max_align_t) * alignof(std::max_align_t);
    static constexpr std::size_t kBlocksPerSlab = 1024;

    void* take()
    {
        if (m_free) {
            FreeBlock* block = m_free;
            m_free = block->next;
            return block;
        }
        if (m_next == m_end)
            newSlab();
        void* block = m_next;
        m_next += kBlockSize;
        return block;
    }

    void give(void* block) noexcept
    {
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = m_free;
        m_free = freed;
    }

private:
    struct FreeBlock
    {
        FreeBlock* next;
    };

    void newSlab()
    {
        std::byte* slab = Slabs::instance().add(kBlockSize * kBlocksPerSlab);
        m_next = slab;
        m_end = slab + kBlockSize * kBlocksPerSlab;
    }

    // Owns every slab of every thread, so blocks stay valid whichever thread frees them.
    class Slabs
    {
    public:
        // Never destroyed: entries in lists that outlive static destruction still return here.
        static Slabs& instance()
        {
            static Slabs* slabs = new Slabs;
            return *slabs;
        }
        std::byte* add(std::size_t size)
        {
            auto slab = std::make_unique<std::byte[]>(size);
            std::byte* raw = slab.get();
            const std::lock_guard lock(m_mutex);
            m_slabs.push_back(std::move(slab));
            return raw;
        }

    private:
        std::mutex m_mutex;
        std::vector<std::unique_ptr<std::byte[]>> m_slabs;
    };

    FreeBlock* m_free = nullptr;
    std::byte* m_next = nullptr;
    std::byte* m_end = nullptr;
};

EntryPool& entryPool()
{
    thread_local EntryPool pool;
    return pool;
}
#endif

} // namespace

void* ArchiveEntry::operator new(std::size_t size)
{
#if VELARIA_ENTRY_POOL
    if (size <= EntryPool::kBlockSize)
        return entryPool().take();
#endif
    return ::operator new(size);
}

void ArchiveEntry::operator delete(void* block, [[maybe_unused]] std::size_t size) noexcept
{
#if VELARIA_ENTRY_POOL
    if (size <= EntryPool::kBlockSize) {
        entryPool().give(block);
        return;
    }
#endif
    ::operator delete(block);
}

namespace {

void registerClasses()
{
    RegisterObjectClass(
        [](StoredObject& object, TStream& stream) { static_cast<ArchiveEntry&>(object).LoadFromStream(stream); },
        [](const StoredObject& object, TStream& stream) {
            static_cast<const ArchiveEntry&>(object).SaveToStream(stream);
        },
        kEntryClassName, [] { return std::make_unique<ArchiveEntry>(); });
    RegisterObjectClass(
        [](StoredObject& object, TStream& stream) { static_cast<Archive&>(object).LoadFromStream(stream); },
        [](const StoredObject& object, TStream& stream) { static_cast<const Archive&>(object).SaveToStream(stream); },
        kArchiveClassName,
        [] {
            // An empty instance: the reader fills every field.
            auto list = std::make_unique<Archive>();
            list->Signature = {};
            list->ArchiveHeader = {};
            return list;
        });
}

// Entries are written through the registry (a plain list of them included) and
// archives read through it, so both classes are there before either exists.
void ensureClassesRegistered()
{
    static std::once_flag once;
    std::call_once(once, registerClasses);
}

} // namespace

ArchiveEntry::ArchiveEntry()
{
    ensureClassesRegistered();
}

ArchiveEntry::ArchiveEntry(const ShortString<255>& text, const ShortString<36>& author)
    : Text(text)
    , Author(author)
{
    ensureClassesRegistered();
}

ArchiveEntry::ArchiveEntry(std::string_view text, std::string_view author)
{
    ensureClassesRegistered();
    Text.assign(text);
    Author.assign(author);
}

void ArchiveEntry::Clear()
{
    Text.length = 0;
    Author.length = 0;
}

void ArchiveEntry::SaveToStream(TStream& stream) const
{
    std::uint8_t bytes[kEntryFieldsSize];
    std::uint8_t* out = bytes;
    putShortString(out, Text);
    putShortString(out, Author);
    stream.WriteBuffer(bytes, sizeof bytes);
}

void ArchiveEntry::LoadFromStream(TStream& stream)
{
    // Thousands of entries are read per archive: parse in place when the stream allows.
    std::uint8_t bytes[kEntryFieldsSize];
    const std::uint8_t* in = stream.ReadInPlace(kEntryFieldsSize);
    if (!in) {
        stream.ReadBuffer(bytes, sizeof bytes);
        in = bytes;
    }
    getShortString(in, Text, "Text");
    getShortString(in, Author, "Author");
}

void HeaderRec::write(TStream& stream) const
{
    std::uint8_t bytes[kHeaderSize];
    std::uint8_t* out = bytes;
    putShortString(out, ReservedText);
    putShortString(out, Password);
    putShortString(out, FileName);
    std::memcpy(out, Gap.data(), Gap.size());
    out += Gap.size();
    putDouble(out, ConstructedAt);
    putShortString(out, AuthorName);
    putShortString(out, AuthorEmail);
    putDouble(out, PackedAt);
    std::memcpy(out, Reserved.data(), Reserved.size());
    out += Reserved.size();
    static_assert(kHeaderSize == 256 + 25 + 256 + 3 + 8 + 256 + 256 + 8 + 8);
    stream.WriteBuffer(bytes, sizeof bytes);
}

void HeaderRec::read(TStream& stream)
{
    std::uint8_t bytes[kHeaderSize];
    stream.ReadBuffer(bytes, sizeof bytes);
    const std::uint8_t* in = bytes;
    getShortString(in, ReservedText, "ReservedText");
    getShortString(in, Password, "Password");
    getShortString(in, FileName, "FileName");
    std::memcpy(Gap.data(), in, Gap.size());
    in += Gap.size();
    ConstructedAt = getDouble(in);
    getShortString(in, AuthorName, "AuthorName");
    getShortString(in, AuthorEmail, "AuthorEmail");
    PackedAt = getDouble(in);
    std::memcpy(Reserved.data(), in, Reserved.size());
}

Archive::Archive(std::string_view reservedText, std::string_view fileName)
{
    ensureClassesRegistered();
    Signature.assign(kArchiveSignature);
    ArchiveHeader.ConstructedAt = CurrentDateTime();
    ArchiveHeader.ReservedText.assign(reservedText);
    ArchiveHeader.FileName.assign(fileName);
}

void Archive::SaveToStream(TStream& stream) const
{
    std::uint8_t signature[ShortString<10>::kSize];
    std::uint8_t* out = signature;
    putShortString(out, Signature);
    stream.WriteBuffer(signature, sizeof signature);
    ArchiveHeader.write(stream);
    stream.writeI32(DemoFlag);
    ObjectList::SaveToStream(stream);
}

void Archive::LoadFromStream(TStream& stream)
{
    LoadHeaderFromStream(stream);
    LoadEntriesFromStream(stream);
}

void Archive::LoadHeaderFromStream(TStream& stream)
{
    // The signature is taken as stored, never compared: a foreign file fails where it stops parsing.
    readSignature(stream, Signature);
    ArchiveHeader.read(stream);
}

void Archive::LoadEntriesFromStream(TStream& stream)
{
    DemoFlag = stream.readI32();
    ObjectList::LoadFromStream(stream);
}

void Archive::ReadHeader(HeaderRec& header, const std::string& fileName)
{
    TFileStream file(fileName, TFileStream::Mode::OpenRead, kMaxArchiveFileBytes);
    readSignature(file, Signature);
    header.read(file);
    header.FileName.assign(HeaderText(fileName));
}

ArchiveEntry* Archive::Entry(std::int32_t index) const
{
    return dynamic_cast<ArchiveEntry*>(Get(index));
}

namespace {

// The registration of the entry class, looked up once: registrations are never
// removed or replaced, so a found record stays valid for the life of the process.
const ClassRegistration* entryRegistration()
{
    static std::atomic<const ClassRegistration*> cached{nullptr};
    const ClassRegistration* rec = cached.load(std::memory_order_acquire);
    if (!rec) {
        ensureClassesRegistered();
        rec = FindRegistration(kEntryClassName);
        if (rec)
            cached.store(rec, std::memory_order_release);
    }
    return rec;
}

} // namespace

std::unique_ptr<StoredObject> Archive::readItem(TStream& stream)
{
    const std::uint8_t length = stream.readU8();
    char buffer[256];
    const char* name = reinterpret_cast<const char*>(stream.ReadInPlace(length));
    if (!name) {
        stream.ReadBuffer(buffer, length);
        name = buffer;
    }
    const std::string_view className(name, length);
    // Every item of a real archive spells the name exactly so; that case skips the general lookup.
    const ClassRegistration* entryRec = entryRegistration();
    const bool exactName = entryRec && length == sizeof kEntryClassName - 1
        && std::memcmp(name, kEntryClassName, sizeof kEntryClassName - 1) == 0;
    if (!exactName) {
        const ClassRegistration* rec = FindRegistration(std::string(className));
        if (!rec)
            throw EClassNotFound("Class <" + std::string(className) + "> not registered");
        // Checked before anything is built: an archive inside an archive is never read.
        if (rec != entryRec)
            throw foreignItemError(className);
    } else if (entryRec->className != kEntryClassName) {
        throw foreignItemError(className);
    }
    // Built straight from the stored bytes: a new entry is not zero-filled first
    // only to be overwritten, which is most of the cost of a large archive.
    std::uint8_t bytes[kEntryFieldsSize];
    const std::uint8_t* in = stream.ReadInPlace(kEntryFieldsSize);
    if (!in) {
        stream.ReadBuffer(bytes, sizeof bytes);
        in = bytes;
    }
    const std::uint8_t* author = in + ShortString<255>::kSize;
    if (author[0] > ShortString<36>::kCapacity)
        throw lengthError("Author", author[0], ShortString<36>::kCapacity);
    return std::unique_ptr<ArchiveEntry>(new ArchiveEntry(shortStringFrom<255>(in), shortStringFrom<36>(author)));
}

void Archive::checkStoredCount(std::int32_t count) const
{
    if (count < 0)
        throw EArchiveError(
            FormatText(VL_TEXT("ArchiveTexts", "Archivio danneggiato: il numero delle voci è negativo (%1)"),
                {std::to_string(count)}));
}

void Archive::appendLoadedItem(std::unique_ptr<StoredObject> item)
{
    // readItem has already refused every class but the entry class.
    ObjectList::appendLoadedItem(std::move(item));
}

double CurrentDateTime()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch = now.time_since_epoch();
    const auto msec = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
    return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
        std::min(local.tm_sec, 59), static_cast<int>(msec < 0 ? msec + 1000 : msec));
}

std::string HeaderText(std::string_view nativeText)
{
    return Utf8ToCp1252Lossy(nativeText);
}

bool EntryFits(const PlainEntry& entry)
{
    return entry.text.size() <= kMaxPlainText && entry.author.size() <= kMaxPlainAuthor;
}

PlainEntry UnscrambledEntry(const Archive& list, std::int32_t index)
{
    const ArchiveEntry* entry = list.Entry(index);
    if (!entry)
        return {};
    return {UnscrambleText(entry->Text.str(), kAphorismKey), UnscrambleText(entry->Author.str(), kAuthorKey)};
}

std::vector<PlainEntry> UnscrambledEntries(const Archive& list)
{
    std::vector<PlainEntry> entries;
    entries.reserve(static_cast<std::size_t>(std::max(list.Count(), 0)));
    for (std::int32_t i = 0; i < list.Count(); ++i)
        entries.push_back(UnscrambledEntry(list, i));
    return entries;
}

void AddScrambledEntry(Archive& list, const PlainEntry& entry)
{
    if (entry.text.size() > kMaxPlainText)
        throw EArchiveError(FormatText(VL_TEXT("ArchiveTexts", "Testo troppo lungo: %1 caratteri (massimo %2)"),
            {std::to_string(entry.text.size()), std::to_string(kMaxPlainText)}));
    if (entry.author.size() > kMaxPlainAuthor)
        throw EArchiveError(FormatText(VL_TEXT("ArchiveTexts", "Autore troppo lungo: %1 caratteri (massimo %2)"),
            {std::to_string(entry.author.size()), std::to_string(kMaxPlainAuthor)}));
    // Text first, then author, in two statements: the order of the random draws
    // must not depend on the compiler, or a seeded packing would give other bytes
    // with another compiler.
    const std::string text = ScrambleText(entry.text, kAphorismKey);
    const std::string author = ScrambleText(entry.author, kAuthorKey);
    auto item = std::make_unique<ArchiveEntry>(text, author);
    list.Add(item.get());
    item.release();
}
