// level_start.cpp - a level built by its map name, boss flags and all.
#include "level_start.h"

#include "core/paths.h"
#include "core/run_state.h"
#include "world/level_construction.h"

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
