// screen_lettering.cpp - SDL_ttf rendering of the lettering, shaded and outlined.
#include "pictures/screen_lettering.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Where a font given as a bare file name is looked for.
const std::filesystem::path DejaVuDirectory = "/usr/share/fonts/truetype/dejavu";

// Alpha of an SDL_ttf rendering, row by row: 0 or 255.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;

    // Reads as empty outside the mask, so that the shadow and bevel can look at shifted neighbours
    // past the edges without checks of their own.
    int At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return alpha[static_cast<size_t>(y) * width + x];
    }
};

// The coverage of a rendering made 1-bit: a pixel is ink when the glyph covers at
// least half of it. The lettering shares the sprites' hard pixels, without the grey
// fringe of anti-aliasing, and every glyph keeps its hinted size and place.
Mask TakeMask(SDL_Surface* rendered) {
    // Returned with width 0 when the conversion fails, which Render takes as the sign of failure.
    Mask mask;
    // In this format the alpha is the top byte of each 32-bit value, whatever the rendering used.
    // The function owns the surface it is given and frees it here.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (argb == nullptr) return mask;
    mask.width = argb->w;
    mask.height = argb->h;
    mask.alpha.resize(static_cast<size_t>(argb->w) * argb->h);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are found through the pitch, as SDL may pad them; the mask itself is packed without
        // gaps.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            mask.alpha[static_cast<size_t>(y) * argb->w + x] = (row[x] >> 24) >= 128 ? 255 : 0;
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return mask;
}

// The code points of UTF-8 text; a malformed byte yields 0xFFFD.
std::vector<std::uint32_t> CodePoints(const std::string& text) {
    std::vector<std::uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many bytes follow: 110 means one, 1110 two and 11110
        // three. Anything else at or above 0x80 cannot start a character and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Also catches a sequence cut off by the end of the text. Only one byte is passed over, so
        // decoding resumes at the very next one.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The shifted mask keeps the lead byte's payload: five bits for two bytes, four for three,
        // three for four. For C3 A9 that leaves 3, and 3 << 6 | 0x29 is U+00E9.
        std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// An absent field counts as success and leaves the caller's default in colour; so does a malformed
// one, but it is reported and returns false.
bool ReadColour(BuildContext& context, const KeyValueSource& source, const char* name,
                Rgb& colour) {
    auto it = source.fields.find(name);
    if (it == source.fields.end()) return true;
    auto parsed = ParseHexColour(it->second.text);
    if (!parsed) {
        context.Error(source.file, it->second.line,
                      std::string("'") + name + "' must be a colour rrggbb");
        return false;
    }
    colour = *parsed;
    return true;
}

bool ReadCount(BuildContext& context, const KeyValueSource& source, const char* name, int low,
               int high, int& value) {
    if (source.fields.count(name) == 0) return true;
    auto parsed = RequireInt(context, source, name, low, high);
    if (!parsed) return false;
    value = *parsed;
    return true;
}

}  // namespace

// The same nine names that ReadLetteringStyle looks up; a field added to one has to be added to
// the other.
std::vector<std::string> LetteringStyleFields() {
    return {"font", "size", "outline", "top", "bottom", "edge", "bevel", "shadow", "shadowColour"};
}

std::optional<LetteringStyle> ReadLetteringStyle(BuildContext& context,
                                                 const KeyValueSource& source) {
    LetteringStyle style;
    auto font = source.fields.find("font");
    // Only the font is required. A missing field has no line of its own, so the error points at
    // the last line of the source.
    if (font == source.fields.end() || font->second.text.empty()) {
        context.Error(source.file, source.lastLine, "missing field 'font'");
        return std::nullopt;
    }
    style.font = font->second.text;
    if (!style.font.has_parent_path()) style.font = DejaVuDirectory / style.font;
    // Each later call stands before "&& ok", so it runs even after a failure and one build reports
    // all the bad fields.
    bool ok = ReadCount(context, source, "size", 6, 200, style.size);
    ok = ReadCount(context, source, "outline", 0, 8, style.outline) && ok;
    ok = ReadCount(context, source, "bevel", 0, 8, style.bevel) && ok;
    ok = ReadCount(context, source, "shadow", 0, 8, style.shadow) && ok;
    ok = ReadColour(context, source, "top", style.top) && ok;
    ok = ReadColour(context, source, "bottom", style.bottom) && ok;
    ok = ReadColour(context, source, "edge", style.edge) && ok;
    ok = ReadColour(context, source, "shadowColour", style.shadowColour) && ok;
    if (!ok) return std::nullopt;
    return style;
}

// Held by pointer in fonts_, so the bytes and the address that Open hands out stay put while the
// map grows.
struct Letterer::LoadedFont {
    std::vector<std::uint8_t> bytes;  // SDL_ttf reads the face from here while it is open
    TTF_Font* font = nullptr;
};

Letterer::Letterer(BuildContext& context) : context_(context) {
    TTF_Init();
}

// The order matters: a font still refers to its bytes until it is closed, and all fonts have to be
// closed before SDL_ttf shuts down.
Letterer::~Letterer() {
    for (auto& [key, loaded] : fonts_)
        if (loaded->font != nullptr) TTF_CloseFont(loaded->font);
    fonts_.clear();
    TTF_Quit();
}

// Fonts are cached by path and size, as in "a.ttf@24". Failures are not cached, so each lettering
// that needs a bad font gets an error at its own file and line.
Letterer::LoadedFont* Letterer::Open(const std::filesystem::path& font, int size,
                                     const std::filesystem::path& file, int line) {
    const std::string key = font.string() + "@" + std::to_string(size);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second.get();
    auto loaded = std::make_unique<LoadedFont>();
    if (!context_.ReadInput(font, loaded->bytes)) {
        context_.Error(file, line, "cannot read the font " + font.string());
        return nullptr;
    }
    // SDL reads this memory in place without copying it. The 1 passed to TTF_OpenFontRW hands the
    // reader over to SDL_ttf to free.
    SDL_RWops* rw =
        SDL_RWFromConstMem(loaded->bytes.data(), static_cast<int>(loaded->bytes.size()));
    loaded->font = rw == nullptr ? nullptr : TTF_OpenFontRW(rw, 1, size);
    if (loaded->font == nullptr) {
        context_.Error(file, line, "not a font: " + font.string());
        return nullptr;
    }
    TTF_SetFontHinting(loaded->font, TTF_HINTING_NORMAL);
    return fonts_.emplace(key, std::move(loaded)).first->second.get();
}

// Paints from back to front: shadow, edge, then the shaded fill. Only empty columns are trimmed at
// the end; the rows stay, so that InkRows and CropRows can cut several pictures alike.
std::optional<PixelImage> Letterer::Render(const LetteringStyle& style, const std::string& text,
                                           const std::filesystem::path& file, int line) {
    LoadedFont* loaded = Open(style.font, style.size, file, line);
    if (loaded == nullptr) return std::nullopt;
    TTF_Font* font = loaded->font;
    if (text.empty()) {
        context_.Error(file, line, "empty lettering");
        return std::nullopt;
    }
    // Checked beforehand because SDL_ttf would draw a placeholder box for a missing glyph instead
    // of failing.
    for (std::uint32_t cp : CodePoints(text)) {
        if (!TTF_GlyphIsProvided32(font, cp)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            context_.Error(file, line,
                           std::string("the font has no glyph for ") + code + " in '" + text + "'");
            return std::nullopt;
        }
    }
    const SDL_Color white{255, 255, 255, 255};
    // The font is shared through the cache and keeps its outline setting, so it is set before the
    // fill is rendered and put back to 0 after the outline.
    TTF_SetFontOutline(font, 0);
    const Mask fill = TakeMask(TTF_RenderUTF8_Blended(font, text.c_str(), white));
    Mask outline = fill;
    if (style.outline > 0) {
        TTF_SetFontOutline(font, style.outline);
        outline = TakeMask(TTF_RenderUTF8_Blended(font, text.c_str(), white));
        TTF_SetFontOutline(font, 0);
    }
    if (fill.width == 0 || outline.width == 0) {
        context_.Error(file, line, std::string("cannot render '") + text + "': " + TTF_GetError());
        return std::nullopt;
    }

    // The fill's shading runs from the top of the capitals to the baseline.
    int minx = 0, maxx = 0, miny = 0, capTop = 0, advance = 0;
    TTF_GlyphMetrics32(font, 'H', &minx, &maxx, &miny, &capTop, &advance);
    const int ascent = TTF_FontAscent(font);
    // Rows count down from the top and the baseline lies at the ascent. With ascent 30 and capTop
    // 22 the shading starts at row 8, is halfway at row 19 and ends at row 30; accents above and
    // descenders below are clamped to the end colours.
    const double gradientTop = ascent - capTop;
    const double gradientSpan = std::max(1, capTop);

    const int o = style.outline;
    const int s = style.shadow;
    PixelImage image(outline.width + s, outline.height + s, TransparentPixel);
    const Rgb shadowColour = style.shadowColour;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // A pixel is in shadow when the outline has ink s pixels up and to the left. The edge
            // is tested second, so it covers the shadow where both fall.
            if (s > 0 && outline.At(x - s, y - s) >= 128) image.At(x, y) = Pack(shadowColour);
            if (outline.At(x, y) >= 128) image.At(x, y) = Pack(style.edge);
        }
    }
    const int b = style.bevel;
    for (int y = 0; y < fill.height; ++y) {
        const double t = std::clamp((y - gradientTop) / gradientSpan, 0.0, 1.0);
        const Rgb base = Mix(style.top, style.bottom, t);
        for (int x = 0; x < fill.width; ++x) {
            const int a = fill.At(x, y);
            if (a == 0) continue;
            Rgb colour = base;
            if (b > 0) {
                // Mask values are 0 or 255, so lit and shaded are each 0 or 1. Ink is lit when the
                // pixel b up and left of it is empty, and shaded when the one down and right is; a
                // thin stroke can be both.
                const double lit = std::max(0, a - fill.At(x - b, y - b)) / 255.0;
                const double shaded = std::max(0, a - fill.At(x + b, y + b)) / 255.0;
                colour = Mix(colour, Rgb{255, 255, 255}, 0.5 * lit);
                colour = Mix(colour, Mix(style.bottom, style.edge, 0.5), 0.45 * shaded);
            }
            // The outlined rendering extends o pixels beyond the fill on each side, so the fill
            // moves by o to sit in its middle.
            BlendPixel(image, x + o, y + o, colour, a / 255.0);
        }
    }

    // Starting from an impossible range leaves right below left when no pixel is opaque.
    int left = image.width, right = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (!IsTransparent(image.At(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    if (right < left) {
        context_.Error(file, line, "'" + text + "' draws nothing");
        return std::nullopt;
    }
    PixelImage trimmed(right - left + 1, image.height, TransparentPixel);
    for (int y = 0; y < image.height; ++y)
        for (int x = left; x <= right; ++x)
            trimmed.At(x - left, y) = image.At(x, y);
    return trimmed;
}

// Gives the rows spanned by the ink of all images together, bottom exclusive: ink in rows 4 to 9
// gives {4, 10}, and no ink gives {0, 0}.
std::pair<int, int> InkRows(const std::vector<const PixelImage*>& images) {
    int top = -1, bottom = 0;
    for (const PixelImage* image : images)
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x)
                if (!IsTransparent(image->pixels[static_cast<size_t>(y) * image->width + x])) {
                    if (top < 0 || y < top) top = y;
                    bottom = std::max(bottom, y + 1);
                }
    if (top < 0) return {0, 0};
    return {top, bottom};
}

// Needs 0 <= top <= bottom. Rows past the image's end stay transparent: cropping 15 to 25 from a
// height of 20 copies five rows and leaves five empty.
PixelImage CropRows(const PixelImage& image, int top, int bottom) {
    PixelImage out(image.width, bottom - top, TransparentPixel);
    for (int y = top; y < bottom && y < image.height; ++y)
        std::memcpy(&out.At(0, y - top), image.pixels.data() + static_cast<size_t>(y) * image.width,
                    static_cast<size_t>(image.width) * 4);
    return out;
}

// Centres the picture, with an odd spare column going to the right: 7 pixels in a width of 10 get
// 1 on the left and 2 on the right.
PixelImage PadToWidth(const PixelImage& image, int width) {
    PixelImage out(width, image.height, TransparentPixel);
    Overlay(out, image, (width - image.width) / 2, 0);
    return out;
}
