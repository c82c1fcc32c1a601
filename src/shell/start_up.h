// start_up.h - bringing the game up at start and down at exit: the services, the
// tile and monster kinds, the pictures every screen shares (core/common_images.h),
// the sounds and songs.
#pragma once

#include "core/common_images.h"

// Called once after the options are loaded and the window exists. On failure it
// has shown its "Error!" box (none for a missing boss shot picture), named the file
// that failed on stderr, and returns false; the program then ends with status 1.
bool StartUp();

// Called by the exit sequence, also after a failed StartUp: releases whatever
// StartUp created, in the reverse order of need.
void ShutDown();
