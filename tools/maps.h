// maps.h - compiles level sources (assets/maps/*.level) into .map files.
//
// A level source is made of sections:
//   [level]        powerUpHearts = N, powerUpKind = bridge | hammer, start = COLUMN ROW
//   [legend]       one character per line: "c = TILE [shots=N]" or
//                  "c = monster NAME [dir=down|right|up|left] [axis=0|1]";
//                  TILE and NAME are source names (or ids) of tile and monster
//                  kinds; "." always means an empty cell
//   [layer 0], [layer 1], [layer 2], [monsters]
//                  14 lines of 13 characters, the rows from the top; a layer that is
//                  left out is empty
//   [solution]     the input script that wins the level (zindle-sim's tokens)
//   [wrong NAME]   a script that must not win it
// Where a tile with a shaded twin lies in layer 0 under a wall (a layer-0 tile that
// stops walkers and is neither water nor a block) or a door, the .map holds the twin.
// The compiler checks what the map format cannot: names without a kind, heart shots
// on what is no heart, facings and axes that do not fit the kind, a start cell off
// the grid, and walkable cells in rows 0 and 1 other than doors (walking there wins).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "builder.h"
#include "definitions.h"

inline constexpr int LevelColumns = 13;
inline constexpr int LevelRows = 14;

struct LevelScript {
    std::string name;  // "solution", or the wrong move's name
    std::string text;
    int line = 0;
};

struct LevelSource {
    std::filesystem::path file;
    std::vector<std::uint8_t> map;  // the compiled .map bytes
    // The tile ids of its layers as the .map holds them, [layer][column][row]; 0 where empty.
    std::int32_t tiles[3][LevelColumns][LevelRows] = {};
    LevelScript solution;
    std::vector<LevelScript> wrongs;
    // What the level is made of, for the level book.
    std::set<std::string> kinds;   // source names of the tiles and monsters in its cells
    std::int32_t heartShots = 0;   // the magic shots its hearts carry, all together
    std::int32_t powerUpHearts = 0;
    std::string powerUpKind;       // "bridge" or "hammer"
};

// Parses and checks one level source against the kinds in table. False after
// reporting its errors with file and line.
bool CompileLevelSource(BuildContext& context, const std::filesystem::path& file, const DefinitionTable& table,
                        LevelSource& level);
