// game_modes.cpp - the mode machine. Until the screens exist every mode is an
// empty frame that goes on.
#include "shell/game_modes.h"

std::int32_t GameMode = ModeStart;
bool FullRedraw = false;
std::int32_t Lives = 5;
std::string LevelPath;
std::string StageSong = "stagemusic";
bool BossLevel = false;
bool BossReached = false;
std::int32_t BossPhase = 0;

void SetMode(std::int32_t mode) { GameMode = mode; }

bool ModeStep() { return true; }
