// level_start.h - a level of the game tree built by its map name as the game builds it
// for play: the boss level and its retry ("BossBackup.map") with the fight's flags.
#pragma once

#include <string>

// The boss level, or its retry: the boss level as it stands once the fight has begun.
bool IsBossMap(const std::string& mapFile);

// Points the level's path at maps/mapFile of the game tree, sets the boss fight's flags
// for it and loads it. False if the map cannot be loaded.
bool LoadLevelNamed(const std::string& mapFile);
