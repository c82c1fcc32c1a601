// screen_builder_test.cpp - the screens stage of the content builder: the same
// sources give the same bytes, lettering is cut to whole pixels, and a broken source
// is reported at its file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "pictures/pictures.h"
#include "pictures/screen_lettering.h"
#include "pictures/screen_pictures.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path Assets = ZINDLE_ASSETS_DIR;
const fs::path Game = ZINDLE_GAME_DIR;

// The sprites the screens are composed with (the tiles, the monsters and two of the
// hero's pictures), copied from the built game tree so that this stage runs on its own.
void CopySprites(const fs::path& out) {
    fs::create_directories(out);
    for (const char* folder : {"tiles", "monsters"})
        fs::copy(Game / folder, out / folder,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::create_directories(out / "gfx");
    for (const char* sprite : {"gfx/NerrinL1.png", "gfx/NerrinL2.png"})
        fs::copy_file(Game / sprite, out / sprite, fs::copy_options::overwrite_existing);
}

std::map<std::string, std::vector<std::uint8_t>> Tree(const fs::path& root) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = ReadBytes(entry.path().string());
    return files;
}

TEST(ScreenBuilder, TwoBuildsWriteTheSameBytes) {
    std::map<std::string, std::vector<std::uint8_t>> builds[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path out = MakeWorkDir("screens_build" + std::to_string(i));
        CopySprites(out);
        const auto sprites = Tree(out);
        BuildContext context;
        context.assets = Assets;
        context.out = out;
        ASSERT_TRUE(BuildScreens(context));
        EXPECT_EQ(context.errors, 0);
        builds[i] = Tree(out);
        for (const auto& [path, bytes] : sprites)
            builds[i].erase(path);
    }
    // 65 glyphs, 71 key pictures (the digits among them) and some fifty others.
    EXPECT_GT(builds[0].size(), 180u);
    ASSERT_EQ(builds[0].size(), builds[1].size());
    for (const auto& [path, bytes] : builds[0])
        EXPECT_TRUE(builds[1][path] == bytes) << path;
    // And the same as the game tree's own, built by the content target.
    for (const char* path : {"gfx/title.jpg", "gfx/scroll.jpg", "font/K.png", "gfx/hint2.png"})
        EXPECT_TRUE(builds[0][path] == ReadBytes((Game / path).string())) << path;
}

TEST(ScreenBuilder, SheetsShowEveryGroup) {
    const fs::path out = MakeWorkDir("screens_sheets");
    BuildContext context;
    context.assets = Assets;
    context.out = out / "game";
    context.sheets = out / "sheets";
    CopySprites(context.out);
    ASSERT_TRUE(BuildScreens(context));
    for (const char* sheet : {SheetFont, SheetKeys, SheetHud, SheetMenus, SheetStory})
        EXPECT_TRUE(fs::exists(context.sheets / ("screens-" + std::string(sheet) + ".png")))
            << sheet;
}

TEST(ScreenBuilder, LetteringIsCutToWholePixels) {
    // With a flat fill and no bevel, a crisp rendering has four colours and nothing
    // between them: no grey fringe where a glyph's edge half covers a pixel.
    BuildContext context;
    Letterer letterer(context);
    LetteringStyle style;
    style.top = style.bottom = Rgb{255, 255, 255};
    style.edge = Rgb{0, 0, 96};
    style.bevel = 0;
    style.shadow = 1;
    style.shadowColour = Rgb{200, 0, 0};
    const std::uint32_t allowed[] = {TransparentPixel, Pack(style.top), Pack(style.edge),
                                     Pack(style.shadowColour)};
    for (const char* font : {"DejaVuSansCondensed-Bold.ttf", "DejaVuSerif-BoldItalic.ttf"}) {
        for (int size : {12, 25, 30}) {
            SCOPED_TRACE(std::string(font) + " at " + std::to_string(size));
            style.font = fs::path("/usr/share/fonts/truetype/dejavu") / font;
            style.size = size;
            const auto image = letterer.Render(style, "Quest of Zindle, 1996?", "test", 1);
            ASSERT_TRUE(image.has_value()) << ::testing::PrintToString(context.messages);
            int fill = 0, strays = 0;
            for (std::uint32_t p : image->pixels) {
                fill += p == Pack(style.top);
                strays += std::find(std::begin(allowed), std::end(allowed), p) == std::end(allowed);
            }
            EXPECT_GT(fill, 0);
            EXPECT_EQ(strays, 0);
        }
    }
}

// A source tree holding one broken file (and the palette the art needs).
struct BrokenCase {
    const char* file;
    const char* text;
    const char* expected;  // the start of the report: "file:line: error"
};

TEST(ScreenBuilder, ReportsABrokenSourceAtItsFileAndLine) {
    const BrokenCase cases[] = {
        {"bad.lettering", "sheet = menus\nfont = DejaVuSans.ttf\ncolour = ffffff\ngfx/a.png = A\n",
         "bad.lettering:3:"},
        {"bad.lettering",
         "sheet = menus\nfont = DejaVuSans.ttf\ngfx/a.png = A\ngfx/b.png = \xee\x80\x80\n",
         "bad.lettering:4:"},
        {"bad.lettering", "sheet = menus\nfont = NoSuchFont.ttf\ngfx/a.png = A\n",
         "bad.lettering:3:"},
        {"bad.lettering", "sheet = posters\nfont = DejaVuSans.ttf\ngfx/a.png = A\n",
         "bad.lettering:1:"},
        {"bad.lettering", "sheet = menus\nfont = DejaVuSans.ttf\ntop = white\ngfx/a.png = A\n",
         "bad.lettering:3:"},
        {"bad.art", "sheet = hud\ngfx/a.png\n..K..\n..!..\n", "bad.art:4:"},
        {"bad.art", "sheet = hud\ngfx/a.png\n..K..\n..KK..\n", "bad.art:4:"},
        {"bad.art", "gfx/a.png\n..K..\n", "bad.art:1:"},
        {"bad.copies", "sheet = menus\ngfx/a.png = monsters/nobody.png\n", "bad.copies:2:"},
        {"bad.copies", "sheet = menus\ngfx/a.png = monsters/nobody.png upside-down\n",
         "bad.copies:2:"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path dir = MakeWorkDir("screens_broken");
        fs::create_directories(dir / "screens");
        fs::copy_file(Assets / "palette.txt", dir / "palette.txt");
        WriteBytes((dir / "screens" / c.file).string(),
                   std::vector<std::uint8_t>(c.text, c.text + std::strlen(c.text)));
        BuildContext context;
        context.assets = dir;
        context.out = dir / "out";
        PictureSet pictures;
        testing::internal::CaptureStderr();
        const bool ok = MakeLettering(context, pictures) && MakePixelArt(context, pictures) &&
                        MakeSpriteCopies(context, pictures);
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(ok);
        EXPECT_GT(context.errors, 0);
        EXPECT_NE(report.find((dir / "screens" / c.expected).string() + " error"),
                  std::string::npos)
            << report;
    }
}

TEST(ScreenBuilder, RefusesALetterFontWhoseKIsNotEighteenWide) {
    // Words are spaced by the K and name entry advances 18 for a space.
    const fs::path dir = MakeWorkDir("screens_font");
    fs::create_directories(dir / "screens");
    const std::string text = "font = DejaVuSans-Bold.ttf\nsize = 40\n";
    WriteBytes((dir / "screens" / "font.style").string(),
               std::vector<std::uint8_t>(text.begin(), text.end()));
    BuildContext context;
    context.assets = dir;
    context.out = dir / "out";
    PictureSet pictures;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(MakeLetterFont(context, pictures));
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("K glyph"), std::string::npos) << report;
    EXPECT_TRUE(pictures.empty());
}

}  // namespace
