#pragma once

// What the programs do with whole archives: open one (asking for its password
// only when it has one), pack a list of plain entries into a new one, and pick
// the entry of the day. The editor, the viewer and vlpak all go through here.
//
// Paths, here and everywhere in this library, are std::string holding the
// system's native bytes (UTF-8 on Linux), passed to the C library as they are.
// Programs convert a QString path once, where it enters or leaves the GUI.

#include "archive_file.h"
#include "errors.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The stages a long operation reports, so that a program can tell its user.
enum class ArchiveStep {
    ReadingEntries, // password accepted (or none), the entries are read next
    BuildingEntries, // the entries are scrambled into the list next
    WritingFile, // the file is written next
};
using ArchiveProgress = std::function<void(ArchiveStep)>;

// What the user answered when asked for an archive's password. Typed bytes are
// Windows-1252; text that Windows-1252 cannot hold can match no password.
struct PasswordAnswer
{
    enum class Kind { Cancelled, Typed, NotStorable };
    Kind kind = Kind::Cancelled;
    std::string bytes;
};

enum class OpenOutcome { Opened, Cancelled, WrongPassword };

struct OpenArchiveOptions
{
    // Off for readers that show an archive whatever its password (the viewer).
    bool checkPassword = true;
    // Asked only when the header holds a password; without it a protected
    // archive is refused as for a wrong password.
    std::function<PasswordAnswer()> askPassword;
    ArchiveProgress progress;
};

// Reads `path` once: signature and header, then (with the password accepted,
// compared byte for byte: same length, same case, nothing trimmed) the demo
// flag and the entries into `list`. The header's FileName becomes `path`.
// When the outcome is not Opened the list holds the header alone and no entry.
// Throws the archive library's errors for a missing, short or damaged file.
OpenOutcome OpenArchive(const std::string& path, Archive& list, const OpenArchiveOptions& options = {});
// The same over the file's bytes already in `stream` (read from `path`).
OpenOutcome OpenArchive(
    TStream& stream, const std::string& path, Archive& list, const OpenArchiveOptions& options = {});

// True when the file at `path` begins with an archive's signature (its length
// byte, then the signature text), whatever its name: an archive renamed by a
// download or a mail program is still one. False for anything unreadable.
bool StartsWithArchiveSignature(const std::string& path);

// Rows as a program holds them (text file lines, editor slots), numbered from 1
// in the order given. Packing trims text and author and skips rows whose text
// is then empty; a row that would not fit once scrambled refuses the packing.
std::vector<std::size_t> RowsTooLongToPack(const std::vector<PlainEntry>& rows);
std::vector<PlainEntry> EntriesToPack(const std::vector<PlainEntry>& rows);

// PackArchive's refusals, which carry what they refuse so that each program
// can word them its own way; what() words them for the windows.
class ERowsTooLongToPack : public EArchiveError
{
public:
    explicit ERowsTooLongToPack(std::vector<std::size_t> rows);
    const std::vector<std::size_t>& rows() const { return m_rows; }

private:
    std::vector<std::size_t> m_rows;
};

class ETooManyEntriesToPack : public EArchiveError
{
public:
    explicit ETooManyEntriesToPack(std::size_t count);
    std::size_t count() const { return m_count; }

private:
    std::size_t m_count;
};

// Writes a new archive of `rows` (packed as above) to `path`, atomically:
// `header` as given with PackedAt set to `packedAt`, demo flag 0. Throws
// ERowsTooLongToPack, or ETooManyEntriesToPack for more entries than an
// archive holds, before anything is written.
void PackArchive(const std::string& path, const HeaderRec& header, const std::vector<PlainEntry>& rows, double packedAt,
    const ArchiveProgress& progress = {});
// The archive PackArchive writes, built into `list` (empty) in memory, with the same checks.
void BuildArchiveToPack(Archive& list, const HeaderRec& header, const std::vector<PlainEntry>& rows, double packedAt,
    const ArchiveProgress& progress = {});

struct DayEntry
{
    std::int32_t index = -1; // in the archive
    PlainEntry entry;
};

// The entry shown on a calendar date (Gregorian, local): its index, its text as
// stored and its author trimmed. Empty for an archive without entries.
std::optional<DayEntry> EntryOfTheDay(const Archive& list, int year, int month, int day);
