// game_tree.cpp - writing game trees for tests.
#include "game_tree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "builder.h"
#include "content/demo_playback.h"
#include "core/options.h"
#include "core/paths.h"
#include "definitions.h"
#include "image_file.h"
#include "maps.h"
#include "midi_file.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "play/monster_behaviour.h"
#include "play/tile_rules.h"
#include "shell/game_modes.h"
#include "shell/start_up.h"
#include "source_text.h"
#include "test_support.h"
#include "wave_file.h"
#include "world/level.h"

namespace {

// Both the picture-name scan and the definition and map builds read from this one folder, so the
// pictures written match the sources compiled.
const std::filesystem::path FixtureContent = std::filesystem::path(ZINDLE_FIXTURE_DIR) / "content";

// The seed picks the fill colour. The product wraps at 32 bits and the mask keeps its low 24,
// under a fixed FF top byte: seed 1 gives 0xFF3779B1. The multiplier is odd, so seeds below 2^24
// never share a colour.
void WritePicture(const std::string& path, std::uint32_t seed) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    PixelImage image(2, 2, 0xFF000000u | (seed * 2654435761u & 0xFFFFFF));
    image.At(1, 1) = 0xFFFF00FF;  // one transparent pixel
    const bool ok = path.ends_with(".jpg") ? WriteJpeg(path, image, 90) : WritePng(path, image);
    ASSERT_TRUE(ok) << path;
}

// Every picture name that the fixture sources of a folder mention.
std::vector<std::string> NamedPictures(const std::string& folder) {
    std::vector<std::string> names;
    // The scan does not enter subfolders, and a name mentioned twice is returned twice. The second
    // write then replaces the first under a later seed, so tests should not rely on the colour of
    // a given file.
    for (const auto& entry : std::filesystem::directory_iterator(FixtureContent / folder)) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        for (const std::string& word : SplitWords(text.str())) {
            if (word.ends_with(".png") || word.ends_with(".bmp")) names.push_back(word);
        }
    }
    return names;
}

}  // namespace

void WritePicture(const std::string& path, int width, int height, std::uint32_t colour) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(WritePng(path, PixelImage(width, height, colour))) << path;
}

// Names are relative to the tree root and use forward slashes. WriteGameTree puts its directory
// straight in front of them.
std::vector<std::string> StartUpPictureNames() {
    std::vector<std::string> names = {"gfx/title.jpg", "gfx/freeze.png", "gfx/frozen.png", "gfx/hammer.png",
                                      "tiles/brick.png", "gfx/spowers.png", "gfx/ice.png", "gfx/square.png",
                                      "gfx/time.png", "gfx/floor.png", "gfx/letterx.png", "gfx/bridge.png", "gfx/bridge_gray.png",
                                      "gfx/hammer_gray.png", "gfx/nosplat.png", "gfx/black.png",
                                      "gfx/bossProjectile.png", "gfx/cheer1.png", "gfx/cheer2.png"};
    for (const char* facing : {"L", "U", "D"}) {
        for (int i = 1; i <= 5; ++i) names.push_back("gfx/Nerrin" + std::string(facing) + std::to_string(i) + ".png");
    }
    for (int i = 1; i <= 4; ++i) {
        names.push_back("gfx/fsplat" + std::to_string(i) + ".png");
        names.push_back("gfx/blast" + std::to_string(i) + ".png");
        names.push_back("gfx/gsplat" + std::to_string(i) + ".png");
    }
    for (int i = 1; i <= 11; ++i) names.push_back("gfx/die" + std::to_string(i) + ".png");
    for (int i = 0; i <= 9; ++i) names.push_back("gfx/" + std::to_string(i) + ".png");
    for (int code = 0; code < NamedKeyCodeCount; ++code) {
        // Codes without a name are skipped, as they would all yield "gfx/.png".
        if (!KeyName(code).empty()) names.push_back("gfx/" + std::string(KeyName(code)) + ".png");
    }
    return names;
}

// The directory must end with a separator, since names are appended to it directly. One seed
// counter runs through all three picture loops.
void WriteGameTree(const std::string& dir) {
    std::uint32_t seed = 1;
    for (const std::string& name : StartUpPictureNames()) WritePicture(dir + name, seed++);
    for (const std::string& name : NamedPictures("tiles")) WritePicture(dir + "tiles/" + name, seed++);
    for (const std::string& name : NamedPictures("monsters")) WritePicture(dir + "monsters/" + name, seed++);

    BuildContext context;
    context.assets = FixtureContent;
    context.out = dir;
    // Maps are built only if the definitions succeed. A failure returns from here, leaving the
    // music and sound files unwritten.
    ASSERT_TRUE(BuildDefinitions(context) && BuildMaps(context)) << ::testing::PrintToString(context.messages);

    std::filesystem::create_directories(dir + "music");
    std::filesystem::create_directories(dir + "sounds");
    MidiSong song;
    MidiTrack track;
    track.notes.push_back({0, 960, 60, 100});
    song.tracks.push_back(track);
    for (const AudioFile& row : AudioTable) {
        WriteBytes(dir + row.file, IsSongPath(row.file) ? EncodeMidi(song)
                                                        : EncodeWave(std::vector<std::int16_t>(64, 500), 22050, 1));
    }
}

std::vector<unsigned char> FixtureMap(const std::string& dir, const std::string& name) {
    return ReadBytes(dir + "maps/" + name + ".map");
}

// For the name "pit" this writes pit.level in the tree root and maps/pit.map, and returns the
// map's path. The checks are EXPECT because ASSERT cannot be used in a function that returns a
// value, so the map is written even after a failed compile.
std::string CompileLevelText(const std::string& dir, const std::string& name, const std::string& text) {
    BuildContext context;
    context.assets = FixtureContent;
    context.out = dir;
    DefinitionTable table;
    EXPECT_TRUE(CompileDefinitions(context, table)) << ::testing::PrintToString(context.messages);
    const std::string source = dir + name + ".level";
    WriteBytes(source, std::vector<std::uint8_t>(text.begin(), text.end()));
    LevelSource level;
    EXPECT_TRUE(CompileLevelSource(context, source, table, level)) << ::testing::PrintToString(context.messages);
    const std::string path = dir + "maps/" + name + ".map";
    WriteBytes(path, level.map);
    return path;
}

const std::string& FixtureTree() {
    // The tree is built on the first call and shared for the rest of the process, so tests must
    // work on a copy. A failed build is not retried.
    static const std::string tree = [] {
        const std::string dir = MakeWorkDir("fixture_tree");
        WriteGameTree(dir);
        return dir;
    }();
    return tree;
}

void StartGameOnCopy(const std::string& tree, std::string& dir) {
    ResetHeadlessGame();
    // This needs a running test: current_test_info() is null outside one.
    dir = MakeWorkDir(std::string("game_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Without an overwrite option the copy throws if a file already exists at the target.
    std::filesystem::copy(tree, dir, std::filesystem::copy_options::recursive);
    // The program directory has to point at the copy before StartUp runs.
    SetProgramDirectory(dir);
    Options.soundSystem = 1;
    ReleaseGraphics();
    ASSERT_TRUE(StartUp());
    ResetButtonMemory();
    // These globals outlive a test, so they are put back by hand for the next one in the same
    // process.
    BossLevel = BossReached = false;
    BossPhase = 0;
    BossBlink = false;
    Replaying = false;
}

// The hero must already be lined up on the other axis, because one key is held for the whole walk
// and the distance sums both axes.
void WalkHeroTo(int key, int x, int y, const std::function<void()>& step) {
    KeyboardEvent(key, true);
    for (int i = 0; i < 400; ++i) {
        step();
        const int distance = std::abs(Hero.x - x) + std::abs(Hero.y - y);
        // The key is let go one step early and the hero finishes the move alone. At speed 4 with a
        // target x of 32, release comes at 28. The cap of 400 steps stops a blocked hero from
        // looping forever.
        if (distance > 0 && distance <= Hero.speed) break;
    }
    KeyboardEvent(key, false);
    // Stepping ends once the hero is both still and on the target. If 40 steps are not enough, the
    // position checks below fail.
    for (int i = 0; i < 40 && (Hero.moving || Hero.x != x || Hero.y != y); ++i) step();
    ASSERT_EQ(Hero.x, x);
    ASSERT_EQ(Hero.y, y);
}

// A fatal failure inside the helper only returns from the helper. The wrapper passes it on, and
// GoogleTest then skips the test body but still calls TearDown.
void StartedGameTest::SetUp() { ASSERT_NO_FATAL_FAILURE(StartGameOnCopy(FixtureTree(), dir)); }

void StartedGameTest::TearDown() { ShutDown(); }
