#pragma once

// The editor's one document: a fixed table of 5000 slots holding plain
// aphorisms, the author list met while loading, and the sort state of the list.

#include "archive_file.h"
#include "file_stamp.h"
#include "fortune_format.h"

#include <functional>
#include <memory>
#include <optional>
#include <QCollator>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <set>
#include <string>
#include <vector>

inline constexpr int SlotCount = 5000;

// The list's columns. The sort state names its column by the same numbers,
// NumberColumn standing for "not sorted yet" (the row number sorts nothing).
enum SlotColumn : int { NumberColumn = 0, TextColumn = 1, AuthorColumn = 2 };

// Fast Windows-1252 to QString for the list and the sort keys (one table look-up per byte).
QString slotString(const std::string& bytes);

// The locale's case-insensitive collation, as the list sorts and the author list
// compares; the default locale at the time of construction decides.
class CaseInsensitiveCollator
{
public:
    CaseInsensitiveCollator();
    int compare(const QString& a, const QString& b) const { return m_collator.compare(a, b); }

private:
    QCollator m_collator;
};

// Distinct authors in order of first appearance; two names that compare equal
// without regard to case are one author, the one met first.
class AuthorList
{
public:
    AuthorList();

    // False when an equal name is already listed.
    bool add(const QString& author);
    void clear();
    const QStringList& items() const { return m_items; }

private:
    struct Less
    {
        const CaseInsensitiveCollator* collator;
        bool operator()(const QString& a, const QString& b) const { return collator->compare(a, b) < 0; }
    };

    // On the heap, so a list moved to another document keeps its comparison valid.
    std::unique_ptr<CaseInsensitiveCollator> m_collator;
    QStringList m_items;
    std::set<QString, Less> m_seen;
};

// Progress messages of the long commands ("Caricamento....12%").
using ProgressReport = std::function<void(const QString& message)>;
// Asks for an archive's password; nothing when the user cancels.
using PasswordPrompt = std::function<std::optional<QString>()>;

// What a load brought in. When `done` is false (password cancelled or wrong)
// the document is as it was.
struct LoadResult
{
    bool done = false;
    bool wrongPassword = false;
    int count = 0; // lines or entries now in the slots
    int total = 0; // entries in the archive; lines read for a text file
    bool more = false; // the file holds more than the slots take
};

// Sort state kept for the whole run: which column the header clicks chose and
// the direction.
struct SortState
{
    int SortColumn = NumberColumn; // NumberColumn: none yet, else TextColumn or AuthorColumn
    bool SortAscending = true;
};

// A row's two fields exactly as stored, bytes after their lengths included: what
// the editor's history keeps of a row to put it back as it was.
struct RowContent
{
    ShortString<255> text;
    ShortString<36> author;

    // The same text and author, as shown and saved (the bytes after the lengths aside).
    bool operator==(const RowContent& other) const
    {
        return text.str() == other.text.str() && author.str() == other.author.str();
    }
};

// Rows change through the verbs below (set a row's text or author, clear a row,
// sort, replace all by a load or a reset), and each tells the views by a signal,
// so no command can leave the list, the header or the status bar stale.
class EditorDocument : public QObject
{
    Q_OBJECT
public:
    explicit EditorDocument(QObject* parent = nullptr);

    // Loading reads into a new document and takes it only once the whole file was
    // read: a failure (an exception) or a refused password changes nothing here.
    // The sort state stays; name and folder become the file's; the document is unmodified.
    LoadResult loadTextFile(const QString& path, const ProgressReport& progress);
    LoadResult openArchive(const QString& path, const PasswordPrompt& askPassword, const ProgressReport& progress);
    // A fortune file; `skipped` receives the entries that would not fit a slot.
    LoadResult loadFortuneFile(const QString& path, const ProgressReport& progress, std::vector<FortuneSkip>& skipped);
    // A file of neither kind: the document is emptied and named after it.
    void loadNothing(const QString& path);
    // Writes the filled slots as a text file; only then the file becomes the document's.
    // TAB, CR, LF and NUL, which would split a row or end the file, go into the file
    // as spaces, every other byte as it is; the result is the number of rows that held one.
    int saveTextFile(const QString& path);
    // Packs the filled slots (trimmed, scrambled) into an archive with `header`,
    // stamped `packedAt`; once written, the archive is the document's file and
    // `header` its header.
    void packArchive(const QString& path, const HeaderRec& header, double packedAt, const ProgressReport& progress);
    // Every used row with its number, whatever its characters (recovery_file.h), so a
    // recovered document is the one that was kept, rows in place.
    void writeRecoveryFile(const QString& path) const;
    // Reads a recovery file of either form. The file the document came from, with
    // its stamp, and the archive's author and e-mail come back when the file names
    // them; otherwise name and folder stay. `damagedRows` receives the number of
    // rows with characters that could not be read back (replaced by '?'),
    // `unreadableLines` the lines (from 1) that were no row and were skipped.
    // Throws when the file cannot be read.
    LoadResult loadRecoveryFile(
        const QString& path, const ProgressReport& progress, int& damagedRows, std::vector<int>& unreadableLines);

    // Empties the content (slots, author list, modified state); name, folder and header stay.
    void reset();
    // An empty, untitled document in `folder`, with an empty header: what "Nuovo" makes.
    void startUntitled(const QString& folder);
    // The content stays, but belongs to no file yet: untitled, in `folder`.
    void nameUntitled(const QString& folder);
    const ArchiveEntry& slot(int row) const { return *m_slots[std::size_t(row)]; }
    // A slot to fill in place, telling no view: for building a document (fixtures,
    // readers); edits go through the verbs.
    ArchiveEntry& slot(int row) { return *m_slots[std::size_t(row)]; }

    // The verbs. The row's text or author as Windows-1252 bytes (cut to the field).
    void setText(int row, const std::string& bytes);
    void setAuthor(int row, const std::string& bytes);
    void clearRow(int row);
    // Both fields of a row at once, exactly as given.
    void setRow(int row, const RowContent& content);
    RowContent rowContent(int row) const;
    // A header click followed by the sort (headerClick, sortSlots); the order the
    // sort made (see reorder), empty when the column sorts nothing.
    std::vector<int> sortBy(int column);
    // Puts the rows in `order`: row i becomes the one that was row order[i]
    // (`order` holds each row number once).
    void reorder(const std::vector<int>& order);
    // The sort state as it was before a sort, when that sort is taken back.
    void setSortState(const SortState& state);

    // Discards every slot and creates SlotCount new empty ones.
    void resetSlots();
    int CountFilled() const;
    static bool isFilled(const ArchiveEntry& slot);
    // The number the status bar shows: what the last load brought in (lines or
    // entries), then the filled slots once a row is edited.
    int filledCount() const { return m_filledCount; }

    // A header click on TextColumn or AuthorColumn: the same column clicked
    // again turns the direction round, another column starts ascending.
    void headerClick(int column);
    const SortState& sortState() const { return m_sort; }
    // Orders two slots by the current sort column: empty keys always last,
    // otherwise the locale's case-insensitive collation, negated when descending.
    int CompareSlots(const ArchiveEntry& a, const ArchiveEntry& b) const;
    // Sorts all slots by CompareSlots (moving slot references, never copying slots);
    // the order made, as reorder takes it (empty when the state sorts nothing).
    std::vector<int> sortSlots();

    // The filled slots in row order, as stored (for the text file).
    std::vector<PlainEntry> filledEntries() const;

    // Every slot in row order, as stored: what packing starts from.
    std::vector<PlainEntry> rowsToPack() const;
    // Row numbers (from 1) of filled slots that cannot be packed because their
    // trimmed text or author would not fit once scrambled.
    std::vector<int> rowsTooLongToPack() const;
    // The filled slots in row order, trimmed, as they go into an archive.
    std::vector<PlainEntry> entriesToPack() const;

    AuthorList& authors() { return m_authors; }
    const AuthorList& authors() const { return m_authors; }

    // The archive header packing starts from; the document's file name and its folder
    // (with the separator at the end; both empty before the first New or load).
    const HeaderRec& header() const { return m_header; }
    const QString& name() const { return m_name; }
    const QString& folder() const { return m_folder; }
    // Where file dialogs start for a document that has no folder yet.
    void setFolder(const QString& folder) { m_folder = folder; }
    // Whether the document's file is a text file it was read from or saved to:
    // one that saving may write again without asking for a name.
    bool hasTextFile() const { return m_textFile; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // The file the content was read from or last written to (absolute; empty for
    // none) and how it looked on the disk then.
    const QString& sourcePath() const { return m_sourcePath; }
    const FileStamp& sourceStamp() const { return m_sourceStamp; }
    // How many entries or lines the source holds, and how many of them the slots
    // could not take (0 when the document holds it whole).
    int sourceTotal() const { return m_sourceTotal; }
    // False when the source was too long to count to its end: it holds at least sourceTotal().
    bool sourceTotalExact() const { return m_sourceTotalExact; }
    int leftOut() const { return m_leftOut; }
    bool sourceIsArchive() const { return m_sourceIsArchive; }
    // Whether writing `path` writes over the source: the same name, or another
    // name of the same file on the disk.
    bool isSourceFile(const QString& path) const;
    // Whether the source changed on the disk since it was read or written (a file
    // that is gone now is no change: writing it loses nothing).
    bool sourceChangedOnDisk() const;

signals:
    // Rows first to last (from 0) may show something else now.
    void rowsChanged(int first, int last);
    void filledCountChanged(int count);
    void sortChanged();

private:
    // Takes the content, header, name and folder of a completely loaded document,
    // which brought in `count` lines or entries.
    void adopt(EditorDocument&& loaded, int count);
    void rowChanged(int row);
    void allRowsChanged();
    void announceCount(int count);
    void setFilledCount(int count);
    // The document now belongs to `path`, which holds `total` entries or lines, of
    // which the slots took `taken`; its stamp is `stamp`.
    void setFile(const QString& path, const FileStamp& stamp = {}, int total = 0, int taken = 0);
    // The file stays the document's name, but the document belongs to no file on the disk.
    void forgetSource();
    QString sortKey(const ArchiveEntry& slot) const;
    int compareKeys(const QString& a, const QString& b) const;

    HeaderRec m_header;
    QString m_name;
    QString m_folder;
    bool m_modified = false;
    bool m_textFile = false;
    QString m_sourcePath;
    FileStamp m_sourceStamp;
    int m_sourceTotal = 0;
    int m_leftOut = 0;
    bool m_sourceTotalExact = true;
    bool m_sourceIsArchive = false;
    std::vector<std::unique_ptr<ArchiveEntry>> m_slots;
    AuthorList m_authors;
    SortState m_sort;
    CaseInsensitiveCollator m_collator;
    int m_filledCount = 0;
};

// "Caricamento....p%" for item i of n (rounded half to even).
QString loadingMessage(int index, int total);

// A message naming the first few rows of a list and how many there are in all.
QString describeRows(const std::vector<int>& rows, int shown = 5);

// Days since 30 December 1899 with the time of day as fraction (local time).
double toDateTimeValue(const QDateTime& moment);
