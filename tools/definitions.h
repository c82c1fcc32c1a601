// definitions.h - compiles tile sources (assets/tiles/*.tile) into .til files and
// monster sources (assets/monsters/*.monster) into .mon files, and keeps what the
// map compiler needs to know of each kind.
//
// A tile source names every field of the format:
//   id, kind, passable, walkSpeed, ice, pushable, smashable, blocksStare,
//   blocksShots, opacity, frameDelay, frames (image names in tiles/, in order)
// and may add a shaded twin, a kind with the same rules drawn in the shadow of a
// wall: shadedId and shadedFrames. It is compiled as NAME-shaded.til, and the level
// compiler lays it wherever the kind lies under a wall.
// A monster source likewise:
//   id, kind, attack, awake, undirected, freezable, and the eight image lists
//   awakeDown, awakeUp, awakeSide, asleepDown, asleepSide, asleepUp, shotImages,
//   dyingImages (image names in monsters/, possibly none)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "builder.h"

struct TileKindInfo {
    std::string name;  // the source's file name without ".tile"
    std::int32_t id = 0;
    std::int32_t kind = 0;
    bool passable = false;
    bool pushable = false;
    int frameCount = 0;
    std::vector<std::string> frames;  // image names in tiles/
    std::int32_t shadedId = 0;        // the id of its shaded twin; 0 for none
    bool smashable = false;
};

struct MonsterKindInfo {
    std::string name;  // the source's file name without ".monster"
    std::int32_t id = 0;
    std::int32_t kind = 0;
    std::int32_t attack = 0;
    bool undirected = false;
    bool freezable = false;
    bool awake = false;
    std::vector<std::vector<std::string>> lists;  // the eight image lists, in file order
};

struct DefinitionTable {
    std::vector<TileKindInfo> tiles;
    std::vector<MonsterKindInfo> monsters;

    // By source name, or by id when the text is a number; null when unknown.
    const TileKindInfo* FindTile(const std::string& nameOrId) const;
    const MonsterKindInfo* FindMonster(const std::string& nameOrId) const;
};

// Compiles every tile and monster source of context.assets into context.out, checking
// that the images they name exist there. Fills table with the kinds compiled.
bool CompileDefinitions(BuildContext& context, DefinitionTable& table);

// The table of the last BuildDefinitions, for the stages after it.
const DefinitionTable& BuiltDefinitions();
