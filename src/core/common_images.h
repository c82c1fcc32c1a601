// common_images.h - the pictures every screen shares, loaded by start-up and kept for
// the whole run.
#pragma once

#include "platform/graphics.h"

// The pictures loaded at start-up and kept for the whole run. The hero's walk
// cycles and his shot are copies of heroLeft/heroUp/heroDown and shot/splat, which
// own the textures.
struct CommonImages {
    Texture title;
    Texture heroLeft[5], heroUp[5], heroDown[5];
    Texture shot;
    Texture splat[4];
    Texture cheer[2];
    Texture frozen;
    Texture die[11];
    Texture hammer;
    Texture brick;
    Texture blast[4];
    Texture spowers;
    Texture ice;
    Texture gsplat[4];
    Texture square;
    Texture time;
    Texture floor;  // the label over the floor and level
    Texture letterx;
    Texture bridge;
    Texture bridgeGray;
    Texture hammerGray;
    Texture nosplat;
    Texture black;
    Texture digits[10];
    Texture bossProjectile;
};
extern CommonImages Images;  // the shared pictures of the run
