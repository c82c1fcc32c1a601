// level_start.h - the game started headless on a game tree, and a level of it built by
// its map name as the game builds it for play: the boss level and its retry
// ("BossBackup.map") with the fight's flags.
#pragma once

#include <cstdint>
#include <string>

// Starts the game on the game tree in dir with its clock at 0 and the sound system given
// (the options' field: 2 is silent). False, with the game shut down again, if it does
// not start.
bool StartGameTree(const std::string& dir, std::uint32_t soundSystem);

// The boss level, or its retry: the boss level as it stands once the fight has begun.
bool IsBossMap(const std::string& mapFile);

// Points the level's path at maps/mapFile of the game tree, sets the boss fight's flags
// for it and loads it. False if the map cannot be loaded.
bool LoadLevelNamed(const std::string& mapFile);
