// sprite_drawing.h - the sprites that are drawn by code rather than written as grids:
// tiling surfaces (walls, floors, water, sand, ice, grate, bridges, the crate) and
// the bursts of shots and vanishing monsters, in palette colours only.
#pragma once

#include "pictures/pixel_art.h"
#include "pictures/sprite_art.h"

// Adds every drawn picture to library under its name (for example "water1",
// "wall-grey", "fsplat2"); the art sources decide which are written and where.
void DrawPictures(const Palette& palette, ArtLibrary& library);
