// screen_content_test.cpp - the screens' pictures of the built game tree, loaded as
// the game loads them and measured against the layouts that draw them: the title,
// the options screen, the text pages, the letter font, the key pictures and the HUD.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pictures/screen_canvas.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/message_page.h"

namespace {

const std::string GameDir = std::string(ZINDLE_GAME_DIR) + "/";

// A picture as the game sees it (LoadTexture's size) with its pixels for measuring.
struct Picture {
    int width = 0;
    int height = 0;
    PixelImage pixels;

    std::uint32_t At(int x, int y) const {
        return pixels.pixels[static_cast<size_t>(y) * width + x];
    }
    bool Opaque(int x, int y) const { return !IsTransparent(At(x, y)); }
};

// The format a file's first bytes show, for comparison with its extension.
std::string Format(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[4] = {};
    in.read(reinterpret_cast<char*>(head), 4);
    if (head[0] == 0x89 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G') return ".png";
    if (head[0] == 0xFF && head[1] == 0xD8) return ".jpg";
    if (head[0] == 'B' && head[1] == 'M') return ".bmp";
    return "unknown";
}

std::optional<Picture> Load(const std::string& relative) {
    const std::string path = GameDir + relative;
    const std::string extension = relative.substr(relative.rfind('.'));
    EXPECT_EQ(Format(path), extension) << relative;
    Texture texture = LoadTexture(path);
    if (texture.handle == nullptr) {
        ADD_FAILURE() << relative << " does not load";
        return std::nullopt;
    }
    Picture picture{texture.width, texture.height, PixelImage()};
    ReleaseTexture(texture);
    auto pixels = DecodeImageFile(path);
    if (!pixels) {
        ADD_FAILURE() << relative << " does not decode";
        return std::nullopt;
    }
    picture.pixels = std::move(*pixels);
    return picture;
}

int Width(const std::string& relative) {
    auto p = Load(relative);
    return p ? p->width : 0;
}

// Mean luminance (0 .. 255) of the opaque pixels; -1 for a picture without any.
double MeanLuminance(const Picture& p) {
    double sum = 0;
    int count = 0;
    for (std::uint32_t px : p.pixels.pixels) {
        if (IsTransparent(px)) continue;
        sum += Luminance(Unpack(px));
        ++count;
    }
    return count == 0 ? -1 : sum / count;
}

// Glyph file of the letter font for a character, empty for one it does not have.
std::string GlyphPath(char c) {
    if (c >= 'A' && c <= 'Z') return std::string("font/") + c + ".png";
    if (c >= 'a' && c <= 'z')
        return std::string("font/lcase/") + static_cast<char>(c - 'a' + 'A') + ".png";
    if (c >= '0' && c <= '9') return std::string("font/") + c + ".png";
    if (c == '.') return "font/period.png";
    if (c == '?') return "font/question.png";
    if (c == ':') return "font/colon.png";
    return {};
}

// The x after DrawText of a whole line: letters and digits advance by width + 1,
// the three marks by their width, a space by the K, anything else not at all.
int TextEnd(const std::string& text, int x) {
    static std::map<std::string, int> widths;
    auto width = [&](const std::string& path) {
        auto it = widths.find(path);
        if (it == widths.end()) it = widths.emplace(path, Width(path)).first;
        return it->second;
    };
    for (char c : text) {
        if (c == ' ')
            x += width("font/K.png");
        else if (c == '.' || c == ':' || c == '?')
            x += width(GlyphPath(c));
        else if (!GlyphPath(c).empty())
            x += width(GlyphPath(c)) + 1;
    }
    return x;
}

// The advance of DrawKeyText at scale 1: each key picture's width + 1, a space the K's.
int KeyTextWidth(const std::string& text) {
    int x = 0;
    for (char c : text) {
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == ' ')
            x += Width("gfx/k.png");
        else if (lower >= 'a' && lower <= 'z')
            x += Width(std::string("gfx/") + lower + ".png") + 1;
    }
    return x;
}

struct SizeCase {
    const char* path;
    int minWidth, maxWidth, minHeight, maxHeight;
};

// Each picture the screens draw, with the size its place on the screen allows.
const SizeCase Sizes[] = {
    // Title: the full picture, the backdrop that erases the menu and the scene every
    // frame, the logo over the brick band, the scene's cast on cells of 32.
    {"gfx/title.jpg", 640, 640, 480, 480},
    {"gfx/scroll.jpg", 230, 230, 275, 275},
    {"gfx/zindletrans.png", 416, 416, 129, 150},
    {"gfx/zidiziriva.png", 372, 372, 20, 45},
    {"gfx/startgame.png", 60, 200, 20, 48},
    {"gfx/options.png", 40, 150, 20, 48},
    {"gfx/credits.png", 40, 140, 20, 48},
    {"gfx/exit.png", 20, 110, 20, 48},
    {"gfx/skullAwake1.png", 32, 32, 32, 32},
    {"gfx/skullAwake2.png", 32, 32, 32, 32},
    {"gfx/evilawake.png", 32, 32, 32, 32},
    {"gfx/evilsleep.png", 32, 32, 32, 32},
    {"gfx/project.png", 32, 32, 32, 32},
    // Options: a title swaying about the centre, labels in rows 45 and 40 apart, the
    // note at the foot of the screen, bubbles that vanish 32 pixels above the top.
    {"gfx/optionsScrn.png", 240, 240, 30, 64},
    {"gfx/presskey.png", 40, 380, 14, 38},
    {"gfx/on.png", 10, 48, 12, 40},
    {"gfx/off.png", 10, 48, 12, 40},
    {"gfx/slash.png", 4, 28, 12, 40},
    {"gfx/directx.png", 20, 128, 12, 40},
    {"gfx/fmod.png", 20, 88, 12, 40},
    {"gfx/mute.png", 20, 108, 12, 40},
    {"gfx/menuLives.png", 20, 200, 14, 44},
    {"gfx/menuSound.png", 20, 200, 14, 44},
    {"gfx/menuFullscreen.png", 20, 200, 14, 44},
    {"gfx/menuClock.png", 20, 200, 14, 44},
    {"gfx/speed.png", 20, 200, 14, 44},
    {"gfx/menuBgsong.png", 20, 200, 14, 44},
    {"gfx/menuSoundfx.png", 20, 200, 14, 44},
    {"gfx/menuControls.png", 20, 200, 14, 44},
    {"gfx/menuExit.png", 20, 200, 14, 44},
    {"gfx/up.png", 20, 220, 14, 39},
    {"gfx/down.png", 20, 220, 14, 39},
    {"gfx/left.png", 20, 220, 14, 39},
    {"gfx/right.png", 20, 220, 14, 39},
    {"gfx/shoot.png", 20, 220, 14, 39},
    {"gfx/turbo.png", 20, 220, 14, 39},
    {"gfx/fullscreen_warning.png", 100, 540, 8, 20},
    {"gfx/bubble1.png", 8, 32, 8, 32},
    {"gfx/bubble2.png", 8, 32, 8, 32},
    {"gfx/bubble3.png", 8, 32, 8, 32},
    // Text pages: the frame's pieces join at the places the page draws them.
    {"gfx/zindlesign.png", 280, 280, 40, 62},
    {"gfx/boxcorner.png", 70, 70, 40, 40},
    {"gfx/boxside.png", 120, 120, 3, 8},
    {"gfx/boxupside.png", 3, 8, 120, 120},
    {"gfx/hint1.png", 440, 440, 100, 100},
    {"gfx/hint2.png", 565, 565, 100, 100},
    {"gfx/hint3.png", 565, 565, 100, 100},
    {"gfx/vosk.png", 146, 146, 60, 190},
    // HUD, right of x 495: one cell per icon; the black square erases one cell.
    {"gfx/black.png", 32, 32, 32, 32},
    {"gfx/square.png", 32, 32, 32, 32},
    {"gfx/ice.png", 32, 32, 32, 32},
    {"gfx/hammer.png", 32, 32, 32, 32},
    {"gfx/hammer_gray.png", 32, 32, 32, 32},
    {"gfx/bridge.png", 32, 32, 32, 32},
    {"gfx/bridge_gray.png", 32, 32, 32, 32},
    {"gfx/spowers.png", 40, 145, 10, 30},
    {"gfx/time.png", 20, 105, 10, 30},
    {"gfx/floor.png", 20, 145, 10, 30},
    {"gfx/letterx.png", 6, 30, 6, 32},
};

TEST(ScreenPictures, EachLoadsInItsFormatAtASizeItsLayoutAllows) {
    for (const SizeCase& c : Sizes) {
        SCOPED_TRACE(c.path);
        auto p = Load(c.path);
        if (!p) continue;
        EXPECT_GE(p->width, c.minWidth);
        EXPECT_LE(p->width, c.maxWidth);
        EXPECT_GE(p->height, c.minHeight);
        EXPECT_LE(p->height, c.maxHeight);
    }
    EXPECT_EQ(LiveTextureCount(), 0);
}

TEST(ScreenPictures, TitleIsANightSceneNotAFill) {
    auto title = Load("gfx/title.jpg");
    ASSERT_TRUE(title);
    std::map<std::uint32_t, int> colours;
    double darkest = 255, brightest = 0;
    for (std::uint32_t p : title->pixels.pixels) {
        ++colours[p];
        darkest = std::min(darkest, Luminance(Unpack(p)));
        brightest = std::max(brightest, Luminance(Unpack(p)));
    }
    EXPECT_GT(colours.size(), 2000u);
    EXPECT_LT(darkest, 30);     // the night
    EXPECT_GT(brightest, 200);  // the moon and the lit windows
    // Darker overhead than at the horizon, as a night sky is.
    double top = 0, low = 0;
    for (int x = 600; x < 640; ++x) {
        top += Luminance(Unpack(title->At(x, 2)));
        low += Luminance(Unpack(title->At(x, 300)));
    }
    EXPECT_LT(top, low);
}

TEST(ScreenPictures, BlackSquareIsOpaqueBlack) {
    // Stretched over areas to clear them: a colour-keyed or grey pixel would leave
    // traces on every screen.
    auto black = Load("gfx/black.png");
    ASSERT_TRUE(black);
    for (std::uint32_t p : black->pixels.pixels)
        ASSERT_EQ(p, 0xFF000000u);
}

TEST(TitleLayout, ChosenItemPulsesInsideTheScrollAndAboveTheScene) {
    // The chosen item is drawn at up to 1.1 times its size about its centre line,
    // top edge kept; the scroll (x 330 .. 560) is all that erases it.
    struct Item {
        const char* path;
        int x, y;
    };
    const Item items[] = {{"gfx/startgame.png", 360, 200},
                          {"gfx/options.png", 390, 250},
                          {"gfx/credits.png", 400, 300},
                          {"gfx/exit.png", 425, 350}};
    for (const Item& item : items) {
        SCOPED_TRACE(item.path);
        auto p = Load(item.path);
        ASSERT_TRUE(p);
        const int grown = static_cast<int>(1.1f * p->width);
        const int left = item.x + p->width / 2 - grown / 2;
        EXPECT_GE(left, 335);
        EXPECT_LE(left + grown, 555);
        EXPECT_LE(item.y + static_cast<int>(1.1f * p->height), 408);
    }
}

TEST(OptionsLayout, ValuesSitBetweenTheirSeparators) {
    // directx at 250, a separator at 380, fmod at 410, a separator at 500, mute at
    // 530; on at 250, separator 300, off 330; Normal at 250 and Turbo at 410 in key
    // lettering around the separator at 380.
    EXPECT_LE(250 + Width("gfx/directx.png"), 380);
    EXPECT_LE(410 + Width("gfx/fmod.png"), 500);
    EXPECT_LE(530 + Width("gfx/mute.png"), 640);
    EXPECT_LE(250 + Width("gfx/on.png"), 300);
    EXPECT_LE(300 + Width("gfx/slash.png"), 330);
    EXPECT_LE(250 + KeyTextWidth("Normal"), 380);
    EXPECT_LE(410 + KeyTextWidth("Turbo"), 640);
    // Two digits of the song and sound tests, at 250 and 273.
    for (char d = '0'; d <= '9'; ++d)
        EXPECT_LE(Width(std::string("gfx/") + d + ".png"), 22) << d;
}

TEST(TextLayout, LongestLinesStayInsideThePageFrame) {
    // The frame's right side stands at x 612; the lines are typed from their x.
    struct Line {
        const char* text;
        int x;
    };
    const Line lines[] = {
        {"of the ancients. You will find the", 50}, {"You draw closer and closer to the", 50},
        {"feel strangely cold. Something is", 50},  {"You are on the way. Have courage", 50},
        {"final floor! The enchanted sword", 50},   {"Good luck WWWWWWWWWWWW...", 70},
        {"of legend and give it to him.", 70},      {"Type your name and press enter", 70},
        {"Name already taken. Try another.", 70},   {"By the way... If you smash", 90},
        {"Great. Now I will show you", 90},         {"Go ahead and beat the level.", 90},
        {" (press any key to continue)", 50},
    };
    for (const Line& line : lines)
        EXPECT_LE(TextEnd(line.text, line.x), 610) << line.text;
}

TEST(TextLayout, NameEntryLettersFitTheErasedCell) {
    // A typed letter is erased with a 30 x 30 rectangle at the cursor.
    for (char c = 'A'; c <= 'Z'; ++c) {
        for (const char letter : {c, static_cast<char>(c - 'A' + 'a')}) {
            auto glyph = Load(GlyphPath(letter));
            ASSERT_TRUE(glyph);
            EXPECT_LE(glyph->width, 30) << letter;
            EXPECT_LE(glyph->height, 30) << letter;
        }
    }
}

TEST(LetterFont, HasEveryGlyphAtOneHeightAndAnEighteenPixelK) {
    std::vector<std::string> paths;
    for (char c = 'A'; c <= 'Z'; ++c)
        paths.push_back(GlyphPath(c));
    for (char c = 'a'; c <= 'z'; ++c)
        paths.push_back(GlyphPath(c));
    for (char c = '0'; c <= '9'; ++c)
        paths.push_back(GlyphPath(c));
    paths.insert(paths.end(), {"font/period.png", "font/question.png", "font/colon.png"});
    ASSERT_EQ(paths.size(), 65u);
    int height = -1;
    for (const std::string& path : paths) {
        auto glyph = Load(path);
        ASSERT_TRUE(glyph) << path;
        if (height < 0) height = glyph->height;
        EXPECT_EQ(glyph->height, height) << path << ": glyphs share a baseline only at one height";
    }
    EXPECT_GE(height, 26);
    EXPECT_LE(height, 30);
    EXPECT_EQ(Width("font/K.png"), 18);
}

TEST(LetterFont, TheMessageBoxMarksShareTheLettersHeightAndHaveInk) {
    const auto letter = Load("font/A.png");
    ASSERT_TRUE(letter);
    for (const MessageMark& mark : MessageMarks) {
        auto picture = Load(std::string("font/") + mark.file);
        ASSERT_TRUE(picture) << mark.c;
        EXPECT_EQ(picture->height, letter->height) << mark.c;
        EXPECT_GE(MeanLuminance(*picture), 0) << mark.c << " has no ink left after the cut to the letters' rows";
    }
}

TEST(KeyPictures, EveryNamedKeyHasOneThatFitsARow) {
    int named = 0;
    for (int code = 0; code < NamedKeyCodeCount; ++code) {
        const std::string name(KeyName(code));
        if (name.empty()) continue;
        ++named;
        auto p = Load("gfx/" + name + ".png");
        ASSERT_TRUE(p) << code;
        EXPECT_LE(p->height, 36) << name << ": the control rows are 40 apart";
        EXPECT_LE(p->width, 380) << name << ": drawn from x 250";
    }
    EXPECT_EQ(named, 84);
    // The tutorial's table puts the next label 100 pixels after a key's picture.
    for (const char* key : {"uparrow", "downarrow", "leftarrow", "rightarrow", "space", "r"})
        EXPECT_LE(Width(std::string("gfx/") + key + ".png"), 96) << key;
}

// Where a picture's ink lies, as fractions of its height.
struct Ink {
    double top = 1, bottom = 0;
    int width = 0;
};

Ink InkOf(const Picture& p) {
    Ink ink;
    int left = p.width, right = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const Rgb c = Unpack(p.At(x, y));
            if (!p.Opaque(x, y) || Luminance(c) < 128) continue;  // the fill, not the outline
            ink.top = std::min(ink.top, static_cast<double>(y) / p.height);
            ink.bottom = std::max(ink.bottom, static_cast<double>(y + 1) / p.height);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    ink.width = right - left + 1;
    return ink;
}

TEST(KeyPictures, CreditMarksReadAsAnApostropheAFullStopAndAHyphen) {
    // The credits letter names with these three keys' pictures.
    auto letter = Load("gfx/k.png");
    auto apostrophe = Load("gfx/apostrophe.png");
    auto period = Load("gfx/period.png");
    auto hyphen = Load("gfx/minus.png");
    ASSERT_TRUE(letter && apostrophe && period && hyphen);
    const Ink k = InkOf(*letter);
    const Ink a = InkOf(*apostrophe), p = InkOf(*period), h = InkOf(*hyphen);
    EXPECT_LT(a.bottom, (k.top + k.bottom) / 2) << "an apostrophe sits high";
    EXPECT_GT(p.top, (k.top + k.bottom) / 2) << "a full stop sits on the line";
    EXPECT_GT(h.top, k.top + 0.1);
    EXPECT_LT(h.bottom, k.bottom - 0.1);
    EXPECT_GT(h.width, (h.bottom - h.top) * hyphen->height) << "a hyphen is wider than tall";
    for (const Picture* mark : {&*apostrophe, &*period, &*hyphen})
        EXPECT_LT(mark->width, k.width);
}

TEST(TintedPictures, AreDrawnLight) {
    // The game colours these by multiplying with its tint: dark art would stay dark.
    std::vector<std::string> paths = {
        "gfx/square.png",       "gfx/presskey.png",       "gfx/on.png",
        "gfx/off.png",          "gfx/slash.png",          "gfx/directx.png",
        "gfx/fmod.png",         "gfx/mute.png",           "gfx/menuLives.png",
        "gfx/menuSound.png",    "gfx/menuFullscreen.png", "gfx/menuClock.png",
        "gfx/speed.png",        "gfx/menuBgsong.png",     "gfx/menuSoundfx.png",
        "gfx/menuControls.png", "gfx/menuExit.png",       "gfx/up.png",
        "gfx/down.png",         "gfx/left.png",           "gfx/right.png",
        "gfx/shoot.png",        "gfx/turbo.png"};
    for (char c = 'A'; c <= 'Z'; ++c)
        paths.push_back(GlyphPath(c));
    for (char c = 'a'; c <= 'z'; ++c)
        paths.push_back(GlyphPath(c));
    for (char c = '0'; c <= '9'; ++c)
        paths.push_back(GlyphPath(c));
    for (int code = 0; code < NamedKeyCodeCount; ++code)
        if (!KeyName(code).empty()) paths.push_back("gfx/" + std::string(KeyName(code)) + ".png");
    for (const std::string& path : paths) {
        auto p = Load(path);
        ASSERT_TRUE(p) << path;
        EXPECT_GE(MeanLuminance(*p), 150) << path;
    }
}

TEST(HudLayout, PiecesFitThePanelRightOfThePlayfield) {
    EXPECT_LE(495 + Width("gfx/spowers.png"), 640);
    EXPECT_LE(535 + Width("gfx/time.png"), 640);
    EXPECT_LE(565 + (Width("gfx/floor.png") + 1) / 2, 640);
    EXPECT_LE(555 + Width("gfx/letterx.png"), 584) << "the count starts at 585";
    // Two-digit counts at 585 and the clock at 528 stay inside the rectangles the HUD
    // erases before drawing them ((580, 40) - (640, 120) and (520, 250) - (640, 290)).
    EXPECT_LE(585 + Width("gfx/9.png") + 1 + Width("gfx/9.png"), 640);
    EXPECT_LE(TextEnd("88:88", 528), 640);
    auto colon = Load("font/colon.png");
    ASSERT_TRUE(colon);
    EXPECT_LE(colon->height, 40);
}

}  // namespace
