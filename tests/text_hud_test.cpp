// text_hud_test.cpp - the letter font and its reveal, the digit and key-label
// lettering, the page frame and the HUD, read back from the pixels they leave in
// the back buffer over a game tree with pictures of known sizes and colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/options.h"
#include "core/paths.h"
#include "game_tree.h"
#include "image_file.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "shell/game_modes.h"
#include "shell/start_up.h"
#include "test_support.h"
#include "ui/hud.h"
#include "ui/text.h"
#include "world/level.h"

namespace {

// Drawing is checked by swapping the game's pictures for solid blocks of known size and colour,
// then reading the back buffer. WriteTestPictures puts the blocks into a temporary game tree,
// LetteringTest starts the game over that tree for each test, and the tests compare single pixels
// or let ReadRow turn a row back into text. The code under test works through globals such as
// Level, Hero, HudSeconds and Tint, so SetUp resets them before start-up and clears the screen
// last. TearDown releases what was loaded and expects no live texture to remain.
constexpr std::uint32_t Black = 0xFF000000;
constexpr std::uint32_t White = 0xFFFFFFFF;
constexpr std::uint32_t Hole = ColourKey;  // loads as a transparent pixel

// Expects 0 to 255; a larger value would spill into the neighbouring channel. Grey(200) is
// 0xFFC8C8C8.
std::uint32_t Grey(int v) {
    const auto c = static_cast<std::uint32_t>(v);
    return 0xFF000000u | c << 16 | c << 8 | c;
}

// Coordinates are not checked, so callers must stay on the screen. Rows lie ScreenWidth pixels
// apart with no padding.
std::uint32_t Pixel(int x, int y) { return BackBuffer()[y * ScreenWidth + x]; }
void SetPixel(int x, int y, std::uint32_t colour) { BackBuffer()[y * ScreenWidth + x] = colour; }

void WritePicture(const std::string& path, const PixelImage& image) {
    // Some pictures go into nested folders such as font/lcase, so the parents are created first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // A failed write ends this helper but not its caller, so the remaining pictures are still
    // written.
    ASSERT_TRUE(WritePng(path, image)) << path;
}

void WriteSolid(const std::string& path, int width, int height, std::uint32_t colour) {
    WritePicture(path, PixelImage(width, height, colour));
}

// A set of lettering pictures, each solid grey of a level of its own, so that a row
// of the back buffer can be read back as the characters drawn on it.
struct Glyph {
    char c;
    std::string file;  // relative to the game directory
    // Serves twice: as the size of the picture written and as the distance ReadRow skips once it
    // has recognised the glyph.
    int width;
    // Unique within its set, since it is the only thing that identifies a glyph on the screen.
    int grey;
};

std::vector<Glyph> FontGlyphs() {
    std::vector<Glyph> glyphs;
    auto add = [&](char c, const std::string& name, int width) {
        // The level grows by 3 with each glyph: A is 60, a is 63, B is 66. The 65 glyphs end at 60
        // + 3 * 64 = 252, just inside a byte, so there is room for one more at this step.
        // ReadRow's tolerance depends on the step.
        glyphs.push_back({c, "font/" + name + ".png", width, 60 + 3 * static_cast<int>(glyphs.size())});
    };
    for (int i = 0; i < 26; ++i) {
        const char capital = static_cast<char>('A' + i);
        // K gets a width of 11, which no other glyph has, because a space takes its width from K.
        // An advance computed from the wrong glyph then cannot match by accident.
        add(capital, std::string(1, capital), capital == 'K' ? 11 : 3 + i % 5);
        // Small letters are stored under the capital's name in a folder of their own: 'a' is
        // font/lcase/A.png.
        add(static_cast<char>('a' + i), "lcase/" + std::string(1, capital), 2 + i % 6);
    }
    for (int d = 0; d < 10; ++d) add(static_cast<char>('0' + d), std::to_string(d), 3 + d % 4);
    add('.', "period", 2);
    add('?', "question", 5);
    add(':', "colon", 3);
    return glyphs;
}

std::vector<Glyph> DigitPictures() {
    std::vector<Glyph> digits;
    // Levels run from 100 to 235 in steps of 15, and widths cycle through 4, 5 and 6, so placing
    // digits at a fixed pitch would show up.
    for (int d = 0; d < 10; ++d) digits.push_back({static_cast<char>('0' + d), "gfx/" + std::to_string(d) + ".png", 4 + d % 3, 100 + 15 * d});
    return digits;
}

const std::vector<Glyph>& Font() {
    static const std::vector<Glyph> font = FontGlyphs();
    return font;
}

const std::vector<Glyph>& Digits() {
    static const std::vector<Glyph> digits = DigitPictures();
    return digits;
}

constexpr int GlyphHeight = 6;

int W(char c) {
    for (const Glyph& g : Font()) {
        if (g.c == c) return g.width;
    }
    // ADD_FAILURE is used because an ASSERT cannot leave a function that returns a value. The test
    // is marked as failed and carries on with width 0.
    ADD_FAILURE() << "no glyph " << c;
    return 0;
}

// What a row shows from x to the right edge: the glyphs of the set, matched by
// their grey under the tint (red, green, blue as fractions of 255), black skipped.
// A pixel no glyph explains reads as '#'.
std::string ReadRow(const std::vector<Glyph>& set, int x, int y, int tr = 255, int tg = 255, int tb = 255) {
    std::string seen;
    while (x < ScreenWidth) {
        const std::uint32_t p = Pixel(x, y);
        // Black is skipped silently, so gaps and spaces leave no trace: "a b" reads back as "ab".
        // Positions have to be checked separately.
        if (p == Black) {
            ++x;
            continue;
        }
        const int channels[3] = {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                                 static_cast<int>(p & 0xFF)};
        const int tints[3] = {tr, tg, tb};
        const Glyph* best = nullptr;
        // Half of the font's grey step of 3. A tint shrinks the step: under the clock's red of 180
        // it is 3 * 180 / 255, about 2.1. Losing less than one level to rounding still leaves the
        // right glyph nearest.
        double bestDistance = 1.5;
        for (const Glyph& g : set) {
            double distance = 0;
            // The distance is that of the worst channel, so one wrong channel is enough to reject
            // a glyph.
            for (int k = 0; k < 3; ++k) distance = std::max(distance, std::abs(g.grey * tints[k] / 255.0 - channels[k]));
            if (distance < bestDistance) {
                bestDistance = distance;
                best = &g;
            }
        }
        if (best == nullptr) {
            // An unknown pixel advances by one, so a foreign picture shows as a run of '#' as long
            // as it is wide.
            seen += '#';
            ++x;
            continue;
        }
        seen += best->c;
        // Skips the whole glyph unread. This is right only when x stood on the glyph's left edge,
        // so a read must start at or before the first glyph.
        x += best->width;
    }
    return seen;
}

// Lettering pictures of the key labels used below, and the K key whose width a space takes.
struct KeyPicture {
    // The key code from which KeyName gives the picture's file name.
    int code;
    int width;
    std::uint32_t colour;
};
constexpr KeyPicture KeyA{30, 5, 0xFF20C020};
constexpr KeyPicture KeyB{48, 7, 0xFFC02020};
// 9 wide, against 11 for the font's K, so the space of a key label cannot be mistaken for the
// space of ordinary text.
constexpr KeyPicture KeyK{37, 9, 0xFF2020C0};
constexpr KeyPicture KeyApostrophe{40, 2, 0xFF808000};
constexpr KeyPicture KeyFullStop{52, 3, 0xFF008080};
constexpr KeyPicture KeyHyphen{12, 4, 0xFF800080};

// The HUD's and page frame's pictures, each a colour of its own.
constexpr std::uint32_t HeroColour = 0xFF11AA33, LetterXColour = 0xFF445566, IceColour = 0xFF66CCEE,
                        SpowersColour = 0xFF996633, TimeColour = 0xFFAA8844, FloorColour = 0xFFBB9955,
                        HammerColour = 0xFFDD7722,
                        HammerGrayColour = 0xFF777777, BridgeColour = 0xFF995511, BridgeGrayColour = 0xFF555555,
                        SignColour = 0xFFCCAA00, CornerColour = 0xFF336699, CornerMark = 0xFFFF8800,
                        SideColour = 0xFF669933, UpsideColour = 0xFF993366;
constexpr int SlotPicture = 12;  // power-up pictures are 12 x 12
constexpr int SquareSize = 14;   // the slot frame: a white border of one pixel

// Runs after WriteGameTree, so that where both write the same file the sizes and colours given
// here are the ones that stay.
void WriteTestPictures(const std::string& dir) {
    for (const Glyph& g : Font()) WriteSolid(dir + g.file, g.width, GlyphHeight, Grey(g.grey));
    for (const Glyph& g : Digits()) WriteSolid(dir + g.file, g.width, GlyphHeight, Grey(g.grey));
    for (const KeyPicture& k : {KeyA, KeyB, KeyK, KeyApostrophe, KeyFullStop, KeyHyphen}) {
        WriteSolid(dir + "gfx/" + std::string(KeyName(k.code)) + ".png", k.width, 4, k.colour);
    }
    // Smaller than anything it erases: erasing must stretch it.
    WriteSolid(dir + "gfx/black.png", 2, 2, Black);
    WriteSolid(dir + "gfx/NerrinD1.png", 8, 8, HeroColour);
    WriteSolid(dir + "gfx/letterx.png", 6, 6, LetterXColour);
    WriteSolid(dir + "gfx/ice.png", 6, 6, IceColour);
    WriteSolid(dir + "gfx/spowers.png", 6, 6, SpowersColour);
    WriteSolid(dir + "gfx/time.png", 8, 4, TimeColour);
    WriteSolid(dir + "gfx/floor.png", 10, 4, FloorColour);
    WriteSolid(dir + "gfx/hammer.png", SlotPicture, SlotPicture, HammerColour);
    WriteSolid(dir + "gfx/hammer_gray.png", SlotPicture, SlotPicture, HammerGrayColour);
    WriteSolid(dir + "gfx/bridge.png", SlotPicture, SlotPicture, BridgeColour);
    WriteSolid(dir + "gfx/bridge_gray.png", SlotPicture, SlotPicture, BridgeGrayColour);
    // The inside is transparent, so the frame can be drawn over a slot picture without hiding it.
    // Tests read the frame's colour on its border and the picture's colour further in.
    PixelImage square(SquareSize, SquareSize, Hole);
    for (int i = 0; i < SquareSize; ++i) {
        square.At(i, 0) = square.At(i, SquareSize - 1) = square.At(0, i) = square.At(SquareSize - 1, i) = White;
    }
    WritePicture(dir + "gfx/square.png", square);

    WriteSolid(dir + "gfx/zindlesign.png", 20, 10, SignColour);
    // The corner is marked at its top-left pixel, so its mirrorings show.
    PixelImage corner(10, 8, CornerColour);
    corner.At(0, 0) = CornerMark;
    WritePicture(dir + "gfx/boxcorner.png", corner);
    WriteSolid(dir + "gfx/boxside.png", 12, 3, SideColour);
    WriteSolid(dir + "gfx/boxupside.png", 3, 12, UpsideColour);
}

// Starts the game over the tree with the letter font loaded, on a black screen.
class LetteringTest : public ::testing::Test {
protected:
    // Runs once per suite built on this fixture, and there are several: TextTest, PageFrameTest
    // and HudTest. MakeWorkDir empties the directory each time, so every suite writes its tree
    // anew.
    static void SetUpTestSuite() {
        treeDir = new std::string(MakeWorkDir("text_hud_tree"));
        WriteGameTree(*treeDir);
        WriteTestPictures(*treeDir);
    }
    static void TearDownTestSuite() {
        // Freed and set to null so that the next suite can allocate its own.
        delete treeDir;
        treeDir = nullptr;
    }

    void SetUp() override {
        ResetHeadlessGame();
        SetProgramDirectory(*treeDir);
        Options.soundSystem = 2;
        // ResetHeadlessGame leaves a graphics device behind; it is given up here before StartUp
        // runs.
        ReleaseGraphics();
        ASSERT_TRUE(StartUp());
        LoadFont();
        // ReadRow skips pure black and nothing else, so whatever start-up may have drawn has to go
        // before a test looks at the screen.
        ClearScreen();
    }
    void TearDown() override {
        // Box images are loaded by a few tests only, so this call must do no harm when there are
        // none. Both releases come before ShutDown, and the count below then covers the fixture's
        // textures as well as the game's.
        ReleaseBoxImages();
        ReleaseFont();
        ShutDown();
        EXPECT_EQ(LiveTextureCount(), 0);
    }

    static std::string* treeDir;
};
std::string* LetteringTest::treeDir = nullptr;

using TextTest = LetteringTest;

TEST_F(TextTest, DrawTextRevealsAndAdvancesByTheGlyphRules) {
    // Letters and digits advance by their width plus 1, punctuation by its width alone. In the
    // first case 5 ms at 2 ms per character reveals 2 characters; H is 5 wide and e is 6, so the
    // advance is 5 + 1 + 6 + 1 = 13 and DrawText returns 20 + 13 = 33. Characters without a
    // picture still use up reveal time, as "a,bc" shows: after two characters only the a is
    // visible.
    const struct {
        const char* what;
        std::string text;
        std::int32_t msPerChar, elapsed;
        std::string drawn;
        int advance;
        bool fullyShown;
    } cases[] = {
        {"2 ms per character, elapsed 5: two letters", "Hello", 2, 5, "He", W('H') + 1 + W('e') + 1, false},
        {"elapsed 9 reveals trunc(4.5)", "Hello", 2, 9, "Hell", W('H') + W('e') + 2 * W('l') + 4, false},
        {"elapsed 10: all five", "Hello", 2, 10, "Hello", W('H') + W('e') + 2 * W('l') + W('o') + 5, true},
        {"elapsed 0: nothing yet", "Hello", 2, 0, "", 0, false},
        {"a negative elapsed draws all", "Hello", 2, -1, "Hello", W('H') + W('e') + 2 * W('l') + W('o') + 5, true},
        {"SHOW_ALL draws all", "Hello", SHOW_ALL, 0, "Hello", W('H') + W('e') + 2 * W('l') + W('o') + 5, true},
        {"a space advances by SpaceWidth", "a b", SHOW_ALL, 0, "ab", W('a') + 1 + W('K') + W('b') + 1, true},
        {"comma and exclamation take no room", "a,b!", SHOW_ALL, 0, "ab", W('a') + 1 + W('b') + 1, true},
        {"a byte above 127 takes no room", "a\xE9z", SHOW_ALL, 0, "az", W('a') + 1 + W('z') + 1, true},
        {"punctuation advances by its width alone", "a.b?c:", SHOW_ALL, 0, "a.b?c:",
         W('a') + 1 + W('.') + W('b') + 1 + W('?') + W('c') + 1 + W(':'), true},
        {"capitals, small letters and digits are distinct glyphs", "Kk09", SHOW_ALL, 0, "Kk09",
         W('K') + W('k') + W('0') + W('9') + 4, true},
        {"a skipped character counts toward the reveal", "a,bc", 2, 4, "a", W('a') + 1, false},
        {"empty text", "", 2, 5, "", 0, true},
    };
    constexpr int x0 = 20, y0 = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearScreen();
        // Preset to the opposite of what is expected, so a DrawText that forgets to set the flag
        // fails.
        TextFullyShown = !c.fullyShown;
        EXPECT_EQ(DrawText(c.text, x0, y0, c.msPerChar, c.elapsed), x0 + c.advance);
        EXPECT_EQ(TextFullyShown, c.fullyShown);
        // Read from the left edge, not from x0, so anything drawn too far left is caught too.
        EXPECT_EQ(ReadRow(Font(), 0, y0), c.drawn);
        if (!c.drawn.empty()) {
            // Pins the first glyph's left edge to x0. The cases that draw nothing are left out, as
            // the pixel at x0 is black there.
            EXPECT_EQ(Pixel(x0 - 1, y0), Black);
            EXPECT_NE(Pixel(x0, y0), Black);
        }
    }
}

// A line revealed over a picture, call after call, as the Wizard's speech draws it:
// the backing darkens the picture once behind each revealed glyph and its margin.
TEST_F(TextTest, ABackedLineDarkensThePictureOnceBehindEachRevealedGlyph) {
    constexpr int x0 = 40, y0 = 100, Margin = 3;
    const std::uint32_t picture = Grey(200);
    // Paints a band of plain grey, wider than the backing on all sides, so that darkening and its
    // limits can be told from the untouched picture.
    for (int y = y0 - 10; y < y0 + 20; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) SetPixel(x, y, picture);
    }
    const std::string text = "ab c";
    // a is 2 wide and b is 3, so ab = 2 + 1 + 3 + 1 = 7.
    const int ab = W('a') + 1 + W('b') + 1;
    std::uint32_t backing = 0;
    // At 3 ms per character nothing shows for 0 to 2, a for 3 to 5, and a and b at 6. The screen
    // is deliberately not cleared between calls: darkening the same spot twice would change its
    // colour.
    for (int elapsed = 0; elapsed <= 6; ++elapsed) {
        SCOPED_TRACE(elapsed);
        DrawTextOnBacking(text, x0, y0, 3, elapsed);
        if (elapsed < 3) {
            EXPECT_EQ(Pixel(x0, y0 - 1), picture) << "nothing is revealed yet";
            continue;
        }
        // The first backing pixel seen becomes the reference for later calls; 0 means none has
        // been taken yet. Row y0 - 1 lies in the margin above the glyph, so the letter itself is
        // not sampled.
        if (backing == 0) backing = Pixel(x0, y0 - 1);
        EXPECT_LT(backing & 0xFF, picture & 0xFF);
        EXPECT_NE(backing, Black) << "translucent";
        // The revealed glyphs' pieces, one layer deep however often the line is drawn.
        for (int x = x0 - Margin; x < x0 + (elapsed == 6 ? ab : W('a') + 1); ++x) {
            // With only a revealed the columns run from 37 to 42, with b as well from 37 to 46.
            // The two rows checked, 97 and 108, are the first and last of the backing: 6 pixels of
            // glyph with 3 above and 3 below.
            EXPECT_EQ(Pixel(x, y0 - Margin), backing) << x;
            EXPECT_EQ(Pixel(x, y0 + GlyphHeight + Margin - 1), backing) << x;
        }
        EXPECT_EQ(Pixel(x0 - Margin - 1, y0), picture);
        EXPECT_EQ(Pixel(x0, y0 - Margin - 1), picture);
        // Column 47, where the space begins, is still the plain picture. The right-hand margin is
        // therefore held back until the line is complete.
        EXPECT_EQ(Pixel(x0 + ab, y0 - 1), picture) << "the space is not revealed yet";
    }
    auto glyphGrey = [](char c) {
        for (const Glyph& g : Font()) {
            if (g.c == c) return Grey(g.grey);
        }
        return Black;
    };
    EXPECT_EQ(Pixel(x0, y0), glyphGrey('a')) << "the glyphs lie on their backing";
    EXPECT_EQ(Pixel(x0 + W('a') + 1, y0), glyphGrey('b'));

    // The whole line at once: the end gets its margin too.
    ClearScreen();
    DrawTextOnBacking(text, x0, y0, SHOW_ALL, 0);
    // With a space of 11 and c at 4 wide, end = 40 + 7 + 11 + 4 + 1 = 63, so the closing margin
    // covers columns 63 to 65.
    const int end = x0 + ab + W('K') + W('c') + 1;
    EXPECT_EQ(Pixel(end - 1, y0 - 1), Pixel(end + Margin - 1, y0 - 1));
    EXPECT_EQ(ReadRow(Font(), x0, y0), "abc");
}

TEST_F(TextTest, SpaceWidthIsTheCapitalK) { EXPECT_EQ(SpaceWidth, W('K')); }

TEST_F(TextTest, TextTakesTheTint) {
    SetTintColour(0, 177, 230);
    DrawText("Zz", 10, 10, SHOW_ALL, 0);
    RestoreTint();
    // The expected levels are scaled by the same tint: Z has grey 210, which becomes 0 in red,
    // about 145.8 in green and 189.4 in blue.
    EXPECT_EQ(ReadRow(Font(), 0, 10, 0, 177, 230), "Zz");
}

TEST_F(TextTest, TheFontLoadsOnceAndReleasesWhole) {
    const int loaded = LiveTextureCount();
    LoadFont();
    EXPECT_EQ(LiveTextureCount(), loaded);
    ReleaseFont();
    // 26 capitals, 26 small letters, 10 digits and 3 punctuation marks make 65 textures.
    EXPECT_EQ(LiveTextureCount(), loaded - 65);
    EXPECT_EQ(SpaceWidth, 0);
    // Without a font the widths are 0 but the one-pixel gap of each letter remains: 10 + 2 = 12.
    EXPECT_EQ(DrawText("Hi", 10, 10, SHOW_ALL, 0), 12);
    EXPECT_EQ(ReadRow(Font(), 0, 10), "");
    LoadFont();
    EXPECT_EQ(LiveTextureCount(), loaded);
}

// Takes a digit character; anything else would index outside the ten pictures.
int DigitWidth(char c) { return Digits()[static_cast<std::size_t>(c - '0')].width; }

TEST_F(TextTest, DrawNumberPlacesEachDigitByItsWidthPlusOne) {
    const struct {
        std::int32_t value;
        std::string shown;
    } cases[] = {{0, "0"}, {7, "7"}, {2048, "2048"}, {1000000, "1000000"}, {-5, ""}};
    // A negative value draws nothing at all, not even its digits, so the loop over shown has no
    // positions to check in that case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ClearScreen();
        DrawNumber(c.value, 30, 40);
        EXPECT_EQ(ReadRow(Digits(), 0, 40), c.shown);
        // Follows the expected pen position. For 2048 the digits are 6, 4, 5 and 6 wide, so they
        // start at 30, 37, 42 and 48.
        int x = 30;
        for (char digit : c.shown) {
            EXPECT_EQ(Pixel(x - 1, 40), Black) << "before " << digit;
            EXPECT_EQ(Pixel(x, 40), Grey(Digits()[static_cast<std::size_t>(digit - '0')].grey)) << digit;
            x += DigitWidth(digit) + 1;
        }
    }
}

TEST_F(TextTest, KeyTextCentreXHalvesWhatIsLeftOfTheScreen) {
    const int a = KeyA.width + 1, b = KeyB.width + 1, space = KeyK.width;
    // Upper and lower case share one picture, and characters such as 1 and ! take no room in key
    // text. For "ab" the advances are 6 and 8, which gives (640 - 14) / 2 = 313.
    const struct {
        std::string text;
        std::int32_t x;
    } cases[] = {
        {"", 320},
        {"ab", (640 - a - b) / 2},
        {"AB", (640 - a - b) / 2},
        {"a b", (640 - a - space - b) / 2},
        {"a1!b", (640 - a - b) / 2},
        {"'.-", (640 - (KeyApostrophe.width + 1) - (KeyFullStop.width + 1) - (KeyHyphen.width + 1)) / 2},
        // 106 letters and a space come to 645 pixels: -5 div 2 truncates to -2.
        {std::string(106, 'a') + " ", -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KeyTextCentreX(c.text), c.x);
    }
}

TEST_F(TextTest, DrawKeyTextScalesPicturesButAdvancesUnscaled) {
    DrawKeyText("aB b", 100, 200, 2.0f);
    // a covers 100 .. 109; B starts at 100 + 6 and covers 14 pixels over a's end.
    EXPECT_EQ(Pixel(100, 200), KeyA.colour);
    EXPECT_EQ(Pixel(105, 207), KeyA.colour);
    EXPECT_EQ(Pixel(106, 200), KeyB.colour);
    EXPECT_EQ(Pixel(119, 207), KeyB.colour);
    // The space moves on by the K key's unscaled width: b at 106 + 8 + 9.
    EXPECT_EQ(Pixel(120, 200), Black);
    EXPECT_EQ(Pixel(123, 200), KeyB.colour);
    EXPECT_EQ(Pixel(136, 207), KeyB.colour);
    EXPECT_EQ(Pixel(137, 200), Black);
    // Key pictures are 4 high, so at scale 2 they cover rows 200 to 207 and row 208 stays black.
    EXPECT_EQ(Pixel(100, 208), Black);
}

// Labels with numbers: digits from the counts' pictures, the rest as DrawKeyText.
TEST_F(TextTest, DrawLabelLettersDigitsWithTheCountsPictures) {
    const int x0 = 100, y0 = 200;
    // The steps are 6 for the digit 1, 5 for the hyphen and 7 for the digit 2. With a at 6, the
    // space at 9 and b at 8 the label is 41 wide, and the ! adds nothing.
    const int one = DigitWidth('1') + 1, hyphen = KeyHyphen.width + 1, two = DigitWidth('2') + 1;
    EXPECT_EQ(DrawLabel("a1-2 b!", x0, y0), x0 + KeyA.width + 1 + one + hyphen + two + KeyK.width + KeyB.width + 1);
    // LabelWidth must agree with what DrawLabel advances, or a label centred by its width would
    // sit off centre.
    EXPECT_EQ(LabelWidth("a1-2 b!"), KeyA.width + 1 + one + hyphen + two + KeyK.width + KeyB.width + 1);
    int x = x0;
    EXPECT_EQ(Pixel(x, y0), KeyA.colour);
    x += KeyA.width + 1;
    EXPECT_EQ(Pixel(x, y0), Grey(Digits()[1].grey));
    x += one;
    EXPECT_EQ(Pixel(x, y0), KeyHyphen.colour);
    x += hyphen;
    EXPECT_EQ(Pixel(x, y0), Grey(Digits()[2].grey));
    x += two + KeyK.width;
    EXPECT_EQ(Pixel(x - 1, y0), Black) << "the space";
    EXPECT_EQ(Pixel(x, y0), KeyB.colour);
    EXPECT_EQ(LabelWidth(""), 0);
}

using PageFrameTest = LetteringTest;

// The frame's pieces at their places; a mirrored corner shows its mark at the far side.
void ExpectFramePieces() {
    // Most entries probe the first or last pixel of a piece, which fixes both position and size:
    // the 20 by 10 sign at 180, 10 ends at 199, 19. The corner is 10 by 8, so the lower ones fill
    // rows 422 to 429. Two black entries make sure that pieces are not stretched or repeated into
    // the gaps.
    const struct {
        const char* what;
        int x, y;
        std::uint32_t colour;
    } pieces[] = {
        {"sign", 180, 10, SignColour},
        {"sign end", 199, 19, SignColour},
        {"corner top-left", 20, 60, CornerMark},
        {"corner top-left body", 29, 67, CornerColour},
        {"corner top-right, mirrored", 559, 60, CornerMark},
        {"corner top-right body", 550, 67, CornerColour},
        {"corner bottom-left, hangs above 430", 20, 429, CornerMark},
        {"corner bottom-left top", 29, 422, CornerColour},
        {"corner bottom-right, mirrored both ways", 559, 429, CornerMark},
        {"corner bottom-right top", 550, 422, CornerColour},
        {"side 90 top", 90, 62, SideColour},
        {"side 210 top", 210, 62, SideColour},
        {"side 330 top", 330, 62, SideColour},
        {"side 430 top end", 441, 64, SideColour},
        {"side 90 bottom", 90, 425, SideColour},
        {"side 430 bottom", 430, 425, SideColour},
        {"upright 100 left", 25, 100, UpsideColour},
        {"upright 220 left", 25, 220, UpsideColour},
        {"upright 270 left end", 27, 281, UpsideColour},
        {"upright 100 right", 612, 100, UpsideColour},
        {"upright 270 right", 612, 270, UpsideColour},
        {"nothing between the pieces", 150, 62, Black},
        {"nothing below the bottom corner", 20, 430, Black},
    };
    for (const auto& p : pieces) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.what;
}

TEST_F(PageFrameTest, StoryFrameIsThePageFrameWithTheHeroAtItsFoot) {
    LoadBoxImages();
    DrawStoryFrame();
    ExpectFramePieces();
    EXPECT_EQ(Pixel(300, 370), HeroColour);
    // The hero picture is 8 by 8, so its last pixel is at 307, 377.
    EXPECT_EQ(Pixel(307, 377), HeroColour);
}

TEST_F(PageFrameTest, PageFrameLeavesOutTheHero) {
    LoadBoxImages();
    DrawPageFrame();
    ExpectFramePieces();
    EXPECT_EQ(Pixel(300, 370), Black);
}

TEST_F(PageFrameTest, BoxImagesLoadWithoutLeakingAndReleaseWhole) {
    const int before = LiveTextureCount();
    LoadBoxImages();
    // Four pictures make up the frame: sign, corner, side and upright.
    EXPECT_EQ(LiveTextureCount(), before + 4);
    LoadBoxImages();
    // Loading twice must leave the count unchanged; four more here would mean that the first set
    // was lost without being released.
    EXPECT_EQ(LiveTextureCount(), before + 4);
    ReleaseBoxImages();
    EXPECT_EQ(LiveTextureCount(), before);
    // Drawing after the release has to be harmless and leave the sign's place black.
    DrawStoryFrame();
    EXPECT_EQ(Pixel(180, 10), Black);
}

// The HUD over a level with no power-up: five lives, no shots, the clock shown.
class HudTest : public LetteringTest {
protected:
    void SetUp() override {
        // The base comes first because it resets the globals and starts the game; the values set
        // below would otherwise be overwritten.
        LetteringTest::SetUp();
        ClearLevel();
        Lives = 5;
        Hero.shots = 0;
        Hero.powerUpReady = 0;
        LevelFrame = 0;
        Options.showClock = 1;
    }

    // Starts left of the clock text and matches the font under a dark red tint, so a clock drawn
    // in another colour reads as '#'. Numbers reads untinted digits, at y 40 for the lives and y
    // 90 for the shots.
    static std::string Clock() { return ReadRow(Font(), 520, 250, 180, 0, 0); }
    static std::string Numbers(int y) { return ReadRow(Digits(), 580, y); }

    // One more second of play, then the per-frame draw.
    static void NextSecond() {
        // The clock is virtual, so a second passes without waiting. The false asks for the
        // per-frame draw, which refreshes parts of the HUD, as opposed to the full draw.
        AdvanceClock(1000);
        DrawHud(false);
    }
};

TEST_F(HudTest, FullDrawShowsEveryPieceAndPutsTheTintBack) {
    Level.powerUpKind = 1;
    DrawHud(true);
    // The hammer slot's 14 by 14 frame starts at 575, 170, so 588, 183 is its last corner. The
    // white border takes the tint as its colour, which is why the frames read as plain blue.
    const struct {
        const char* what;
        int x, y;
        std::uint32_t colour;
    } pieces[] = {
        {"lives icon", 515, 40, HeroColour},
        {"times sign of the lives", 555, 40, LetterXColour},
        {"ice", 520, 90, IceColour},
        {"times sign of the shots", 555, 90, LetterXColour},
        {"power-up label", 495, 140, SpowersColour},
        {"bridge, gray", 525, 175, BridgeGrayColour},
        {"bridge frame, blue", 520, 170, 0xFF0000B1},
        {"hammer, gray while not ready", 580, 175, HammerGrayColour},
        {"hammer frame, blue", 588, 183, 0xFF0000B1},
        {"clock label", 535, 220, TimeColour},
    };
    for (const auto& p : pieces) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.what;
    EXPECT_EQ(Numbers(40), "5");
    EXPECT_EQ(Numbers(90), "0");
    EXPECT_EQ(Clock(), "0:00");
    EXPECT_EQ(HudSeconds, 0);
    // Several pieces are drawn tinted. A tint left behind would colour whatever the game draws
    // next.
    EXPECT_EQ(Tint, White);
}

TEST_F(HudTest, ClockCountsSecondsAndShowsMinutesUnpadded) {
    DrawHud(true);
    // Set by hand to skip the first 58 seconds; DrawHud counts on from the value it finds.
    HudSeconds = 58;
    NextSecond();
    EXPECT_EQ(Clock(), "0:59");
    // One millisecond short of a second changes nothing; the single millisecond that follows
    // completes it and carries 59 over to 1:00.
    AdvanceClock(999);
    DrawHud(false);
    EXPECT_EQ(HudSeconds, 59);
    EXPECT_EQ(Clock(), "0:59");
    AdvanceClock(1);
    DrawHud(false);
    EXPECT_EQ(HudSeconds, 60);
    EXPECT_EQ(Clock(), "1:00");

    // Each shorter text after a longer one shows that the old one is erased.
    const struct {
        std::int32_t seconds;
        std::string shown;
    } cases[] = {{600, "10:00"}, {90, "1:30"}, {725, "12:05"}, {7, "0:07"}, {6000, "100:00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Starts one second early, so that the value under test is reached by counting and is
        // drawn by the per-frame path.
        HudSeconds = c.seconds - 1;
        NextSecond();
        EXPECT_EQ(Clock(), c.shown);
        EXPECT_EQ(Tint, White);
    }
}

TEST_F(HudTest, AFullDrawRestartsTheClock) {
    DrawHud(true);
    HudSeconds = 724;
    NextSecond();
    ASSERT_EQ(Clock(), "12:05");
    // These 700 ms must be forgotten by the full draw. Together with the 999 ms below they would
    // make 1699 ms, enough for a second, yet HudSeconds has to stay at 0.
    AdvanceClock(700);
    DrawHud(true);
    EXPECT_EQ(HudSeconds, 0);
    EXPECT_EQ(Clock(), "0:00");
    AdvanceClock(999);
    DrawHud(false);
    EXPECT_EQ(HudSeconds, 0);
}

TEST_F(HudTest, ClockCountsOnlyWhileTheHeroLivesAndShowsOnlyWhereItShould) {
    const struct {
        const char* what;
        bool showClock;
        bool heroDying;
        std::int32_t buttonCount;
        std::int32_t secondsAfter;
        bool labelDrawn;
        std::string shown;
    } cases[] = {
        {"counting and shown", true, false, 0, 3, true, "0:03"},
        {"clock off: counts but draws nothing", false, false, 0, 3, false, ""},
        {"hero dying: stands still", true, true, 0, 0, true, "0:00"},
        {"exit reached: counts but is no longer redrawn", true, false, ExitReachedButtonCount, 3, true, "0:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearScreen();
        Options.showClock = c.showClock;
        Level.heroDying = 0;
        Level.buttonCount = 0;
        DrawHud(true);
        // Set after the full draw, so that each case starts with the same complete HUD and only
        // the per-frame draws see the changed state.
        Level.heroDying = c.heroDying;
        Level.buttonCount = c.buttonCount;
        for (int i = 0; i < 3; ++i) NextSecond();
        EXPECT_EQ(HudSeconds, c.secondsAfter);
        EXPECT_EQ(Pixel(535, 220) == TimeColour, c.labelDrawn);
        // In the last case HudSeconds reaches 3 while the screen keeps 0:00, which shows that
        // counting and drawing are decided separately.
        EXPECT_EQ(Clock(), c.shown);
    }
}

TEST_F(HudTest, NumbersAreRedrawnOnlyWhenAShownValueChangesOrASecondPasses) {
    DrawHud(true);
    // Marks where the erase rectangles lie: a frame without change leaves them.
    SetPixel(630, 110, White);
    // The first mark lies in the area erased for the numbers, the second in the one erased for the
    // clock. White pixels there survive until a redraw wipes them.
    SetPixel(630, 280, White);
    AdvanceClock(500);
    DrawHud(false);
    EXPECT_EQ(Pixel(630, 110), White);
    EXPECT_EQ(Pixel(630, 280), White);

    // A changed shot count redraws at once, and it erases the clock's area as well as its own, so
    // both marks vanish together.
    Hero.shots = 12;
    DrawHud(false);
    EXPECT_EQ(Numbers(90), "12");
    EXPECT_EQ(Pixel(630, 110), Black);
    EXPECT_EQ(Pixel(630, 280), Black);

    // Lives alone are no reason to redraw; the next second brings them up to date.
    Lives = 4;
    DrawHud(false);
    EXPECT_EQ(Numbers(40), "5");
    // Together with the 500 ms above this completes a second, which triggers the redraw that picks
    // up the new number of lives.
    AdvanceClock(500);
    DrawHud(false);
    EXPECT_EQ(Numbers(40), "4");
    EXPECT_EQ(Numbers(90), "12");
}

TEST_F(HudTest, PowerUpSlotShowsReadinessByPictureAndFrameColour) {
    constexpr std::uint32_t Blue = 0xFF0000B1;
    // Kind 1 selects the hammer and kind 0 the bridge. With kind 2 neither slot reacts, even
    // though the ready flag is set.
    const struct {
        const char* what;
        std::int32_t kind;
        std::uint8_t ready;
        std::uint32_t bridge, bridgeFrame, hammer, hammerFrame;
    } cases[] = {
        {"hammer ready", 1, 1, BridgeGrayColour, Blue, HammerColour, White},
        {"hammer not ready", 1, 0, BridgeGrayColour, Blue, HammerGrayColour, Blue},
        {"bridge ready", 0, 1, BridgeColour, White, HammerGrayColour, Blue},
        {"no power-up on the level", 2, 1, BridgeGrayColour, Blue, HammerGrayColour, Blue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Level.powerUpKind = c.kind;
        Hero.powerUpReady = 0;
        DrawHud(true);
        // Changed between the full draw and the per-frame draw, so the slot has to notice
        // readiness by itself.
        Hero.powerUpReady = c.ready;
        DrawHud(false);
        EXPECT_EQ(Pixel(525, 175), c.bridge);
        EXPECT_EQ(Pixel(520, 170), c.bridgeFrame);
        EXPECT_EQ(Pixel(580, 175), c.hammer);
        EXPECT_EQ(Pixel(575, 170), c.hammerFrame);
        EXPECT_EQ(Tint, White);
    }
}

TEST_F(HudTest, SlotBlinksWhileOneHeartIsMissing) {
    const struct {
        std::int32_t kind;
        int x;
        std::uint32_t picture;
    } slots[] = {{1, 575, HammerColour}, {0, 520, BridgeColour}};
    for (const auto& s : slots) {
        SCOPED_TRACE(s.kind);
        ClearLevel();
        Level.powerUpKind = s.kind;
        // Two hearts of three taken is the one-missing state in which the slot blinks.
        Level.powerUpHearts = 3;
        Level.heartsTaken = 2;
        Hero.powerUpReady = 0;
        DrawHud(true);
        // The game's own frame counter is the loop variable, because DrawHud takes the blink phase
        // from it.
        for (LevelFrame = 0; LevelFrame < 32; ++LevelFrame) {
            DrawHud(false);
            // Eight frames on, eight off: the picture shows in frames 0 to 7 and 16 to 23 and is
            // black in 8 to 15 and 24 to 31.
            const bool on = (LevelFrame / 8) % 2 == 0;
            ASSERT_EQ(Pixel(s.x + 5, 175), on ? s.picture : Black) << LevelFrame;
            ASSERT_EQ(Pixel(s.x + SlotPicture - 1, 170 + SlotPicture - 1), on ? s.picture : Black) << LevelFrame;
            // The frame stays white in both phases; only the picture inside it blinks.
            ASSERT_EQ(Pixel(s.x, 170), White) << LevelFrame;
        }

        // The third heart makes the power-up ready: it shows steadily.
        Level.heartsTaken = 3;
        Hero.powerUpReady = 1;
        // Frames 8 to 15 are the dark half of the blink, so seeing the picture throughout proves
        // that the blinking has stopped.
        for (LevelFrame = 8; LevelFrame < 16; ++LevelFrame) {
            DrawHud(false);
            ASSERT_EQ(Pixel(s.x + 5, 175), s.picture) << LevelFrame;
        }
    }
}

TEST(LevelLabel, NamesTheFloorAndLevelOfATowerLevelAndTheBossFloorAlone) {
    // The label comes from the file name alone, as the folder named zindle-11-1 shows. One leading
    // zero is dropped, so level03-4.map gives 3-4, and floor 11 gives its number without a level.
    // Names with a missing number, letters in place of digits, three floor digits or another
    // extension give an empty label.
    const struct {
        const char* path;
        const char* label;
    } cases[] = {
        {"/games/zindle/maps/level01-2.map", "1-2"}, {"level10-5.map", "10-5"}, {"level5-1.map", "5-1"},
        {"/zindle-11-1/maps/level03-4.map", "3-4"},  {"level11-1.map", "11"},   {"lesson1.map", ""},
        {"BossBackup.map", ""},                      {"level01-.map", ""},      {"level-1.map", ""},
        {"level01-2.mapx", ""},                      {"levelab-1.map", ""},     {"level001-1.map", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelLabel(c.path), c.label) << c.path;
}

// Under the clock, outside the tutorial: the floor and level centred on x 565 in the
// counts' digits; the "Floor" picture centred above them.
TEST_F(HudTest, TheFullDrawShowsTheFloorAndLevelBelowTheClock) {
    const int one = DigitWidth('1') + 1, hyphen = KeyHyphen.width + 1, two = DigitWidth('2') + 1;
    // The steps are 6, 5 and 7 pixels, so 1-2 is 18 wide and starts at 565 - 9 = 556, while 11 is
    // 12 wide and starts at 559.
    const struct {
        const char* level;
        std::int32_t mode;
        int left;  // where the label starts; 0 for none
        std::uint32_t first;
    } cases[] = {
        {"level01-2.map", ModePlay, 565 - (one + hyphen + two) / 2, Grey(Digits()[1].grey)},
        {"level11-1.map", ModePlay, 565 - 2 * one / 2, Grey(Digits()[1].grey)},
        {"level01-2.map", ModeTutorial, 0, Black},
        {"lesson2.map", ModePlay, 0, Black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ClearScreen();
        LevelPath = std::string("/zindle/maps/") + c.level;
        GameMode = c.mode;
        DrawHud(true);
        bool drawn = false;
        // Scans the whole area below the clock, so a label drawn in the wrong place is noticed
        // even in the cases that expect none.
        for (int y = 300; y < 360; ++y) {
            for (int x = 480; x < 640; ++x) drawn = drawn || Pixel(x, y) != Black;
        }
        EXPECT_EQ(drawn, c.left != 0);
        if (c.left == 0) continue;
        // The Floor picture is 10 wide, so centred on 565 it covers columns 560 to 569, with black
        // on either side.
        EXPECT_EQ(Pixel(560 - 1, 305), Black);
        EXPECT_EQ(Pixel(560, 305), FloorColour);
        EXPECT_EQ(Pixel(569, 305), FloorColour);
        EXPECT_EQ(Pixel(570, 305), Black);
        EXPECT_EQ(Pixel(c.left - 1, 332), Black);
        EXPECT_EQ(Pixel(c.left, 332), c.first);
        if (std::string(c.level) == "level01-2.map") {
            EXPECT_EQ(Pixel(c.left + one, 332), KeyHyphen.colour);
            EXPECT_EQ(Pixel(c.left + one + hyphen, 332), Grey(Digits()[2].grey));
        }
        EXPECT_EQ(Clock(), "0:00");
        EXPECT_EQ(Tint, White);
    }
}

TEST_F(HudTest, DuringTheFadeInOnlyTheTintCallsMakePiecesOpaque) {
    Level.powerUpKind = 1;
    // Set before the full draw, so drawing starts out faded and turns opaque at the first piece
    // that sets a tint.
    SetTintAlpha(30);
    DrawHud(true);
    // The lives icon is drawn before any tint call, faded over black.
    const std::uint32_t icon = Pixel(515, 40);
    EXPECT_NE(icon, HeroColour);
    EXPECT_NE(icon, Black);
    // The slot frames and everything after them are drawn opaque.
    EXPECT_EQ(Pixel(520, 170), 0xFF0000B1);
    EXPECT_EQ(Clock(), "0:00");
    EXPECT_EQ(Tint, White);
    // The HUD puts back the tint colour but leaves the fade level alone, so a fade-in in progress
    // can carry on from 30.
    EXPECT_EQ(TintAlpha, 30);
}

}  // namespace
