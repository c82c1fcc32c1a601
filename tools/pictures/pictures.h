// pictures.h - the two halves of the pictures stage: the 32 x 32 sprites of play
// (tiles, monsters, the hero, shots and effects) and the screens' pictures
// (title, lettering, font, key pictures, HUD pieces, story pages).
#pragma once

#include "builder.h"

bool BuildSprites(BuildContext& context);
bool BuildScreens(BuildContext& context);
