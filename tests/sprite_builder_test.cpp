// sprite_builder_test.cpp - the sprites stage of the content builder: broken palettes
// and art sources fail with their file and line, the light falls from the top left,
// walls cast their shadow and two builds write the same bytes; and the checks that
// play reads at a glance: ground against walls and water, walks that move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "builder.h"
#include "image_file.h"
#include "pictures/pictures.h"
#include "pictures/pixel_art.h"
#include "pictures/readability.h"
#include "pictures/sprite_art.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// The game's real sources, read by the test that builds twice. The other tests that need source
// files write small ones of their own.
const fs::path AssetsDir = ZINDLE_ASSETS_DIR;

// Makes the folders first, since a file stream doesn't create them. Binary mode keeps the line
// ends as written, and the unnamed stream closes at the end of its statement, so the file is
// complete before the builder reads it.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Each line gives a name, a one-character code and a colour. The codes tell upper from lower case,
// and light= and dark= name the neighbours in brightness: g turns to L in the light and to G in
// shadow. A line may name a code that is defined further down, as g does with G.
const char* SmallPalette =
    "outline K #101010\n"
    "light   L #e0e0e0\n"
    "face    g #808080 light=L dark=G\n"
    "dark    G #404040\n";

// One source tree with a single mistake. The what field also ends up in the test's name and its
// work folder, so it has to be one unique word.
struct BrokenSource {
    const char* what;
    const char* palette;  // null: SmallPalette
    const char* art;
    const char* where;    // the file and line the error must name
    const char* says;     // a piece of the message
};

// Names the case in test listings.
void PrintTo(const BrokenSource& c, std::ostream* out) { *out << c.what; }

class BrokenSources : public ::testing::TestWithParam<BrokenSource> {};

TEST_P(BrokenSources, FailWithTheirFileAndLine) {
    const BrokenSource& c = GetParam();
    // A folder for each case keeps the files of one from being built in another.
    const std::string dir = MakeWorkDir(std::string("sprites-") + c.what);
    BuildContext context;
    context.assets = dir + "assets";
    context.out = dir + "game";
    WriteText(context.assets / "palette.txt", c.palette ? c.palette : SmallPalette);
    WriteText(context.assets / "sprites" / "bad.art", c.art);
    EXPECT_FALSE(BuildSprites(context));
    bool named = false;
    for (const std::string& m : context.messages) {
        // Both pieces have to stand in the same message: the right line in one and the right words
        // in another don't count.
        named |= m.find(c.where) != std::string::npos && m.find(c.says) != std::string::npos;
    }
    // Shows the first message as a hint, though the loop above searched them all.
    EXPECT_TRUE(named) << "expected '" << c.where << "' and '" << c.says << "' in:\n"
                       << (context.messages.empty() ? "(nothing)" : context.messages[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Sprites, BrokenSources,
    ::testing::Values(
        BrokenSource{"character", nullptr, "# a comment\ngrid box\ngggg\ngXgg\ngggg\n", "bad.art:4:", "'X' in column 2"},
        BrokenSource{"row", nullptr, "grid box\ngggg\nggg\n", "bad.art:3:", "a row of 3 pixels"},
        BrokenSource{"part", nullptr, "grid box\ngg\n\nimage gfx/a.png = box lamp\n", "bad.art:4:",
                     "no picture named 'lamp'"},
        BrokenSource{"operation", nullptr, "grid box\ngg\nimage gfx/a.png = box | spin\n", "bad.art:3:",
                     "'spin'"},
        BrokenSource{"swap", nullptr, "grid box\ngg\nimage gfx/a.png = box | swap:gZ\n", "bad.art:3:",
                     "not in the palette"},
        BrokenSource{"place", nullptr, "grid box\ngg\nimage a.png = box\n", "bad.art:3:", "FOLDER/NAME"},
        BrokenSource{"repeat", nullptr, "grid box\ngg\ngrid box\nLL\n", "bad.art:3:", "already exists"},
        BrokenSource{"directive", nullptr, "\n\npaint box\n", "bad.art:3:", "expected 'grid'"},
        BrokenSource{"colour", "outline K #101010\nface g #80808\n", "", "palette.txt:2:", "#RRGGBB"},
        BrokenSource{"code", "outline K #101010\nface K #808080\n", "", "palette.txt:2:", "repeats"},
        BrokenSource{"ramp", "outline K #101010\nface g #808080 light=L dark=K\n", "", "palette.txt:2:",
                     "unknown code"},
        BrokenSource{"magenta", "outline K #ff00ff\n", "", "palette.txt:1:", "other than magenta"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(SpritePalette, HoldsAtMostThirtyTwoColours) {
    const std::string dir = MakeWorkDir("sprites-many");
    std::string text;
    // The codes run from 'A' (65) to 'a' (97) and the blue values from 0 to 32, so codes, names
    // and colours are all different and the count of 33 is the only thing wrong.
    for (int i = 0; i < 33; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "c%d %c #0000%02x\n", i, static_cast<char>('A' + i), i);
        text += line;
    }
    WriteText(dir + "palette.txt", text);
    BuildContext context;
    Palette palette;
    EXPECT_FALSE(LoadPalette(context, dir + "palette.txt", palette));
    ASSERT_FALSE(context.messages.empty());
    EXPECT_NE(context.messages.back().find("at most 32"), std::string::npos);
}

TEST(SpriteArt, OutlinesAndLightsFromTheTopLeft) {
    const std::string dir = MakeWorkDir("sprites-shade");
    WriteText(dir + "palette.txt", SmallPalette);
    // A block of 3 x 3 pixels in a field of 5 x 5 leaves one clear pixel on every side for the
    // outline, and gives the block one inner pixel that touches no edge.
    WriteText(dir + "box.art", "grid box\n.....\n.ggg.\n.ggg.\n.ggg.\n.....\ndefine lit = box | outline shade\n");
    BuildContext context;
    Palette palette;
    ASSERT_TRUE(LoadPalette(context, dir + "palette.txt", palette));
    ArtLibrary library;
    ASSERT_TRUE(RunArtFile(context, dir + "box.art", palette, library));
    PixelImage& lit = library.pictures.at("lit");
    EXPECT_EQ(lit.At(0, 2), palette['K']);  // the outline, side by side only
    // The corner (0, 0) touches the block only diagonally, at (1, 1), so it gets no outline.
    EXPECT_EQ(lit.At(0, 0), TransparentPixel);
    EXPECT_EQ(lit.At(1, 1), palette['L']);  // the top-left corner catches the light
    // This pixel lies on the lit top edge and on the shadowed right edge at once, and the light
    // wins.
    EXPECT_EQ(lit.At(3, 1), palette['L']);  // so does the top edge
    // The middle pixel has the block on all its sides and keeps its own colour.
    EXPECT_EQ(lit.At(2, 2), palette['g']);
    EXPECT_EQ(lit.At(3, 3), palette['G']);  // the bottom-right lies in shadow
    EXPECT_EQ(lit.At(3, 2), palette['G']);
}

// Starts from a single pixel in a corner of a canvas that isn't square, so a turn the wrong way or
// a swapped width and height shows at once.
TEST(SpriteArt, PartsArePlacedThenTurnedAndMirrored) {
    const std::string dir = MakeWorkDir("sprites-place");
    WriteText(dir + "palette.txt", SmallPalette);
    WriteText(dir + "a.art",
              "grid dot\nL\n"
              "define placed = canvas:3x2 dot@2,0\n"
              "define turned = placed | rotate\n"
              "define mirrored = placed | mirror\n");
    BuildContext context;
    Palette palette;
    ASSERT_TRUE(LoadPalette(context, dir + "palette.txt", palette));
    ArtLibrary library;
    ASSERT_TRUE(RunArtFile(context, dir + "a.art", palette, library));
    const PixelImage& placed = library.pictures.at("placed");
    // Pixels are stored row by row, so column 2 of row 0 is the third of the six.
    EXPECT_EQ(placed.pixels, (std::vector<std::uint32_t>{TransparentPixel, TransparentPixel, palette['L'], TransparentPixel,
                                                          TransparentPixel, TransparentPixel}));
    PixelImage& turned = library.pictures.at("turned");
    // A quarter turn clockwise makes the 3 x 2 canvas 2 x 3. The pixel at (2, 0) goes to (1, 2):
    // its old column becomes its row, and the old top row becomes the right column.
    ASSERT_EQ(turned.width, 2);
    ASSERT_EQ(turned.height, 3);
    EXPECT_EQ(turned.At(1, 2), palette['L']);  // the top-right corner turns to the bottom-right
    // Mirroring swaps left and right, so column 2 of 3 becomes column 0 and the row stays.
    EXPECT_EQ(library.pictures.at("mirrored").At(0, 0), palette['L']);
}

// The wall is thought of as lying above row 0, and the five rows show each stage of the shadow in
// turn. One step darker takes g to G by its dark= entry. G names no darker code, so a second step
// takes it to K.
TEST(SpriteArt, AWallsShadowDeepensTowardItAndFadesOut) {
    const std::string dir = MakeWorkDir("sprites-shadow");
    WriteText(dir + "palette.txt", SmallPalette);
    WriteText(dir + "a.art", "grid ground\ngggg\ngggg\ngggg\ngggg\ngggg\ndefine shaded = ground | shadow:2,1\n");
    BuildContext context;
    Palette palette;
    ASSERT_TRUE(LoadPalette(context, dir + "palette.txt", palette));
    ArtLibrary library;
    ASSERT_TRUE(RunArtFile(context, dir + "a.art", palette, library));
    PixelImage& shaded = library.pictures.at("shaded");
    for (int x = 0; x < 4; ++x) {
        // Adds the column to any failure below, since the four columns run through the same
        // checks.
        SCOPED_TRACE(x);
        EXPECT_EQ(shaded.At(x, 0), palette['K']);  // darkened twice next to the wall
        EXPECT_EQ(shaded.At(x, 1), palette['G']);
        // Rows 2 and 3 form a checkerboard: column 0 is light and then dark, column 1 dark and
        // then light.
        EXPECT_EQ(shaded.At(x, 2), x % 2 == 0 ? palette['g'] : palette['G']);  // the soft edge
        EXPECT_EQ(shaded.At(x, 3), x % 2 == 1 ? palette['g'] : palette['G']);
        EXPECT_EQ(shaded.At(x, 4), palette['g']);  // and beyond it the ground as it was
    }
}

TEST(SpriteArt, AShatteredPictureFliesApartFromItsMiddle) {
    // The block covers 8 to 15 both ways, which leaves 8 clear pixels on each side for the pieces
    // to fly into.
    PixelImage block(24, 24, TransparentPixel);
    for (int y = 8; y < 16; ++y) {
        for (int x = 8; x < 16; ++x) block.At(x, y) = 0xFF808080;
    }
    // At 0 nothing has moved yet, so the picture has to come back pixel for pixel.
    EXPECT_EQ(Shattered(block, 0).pixels, block.pixels);
    PixelImage apart = Shattered(block, 8);
    // The bounds start inside out, so the first solid pixel sets all four.
    int left = 24, right = -1, top = 24, bottom = -1;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            if (apart.At(x, y) == TransparentPixel) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    EXPECT_LT(left, 8);
    EXPECT_GT(right, 15);
    // The lowest piece must be more than 2 pixels below the old edge at 15, so at row 18 or
    // beyond.
    EXPECT_GT(bottom, 15 + 2);  // the pieces fall as well
    // The top isn't held against its old row 8, as the pieces also fall. Instead the pieces must
    // span at least 10 rows, where the block had 8.
    EXPECT_LT(top, bottom - 8);
}

TEST(SpriteBuild, TwoBuildsWriteTheSameBytes) {
    const std::string dir = MakeWorkDir("sprites-twice");
    std::vector<std::vector<std::string>> listings(2);
    for (int run = 0; run < 2; ++run) {
        BuildContext context;
        context.assets = AssetsDir;
        context.out = dir + std::to_string(run);
        ASSERT_TRUE(BuildSprites(context));
        // Paths are kept relative to each run's own folder, or the two lists could never be equal.
        for (const auto& entry : fs::recursive_directory_iterator(context.out)) {
            if (entry.is_regular_file()) listings[run].push_back(fs::relative(entry.path(), context.out).string());
        }
        // A directory is walked in no fixed order, so the lists are sorted before they are
        // compared.
        std::sort(listings[run].begin(), listings[run].end());
    }
    // Equal lists come first: a file that only one run wrote stops the test here, before the loop
    // reads each name from both folders.
    ASSERT_EQ(listings[0], listings[1]);
    // Two empty builds would also be equal, so this asks for a real amount of output.
    ASSERT_GT(listings[0].size(), 100u);
    for (const std::string& name : listings[0]) {
        EXPECT_EQ(ReadBytes(dir + "0/" + name), ReadBytes(dir + "1/" + name)) << name;
    }
}

// A small tree of sources whose pictures are solid colours, built through the
// definitions and maps into checked content: a hall of floor walled round, with a
// pool against the wall, a door in the wall and a door set over the floor, and a
// walking monster beside one that stays put.
class ReadabilityTest : public ::testing::Test {
protected:
    // GoogleTest calls this before each test, and FailsWhatCannotBeToldApart calls it again for
    // each case. So it replaces the context with its messages and assigns the whole colour table,
    // which undoes the recolouring of the case before.
    void SetUp() override {
        context = BuildContext{};
        dir = MakeWorkDir("readability");
        context.assets = dir + "assets";
        context.out = dir + "game";
        Tile("wall", 10, 5, 0, "wall.png");
        // The extra lines give the floor its darker twin with id 21, which the built map should
        // hold next to walls in place of 20.
        Tile("floor", 20, 5, 1, "floor.png", "shadedId = 21\nshadedFrames = floor-shaded.png\n");
        Tile("water", 30, 6, 0, "water.png");
        Tile("door", 40, 1, 0, "door.png");
        // The walker has two different frames. The sitter, of kind 0, names the same picture twice
        // and so never changes.
        Monster("walker", 1, "w1.png w2.png");
        Monster("sitter", 0, "w1.png w1.png");
        // The hall is 13 columns by 14 rows, counted from 0. Row 1 has a door in the wall at
        // column 6 and bare floor at column 3, and row 3 has the pool at columns 1 to 3, touching
        // the left wall.
        std::string rows = "#############\n###,##D######\n";
        for (int row = 2; row < 13; ++row) rows += row == 3 ? "#~~~,,,,,,,,#\n" : "#,,,,,,,,,,,#\n";
        rows += "#############\n";
        std::string doors;
        // The second layer holds a single door, at column 3 of row 1, right over the bare floor
        // that layer 0 has there.
        for (int row = 0; row < 14; ++row) doors += row == 1 ? "...D.........\n" : ".............\n";
        WriteText(context.assets / "maps" / "hall.level",
                  "[level]\npowerUpHearts = 0\npowerUpKind = bridge\nstart = 6 12\n"
                  "[legend]\n# = wall\n, = floor\n~ = water\nD = door\n"
                  "[layer 0]\n" + rows + "[layer 1]\n" + doors + "[solution]\nU10\n");
        // Alpha comes first, then red, green and blue. Light walls, dark floors and water between
        // them pass every contrast check, so a test can spoil one pair at a time.
        colours = {{"wall.png", 0xFFC8C8C8}, {"door.png", 0xFFB8B0A0}, {"floor.png", 0xFF303030},
                   {"floor-shaded.png", 0xFF202020}, {"water.png", 0xFF4060A0}};
    }

    // Writes one tile definition with the fields the tests vary. The rest are the same for all
    // tiles, and extra is appended unchanged, so it must bring its own line ends.
    void Tile(const std::string& name, int id, int kind, int passable, const std::string& frames,
              const std::string& extra = "") {
        WriteText(context.assets / "tiles" / (name + ".tile"),
                  "id = " + std::to_string(id) + "\nkind = " + std::to_string(kind) +
                      "\npassable = " + std::to_string(passable) +
                      "\nwalkSpeed = 2\nice = 0\npushable = 0\nsmashable = 0\nblocksStare = 1\n"
                      "blocksShots = 1\nopacity = 100\nframeDelay = 0\nframes = " + frames + "\n" + extra);
    }

    // The id is 100 plus the kind, so two monsters of the same kind would share an id. The walk
    // serves for down, up and side alike, which makes three walks to measure for a monster that
    // moves.
    void Monster(const std::string& name, int kind, const std::string& walk) {
        WriteText(context.assets / "monsters" / (name + ".monster"),
                  "id = " + std::to_string(100 + kind) + "\nkind = " + std::to_string(kind) +
                      "\nattack = 1\nawake = 1\nundirected = 0\nfreezable = 1\nawakeDown = " + walk +
                      "\nawakeUp = " + walk + "\nawakeSide = " + walk +
                      "\nasleepDown = w1.png\nasleepSide = w1.png\nasleepUp = w1.png\nshotImages =\n"
                      "dyingImages = w1.png\n");
    }

    // Writes the pictures, builds the kinds and the maps, and checks them.
    bool Check(int walkChange = 12) {
        // The folders have to exist before the pictures are written, which happens ahead of any
        // build step.
        fs::create_directories(context.out / "tiles");
        fs::create_directories(context.out / "monsters");
        for (const auto& [name, colour] : colours) {
            // A picture of a single colour makes the contrast of two tiles exactly that of their
            // two colours.
            EXPECT_TRUE(WritePng((context.out / "tiles" / name).string(), PixelImage(32, 32, colour)));
        }
        // A walker of 10 x 10 pixels whose second frame changes walkChange of them.
        PixelImage first(32, 32, TransparentPixel), second(32, 32, TransparentPixel);
        // Counts through a 10 x 10 square row by row, starting at (10, 10): i = 11 is the pixel
        // (11, 11). With walkChange 12 the second frame differs in the whole first row and in two
        // pixels of the second.
        for (int i = 0; i < 100; ++i) {
            first.At(10 + i % 10, 10 + i / 10) = 0xFFE0A040;
            second.At(10 + i % 10, 10 + i / 10) = i < walkChange ? 0xFF402010 : 0xFFE0A040;
        }
        EXPECT_TRUE(WritePng((context.out / "monsters" / "w1.png").string(), first));
        EXPECT_TRUE(WritePng((context.out / "monsters" / "w2.png").string(), second));
        // The definitions are built first, and the maps only if that worked.
        const bool built = BuildDefinitions(context) && BuildMaps(context);
        EXPECT_TRUE(built) << ::testing::PrintToString(context.messages);
        // The readability check runs on the built content, and its measurements go into figures
        // for the test to read.
        return built && CheckReadability(context, figures);
    }

    // Looks for one message that has both the place and the words.
    bool Reported(const std::string& where, const std::string& says) const {
        for (const std::string& m : context.messages) {
            if (m.find(where) != std::string::npos && m.find(says) != std::string::npos) return true;
        }
        return false;
    }

    // The tile id the hall's map holds in layer 0 at a cell.
    std::int32_t Ground(int column, int row) {
        const std::vector<std::uint8_t> map = ReadBytes((context.out / "maps" / "hall.map").string());
        // After 16 bytes of header the cells lie column by column, 14 rows to a column and 4 bytes
        // to a cell: (5, 6) is at 16 + 4 * (5 * 14 + 6) = 320.
        const size_t at = 16 + 4 * static_cast<size_t>(column * 14 + row);
        EXPECT_LE(at + 4, map.size());
        // The expectation above records a failure but goes on, so this keeps the read inside the
        // file.
        if (at + 4 > map.size()) return 0;
        // The low byte comes first. The top byte is made unsigned before its shift, because
        // shifting it as an int could run into the sign bit.
        return static_cast<std::int32_t>(map[at] | map[at + 1] << 8 | map[at + 2] << 16 |
                                         static_cast<std::uint32_t>(map[at + 3]) << 24);
    }

    std::string dir;
    BuildContext context;
    std::map<std::string, std::uint32_t> colours;
    ReadabilityFigures figures;
};

TEST_F(ReadabilityTest, TheShadedTwinLiesUnderWallsAndDoorsOnly) {
    ASSERT_TRUE(Check()) << ::testing::PrintToString(context.messages);
    EXPECT_EQ(Ground(1, 2), 21);  // under the wall
    EXPECT_EQ(Ground(6, 2), 21);  // under a door in the wall
    // The door in layer 1 counts as a wall too, though layer 0 has plain floor above this cell.
    EXPECT_EQ(Ground(3, 2), 21);  // under a door set over the floor
    // Cell (2, 4) lies right below the pool, so it would show a shadow if water cast one.
    EXPECT_EQ(Ground(2, 4), 20);  // water casts no shadow
    EXPECT_EQ(Ground(5, 6), 20);
    // The twin differs from its tile in its id and pictures only, so it plays alike.
    const std::vector<std::uint8_t> tile = ReadBytes((context.out / "tiles" / "floor.til").string());
    // The twin is built as a tile file of its own, although its source is only two extra lines in
    // floor.tile.
    const std::vector<std::uint8_t> twin = ReadBytes((context.out / "tiles" / "floor-shaded.til").string());
    ASSERT_GE(tile.size(), 30u);
    ASSERT_GE(twin.size(), 30u);
    for (size_t i = 0; i < 30; ++i) {
        // The id takes the four bytes 17 to 20, the one place in the first 30 where the two files
        // may differ.
        if (i >= 17 && i < 21) continue;  // the id
        EXPECT_EQ(tile[i], twin[i]) << "byte " << i;
    }
    EXPECT_EQ(twin[17], 21);
}

TEST_F(ReadabilityTest, MeasuresEveryMeetingAndEveryWalk) {
    ASSERT_TRUE(Check()) << ::testing::PrintToString(context.messages);
    std::map<std::string, double> weakest;
    // Keyed by the pair's name, so the three entries expected below are three different kinds of
    // meeting.
    for (const ContrastFigure& f : figures.contrasts) weakest[f.pair] = f.ratio;
    ASSERT_EQ(weakest.size(), 3u);
    // The expected values come from ContrastRatio itself: this test checks which colours were
    // found to meet, and ContrastRunsFromOneToTwentyOne checks the formula.
    const auto expect = [](std::uint32_t a, std::uint32_t b) { return ContrastRatio(a, b); };
    // The door, the darker wall, meets only the shaded floor below it.
    EXPECT_DOUBLE_EQ(weakest["ground/wall"], expect(0xFF202020, 0xFFB8B0A0));
    // Water meets both floors in the hall. The plain one is lighter, so closer to the water's
    // brightness, and sets the weakest figure.
    EXPECT_DOUBLE_EQ(weakest["ground/water"], expect(0xFF303030, 0xFF4060A0));
    // The pool touches the wall at the left end of its row.
    EXPECT_DOUBLE_EQ(weakest["water/wall"], expect(0xFF4060A0, 0xFFC8C8C8));
    // Only the walker's frames are compared: a monster that stays put may breathe.
    ASSERT_EQ(figures.walks.size(), 3u);
    for (const WalkFigure& w : figures.walks) {
        EXPECT_EQ(w.owner, "walker.monster");
        // Check draws a walker of 100 pixels and by default changes 12 of them in the second
        // frame.
        EXPECT_EQ(w.changed, 12);
        EXPECT_EQ(w.covered, 100);
    }
}

// Each case starts from the hall that passes and spoils one thing, a tile's colour or the walk, so
// the failure can only come from that.
TEST_F(ReadabilityTest, FailsWhatCannotBeToldApart) {
    struct Case {
        const char* what;
        const char* picture;  // recoloured; null for none
        std::uint32_t colour;
        int walkChange;
        const char* where;
        const char* says;
    };
    // The places in the messages follow from the map: (1, 4) is plain floor beside the left wall,
    // and (6, 2) is shaded floor below the door. The last case changes 9 of the walker's 100
    // pixels, which is too few, while the default 12 passes.
    const Case cases[] = {
        {"floor like the wall", "floor.png", 0xFFA8A8A8, 12, "hall.level:", "floor at (1, 4) and wall beside"},
        {"floor like the water", "floor.png", 0xFF4868A0, 12, "hall.level:", "the ground from the water"},
        {"water like the wall", "water.png", 0xFFB0B0B0, 12, "hall.level:", "the water from the wall"},
        {"shadow like the wall", "floor-shaded.png", 0xFFB0B0B0, 12, "hall.level:", "floor-shaded at (6, 2) and door"},
        {"a walk that glides", nullptr, 0, 9, "walker.monster", "the walk glides"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets up a fresh hall, or the colours and messages of the case before would carry over.
        SetUp();
        if (c.picture) colours[c.picture] = c.colour;
        // The failures here are expected, so their output is kept off the test log. GoogleTest
        // allows one capture at a time, so each has to be fetched before the next round begins.
        testing::internal::CaptureStderr();
        // The build itself must still succeed, since Check records a failure of its own otherwise.
        // Only the readability check may refuse the content.
        EXPECT_FALSE(Check(c.walkChange));
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Reported(c.where, c.says)) << ::testing::PrintToString(context.messages);
    }
}

TEST(Readability, ContrastRunsFromOneToTwentyOne) {
    EXPECT_DOUBLE_EQ(ContrastRatio(0xFF7C7894, 0xFF7C7894), 1.0);
    // The ratio divides the two brightnesses after adding 0.05 to each, so white on black gives
    // 1.05 / 0.05 = 21, and the order of the colours doesn't matter.
    EXPECT_NEAR(ContrastRatio(0xFF000000, 0xFFFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(0xFFFFFFFF, 0xFF000000), 21.0, 1e-9);
    // Green weighs most in what the eye sees as light.
    EXPECT_GT(ContrastRatio(0xFF000000, 0xFF00FF00), ContrastRatio(0xFF000000, 0xFFFF0000));
    // Together with the line above this fixes the order green, red, blue, so a mix-up of the red
    // and blue bytes would fail here.
    EXPECT_GT(ContrastRatio(0xFF000000, 0xFFFF0000), ContrastRatio(0xFF000000, 0xFF0000FF));
}

}  // namespace
