#pragma once

// The editor's one document: a fixed table of 5000 slots holding plain
// aphorisms, the author list met while loading, and the sort state of the list.

#include "archive_file.h"

#include <functional>
#include <memory>
#include <QCollator>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <set>
#include <string>
#include <vector>

inline constexpr int SlotCount = 5000;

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

    CaseInsensitiveCollator m_collator;
    QStringList m_items;
    std::set<QString, Less> m_seen;
};

// Sort state kept for the whole run: which column the header clicks chose and
// the direction.
struct SortState
{
    int SortColumn = 0; // 0 none yet, 1 text, 2 author
    bool SortAscending = true;
};

class EditorDocument
{
public:
    EditorDocument();

    TVelarium& slot(int row) { return *m_slots[std::size_t(row)]; }
    const TVelarium& slot(int row) const { return *m_slots[std::size_t(row)]; }

    // Discards every slot and creates SlotCount new empty ones.
    void resetSlots();
    int CountFilled() const;
    static bool isFilled(const TVelarium& slot);

    // A header click on column 1 (text) or 2 (author): the same column clicked
    // again turns the direction round, another column starts ascending.
    void headerClick(int column);
    const SortState& sortState() const { return m_sort; }
    // Orders two slots by the current sort column: empty keys always last,
    // otherwise the locale's case-insensitive collation, negated when descending.
    int CompareSlots(const TVelarium& a, const TVelarium& b) const;
    // Sorts all slots by CompareSlots (moving slot references, never copying slots).
    void sortSlots();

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

    HeaderRec DocHeader;
    QString DocName;
    QString DocFolder;
    bool Modified = false;

private:
    QString sortKey(const TVelarium& slot) const;
    int compareKeys(const QString& a, const QString& b) const;

    std::vector<std::unique_ptr<TVelarium>> m_slots;
    AuthorList m_authors;
    SortState m_sort;
    CaseInsensitiveCollator m_collator;
};

// A message naming the first few rows of a list and how many there are in all.
QString describeRows(const std::vector<int>& rows, int shown = 5);

// Days since 30 December 1899 with the time of day as fraction (local time).
double toDateTimeValue(const QDateTime& moment);
