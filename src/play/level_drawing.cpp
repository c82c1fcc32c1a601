// level_drawing.cpp - the full paint and the dirty repaint of the playfield.
#include "play/level_drawing.h"

#include "content/tile_definitions.h"
#include "core/common_images.h"
#include "platform/graphics.h"
#include "play/monster_drawing.h"
#include "play/shots.h"
#include "play/tile_rules.h"
#include "ui/hud.h"
#include "world/level.h"

namespace {

// Exit tiles are there only once the chest is taken.
bool Hidden(const TileDefinition& tile) { return tile.kind == Exit && Level.phase != ChestTaken; }

}  // namespace

void DrawTileImage(std::int32_t tileIndex, std::int32_t frame, std::int32_t column, std::int32_t row,
                   std::int32_t fade) {
    const TileDefinition& tile = TileDefinitions[static_cast<std::size_t>(tileIndex)];
    // The cast turns a negative frame into a huge value, so this one test rejects both a negative
    // frame and one past the end. The tint alpha is then left untouched.
    if (static_cast<std::size_t>(frame) >= tile.frames.size()) return;
    // The opacity constant is the single-precision 2.555 widened, as the pictures were tuned with.
    const double opacityScale = static_cast<double>(2.555f);
    // Opacity 100 at fade 255 gives 255.5, cut to 255; at fade 128 it gives about 128.2, cut to
    // 128.
    SetTintAlpha(static_cast<std::int32_t>(tile.opacity * (fade / 255.0) * opacityScale));
    DrawSprite(tile.frames[static_cast<std::size_t>(frame)], Level.originX + column * CellSize,
               Level.originY + row * CellSize, 1.0f);
    // Ends at full alpha rather than at the caller's value, so a caller that is fading must set
    // its own alpha again.
    SetTintAlpha(255);
}

void PushableObject::DrawBlock(std::int32_t) const {
    if (tileIndex < 0) return;
    const TileDefinition& tile = TileDefinitions[static_cast<std::size_t>(tileIndex)];
    if (tile.frames.empty()) return;
    DrawSprite(tile.frames[0], Level.originX + x, Level.originY + y, 1.0f);
}

void DrawLevel(std::int32_t frameCounter) {
    // Read before the first tile is drawn, because DrawTileImage leaves the tint alpha at 255.
    const std::int32_t fade = TintAlpha;
    for (Monster& m : Monsters) ChooseImages(m);
    for (std::int32_t column = 0; column < Columns; ++column) {
        for (std::int32_t row = 0; row < Rows; ++row) {
            for (std::int32_t layer = 0; layer < Layers; ++layer) {
                const std::int32_t index = TileIndexAt(layer, column, row);
                if (index < 0) continue;
                const TileDefinition& tile = TileDefinitions[static_cast<std::size_t>(index)];
                if (Hidden(tile)) continue;
                DrawTileImage(index, AnimationFrame(tile.frameDelay, tile.frames.size(), frameCounter), column, row,
                              fade);
                // DrawBlock sets no alpha of its own, so the fade has to be back in force when the
                // loops end.
                SetTintAlpha(fade);
            }
        }
    }
    for (const PushableObject& block : Level.blocks) block.DrawBlock(frameCounter);
    for (Monster& m : Monsters) DrawMonster(m);
}

void RedrawDirty() {
    Level.buttonsPressed = 0;
    for (const PushableObject& block : Level.blocks) {
        // Marked before the cell loop so that the tiles under a moving block are repainted beneath
        // it; a mark set later would be cleared at the end without being used.
        if (block.moving) MarkDirtyRect(block.x, block.y, 32, 32);
    }
    for (std::int32_t column = 0; column < Columns; ++column) {
        for (std::int32_t row = 0; row < Rows; ++row) {
            if (!Level.dirty[row][column] && !Level.animated[row][column] && !ExitRevealNeeded(column, row)) continue;
            for (std::int32_t layer = 0; layer < Layers; ++layer) {
                const std::int32_t index = TileIndexAt(layer, column, row);
                if (index < 0 || Hidden(TileDefinitions[static_cast<std::size_t>(index)])) {
                    // The lowest layer wipes the cell to black, or the old picture would remain
                    // where nothing is drawn now. Higher layers can just be skipped, since the
                    // layers below were repainted first.
                    if (layer == 0) {
                        const std::int32_t x = Level.originX + column * CellSize, y = Level.originY + row * CellSize;
                        DrawSpritePart(Images.black, Rect{x, y, x + CellSize, y + CellSize}, nullptr, 0);
                    }
                    continue;
                }
                DrawTileImage(index, TileFrame(index, column, row, LevelFrame, true), column, row, 255);
            }
        }
    }
    StepOffButtonRule();
    for (const PushableObject& block : Level.blocks) block.DrawBlock(LevelFrame);
    if (!WorldFrozen) {
        for (Monster& m : Monsters) DrawMonster(m);
        // A second pass, so that a shot lies over every monster, including those later in the
        // list.
        for (Monster& m : Monsters) {
            if (m.shot.state != Idle || Level.heroDying) DrawShot(m.shot);
        }
    }
    if (Hero.shot.moving) DrawShot(Hero.shot);
    DrawHud(false);
    for (auto& row : Level.dirty) {
        for (std::int32_t& cell : row) cell = 0;
    }
    // Monster::Update and NeedsRepaint read this flag, so it is dropped only once the repaint is
    // done.
    Level.phaseChanged = 0;
}
