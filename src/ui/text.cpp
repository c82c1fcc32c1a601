// text.cpp - the letter font and its reveal, the digit and key-label lettering, and
// the page frame.
#include "ui/text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/common_images.h"
#include "core/paths.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "world/level.h"

bool TextFullyShown = true;
std::int32_t SpaceWidth = 0;

namespace {

constexpr int KKeyCode = 37;

std::array<Texture, 128> glyphs;  // by character code; null where the font has none
bool fontLoaded = false;

struct BoxImages {
    Texture sign;
    Texture corner;
    Texture side;    // horizontal piece
    Texture upside;  // vertical piece
};
BoxImages box;

void LoadGlyph(char c, const std::string& name) {
    glyphs[static_cast<unsigned char>(c)] = LoadTexture(FullPath("font/" + name + ".png"));
}

// The key code whose picture letters a character, or 0 for none.
int KeyCodeOfCharacter(char c) {
    static constexpr int letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    if (c >= 'a' && c <= 'z') return letters[c - 'a'];
    if (c >= 'A' && c <= 'Z') return letters[c - 'A'];
    switch (c) {
        case '\'': return 40;
        case '.': return 52;
        case '-': return 12;
        default: return 0;
    }
}

// Walks the text as DrawKeyText places it, or DrawLabel with digits: draw(picture,
// x) for each picture. Returns the advance over the whole text.
template <typename Draw>
std::int32_t LayKeyText(std::string_view text, bool digits, Draw draw) {
    std::int32_t advance = 0;
    for (char c : text) {
        if (c == ' ') {
            advance += KeyImages[KKeyCode].width;
            continue;
        }
        const Texture* picture = nullptr;
        if (digits && c >= '0' && c <= '9') {
            picture = &Images.digits[c - '0'];
        } else if (const int code = KeyCodeOfCharacter(c); code != 0) {
            picture = &KeyImages[code];
        }
        if (picture == nullptr) continue;
        draw(*picture, advance);
        advance += picture->width + 1;
    }
    return advance;
}

}  // namespace

void LoadFont() {
    if (fontLoaded) return;
    fontLoaded = true;
    for (char c = 'A'; c <= 'Z'; ++c) {
        LoadGlyph(c, std::string(1, c));
        LoadGlyph(static_cast<char>(c - 'A' + 'a'), "lcase/" + std::string(1, c));
    }
    for (char c = '0'; c <= '9'; ++c) LoadGlyph(c, std::string(1, c));
    LoadGlyph('.', "period");
    LoadGlyph('?', "question");
    LoadGlyph(':', "colon");
    SpaceWidth = glyphs['K'].width;
}

void ReleaseFont() {
    for (Texture& glyph : glyphs) ReleaseTexture(glyph);
    glyphs.fill(Texture{});
    SpaceWidth = 0;
    fontLoaded = false;
}

const Texture& LetterGlyph(char c) {
    static const Texture none;
    const auto code = static_cast<unsigned char>(c);
    return code < glyphs.size() ? glyphs[code] : none;
}

namespace {

// How many of n characters DrawText shows after elapsed at msPerChar per character.
std::size_t RevealedCount(std::size_t n, std::int32_t msPerChar, std::int32_t elapsed) {
    if (msPerChar == SHOW_ALL || elapsed < 0) return n;
    // The reveal multiplies by a single-precision reciprocal, so lines come out on
    // the very counts they always have. The count is compared before it is
    // converted: a rate of 0 gives an infinite or undefined product, which must not
    // reach the conversion (undefined reveals nothing).
    const float perMs = 1.0f / static_cast<float>(msPerChar);
    const float revealed = std::trunc(perMs * static_cast<float>(elapsed));
    if (revealed >= static_cast<float>(n)) return n;
    return revealed > 0.0f ? static_cast<std::size_t>(revealed) : 0;
}

// The glyph DrawText draws for a character (null for none) and how far it moves on.
const Texture* GlyphOf(unsigned char c, std::int32_t& advance) {
    advance = 0;
    if (c == ' ') {
        advance = SpaceWidth;
    } else if (c == '.' || c == ':' || c == '?') {
        advance = glyphs[c].width;
        return &glyphs[c];
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
        advance = glyphs[c].width + 1;
        return &glyphs[c];
    }
    return nullptr;
}

}  // namespace

std::int32_t DrawText(std::string_view text, std::int32_t x, std::int32_t y, std::int32_t msPerChar,
                      std::int32_t elapsed) {
    const std::size_t n = RevealedCount(text.size(), msPerChar, elapsed);
    TextFullyShown = n == text.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::int32_t advance = 0;
        if (const Texture* glyph = GlyphOf(static_cast<unsigned char>(text[i]), advance)) {
            DrawSprite(*glyph, x, y, 1.0f);
        }
        x += advance;
    }
    return x;
}

std::int32_t DrawTextOnBacking(std::string_view text, std::int32_t x, std::int32_t y, std::int32_t msPerChar,
                               std::int32_t elapsed) {
    constexpr std::int32_t Margin = 3;
    constexpr std::int32_t BackingAlpha = 150;
    const std::size_t shown = RevealedCount(text.size(), msPerChar, elapsed);
    const std::size_t shownBefore =
        msPerChar == SHOW_ALL || elapsed <= 0 ? 0 : RevealedCount(text.size(), msPerChar, elapsed - 1);
    std::int32_t height = 0;
    for (char c : text) {
        std::int32_t advance = 0;
        if (const Texture* glyph = GlyphOf(static_cast<unsigned char>(c), advance)) height = std::max(height, glyph->height);
    }
    const std::int32_t alpha = TintAlpha;
    SetTintAlpha(alpha * BackingAlpha / 255);
    std::int32_t left = x;
    for (std::size_t i = 0; i < shown; ++i) {
        std::int32_t advance = 0;
        GlyphOf(static_cast<unsigned char>(text[i]), advance);
        if (i >= shownBefore && advance > 0) {
            // Each character's piece meets its neighbours' exactly; the margin
            // widens only the two ends of the line.
            const std::int32_t from = left - (i == 0 ? Margin : 0);
            const std::int32_t to = left + advance + (i + 1 == text.size() ? Margin : 0);
            DrawSpritePart(Images.black, Rect{from, y - Margin, to, y + height + Margin}, nullptr, 0);
        }
        left += advance;
    }
    SetTintAlpha(alpha);
    return DrawText(text, x, y, msPerChar, elapsed);
}

void DrawNumber(std::int32_t value, std::int32_t x, std::int32_t y) {
    if (value < 0) return;
    for (char digit : std::to_string(value)) {
        const Texture& picture = Images.digits[digit - '0'];
        DrawSprite(picture, x, y, 1.0f);
        x += picture.width + 1;
    }
}

void DrawKeyText(std::string_view text, std::int32_t x, std::int32_t y, float scale) {
    LayKeyText(text, false, [&](const Texture& picture, std::int32_t advance) {
        DrawSprite(picture, x + advance, y, scale);
    });
}

std::int32_t KeyTextCentreX(std::string_view text) {
    const std::int32_t total = LayKeyText(text, false, [](const Texture&, std::int32_t) {});
    return (ScreenWidth - total) / 2;
}

std::int32_t DrawLabel(std::string_view text, std::int32_t x, std::int32_t y) {
    return x + LayKeyText(text, true, [&](const Texture& picture, std::int32_t advance) {
               DrawSprite(picture, x + advance, y, 1.0f);
           });
}

std::int32_t LabelWidth(std::string_view text) {
    return LayKeyText(text, true, [](const Texture&, std::int32_t) {});
}

void LoadBoxImages() {
    ReleaseBoxImages();
    box.sign = LoadTexture(FullPath("gfx/zindlesign.png"));
    box.corner = LoadTexture(FullPath("gfx/boxcorner.png"));
    box.side = LoadTexture(FullPath("gfx/boxside.png"));
    box.upside = LoadTexture(FullPath("gfx/boxupside.png"));
}

void ReleaseBoxImages() {
    ReleaseTexture(box.sign);
    ReleaseTexture(box.corner);
    ReleaseTexture(box.side);
    ReleaseTexture(box.upside);
}

bool BoxImagesLoaded() {
    return box.sign.handle != nullptr || box.corner.handle != nullptr || box.side.handle != nullptr ||
           box.upside.handle != nullptr;
}

void DrawPageFrame() {
    DrawSprite(box.sign, 180, 10, 1.0f);
    DrawSprite(box.corner, 20, 60, 1.0f);
    DrawSpriteRotated(box.corner, 550, 60, 0.0f, 1.0f, 1);
    for (std::int32_t x : {90, 210, 330, 430}) {
        DrawSprite(box.side, x, 62, 1.0f);
        DrawSprite(box.side, x, 425, 1.0f);
    }
    for (std::int32_t y : {100, 220, 270}) {
        DrawSprite(box.upside, 25, y, 1.0f);
        DrawSprite(box.upside, 612, y, 1.0f);
    }
    // A vertically mirrored corner hangs above its y, closing the bottom of the page.
    DrawSpriteRotated(box.corner, 20, 430, 0.0f, 1.0f, 2);
    DrawSpriteRotated(box.corner, 550, 430, 0.0f, 1.0f, 1 | 2);
}

void DrawStoryFrame() {
    DrawPageFrame();
    if (!Hero.downFrames.empty()) DrawSprite(Hero.downFrames[0], 300, 370, 1.0f);
}
