// monster_definitions.h - the monster kinds of the game, read at start-up from every
// "monsters/*.mon" file with their eight image lists; unchanged for the whole run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"

enum MonsterKind : std::int32_t {
    Still = 0,    // does not move by itself
    Patrol = 1,   // back and forth along the axis its map cell gives
    Hunter = 2,   // heads for the hero along found paths
    Mirror = 3,   // walks opposite to the hero and acts like him
    Stalker = 4,  // follows the hero's trail
    Pusher = 5,   // moves forward while it sees its target ahead, and pushes
};

// Ids the boss fight looks up.
inline constexpr std::int32_t DarkWizardId = 86376448;
inline constexpr std::int32_t BossPresserId = 81346896;
inline constexpr std::int32_t BossGuardId = 81336759;

struct MonsterDefinition {
    std::uint8_t awake = 0;       // zero: sleeps until the chest opens
    std::uint8_t undirected = 0;  // drawn from the down lists only; no direction in maps
    std::int32_t attack = 0;      // 0 harmless, 1 deadly touch, 2 also gazes, 3 spits
    std::uint8_t freezable = 0;
    std::int32_t kind = 0;        // a MonsterKind
    std::int32_t id = 0;
    std::vector<Texture> shotImages;  // only the first is used
    std::vector<Texture> asleepSide;  // facing left; mirrored for right
    std::vector<Texture> asleepUp;
    std::vector<Texture> asleepDown;
    std::vector<Texture> awakeSide;
    std::vector<Texture> awakeUp;
    std::vector<Texture> awakeDown;
    std::vector<Texture> dyingImages;  // the first is also the stunned look
};

// Every monster kind, in the byte order of the file names.
extern std::vector<MonsterDefinition> MonsterDefinitions;

// Called once at start-up: rebuilds MonsterDefinitions from "monsters/*.mon". False
// when no file was found (the list is then left as it was) or a file failed.
bool LoadMonsterDefinitions();

// Reads one file of "monsters/" by its bare name, with its images.
bool LoadMonsterDefinition(const std::string& fileName, MonsterDefinition& definition);

// The index of the first kind with this id; -1 after a "Nooooo!!" box when none has it.
std::int32_t FindMonsterIndex(std::int32_t id);

// Releases every image and empties the list; called at exit.
void ReleaseMonsterDefinitions();
