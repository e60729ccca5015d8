#pragma once

// The archive file (*.pak): signature, 1076-byte header, demo flag and a
// container stream of entries whose texts are scrambled.
//
//   offset 0     signature short string (capacity 10) "VL2000 1.0"
//   offset 11    HeaderRec, 1076 bytes
//   offset 1087  demo flag, int32
//   offset 1091  owns-items byte, entry count int32
//   offset 1096  303 bytes per entry: name length 9, "TVelarium", Text[256], Author[37]

#include "object_container.h"
#include "short_string.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::size_t kHeaderSize = 1076;
inline constexpr std::size_t kEntryRecordSize = 303;
inline constexpr std::size_t kEmptyArchiveSize = 1096;
inline constexpr const char* kArchiveSignature = "VL2000 1.0";
// The longest plain texts that still fit once scrambled (two bytes longer).
inline constexpr std::size_t kMaxPlainText = 253;
inline constexpr std::size_t kMaxPlainAuthor = 34;

// The class names written before the archive and before each entry, and matched
// by every reader of archives: their spelling is part of the file format.
inline constexpr char kEntryClassName[] = "TVelarium";
inline constexpr char kArchiveClassName[] = "TVlList";

// Both classes register themselves in the class registry the first time one of
// them is made, so no program has to remember to.

class ArchiveEntry : public StoredObject
{
public:
    ArchiveEntry();
    // Text cut to 255 bytes, author to 36.
    ArchiveEntry(std::string_view text, std::string_view author);
    // The two fields exactly as given, bytes after their lengths included.
    ArchiveEntry(const ShortString<255>& text, const ShortString<36>& author);

    std::string ClassName() const override { return kEntryClassName; }

    void Clear();
    virtual void SaveToStream(TStream& stream) const;
    virtual void LoadFromStream(TStream& stream);

    // Entries come and go by thousands (a whole archive at a time): they are
    // carved from a pool instead of one heap allocation each.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    ShortString<255> Text;
    ShortString<36> Author;
};

struct HeaderRec
{
    ShortString<255> ReservedText; // offset 0
    ShortString<24> Password; // offset 256, stored as typed
    ShortString<255> FileName; // offset 281
    std::array<std::uint8_t, 3> Gap{}; // offset 537
    double ConstructedAt = 0; // offset 540
    ShortString<255> AuthorName; // offset 548
    ShortString<255> AuthorEmail; // offset 804
    double PackedAt = 0; // offset 1060
    std::array<std::uint8_t, 8> Reserved{}; // offset 1068

    void write(TStream& stream) const; // exactly kHeaderSize bytes
    // Throws EArchiveError when a length byte exceeds its field's capacity.
    void read(TStream& stream);
};

class Archive : public ObjectList
{
public:
    // No entries, owns them, signature "VL2000 1.0", header zeroed, ConstructedAt now,
    // ReservedText and FileName from the arguments (cut to 255).
    Archive(std::string_view reservedText = {}, std::string_view fileName = {});

    std::string ClassName() const override { return kArchiveClassName; }

    void SaveToStream(TStream& stream) const override;
    // Accepts only ArchiveEntry items; anything else is refused as a damaged archive.
    void LoadFromStream(TStream& stream) override;
    // The same read in two steps, so that the header can be looked at before
    // the entries are read: signature and header, then demo flag and entries.
    void LoadHeaderFromStream(TStream& stream);
    void LoadEntriesFromStream(TStream& stream);

    // Reads signature and header alone into `header` and sets its FileName to
    // fileName (a native path) in the header's code page, cut to 255.
    void ReadHeader(HeaderRec& header, const std::string& fileName);

    ArchiveEntry* Entry(std::int32_t index) const;

    ShortString<10> Signature;
    HeaderRec ArchiveHeader;
    std::int32_t DemoFlag = 0;

protected:
    std::unique_ptr<StoredObject> readItem(TStream& stream) override;
    void appendLoadedItem(std::unique_ptr<StoredObject> item) override;
    std::size_t minimumItemSize() const override { return kEntryRecordSize; }
    // No writer stores a negative entry count: one is damage, not an empty archive.
    void checkStoredCount(std::int32_t count) const override;
};

// Date-times are days since 30 December 1899 with the time of day as fraction, local time.
double CurrentDateTime();

// A native text (a path, UTF-8) for a Windows-1252 header field; what the code
// page cannot hold becomes '?'.
std::string HeaderText(std::string_view nativeText);

// A plain entry as the programs hold it (Windows-1252 bytes).
struct PlainEntry
{
    std::string text;
    std::string author;
};

// Whether the plain entry still fits its fields once scrambled.
bool EntryFits(const PlainEntry& entry);

// The plain text and author of entry `index` of a loaded archive.
PlainEntry UnscrambledEntry(const Archive& list, std::int32_t index);
// Every entry of a loaded archive, in order, unscrambled.
std::vector<PlainEntry> UnscrambledEntries(const Archive& list);
// Adds one entry, scrambling both fields with their keys. Throws EArchiveError
// when the entry does not fit.
void AddScrambledEntry(Archive& list, const PlainEntry& entry);
