#include "fx_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <random>
#include <utility>

namespace fx {

namespace {

constexpr const char* Names[EffectCount] = {
    "No Effect",
    "Left To Right",
    "Right To Left",
    "Top To Bottom",
    "Bottom To Top",
    "Horizontal Wipe In",
    "Horizontal Wipe Out",
    "Vertical Wipe In",
    "Vertical Wipe Out",
    "Horizontal Interlace",
    "Vertical Interlace",
    "Horizontal Double Pass",
    "Vertical Double Pass",
    "Horizontal Double Pass 2",
    "Vertical Double Pass 2",
    "Vertical Blind",
    "Horizontal Blind",
    "Double Blind",
    "Diagonal TL-BR",
    "Diagonal BL-TR",
    "Diagonal TR-BL",
    "Diagonal BR-TL",
    "Double Diagonal TL-BR",
    "Double Diagonal TR-BL",
    "Diagonal Out TL-BR",
    "Diagonal Out TR-BL",
    "Diagonal Quad",
    "Vertical Stripes",
    "Horizontal Stripes",
    "Vertical Big Stripes",
    "Horizontal Big Stripes",
    "Kaleidoscope",
    "Double Wipe Out",
    "Double Wipe In",
    "Random Lines",
    "Random Blocks",
    "CheckerBoard",
    "Screen Drip",
    "Spray",
    "Swirl In",
    "Horizontal Snake",
    "Vertical Snake",
};

// Sizes of the parts some patterns cut the picture into, as counts across the picture so that a pattern keeps its
// look at every block size.
constexpr int BlindSlats = 8;
constexpr int NarrowStripes = 14;
constexpr int BigStripes = 4;
constexpr int CheckerCells = 8;
// Seven bands put the snake's head in mid-band, and on alternate runs, at a quarter, half and three quarters.
constexpr int SnakeBands = 7;
constexpr int DripColumns = 60;
constexpr int SwirlArms = 4;
constexpr double SwirlTwist = 2.5;

// Share of a step given to running along it.
constexpr double AlongStep = 0.999;

using Keys = std::vector<double>;

double distance(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

int ceilDiv(int a, int b)
{
    return (a + b - 1) / b;
}

// Within one of `count` runs of `length` cells each, how far along a cell is, with even runs going forward and odd
// runs going back.
int alternating(int run, int position, int length)
{
    return run % 2 == 0 ? position : length - 1 - position;
}

// Lines of one parity first along `length`, then the others; `backAgain` sends the second pass the other way.
double doublePass(int line, int length, bool backAgain)
{
    const int evens = ceilDiv(length, 2);
    if (line % 2 == 0)
        return line / 2;
    const int odds = length / 2;
    const int index = (line - 1) / 2;
    return evens + (backAgain ? odds - 1 - index : index);
}

// Even lines come from one end while odd lines come from the other, both at the same pace.
double interlace(int line, int length)
{
    if (line % 2 == 0)
        return line / 2;
    const int lastOdd = length % 2 == 0 ? length - 1 : length - 2;
    return (lastOdd - line) / 2;
}

// Smooth pseudo-random values over the plane, from a lattice of random values blended with smoothstep.
class ValueNoise
{
public:
    ValueNoise(std::mt19937& random, int size)
        : m_size(size)
        , m_values(static_cast<std::size_t>(size) * size)
    {
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (double& value : m_values)
            value = unit(random);
    }

    double at(double x, double y) const
    {
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        const double fx = smooth(x - x0);
        const double fy = smooth(y - y0);
        const double top = lattice(x0, y0) * (1 - fx) + lattice(x0 + 1, y0) * fx;
        const double bottom = lattice(x0, y0 + 1) * (1 - fx) + lattice(x0 + 1, y0 + 1) * fx;
        return top * (1 - fy) + bottom * fy;
    }

private:
    static double smooth(double t) { return t * t * (3 - 2 * t); }

    double lattice(int x, int y) const
    {
        const int wx = ((x % m_size) + m_size) % m_size;
        const int wy = ((y % m_size) + m_size) % m_size;
        return m_values[static_cast<std::size_t>(wy) * m_size + wx];
    }

    int m_size;
    std::vector<double> m_values;
};

template <class KeyOf> Keys keysOf(int columns, int rows, KeyOf keyOf)
{
    Keys keys(static_cast<std::size_t>(columns) * rows);
    std::size_t index = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            keys[index++] = keyOf(x, y);
    return keys;
}

Keys patternKeys(int effect, int columns, int rows, std::uint32_t seed)
{
    const int c = columns;
    const int r = rows;
    const double cx = (c - 1) / 2.0;
    const double cy = (r - 1) / 2.0;
    const double radius = std::max(distance(cx, cy), 0.5);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    switch (effect) {
    case 1: // Left To Right
        return keysOf(c, r, [](int x, int) { return x; });
    case 2: // Right To Left
        return keysOf(c, r, [c](int x, int) { return c - 1 - x; });
    case 3: // Top To Bottom
        return keysOf(c, r, [](int, int y) { return y; });
    case 4: // Bottom To Top
        return keysOf(c, r, [r](int, int y) { return r - 1 - y; });
    case 5: // Horizontal Wipe In: top and bottom edges close in on the middle line
        return keysOf(c, r, [r](int, int y) { return std::min(y, r - 1 - y); });
    case 6: // Horizontal Wipe Out
        return keysOf(c, r, [r](int, int y) { return -std::min(y, r - 1 - y); });
    case 7: // Vertical Wipe In: left and right edges close in on the middle line
        return keysOf(c, r, [c](int x, int) { return std::min(x, c - 1 - x); });
    case 8: // Vertical Wipe Out
        return keysOf(c, r, [c](int x, int) { return -std::min(x, c - 1 - x); });
    case 9: // Horizontal Interlace
        return keysOf(c, r, [r](int, int y) { return interlace(y, r); });
    case 10: // Vertical Interlace
        return keysOf(c, r, [c](int x, int) { return interlace(x, c); });
    case 11: // Horizontal Double Pass: even lines going down, odd lines coming back up
        return keysOf(c, r, [r](int, int y) { return doublePass(y, r, true); });
    case 12: // Vertical Double Pass
        return keysOf(c, r, [c](int x, int) { return doublePass(x, c, true); });
    case 13: // Horizontal Double Pass 2: both passes going down
        return keysOf(c, r, [r](int, int y) { return doublePass(y, r, false); });
    case 14: // Vertical Double Pass 2
        return keysOf(c, r, [c](int x, int) { return doublePass(x, c, false); });
    // Blinds and squares have few steps of their own: each step also runs along its lines, so that every frame
    // brings something new.
    case 15: { // Vertical Blind: slats open left to right, all together
        const int slat = std::max(2, ceilDiv(c, BlindSlats));
        return keysOf(c, r, [=](int x, int y) { return x % slat + AlongStep * y / r; });
    }
    case 16: { // Horizontal Blind
        const int slat = std::max(2, ceilDiv(r, BlindSlats));
        return keysOf(c, r, [=](int x, int y) { return y % slat + AlongStep * x / c; });
    }
    case 17: { // Double Blind: both sets of slats at once
        const int width = std::max(2, ceilDiv(c, BlindSlats));
        const int height = std::max(2, ceilDiv(r, BlindSlats));
        return keysOf(c, r, [=](int x, int y) {
            return std::min(static_cast<double>(x % width) / width, static_cast<double>(y % height) / height)
                + 0.02 * (x + y) / (c + r);
        });
    }
    case 18: // Diagonal TL-BR
        return keysOf(c, r, [](int x, int y) { return x + y; });
    case 19: // Diagonal BL-TR
        return keysOf(c, r, [r](int x, int y) { return x + (r - 1 - y); });
    case 20: // Diagonal TR-BL
        return keysOf(c, r, [c](int x, int y) { return (c - 1 - x) + y; });
    case 21: // Diagonal BR-TL
        return keysOf(c, r, [c, r](int x, int y) { return (c - 1 - x) + (r - 1 - y); });
    case 22: // Double Diagonal TL-BR: from both corners to the middle
        return keysOf(c, r, [c, r](int x, int y) { return std::min(x + y, (c - 1 - x) + (r - 1 - y)); });
    case 23: // Double Diagonal TR-BL
        return keysOf(c, r, [c, r](int x, int y) { return std::min((c - 1 - x) + y, x + (r - 1 - y)); });
    case 24: // Diagonal Out TL-BR: from the middle out to both corners
        return keysOf(c, r, [c, r](int x, int y) { return std::abs(2 * (x + y) - (c + r - 2)); });
    case 25: // Diagonal Out TR-BL
        return keysOf(c, r, [c, r](int x, int y) { return std::abs(2 * ((c - 1 - x) + y) - (c + r - 2)); });
    case 26: // Diagonal Quad: from all four corners to the middle
        return keysOf(c, r, [c, r](int x, int y) { return std::min(x, c - 1 - x) + std::min(y, r - 1 - y); });
    case 27:
    case 29: { // Vertical (Big) Stripes: stripes fill downwards and upwards in turn
        const int width = std::max(1, ceilDiv(c, effect == 27 ? NarrowStripes : BigStripes));
        return keysOf(c, r, [=](int x, int y) { return alternating(x / width, y, r); });
    }
    case 28:
    case 30: { // Horizontal (Big) Stripes: stripes fill rightwards and leftwards in turn
        const int height = std::max(1, ceilDiv(r, effect == 28 ? NarrowStripes : BigStripes));
        return keysOf(c, r, [=](int x, int y) { return alternating(y / height, x, c); });
    }
    case 31: { // Kaleidoscope: random blots mirrored across both axes and both diagonals
        ValueNoise noise(random, 64);
        const double scale = std::max(c, r) / 7.0;
        return keysOf(c, r, [&](int x, int y) {
            double a = std::abs(x - cx);
            double b = std::abs(y - cy);
            if (b > a)
                std::swap(a, b);
            return noise.at(a / scale, b / scale) * 0.8 + distance(a, b) / radius * 0.2;
        });
    }
    case 32: // Double Wipe Out: a box grows from the middle
        return keysOf(c, r, [=](int x, int y) {
            return std::max(std::abs(x - cx) / std::max(cx, 0.5), std::abs(y - cy) / std::max(cy, 0.5));
        });
    case 33: // Double Wipe In: a box closes in from the edges
        return keysOf(c, r, [=](int x, int y) {
            return std::min(std::min(x, c - 1 - x) / std::max(cx, 0.5), std::min(y, r - 1 - y) / std::max(cy, 0.5));
        });
    case 34: { // Random Lines
        std::vector<int> order(static_cast<std::size_t>(r));
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
        return keysOf(c, r, [&](int, int y) { return order[static_cast<std::size_t>(y)]; });
    }
    case 35: { // Random Blocks
        std::vector<int> order(static_cast<std::size_t>(c) * r);
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
        return Keys(order.begin(), order.end());
    }
    case 36: { // CheckerBoard: the dark squares fill from the top, then the light ones
        const int cell = std::max(1, ceilDiv(std::max(c, r), CheckerCells));
        return keysOf(c, r, [cell](int x, int y) {
            return ((x / cell + y / cell) % 2) * cell + y % cell + AlongStep * (x % cell) / cell;
        });
    }
    case 37: { // Screen Drip: the picture runs down like paint, a wavy edge with thin drops racing ahead of it
        ValueNoise noise(random, 64);
        const double waveScale = std::max(3.0, c / 6.0);
        std::vector<double> edge(static_cast<std::size_t>(c));
        for (int x = 0; x < c; ++x)
            edge[static_cast<std::size_t>(x)] = noise.at(x / waveScale, 0.5) * r * 0.25;
        // Each column's key is the sooner of the edge and the drop running down it, if any.
        std::vector<double> dropStart(static_cast<std::size_t>(c), -1);
        std::vector<double> dropPace(static_cast<std::size_t>(c), 1);
        std::vector<double> dropTip(static_cast<std::size_t>(c), 0);
        const int dropWidth = std::max(1, ceilDiv(c, DripColumns));
        for (int drop = 0; drop < std::max(1, c * 2 / (dropWidth * 3)); ++drop) {
            const int left = static_cast<int>(unit(random) * c);
            const double start = unit(random) * r * 0.2;
            const double pace = 1.5 + unit(random) * 2.5;
            for (int x = left; x < std::min(c, left + dropWidth); ++x) {
                const double across = ((x - left) + 0.5) / dropWidth * 2 - 1;
                dropStart[static_cast<std::size_t>(x)] = edge[static_cast<std::size_t>(x)] + start;
                dropPace[static_cast<std::size_t>(x)] = pace;
                dropTip[static_cast<std::size_t>(x)] = across * across * dropWidth;
            }
        }
        return keysOf(c, r, [&](int x, int y) {
            const std::size_t column = static_cast<std::size_t>(x);
            const double byEdge = edge[column] + y;
            if (dropStart[column] < 0)
                return byEdge;
            return std::min(byEdge, dropStart[column] + (y + dropTip[column]) / dropPace[column]);
        });
    }
    case 38: // Spray: a random speckle that thickens out from the middle
        return keysOf(
            c, r, [&](int x, int y) { return distance(x - cx, y - cy) / radius * 0.55 + unit(random) * 0.45; });
    case 39: // Swirl In: spiral arms wind in from the edge to the middle
        return keysOf(c, r, [=](int x, int y) {
            const double out = distance(x - cx, y - cy) / radius;
            const double turn = (std::atan2(y - cy, x - cx) + std::numbers::pi) / (2 * std::numbers::pi);
            const double arm = turn * SwirlArms + out * SwirlTwist;
            return (1 - out) + (arm - std::floor(arm)) * 0.6;
        });
    case 40: { // Horizontal Snake
        const int band = std::max(1, ceilDiv(r, SnakeBands));
        return keysOf(c, r, [=](int x, int y) { return (y / band) * c + alternating(y / band, x, c); });
    }
    case 41: { // Vertical Snake
        const int band = std::max(1, ceilDiv(c, SnakeBands));
        return keysOf(c, r, [=](int x, int y) { return (x / band) * r + alternating(x / band, y, r); });
    }
    default:
        return Keys(static_cast<std::size_t>(c) * r, 0.0);
    }
}

} // namespace

int effectFromValue(int value)
{
    const int byte = value & 0xFF;
    return std::min(byte, EffectCount - 1);
}

int boxWidthFromValue(int value)
{
    const int byte = value & 0xFF;
    return std::max(byte, MinBoxWidth);
}

const char* effectName(int effect)
{
    return effect >= 0 && effect < EffectCount ? Names[effect] : "";
}

RevealOrder revealOrder(int effect, int columns, int rows, std::uint32_t seed)
{
    RevealOrder order;
    order.columns = std::max(columns, 0);
    order.rows = std::max(rows, 0);
    const std::size_t count = static_cast<std::size_t>(order.columns) * order.rows;
    if (count == 0)
        return order;

    const Keys keys = patternKeys(effect, order.columns, order.rows, seed);

    // Dense ranks of the keys, by counting. Whole keys over a short range, as most patterns have, rank as they
    // are; other keys are first rounded to a grid far finer than a frame, which also keeps mirrored blocks whose
    // keys differ by rounding noise together.
    const auto extremes = std::minmax_element(keys.begin(), keys.end());
    const double lowest = *extremes.first;
    const double highest = *extremes.second;
    const double range = highest - lowest;
    const double levelCount = static_cast<double>(count);
    const bool whole = std::all_of(keys.begin(), keys.end(), [](double key) { return key == std::floor(key); });
    const double scale = whole && range <= levelCount ? 1.0 : (range > 0 ? levelCount / range : 0.0);
    const auto levelOf = [&](double key) { return static_cast<std::size_t>((key - lowest) * scale + 0.5); };
    std::vector<int> rankOf(levelOf(highest) + 1, 0);
    for (const double key : keys)
        rankOf[levelOf(key)] = 1;
    int next = 0;
    for (int& rank : rankOf)
        rank = rank != 0 ? next++ : -1;
    order.step.resize(count);
    for (std::size_t block = 0; block < count; ++block)
        order.step[block] = rankOf[levelOf(keys[block])];
    order.stepCount = next;
    return order;
}

RevealSchedule revealSchedule(const RevealOrder& order, int frameCount)
{
    RevealSchedule schedule;
    if (order.stepCount <= 0)
        return schedule;
    const int frames = order.stepCount == 1 ? 1 : std::max(frameCount, 1);
    schedule.frameCount = frames;

    // Frame of each step, rounded to the nearest so that the first step opens frame 1 and the last closes the play.
    std::vector<int> frameOfStep(static_cast<std::size_t>(order.stepCount));
    for (int s = 0; s < order.stepCount; ++s) {
        const long long spread = order.stepCount == 1
            ? 0
            : (static_cast<long long>(s) * (frames - 1) * 2 + order.stepCount - 1) / (2LL * (order.stepCount - 1));
        frameOfStep[static_cast<std::size_t>(s)] = static_cast<int>(spread); // 0-based
    }

    schedule.frameStart.assign(static_cast<std::size_t>(frames) + 1, 0);
    for (const int s : order.step)
        ++schedule.frameStart[static_cast<std::size_t>(frameOfStep[static_cast<std::size_t>(s)]) + 1];
    for (int f = 1; f <= frames; ++f)
        schedule.frameStart[static_cast<std::size_t>(f)] += schedule.frameStart[static_cast<std::size_t>(f) - 1];

    schedule.blocks.resize(order.step.size());
    std::vector<int> fill(schedule.frameStart.begin(), schedule.frameStart.end() - 1);
    for (std::size_t block = 0; block < order.step.size(); ++block) {
        const int frame = frameOfStep[static_cast<std::size_t>(order.step[block])];
        schedule.blocks[static_cast<std::size_t>(fill[static_cast<std::size_t>(frame)]++)] = static_cast<int>(block);
    }
    return schedule;
}

} // namespace fx
