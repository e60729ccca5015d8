/*
 * Keeps the content of the editor in a table of 5000 heap-allocated slots and moves it between
 * that table and text files, fortune files, archives and recovery files. A load fills a separate
 * local EditorDocument and hands it to adopt, which takes over its state and then emits the
 * signals, so an exception on the way leaves this object as it was. Writers collect plain entries
 * from the slots, write them out, and only then, except for the recovery file, record the new path
 * and stamp through setFile. Edits change one slot and pass through rowChanged, while sorting
 * computes a permutation of the rows and gives it to reorder.
 */
#include "editor_document.h"

#include "archive_ops.h"
#include "atomic_file.h"
#include "byte_stream.h"
#include "cp1252.h"
#include "day_of_year.h"
#include "file_access.h"
#include "paths.h"
#include "qt_text.h"
#include "recovery_file.h"
#include "text_format.h"
#include "text_utils.h"
#include "ui_text.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// The name of a document that belongs to no file yet (shown in the caption, proposed by Save).
constexpr UiText kUntitledName = UI_TEXT("EditorDocument", "Senza nome.txt");
// Doubles as the prefix to which loadingMessage appends the percentage. openArchive shows it bare
// while the archive is being opened, when the number of entries is not known yet.
constexpr UiText kLoadingText = UI_TEXT("EditorDocument", "Caricamento....");

// Every Windows-1252 byte is one UTF-16 unit (the five undefined bytes keep
// their C1 values), so a table of 256 units converts a byte string exactly.
std::array<char16_t, 256> makeCp1252Table()
{
    std::array<char16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        // The string is built with an explicit length of one, and its size is passed on below, so
        // that byte 0 counts as a character and not as a terminator.
        const std::string utf8 = Cp1252ToUtf8(std::string(1, char(byte)));
        const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        // A byte whose conversion yields nothing stands for the code unit of the same number. As
        // an example of the usual case, byte 0x80 becomes three UTF-8 bytes but the single unit
        // U+20AC.
        table[std::size_t(byte)] = text.isEmpty() ? char16_t(byte) : char16_t(text.at(0).unicode());
    }
    return table;
}

} // namespace

QString slotString(const std::string& bytes)
{
    // Built on the first call and shared by all later ones, since both loading and sorting convert
    // thousands of strings.
    static const std::array<char16_t, 256> table = makeCp1252Table();
    // The units may start uninitialized because the loop below writes exactly one for each input
    // byte.
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    // The index goes through unsigned char: where char is signed, bytes from 0x80 up would
    // otherwise be negative and read before the table.
    for (const char byte : bytes)
        *out++ = table[static_cast<unsigned char>(byte)];
    return text;
}

CaseInsensitiveCollator::CaseInsensitiveCollator()
    : m_collator(QLocale())
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

// m_collator is declared before m_seen and is therefore already built when Less takes its address.
// Less keeps only that raw pointer, so the collator has to live as long as the set; changing the
// order of the members would break this.
AuthorList::AuthorList()
    : m_collator(std::make_unique<CaseInsensitiveCollator>())
    , m_seen(Less{m_collator.get()})
{ }

bool AuthorList::add(const QString& author)
{
    // The set decides what is a duplicate, the string list keeps the order. After "Dante", adding
    // "DANTE" finds an equivalent key, returns false and leaves "Dante" as the listed form.
    if (!m_seen.insert(author).second)
        return false;
    m_items.append(author);
    return true;
}

void AuthorList::clear()
{
    m_items.clear();
    m_seen.clear();
}

EditorDocument::EditorDocument(QObject* parent)
    : QObject(parent)
{
    // Creating the slots here makes slot() valid for rows 0 to 4999 from the start. The loaders
    // rely on it too: rows their file does not reach are already empty.
    resetSlots();
}

void EditorDocument::reset()
{
    m_authors.clear();
    resetSlots();
    m_modified = false;
}

void EditorDocument::startUntitled(const QString& folder)
{
    // Header and name are replaced before reset, whose signals make listeners look at the document
    // again, so they find the new name.
    m_header = HeaderRec{};
    nameUntitled(folder);
    reset();
}

void EditorDocument::nameUntitled(const QString& folder)
{
    m_name = kUntitledName;
    m_folder = folder;
    m_textFile = false;
    forgetSource();
}

// Resets the flags for the kind of source to their defaults, so a caller that knows better must
// set m_textFile, m_sourceIsArchive or m_sourceTotalExact after this call. The rows left out
// follow from the two counts: a total of 6200 with 5000 taken gives 1200, and the default
// arguments give 0.
void EditorDocument::setFile(const QString& path, const FileStamp& stamp, int total, int taken)
{
    const std::string native = toNative(path);
    m_name = fromNative(ExtractFileName(native));
    m_folder = fromNative(ExtractFilePath(native));
    m_textFile = false;
    m_sourcePath = QFileInfo(path).absoluteFilePath();
    m_sourceStamp = stamp;
    m_sourceTotal = total;
    m_leftOut = std::max(0, total - taken);
    m_sourceTotalExact = true;
    m_sourceIsArchive = false;
}

void EditorDocument::forgetSource()
{
    // An empty path is what isSourceFile and sourceChangedOnDisk take to mean that there is no
    // source, and writeRecoveryFile then leaves out all the fields about it.
    m_sourcePath.clear();
    m_sourceStamp = FileStamp();
    m_sourceTotal = 0;
    m_leftOut = 0;
    m_sourceTotalExact = true;
    m_sourceIsArchive = false;
}

bool EditorDocument::isSourceFile(const QString& path) const
{
    if (m_sourcePath.isEmpty() || path.isEmpty())
        return false;
    // The absolute names are compared as text first, so the source's own path is recognised even
    // when no file exists there any more.
    if (QFileInfo(path).absoluteFilePath() == m_sourcePath)
        return true;
    // Another name (a link) of the file as it was read, or of the file now there.
    const FileStamp target = FileStamp::of(toNative(path));
    return target.sameFileAs(m_sourceStamp) || target.sameFileAs(FileStamp::of(toNative(m_sourcePath)));
}

bool EditorDocument::sourceChangedOnDisk() const
{
    if (m_sourcePath.isEmpty())
        return false;
    const FileStamp now = FileStamp::of(toNative(m_sourcePath));
    return now.exists() && !(now == m_sourceStamp);
}

// Each field that describes a file has to be listed here, or it would keep the value of the
// previous document. m_sort is left out on purpose of keeping the state, and nothing is sorted:
// the rows appear in file order. The signals come last, when all fields already belong to the new
// content.
void EditorDocument::adopt(EditorDocument&& loaded, int count)
{
    m_slots = std::move(loaded.m_slots);
    m_authors = std::move(loaded.m_authors);
    m_header = loaded.m_header;
    m_name = loaded.m_name;
    m_folder = loaded.m_folder;
    m_textFile = loaded.m_textFile;
    m_sourcePath = loaded.m_sourcePath;
    m_sourceStamp = loaded.m_sourceStamp;
    m_sourceTotal = loaded.m_sourceTotal;
    m_leftOut = loaded.m_leftOut;
    m_sourceTotalExact = loaded.m_sourceTotalExact;
    m_sourceIsArchive = loaded.m_sourceIsArchive;
    m_modified = false;
    allRowsChanged();
    announceCount(count);
}

void EditorDocument::rowChanged(int row)
{
    emit rowsChanged(row, row);
    setFilledCount(CountFilled());
}

void EditorDocument::allRowsChanged()
{
    emit rowsChanged(0, SlotCount - 1);
}

void EditorDocument::announceCount(int count)
{
    // A load shows how many lines or entries it read, and a reset 0, even when
    // the number is the one shown already; edits then count filled rows again.
    m_filledCount = CountFilled();
    emit filledCountChanged(count);
}

void EditorDocument::setFilledCount(int count)
{
    // m_filledCount is the number of filled rows at the last count, so an edit that neither fills
    // nor empties a row emits rowsChanged but not filledCountChanged.
    if (count == m_filledCount)
        return;
    m_filledCount = count;
    emit filledCountChanged(count);
}

void EditorDocument::setText(int row, const std::string& bytes)
{
    slot(row).Text.assign(bytes);
    rowChanged(row);
}

void EditorDocument::setAuthor(int row, const std::string& bytes)
{
    slot(row).Author.assign(bytes);
    rowChanged(row);
}

void EditorDocument::clearRow(int row)
{
    slot(row).Clear();
    rowChanged(row);
}

void EditorDocument::setRow(int row, const RowContent& content)
{
    ArchiveEntry& entry = slot(row);
    // The short strings are assigned whole, not through str(), so the bytes after their lengths
    // return exactly as rowContent copied them.
    entry.Text = content.text;
    entry.Author = content.author;
    rowChanged(row);
}

RowContent EditorDocument::rowContent(int row) const
{
    const ArchiveEntry& entry = slot(row);
    return {entry.Text, entry.Author};
}

std::vector<int> EditorDocument::sortBy(int column)
{
    // The row numbers are no sort key: their header sorts nothing.
    if (column != TextColumn && column != AuthorColumn)
        return {};
    // Must come before the sort, which reads column and direction from m_sort. Listeners therefore
    // receive sortChanged first and rowsChanged afterwards.
    headerClick(column);
    return sortSlots();
}

void EditorDocument::reorder(const std::vector<int>& order)
{
    // Only the pointers move, so a reference to a slot stays valid but belongs to another row
    // afterwards. With rows A, B, C the order {2, 0, 1} gives C, A, B. A number occurring twice
    // would put a null pointer in the table, and a missing one would destroy that slot.
    std::vector<std::unique_ptr<ArchiveEntry>> moved;
    moved.reserve(m_slots.size());
    for (const int index : order)
        moved.push_back(std::move(m_slots[std::size_t(index)]));
    m_slots = std::move(moved);
    allRowsChanged();
}

void EditorDocument::setSortState(const SortState& state)
{
    m_sort = state;
    emit sortChanged();
}

LoadResult EditorDocument::loadTextFile(const QString& path, const ProgressReport& progress)
{
    // Taken before reading: a change made while the file is read is one made after.
    const FileStamp stamp = FileStamp::of(toNative(path));
    // The lines past those the slots take are counted, so that saving over the file
    // can say what would be lost; a very long rest only in part.
    constexpr std::uint64_t kCountedBytes = 256 * 1024 * 1024;
    const TextFileLines read = ReadTextFileLines(toNative(path), std::size_t(SlotCount), kCountedBytes);
    const int count = int(read.lines.size());

    EditorDocument loaded;
    // The count of lines is a size_t and is capped at INT_MAX before it becomes an int. A capped
    // count is no longer exact, which is why the flag set below tests the limit as well.
    loaded.setFile(path, stamp, int(std::min<std::size_t>(read.total, INT_MAX)), count);
    loaded.m_textFile = true;
    loaded.m_sourceTotalExact = read.totalExact && read.total <= std::size_t(INT_MAX);
    std::string rawAuthor;
    for (int i = 0; i < count; ++i) {
        progress(loadingMessage(i, count));
        const PlainEntry entry = ParseTextLine(read.lines[std::size_t(i)], &rawAuthor);
        ArchiveEntry& slot = loaded.slot(i);
        slot.Text.assign(entry.text);
        slot.Author.assign(entry.author);
        // A line without a TAB has no author field to list.
        if (!rawAuthor.empty())
            loaded.m_authors.add(slotString(rawAuthor));
    }
    adopt(std::move(loaded), count);
    // Read after adopt, m_sourceTotal is the capped total of the file just loaded.
    return {true, false, count, m_sourceTotal, read.more};
}

LoadResult EditorDocument::loadFortuneFile(
    const QString& path, const ProgressReport& progress, std::vector<FortuneSkip>& skipped)
{
    const FileStamp stamp = FileStamp::of(toNative(path));
    FortuneText fortune = ReadFortuneFile(toNative(path));
    const int total = int(std::min<std::size_t>(fortune.entries.size(), std::size_t(INT32_MAX)));
    const int count = std::min(total, SlotCount);

    EditorDocument loaded;
    loaded.setFile(path, stamp, total, count);
    for (int i = 0; i < count; ++i) {
        progress(loadingMessage(i, count));
        const PlainEntry& entry = fortune.entries[std::size_t(i)];
        ArchiveEntry& slot = loaded.slot(i);
        slot.Text.assign(entry.text);
        slot.Author.assign(entry.author);
        if (!entry.author.empty())
            loaded.m_authors.add(slotString(entry.author));
    }
    adopt(std::move(loaded), count);
    // Handed over only after adopt, so an exception during the load leaves the caller's list
    // untouched.
    skipped = std::move(fortune.skipped);
    return {true, false, count, total, total > count};
}

LoadResult EditorDocument::openArchive(
    const QString& path, const PasswordPrompt& askPassword, const ProgressReport& progress)
{
    OpenArchiveOptions options;
    // Translates the prompt's result for OpenArchive: a cancelled prompt leaves the answer at its
    // default kind, a typed password is passed on as Windows-1252 bytes, and one that toCp1252
    // cannot convert is reported as NotStorable.
    options.askPassword = [&askPassword] {
        PasswordAnswer answer;
        if (const std::optional<QString> typed = askPassword())
            answer.kind
                = toCp1252(*typed, answer.bytes) ? PasswordAnswer::Kind::Typed : PasswordAnswer::Kind::NotStorable;
        return answer;
    };
    options.progress = [&progress](ArchiveStep) { progress(kLoadingText); };
    const FileStamp stamp = FileStamp::of(toNative(path));
    Archive list;
    const OpenOutcome outcome = OpenArchive(toNative(path), list, options);
    // Returns before a new document is even built, so the current one stays. Outcomes other than a
    // wrong password give false in both fields, which lets the caller tell them apart.
    if (outcome != OpenOutcome::Opened)
        return {false, outcome == OpenOutcome::WrongPassword};
    const int total = list.Count();
    const int count = std::min(total, SlotCount);

    EditorDocument loaded;
    loaded.setFile(path, stamp, total, count);
    loaded.m_sourceIsArchive = true;
    loaded.m_header = list.ArchiveHeader;
    for (int i = 0; i < count; ++i) {
        const PlainEntry entry = UnscrambledEntry(list, i);
        progress(loadingMessage(i, count));
        ArchiveEntry& slot = loaded.slot(i);
        slot.Text.assign(Trim(entry.text));
        slot.Author.assign(Trim(entry.author));
        loaded.m_authors.add(slotString(entry.author));
    }
    adopt(std::move(loaded), count);
    return {true, false, count, total, total > SlotCount};
}

void EditorDocument::loadNothing(const QString& path)
{
    EditorDocument empty;
    // The path and stamp are recorded although no content was taken, so isSourceFile still
    // recognises a later write to this file. m_textFile stays false, so hasTextFile does not offer
    // it for saving without a name.
    empty.setFile(path, FileStamp::of(toNative(path)));
    adopt(std::move(empty), 0);
}

namespace {

// True when `field` held a byte that ends a field, a line or the file (TAB, CR, LF,
// NUL), now a space each. Every other byte stays as it is.
bool blankLineBreakers(std::string& field)
{
    bool changed = false;
    for (char& c : field) {
        if (c == '\t' || c == '\r' || c == '\n' || c == '\0') {
            c = ' ';
            changed = true;
        }
    }
    return changed;
}

} // namespace

int EditorDocument::saveTextFile(const QString& path)
{
    // A TAB, CR, LF or NUL inside an entry would split it or end the file there when
    // read back: in the file these, and only these, become spaces. The document keeps
    // them, so an archive packed later still holds the entries as they are.
    std::vector<PlainEntry> entries = filledEntries();
    int changedRows = 0;
    for (PlainEntry& entry : entries) {
        // Both fields are cleaned before the results are combined: calling the second inside the
        // || would skip the author whenever the text had changed. A row with a TAB in each field
        // counts once.
        const bool inText = blankLineBreakers(entry.text);
        const bool inAuthor = blankLineBreakers(entry.author);
        if (inText || inAuthor)
            ++changedRows;
    }
    const std::string bytes = FormatTextLines(entries);
    writeFileAtomically(toNative(path), [&bytes](TStream& stream) {
        if (!bytes.empty())
            stream.WriteBuffer(bytes.data(), bytes.size());
    });
    // The stamp is taken after the write, so sourceChangedOnDisk does not mistake this save for a
    // change by someone else. setFile clears m_textFile, hence the assignment after it.
    setFile(path, FileStamp::of(toNative(path)));
    m_textFile = true;
    m_modified = false;
    return changedRows;
}

void EditorDocument::packArchive(
    const QString& path, const HeaderRec& header, double packedAt, const ProgressReport& progress)
{
    // Written to a temporary file and renamed: a failure leaves the old archive as it was.
    PackArchive(toNative(path), header, rowsToPack(), packedAt, [&progress](ArchiveStep step) {
        progress(step == ArchiveStep::WritingFile ? QCoreApplication::translate("EditorDocument", "Scrittura file...")
                                                  : QCoreApplication::translate("EditorDocument", "Creazione file..."));
    });
    // Reached only once PackArchive has returned, so an exception keeps the previous header and
    // source. setFile also clears m_textFile: after packing, the document's file is an archive and
    // hasTextFile is false.
    m_header = header;
    setFile(path, FileStamp::of(toNative(path)));
    m_sourceIsArchive = true;
}

namespace {

// The names of what a recovery file keeps of the document besides its rows.
constexpr char kSourceField[] = "file";
// Writer and reader share these names, and they are stored in the files: after a rename, the field
// of a recovery file already on the disk would be treated as absent.
constexpr char kStampField[] = "impronta";
// Holds the total and the number left out, separated by a space, then "almeno" when the total is
// only a lower bound, as in "9000 4000 almeno".
constexpr char kTotalField[] = "voci";
constexpr char kArchiveField[] = "archivio";
constexpr char kAuthorField[] = "autore";
constexpr char kEmailField[] = "email";

} // namespace

void EditorDocument::writeRecoveryFile(const QString& path) const
{
    std::vector<RecoveredRow> rows;
    for (int row = 0; row < SlotCount; ++row) {
        const ArchiveEntry& entry = slot(row);
        // Tests for any byte at all instead of calling isFilled, so a row of blanks or one with
        // only an author is kept as well.
        if (!entry.Text.empty() || !entry.Author.empty())
            rows.push_back({row, entry.Text.str(), entry.Author.str()});
    }
    // The archive's password is never written down: it is typed again when packing.
    RecoveryFields fields;
    if (!m_sourcePath.isEmpty()) {
        fields[kSourceField] = toNative(m_sourcePath);
        fields[kStampField] = m_sourceStamp.toText();
        fields[kTotalField]
            = std::to_string(m_sourceTotal) + ' ' + std::to_string(m_leftOut) + (m_sourceTotalExact ? "" : " almeno");
        if (m_sourceIsArchive)
            fields[kArchiveField] = "1";
    }
    if (!m_header.AuthorName.empty())
        fields[kAuthorField] = m_header.AuthorName.str();
    if (!m_header.AuthorEmail.empty())
        fields[kEmailField] = m_header.AuthorEmail.str();
    const std::string out = FormatRecoveryRows(rows, fields);
    writeFileAtomically(toNative(path), [&out](TStream& stream) { stream.WriteBuffer(out.data(), out.size()); });
}

LoadResult EditorDocument::loadRecoveryFile(
    const QString& path, const ProgressReport& progress, int& damagedRows, std::vector<int>& unreadableLines)
{
    const std::vector<std::uint8_t> bytes = ReadRegularFile(toNative(path), FileKind::Recovery);
    const RecoveredRows read
        = ParseRecoveryRows(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), SlotCount);
    const int count = int(read.rows.size());

    EditorDocument loaded;
    // adopt will overwrite name and folder, so the current ones are copied in first. They survive
    // when the file names no source; otherwise setFile replaces them.
    loaded.m_name = m_name;
    loaded.m_folder = m_folder;
    const auto field = [&read](const char* name) {
        const auto found = read.fields.find(name);
        return found == read.fields.end() ? std::string() : found->second;
    };
    if (const std::string source = field(kSourceField); !source.empty()) {
        long long total = 0;
        long long leftOut = 0;
        // Anything but two numbers with 0 <= leftOut <= total <= INT_MAX, an absent field
        // included, turns both into 0, which also keeps the casts to int below in range. From
        // "6200 1200" setFile receives 6200 and 5000 and arrives at 1200 left out again.
        if (std::sscanf(field(kTotalField).c_str(), "%lld %lld", &total, &leftOut) != 2 || total < 0 || leftOut < 0
            || leftOut > total || total > INT_MAX)
            total = leftOut = 0;
        loaded.setFile(fromNative(source), FileStamp::parse(field(kStampField)), int(total), int(total - leftOut));
        loaded.m_sourceIsArchive = field(kArchiveField) == "1";
        loaded.m_sourceTotalExact = field(kTotalField).find("almeno") == std::string::npos;
    }
    loaded.m_header.AuthorName.assign(field(kAuthorField));
    loaded.m_header.AuthorEmail.assign(field(kEmailField));
    int used = 0;
    for (int i = 0; i < count; ++i) {
        progress(loadingMessage(i, count));
        const RecoveredRow& row = read.rows[std::size_t(i)];
        ArchiveEntry& slot = loaded.slot(row.row);
        slot.Text.assign(row.text);
        slot.Author.assign(row.author);
        if (!row.author.empty())
            loaded.m_authors.add(slotString(row.author));
        // Rows return to their own places, gaps included, so the extent is the highest row plus
        // one and not the number of rows read: rows 0, 2 and 41 give 42.
        used = std::max(used, row.row + 1);
    }
    adopt(std::move(loaded), used);
    damagedRows = read.damagedRows;
    unreadableLines = read.unreadableLines;
    return {true, false, used, used, false};
}

void EditorDocument::resetSlots()
{
    // Destroys the old slots, so references obtained from slot() earlier are no longer valid,
    // unlike after reorder.
    m_slots.clear();
    m_slots.reserve(SlotCount);
    for (int i = 0; i < SlotCount; ++i)
        m_slots.push_back(std::make_unique<ArchiveEntry>());
    allRowsChanged();
    announceCount(0);
}

bool EditorDocument::isFilled(const ArchiveEntry& slot)
{
    // Filled means the text holds something above the blanks and control characters.
    for (std::size_t i = 0; i < slot.Text.length; ++i) {
        // The author plays no part: a row with an author but only blanks as text is not filled,
        // and filledEntries leaves it out of the text file.
        if (slot.Text.chars[i] > 32)
            return true;
    }
    return false;
}

int EditorDocument::CountFilled() const
{
    return int(std::count_if(m_slots.begin(), m_slots.end(), [](const auto& slot) { return isFilled(*slot); }));
}

void EditorDocument::headerClick(int column)
{
    if (column != TextColumn && column != AuthorColumn)
        return;
    // Compares with the old column, so it has to run before the next line stores the new one.
    // Clicking text, text, author gives ascending, descending, ascending.
    m_sort.SortAscending = column == m_sort.SortColumn ? !m_sort.SortAscending : true;
    m_sort.SortColumn = column;
    emit sortChanged();
}

QString EditorDocument::sortKey(const ArchiveEntry& slot) const
{
    return slotString(m_sort.SortColumn == AuthorColumn ? slot.Author.str() : slot.Text.str());
}

int EditorDocument::compareKeys(const QString& a, const QString& b) const
{
    // Two empty keys must compare equal, because std::sort needs a consistent ordering. Empty keys
    // are settled before the direction is applied: descending, the keys "", "b", "a" become "b",
    // "a", "".
    if (a.isEmpty() && b.isEmpty())
        return 0;
    // Empty keys go last whatever the direction.
    if (a.isEmpty())
        return 1;
    if (b.isEmpty())
        return -1;
    const int order = m_collator.compare(a, b);
    return m_sort.SortAscending ? order : -order;
}

int EditorDocument::CompareSlots(const ArchiveEntry& a, const ArchiveEntry& b) const
{
    return compareKeys(sortKey(a), sortKey(b));
}

std::vector<int> EditorDocument::sortSlots()
{
    if (m_sort.SortColumn != TextColumn && m_sort.SortColumn != AuthorColumn)
        return {};
    // Each key is converted once; the sort then only compares.
    std::vector<QString> keys;
    keys.reserve(m_slots.size());
    for (const auto& slot : m_slots)
        keys.push_back(sortKey(*slot));
    std::vector<int> order(m_slots.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts row numbers, not slots: the keys "c", "a", "b" give {1, 2, 0}, meaning that row 0
    // takes what was row 1. Rows with equal keys may end up in either order, since std::sort is
    // not stable.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return compareKeys(keys[a], keys[b]) < 0; });
    reorder(order);
    return order;
}

std::vector<PlainEntry> EditorDocument::filledEntries() const
{
    std::vector<PlainEntry> entries;
    for (const auto& slot : m_slots) {
        if (isFilled(*slot))
            entries.push_back({slot->Text.str(), slot->Author.str()});
    }
    return entries;
}

std::vector<PlainEntry> EditorDocument::rowsToPack() const
{
    std::vector<PlainEntry> rows;
    rows.reserve(m_slots.size());
    // Empty rows are kept so that the position in the vector remains the row's position in the
    // table, from which RowsTooLongToPack derives the numbers it reports.
    for (const auto& slot : m_slots)
        rows.push_back({slot->Text.str(), slot->Author.str()});
    return rows;
}

std::vector<int> EditorDocument::rowsTooLongToPack() const
{
    std::vector<int> rows;
    for (const std::size_t row : RowsTooLongToPack(rowsToPack()))
        rows.push_back(int(row));
    return rows;
}

std::vector<PlainEntry> EditorDocument::entriesToPack() const
{
    return EntriesToPack(rowsToPack());
}

QString loadingMessage(int index, int total)
{
    // A total of 0 gives 0% instead of a division by zero. The index starts at 0, so the last of
    // 50 items shows 98%; index 25 of 200 is 12.5 and shows as 12%.
    const double percent = total > 0 ? double(index) / double(total) * 100.0 : 0.0;
    // nearbyint follows the default rounding mode: halves go to the even neighbour.
    return kLoadingText.toString() + QString::number(static_cast<long long>(std::nearbyint(percent))) + u'%';
}

QString describeRows(const std::vector<int>& rows, int shown)
{
    if (rows.empty())
        return {};
    if (rows.size() == 1)
        return QCoreApplication::translate("EditorDocument", "riga %1").arg(rows.front());
    QStringList numbers;
    // At least one number is listed, and raising shown to 1 before the cast keeps a negative value
    // from becoming a huge size_t. Seven rows with shown at 5 list five numbers, then "altre 2"
    // and "7 in tutto".
    const std::size_t listed = std::min(rows.size(), std::size_t(std::max(shown, 1)));
    for (std::size_t i = 0; i < listed; ++i)
        numbers << QString::number(rows[i]);
    const QString list = numbers.join(u", "_s);
    const auto total = qsizetype(rows.size());
    if (listed < rows.size())
        return QCoreApplication::translate("EditorDocument", "righe %1 e altre %2 (%3 in tutto)")
            .arg(list)
            .arg(total - qsizetype(listed))
            .arg(total);
    return QCoreApplication::translate("EditorDocument", "righe %1 (%2 in tutto)").arg(list).arg(total);
}

double toDateTimeValue(const QDateTime& moment)
{
    // Converted once, so that date and time of day both come from the same local moment. Local
    // 06:00 on 1 January 1900 gives 2.25.
    const QDateTime local = moment.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    return EncodeDateTime(
        date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), time.msec());
}
