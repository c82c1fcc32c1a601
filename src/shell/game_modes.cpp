// game_modes.cpp - the mode machine. Until the screens exist every mode is an
// empty frame that goes on.
#include "shell/game_modes.h"

std::int32_t GameMode = ModeStart;
bool FullRedraw = false;
std::int32_t Lives = 5;

bool ModeStep() { return true; }
