/*
 * Opens archives from a file or stream, packs plain rows into new ones and picks the entry for a
 * date. Opening loads the header first, settles the password from it and only then reads the
 * entries, so a refusal costs no entry parsing. Packing trims and checks all rows before the list
 * is touched, then scrambles the entries one by one, and the file is written last. Progress is
 * reported just before each long stage, through a callback that may be empty.
 */
#include "archive_ops.h"

#include "byte_stream.h"
#include "day_of_year.h"
#include "errors.h"
#include "file_access.h"
#include "rule_texts.h"
#include "text_utils.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

bool passwordAccepted(const HeaderRec& header, const OpenArchiveOptions& options, OpenOutcome& refusal)
{
    // An archive without a password passes here, before the callback is looked at, so callers may
    // leave askPassword unset for such files.
    if (!options.checkPassword || header.Password.empty())
        return true;
    if (!options.askPassword) {
        refusal = OpenOutcome::WrongPassword;
        return false;
    }
    PasswordAnswer answer = options.askPassword();
    // The result is kept in a bool because the wipe below destroys the bytes it compares. An
    // answer that is not Typed never matches, whatever its bytes hold.
    const bool matches = answer.kind == PasswordAnswer::Kind::Typed && answer.bytes == header.Password.str();
    // The typed secret is not left lying in freed memory.
    std::fill(answer.bytes.begin(), answer.bytes.end(), '\0');
    if (matches)
        return true;
    // NotStorable ends as WrongPassword, like a mistyped password; only a real cancel is told
    // apart.
    refusal = answer.kind == PasswordAnswer::Kind::Cancelled ? OpenOutcome::Cancelled : OpenOutcome::WrongPassword;
    return false;
}

void report(const ArchiveProgress& progress, ArchiveStep step)
{
    if (progress)
        progress(step);
}

PlainEntry trimmed(const PlainEntry& row)
{
    return {Trim(row.text), Trim(row.author)};
}

std::string rowList(const std::vector<std::size_t>& rows)
{
    std::string text;
    // The separator goes before every number but the first: rows 2 and 5 give "2, 5".
    for (const std::size_t row : rows)
        text += (text.empty() ? "" : ", ") + std::to_string(row);
    return text;
}

std::string tooLongMessage(const std::vector<std::size_t>& rows)
{
    std::string text = TooLongToPackText();
    // The cast to unsigned char matters: toupper is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes. front() needs a non-empty text.
    text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
    return text + ": " + rowList(rows);
}

} // namespace

// The base class is initialised before m_rows, so the message is built while rows still holds its
// numbers; the move comes after.
ERowsTooLongToPack::ERowsTooLongToPack(std::vector<std::size_t> rows)
    : EArchiveError(tooLongMessage(rows))
    , m_rows(std::move(rows))
{ }

ETooManyEntriesToPack::ETooManyEntriesToPack(std::size_t count)
    : EArchiveError(FormatText(VL_TEXT("ArchiveTexts", "%1 voci: un archivio ne contiene al massimo %2"),
        {std::to_string(count), std::to_string(ObjectList::MaxCapacity)}))
    , m_count(count)
{ }

OpenOutcome OpenArchive(const std::string& path, Archive& list, const OpenArchiveOptions& options)
{
    // Read as a stream, never whole: a huge or endless file costs no more than its count promises.
    TFileStream file(path, TFileStream::Mode::OpenRead, kMaxArchiveFileBytes);
    return OpenArchive(file, path, list, options);
}

OpenOutcome OpenArchive(TStream& stream, const std::string& path, Archive& list, const OpenArchiveOptions& options)
{
    // Emptied before the header is read, so that a refused password cannot leave the entries of an
    // earlier archive under the new header.
    list.Clear();
    list.LoadHeaderFromStream(stream);
    list.ArchiveHeader.FileName.assign(HeaderText(path));
    OpenOutcome refusal = OpenOutcome::Opened;
    if (!passwordAccepted(list.ArchiveHeader, options, refusal))
        return refusal;
    report(options.progress, ArchiveStep::ReadingEntries);
    list.LoadEntriesFromStream(stream);
    return OpenOutcome::Opened;
}

bool StartsWithArchiveSignature(const std::string& path)
{
    // The expected start is 11 bytes: the length byte 10, then the 10 characters of the signature.
    const std::size_t length = std::strlen(kArchiveSignature);
    std::string expected(1, static_cast<char>(length));
    expected += kArchiveSignature;
    std::string start(expected.size(), '\0');
    try {
        // Any size: only the start is read. A FIFO or a device is no archive.
        RegularFileReader file(path, std::numeric_limits<std::uint64_t>::max());
        std::size_t used = 0;
        // A read may return fewer bytes than asked, so reading goes on until the start is full; 0
        // means the file is shorter than a signature.
        while (used < start.size()) {
            const std::size_t n = file.read(start.data() + used, start.size() - used);
            if (n == 0)
                return false;
            used += n;
        }
    } catch (const EStreamError&) {
        return false;
    }
    return start == expected;
}

std::vector<std::size_t> RowsTooLongToPack(const std::vector<PlainEntry>& rows)
{
    std::vector<std::size_t> tooLong;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PlainEntry entry = trimmed(rows[i]);
        // Measured after trimming, so surrounding blanks don't count against the limit: 253
        // characters of text fit, 254 do not. A row with blank text is not reported even if its
        // author is too long, since packing skips it.
        if (!entry.text.empty() && !EntryFits(entry))
            tooLong.push_back(i + 1);
    }
    return tooLong;
}

std::vector<PlainEntry> EntriesToPack(const std::vector<PlainEntry>& rows)
{
    std::vector<PlainEntry> entries;
    for (const PlainEntry& row : rows) {
        PlainEntry entry = trimmed(row);
        if (!entry.text.empty())
            entries.push_back(std::move(entry));
    }
    return entries;
}

void BuildArchiveToPack(Archive& list, const HeaderRec& header, const std::vector<PlainEntry>& rows, double packedAt,
    const ArchiveProgress& progress)
{
    // Entries that would not fit once scrambled would read back empty.
    std::vector<std::size_t> tooLong = RowsTooLongToPack(rows);
    if (!tooLong.empty())
        throw ERowsTooLongToPack(std::move(tooLong));
    // Done after the length check because dropping blank rows shifts positions: with row 2 blank,
    // a too long row 3 must still be reported as 3.
    const std::vector<PlainEntry> entries = EntriesToPack(rows);
    if (entries.size() > static_cast<std::size_t>(ObjectList::MaxCapacity))
        throw ETooManyEntriesToPack(entries.size());

    report(progress, ArchiveStep::BuildingEntries);
    // The whole header is replaced, so PackedAt has to be set afterwards. The signature lies
    // outside the header and stays as the list's constructor set it.
    list.ArchiveHeader = header;
    list.ArchiveHeader.PackedAt = packedAt;
    list.DemoFlag = 0;
    list.SetCapacity(static_cast<std::int32_t>(entries.size()));
    for (const PlainEntry& entry : entries)
        AddScrambledEntry(list, entry);
}

void PackArchive(const std::string& path, const HeaderRec& header, const std::vector<PlainEntry>& rows, double packedAt,
    const ArchiveProgress& progress)
{
    Archive list;
    BuildArchiveToPack(list, header, rows, packedAt, progress);
    report(progress, ArchiveStep::WritingFile);
    list.SaveToFile(path);
}

std::optional<DayEntry> EntryOfTheDay(const Archive& list, int year, int month, int day)
{
    DayEntry chosen{EntryIndexForDay(DayIndex(year, month, day), list.Count()), {}};
    // A negative index means there is no entry to show, so it must be caught before the lookup
    // below.
    if (chosen.index < 0)
        return std::nullopt;
    chosen.entry = UnscrambledEntry(list, chosen.index);
    chosen.entry.author = Trim(chosen.entry.author);
    return chosen;
}
