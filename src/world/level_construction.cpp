// level_construction.cpp - the map reader. A map's length depends on the kinds it
// names (hearts and some monsters carry extra fields), so every id is looked up
// before the next field is read, and nothing past an unknown id can be trusted.
#include "world/level_construction.h"

#include <algorithm>

#include "content/monster_definitions.h"
#include "content/tile_definitions.h"
#include "core/common_images.h"
#include "core/paths.h"
#include "platform/files.h"
#include "world/level.h"

namespace {

// The longest map: the header, every tile cell a heart with its shots, every monster
// cell a directed patrol with its facing and axis. Nothing past it is ever read.
constexpr std::size_t MaxMapBytes = 16 + Layers * Columns * Rows * 8 + Columns * Rows * 16;

bool ValidDirection(std::int32_t d) { return d >= Down && d <= Left; }

// A heart's shots: a negative count is a damaged map; a count past MaxHeartShots
// grants MaxHeartShots.
bool ReadHeartShots(ContentFile& file, std::int32_t& shots) {
    if (!file.ReadI32(shots) || shots < 0) return false;
    shots = std::min(shots, MaxHeartShots);
    return true;
}

bool ReadTileLayers(ContentFile& file) {
    for (int layer = 0; layer < Layers; ++layer) {
        for (int column = 0; column < Columns; ++column) {
            for (int row = 0; row < Rows; ++row) {
                std::int32_t id = 0;
                if (!file.ReadI32(id)) return false;
                Level.tiles[layer][column][row] = -1;
                if (id == 0) continue;
                const std::int32_t index = FindTileIndex(id);
                if (index < 0) return false;
                const TileDefinition& tile = TileDefinitions[static_cast<std::size_t>(index)];
                if (tile.pushable) {
                    PushableObject block;
                    block.x = block.prevX = column * CellSize;
                    block.y = block.prevY = row * CellSize;
                    block.speed = 2;
                    block.tileIndex = index;
                    Level.blocks.push_back(block);
                    continue;
                }
                Level.tiles[layer][column][row] = index;
                // A heart carries its shots; a later layer's heart overwrites an earlier one's.
                if (tile.kind == Heart) {
                    ++Level.heartCount;
                    if (!ReadHeartShots(file, Level.heartShots[column][row])) return false;
                } else if (tile.kind == Button) {
                    ++Level.buttonCount;
                }
                if (tile.frames.size() > 1) Level.animated[row][column] = 1;
            }
        }
    }
    return true;
}

bool ReadMonsterLayer(ContentFile& file) {
    for (int column = 0; column < Columns; ++column) {
        for (int row = 0; row < Rows; ++row) {
            std::int32_t id = 0;
            if (!file.ReadI32(id)) return false;
            if (id == 0) continue;
            const std::int32_t index = FindMonsterIndex(id);
            if (index < 0) return false;
            const MonsterDefinition& kind = MonsterDefinitions[static_cast<std::size_t>(index)];
            Monster m(index, column, row);
            // Nothing in the map faces an undirected monster; Up suits both its
            // drawing and its wandering.
            m.dir = m.homeDir = Up;
            if (!kind.undirected) {
                if (!file.ReadI32(m.dir) || !ValidDirection(m.dir)) return false;
                m.homeDir = m.dir;
            }
            if (kind.kind == Patrol) {
                if (!file.ReadI32(m.patrolAxis)) return false;
                m.moving = 1;
                m.dir = m.patrolAxis == 0 ? Right : Down;
            }
            SetUpMonsterShot(m);
            if (kind.kind == Mirror) {
                Level.hasMirror = 1;
                m.role = 2;
            }
            Monsters.push_back(std::move(m));
        }
    }
    return true;
}

bool ReadMap(ContentFile& file) {
    if (!(file.ReadI32(Level.powerUpHearts) && file.ReadI32(Level.powerUpKind) && file.ReadI32(Level.startColumn) &&
          file.ReadI32(Level.startRow))) {
        return false;
    }
    Level.heartsTaken = 0;
    Level.heartCount = 0;
    Level.phase = Collecting;
    Level.heroDying = 0;
    if (!CellInside(Level.startColumn, Level.startRow)) return false;
    return ReadTileLayers(file) && ReadMonsterLayer(file);
}

}  // namespace

void SetUpMonsterShot(Monster& m) {
    const MonsterDefinition& kind = MonsterDefinitions[static_cast<std::size_t>(m.definition)];
    if (kind.shotImages.empty()) return;
    m.shot.image = kind.shotImages.front();
    m.shot.speed = 4;
    m.shot.burstFrames.clear();
    for (int i = 0; i < 4; ++i) m.shot.burstFrames.push_back(kind.attack == 3 ? Images.gsplat[i] : Images.nosplat);
    m.shot.blockerKind = kind.attack;
}

bool LoadMap(const std::string& path) {
    ClearLevel();
    Level.hasMirror = 0;
    Level.started = 0;
    LevelFrame = 0;
    ContentFile file;
    if (!IsRegularFile(path) || !ReadFileBytes(path, file.bytes, MaxMapBytes)) return false;
    if (ReadMap(file)) return true;
    ClearLevel();
    Level.hasMirror = 0;
    return false;
}
