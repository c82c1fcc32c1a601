// level_drawing.h - painting the playfield: the full paint when play starts, and
// the dirty repaint of every later frame with its fixed order (cell layers, blocks,
// monsters, monster shots, the hero's shot, the HUD; the play frame draws the hero).
#pragma once

#include <cstdint>

// The whole playfield, faded with the tint alpha in force when it is called.
void DrawLevel(std::int32_t frameCounter);

// Repaints the dirty, animated and newly revealed cells, counts the buttons, then
// draws every object and the HUD over them.
void RedrawDirty();

// Draws a tile's frame at a cell with the tile's opacity scaled by fade (0..255).
void DrawTileImage(std::int32_t tileIndex, std::int32_t frame, std::int32_t column, std::int32_t row,
                   std::int32_t fade);
