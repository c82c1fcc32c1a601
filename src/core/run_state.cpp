// run_state.cpp - the values the run carries from mode to mode, as a run starts.
#include "core/run_state.h"

std::int32_t GameMode = ModeStart;
bool FullRedraw = false;
std::int32_t Lives = 5;
std::string LevelPath;
std::string StageSong = "stagemusic";
bool BossLevel = false;
bool BossReached = false;
std::int32_t BossPhase = 0;
