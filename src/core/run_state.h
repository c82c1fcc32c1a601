// run_state.h - what the run carries from mode to mode: the mode being shown, the
// lives and level of the game being played, and the stage of the boss sequence.
// The mode machine (shell/game_modes.h) changes them; every layer above may read them.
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
