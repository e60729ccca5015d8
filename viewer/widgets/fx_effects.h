#pragma once

// The 42 reveal patterns of the effect image, as pure functions of a grid of square blocks.
//
// How the names read: "Horizontal" and "Vertical" tell the orientation of the lines, bands, slats or edges one sees
// while a pattern runs (horizontal stripes are horizontal bands, a horizontal wipe closes in with two horizontal
// edges, a horizontal snake runs back and forth along horizontal bands). TL, TR, BL and BR are the picture's corners.

#include <cstdint>
#include <vector>

namespace fx {

inline constexpr int EffectCount = 42;
inline constexpr int NoEffect = 0;
inline constexpr int MinBoxWidth = 2;

// The effect image keeps both settings in one byte: an integer keeps its low 8 bits, then an effect above the
// catalogue becomes the last one and a block size below two becomes two.
int effectFromValue(int value);
int boxWidthFromValue(int value);

// Catalogue name of an effect ("No Effect", "Left To Right", ...); empty outside 0..41.
const char* effectName(int effect);

// When each block of a columns × rows grid appears. Blocks are numbered row by row; steps run densely from 0 to
// stepCount - 1, and blocks that share a step appear together.
struct RevealOrder
{
    int columns = 0;
    int rows = 0;
    int stepCount = 0;
    std::vector<int> step;
};

// `seed` drives the patterns with a random element, so each play may differ while a test can repeat one. Effect 0
// and numbers outside the catalogue reveal the whole grid in one step.
RevealOrder revealOrder(int effect, int columns, int rows, std::uint32_t seed);

// The steps spread evenly over frames 1..frameCount: the first step lands in frame 1 and the last one in the last
// frame. The blocks of frame f (1-based) are blocks[frameStart[f - 1]] up to blocks[frameStart[f]].
struct RevealSchedule
{
    int frameCount = 0;
    std::vector<int> blocks;
    std::vector<int> frameStart;
};

// A single-step order gets a single frame whatever `frameCount` asks for.
RevealSchedule revealSchedule(const RevealOrder& order, int frameCount);

} // namespace fx
