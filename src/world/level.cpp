// level.cpp - the level state and its cell helpers.
#include "world/level.h"

#include <algorithm>
#include <cstring>

// Holds the state of the level being played and the helpers that reach into its cell arrays.
// ClearLevel empties it before new content goes in, and the marking functions set dirty flags per
// cell. Cell lookups check their bounds first, so callers may pass positions outside the
// playfield.
LevelRecord Level;
std::vector<Monster> Monsters;
Player Hero;
std::int32_t LevelFrame = 0;
bool WorldFrozen = false;

namespace {

// Rounds down, where plain division rounds toward zero and would put pixel -1 in cell 0. For
// divisor 32, -1 and -32 give -1 and -33 gives -2. The divisor must be positive.
std::int32_t FloorDiv(std::int32_t value, std::int32_t divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

}  // namespace

void ClearLevel() {
    for (auto& layer : Level.tiles) {
        // Empty is -1 because 0 is a valid tile index.
        for (auto& column : layer) std::fill(std::begin(column), std::end(column), -1);
    }
    std::memset(Level.heartShots, 0, sizeof Level.heartShots);
    std::memset(Level.dirty, 0, sizeof Level.dirty);
    std::memset(Level.animated, 0, sizeof Level.animated);
    // Set directly and not through SetPhase, which would raise phaseChanged.
    Level.phase = Collecting;
    Level.blocks.clear();
    Monsters.clear();
    Level.powerUpKind = 2;
    Level.heroDying = 0;
    Level.phaseChanged = 0;
    WorldFrozen = false;
    Level.powerUpHearts = 0;
    Level.heartCount = 0;
    Level.heartsTaken = 0;
    Level.buttonCount = 0;
}

bool CellInside(std::int32_t column, std::int32_t row) {
    return column >= 0 && column < Columns && row >= 0 && row < Rows;
}

// Takes the row first, unlike CellInside and the tile lookups, and dirty is indexed in that order
// too.
void MarkDirty(std::int32_t row, std::int32_t column) {
    if (CellInside(column, row)) Level.dirty[row][column] = 1;
}

void MarkDirtyRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    const std::int32_t firstColumn = std::max(0, FloorDiv(x, CellSize));
    const std::int32_t firstRow = std::max(0, FloorDiv(y, CellSize));
    // The last pixel is x + width - 1, so x 32 with width 32 marks column 1 alone. A rectangle
    // wholly left of the playfield ends below column 0 and the loops do not run.
    const std::int32_t lastColumn = std::min(Columns - 1, FloorDiv(x + width - 1, CellSize));
    const std::int32_t lastRow = std::min(Rows - 1, FloorDiv(y + height - 1, CellSize));
    for (std::int32_t row = firstRow; row <= lastRow; ++row) {
        for (std::int32_t column = firstColumn; column <= lastColumn; ++column) Level.dirty[row][column] = 1;
    }
}

void SetPhase(std::int32_t p) {
    // Setting the current phase again does not raise phaseChanged.
    if (Level.phase == p) return;
    Level.phase = p;
    Level.phaseChanged = 1;
}

std::int32_t TileIndexAt(std::int32_t layer, std::int32_t column, std::int32_t row) {
    if (layer < 0 || layer >= Layers || !CellInside(column, row)) return -1;
    return Level.tiles[layer][column][row];
}

const TileDefinition* TileAt(std::int32_t layer, std::int32_t column, std::int32_t row) {
    const std::int32_t index = TileIndexAt(layer, column, row);
    // Covers both the -1 of an empty or outside cell and an index beyond the definitions.
    if (index < 0 || static_cast<std::size_t>(index) >= TileDefinitions.size()) return nullptr;
    return &TileDefinitions[static_cast<std::size_t>(index)];
}
