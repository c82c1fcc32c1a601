// graphics_test.cpp - pixel tests of the back buffer: colour key, tint and blend,
// placement and mirroring of the three sprite calls, the tint operations and the
// frame rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "image_file.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "test_support.h"

namespace {

// Colours are 0xAARRGGBB words, all opaque here. Background differs from A, B, C and D in the red,
// green and blue bytes, so a pixel that no draw touched can't pass for one of the image's texels.
constexpr std::uint32_t Background = 0xFF204060;
constexpr std::uint32_t A = 0xFFFF0000;
constexpr std::uint32_t B = 0xFF00FF00;
constexpr std::uint32_t C = 0xFF0000FF;
constexpr std::uint32_t D = 0xFFFFFF00;

// Rows lie one after another, ScreenWidth words each, and there is no range check: x must stay
// within 0 .. 639 and y within 0 .. 479. The alpha byte is part of the result, so expectations
// compare it too.
std::uint32_t Pixel(int x, int y) { return BackBuffer()[y * ScreenWidth + x]; }

void FillScreen(std::uint32_t colour) {
    std::uint32_t* p = BackBuffer();
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) p[i] = colour;
}

// Load keeps a copy of each texture it makes in loaded, and TearDown releases those and then
// demands a live count of zero. A test that calls LoadTexture itself must release the result
// before it ends, or TearDown fails it.
class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHeadlessGame();
        dir = MakeWorkDir("graphics");
        FillScreen(Background);
    }
    void TearDown() override {
        // ReleaseTexture clears the handle of the variable it is given, not of other copies. A
        // test must therefore not release a texture it got from Load: the copy in loaded would
        // still hold the old handle and be released a second time here.
        for (Texture& t : loaded) ReleaseTexture(t);
        EXPECT_EQ(LiveTextureCount(), 0);
    }

    // The checks are EXPECT rather than ASSERT because ASSERT returns without a value, which a
    // function returning a Texture can't do. A failed load is therefore still stored and returned,
    // with a null handle. Repeated loads under the default name overwrite the same file.
    Texture Load(const PixelImage& image, const std::string& name = "image.png") {
        const std::string path = dir + name;
        EXPECT_TRUE(WritePng(path, image));
        Texture t = LoadTexture(path);
        EXPECT_NE(t.handle, nullptr);
        loaded.push_back(t);
        return t;
    }

    // A 2 x 2 image A B / C D.
    Texture Quad() {
        // The four corners differ, so reading any one pixel tells which texel landed there, and a
        // mirrored or swapped axis shows up at once.
        PixelImage image(2, 2, 0);
        image.At(0, 0) = A;
        image.At(1, 0) = B;
        image.At(0, 1) = C;
        image.At(1, 1) = D;
        return Load(image, "quad.png");
    }

    std::string dir;
    std::vector<Texture> loaded;
};

TEST_F(GraphicsTest, ExactMagentaBecomesTransparentButNearMagentaStays) {
    PixelImage image(2, 1, 0);
    // Both texels are opaque and differ by one in the red channel, so a key test with any
    // tolerance would lose the second one. The same image goes through a PNG and a BMP, as the key
    // has to work for either format.
    image.At(0, 0) = 0xFFFF00FF;
    image.At(1, 0) = 0xFFFE00FF;
    for (const char* name : {"key.png", "key.bmp"}) {
        SCOPED_TRACE(name);
        const std::string path = dir + name;
        ASSERT_TRUE(std::string(name).ends_with(".png") ? WritePng(path, image) : WriteBmp(path, image));
        Texture t = LoadTexture(path);
        ASSERT_NE(t.handle, nullptr);
        EXPECT_EQ(t.width, 2);
        EXPECT_EQ(t.height, 1);
        FillScreen(Background);
        DrawSprite(t, 100, 50, 1.0f);
        EXPECT_EQ(Pixel(100, 50), Background);
        EXPECT_EQ(Pixel(101, 50), 0xFFFE00FF);
        // This texture came from LoadTexture directly and is not in loaded, so it is released by
        // hand.
        ReleaseTexture(t);
        EXPECT_EQ(t.handle, nullptr);
    }
}

TEST_F(GraphicsTest, LoadsJpegAtItsOwnSizeAndFailsOnMissingOrDamagedFiles) {
    // JPEG is lossy, so only the size is checked, not the colours. Width and height differ so that
    // swapping them would be noticed.
    PixelImage image(24, 10, 0xFF808080);
    ASSERT_TRUE(WriteJpeg(dir + "grey.jpg", image, 90));
    Texture jpeg = LoadTexture(dir + "grey.jpg");
    ASSERT_NE(jpeg.handle, nullptr);
    EXPECT_EQ(jpeg.width, 24);
    EXPECT_EQ(jpeg.height, 10);
    ReleaseTexture(jpeg);

    Texture missing = LoadTexture(dir + "missing.png");
    EXPECT_EQ(missing.handle, nullptr);
    EXPECT_EQ(missing.width, 0);

    // The first eight bytes are the correct PNG signature and the three after it are no complete
    // chunk, so the file gets past a check of its signature and has to fail in the decoding
    // itself.
    WriteBytes(dir + "damaged.png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3});
    EXPECT_EQ(LoadTexture(dir + "damaged.png").handle, nullptr);
    EXPECT_EQ(LiveTextureCount(), 0);
}

// One pixel of source, drawn under tint over background, has to give expected. Tint is multiplied
// in first, channel by channel with rounding: grey 128 turns 200, 100, 50 into 100, 50, 25. The
// tinted alpha then weighs the result against the background, and the stored alpha is 255.
struct BlendCase {
    const char* what;
    std::uint32_t source;
    std::uint32_t tint;
    std::uint32_t background;
    std::uint32_t expected;
};

TEST_F(GraphicsTest, TintMultipliesEachChannelAndAlphaBlendsOverTheBuffer) {
    const BlendCase cases[] = {
        {"no tint", 0xFFC86432, 0xFFFFFFFF, 0xFF0000FF, 0xFFC86432},
        {"grey tint halves", 0xFFC86432, 0xFF808080, 0xFF0000FF, 0xFF643219},
        {"red tint keeps red only", 0xFFC86432, 0xFFFF0000, 0xFF0000FF, 0xFFC80000},
        // 200·100/255 = 78.4; (50·100 + 255·155)/255 = 174.6
        {"tint alpha 100", 0xFFC86432, 0x64FFFFFF, 0xFF0000FF, 0xFF4E27AF},
        {"image alpha 128 over white", 0x80000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF7F7F7F},
        {"image and tint alpha multiply", 0x80FFFFFF, 0x80FFFFFF, 0xFF000000, 0xFF404040},
        {"tint alpha 0 draws nothing", 0xFFC86432, 0x00FFFFFF, 0xFF123456, 0xFF123456},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.what);
        PixelImage image(1, 1, c.source);
        Texture t = Load(image);
        // The pixel is set straight in the buffer, just before the draw, because each case wants
        // its own background under the single texel.
        BackBuffer()[10 * ScreenWidth + 10] = c.background;
        Tint = c.tint;
        DrawSprite(t, 10, 10, 1.0f);
        // Tint is a global that the sprite calls read, so it goes back to white at once; otherwise
        // it would colour whatever is drawn next.
        Tint = 0xFFFFFFFF;
        EXPECT_EQ(Pixel(10, 10), c.expected) << std::hex << Pixel(10, 10);
    }
}

struct MirrorCase {
    std::uint32_t flags;
    std::uint32_t topLeft, topRight, bottomLeft, bottomRight;
};

// Bit 0 of the flags swaps left and right, bit 1 swaps top and bottom. The colours are listed in
// reading order, so flags 1 turns A B / C D into B A / D C, and flags 3 does both swaps.
constexpr MirrorCase MirrorCases[] = {
    {0, A, B, C, D},
    {1, B, A, D, C},
    {2, C, D, A, B},
    {3, D, C, B, A},
};

TEST_F(GraphicsTest, DrawSpritePartMirrorsWithinTheDestination) {
    Texture quad = Quad();
    for (const MirrorCase& c : MirrorCases) {
        SCOPED_TRACE(c.flags);
        FillScreen(Background);
        // Twice the size: each texel covers a 2 x 2 block of 10 .. 13.
        DrawSpritePart(quad, Rect{10, 20, 14, 24}, nullptr, c.flags);
        EXPECT_EQ(Pixel(10, 20), c.topLeft);
        EXPECT_EQ(Pixel(11, 21), c.topLeft);
        EXPECT_EQ(Pixel(12, 20), c.topRight);
        EXPECT_EQ(Pixel(13, 21), c.topRight);
        EXPECT_EQ(Pixel(10, 22), c.bottomLeft);
        EXPECT_EQ(Pixel(13, 23), c.bottomRight);
        // The right and bottom of a Rect are exclusive: 10 .. 14 covers columns 10 to 13 and 20 ..
        // 24 covers rows 20 to 23. These four pixels lie just outside each side and catch a
        // stretch that is one pixel too wide or shifted.
        EXPECT_EQ(Pixel(9, 20), Background);
        EXPECT_EQ(Pixel(14, 23), Background);
        EXPECT_EQ(Pixel(10, 19), Background);
        EXPECT_EQ(Pixel(10, 24), Background);
    }
}

TEST_F(GraphicsTest, DrawSpritePartTakesASourceRectangle) {
    Texture quad = Quad();
    // Source rectangles are exclusive at the right and bottom as well: this is texel column 1,
    // rows 0 and 1, which holds B over D. Stretched to 3 x 4, B fills rows 0 and 1 and D rows 2
    // and 3.
    const Rect rightColumn{1, 0, 2, 2};
    DrawSpritePart(quad, Rect{0, 0, 3, 4}, &rightColumn, 0);
    EXPECT_EQ(Pixel(0, 0), B);
    EXPECT_EQ(Pixel(2, 1), B);
    EXPECT_EQ(Pixel(2, 2), D);
    EXPECT_EQ(Pixel(0, 3), D);
    EXPECT_EQ(Pixel(3, 0), Background);
}

TEST_F(GraphicsTest, DrawSpritePartStretchesAnyImageOverTheWholeScreen) {
    Texture quad = Quad();
    // Each texel becomes a 320 x 240 block, so the colours have to change exactly between columns
    // 319 and 320 and between rows 239 and 240.
    DrawSpritePart(quad, Rect{0, 0, ScreenWidth, ScreenHeight}, nullptr, 0);
    EXPECT_EQ(Pixel(0, 0), A);
    EXPECT_EQ(Pixel(319, 239), A);
    EXPECT_EQ(Pixel(320, 0), B);
    EXPECT_EQ(Pixel(639, 239), B);
    EXPECT_EQ(Pixel(0, 240), C);
    EXPECT_EQ(Pixel(639, 479), D);
}

TEST_F(GraphicsTest, DrawSpriteScalesAboutTheTopLeftAndClipsAtTheEdges) {
    Texture quad = Quad();
    // At scale 2 the 2 x 2 image covers columns 5 to 8 and rows 7 to 10, growing right and down
    // from (5, 7). Column 9 and row 11 are the first ones outside.
    DrawSprite(quad, 5, 7, 2.0f);
    EXPECT_EQ(Pixel(5, 7), A);
    EXPECT_EQ(Pixel(8, 7), B);
    EXPECT_EQ(Pixel(8, 10), D);
    EXPECT_EQ(Pixel(9, 7), Background);
    EXPECT_EQ(Pixel(5, 11), Background);

    // Of the image placed at (-1, -1) only its last texel, D, is on the screen, and at (639, 479)
    // only its first, A. Clipping has to drop the other texels without shifting the one that
    // remains.
    DrawSprite(quad, -1, -1, 1.0f);
    EXPECT_EQ(Pixel(0, 0), D);
    DrawSprite(quad, 639, 479, 1.0f);
    EXPECT_EQ(Pixel(639, 479), A);
}

TEST_F(GraphicsTest, DrawSpriteRotatedFlagsMirrorInPlaceExceptVerticallyAboveY) {
    // A 4 x 3 image: its columns red, green, blue, yellow, its bottom row white.
    PixelImage image(4, 3, 0);
    const std::uint32_t columns[4] = {A, B, C, D};
    for (int x = 0; x < 4; ++x) {
        image.At(x, 0) = columns[x];
        image.At(x, 1) = columns[x];
        image.At(x, 2) = 0xFFFFFFFF;
    }
    Texture t = Load(image);

    struct Case {
        // Flag 1 mirrors in place, but flag 2 reflects about the line y itself, so the image ends
        // up above it: with y = 430 and three rows it covers 427 to 429.
        std::uint32_t flags;
        int y;
        int firstRow;  // the rows covered are firstRow .. firstRow + 2
        bool mirroredX;
        bool mirroredY;
    };
    const Case cases[] = {
        {0, 100, 100, false, false},
        {1, 100, 100, true, false},
        {2, 430, 427, false, true},
        {3, 430, 427, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        FillScreen(Background);
        DrawSpriteRotated(t, 50, c.y, 0.0f, 1.0f, c.flags);
        for (int x = 0; x < 4; ++x) {
            const std::uint32_t colour = columns[c.mirroredX ? 3 - x : x];
            // Upside down, the white bottom row of the image comes first, at firstRow, and the
            // coloured top row moves to firstRow + 2.
            const int colourRow = c.firstRow + (c.mirroredY ? 2 : 0);
            const int whiteRow = c.firstRow + (c.mirroredY ? 0 : 2);
            EXPECT_EQ(Pixel(50 + x, colourRow), colour);
            EXPECT_EQ(Pixel(50 + x, whiteRow), 0xFFFFFFFF);
        }
        EXPECT_EQ(Pixel(49, c.firstRow), Background);
        EXPECT_EQ(Pixel(54, c.firstRow), Background);
        EXPECT_EQ(Pixel(50, c.firstRow - 1), Background);
        EXPECT_EQ(Pixel(50, c.firstRow + 3), Background);
    }
}

TEST_F(GraphicsTest, DrawSpriteRotatedTurnsClockwiseAboutTheRoundedDownCentre) {
    // 4 x 2: A B C D on top, white below. The centre is (2, 1).
    PixelImage image(4, 2, 0xFFFFFFFF);
    image.At(0, 0) = A;
    image.At(1, 0) = B;
    image.At(2, 0) = C;
    image.At(3, 0) = D;
    Texture t = Load(image);

    // The centre is a corner between texels, here at (102, 101) on the screen. The middle of A
    // lies 1.5 left and 0.5 above it; a quarter turn clockwise takes that to 0.5 right and 1.5
    // above, which is the middle of pixel (102, 99).
    DrawSpriteRotated(t, 100, 100, 90.0f, 1.0f, 0);
    // Turned a quarter clockwise the top row runs down the right-hand column.
    EXPECT_EQ(Pixel(102, 99), A);
    EXPECT_EQ(Pixel(102, 100), B);
    EXPECT_EQ(Pixel(102, 101), C);
    EXPECT_EQ(Pixel(102, 102), D);
    EXPECT_EQ(Pixel(101, 99), 0xFFFFFFFF);
    EXPECT_EQ(Pixel(103, 100), Background);

    FillScreen(Background);
    DrawSpriteRotated(t, 100, 100, 180.0f, 1.0f, 0);
    EXPECT_EQ(Pixel(103, 101), A);
    EXPECT_EQ(Pixel(100, 101), D);
    EXPECT_EQ(Pixel(100, 100), 0xFFFFFFFF);

    FillScreen(Background);
    // The image is scaled before the centre is taken off and added back, so without a turn the
    // centre cancels out. The image grows from its top left, covering columns 100 to 107 and rows
    // 100 to 103.
    DrawSpriteRotated(t, 100, 100, 0.0f, 2.0f, 0);
    EXPECT_EQ(Pixel(101, 101), A);
    EXPECT_EQ(Pixel(107, 101), D);
    EXPECT_EQ(Pixel(107, 103), 0xFFFFFFFF);
    EXPECT_EQ(Pixel(108, 101), Background);
}

// Turned sprites against a reference computed straight from the placement rules in
// double precision: every pixel whose centre falls inside the turned image shows the
// texel under its centre, tinted and blended; every other pixel keeps its colour.
struct TurnCase {
    const char* what;
    int width, height;
    int x, y;
    float angle, scale;
    std::uint32_t flags;
    std::uint32_t tint;
    // Pixel centres this close to a texel's edge may go either way. Images over 8192
    // texels a side are stepped with fewer fraction bits.
    double tolerance = 1e-3;
};

// A texel of the test pictures: mixed colours, a quarter transparent, a quarter
// translucent, some exactly the colour key.
std::uint32_t TestTexel(int x, int y) {
    // The texel depends on x and y alone, so the tests can fill a picture or the screen with it
    // and later compute the same value again for the expected result, without keeping the picture.
    const std::uint32_t hash = (static_cast<std::uint32_t>(x) * 73856093u) ^
                               (static_cast<std::uint32_t>(y) * 19349663u) ^ 0x5bd1e995u;
    const std::uint32_t mixed = hash * 2654435761u;
    // The top three bits of mixed choose the alpha: two of the eight values give 0, two give a
    // translucent alpha and four give opaque.
    const std::uint32_t alphas[8] = {0x00, 0x00, 0x40, 0x80, 0xFF, 0xFF, 0xFF, 0xFF};
    // Alpha choice 5 would be opaque; one in eight of those texels, by the low three bits, becomes
    // the colour key instead.
    if ((mixed >> 29) == 5 && (mixed & 7) == 0) return ColourKey;
    return alphas[mixed >> 29] << 24 | (mixed & 0xFFFFFF);
}

// round(x / 255) for the products of two channels.
std::uint32_t Scaled(std::uint32_t x) { return (2 * x + 255) / 510; }

// Shift 0 is blue, 8 green, 16 red and 24 alpha.
std::uint32_t Channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// The reference blend: tint first, alpha included, then the mix with the screen, rounding after
// each step. Merging the steps could change the last bit. A tinted 200 at alpha 100 over 0 gives
// Scaled(20000) = 78.
std::uint32_t TintedOver(std::uint32_t texel, std::uint32_t tint, std::uint32_t screen) {
    std::uint32_t s[4], t[4];
    for (int i = 0; i < 4; ++i) {
        t[i] = Channel(tint, 8 * i);
        s[i] = Scaled(Channel(texel, 8 * i) * t[i]);
    }
    const std::uint32_t a = s[3];
    // A fully transparent texel leaves the whole word alone, alpha byte included. Otherwise the
    // result is forced opaque, and the test screens do hold pixels whose alpha is not 255, so the
    // two paths give different words.
    if (a == 0) return screen;
    std::uint32_t out = 0xFF000000;
    for (int i = 0; i < 3; ++i)
        out |= Scaled(s[i] * a + Channel(screen, 8 * i) * (255 - a)) << (8 * i);
    return out;
}

TEST_F(GraphicsTest, DrawSpriteRotatedShowsTheTexelUnderEachPixelCentre) {
    const TurnCase cases[] = {
        {"odd sizes", 7, 5, 100, 100, 37.0f, 1.0f, 0, 0xFFFFFFFF},
        {"a sprite", 32, 32, 300, 200, 37.0f, 1.0f, 0, 0xFFFFFFFF},
        {"turned back", 13, 9, 200, 150, -123.4f, 1.0f, 0, 0xFFFFFFFF},
        {"a hair off a quarter", 6, 11, 50, 300, 90.001f, 1.0f, 0, 0xFFFFFFFF},
        {"a quarter", 6, 11, 50, 300, 90.0f, 1.0f, 0, 0xFFFFFFFF},
        {"a half", 6, 11, 50, 300, 180.0f, 1.0f, 0, 0xFFFFFFFF},
        {"three quarters", 6, 11, 50, 300, 270.0f, 1.0f, 0, 0xFFFFFFFF},
        {"magnified", 9, 6, 400, 300, 20.0f, 2.5f, 0, 0xFFFFFFFF},
        {"reduced", 40, 30, 400, 100, 200.0f, 0.6f, 0, 0xFFFFFFFF},
        {"magnified a quarter", 5, 3, 200, 400, 90.0f, 3.0f, 0, 0xFFFFFFFF},
        {"off the left", 20, 14, -9, 200, 30.0f, 1.0f, 0, 0xFFFFFFFF},
        {"off the right", 20, 14, 627, 200, 30.0f, 1.0f, 0, 0xFFFFFFFF},
        {"off the top", 20, 14, 300, -8, 30.0f, 1.0f, 0, 0xFFFFFFFF},
        {"off the bottom", 20, 14, 300, 471, 30.0f, 1.0f, 0, 0xFFFFFFFF},
        {"off the top left", 20, 14, -9, -8, 60.0f, 1.3f, 0, 0xFFFFFFFF},
        {"off the bottom right", 20, 14, 627, 471, 60.0f, 1.3f, 0, 0xFFFFFFFF},
        {"bigger than the screen", 64, 48, 290, 210, 10.0f, 12.0f, 0, 0xFFFFFFFF},
        {"mirrored across", 11, 7, 150, 250, 25.0f, 1.0f, 1, 0xFFFFFFFF},
        {"mirrored down", 11, 7, 150, 250, 25.0f, 1.0f, 2, 0xFFFFFFFF},
        {"mirrored both ways", 11, 7, 150, 250, 25.0f, 1.5f, 3, 0xFFFFFFFF},
        {"tinted and translucent", 32, 32, 300, 200, 37.0f, 1.0f, 0, 0x80C0A0FF},
        {"tinted", 32, 32, 300, 200, -37.0f, 1.0f, 0, 0xFF80FF40},
        {"long rows", 565, 100, 40, 150, -3.2f, 1.0f, 0, 0xFFFFFFFF},
        {"32768 texels wide", 32768, 3, -16000, 240, 0.5f, 1.0f, 0, 0xFFFFFFFF, 1e-2},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.what);
        PixelImage image(c.width, c.height, 0);
        for (int v = 0; v < c.height; ++v)
            for (int u = 0; u < c.width; ++u) image.At(u, v) = TestTexel(u, v);
        const Texture t = Load(image, "turned.png");
        std::vector<std::uint32_t> before(ScreenWidth * ScreenHeight);
        // A varied screen under the sprite shows up blending with the wrong neighbour, which a
        // plain colour would hide. The copy in before is what the reference blends over.
        for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) before[i] = TestTexel(i, 7);
        std::copy(before.begin(), before.end(), BackBuffer());

        Tint = c.tint;
        DrawSpriteRotated(t, c.x, c.y, c.angle, c.scale, c.flags);
        Tint = 0xFFFFFFFF;

        // screen = R * (S * texel - centre) + centre + position, inverted.
        const double theta = static_cast<float>(c.angle * 0.01745329238474369f);
        const double cosine = std::cos(theta), sine = std::sin(theta);
        // A mirror is a negative scale, which flips the image about its own origin.
        const double sx = (c.flags & 1) ? -c.scale : c.scale;
        const double sy = (c.flags & 2) ? -c.scale : c.scale;
        // Half the unscaled size, rounded down: a width of 7 turns about 3, not 3.5.
        const double cx = c.width >> 1, cy = c.height >> 1;
        // Flag 1 moves the image right by its unscaled width, which at scale 1 puts the flipped
        // columns back where they were. Flag 2 gets no such shift, so a flipped image lies above y
        // when it isn't turned.
        const double px = c.x + ((c.flags & 1) ? c.width : 0);
        // The tolerance is in screen pixels while u and v are in texels, hence the division by the
        // scale.
        const double margin = c.tolerance / c.scale;
        int drawn = 0, doubtful = 0, wrong = 0;
        for (int y = 0; y < ScreenHeight; ++y) {
            for (int x = 0; x < ScreenWidth; ++x) {
                // The half added to x and y samples at the middle of the pixel. The inverse of a
                // rotation is its transpose, so the next two lines turn the offset back, add the
                // centre and divide by the signed scale.
                const double dx = x + 0.5 - px - cx, dy = y + 0.5 - c.y - cy;
                const double u = (cosine * dx + sine * dy + cx) / sx;
                const double v = (-sine * dx + cosine * dy + cy) / sy;
                const bool near =
                    u > -margin && u < c.width + margin && v > -margin && v < c.height + margin;
                const auto onEdge = [&](double t) { return std::fabs(t - std::round(t)) < margin; };
                // Here rounding may pick either neighbouring texel, so the pixel is not judged.
                // The near test limits this to the picture and its rim; pixels further off must
                // still be unchanged.
                if (near && (onEdge(u) || onEdge(v))) {
                    ++doubtful;
                    continue;
                }
                const std::uint32_t under = before[y * ScreenWidth + x];
                std::uint32_t expected = under;
                if (u >= 0 && u < c.width && v >= 0 && v < c.height) {
                    // The cast rounds towards zero, which is the right texel only because u and v
                    // were found not to be negative. A colour key texel counts as 0, as loading
                    // makes it transparent.
                    const std::uint32_t texel = TestTexel(static_cast<int>(u), static_cast<int>(v));
                    expected = TintedOver(texel == ColourKey ? 0 : texel, c.tint, under);
                    ++drawn;
                }
                // Every mismatch is counted, but only the first three are reported, so a badly
                // placed picture doesn't flood the output.
                if (Pixel(x, y) != expected && ++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                                  << Pixel(x, y) << ", expected " << expected << std::dec
                                  << " for texel (" << u << ", " << v << ")";
            }
        }
        EXPECT_EQ(wrong, 0);
        // A case whose picture missed the screen would otherwise pass with nothing compared. The
        // next check caps the skipped pixels at about a fiftieth of the compared ones plus ten, so
        // the tolerance can't hide a real error.
        EXPECT_GT(drawn, 0);
        EXPECT_LT(doubtful, drawn / 50 + 10);
        // Quarter turns put every pixel centre on a texel's centre line: none is doubtful.
        if (std::fmod(c.angle, 90.0f) == 0.0f) {
            EXPECT_EQ(doubtful, 0);
        }
    }
}

// Draws of every kind over a varied screen, each recorded as a digest of the picture it
// left. The fast path recorded them; the portable code that builds without SSE2 must
// leave the very same pictures (./test runs these tests in both builds). The turned
// draws keep every pixel centre well away from texel edges, where the last bits of a
// maths library's sine could tip a pixel.
struct SceneCase {
    const char* what;
    std::uint32_t tint;
    // A plain function pointer is enough, since the lambdas in the table capture nothing. Each
    // gets both textures and uses the one it needs.
    void (*draw)(const Texture& picture, const Texture& black);
    std::uint64_t digest;
};

// Pixels are folded in as whole words, alpha included, from first to last, so a colour that moves
// changes the digest as well as one that is altered. Changing this loop or the screen size makes
// the recorded digests useless.
std::uint64_t ScreenDigest() {
    std::uint64_t hash = 0xCBF29CE484222325u;
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) hash = (hash ^ BackBuffer()[i]) * 0x100000001B3u;
    return hash;
}

TEST_F(GraphicsTest, EveryKindOfDrawLeavesTheRecordedPicture) {
    const SceneCase cases[] = {
        {"as it is, cut by the right edge", 0xFFFFFFFF,
         [](const Texture& t, const Texture&) { DrawSprite(t, 625, 100, 1.0f); },
         0xcf194dfd7a759bb4},
        {"tinted and translucent", 0x80C0A0FF,
         [](const Texture& t, const Texture&) { DrawSprite(t, 101, 57, 1.0f); },
         0xdfa478d04db73c0d},
        {"magnified and grey", 0xFF808080,
         [](const Texture& t, const Texture&) { DrawSprite(t, 200, 150, 2.5f); },
         0x99f49f908647e76b},
        {"reduced, off the top left", 0xFFFFFFFF,
         [](const Texture& t, const Texture&) { DrawSprite(t, -7, -5, 0.7f); },
         0x6cfece7b2a6ed465},
        {"a part stretched and mirrored both ways off the bottom right", 0xC0FFFFFF,
         [](const Texture& t, const Texture&) {
             // The part is 27 x 18 texels, stretched to 55 x 50 pixels, of which only the first 40
             // columns and 40 rows are on the screen.
             const Rect part{3, 2, 30, 20};
             DrawSpritePart(t, Rect{600, 440, 655, 490}, &part, 3);
         },
         0xeea9924e8ceb13f9},
        {"the fade over the whole screen", 0x64FFFFFF,
         [](const Texture&, const Texture& black) {
             // One black texel stretched under tint alpha 100 leaves each channel at 155/255 of
             // its value: 200 becomes 122.
             DrawSpritePart(black, Rect{0, 0, ScreenWidth, ScreenHeight}, nullptr, 0);
         },
         0x0e94d12c72c8d4e8},
        {"turned, tinted and translucent", 0x80C0A0FF,
         [](const Texture& t, const Texture&) { DrawSpriteRotated(t, 300, 200, 37.0f, 1.0f, 0); },
         0x711694d89568646d},
        {"turned back, magnified and mirrored at the right edge", 0xFFFFFFFF,
         [](const Texture& t, const Texture&) { DrawSpriteRotated(t, 556, 300, -135.0f, 1.6f, 1); },
         0x167ecbcb043c0490},
        {"a quarter turn, reduced and mirrored off the bottom", 0xFF80FF40,
         [](const Texture& t, const Texture&) { DrawSpriteRotated(t, 100, 460, 90.0f, 0.8f, 2); },
         0x4ed858023d4fbf9c},
    };
    // The digests depend on this picture's size, on TestTexel and on the row number passed in
    // paintScreen; a change to any of them means recording all the digests again.
    PixelImage image(37, 23, 0);
    for (int v = 0; v < image.height; ++v)
        for (int u = 0; u < image.width; ++u) image.At(u, v) = TestTexel(u, v);
    const Texture picture = Load(image, "picture.png");
    const Texture black = Load(PixelImage(1, 1, 0xFF000000), "black.png");
    const auto paintScreen = [] {
        for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) BackBuffer()[i] = TestTexel(i, 11);
    };
    paintScreen();
    const std::uint64_t untouched = ScreenDigest();
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The screen is painted afresh for each case, so a digest doesn't depend on the draws
        // before it and cases can be added or reordered.
        paintScreen();
        Tint = c.tint;
        c.draw(picture, black);
        Tint = 0xFFFFFFFF;
        // Catches a draw that left nothing behind, which a digest recorded from such a draw would
        // accept. On a mismatch the next line prints the new digest in hex, in the form the table
        // uses.
        EXPECT_NE(ScreenDigest(), untouched);
        EXPECT_EQ(ScreenDigest(), c.digest) << std::hex << "0x" << ScreenDigest();
    }
}

TEST_F(GraphicsTest, TintColourSavesAndRestoreTintGivesItBack) {
    PixelImage white(1, 1, 0xFFFFFFFF);
    Texture t = Load(white);

    SetTintColour(180, 180, 180);
    DrawSprite(t, 0, 0, 1.0f);
    // Setting a colour first puts the current tint into SavedTint, so the grey just drawn with
    // (180 = 0xB4) is what is saved, and white becomes current.
    SetTintColour(255, 255, 255);
    EXPECT_EQ(Pixel(0, 0), 0xFFB4B4B4);
    EXPECT_EQ(SavedTint, 0xFFB4B4B4u);
    EXPECT_EQ(Tint, 0xFFFFFFFFu);

    ResetTint();
    SetTintColour(255, 0, 0);
    EXPECT_EQ(Tint, 0xFFFF0000u);
    // Restoring brings back the separate red, green and blue values along with the packed tint. If
    // they stayed at red, the next SetTintAlpha would compose the wrong colour.
    RestoreTint();
    EXPECT_EQ(Tint, 0xFFFFFFFFu);
    EXPECT_EQ(TintRed, 255);
    EXPECT_EQ(TintGreen, 255);
    EXPECT_EQ(TintBlue, 255);

    // The colour keeps the alpha out of it; SetTintAlpha recomposes from the parts.
    ResetTint();
    SetTintAlpha(60);
    EXPECT_EQ(PreviousAlpha, 255);
    EXPECT_EQ(Tint, 0x3CFFFFFFu);
    // SetTintColour packs the tint with alpha 255 but leaves TintAlpha at 60. That is why the
    // following SetTintAlpha(100) records 60 as the previous alpha and yields 0x64 over the new
    // colour.
    SetTintColour(10, 20, 30);
    EXPECT_EQ(Tint, 0xFF0A141Eu);
    EXPECT_EQ(TintAlpha, 60);
    SetTintAlpha(100);
    EXPECT_EQ(PreviousAlpha, 60);
    EXPECT_EQ(Tint, 0x640A141Eu);
}

TEST_F(GraphicsTest, UnmatchedFrameCallsAreIgnored) {
    const int before = PresentedFrameCount();
    EXPECT_FALSE(EndFrame());
    EXPECT_TRUE(BeginFrame());
    // A second BeginFrame is refused but leaves the first frame open, so the EndFrame after it
    // still succeeds. Only that one matched pair adds to the count of presented frames.
    EXPECT_FALSE(BeginFrame());
    EXPECT_TRUE(EndFrame());
    EXPECT_FALSE(EndFrame());
    EXPECT_EQ(PresentedFrameCount(), before + 1);

    // With the graphics released, frame calls fail instead of crashing, and they work again once
    // InitGraphics has returned 0.
    ReleaseGraphics();
    EXPECT_FALSE(BeginFrame());
    EXPECT_FALSE(EndFrame());
    EXPECT_EQ(InitGraphics(), 0);
    EXPECT_TRUE(BeginFrame());
    EXPECT_TRUE(EndFrame());
}

TEST_F(GraphicsTest, ClearScreenWorksInsideAndOutsideAFrameAndTheBufferPersists) {
    ClearScreen();
    EXPECT_EQ(Pixel(320, 240), 0xFF000000);
    Texture quad = Quad();
    ASSERT_TRUE(BeginFrame());
    DrawSprite(quad, 0, 0, 1.0f);
    ASSERT_TRUE(EndFrame());
    // An empty frame in between must neither clear the buffer nor swap in another one, so the
    // sprite from the frame before is still there.
    ASSERT_TRUE(BeginFrame());
    ASSERT_TRUE(EndFrame());
    EXPECT_EQ(Pixel(0, 0), A);
    ASSERT_TRUE(BeginFrame());
    ClearScreen();
    EXPECT_EQ(Pixel(0, 0), 0xFF000000);
    ASSERT_TRUE(EndFrame());
}

TEST_F(GraphicsTest, TexturesSurviveADeviceReset) {
    Texture quad = Quad();
    // The lost state is set by hand, and ResetDevice has to bring it back to DeviceOk. The texture
    // was loaded before that and is drawn afterwards without loading it again.
    SetHeadlessDeviceState(DeviceNotReset);
    ResetDevice();
    EXPECT_EQ(TestCooperativeLevel(), DeviceOk);
    ASSERT_TRUE(BeginFrame());
    DrawSprite(quad, 0, 0, 1.0f);
    ASSERT_TRUE(EndFrame());
    EXPECT_EQ(Pixel(1, 1), D);
}

}  // namespace
