// content_test.cpp - the tile, monster and map readers with exact bytes, level
// construction, the level catalogue, the players file, and start-up over a small
// complete game tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/level_catalogue.h"
#include "content/monster_definitions.h"
#include "content/player_file.h"
#include "content/tile_definitions.h"
#include "core/options.h"
#include "core/paths.h"
#include "game_tree.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "shell/game_modes.h"
#include "shell/start_up.h"
#include "test_support.h"
#include "world/level.h"
#include "world/level_construction.h"

namespace {

namespace fs = std::filesystem;

// Fixture ids (tests/fixtures/content).
constexpr std::int32_t FloorId = 100, WallId = 101, HeartId = 81341120, PushableHeartId = 102, BlockId = 103,
                       WaterId = 104, ButtonId = 81332171;
constexpr std::int32_t StillId = 200, PatrolId = 201, BlobId = 202, MirrorId = 203, SpitterId = 204, GazerId = 205;

// Writes the value low byte first, so -5 becomes FB FF FF FF. The cast to unsigned keeps the shift
// well defined for negative numbers.
void PutI32(std::vector<std::uint8_t>& out, std::int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}

// A map written field by field: each cell's id and exactly the extra fields given.
struct Cell {
    // Id 0 stands for an empty cell: it has no extra fields and loads as tile index -1.
    std::int32_t id = 0;
    // The id settles how many numbers belong here. HeartId takes one (its shots), PatrolId two
    // (facing, then axis), StillId one (facing), and BlobId, WallId and PushableHeartId none. The
    // format has no separators, so one number too many or too few shifts everything read after it.
    std::vector<std::int32_t> extra;
};

// Bytes() turns the arrays into a map file: four header numbers, the three tile layers, then the
// monsters. A default-made map is valid and empty, because its start cell lies inside the grid, so
// a test fills in just the cells it cares about.
struct TestMap {
    std::int32_t powerUpHearts = 0, powerUpKind = 0, startColumn = 6, startRow = 12;
    // Indexed by layer, column, row. The rows of one column follow each other in the file, so
    // tiles[1][4][5] comes directly after tiles[1][4][4] and its extra fields.
    Cell tiles[3][13][14];
    Cell monsters[13][14];

    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out;
        for (std::int32_t v : {powerUpHearts, powerUpKind, startColumn, startRow}) PutI32(out, v);
        // Nothing here checks the extra fields against the id, which lets a test write a damaged
        // cell on purpose.
        auto put = [&](const Cell& c) {
            PutI32(out, c.id);
            for (std::int32_t e : c.extra) PutI32(out, e);
        };
        // Layers go out in order 0, 1, 2 and the monsters last. The tests on scan order and on the
        // later layer winning depend on this sequence.
        for (const auto& layer : tiles) {
            for (const auto& column : layer) {
                for (const Cell& c : column) put(c);
            }
        }
        for (const auto& column : monsters) {
            for (const Cell& c : column) put(c);
        }
        return out;
    }
};

// Takes the expected number of definitions from the text sources, so adding a fixture needs no
// change in the tests. The folder is not searched recursively, and the suffix includes its dot and
// must match in case.
std::size_t FixtureSourceCount(const std::string& folder, const std::string& suffix) {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(ZINDLE_FIXTURE_DIR) / "content" / folder)) {
        if (entry.path().extension() == suffix) ++count;
    }
    return count;
}

// Each test works on its own copy of the fixture tree, so it may delete, cut or replace files.
// Start() is left to the test because some tests damage the tree first and others never start the
// game at all. TearDown shuts down and then checks that no texture is still alive, which makes
// every test built on this class a leak test too.
class GameTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHeadlessGame();
        dir = MakeWorkDir("game");
        fs::copy(FixtureTree(), dir, fs::copy_options::recursive);
        SetProgramDirectory(dir);
        // With this setting a missing sound file stops start-up; the test of missing sounds
        // switches to 2 to get a game without sound.
        Options.soundSystem = 1;
    }
    void TearDown() override {
        // Runs even when the test has already shut down or never started, so ShutDown has to bear
        // being called repeatedly.
        ShutDown();
        EXPECT_EQ(LiveTextureCount(), 0);
    }

    bool Start() {
        ReleaseGraphics();
        return StartUp();
    }

    // Loads the map written to maps/test.map.
    bool Load(const std::vector<std::uint8_t>& bytes) {
        // Each call overwrites the same file, so a test can load several maps in turn. The ids in
        // the map are looked up among the loaded definitions, so Start() has to come first.
        WriteBytes(dir + "maps/test.map", bytes);
        return LoadMap(dir + "maps/test.map");
    }

    // Ends with a slash, since file names are appended to it directly.
    std::string dir;
};

using StartUpTest = GameTreeTest;

TEST_F(StartUpTest, ACompleteTreeStartsWithoutAMessageAndShutsDownClean) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(MessageBoxesShown().empty());
    // Equal counts show that each text source was built into a definition and that the scan found
    // them all.
    EXPECT_EQ(TileDefinitions.size(), FixtureSourceCount("tiles", ".tile"));
    EXPECT_EQ(MonsterDefinitions.size(), FixtureSourceCount("monsters", ".monster"));
    // Level.bridgeAcross and Level.bridgeAlong hold positions in TileDefinitions, not ids, so the
    // id is reached through the list.
    EXPECT_EQ(TileDefinitions[static_cast<std::size_t>(Level.bridgeAcross)].id, 81351076);
    EXPECT_EQ(TileDefinitions[static_cast<std::size_t>(Level.bridgeAlong)].id, 81330736);
    ASSERT_EQ(Hero.leftFrames.size(), 8u);
    // The walk cycle is made of the pictures 1, 2, 3, 2, 1, 4, 5, 4.
    EXPECT_EQ(Hero.leftFrames[0].handle, Hero.leftFrames[4].handle);
    // Positions that show the same picture share one texture handle instead of loading it twice.
    // Positions 1 and 3 both show picture 2, 5 and 7 both show picture 4, while 2 and 6 show
    // pictures 3 and 5 and must differ.
    EXPECT_EQ(Hero.leftFrames[1].handle, Hero.leftFrames[3].handle);
    EXPECT_EQ(Hero.leftFrames[5].handle, Hero.leftFrames[7].handle);
    EXPECT_NE(Hero.leftFrames[2].handle, Hero.leftFrames[6].handle);
    EXPECT_EQ(Hero.shot.burstFrames.size(), 4u);
    EXPECT_NE(KeyImages[16].handle, nullptr);
    // A key may have no picture: its handle stays null and start-up still succeeds.
    EXPECT_EQ(KeyImages[41].handle, nullptr);
    ShutDown();
    EXPECT_EQ(LiveTextureCount(), 0);
}

// What a save killed before its rename leaves is removed at start-up; nothing else
// that merely looks like it is.
TEST_F(StartUpTest, LeftoverTemporariesOfSavesAreRemoved) {
    // A leftover is the name of a save file, a dot, and exactly six letters or digits, directly in
    // the save folder. The rows that must stay each break one part of this: five or seven
    // characters, a hyphen or a dot among the six, a prefix, another character in place of the
    // dot, a subfolder, or a name that is not a save file.
    const struct {
        const char* name;
        bool removed;
    } cases[] = {
        {"player.dat.k2Jx9q", true},   {"options.cfg.AbC123", true},  {"player.dat.000000", true},
        {"player.dat", false},         {"options.cfg", false},        {"player.dat.k2Jx9", false},
        {"player.dat.k2Jx9q7", false}, {"player.dat.k2J-9q", false},  {"xplayer.dat.k2Jx9q", false},
        {"player.datAk2Jx9q", false},  {"options.cfg.tmp123", true},  {"maps/player.dat.k2Jx9q", false},
        {"level.dat.k2Jx9q", false},   {"options.cfg.ab.def", false}, {"window.cfg.Qz81pA", true},
    };
    for (const auto& c : cases) WriteBytes(dir + c.name, {1});
    // The ending "folder" has six letters, so this name fits the pattern of a leftover. It must
    // stay because it is a directory and not a file.
    fs::create_directory(dir + "player.dat.folder");
    ASSERT_TRUE(Start());
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir + c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(dir + "player.dat.folder"));
}

// An installed game keeps its saves in the user's folder: that is where the
// leftovers are looked for, and the game's own folder is not touched.
TEST_F(StartUpTest, LeftoverTemporariesAreRemovedFromTheSaveFolder) {
    const std::string data = dir + "data/";
    // Set before SetProgramDirectory, so the variable is already in place whenever the save folder
    // is worked out. The 1 replaces a value the environment may already hold.
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    SetProgramDirectory(dir, true);
    // The same leftover name goes into both folders, so the checks below can tell which folder was
    // cleaned.
    WriteBytes(dir + "player.dat.k2Jx9q", {1});
    fs::create_directories(data + "zindle");
    WriteBytes(data + "zindle/player.dat.k2Jx9q", {1});
    WriteBytes(data + "zindle/player.dat", {1});
    ASSERT_TRUE(Start());
    EXPECT_FALSE(fs::exists(data + "zindle/player.dat.k2Jx9q"));
    EXPECT_TRUE(fs::exists(data + "zindle/player.dat"));
    EXPECT_TRUE(fs::exists(dir + "player.dat.k2Jx9q"));
}

TEST_F(StartUpTest, EachMissingPieceStopsWithItsMessageAndNamesTheFileOnStderr) {
    // Each row uses either remove or damage, never both. The text <dir> in named is replaced by
    // the game's directory before comparing, as that is known only at run time.
    const struct {
        const char* what;
        const char* remove;
        const char* damage;        // a file cut to a few bytes instead
        const char* messageStart;  // null: no message at all
        const char* named;         // what stderr names, below the game's directory
    } cases[] = {
        {"no tiles", "tiles", nullptr, "Error! Could not locate the tiles!", "No .til files in <dir>tiles"},
        {"no monsters", "monsters", nullptr, "Error! Could not locate the monsters!", "No .mon files in <dir>monsters"},
        {"no boss shot", "gfx/bossProjectile.png", nullptr, nullptr, "Could not load <dir>gfx/bossProjectile.png"},
        {"no picture of Q", "gfx/q.png", nullptr, "An error occurred while trying to load the graphics!",
         "Could not load <dir>gfx/q.png"},
        {"no title", "gfx/title.jpg", nullptr, "An error occurred while trying to load the graphics!",
         "Could not load <dir>gfx/title.jpg"},
        {"a tile's frame", "tiles/water2.png", nullptr, "Error! Could not locate the tiles!",
         "Could not read <dir>tiles/water.til"},
        {"a damaged monster", nullptr, "monsters/guard.mon", "Error! Could not locate the monsters!",
         "Could not read <dir>monsters/guard.mon"},
        {"a damaged picture", nullptr, "gfx/ice.png", "An error occurred while trying to load the graphics!",
         "Could not load <dir>gfx/ice.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have loaded part of the game. Shutting down, clearing the recorded
        // messages and copying the tree afresh leaves one thing wrong per case, and makes the
        // count of message boxes below belong to this case alone.
        ShutDown();
        ClearHeadlessRecords();
        fs::remove_all(dir);
        fs::copy(FixtureTree(), dir, fs::copy_options::recursive);
        if (c.remove != nullptr) fs::remove_all(dir + c.remove);
        if (c.damage != nullptr) {
            // Catches a mistyped path in the table before resize_file would throw on it.
            ASSERT_TRUE(fs::exists(dir + c.damage));
            // The file can still be found and opened but ends after 6 bytes, so it is the reading
            // that fails.
            fs::resize_file(dir + c.damage, 6);
        }
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(Start());
        // Ends the capture begun just before Start(), so failures reported from here on reach the
        // real stderr again.
        const std::string said = ::testing::internal::GetCapturedStderr();
        std::string named = c.named;
        // The 5 is the length of "<dir>". "Could not load <dir>gfx/q.png" becomes the message with
        // the full path of this run.
        named.replace(named.find("<dir>"), 5, dir);
        EXPECT_NE(said.find(named), std::string::npos) << said;
        if (c.messageStart == nullptr) {
            // A missing boss shot still makes start-up fail, but stderr is the one place that says
            // so.
            EXPECT_TRUE(MessageBoxesShown().empty());
        } else {
            ASSERT_EQ(MessageBoxesShown().size(), 1u);
            EXPECT_EQ(MessageBoxesShown()[0].caption, "Error!");
            // rfind with position 0 looks for a match at the very start, so this tests a prefix
            // and leaves the rest of the text open.
            EXPECT_EQ(MessageBoxesShown()[0].text.rfind(c.messageStart, 0), 0u) << MessageBoxesShown()[0].text;
        }
        ShutDown();
        // A start-up that stops halfway must also give back the pictures it had loaded by then.
        EXPECT_EQ(LiveTextureCount(), 0);
    }
}

TEST_F(StartUpTest, MissingSoundsAreListedTogetherUnlessThereIsNoSound) {
    // Three files go missing and one box must name them all, music first. Sound 6 comes before
    // sound 12, which plain name order would turn round, since '1' sorts before '6'.
    fs::remove(dir + "sounds/6- OpenDoor.wav");
    fs::remove(dir + "sounds/12- StareOfDoom.wav");
    fs::remove(dir + "music/boss.mid");
    EXPECT_FALSE(Start());
    ASSERT_EQ(MessageBoxesShown().size(), 1u);
    EXPECT_EQ(MessageBoxesShown()[0].text,
              "ERROR! The following sounds didn't load properly:\n\nmusic/boss.mid\nsounds/6- OpenDoor.wav\n"
              "sounds/12- StareOfDoom.wav\n");

    // The box from the first attempt would otherwise still be counted when the second start is
    // checked for silence.
    ShutDown();
    ClearHeadlessRecords();
    // Without sound, even whole missing folders are no error: start-up succeeds, shows nothing,
    // and leaves SoundOn false.
    Options.soundSystem = 2;
    fs::remove_all(dir + "sounds");
    fs::remove_all(dir + "music");
    EXPECT_TRUE(Start());
    EXPECT_TRUE(MessageBoxesShown().empty());
    EXPECT_FALSE(SoundOn);
}

using DefinitionTest = GameTreeTest;

// A .til file's bytes with the given frame entries.
std::vector<std::uint8_t> TileBytes(std::int32_t id, std::int32_t opacity, const std::vector<std::vector<std::uint8_t>>& frames) {
    // The fields before the frames take 30 bytes: 4 + 4 + 5 + 4 + 4 + 4 + 1 + 4. Numbers take four
    // bytes and flags one, with no padding between them.
    std::vector<std::uint8_t> out;
    PutI32(out, opacity);
    PutI32(out, 0);                       // frameDelay
    for (int i = 0; i < 5; ++i) out.push_back(0);  // blocksStare .. ice
    PutI32(out, 2);                       // walkSpeed
    PutI32(out, id);
    PutI32(out, 9);                       // kind
    out.push_back(1);                     // passable
    PutI32(out, static_cast<std::int32_t>(frames.size()));
    // Frame entries are copied as given, so a test can pass one whose length does not match its
    // text.
    for (const auto& f : frames) out.insert(out.end(), f.begin(), f.end());
    return out;
}

// Builds a name entry: its length, the characters, and normally a zero that the length includes.
// "floor.png" gives length 10 and ten bytes. Without the zero it gives 9 and nine bytes, and with
// extraLength 3 it claims 13 while ten follow.
std::vector<std::uint8_t> Name(const std::string& text, bool terminated = true, int extraLength = 0) {
    std::vector<std::uint8_t> out;
    PutI32(out, static_cast<std::int32_t>(text.size() + (terminated ? 1 : 0)) + extraLength);
    out.insert(out.end(), text.begin(), text.end());
    if (terminated) out.push_back(0);
    return out;
}

TEST_F(DefinitionTest, TileFilesLoadFieldByFieldAndBadNamesFailTheFile) {
    // Only the picture is put back, so the sole definition in the folder is the one each case
    // writes.
    fs::remove_all(dir + "tiles");
    fs::create_directories(dir + "tiles");
    fs::copy(FixtureTree() + "tiles/floor.png", dir + "tiles/floor.png");
    // The last row ends inside the id: 4 + 4 + 5 + 4 bytes come before it, so 20 bytes hold just
    // three of its four. In the 508 row the letters fit the limit, but the zero makes the stored
    // length 509. A tile without frames is valid.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool loads;
    } cases[] = {
        {"one frame", TileBytes(7, 100, {Name("floor.png")}), true},
        {"no frames", TileBytes(7, 100, {}), true},
        {"empty name", TileBytes(7, 100, {Name("", false)}), false},
        {"name without its zero", TileBytes(7, 100, {Name("floor.png", false)}), false},
        {"name longer than the file", TileBytes(7, 100, {Name("floor.png", true, 3)}), false},
        {"name over 508 bytes", TileBytes(7, 100, {Name(std::string(508, 'a'))}), false},
        {"missing picture", TileBytes(7, 100, {Name("nothing.png")}), false},
        {"ends in the fields", std::vector<std::uint8_t>(20, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(dir + "tiles/t.til", c.bytes);
        // A new definition per case, so nothing read by one case can show up in the next.
        TileDefinition d;
        EXPECT_EQ(LoadTileDefinition("t.til", d), c.loads);
        // These definitions belong to the test and not to TileDefinitions, so ShutDown would not
        // release their frames. The loop runs for failed loads as well, whatever frames they leave
        // behind.
        for (Texture& t : d.frames) ReleaseTexture(t);
    }
    EXPECT_EQ(LiveTextureCount(), 0);

    // A negative id checks that ids are read as signed numbers.
    WriteBytes(dir + "tiles/t.til", TileBytes(-5, 50, {Name("floor.png"), Name("floor.png")}));
    TileDefinition d;
    ASSERT_TRUE(LoadTileDefinition("t.til", d));
    EXPECT_EQ(d.id, -5);
    EXPECT_EQ(d.kind, 9);
    EXPECT_EQ(d.passable, 1);
    EXPECT_EQ(d.walkSpeed, 2);
    EXPECT_EQ(d.frames.size(), 2u);
    // Opacity is a percentage scaled to 0..255 and rounded down: 50 gives 127.5, so 127, and 100
    // gives 255.
    EXPECT_EQ(TileAlpha(d), 127);
    d.opacity = 100;
    EXPECT_EQ(TileAlpha(d), 255);
    for (Texture& t : d.frames) ReleaseTexture(t);
}

TEST_F(DefinitionTest, TheScanGoesInNameOrderFirstIdWinsAndOneBadFileFailsIt) {
    fs::remove_all(dir + "tiles");
    fs::create_directories(dir + "tiles");
    fs::copy(FixtureTree() + "tiles/floor.png", dir + "tiles/floor.png");
    // b.til is written before a.til, so reading in order of creation would put it first. The two
    // share id 7 and differ in opacity, which tells them apart afterwards.
    WriteBytes(dir + "tiles/b.til", TileBytes(7, 10, {}));
    WriteBytes(dir + "tiles/a.til", TileBytes(7, 20, {}));
    WriteBytes(dir + "tiles/c.TIL", TileBytes(8, 30, {}));  // not a .til file
    ASSERT_TRUE(LoadTileDefinitions());
    // Both files with id 7 stay in the list. FindTileIndex returns the first match, so b.til can't
    // be reached by its id.
    ASSERT_EQ(TileDefinitions.size(), 2u);
    EXPECT_EQ(TileDefinitions[0].opacity, 20);
    EXPECT_EQ(FindTileIndex(7), 0);
    EXPECT_EQ(FindTileIndex(8), -1);
    // The one box comes from looking up id 8 just above. The duplicate id causes none.
    ASSERT_EQ(MessageBoxesShown().size(), 1u);
    EXPECT_EQ(MessageBoxesShown()[0].caption, "Nooooo!!");
    EXPECT_EQ(MessageBoxesShown()[0].text, "Error!! One or more tiles which are required by this level are missing!");

    // Three bytes don't even fill the first field. The scan starts a new list and stops at the bad
    // file, so the list shrinks from two entries to one instead of keeping its old contents.
    WriteBytes(dir + "tiles/b.til", {1, 2, 3});
    EXPECT_FALSE(LoadTileDefinitions());
    EXPECT_EQ(TileDefinitions.size(), 1u);  // a.til, read before the bad file

    // Unlike a bad file, an empty folder fails before the old list is dropped.
    fs::remove_all(dir + "tiles");
    fs::create_directories(dir + "tiles");
    EXPECT_FALSE(LoadTileDefinitions());
    EXPECT_EQ(TileDefinitions.size(), 1u);  // nothing found: the list is kept
}

TEST_F(DefinitionTest, MonsterListsGoToTheirFieldsInFileOrder) {
    ASSERT_TRUE(Start());
    const MonsterDefinition& spitter = MonsterDefinitions[static_cast<std::size_t>(FindMonsterIndex(SpitterId))];
    EXPECT_EQ(spitter.attack, 3);
    EXPECT_EQ(spitter.awakeDown.size(), 1u);
    EXPECT_EQ(spitter.awakeUp.size(), 1u);
    EXPECT_EQ(spitter.awakeSide.size(), 1u);
    EXPECT_TRUE(spitter.asleepDown.empty());
    EXPECT_EQ(spitter.shotImages.size(), 1u);
    EXPECT_EQ(spitter.dyingImages.size(), 1u);
    // Both lists hold one picture, so their sizes alone would not reveal a mix-up; different
    // handles do.
    EXPECT_EQ(spitter.dyingImages[0].handle != spitter.awakeDown[0].handle, true);
    const MonsterDefinition& blob = MonsterDefinitions[static_cast<std::size_t>(FindMonsterIndex(BlobId))];
    EXPECT_EQ(blob.undirected, 1);
    // An undirected monster looks the same whichever way it faces, so an empty list is valid here.
    EXPECT_TRUE(blob.awakeUp.empty());

    // A failed lookup returns -1 and also shows a box. The successful lookups above must not have
    // added one.
    EXPECT_EQ(FindMonsterIndex(999), -1);
    ASSERT_EQ(MessageBoxesShown().size(), 1u);
    EXPECT_EQ(MessageBoxesShown()[0].text,
              "Error!! One or more monsters which are required by this level are missing!");
}

using MapTest = GameTreeTest;

TEST_F(MapTest, AMapOfEmptyCellsIs2928BytesAndGivesAnEmptyLevel) {
    ASSERT_TRUE(Start());
    TestMap map;
    // The four header values all differ, so two fields read in the wrong order would show.
    map.startColumn = 3;
    map.startRow = 9;
    map.powerUpHearts = 4;
    map.powerUpKind = 1;
    const auto bytes = map.Bytes();
    // The file has 4 header numbers, 3 * 13 * 14 = 546 tile cells and 13 * 14 = 182 monster cells.
    // That is 732 numbers of four bytes, or 2928 bytes.
    ASSERT_EQ(bytes.size(), 2928u);
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(Level.startColumn, 3);
    EXPECT_EQ(Level.startRow, 9);
    EXPECT_EQ(Level.powerUpHearts, 4);
    EXPECT_EQ(Level.powerUpKind, 1);
    EXPECT_EQ(Level.heartCount, 0);
    EXPECT_EQ(Level.buttonCount, 0);
    EXPECT_TRUE(Level.blocks.empty());
    EXPECT_TRUE(Monsters.empty());
    for (int column = 0; column < 13; ++column) {
        for (int row = 0; row < 14; ++row) EXPECT_EQ(TileIndexAt(0, column, row), -1);
    }
}

TEST_F(MapTest, HeartsCarryShotsUnlessPushableAndTheLaterLayerWins) {
    ASSERT_TRUE(Start());
    TestMap map;
    // Two hearts lie on the same cell in layers 0 and 2. Both count as hearts, but the cell has
    // room for one number of shots, so the 5 read later replaces the 1.
    map.tiles[0][2][3] = {HeartId, {1}};
    map.tiles[2][2][3] = {HeartId, {5}};
    map.tiles[1][4][4] = {PushableHeartId, {}};  // no shots field: the next cell follows at once
    map.tiles[1][4][5] = {WallId, {}};
    map.tiles[0][7][7] = {ButtonId, {}};
    ASSERT_TRUE(Load(map.Bytes()));
    // The pushable heart is left out of this count; it becomes a block instead.
    EXPECT_EQ(Level.heartCount, 2);
    EXPECT_EQ(Level.heartShots[2][3], 5);
    EXPECT_EQ(Level.buttonCount, 1);
    // Had the reader expected shots after the pushable heart, it would have swallowed the wall's
    // id and shifted every later cell. The wall found at row 5 shows it did not.
    EXPECT_EQ(TileIndexAt(1, 4, 4), -1);
    ASSERT_NE(TileAt(1, 4, 5), nullptr);
    EXPECT_EQ(TileAt(1, 4, 5)->id, WallId);
    ASSERT_EQ(Level.blocks.size(), 1u);
    // Blocks are placed in pixels, 32 to a cell: column 4 gives 128.
    EXPECT_EQ(Level.blocks[0].x, 128);
    EXPECT_EQ(Level.blocks[0].y, 128);
}

TEST_F(MapTest, HeartShotsAreBoundedAndANegativeCountIsADamagedMap) {
    ASSERT_TRUE(Start());
    // Counts above 99 are lowered to 99 and the map still loads, while a negative count rejects
    // the whole map. The two extreme values guard against overflow on the way.
    const struct {
        std::int32_t shots;
        bool loads;
        std::int32_t granted;
    } cases[] = {
        {0, true, 0},          {7, true, 7},           {MaxHeartShots, true, MaxHeartShots},
        {100, true, 99},       {INT32_MAX, true, 99},  {-1, false, 0},
        {INT32_MIN, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shots);
        TestMap map;
        // This wall is read before the heart. It shows whether a rejected map takes back the cells
        // it had already placed.
        map.tiles[0][0][5] = {WallId, {}};
        map.tiles[1][2][3] = {HeartId, {c.shots}};
        EXPECT_EQ(Load(map.Bytes()), c.loads);
        EXPECT_EQ(Level.heartShots[2][3], c.granted);
        EXPECT_EQ(Level.heartCount, c.loads ? 1 : 0);
        EXPECT_EQ(TileIndexAt(0, 0, 5) != -1, c.loads);
    }
}

TEST_F(MapTest, PushableTilesBecomeBlocksInScanOrderAndLeaveTheFloor) {
    ASSERT_TRUE(Start());
    TestMap map;
    // The floor lies under the block in another layer. Taking the block out of layer 1 must leave
    // this tile in place.
    map.tiles[0][5][6] = {FloorId, {}};
    map.tiles[1][5][6] = {BlockId, {}};
    // Written after the block of layer 1 but read before it, so it must become Level.blocks[0].
    map.tiles[0][1][2] = {BlockId, {}};
    map.tiles[0][9][9] = {WaterId, {}};
    ASSERT_TRUE(Load(map.Bytes()));
    ASSERT_NE(TileAt(0, 5, 6), nullptr);
    EXPECT_EQ(TileAt(0, 5, 6)->id, FloorId);
    EXPECT_EQ(TileIndexAt(1, 5, 6), -1);
    ASSERT_EQ(Level.blocks.size(), 2u);
    // Layer 0 is scanned before layer 1.
    const PushableObject& first = Level.blocks[0];
    EXPECT_EQ(first.x, 32);
    EXPECT_EQ(first.y, 64);
    // The previous position starts equal to the current one, so a new block does not appear to
    // have moved.
    EXPECT_EQ(first.prevX, 32);
    EXPECT_EQ(first.speed, 2);
    EXPECT_EQ(first.role, 0);
    EXPECT_FALSE(first.moving);
    // A block remembers which tile it was made from, since its grid cell no longer does.
    EXPECT_EQ(TileDefinitions[static_cast<std::size_t>(first.tileIndex)].id, BlockId);
    EXPECT_EQ(Level.blocks[1].x, 160);
    // Several frames animate a cell, but not when the tile became a block.
    EXPECT_EQ(Level.animated[9][9], 1);
    // Level.animated is indexed by row and then column, the reverse of the tiles and of
    // Level.heartShots. The block at column 5, row 6 is therefore found at [6][5], and the one at
    // column 1, row 2 at [2][1].
    EXPECT_EQ(Level.animated[6][5], 0);
    EXPECT_EQ(Level.animated[2][1], 0);
}

TEST_F(MapTest, MonstersReadTheirFacingThenTheirAxis) {
    ASSERT_TRUE(Start());
    TestMap map;
    // One monster per column, so the scan order gives Monsters[0] for column 1 up to Monsters[6]
    // for column 7.
    map.monsters[1][1] = {StillId, {Left}};
    map.monsters[2][2] = {PatrolId, {Up, 0}};
    map.monsters[3][3] = {PatrolId, {Left, 1}};
    map.monsters[4][4] = {BlobId, {}};
    map.monsters[5][5] = {MirrorId, {Down}};
    map.monsters[6][6] = {SpitterId, {Right}};
    map.monsters[7][7] = {GazerId, {Up}};
    ASSERT_TRUE(Load(map.Bytes()));
    ASSERT_EQ(Monsters.size(), 7u);
    const Monster& still = Monsters[0];
    EXPECT_EQ(still.dir, Left);
    EXPECT_EQ(still.homeDir, Left);
    EXPECT_EQ(still.x, 32);
    EXPECT_EQ(still.homeY, 32);
    EXPECT_EQ(still.shot.speed, 8);
    EXPECT_EQ(still.shot.blockerKind, 3);
    EXPECT_EQ(still.shot.state, Idle);
    EXPECT_TRUE(still.shot.burstFrames.empty());

    const Monster& across = Monsters[1];
    EXPECT_EQ(across.patrolAxis, 0);
    // The axis decides which way a patrolling monster sets off: 0 starts it to the right and 1
    // downwards. The facing in the file is kept in homeDir alone.
    EXPECT_EQ(across.dir, Right);
    EXPECT_EQ(across.homeDir, Up);
    EXPECT_TRUE(across.moving);
    const Monster& upDown = Monsters[2];
    EXPECT_EQ(upDown.patrolAxis, 1);
    EXPECT_EQ(upDown.dir, Down);
    EXPECT_EQ(upDown.homeDir, Left);

    // A blob has no facing in the file, so the loader gives it Up in both fields.
    EXPECT_EQ(Monsters[3].dir, Up);  // undirected
    EXPECT_EQ(Monsters[3].homeDir, Up);
    EXPECT_EQ(Monsters[4].role, 2);
    EXPECT_TRUE(Level.hasMirror);

    const Monster& spitter = Monsters[5];
    EXPECT_EQ(spitter.shot.speed, 4);
    EXPECT_EQ(spitter.shot.blockerKind, 3);
    ASSERT_EQ(spitter.shot.burstFrames.size(), 4u);
    // The burst pictures are those already held in Images, not copies loaded per monster. The
    // gazer's burst uses another picture from the same place.
    EXPECT_EQ(spitter.shot.burstFrames[2].handle, Images.gsplat[2].handle);
    EXPECT_NE(spitter.shot.image.handle, nullptr);
    const Monster& gazer = Monsters[6];
    EXPECT_EQ(gazer.shot.blockerKind, 2);
    ASSERT_EQ(gazer.shot.burstFrames.size(), 4u);
    EXPECT_EQ(gazer.shot.burstFrames[3].handle, Images.nosplat.handle);
}

TEST_F(MapTest, ASecondMapLeavesNothingOfTheFirst) {
    ASSERT_TRUE(Start());
    // Holds one thing of each kind that leaves a mark on the level: a heart with shots, a block, a
    // button, an animated tile and a mirror.
    TestMap first;
    first.tiles[0][1][1] = {HeartId, {2}};
    first.tiles[0][2][2] = {BlockId, {}};
    first.tiles[0][3][3] = {ButtonId, {}};
    first.tiles[0][4][4] = {WaterId, {}};
    first.monsters[5][5] = {MirrorId, {Down}};
    ASSERT_TRUE(Load(first.Bytes()));
    // These four values change during play and not through a map file, so they are set by hand to
    // show that loading resets them too.
    Level.heartsTaken = 1;
    Level.phase = ChestTaken;
    WorldFrozen = true;
    LevelFrame = 77;

    // The second map is empty, so anything other than the starting values must come from the
    // first.
    ASSERT_TRUE(Load(TestMap{}.Bytes()));
    EXPECT_EQ(Level.heartCount, 0);
    EXPECT_EQ(Level.heartsTaken, 0);
    EXPECT_EQ(Level.buttonCount, 0);
    EXPECT_EQ(Level.heartShots[1][1], 0);
    EXPECT_EQ(Level.animated[4][4], 0);
    EXPECT_EQ(Level.phase, Collecting);
    EXPECT_FALSE(Level.hasMirror);
    EXPECT_FALSE(WorldFrozen);
    EXPECT_EQ(LevelFrame, 0);
    EXPECT_TRUE(Level.blocks.empty());
    EXPECT_TRUE(Monsters.empty());
}

TEST_F(MapTest, AMapThatCannotBeTrustedLeavesTheLevelCleared) {
    ASSERT_TRUE(Start());
    TestMap unknownTile;
    // The good wall and, below, the good monster are read before the unknown id. The level must
    // come out empty even though loading had already begun to fill it.
    unknownTile.tiles[0][0][5] = {WallId, {}};
    unknownTile.tiles[0][0][6] = {4444, {}};
    TestMap unknownMonster;
    unknownMonster.monsters[0][0] = {StillId, {Down}};
    unknownMonster.monsters[0][1] = {5555, {}};
    TestMap offGrid;
    // Columns run from 0 to 12, so 13 is the first one outside.
    offGrid.startColumn = 13;
    TestMap badFacing;
    badFacing.monsters[1][1] = {StillId, {7}};
    TestMap shortMap;
    shortMap.tiles[0][0][0] = {WallId, {}};
    std::vector<std::uint8_t> truncated = shortMap.Bytes();
    // The header takes 16 bytes and each cell 4, so the file ends after 496 cells, inside the
    // third tile layer. The wall in the very first cell has been read by then.
    truncated.resize(2000);

    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        // An unknown id shows one box, from the definition lookup. The other damaged maps are
        // refused without any.
        std::size_t boxes;
    } cases[] = {
        {"unknown tile", unknownTile.Bytes(), 1},
        {"unknown monster", unknownMonster.Bytes(), 1},
        {"start off the grid", offGrid.Bytes(), 0},
        {"facing outside 0..3", badFacing.Bytes(), 0},
        {"ends early", truncated, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearHeadlessRecords();
        EXPECT_FALSE(Load(c.bytes));
        EXPECT_EQ(MessageBoxesShown().size(), c.boxes);
        EXPECT_TRUE(Monsters.empty());
        EXPECT_TRUE(Level.blocks.empty());
        EXPECT_EQ(TileIndexAt(0, 0, 5), -1);
        EXPECT_EQ(TileIndexAt(0, 0, 0), -1);
    }
    EXPECT_FALSE(LoadMap(dir + "maps/none.map"));
}

TEST_F(MapTest, TheBuilderCompilesTheTextSourceToTheSameBytes) {
    ASSERT_TRUE(Start());
    TestMap map;
    map.powerUpHearts = 2;
    map.powerUpKind = 1;
    map.startColumn = 6;
    map.startRow = 12;
    // The picture is read as rows[row][column], whereas the map is indexed by column and then row.
    // The loop below swaps the two.
    const char* rows[14] = {
        "######D######", "#############", "#,,,,,,,,,,,#", "#,H,,,,,,,h,#", "#,,,,,,,,,,,#",
        "#,,P,,,,,,,,#", "#,,,,B,,,,,,#", "#,,,,,,,,,,,#", "#,,www,,,,,,#", "#,,,,,,,,b,,#",
        "#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#############",
    };
    for (int row = 0; row < 14; ++row) {
        for (int column = 0; column < 13; ++column) {
            Cell& cell = map.tiles[0][column][row];
            switch (rows[row][column]) {
                case '#': cell = {WallId, {}}; break;
                case ',': cell = {FloorId, {}}; break;
                case 'D': cell = {105, {}}; break;
                case 'H': cell = {HeartId, {0}}; break;
                case 'h': cell = {HeartId, {3}}; break;
                case 'P': cell = {PushableHeartId, {}}; break;
                case 'B': cell = {BlockId, {}}; break;
                case 'b': cell = {ButtonId, {}}; break;
                case 'w': cell = {WaterId, {}}; break;
            }
        }
    }
    // A second layer holding a tile at column 3, row 3, above the floor drawn in the picture.
    map.tiles[2][3][3] = {HeartId, {3}};
    map.monsters[1][2] = {StillId, {Left}};
    map.monsters[7][4] = {PatrolId, {Up, 1}};
    map.monsters[9][6] = {PatrolId, {Down, 0}};
    map.monsters[3][9] = {BlobId, {}};
    map.monsters[6][11] = {MirrorId, {Right}};
    map.monsters[10][12] = {SpitterId, {Down}};
    // Compares the file built from the text source with bytes made independently of the builder.
    // Loading it afterwards shows that the game reads the same layout.
    EXPECT_EQ(ReadBytes(dir + "maps/sampler.map"), map.Bytes());

    ASSERT_TRUE(LoadMap(dir + "maps/sampler.map"));
    // The hearts are H, h and the one in the third layer. P is not counted but becomes a block
    // together with B, which gives the two blocks.
    EXPECT_EQ(Level.heartCount, 3);
    EXPECT_EQ(Level.heartShots[3][3], 3);
    EXPECT_EQ(Level.blocks.size(), 2u);
    EXPECT_EQ(Monsters.size(), 6u);
}

// Needs no game tree and no start-up. NextLevel goes by file names, so the maps hold a single
// meaningless byte, and player.dat is created by the save that follows a change of level.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHeadlessGame();
        dir = MakeWorkDir("catalogue");
        SetProgramDirectory(dir);
        fs::create_directories(dir + "maps");
        for (const char* name : {"BossBackup.map", "lesson1.map", "level01-1.map", "level03-1.map", "level03-10.map",
                                 "level03-4.map", "level04-1.map", "level11-1.map", "level5-1.map",
                                 "level04-1-with-a-long-name.map", "notes.txt"}) {
            WriteBytes(dir + "maps/" + name, {0});
        }
        PlayerList.assign(2, PlayerRecord{});
        SetRecordField(PlayerList[1].name, PlayerNameBytes, "Ann");
        // The second player is current, so a level written to the wrong record would be noticed.
        CurrentPlayer = 1;
    }
    // Plays the part of finishing the named level and returns the file name NextLevel moved on to.
    std::string After(const std::string& name) {
        LevelPath = dir + "maps/" + name;
        NextLevel();
        return FileNameOf(LevelPath);
    }
    std::string dir;
};

TEST_F(CatalogueTest, TheNextLevelIsTheNextNameInByteOrder) {
    // Names are compared byte by byte and not by number. "level03-10.map" comes before
    // "level03-4.map" because '1' is less than '4', and for the same reason "level5-1.map" comes
    // after "level11-1.map".
    const struct {
        const char* current;
        const char* next;
    } cases[] = {
        {"level03-4.map", "level04-1.map"},  // the long name between them does not fit a record
        {"level03-1.map", "level03-10.map"},
        {"level03-10.map", "level03-4.map"},
        {"level04-1.map", "level11-1.map"},
        {"level11-1.map", "level5-1.map"},
        {"lesson1.map", "level01-1.map"},
        {"level5-1.map", "level5-1.map"},  // the last gives the same level again
    };
    for (const auto& c : cases) {
        EXPECT_EQ(After(c.current), c.next) << c.current;
        EXPECT_EQ(LevelPath, dir + "maps/" + c.next);
        EXPECT_STREQ(PlayerList[1].level, c.next);
        // Reads the list back from disk, which shows that NextLevel saved the new level and did
        // not just change it in memory.
        LoadPlayers();
        ASSERT_EQ(PlayerList.size(), 2u);
        EXPECT_STREQ(PlayerList[1].level, c.next);
        EXPECT_EQ(PlayerName(PlayerList[1]), "Ann");
    }
}

TEST_F(CatalogueTest, WithoutALevelListNothingChanges) {
    fs::remove_all(dir + "maps");
    LevelPath = dir + "maps/level03-4.map";
    NextLevel();
    EXPECT_EQ(LevelPath, dir + "maps/level03-4.map");
    // No move to another level means no save either.
    EXPECT_FALSE(fs::exists(dir + "player.dat"));
}

class PlayerFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHeadlessGame();
        dir = MakeWorkDir("players");
        SetProgramDirectory(dir);
        fs::create_directories(dir + "maps");
        // This is the one level that exists here. Its content does not matter, as only the name is
        // looked up.
        WriteBytes(dir + "maps/level02-3.map", {0});
    }
    std::string dir;
};

// Builds one record of fixed size: the name from byte 0 and the level from PlayerNameBytes, each
// ended by a zero. A level that fills its field gets no zero, which a test uses on purpose. The
// name must be shorter than PlayerNameBytes, since its zero is written without a check.
std::vector<std::uint8_t> RecordBytes(const std::string& name, const std::string& level) {
    std::vector<std::uint8_t> out(PlayerRecordSize, 0xEE);  // junk after the zeros is kept
    std::copy(name.begin(), name.end(), out.begin());
    out[name.size()] = 0;
    std::copy(level.begin(), level.end(), out.begin() + PlayerNameBytes);
    if (level.size() < PlayerLevelBytes) out[PlayerNameBytes + level.size()] = 0;
    return out;
}

TEST_F(PlayerFileTest, WholeRecordsAreReadAndAShortPieceIsDropped) {
    // Records are 50 bytes and the count is rounded down: 75 bytes give one player, 149 give two
    // and 49 none.
    const struct {
        std::size_t bytes;
        std::size_t players;
    } cases[] = {{0, 0},
                 {49, 0},
                 {50, 1},
                 {75, 1},
                 {100, 2},
                 {149, 2},
                 {MaxPlayerRecords * 50, MaxPlayerRecords},
                 // Records past the most a players file holds are not read.
                 {(MaxPlayerRecords + 3) * 50 + 7, MaxPlayerRecords}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> file;
        const auto r = RecordBytes("Bo", "level02-3.map");
        while (file.size() < c.bytes) file.insert(file.end(), r.begin(), r.end());
        // The loop adds whole records, so this cuts the file to the exact size and leaves a
        // partial record at its end.
        file.resize(c.bytes);
        WriteBytes(dir + "player.dat", file);
        LoadPlayers();
        EXPECT_EQ(PlayerList.size(), c.players) << c.bytes;
    }
    // A missing file is no error; it empties the list left by the last case.
    fs::remove(dir + "player.dat");
    LoadPlayers();
    EXPECT_TRUE(PlayerList.empty());
}

TEST_F(PlayerFileTest, SevenRecordsSurviveASaveByteForByte) {
    std::vector<std::uint8_t> file;
    for (int i = 0; i < 7; ++i) {
        const auto r = RecordBytes("Player " + std::string(1, static_cast<char>('A' + i)), "level02-3.map");
        file.insert(file.end(), r.begin(), r.end());
    }
    WriteBytes(dir + "player.dat", file);
    LoadPlayers();
    ASSERT_EQ(PlayerList.size(), 7u);
    SavePlayers();
    // The comparison includes the junk after the zeros, so a record has to be written as it was
    // read and not rebuilt from its texts.
    EXPECT_EQ(ReadBytes(dir + "player.dat"), file);
    EXPECT_EQ(PlayerName(PlayerList[6]), "Player G");
}

TEST_F(PlayerFileTest, ALevelFieldCanNeverLeaveTheMapsFolder) {
    // A level is accepted if it ends with a zero inside its field, is a plain name ending in .map,
    // and exists in the maps folder. Anything else gives FirstLevel. "../player.dat" shows that
    // existing is not enough, since that file has just been written.
    const struct {
        std::string level;
        const char* played;
    } cases[] = {
        {"level02-3.map", "level02-3.map"},
        {"", FirstLevel},
        {"../player.dat", FirstLevel},
        {"../../etc/x.map", FirstLevel},
        {"sub/level.map", FirstLevel},
        {"a\\level02-3.map", FirstLevel},
        {"level02-3.mapx", FirstLevel},
        {"level09-9.map", FirstLevel},  // no such file
        {"level02-3.map......", FirstLevel},
        {std::string(20, 'a'), FirstLevel},  // no terminating zero
    };
    for (const auto& c : cases) {
        WriteBytes(dir + "player.dat", RecordBytes("Cy", c.level));
        LoadPlayers();
        ASSERT_EQ(PlayerList.size(), 1u);
        EXPECT_EQ(PlayerLevel(PlayerList[0]), c.played) << c.level;
    }
}

TEST_F(PlayerFileTest, ANameWithoutItsZeroIsItsFirst29Bytes) {
    // No zero anywhere in the record. The name must stop inside its own field instead of running
    // on into the level.
    std::vector<std::uint8_t> record(PlayerRecordSize, 'z');
    WriteBytes(dir + "player.dat", record);
    LoadPlayers();
    ASSERT_EQ(PlayerList.size(), 1u);
    EXPECT_EQ(PlayerName(PlayerList[0]), std::string(29, 'z'));
}

TEST_F(PlayerFileTest, AnInterruptedSaveLeavesTheOldFile) {
    const auto old = RecordBytes("Dee", "level02-3.map");
    WriteBytes(dir + "player.dat", old);
    // What a crash between writing the new file and renaming it leaves behind.
    WriteBytes(dir + "player.dat.k2Jx9q", {1, 2, 3});
    // Only player.dat itself is read; the unfinished file beside it has no effect.
    LoadPlayers();
    ASSERT_EQ(PlayerList.size(), 1u);
    EXPECT_EQ(PlayerName(PlayerList[0]), "Dee");

    // And a save that cannot be renamed into place keeps the old file.
    fs::remove(dir + "player.dat");
    // A file can't be renamed over a directory, so the last step of the save fails. The file
    // inside shows that the directory was not replaced.
    fs::create_directory(dir + "player.dat");
    WriteBytes(dir + "player.dat/keep", {9});
    SavePlayers();
    EXPECT_TRUE(fs::is_directory(dir + "player.dat"));
    EXPECT_EQ(ReadBytes(dir + "player.dat/keep").size(), 1u);
}

TEST_F(PlayerFileTest, AFailedSaveTellsThePlayerAndKeepsTheNewRecordsForALaterSave) {
    const auto old = RecordBytes("Dee", "level02-3.map");
    WriteBytes(dir + "player.dat", old);
    LoadPlayers();
    // The new player cannot be saved: a directory stands where the temporary file
    // would be renamed to (a failure even for root).
    fs::rename(dir + "player.dat", dir + "kept.dat");
    fs::create_directory(dir + "player.dat");
    PlayerList.emplace_back();
    SetRecordField(PlayerList.back().name, PlayerNameBytes, "Eve");
    SetRecordField(PlayerList.back().level, PlayerLevelBytes, FirstLevel);
    SavePlayers();
    ASSERT_EQ(MessageBoxesShown().size(), 1u);
    EXPECT_EQ(MessageBoxesShown()[0].caption, "Error!");
    // The text names the file and gives the system's reason, so the player can see what stands in
    // the way.
    EXPECT_NE(MessageBoxesShown()[0].text.find(dir + "player.dat: Is a directory"), std::string::npos)
        << MessageBoxesShown()[0].text;
    EXPECT_TRUE(PlayersUnsaved());

    // Entering the save slots again must not bring back the older file's list.
    fs::remove_all(dir + "player.dat");
    fs::rename(dir + "kept.dat", dir + "player.dat");
    LoadPlayers();
    ASSERT_EQ(PlayerList.size(), 2u);
    EXPECT_EQ(PlayerName(PlayerList[1]), "Eve");
    // Loading must not write: the file still holds only the old record.
    EXPECT_EQ(ReadBytes(dir + "player.dat"), old);

    SavePlayers();
    EXPECT_FALSE(PlayersUnsaved());
    EXPECT_EQ(ReadBytes(dir + "player.dat").size(), 2 * PlayerRecordSize);
    // Emptied by hand so that the two players can come only from the file. This also shows that
    // LoadPlayers reads again once nothing is unsaved.
    PlayerList.clear();
    LoadPlayers();
    EXPECT_EQ(PlayerList.size(), 2u);
    // Still the box of the one failed save; the later load and save added none.
    EXPECT_EQ(MessageBoxesShown().size(), 1u);
}

}  // namespace
