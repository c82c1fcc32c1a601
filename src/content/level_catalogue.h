// level_catalogue.h - the order of the tower's levels: the map files of "maps/",
// in the byte order of their names.
#pragma once

#include <string>

// Called when a level is won: LevelPath becomes the level whose name follows the
// current one (the same level when none does), the current player's record takes
// its name and the players file is saved. Nothing changes when "maps/" cannot be
// listed. A name too long for the record's level field is never chosen.
void NextLevel();

// The file name part of a path: everything after its last "/".
std::string FileNameOf(const std::string& path);
