// game_modes.h - the mode machine: the current mode, the course of a game from the
// title through the levels to the credits, and the values a game carries from mode
// to mode. ModeStep runs one frame of the current mode.
#pragma once

#include <cstdint>
#include <string>

enum GameModeNumber : std::int32_t {
    ModeStart = 0,       // changes to the title at once
    ModeTitle = 1,       // title screen and main menu
    ModePlay = 2,        // one play frame
    ModeOptions = 3,     // options menu
    ModeCredits = 4,     // credits
    ModeSaveSlots = 5,   // save slots and name entry
    ModeNewGame = 6,     // sets up a game; one step
    ModeFloorIntro = 8,  // the floor's introduction page
    ModeLevelStart = 9,  // loads the level and its music; one step
    ModeLevelWon = 10,   // goes on to the next level; one step
    ModeContinue = 11,   // the continue screen
    ModeDeath = 12,      // darkens the screen after a death
    ModeTutorial = 13,   // the tutorial
};

extern std::int32_t GameMode;  // the mode whose frame ModeStep runs
extern bool FullRedraw;        // the next frame clears and redraws the whole screen
extern std::int32_t Lives;     // lives left in the game being played
extern std::string LevelPath;  // full path of the map of the level being played
extern std::string StageSong;  // the floor's song: "stagemusic" or "stagemusic2"
extern bool BossLevel;         // the level being played is the boss level
extern bool BossReached;       // the boss fight has begun: a restart loads "BossBackup.map"
extern std::int32_t BossPhase; // stage of the boss sequence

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
