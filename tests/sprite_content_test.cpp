// sprite_content_test.cpp - the sprites, tiles and cast of the built game tree: every
// picture the game loads decodes at its size, every pixel is of the shared palette,
// animations move, and the kinds keep the rules the game and the boss fight rely on.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "builder.h"
#include "content/monster_definitions.h"
#include "content/tile_definitions.h"
#include "core/paths.h"
#include "pictures/pixel_art.h"
#include "platform/graphics.h"
#include "source_text.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Two sources of truth meet here: the .tile and .monster files under the assets directory, which
// say which pictures and kinds should exist, and the built game directory, where they must be
// found. ReadSources turns the first into SourceLists; Decode and LoadTexture open the pictures in
// the second. The BuiltKinds fixture goes further and loads the built definitions into the globals
// TileDefinitions and MonsterDefinitions, so its tests see the values the game sees. Those globals
// hold textures, so whoever loads them must release them again, after which the live texture count
// is expected to return to zero.
const std::string GameDir = std::string(ZINDLE_GAME_DIR) + "/";
const fs::path AssetsDir = ZINDLE_ASSETS_DIR;

// The decoded pixels of a picture file, 0xAARRGGBB; empty when it does not decode.
PixelImage Decode(const std::string& relative) {
    // Both failure paths return this untouched image. Callers take a width of 0 as the sign that
    // the file did not decode, so an early return must not fill anything in.
    PixelImage image;
    SDL_Surface* loaded = IMG_Load((GameDir + relative).c_str());
    if (loaded == nullptr) return image;
    // Converting gives one 32-bit word per pixel with alpha in the top byte, whatever format the
    // file has, so pixels compare directly with ColourKey and the palette. The loaded surface is
    // freed before the null check so that a failed conversion does not leak it.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (argb == nullptr) return image;
    image = PixelImage(argb->w, argb->h, 0);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are pitch bytes apart, and SDL may pad them beyond width * 4. The offset is
        // therefore added to a byte pointer first and cast to 32-bit pixels afterwards; stepping
        // by width would shear a padded picture.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 static_cast<size_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x) image.At(x, y) = row[x];
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return image;
}

std::vector<std::string> Numbered(const std::string& stem, int count) {
    std::vector<std::string> names;
    // File numbers start at 1: the stem "gfx/cheer" with count 2 gives gfx/cheer1.png and
    // gfx/cheer2.png. A count of 0 gives an empty list.
    for (int i = 1; i <= count; ++i) names.push_back(stem + std::to_string(i) + ".png");
    return names;
}

// Every sprite of play that start-up and the options screen load by name.
std::vector<std::string> PlaySpriteNames() {
    // The list comes to 47 names: 15 walking frames, 25 numbered effects and 7 single pictures. It
    // is written by hand, so a sprite newly loaded by name needs an entry here to be covered by
    // the size and palette tests.
    std::vector<std::string> names;
    for (const char* group : {"gfx/NerrinL", "gfx/NerrinU", "gfx/NerrinD"}) {
        for (const std::string& n : Numbered(group, 5)) names.push_back(n);
    }
    for (const auto& list : {Numbered("gfx/fsplat", 4), Numbered("gfx/cheer", 2), Numbered("gfx/die", 11),
                             Numbered("gfx/blast", 4), Numbered("gfx/gsplat", 4)}) {
        names.insert(names.end(), list.begin(), list.end());
    }
    for (const char* n : {"gfx/freeze.png", "gfx/frozen.png", "gfx/nosplat.png", "gfx/bossProjectile.png",
                          "tiles/brick.png", "monsters/gorrimaxd1.bmp", "monsters/pellofront.bmp"}) {
        names.push_back(n);
    }
    return names;
}

// One source file, split by field: list fields are kept as words, other fields are kept if they
// parse as integers, and the rest are dropped. A field missing from the file is missing from its
// map too, so look it up with count() unless it is required.
struct SourceLists {
    std::string source;
    // Picture names in a source are relative to this folder; the tests put it in front to get a
    // path below the game directory.
    std::string folder;
    std::map<std::string, std::vector<std::string>> lists;  // field -> picture names
    std::map<std::string, std::int64_t> numbers;
};

// The tile and monster sources, read with the builder's own parser.
std::vector<SourceLists> ReadSources(const std::string& folder, const std::string& suffix,
                                     const std::vector<std::string>& listFields) {
    BuildContext context;
    context.assets = AssetsDir;
    std::vector<SourceLists> all;
    for (const fs::path& file : context.Sources(folder, suffix)) {
        KeyValueSource source;
        // A non-fatal check, because googletest's ASSERT macros return without a value and cannot
        // be used in a function that returns one. A source that fails to parse is reported by file
        // name and the remaining files are still read.
        EXPECT_TRUE(ReadKeyValueSource(context, file, source)) << file;
        SourceLists s;
        s.source = file.filename().string();
        s.folder = folder;
        for (const auto& [name, value] : source.fields) {
            // The list test comes first, so a list field whose text happens to look like a number
            // still lands in lists and not in numbers.
            if (std::find(listFields.begin(), listFields.end(), name) != listFields.end()) {
                s.lists[name] = SplitWords(value.text);
            } else if (auto n = ParseInteger(value.text)) {
                s.numbers[name] = *n;
            }
        }
        all.push_back(s);
    }
    return all;
}

// These names both select the list fields while reading and drive the animation test, which
// fetches them with at(). A monster source must therefore have all eight fields, even if some are
// empty, or at() throws std::out_of_range.
const std::vector<std::string> MonsterLists = {"awakeDown",  "awakeUp",  "awakeSide",  "asleepDown",
                                               "asleepSide", "asleepUp", "shotImages", "dyingImages"};

// Tiles and Monsters read the source files afresh on every call and return copies, so the tests
// share no parsed state and can run in any order.
std::vector<SourceLists> Tiles() { return ReadSources("tiles", ".tile", {"frames", "shadedFrames"}); }
std::vector<SourceLists> Monsters() { return ReadSources("monsters", ".monster", MonsterLists); }

TEST(SpriteContent, EverySpriteOfPlayLoadsAtCellSize) {
    for (const std::string& name : PlaySpriteNames()) {
        Texture t = LoadTexture(GameDir + name);
        // Fatal, since the sizes of a texture that did not load would only add misleading
        // failures.
        ASSERT_NE(t.handle, nullptr) << name;
        EXPECT_EQ(t.width, 32) << name;
        EXPECT_EQ(t.height, 32) << name;
        ReleaseTexture(t);
    }
    // The options screen's bubbles are BMP files by name, so they must be BMP inside.
    for (const char* bmp : {"monsters/gorrimaxd1.bmp", "monsters/pellofront.bmp"}) {
        const std::vector<std::uint8_t> bytes = ReadBytes(GameDir + bmp);
        // The size is checked before the two signature bytes are indexed. A missing file reads as
        // no bytes and stops here.
        ASSERT_GE(bytes.size(), 2u) << bmp;
        EXPECT_EQ(bytes[0], 'B') << bmp;
        EXPECT_EQ(bytes[1], 'M') << bmp;
    }
    // The burst a monster's shot shows by default is nothing at all.
    const PixelImage none = Decode("gfx/nosplat.png");
    // all_of also holds for an empty image, so this check leans on the loop above: gfx/nosplat.png
    // is one of PlaySpriteNames and has already been required to load at 32 by 32.
    EXPECT_TRUE(std::all_of(none.pixels.begin(), none.pixels.end(), [](std::uint32_t p) { return p == ColourKey; }));
}

TEST(SpriteContent, EveryImageTheSourcesNameLoads) {
    for (const auto& list : {Tiles(), Monsters()}) {
        for (const SourceLists& s : list) {
            for (const auto& [field, names] : s.lists) {
                for (const std::string& name : names) {
                    Texture t = LoadTexture(GameDir + s.folder + "/" + name);
                    // Non-fatal, so one run reports every missing picture together with the source
                    // and field that name it. The release on the next line runs even after a
                    // failed load, so ReleaseTexture has to accept a null handle.
                    EXPECT_NE(t.handle, nullptr) << s.source << " " << field << " " << name;
                    ReleaseTexture(t);
                }
            }
        }
    }
    // The program directory has to be set before the two loaders run, as the fixture below also
    // does.
    SetProgramDirectory(GameDir);
    EXPECT_TRUE(LoadTileDefinitions());
    EXPECT_TRUE(LoadMonsterDefinitions());
    size_t tiles = 0;
    // A source with shadedFrames yields two definitions, one for the ground and one for its twin.
    // Ten sources of which three are shaded would have to give 13 tile definitions.
    for (const SourceLists& s : Tiles()) tiles += s.lists.count("shadedFrames") ? 2 : 1;  // a twin in the shade
    EXPECT_EQ(TileDefinitions.size(), tiles);
    EXPECT_EQ(MonsterDefinitions.size(), Monsters().size());
    ReleaseTileDefinitions();
    ReleaseMonsterDefinitions();
    // Holds only if each texture opened in the loop above and each one owned by the definitions
    // has been released, so an early exit added before the two release calls would disturb this
    // count.
    EXPECT_EQ(LiveTextureCount(), 0);
}

TEST(SpriteContent, EveryPixelIsOfThePaletteOrTransparent) {
    BuildContext context;
    Palette palette;
    ASSERT_TRUE(LoadPalette(context, AssetsDir / "palette.txt", palette));
    EXPECT_LE(palette.colours.size(), 32u);
    const std::vector<std::string> play = PlaySpriteNames();
    // A set, so a picture that several sources or fields name is decoded and judged once.
    std::set<std::string> pictures(play.begin(), play.end());
    for (const auto& list : {Tiles(), Monsters()}) {
        for (const SourceLists& s : list) {
            for (const auto& [field, names] : s.lists) {
                for (const std::string& name : names) pictures.insert(s.folder + "/" + name);
            }
        }
    }
    for (const std::string& name : pictures) {
        const PixelImage image = Decode(name);
        // Decode reports failure as width 0. Without this check an unreadable picture would have
        // no pixels, hence no strays, and would pass.
        ASSERT_GT(image.width, 0) << name;
        int strays = 0;
        // Each comparison adds 0 or 1, so strays is a count of pixels. Checking the sum gives one
        // failure per picture instead of up to 1024 for a 32 by 32 sprite. ColourKey is let
        // through first because it stands for a transparent pixel and need not be in the palette.
        for (std::uint32_t p : image.pixels) strays += p != ColourKey && palette.ByColour(p) == nullptr;
        EXPECT_EQ(strays, 0) << name << " has pixels of colours outside the palette";
    }
}

// Fails for every two pictures of one animation that are the same.
void ExpectAllDiffer(const std::string& what, const std::string& folder, const std::vector<std::string>& names) {
    std::vector<PixelImage> images;
    for (const std::string& n : names) images.push_back(Decode(folder + n));
    // Compares each pair once, with j starting after i: 11 pictures make 55 comparisons. Lists of
    // zero or one picture pass untouched. Two pictures that both fail to decode have equal, empty
    // pixels and so are reported as the same.
    for (size_t i = 0; i < images.size(); ++i) {
        for (size_t j = i + 1; j < images.size(); ++j) {
            EXPECT_NE(images[i].pixels, images[j].pixels) << what << ": " << names[i] << " and " << names[j];
        }
    }
}

TEST(SpriteContent, TheFramesOfEveryAnimationDiffer) {
    // The stems already contain their folder, so the folder argument is empty here, unlike the
    // calls for tiles and monsters below.
    for (const char* hero : {"gfx/NerrinL", "gfx/NerrinU", "gfx/NerrinD"}) ExpectAllDiffer(hero, "", Numbered(hero, 5));
    for (const auto& [stem, count] : std::map<std::string, int>{
             {"gfx/die", 11}, {"gfx/cheer", 2}, {"gfx/fsplat", 4}, {"gfx/gsplat", 4}, {"gfx/blast", 4}}) {
        ExpectAllDiffer(stem, "", Numbered(stem, count));
    }
    for (const SourceLists& s : Tiles()) {
        for (const auto& [field, names] : s.lists) ExpectAllDiffer(s.source + " " + field, "tiles/", names);
    }
    for (const SourceLists& s : Monsters()) {
        for (const std::string& field : MonsterLists) {
            const auto& names = s.lists.at(field);
            ExpectAllDiffer(s.source + " " + field, "monsters/", names);
            // Exactly one frame is the failure. An empty list is accepted here, and a shot may
            // consist of a single picture.
            if (field != "shotImages" && names.size() == 1) ADD_FAILURE() << s.source << " " << field << " stands still";
        }
        // Asleep and awake must be told apart at a glance.
        if (!s.lists.at("awakeDown").empty() && !s.lists.at("asleepDown").empty()) {
            // Compares the first frames of the two front views. The surrounding condition skips
            // monsters that lack either view, since [0] needs a non-empty list.
            EXPECT_NE(Decode("monsters/" + s.lists.at("awakeDown")[0]).pixels,
                      Decode("monsters/" + s.lists.at("asleepDown")[0]).pixels)
                << s.source;
        }
    }
}

// The built kinds as the game reads them.
class BuiltKinds : public ::testing::Test {
protected:
    // When an ASSERT fails here, googletest skips the test body but still runs TearDown, so
    // definitions that did load are released.
    void SetUp() override {
        SetProgramDirectory(GameDir);
        ASSERT_TRUE(LoadTileDefinitions());
        ASSERT_TRUE(LoadMonsterDefinitions());
    }
    void TearDown() override {
        ReleaseTileDefinitions();
        ReleaseMonsterDefinitions();
    }
    // Returns a pointer into the global vector, valid until TearDown releases it, or null when no
    // tile has the id. The first match wins, which is unambiguous as long as the ids are distinct.
    // Monster below works the same way.
    static const TileDefinition* Tile(std::int32_t id) {
        for (const TileDefinition& t : TileDefinitions) {
            if (t.id == id) return &t;
        }
        return nullptr;
    }
    static const MonsterDefinition* Monster(std::int32_t id) {
        for (const MonsterDefinition& m : MonsterDefinitions) {
            if (m.id == id) return &m;
        }
        return nullptr;
    }
};

TEST_F(BuiltKinds, IdsAreDistinctAndNeverZero) {
    // Tiles and monsters have separate sets, so a tile and a monster may share a number.
    // insert().second is false when the id was already there, which is how a duplicate shows.
    std::set<std::int32_t> tiles, monsters;
    for (const TileDefinition& t : TileDefinitions) {
        EXPECT_NE(t.id, 0);
        EXPECT_TRUE(tiles.insert(t.id).second) << t.id;
    }
    for (const MonsterDefinition& m : MonsterDefinitions) {
        EXPECT_NE(m.id, 0);
        EXPECT_TRUE(monsters.insert(m.id).second) << m.id;
    }
}

TEST_F(BuiltKinds, RuleTilesHaveTheirFramesAndPassability) {
    struct Rule {
        std::int32_t kind;
        bool passable;
        size_t frames;  // at least
    };
    // Chest frames follow the level's phase, doors open, buttons go down; water
    // ripples; the exit is walked into.
    const Rule rules[] = {{Chest, true, 3}, {Door, false, 2}, {Button, true, 2}, {Heart, true, 1},
                          {Water, false, 2}, {Grate, true, 1}, {Exit, true, 1}};
    for (const Rule& r : rules) {
        int found = 0;
        for (const TileDefinition& t : TileDefinitions) {
            if (t.kind != r.kind) continue;
            ++found;
            EXPECT_EQ(t.passable != 0, r.passable) << "kind " << r.kind << " id " << t.id;
            EXPECT_GE(t.frames.size(), r.frames) << "kind " << r.kind << " id " << t.id;
            // For these three kinds the frame count must match exactly, as the frame stands for a
            // state. A Door with 3 frames passes the minimum of 2 above but fails here, whereas
            // Water may have more than 2.
            if (r.kind == Chest || r.kind == Door || r.kind == Button) {
                EXPECT_EQ(t.frames.size(), r.frames);
            }
        }
        // Without this a kind that no tile has would pass, because the loop would have checked
        // nothing.
        EXPECT_GT(found, 0) << "no tile of kind " << r.kind;
    }
    for (const TileDefinition& t : TileDefinitions) {
        if (t.kind == Water) {
            EXPECT_GT(t.frameDelay, 0) << t.id;
        }
    }
    for (std::int32_t bridge : {BridgeAcrossId, BridgeAlongId}) {
        ASSERT_NE(Tile(bridge), nullptr) << bridge;
        EXPECT_TRUE(Tile(bridge)->passable);
        EXPECT_NE(Tile(bridge)->kind, Water);
    }
    const TileDefinition* brick = nullptr;
    for (const TileDefinition& t : TileDefinitions) {
        // The emptiness test must stay in front of frames[0]. The last match is kept, but which
        // tile it is does not matter, only that one exists.
        if (!t.frames.empty() && t.frames[0].width == 32 && !t.passable && t.blocksShots && t.blocksStare) brick = &t;
    }
    EXPECT_NE(brick, nullptr) << "no wall stops walkers, shots and gazes";
}

// The ground in a wall's shadow is another kind to the game: it must keep every rule
// of the ground it shades, and show the same ground darker.
TEST_F(BuiltKinds, ShadedTwinsPlayAsTheirGroundAndShowItInShadow) {
    int twins = 0;
    for (const SourceLists& s : Tiles()) {
        if (!s.numbers.count("shadedId")) continue;
        ++twins;
        const TileDefinition* ground = Tile(static_cast<std::int32_t>(s.numbers.at("id")));
        const TileDefinition* twin = Tile(static_cast<std::int32_t>(s.numbers.at("shadedId")));
        ASSERT_NE(ground, nullptr) << s.source;
        ASSERT_NE(twin, nullptr) << s.source;
        // The rules are compared field by field, so a new rule added to TileDefinition needs its
        // own line here before twins are held to it.
        EXPECT_TRUE(ground->passable) << s.source << ": only the ground one walks on is shaded";
        EXPECT_EQ(twin->kind, ground->kind) << s.source;
        EXPECT_EQ(twin->passable, ground->passable) << s.source;
        EXPECT_EQ(twin->walkSpeed, ground->walkSpeed) << s.source;
        EXPECT_EQ(twin->ice, ground->ice) << s.source;
        EXPECT_EQ(twin->pushable, ground->pushable) << s.source;
        EXPECT_EQ(twin->smashable, ground->smashable) << s.source;
        EXPECT_EQ(twin->blocksStare, ground->blocksStare) << s.source;
        EXPECT_EQ(twin->blocksShots, ground->blocksShots) << s.source;
        EXPECT_EQ(twin->opacity, ground->opacity) << s.source;
        EXPECT_EQ(twin->frameDelay, ground->frameDelay) << s.source;
        EXPECT_EQ(twin->frames.size(), ground->frames.size()) << s.source;
        const auto& names = s.lists.at("frames");
        const auto& shaded = s.lists.at("shadedFrames");
        // Bounded by both lists so that indexing stays in range when a source gives them different
        // lengths.
        for (size_t i = 0; i < names.size() && i < shaded.size(); ++i) {
            const PixelImage lit = Decode("tiles/" + names[i]), dark = Decode("tiles/" + shaded[i]);
            // Must be fatal: the std::equal calls below take no end for the dark image and would
            // read past it if it were smaller.
            ASSERT_EQ(lit.pixels.size(), dark.pixels.size()) << shaded[i];
            // The top row lies in the shadow; the bottom half does not.
            EXPECT_FALSE(std::equal(lit.pixels.begin(), lit.pixels.begin() + lit.width, dark.pixels.begin()))
                << shaded[i];
            // For a 32 by 32 tile the offset is 32 * 32 / 2 = 512, the start of row 16. Rows 16 to
            // 31 must match exactly and row 0 must differ; rows 1 to 15 are left free for the edge
            // of the shadow.
            EXPECT_TRUE(std::equal(lit.pixels.begin() + lit.width * lit.height / 2, lit.pixels.end(),
                                   dark.pixels.begin() + dark.width * dark.height / 2))
                << shaded[i];
        }
    }
    EXPECT_GT(twins, 0) << "no ground lies in the shadow of the walls";
}

TEST_F(BuiltKinds, TheSpecialFloorsAndObstaclesDoWhatTheySay) {
    int ice = 0, sand = 0, blocks = 0, rocks = 0, trees = 0, swords = 0, floors = 0;
    for (const TileDefinition& t : TileDefinitions) {
        // Each condition adds 0 or 1, and a tile may count under several headings. Tiles are
        // recognised by their rules, not by id, so the art and numbering can change freely.
        ice += t.ice && t.passable;
        sand += t.walkSpeed == 1 && t.passable;
        blocks += t.pushable;
        rocks += t.smashable && !t.passable;
        // An obstacle that stops walkers but lets shots pass. Pushable tiles, water and doors are
        // excluded because they can share that pair of rules.
        trees += !t.passable && !t.blocksShots && !t.pushable && t.kind != Water && t.kind != Door;
        swords += t.frames.size() >= 3 && t.frameDelay == 0 && t.kind != Chest;
        floors += t.passable && t.walkSpeed == 2 && !t.ice && t.kind == 5 && t.opacity == 100 && t.frames.size() == 1;
    }
    EXPECT_GT(ice, 0);
    EXPECT_GT(sand, 0);
    EXPECT_GT(blocks, 0);
    EXPECT_GT(rocks, 0);
    EXPECT_GT(trees, 0);
    EXPECT_GT(swords, 0);
    // At least five tiles must fit. Shaded twins keep the rules of their ground, so a twin of a
    // plain floor is counted beside it.
    EXPECT_GE(floors, 3 + 2) << "three floor looks and the two bridges";
}

TEST_F(BuiltKinds, TheBossFightFindsWhatItNeeds) {
    const MonsterDefinition* wizard = Monster(DarkWizardId);
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->kind, Still);
    EXPECT_EQ(wizard->attack, 1);
    EXPECT_TRUE(wizard->undirected);
    // Both lists must be non-empty, or the size loop below would pass without looking at a
    // picture.
    ASSERT_FALSE(wizard->awakeDown.empty());
    ASSERT_FALSE(wizard->asleepDown.empty());
    for (const auto* list : {&wizard->awakeDown, &wizard->asleepDown}) {
        for (const Texture& t : *list) {
            // 96 by 64 is three cells wide and two high, at the 32-pixel cell size of the other
            // sprites.
            EXPECT_EQ(t.width, 96);
            EXPECT_EQ(t.height, 64);
        }
    }
    // The defeat removes the first still monster with a deadly touch: it must be him.
    for (const MonsterDefinition& m : MonsterDefinitions) {
        if (m.id == BossPresserId || m.id == BossGuardId) {
            // Only the combination is ruled out: the presser or the guard may stand still with
            // another attack, or have attack 1 while moving.
            EXPECT_FALSE(m.kind == Still && m.attack == 1) << m.id;
            EXPECT_NE(m.kind, Patrol) << m.id;
            EXPECT_NE(m.kind, Mirror) << m.id;
            EXPECT_TRUE(m.freezable) << m.id;
            EXPECT_FALSE(m.awakeDown.empty()) << m.id;
        }
    }
    // The loop above says nothing when an id is absent, so presence is checked separately.
    EXPECT_NE(Monster(BossPresserId), nullptr);
    EXPECT_NE(Monster(BossGuardId), nullptr);
    const TileDefinition* button = Tile(BossButtonId);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->kind, Button);
    EXPECT_TRUE(button->passable);
    EXPECT_EQ(button->frames.size(), 2u);
    const TileDefinition* heart = Tile(BossHeartId);
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(heart->kind, Heart);
    EXPECT_TRUE(heart->passable);
}

TEST_F(BuiltKinds, TheCastCoversEveryWayToMoveAndHarm) {
    std::set<std::int32_t> kinds, attacks;
    bool harmlessStill = false, sleepySpitter = false, steadyGazer = false, sleepyHunter = false;
    for (const MonsterDefinition& m : MonsterDefinitions) {
        kinds.insert(m.kind);
        attacks.insert(m.attack);
        // Each flag turns true once a single monster meets all its conditions together; two
        // monsters that each meet half do not count.
        harmlessStill |= m.kind == Still && m.attack == 0 && m.freezable;
        sleepySpitter |= m.kind == Still && m.attack == 3 && !m.awake && !m.shotImages.empty();
        steadyGazer |= m.kind == Still && m.attack == 2 && !m.freezable && !m.shotImages.empty();
        sleepyHunter |= m.kind == Hunter && m.attack == 1 && !m.awake;
        if (!m.undirected) {
            for (const auto* list : {&m.awakeUp, &m.awakeSide, &m.asleepUp, &m.asleepSide}) {
                EXPECT_FALSE(list->empty()) << m.id << " faces somewhere it has no picture for";
            }
        }
    }
    // Equality works both ways: a kind that no monster uses fails, and so does a monster whose
    // kind is outside this set. The same goes for the attacks below.
    EXPECT_EQ(kinds, (std::set<std::int32_t>{Still, Patrol, Hunter, Mirror, Stalker, Pusher}));
    EXPECT_EQ(attacks, (std::set<std::int32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(harmlessStill);
    EXPECT_TRUE(sleepySpitter);
    EXPECT_TRUE(steadyGazer);
    EXPECT_TRUE(sleepyHunter);
}

}  // namespace
