// title.h - the title screen with its scrolling bricks, pulsing menu and looping
// scene, and what every mode loads on entry and releases on exit.
#pragma once

#include <cstdint>

extern std::int32_t TitleClock;   // frames shown since the title was entered
extern std::int32_t TitleChoice;  // the highlighted menu item, 0 .. 3

// What TitleScreen returns.
enum TitleResult : std::int32_t {
    TitleStays = 0,
    TitleStartGame = 1,
    TitleOptions = 2,
    TitleCredits = 3,
    TitleExit = 4,
};

// One frame of the title and at most one key press: the menu item chosen with
// Enter, or TitleStays.
std::int32_t TitleScreen();

// Called only by SetMode, LeaveMode first: what a mode's screen needs is loaded by
// EnterMode(newMode), while GameMode still holds the mode being left, and released
// by LeaveMode(oldMode).
void EnterMode(std::int32_t newMode);
void LeaveMode(std::int32_t oldMode);
