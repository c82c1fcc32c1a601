// message_page.cpp - laying out and drawing the page of a message box.
#include "ui/message_page.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/paths.h"
#include "platform/graphics.h"
#include "ui/text.h"

// Draws a message as one full page, choosing the text size by trial. DrawMessagePage makes sure
// the letter font is there, builds a Lettering for the marks the font lacks, and wraps the text at
// each scale until the lines fit. Only then does it clear the screen and draw the frame, caption,
// lines and prompt. WrapMessage draws nothing and measures through the callback it is given, which
// here is Lettering::Advance, so wrapping and drawing agree on widths.
const MessageMark MessageMarks[23] = {
    {'!', "marks/exclamation.png"}, {',', "marks/comma.png"},     {'-', "marks/hyphen.png"},
    {'/', "marks/slash.png"},       {'\\', "marks/backslash.png"}, {'\'', "marks/apostrophe.png"},
    {'"', "marks/quote.png"},       {'(', "marks/lparen.png"},    {')', "marks/rparen.png"},
    {'_', "marks/underscore.png"},  {'+', "marks/plus.png"},      {'=', "marks/equals.png"},
    {'%', "marks/percent.png"},     {';', "marks/semicolon.png"}, {'[', "marks/lbracket.png"},
    {']', "marks/rbracket.png"},    {'#', "marks/hash.png"},      {'&', "marks/ampersand.png"},
    {'*', "marks/asterisk.png"},    {'<', "marks/less.png"},      {'>', "marks/greater.png"},
    {'@', "marks/at.png"},          {'~', "marks/tilde.png"},
};

namespace {

// Inside the page frame: the caption on top, the lines, the prompt at the foot.
constexpr float TextLeft = 50, TextWidth = 540;
constexpr float CaptionY = 78, LinesTop = 116, LinesBottom = 372, PromptY = 382;
// Words are closer than on the story pages: a box holds more of them.
constexpr float SpaceAdvance = 10;
// The sizes the text is tried at, largest first, until it fits.
constexpr float TextScales[] = {1.0f, 0.75f, 0.5f};
constexpr float LineGap = 4;

// Owns the mark pictures, indexed by character code, from construction to destruction. The letters
// belong to the shared font and are only looked up.
struct Lettering {
    std::array<Texture, 128> marks{};

    Lettering() {
        for (const MessageMark& m : MessageMarks) {
            marks[static_cast<unsigned char>(m.c)] = LoadTexture(FullPath(std::string("font/") + m.file));
        }
    }
    ~Lettering() {
        for (Texture& t : marks) ReleaseTexture(t);
    }
    // A copy would hold the same textures, and both destructors would release them.
    Lettering(const Lettering&) = delete;
    Lettering& operator=(const Lettering&) = delete;

    // The letter font goes first, then the marks. Codes from 128 up, such as the bytes of a UTF-8
    // character, get the null texture and so are skipped without moving the pen.
    const Texture& Picture(char c) const {
        const Texture& letter = LetterGlyph(c);
        if (letter.handle != nullptr) return letter;
        // Static because a reference to it is returned.
        static const Texture none;
        const auto code = static_cast<unsigned char>(c);
        return code < marks.size() ? marks[code] : none;
    }

    // How far a character moves the pen at scale 1; 0 for one without a picture.
    float Advance(char c) const {
        if (c == ' ' || c == '\t') return SpaceAdvance;
        const Texture& p = Picture(c);
        return p.handle != nullptr ? static_cast<float>(p.width + 1) : 0.0f;
    }

    float Width(std::string_view line, float scale) const {
        float w = 0;
        for (char c : line) w += Advance(c) * scale;
        return w;
    }

    void Draw(std::string_view line, float x, float y, float scale) const {
        for (char c : line) {
            const Texture& p = Picture(c);
            if (p.handle != nullptr) {
                // Only the drawn position is rounded; x keeps its fraction, so errors do not add
                // up. Steps of 9.75 from 50 land on 50, 60, 70 and 79.
                DrawSprite(p, static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y)),
                           scale);
            }
            x += Advance(c) * scale;
        }
    }

    void DrawCentred(std::string_view line, float y, float scale) const {
        Draw(line, (static_cast<float>(ScreenWidth) - Width(line, scale)) / 2, y, scale);
    }
};

}  // namespace

// Width and advances must be in the same unit. Empty text gives no lines, "a\n\nb" gives three
// with an empty one in the middle, and a final line feed adds no extra line.
std::vector<std::string> WrapMessage(std::string_view text, float width,
                                     const std::function<float(char)>& advance) {
    std::vector<std::string> lines;
    std::string line;
    float lineWidth = 0;
    auto endLine = [&] {
        while (!line.empty() && line.back() == ' ') {
            lineWidth -= advance(' ');
            line.pop_back();
        }
        lines.push_back(line);
        line.clear();
        lineWidth = 0;
    };
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '\n') {
            endLine();
            ++at;
            continue;
        }
        if (text[at] == ' ') {
            // Spaces at the start of a line are dropped, while several between two words are kept.
            if (!line.empty()) {
                line += ' ';
                lineWidth += advance(' ');
            }
            ++at;
            continue;
        }
        std::size_t end = at;
        // The whole word is measured before any of it is placed. A tab does not end a word; it
        // counts as one of its characters.
        float wordWidth = 0;
        while (end < text.size() && text[end] != ' ' && text[end] != '\n') wordWidth += advance(text[end++]);
        // lineWidth already includes the space before the word. With advances of 10, "aaaa bbbb"
        // needs 90: it stays whole at width 90 and breaks at width 80.
        if (!line.empty() && lineWidth + wordWidth > width) endLine();
        for (; at < end; ++at) {
            const float w = advance(text[at]);
            // Breaks inside a word too wide for a line. The empty test lets a single character
            // wider than the line stand alone instead of putting an empty line before it.
            if (!line.empty() && lineWidth + w > width) endLine();
            line += text[at];
            lineWidth += w;
        }
    }
    if (!line.empty()) endLine();
    return lines;
}

bool DrawMessagePage(const std::string& caption, const std::string& text) {
    LoadFont();
    // The capital A stands for the whole font, and its height sets the line height below.
    // Returning here leaves the screen untouched.
    if (LetterGlyph('A').handle == nullptr) return false;
    const Lettering lettering;
    const auto advance = [&](char c) { return lettering.Advance(c); };

    // The largest size at which every line fits; at the smallest, the lines that do
    // not fit give way to a last line of dots.
    const float glyphHeight = static_cast<float>(LetterGlyph('A').height);
    float scale = TextScales[0];
    std::vector<std::string> lines;
    std::size_t fit = 0;
    for (float s : TextScales) {
        scale = s;
        // The page width is divided by the scale so that advances can stay at scale 1: at 0.5 the
        // lines may be 1080 wide.
        lines = WrapMessage(text, TextWidth / s, advance);
        // The last line needs no gap below it, so one gap is added to the height. With glyphs 28
        // high, scale 1 gives 260 / 32, which is 8 lines, and scale 0.5 gives 258 / 16, which is
        // 16.
        fit = static_cast<std::size_t>((LinesBottom - LinesTop + LineGap * s) / ((glyphHeight + LineGap) * s));
        if (lines.size() <= fit) break;
    }
    // True only if even the smallest scale was too large. The fit > 0 test keeps back() from being
    // called on an empty vector.
    if (lines.size() > fit && fit > 0) {
        lines.resize(fit);
        lines.back() = "...";
    }

    // Remembers whether the frame's pictures were already loaded, so that a screen using them
    // still has them afterwards.
    const bool hadFrame = BoxImagesLoaded();
    if (!hadFrame) LoadBoxImages();
    ClearScreen();
    DrawPageFrame();
    if (!hadFrame) ReleaseBoxImages();

    SetTintColour(255, 200, 90);
    lettering.DrawCentred(caption, CaptionY, 1.0f);
    SetTintColour(255, 255, 255);
    const float lineHeight = (glyphHeight + LineGap) * scale;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lettering.Draw(lines[i], TextLeft, LinesTop + static_cast<float>(i) * lineHeight, scale);
    }
    SetTintColour(255, 240, 120);
    lettering.DrawCentred("OK", PromptY, 1.0f);
    SetTintColour(255, 255, 255);
    return true;
}
