// level_construction.h - building the level from a map file: header, three tile
// layers, blocks from pushable tiles, counters, animated cells, then the monsters.
#pragma once

#include <cstdint>
#include <string>

#include "world/objects.h"

// The most shots one heart can grant; a map asking for more grants this many.
inline constexpr std::int32_t MaxHeartShots = 99;

// Clears the level and builds it from the map at path. False, with the level left
// cleared, when the file cannot be read, ends early, names a tile or monster kind
// that does not exist (after its "Nooooo!!" box), places the hero or a monster's
// facing outside what the game can play, or gives a heart a negative shot count.
bool LoadMap(const std::string& path);

// Gives a monster the shot of its kind: the first shot picture, speed 4, the kind's
// attack as blocker, and the spit or empty burst frames. Kinds without shot
// pictures keep the shot the monster was made with.
void SetUpMonsterShot(Monster& monster);
