// hud.h - the panel right of the playfield: lives, magic shots, the level's
// power-up slot, the play-time clock and the floor and level being played, drawn
// whole or only where they changed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"

// Seconds of play the clock shows; 0 after every full draw, so each level starts at 0:00.
extern std::int32_t HudSeconds;

// Time since HudSeconds last advanced.
extern Stopwatch HudTimer;

// What the play frame stores in Level.buttonCount once the hero has reached the
// exit; from then on the clock is no longer drawn.
inline constexpr std::int32_t ExitReachedButtonCount = 100000;

// The floor and level a tower level's file stands for, as the HUD and the save
// slots show them: "1-2" for "level01-2.map", the floor alone ("11") for the boss
// level at the top; empty for any other file name (the tutorial's lessons).
std::string LevelLabel(const std::string& path);

// full: the whole panel and a restart of the clock at 0:00, for the play frame
// when it draws the play screen afresh, with the floor and level under the clock
// outside the tutorial. Otherwise, for every repaint of the level:
// the numbers, the power-up slot and the clock only when a shown value changed or
// a second of play passed, and the blink of the power-up slot while the next heart
// makes the power-up ready. Text colours are put back to opaque white.
void DrawHud(bool full);
