// level.h - the one level being played: its three layers of tile cells, per-cell
// data, counters and phase, its blocks; and the program-wide companions Monsters,
// Hero, LevelFrame and WorldFrozen.
#pragma once

#include <cstdint>
#include <vector>

#include "content/tile_definitions.h"
#include "world/objects.h"

inline constexpr int Columns = 13;
inline constexpr int Rows = 14;
inline constexpr int Layers = 3;
inline constexpr int CellSize = 32;

enum LevelPhase : std::int32_t {
    Collecting = 0,  // hearts or buttons remain
    ChestOpen = 1,   // every heart taken and every button held
    ChestTaken = 2,  // monsters vanish, the door opens, exits appear
};

struct LevelRecord {
    std::int32_t tiles[Layers][Columns][Rows];  // column-major; -1 for none
    std::int32_t heartShots[Columns][Rows];
    std::int32_t powerUpHearts = 0;
    std::int32_t heartCount = 0;
    std::uint8_t started = 0;  // the hero's first input has come
    std::int32_t heartsTaken = 0;
    std::uint8_t hasMirror = 0;
    std::int32_t startColumn = 0, startRow = 0;
    std::int32_t originX = 40, originY = 10;  // screen position of the playfield
    std::uint8_t phaseChanged = 0;
    std::int32_t buttonCount = 0;
    std::int32_t buttonsPressed = 0;
    std::uint8_t heroDying = 0;
    std::int32_t powerUpKind = 2;  // 0 bridge, 1 hammer, 2 none
    std::int32_t dirty[Rows][Columns];     // row-major
    std::int32_t animated[Rows][Columns];  // row-major
    std::int32_t bridgeAcross = -1;  // looked up at start-up, kept across levels
    std::int32_t bridgeAlong = -1;
    std::int32_t phase = Collecting;
    std::vector<PushableObject> blocks;  // in map scan order
};

extern LevelRecord Level;              // the level being played
extern std::vector<Monster> Monsters;  // its monsters, in map scan order
extern Player Hero;                    // the hero, who outlives levels
extern std::int32_t LevelFrame;        // +1 per play step; drives animation
extern bool WorldFrozen;               // monsters have vanished: every rule skips them

// Empties the level: no tiles, blocks or monsters, counters 0, phase Collecting,
// no power-up. The start cell and the bridge tiles are kept.
void ClearLevel();

bool CellInside(std::int32_t column, std::int32_t row);

// Sets the cell's dirty flag; cells outside the playfield are ignored.
void MarkDirty(std::int32_t row, std::int32_t column);

// Marks every cell the pixel rectangle touches (divided with floor), clipped to
// the playfield.
void MarkDirtyRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

// Moves the phase forward to p, noting the change for the next redraw.
void SetPhase(std::int32_t p);

// The tile index in a layer of a cell; -1 for empty cells and cells outside the playfield.
std::int32_t TileIndexAt(std::int32_t layer, std::int32_t column, std::int32_t row);

// The definition of a cell's tile in a layer; null when the cell is empty or outside.
const TileDefinition* TileAt(std::int32_t layer, std::int32_t column, std::int32_t row);
