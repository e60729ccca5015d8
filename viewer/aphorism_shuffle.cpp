#include "aphorism_shuffle.h"

#include <algorithm>
#include <utility>

namespace {

// SplitMix64: small, well mixed and fully specified, unlike the standard
// library's distributions, whose results may change between library versions.
std::uint64_t splitMix(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

} // namespace

AphorismShuffle::AphorismShuffle(std::int32_t count, std::int32_t seed, std::int32_t position)
    : m_count(std::max(count, 0))
    , m_seed(seed)
    // A position outside the order (another archive, an edited file) starts a new round.
    , m_position(position >= 0 && position <= m_count ? position : m_count)
    , m_order(order(m_count, seed))
{ }

std::vector<std::int32_t> AphorismShuffle::order(std::int32_t count, std::int32_t seed)
{
    std::vector<std::int32_t> out(static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::int32_t>(i);
    std::uint64_t state = static_cast<std::uint32_t>(seed);
    for (std::size_t i = out.size(); i > 1; --i) {
        const auto j = static_cast<std::size_t>(((splitMix(state) >> 32) * i) >> 32);
        std::swap(out[i - 1], out[j]);
    }
    return out;
}

std::int32_t AphorismShuffle::next(std::int32_t shown, std::int32_t day, const std::function<std::int32_t()>& newSeed)
{
    if (m_count == 0)
        return -1;
    if (m_count == 1)
        return 0;
    // With two entries, the other one may be the day's own.
    const bool passDay = m_count > 2 || day == shown;
    for (;;) {
        if (m_position >= m_count) {
            m_seed = newSeed();
            m_order = order(m_count, m_seed);
            m_position = 0;
        }
        const std::int32_t index = m_order[static_cast<std::size_t>(m_position++)];
        if (index != shown && !(passDay && index == day))
            return index;
    }
}
