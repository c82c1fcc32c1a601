// path_finding.cpp - A* search over the half-cell grid: the level's neighbours, heuristic,
// the cost of entering a half cell and the snapshot a search takes of it.
#include "world/path_finding.h"

#include <algorithm>
#include <cstdlib>

#include "content/monster_definitions.h"
#include "content/tile_definitions.h"
#include "world/level.h"

namespace {

constexpr std::int32_t HalfCell = 16;  // pixels

// The half cell an object stands in, rounding toward zero.
TileLocation HalfCellOf(const Object& object) { return {object.x / HalfCell, object.y / HalfCell}; }

bool Near(TileLocation a, TileLocation b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

// Whether a tile in any layer of the cell stops a walker.
bool CellStops(std::int32_t column, std::int32_t row) {
    for (std::int32_t layer = 0; layer < Layers; ++layer) {
        const TileDefinition* tile = TileAt(layer, column, row);
        if (tile == nullptr) continue;
        if (!tile->passable || tile->kind == Chest || tile->kind == Heart || tile->kind == Grate) return true;
    }
    return false;
}

// The one to four cells the half cell's square covers.
bool TilesBlock(TileLocation at) {
    const std::int32_t column = at.x / 2, row = at.y / 2;
    const std::int32_t lastColumn = column + at.x % 2, lastRow = row + at.y % 2;
    for (std::int32_t c = column; c <= lastColumn; ++c) {
        for (std::int32_t r = row; r <= lastRow; ++r) {
            if (CellStops(c, r)) return true;
        }
    }
    return false;
}

bool InsideRing(TileLocation at) { return at.x >= 2 && at.x <= 22 && at.y >= 2 && at.y <= 24; }

bool IsStalker(const Monster& monster) {
    return monster.definition >= 0 && static_cast<std::size_t>(monster.definition) < MonsterDefinitions.size() &&
           MonsterDefinitions[static_cast<std::size_t>(monster.definition)].kind == Stalker;
}

bool IsObstacle(const Monster& monster, const SearchSettings& settings) {
    if (monster.state == Flying || monster.state == Gone || monster.state == Dying) return false;
    if (&monster == settings.searcher) return false;
    return settings.stalkersBlock || !IsStalker(monster);
}

}  // namespace

float TileCost(TileLocation location, const SearchSettings& settings) {
    // The border ring of cells cannot be entered.
    if (!InsideRing(location) || TilesBlock(location)) return ImpassableCost;
    for (const PushableObject& block : Level.blocks) {
        if (Near(location, HalfCellOf(block))) return ImpassableCost;
    }
    for (const Monster& monster : Monsters) {
        if (IsObstacle(monster, settings) && Near(location, HalfCellOf(monster))) return ImpassableCost;
    }
    return 1;
}

void TileCostSnapshot::MarkAround(TileLocation centre) {
    for (std::int32_t y = std::max(centre.y - 1, 0); y <= std::min(centre.y + 1, HalfCellRows - 1); ++y) {
        for (std::int32_t x = std::max(centre.x - 1, 0); x <= std::min(centre.x + 1, HalfCellColumns - 1); ++x) {
            blocked[y][x] = 1;
        }
    }
}

void TileCostSnapshot::Take(const SearchSettings& settings) {
    for (std::int32_t y = 0; y < HalfCellRows; ++y) {
        for (std::int32_t x = 0; x < HalfCellColumns; ++x) blocked[y][x] = !InsideRing({x, y});
    }
    // Cell (c, r) lies under the squares of half cells 2c - 1 .. 2c + 1 across and
    // 2r - 1 .. 2r + 1 down.
    for (std::int32_t column = 0; column < Columns; ++column) {
        for (std::int32_t row = 0; row < Rows; ++row) {
            if (CellStops(column, row)) MarkAround({2 * column, 2 * row});
        }
    }
    for (const PushableObject& block : Level.blocks) MarkAround(HalfCellOf(block));
    for (const Monster& monster : Monsters) {
        if (IsObstacle(monster, settings)) MarkAround(HalfCellOf(monster));
    }
}

float TileCostSnapshot::Cost(TileLocation location) const {
    if (location.x < 0 || location.x >= HalfCellColumns || location.y < 0 || location.y >= HalfCellRows) {
        return ImpassableCost;
    }
    return blocked[location.y][location.x] ? ImpassableCost : 1;
}

bool TileCostSnapshot::Connects(TileLocation start, TileLocation goal) const {
    if (start.x < 0 || start.x >= HalfCellColumns || start.y < 0 || start.y >= HalfCellRows) {
        return Cost(goal) < ImpassableCost;
    }
    bool seen[HalfCellRows][HalfCellColumns] = {};
    TileLocation queue[HalfCellRows * HalfCellColumns];
    std::size_t head = 0, tail = 0;
    queue[tail++] = start;
    seen[start.y][start.x] = true;
    while (head < tail) {
        const TileLocation at = queue[head++];
        if (at == goal) return true;
        const TileLocation around[] = {{at.x - 1, at.y}, {at.x, at.y - 1}, {at.x + 1, at.y}, {at.x, at.y + 1}};
        for (const TileLocation next : around) {
            if (Cost(next) >= ImpassableCost || seen[next.y][next.x]) continue;
            seen[next.y][next.x] = true;
            queue[tail++] = next;
        }
    }
    return false;
}

bool AStar_Tile::FindPath(const TileLocation& start, const TileLocation& goal) {
    snapshot.Take(settings);
    // With no way to the goal the search would expand every half cell it can reach,
    // many of them several times over, to fail in the end: a flood fill finds out
    // sooner.
    if (start != goal && !snapshot.Connects(start, goal)) {
        Begin(start, goal);
        return false;
    }
    return Search(SnapshotGrid{snapshot, goal}, start, goal);
}

float AStar_Tile::Cost(const TileLocation& /*from*/, const TileLocation& to) const { return TileCost(to, settings); }
