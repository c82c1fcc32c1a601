// level_start.cpp - the game started on a game tree, and a level built by its map name,
// boss flags and all.
#include "level_start.h"

#include "core/options.h"
#include "core/paths.h"
#include "core/run_state.h"
#include "platform/clock.h"
#include "shell/start_up.h"
#include "world/level_construction.h"

bool StartGameTree(const std::string& dir, std::uint32_t soundSystem) {
    SetProgramDirectory(dir);
    SetClock(0);
    Options.soundSystem = soundSystem;
    if (StartUp()) return true;
    ShutDown();
    return false;
}

bool IsBossMap(const std::string& mapFile) {
    return mapFile == "BossBackup.map" || mapFile.find("11-1") != std::string::npos;
}

bool LoadLevelNamed(const std::string& mapFile) {
    LevelPath = FullPath("maps/" + mapFile);
    BossLevel = IsBossMap(mapFile);
    BossReached = mapFile == "BossBackup.map";
    BossPhase = 0;
    return LoadMap(LevelPath);
}
