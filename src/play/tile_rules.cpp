// tile_rules.cpp - hearts, chest, door, exits, buttons, speed and water.
#include "play/tile_rules.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "content/monster_definitions.h"
#include "content/tile_definitions.h"
#include "platform/sound.h"
#include "world/level.h"

namespace {

// The button count of the last redraw; -1 until the first redraw takes its own.
std::int32_t previousButtonsPressed = -1;

bool IsMirror(const Monster& m) {
    return MonsterDefinitions[static_cast<std::size_t>(m.definition)].kind == Mirror;
}

// Such a monster presses no button in CountButton.
bool OutOfPlay(const Monster& m) { return m.state == Flying || m.state == Gone || m.state == Dying; }

}  // namespace

// The first layer holding a heart decides the result; layers after it are not looked at.
bool PickUpHeart(Object& o) {
    const std::int32_t column = o.x / CellSize, row = o.y / CellSize;
    for (int layer = 0; layer < Layers; ++layer) {
        const TileDefinition* tile = TileAt(layer, column, row);
        if (tile == nullptr || tile->kind != Heart) continue;
        // Not yet exactly on the cell: the heart stays and can be taken by a later call.
        if (!IsOnGrid(o)) return false;
        // Emptying the cell keeps the heart from being counted twice, even when two takers stand
        // on it.
        Level.tiles[layer][column][row] = -1;
        // MarkDirty takes the row first, while the level's arrays are indexed by column first.
        MarkDirty(row, column);
        ++Level.heartsTaken;
        // A mirror monster's heart pays its shots to the hero.
        const std::int32_t shots = Level.heartShots[column][row];
        // The sum is made in 64 bits and capped, so a large payment cannot overflow the shot
        // count.
        Hero.shots = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{Hero.shots} + shots, std::numeric_limits<std::int32_t>::max()));
        PlaySound(shots >= 1 ? "GotShot" : "GotHeart");
        // Tested right after the count rises by one, so equality grants the power-up at that one
        // heart and not at those that follow.
        if (Level.heartsTaken == Level.powerUpHearts) {
            Hero.powerUpReady = 1;
            PlaySound("GetPowerUp");
        }
        return true;
    }
    return false;
}

// The hero goes first, so he gets a heart he shares with a mirror monster.
void TakeHearts() {
    PickUpHeart(Hero);
    for (Monster& m : Monsters) {
        if (IsMirror(m)) PickUpHeart(m);
    }
}

bool OnChest(const Object& o) {
    if (WorldFrozen) return false;
    const std::int32_t column = o.x / CellSize, row = o.y / CellSize;
    for (int layer = 0; layer < Layers; ++layer) {
        const TileDefinition* tile = TileAt(layer, column, row);
        if (tile == nullptr || tile->kind != Chest) continue;
        if (!IsOnGrid(o)) return false;
        MarkDirty(row, column);
        return true;
    }
    return false;
}

// The phase settles the answer before any cell is looked at: while collecting, standing on the
// chest does nothing and marks nothing dirty.
bool ChestTakeTest() {
    if (Level.phase == ChestTaken) return true;
    if (Level.phase == Collecting) return false;
    if (OnChest(Hero)) return true;
    for (const Monster& m : Monsters) {
        if (IsMirror(m) && OnChest(m)) return true;
    }
    return false;
}

void ChestRules() {
    // Taking is tested before opening, so a chest opened below can be taken in the next call at
    // the earliest.
    if (ChestTakeTest()) {
        SetPhase(ChestTaken);
        PlaySound("OpenDoor");
    }
    // A level without hearts and buttons meets this at once. buttonsPressed comes from
    // CountButton, so the buttons must have been counted before.
    if (Level.phase == Collecting && Level.heartsTaken == Level.heartCount &&
        Level.buttonsPressed == Level.buttonCount) {
        SetPhase(ChestOpen);
        PlaySound("OpenTreasureChest");
    }
}

bool ExitRevealNeeded(std::int32_t column, std::int32_t row) {
    if (!Level.phaseChanged) return false;
    for (int layer = 0; layer < Layers; ++layer) {
        const TileDefinition* tile = TileAt(layer, column, row);
        if (tile != nullptr && tile->kind == Exit) return true;
    }
    return false;
}

// The hero is looked for first, then blocks, then monsters, and the first one found decides.
// Touching the cell's core is enough for the pressed picture, but only an exact fit adds to
// buttonsPressed: for column 3, row 2 the presser must be at (96, 64). As each call can add one, a
// button must be visited once per count.
std::int32_t CountButton(std::int32_t column, std::int32_t row) {
    const Box cell{column * 32, row * 32, column * 32 + 32, row * 32 + 32};
    const Object* presser = nullptr;
    bool arrived = false;
    if (Hero.OverlapsCore(cell)) {
        presser = &Hero;
        // Arrived means he changed position in the last step and has now stopped; standing still
        // on the button stays silent.
        arrived = !Hero.moving && (Hero.prevX != Hero.x || Hero.prevY != Hero.y);
    }
    if (presser == nullptr) {
        for (const PushableObject& block : Level.blocks) {
            if (!block.OverlapsCore(cell)) continue;
            presser = &block;
            arrived = !block.moving && (block.prevX != block.x || block.prevY != block.y);
            break;
        }
    }
    // A frozen world's monsters hold no buttons down.
    if (presser == nullptr && !WorldFrozen) {
        for (const Monster& m : Monsters) {
            if (!m.OverlapsCore(cell) || OutOfPlay(m)) continue;
            presser = &m;
            // A pushed monster counts while it is still sliding on.
            arrived = (m.prevX != m.x || m.prevY != m.y) &&
                      (!m.moving || m.state == Frozen || m.state == Thawing);
            break;
        }
    }
    if (presser == nullptr) return 0;
    if (presser->x == cell.left && presser->y == cell.top) {
        ++Level.buttonsPressed;
        // Before the level has started, buttons already held are counted without a sound.
        if (arrived && Level.started) PlaySound("StepOnButton");
    }
    return 1;
}

// Must run after all buttons of the redraw are counted, or a partial count would look like a
// release. From 2 to 1 it sounds; from 2 to 3 it only remembers 3.
void StepOffButtonRule() {
    if (previousButtonsPressed < 0) previousButtonsPressed = Level.buttonsPressed;
    if (Level.buttonsPressed < previousButtonsPressed && Level.started && SoundOn) PlaySound("StepOffButton");
    previousButtonsPressed = Level.buttonsPressed;
}

void ResetButtonMemory() { previousButtonsPressed = -1; }

std::int32_t AnimationFrame(std::int32_t frameDelay, std::size_t frameCount, std::int32_t frameCounter) {
    // Also guards the division and the remainder below. With a delay of 8 and 3 frames, counter 20
    // gives frame 2 and counter 24 is back at 0.
    if (frameDelay <= 0 || frameCount < 2) return 0;
    return (frameCounter / frameDelay) % static_cast<std::int32_t>(frameCount);
}

// With countButtons false, chests, doors and buttons are animated like other tiles, and no button
// is counted.
std::int32_t TileFrame(std::int32_t tileIndex, std::int32_t column, std::int32_t row, std::int32_t frameCounter,
                       bool countButtons) {
    const TileDefinition& tile = TileDefinitions[static_cast<std::size_t>(tileIndex)];
    std::int32_t frame = 0;
    if (countButtons && tile.kind == Chest) {
        // The phase number itself is the index of the chest's picture.
        frame = Level.phase;
    } else if (countButtons && tile.kind == Door) {
        frame = Level.phase == ChestTaken ? 1 : 0;
    } else if (countButtons && tile.kind == Button) {
        frame = CountButton(column, row);
    } else {
        frame = AnimationFrame(tile.frameDelay, tile.frames.size(), frameCounter);
    }
    // A picture the tile lacks is drawn as its first.
    return frame < static_cast<std::int32_t>(tile.frames.size()) ? frame : 0;
}

void UpdateSpeed(Object& o) {
    // Between half-grid points the speed stays as it is, so a walk ends at the pace it began; a
    // sliding object keeps its own speed.
    if (!IsOnHalfGrid(o) || o.sliding) return;
    if (WaterUnder(o) == 1) {
        o.speed = 1;
        return;
    }
    o.speed = 2;
    const std::int32_t column = o.x / CellSize, row = o.y / CellSize;
    for (int layer = 0; layer < Layers; ++layer) {
        const TileDefinition* tile = TileAt(layer, column, row);
        // A later layer overrides an earlier one; a tile of walkSpeed 2 leaves the speed found so
        // far.
        if (tile != nullptr && tile->walkSpeed != 2) o.speed = tile->walkSpeed;
    }
    // Every walk must reach the next half-grid point: speeds divide 16.
    if (o.speed == 3) o.speed = 2;
    // Zero would break the remainder below, so it becomes 2 as negative speeds do. Others step
    // down to a divisor: 7 goes through 6 and 5 to 4, and 12 ends at 8.
    if (o.speed <= 0) {
        o.speed = 2;
    } else if (o.speed > 16) {
        o.speed = 16;
    } else {
        while (16 % o.speed != 0) --o.speed;
    }
}

// Compares the halves of the monster 16 pixels apart along its direction. Facing Down at (64, 80),
// the front is in row 3 and the back in row 2; water in front and another tile behind, both in one
// layer, make an edge.
bool AtWaterEdge(const Monster& m) {
    std::int32_t fx = m.x, fy = m.y, bx = m.x, by = m.y;
    switch (m.dir) {
        case Down: fy = m.y + 16; break;
        case Right: fx = m.x + 16; break;
        case Up: by = m.y + 16; break;
        case Left: bx = m.x + 16; break;
        default: break;
    }
    for (int layer = 0; layer < Layers; ++layer) {
        const TileDefinition* front = TileAt(layer, fx / CellSize, fy / CellSize);
        const TileDefinition* back = TileAt(layer, bx / CellSize, by / CellSize);
        if (front != nullptr && front->kind == Water && back != nullptr && back->kind != Water) return true;
    }
    return false;
}

void FloatRule(Monster& m) {
    const std::int32_t kind = MonsterDefinitions[static_cast<std::size_t>(m.definition)].kind;
    if (kind == Mirror || kind == Pusher) return;
    const std::int32_t facing = m.dir;
    // The drift stands in for the facing while the rules below run, since AtWaterEdge goes by dir.
    // The facing is put back at the end, so every path must reach that line.
    m.dir = m.driftDir;
    const std::int32_t water = WaterUnder(m);
    if (water == 1 && m.x == Hero.x && m.y == Hero.y) {
        // The hero rides it: it goes where he goes.
        m.driftDir = Hero.dir;
        m.moving = Hero.moving;
    } else if (water == 1) {
        // The step is tried for real and then undone: position, previous position and moving are
        // saved because Move works on the monster itself.
        const std::int32_t x = m.x, y = m.y, px = m.prevX, py = m.prevY;
        const std::uint8_t moving = m.moving;
        m.Move();
        const bool staysOnWater = WaterUnder(m) == 1;
        m.x = x;
        m.y = y;
        m.prevX = px;
        m.prevY = py;
        m.moving = moving;
        // It stops before a step that would take it off the water, or when the hero is in the way.
        if (!staysOnWater || IsAdjacentAhead(m, Hero, Hero.dir)) m.moving = 0;
    } else if (!AtWaterEdge(m)) {
        m.moving = 0;
    }
    m.dir = facing;
}
