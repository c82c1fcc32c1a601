// sprite_builder_test.cpp - the sprites stage of the content builder: broken palettes
// and art sources fail with their file and line, the light falls from the top left,
// and two builds write the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "builder.h"
#include "pictures/pictures.h"
#include "pictures/pixel_art.h"
#include "pictures/sprite_art.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// The real sources, used by the two-build test; the other tests write small sources of their own
// into work folders.
const fs::path AssetsDir = ZINDLE_ASSETS_DIR;

// Binary mode keeps every line end a single byte on all platforms. The unnamed stream closes at
// the end of the statement, so the file is complete before a builder opens it.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A valid palette with one ramp: g turns to L in light and to G in shadow. G is declared after the
// line that refers to it, so a ramp may point forward.
const char* SmallPalette =
    "outline K #101010\n"
    "light   L #e0e0e0\n"
    "face    g #808080 light=L dark=G\n"
    "dark    G #404040\n";

struct BrokenSource {
    // Serves as both work folder name and test name, so it must be unique and made of letters,
    // digits or underscores.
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
    const std::string dir = MakeWorkDir(std::string("sprites-") + c.what);
    BuildContext context;
    context.assets = dir + "assets";
    context.out = dir + "game";
    // Both files are written in every case. Palette cases leave the art empty and art cases use
    // the valid SmallPalette, so each case has a single fault to report.
    WriteText(context.assets / "palette.txt", c.palette ? c.palette : SmallPalette);
    WriteText(context.assets / "sprites" / "bad.art", c.art);
    EXPECT_FALSE(BuildSprites(context));
    bool named = false;
    for (const std::string& m : context.messages) {
        // Place and reason must stand in the same message; an error at the right line for another
        // reason, or the reason at another line, does not count. Further messages around it do no
        // harm.
        named |= m.find(c.where) != std::string::npos && m.find(c.says) != std::string::npos;
    }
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
    // Writes 33 colours, one over the limit. Names, codes from 'A' to 'a' and colours from #000000
    // to #000020 are all distinct, so a repeat cannot be what makes the load fail.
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
    // A 3x3 block of g with an empty border one pixel wide, which gives the outline room to be
    // drawn. The operations run from left to right: outline, then shade.
    WriteText(dir + "box.art", "grid box\n.....\n.ggg.\n.ggg.\n.ggg.\n.....\ndefine lit = box | outline shade\n");
    BuildContext context;
    Palette palette;
    ASSERT_TRUE(LoadPalette(context, dir + "palette.txt", palette));
    ArtLibrary library;
    ASSERT_TRUE(RunArtFile(context, dir + "box.art", palette, library));
    // Coordinates are x then y. Corner (0, 0) touches the block only diagonally and so stays
    // empty, while (0, 2) shares a side with it. At (3, 1) the top and right edges meet, and light
    // wins over shadow there; one row down only the right edge is left, and it is dark.
    PixelImage& lit = library.pictures.at("lit");
    EXPECT_EQ(lit.At(0, 2), palette['K']);  // the outline, side by side only
    EXPECT_EQ(lit.At(0, 0), TransparentPixel);
    EXPECT_EQ(lit.At(1, 1), palette['L']);  // the top-left corner catches the light
    EXPECT_EQ(lit.At(3, 1), palette['L']);  // so does the top edge
    EXPECT_EQ(lit.At(2, 2), palette['g']);
    EXPECT_EQ(lit.At(3, 3), palette['G']);  // the bottom-right lies in shadow
    EXPECT_EQ(lit.At(3, 2), palette['G']);
}

TEST(SpriteArt, PartsArePlacedThenTurnedAndMirrored) {
    const std::string dir = MakeWorkDir("sprites-place");
    WriteText(dir + "palette.txt", SmallPalette);
    // One lit pixel in the corner of an oblong canvas shows both the direction of a turn and the
    // swap of width and height. Turned and mirrored each start from placed, so neither depends on
    // the other.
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
    // Pixels are stored row by row, so x 2 of the first row is the third entry.
    EXPECT_EQ(placed.pixels, (std::vector<std::uint32_t>{TransparentPixel, TransparentPixel, palette['L'], TransparentPixel,
                                                          TransparentPixel, TransparentPixel}));
    PixelImage& turned = library.pictures.at("turned");
    // The size is asserted before the pixel is read, since (1, 2) exists only if the 3x2 picture
    // became 2x3.
    ASSERT_EQ(turned.width, 2);
    ASSERT_EQ(turned.height, 3);
    // A clockwise quarter turn takes (x, y) to (height - 1 - y, x), so (2, 0) in a picture 2 high
    // lands on (1, 2).
    EXPECT_EQ(turned.At(1, 2), palette['L']);  // the top-right corner turns to the bottom-right
    EXPECT_EQ(library.pictures.at("mirrored").At(0, 0), palette['L']);
}

TEST(SpriteBuild, TwoBuildsWriteTheSameBytes) {
    const std::string dir = MakeWorkDir("sprites-twice");
    std::vector<std::vector<std::string>> listings(2);
    for (int run = 0; run < 2; ++run) {
        // Each run has a fresh context and its own output folder, 0 or 1, so the second cannot
        // reuse or overwrite files of the first.
        BuildContext context;
        context.assets = AssetsDir;
        context.out = dir + std::to_string(run);
        ASSERT_TRUE(BuildSprites(context));
        for (const auto& entry : fs::recursive_directory_iterator(context.out)) {
            // Paths are kept relative to the output folder; otherwise the two listings would
            // differ by the run number alone.
            if (entry.is_regular_file()) listings[run].push_back(fs::relative(entry.path(), context.out).string());
        }
        // A directory walk has no fixed order, so the names are sorted before they are compared.
        std::sort(listings[run].begin(), listings[run].end());
    }
    // Equal listings come first, so that every name in the loop below exists in both builds. The
    // minimum count keeps two nearly empty builds from passing as equal.
    ASSERT_EQ(listings[0], listings[1]);
    ASSERT_GT(listings[0].size(), 100u);
    for (const std::string& name : listings[0]) {
        EXPECT_EQ(ReadBytes(dir + "0/" + name), ReadBytes(dir + "1/" + name)) << name;
    }
}

}  // namespace
