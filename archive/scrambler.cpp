/*
 * Shifts each byte by the key, an offset r and a count cycling from 1 to the key, between a lead
 * byte holding r and a closing check byte. UnscrambleText tests the check byte, recovers r and
 * undoes the shifts.
 */
#include "scrambler.h"

#include <random>

namespace {

std::mt19937& generator()
{
    thread_local std::mt19937 engine{std::random_device{}()};
    return engine;
}

int effectiveKey(int key)
{
    return key < 1 || key > 20 ? kDefaultKey : key;
}

char checkByte(std::string_view bytes)
{
    unsigned long sum = 0;
    for (const char c : bytes)
        sum += static_cast<unsigned char>(c);
    // The result lies between 64 and 253.
    return static_cast<char>(sum % 190 + 64);
}

} // namespace

void SeedScrambler(std::uint32_t seed)
{
    generator().seed(seed);
}

std::string ScrambleText(std::string_view plain, int key)
{
    // The engine's output is fixed by the standard (a distribution's is not), so a
    // seeded run gives the same bytes with any standard library.
    return ScrambleText(plain, key, static_cast<int>(generator()() % 20));
}

std::string ScrambleText(std::string_view plain, int key, int r)
{
    key = effectiveKey(key);
    std::string out;
    out.reserve(plain.size() + 2);
    out.push_back(static_cast<char>(64 + r));
    int period = 0;
    for (const char c : plain) {
        if (++period > key)
            period = 1;
        // With key 7 and r 3, a first byte 65 becomes 65+7+3+1 = 76; reading subtracts 10 and 1
        // again.
        const int value = static_cast<unsigned char>(c) + key + r + period;
        out.push_back(static_cast<char>(((value % 256) + 256) % 256));
    }
    out.push_back(checkByte(out));
    return out;
}

std::string UnscrambleText(std::string_view scrambled, int key)
{
    if (scrambled.empty())
        return {};
    key = effectiveKey(key);
    const std::size_t m = scrambled.size();
    // Callers cannot tell this from a scrambled empty text, which also gives an empty result.
    if (checkByte(scrambled.substr(0, m - 1)) != scrambled[m - 1])
        return {};
    const int base = static_cast<unsigned char>(scrambled[0]) - 64 + key;
    std::string out;
    // Returning here also keeps m - 2 from wrapping round for one byte.
    if (m <= 2)
        return out;
    out.reserve(m - 2);
    int period = 0;
    for (std::size_t j = 1; j + 1 < m; ++j) {
        if (++period > key)
            period = 1;
        const int value = static_cast<unsigned char>(scrambled[j]) - base - period;
        out.push_back(static_cast<char>(((value % 256) + 256) % 256));
    }
    return out;
}
