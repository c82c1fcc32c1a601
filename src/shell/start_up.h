// start_up.h - bringing the game up at start and down at exit: the services, the
// tile and monster kinds, the pictures every screen shares, the sounds and songs.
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

// Called once after the options are loaded and the window exists. On failure it
// has shown its "Error!" box (none for a missing boss shot picture), named the file
// that failed on stderr, and returns false; the program then ends with status 1.
bool StartUp();

// Called by the exit sequence, also after a failed StartUp: releases whatever
// StartUp created, in the reverse order of need.
void ShutDown();
