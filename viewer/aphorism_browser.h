#pragma once

// Which aphorism the viewer shows: the built-in one until an archive gives the
// day's entry, then the day's, another of the archive in a shuffled order
// (aphorism_shuffle.h), and the day's again. It knows no widget: it says what
// is shown, and the window puts that on screen.

#include "aphorism_shuffle.h"
#include "archive_file.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <QString>

struct DayEntry;

struct ShownAphorism
{
    QString text;
    QString author; // without surrounding blanks; may be empty
    bool daysOwn = true; // false: another entry than the day's
};

// The aphorism in its quotes, then its author after a dash: what is copied to
// the clipboard and what a screen reader reads, just as the window shows it.
QString aphorismWithAuthor(const ShownAphorism& aphorism);

class AphorismBrowser
{
public:
    AphorismBrowser();
    ~AphorismBrowser();

    // Shows the day's entry of `archive`, which holds at least that one.
    void open(std::unique_ptr<Archive> archive, const DayEntry& day);
    // Back to the built-in aphorism, with no archive.
    void close();

    const ShownAphorism& shown() const { return m_shown; }
    // Whether "another aphorism" has another to show: the archive holds two or more.
    bool canBrowse() const;

    // Shows the next entry of the shuffled order, which `seed` and `position`
    // (how far it went) carry from one run to the next; they are updated here.
    // `newSeed` draws the seed of a new order. False when there is nothing else to show.
    bool showAnother(
        std::optional<std::int32_t>& seed, std::int32_t& position, const std::function<std::int32_t()>& newSeed);
    // Shows the day's entry again; false when it is already shown or there is none.
    bool showDays();

private:
    void show(std::int32_t index);

    std::unique_ptr<Archive> m_archive;
    PlainEntry m_dayEntry;
    std::int32_t m_dayIndex = -1;
    std::int32_t m_shownIndex = -1;
    std::unique_ptr<AphorismShuffle> m_shuffle;
    ShownAphorism m_shown;
};
