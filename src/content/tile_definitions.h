// tile_definitions.h - the tile kinds of the game, read at start-up from every
// "tiles/*.til" file, with their animation frames; kept unchanged for the whole run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"

enum TileKind : std::int32_t {
    Exit = 0,    // the way out, there only once the chest is taken
    Door = 1,    // enterable once the chest is taken even when not passable
    Chest = 2,   // taking it opens the door
    Heart = 3,   // carries the shots it grants; blocks all but the hero's kind
    Button = 4,  // must be held down to open the chest
    Water = 6,   // can be bridged and floated on
    Grate = 7,   // passed only by the hero's kind and frozen monsters
};

// Ids the game itself looks up.
inline constexpr std::int32_t BridgeAcrossId = 81351076;  // laid facing left or right
inline constexpr std::int32_t BridgeAlongId = 81330736;   // laid facing up or down
inline constexpr std::int32_t BossButtonId = 81332171;
inline constexpr std::int32_t BossHeartId = 81341120;

// Longest image name a definition may carry, with its terminating zero.
inline constexpr std::int32_t MaxImageNameBytes = 508;

struct TileDefinition {
    std::uint8_t passable = 0;
    std::int32_t walkSpeed = 2;
    std::uint8_t ice = 0;
    std::uint8_t pushable = 0;
    std::uint8_t smashable = 0;
    std::uint8_t blocksStare = 0;
    std::uint8_t blocksShots = 0;
    std::int32_t opacity = 100;    // percent; drawn with alpha trunc(opacity * 2.555)
    std::int32_t frameDelay = 0;   // steps per animation frame; 0 or less: still
    std::int32_t id = 0;
    std::int32_t kind = 0;         // a TileKind, or another value with no rule of its own
    std::vector<Texture> frames;
};

// Every tile kind, in the byte order of the file names; cells of a level hold indexes.
extern std::vector<TileDefinition> TileDefinitions;

// Called once at start-up: rebuilds TileDefinitions from "tiles/*.til". False when
// no file was found (the list is then left as it was) or a file failed (the kinds
// read before it stay).
bool LoadTileDefinitions();

// Reads one file of "tiles/" by its bare name and loads its frames. False when the
// file cannot be read, ends early, names an image badly or names one that does not load.
bool LoadTileDefinition(const std::string& fileName, TileDefinition& definition);

// The index of the first kind with this id; -1 after a "Nooooo!!" box when none has it.
std::int32_t FindTileIndex(std::int32_t id);

// The alpha a tile is drawn with.
std::int32_t TileAlpha(const TileDefinition& tile);

// Releases every frame and empties the list; called at exit.
void ReleaseTileDefinitions();
