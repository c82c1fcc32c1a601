// title.h - the title screen with its scrolling bricks, pulsing menu and looping
// scene.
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

// Called when the mode changes to the title: loads its pictures and starts its clock
// and menu from the top.
void EnterTitle();

// Called when the mode changes from the title: releases its pictures.
void LeaveTitle();
