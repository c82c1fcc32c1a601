// content_fuzz.cpp - the readers of the game's own files fed arbitrary bytes: tile and
// monster definitions, maps, the players file and recordings. One program, the
// reader chosen by the FUZZ_READER environment variable (til, mon, map, players, rec),
// since each needs the same small game tree around it. The tree's tiles and monsters
// folders hold the pictures of FUZZ_PICTURES, which the seeds name, so that the
// definition readers read on past their first picture.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/demo_playback.h"
#include "content/monster_definitions.h"
#include "content/player_file.h"
#include "content/tile_definitions.h"
#include "core/paths.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "world/level.h"
#include "world/level_construction.h"

namespace {

namespace fs = std::filesystem;

std::string root;
std::string reader;

void Write(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Kinds the maps name: ids 1 floor, 2 a heart, 3 a pushable heart, 4 a button,
// 5 water; 10 a still directed monster, 11 a patrol, 12 an undirected one, 13 a mirror.
void MakeKinds() {
    const std::int32_t kinds[5][3] = {{1, 9, 0}, {2, Heart, 0}, {3, Heart, 1}, {4, Button, 0}, {5, Water, 0}};
    for (const auto& k : kinds) {
        TileDefinition t;
        t.id = k[0];
        t.kind = k[1];
        t.pushable = static_cast<std::uint8_t>(k[2]);
        t.passable = 1;
        TileDefinitions.push_back(t);
    }
    const std::int32_t monsters[4][3] = {{10, Still, 0}, {11, Patrol, 0}, {12, Still, 1}, {13, Mirror, 0}};
    for (const auto& m : monsters) {
        MonsterDefinition d;
        d.id = m[0];
        d.kind = m[1];
        d.undirected = static_cast<std::uint8_t>(m[2]);
        MonsterDefinitions.push_back(d);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* chosen = std::getenv("FUZZ_READER");
    reader = chosen != nullptr ? chosen : "map";
    root = (fs::temp_directory_path() / ("zindle_content_fuzz_" + std::to_string(getpid()))).string() + "/";
    fs::create_directories(root + "tiles");
    fs::create_directories(root + "monsters");
    fs::create_directories(root + "maps");
    Write(root + "maps/lesson1.map", reinterpret_cast<const std::uint8_t*>("x"), 1);
    if (const char* pictures = std::getenv("FUZZ_PICTURES")) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(pictures, error)) {
            for (const char* folder : {"tiles", "monsters"}) {
                fs::copy_file(entry.path(), root + folder + "/" + entry.path().filename().string(),
                              fs::copy_options::overwrite_existing, error);
            }
        }
    }
    SetProgramDirectory(root);
    InitGraphics();
    MakeKinds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ClearHeadlessRecords();
    if (reader == "til") {
        Write(root + "tiles/t.til", data, size);
        TileDefinition d;
        if (LoadTileDefinition("t.til", d) && d.frames.size() > 0 && d.frames.front().handle == nullptr) std::abort();
        for (Texture& t : d.frames) ReleaseTexture(t);
    } else if (reader == "mon") {
        Write(root + "monsters/m.mon", data, size);
        MonsterDefinition d;
        LoadMonsterDefinition("m.mon", d);
        for (auto* list : {&d.awakeDown, &d.awakeUp, &d.awakeSide, &d.asleepDown, &d.asleepSide, &d.asleepUp,
                           &d.shotImages, &d.dyingImages}) {
            for (Texture& t : *list) ReleaseTexture(t);
        }
    } else if (reader == "players") {
        Write(root + "player.dat", data, size);
        LoadPlayers();
        if (PlayerList.size() != size / PlayerRecordSize) std::abort();
        for (const PlayerRecord& record : PlayerList) {
            const std::string level = PlayerLevel(record);
            if (level.find('/') != std::string::npos || level.find("..") != std::string::npos) std::abort();
            if (PlayerName(record).size() > 29) std::abort();
        }
    } else if (reader == "rec") {
        Write(root + "maps/d.rec", data, size);
        if (ReadDemo(root + "maps/d.rec") && DemoMapName.find('/') != std::string::npos) std::abort();
    } else {
        Write(root + "maps/m.map", data, size);
        const bool loaded = LoadMap(root + "maps/m.map");
        // A map that was not read through leaves nothing of itself behind.
        if (!loaded && (!Monsters.empty() || !Level.blocks.empty())) std::abort();
        for (const Monster& m : Monsters) {
            if (m.definition < 0 || static_cast<std::size_t>(m.definition) >= MonsterDefinitions.size()) std::abort();
        }
    }
    if (LiveTextureCount() != 0) std::abort();
    return 0;
}
