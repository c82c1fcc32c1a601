// game_modes.h - the mode machine: changing the mode with what each mode loads and
// releases, and the course of a game from the title through the levels to the
// credits. ModeStep runs one frame of the current mode; the values a game carries
// from mode to mode are core/run_state.h's.
#pragma once

#include <cstdint>

#include "core/run_state.h"

// LeaveMode for the current mode, EnterMode for the new one, then GameMode = mode.
// Some changes of the course of a game assign GameMode directly instead, without
// loading or releasing anything.
void SetMode(std::int32_t mode);

// One frame of the current mode, called by the main loop once per period. False
// when the program is to end (the title's exit item).
bool ModeStep();

// Called by the exit sequence before ShutDown: releases the pictures of the screen
// that is still showing, whichever way the program ends.
void ReleaseScreenImages();
