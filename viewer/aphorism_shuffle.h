#pragma once

// "Another aphorism": every entry of the archive once, in an order drawn at
// random, before any comes again. The order is fixed by a seed, so the seed and
// the position reached are all that must survive a restart.

#include <cstdint>
#include <functional>
#include <vector>

class AphorismShuffle
{
public:
    // `position` is how many entries of the order given by `seed` were shown.
    AphorismShuffle(std::int32_t count, std::int32_t seed, std::int32_t position);

    // The next entry of the order, passing over `shown` (the entry on screen), so
    // that "another" is never the same one, and over `day`, the day's own, shown
    // at every start (unless it is the only other entry). When the order is used
    // up a new one begins with the seed `newSeed` gives.
    std::int32_t next(std::int32_t shown, std::int32_t day, const std::function<std::int32_t()>& newSeed);

    std::int32_t seed() const { return m_seed; }
    std::int32_t position() const { return m_position; }

    // The whole order for a seed: a permutation of 0 .. count-1, the same on
    // every machine and in every build.
    static std::vector<std::int32_t> order(std::int32_t count, std::int32_t seed);

private:
    std::int32_t m_count;
    std::int32_t m_seed;
    std::int32_t m_position;
    std::vector<std::int32_t> m_order;
};
