// readability.h - the builder's checks that play reads at a glance, run on the built
// tree after the maps: in every level, the ground one walks on against the walls it
// touches and water against its walls, by the luminance contrast of their mean
// colours; and walk cycles whose frames visibly move.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "builder.h"

// Walkable ground and the walls beside it must differ by this contrast at least (the
// ratio of relative luminances, each plus 0.05, as WCAG measures it). Floors and walls
// also differ in hue and pattern, but luminance is what survives a dim screen, a
// glance at a moving level and colour-blind eyes; 1.6:1 is where, in our art, a wall
// reads as a different surface from the floor before it reads as a texture.
inline constexpr double MinimumContrast = 1.6;
// Two walk frames must differ in at least this share of the pixels either covers,
// or the monster glides instead of walking.
inline constexpr int MinimumWalkChangePercent = 10;

// The contrast of two colours (0xAARRGGBB, sRGB): 1 for equal luminance, up to 21.
double ContrastRatio(std::uint32_t a, std::uint32_t b);

// The weakest meeting of two surfaces of one sort of pair in a level.
struct ContrastFigure {
    std::string level;  // the source's name without ".level"
    std::string pair;   // "ground/wall", "ground/water" or "water/wall"
    std::string first, second;  // the tile kinds that meet there
    int column = 0, row = 0;    // the cell of first
    double ratio = 0;
};

// How much the two frames of a walk change.
struct WalkFigure {
    std::string owner;  // the monster source
    std::string first, second;  // the pictures compared
    int changed = 0;    // pixels that differ
    int covered = 0;    // pixels opaque in either
};

// The mean colour of a surface tile, as the contrasts compare it.
struct SurfaceFigure {
    std::string tile;
    double luminance = 0;  // relative, 0 .. 1
};

struct ReadabilityFigures {
    std::vector<SurfaceFigure> surfaces;    // every surface a level holds
    std::vector<ContrastFigure> contrasts;  // the weakest of each pair in each level
    std::vector<WalkFigure> walks;          // every pair of walk frames
};

// Measures the built tree (context.out) against the definitions and maps built
// before, reports every level and walk below the minimums as errors, and fills
// figures. With context.sheets set, also writes the figures there as checks.txt.
bool CheckReadability(BuildContext& context, ReadabilityFigures& figures);
bool CheckReadability(BuildContext& context);
