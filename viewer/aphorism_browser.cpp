/*
 * Turns an index into the open archive into the text, author and flag that the window shows, and
 * falls back to a built-in aphorism while there is no archive. open(), showAnother() and
 * showDays() go through show(), which keeps m_shown and m_shownIndex in step. The shuffle is built
 * on the first showAnother() and dropped by open() and close(), because its order fits one
 * archive's count only.
 */
#include "aphorism_browser.h"

#include "archive_ops.h"
#include "qt_text.h"
#include "text_utils.h"
#include "viewer_texts.h"

using namespace ViewerTexts;

namespace {

ShownAphorism builtInAphorism()
{
    return {kBuiltInAphorism, QString(kBuiltInAttribution).trimmed(), true};
}

} // namespace

QString aphorismWithAuthor(const ShownAphorism& aphorism)
{
    const QString quoted = u'"' + aphorism.text + u'"';
    return aphorism.author.isEmpty() ? quoted : quoted + kAuthorDash + aphorism.author;
}

AphorismBrowser::AphorismBrowser()
    : m_shown(builtInAphorism())
{ }

AphorismBrowser::~AphorismBrowser() = default;

void AphorismBrowser::open(std::unique_ptr<Archive> archive, const DayEntry& day)
{
    m_archive = std::move(archive);
    m_dayEntry = day.entry;
    m_dayIndex = day.index;
    m_shuffle.reset();
    show(m_dayIndex);
}

void AphorismBrowser::close()
{
    m_archive.reset();
    m_dayIndex = -1;
    m_shownIndex = -1;
    m_shuffle.reset();
    m_shown = builtInAphorism();
}

bool AphorismBrowser::canBrowse() const
{
    return m_archive && m_archive->Count() > 1;
}

bool AphorismBrowser::showAnother(
    std::optional<std::int32_t>& seed, std::int32_t& position, const std::function<std::int32_t()>& newSeed)
{
    if (!canBrowse())
        return false;
    if (!m_shuffle) {
        if (!seed)
            seed = newSeed();
        m_shuffle = std::make_unique<AphorismShuffle>(m_archive->Count(), *seed, position);
    }
    show(m_shuffle->next(m_shownIndex, m_dayIndex, newSeed));
    // next() may have begun a new order with a new seed, so both values are handed back after it,
    // ready to be kept for the next run.
    seed = m_shuffle->seed();
    position = m_shuffle->position();
    return true;
}

bool AphorismBrowser::showDays()
{
    if (!m_archive || m_shownIndex == m_dayIndex)
        return false;
    show(m_dayIndex);
    return true;
}

void AphorismBrowser::show(std::int32_t index)
{
    // The day's entry comes unscrambled and trimmed from the library; the others are read here alike.
    PlainEntry entry = index == m_dayIndex ? m_dayEntry : UnscrambledEntry(*m_archive, index);
    if (index != m_dayIndex)
        entry.author = Trim(entry.author);
    m_shown = {fromCp1252(entry.text), fromCp1252(entry.author), index == m_dayIndex};
    m_shownIndex = index;
}
