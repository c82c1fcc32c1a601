// pixel_art.cpp - palette reading, text grids, picture operations and encoding.
#include "pictures/pixel_art.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "source_text.h"

// Codes are unique in a palette that LoadPalette accepted, so the first match is the only one. The
// result points into colours: don't keep it across a change to that list. Null means no such code,
// which ParseGrid reports as an error and operator[] turns into a transparent pixel.
const PaletteColour* Palette::ByCode(char code) const {
    for (const PaletteColour& c : colours) {
        if (c.code == code) return &c;
    }
    return nullptr;
}

// Compares the whole 32-bit value, alpha byte included. Shade uses it to get from a drawn pixel
// back to its ramp, which works only because LoadPalette refuses two entries with one value.
const PaletteColour* Palette::ByColour(std::uint32_t argb) const {
    for (const PaletteColour& c : colours) {
        if (c.argb == argb) return &c;
    }
    return nullptr;
}

const PaletteColour* Palette::ByName(const std::string& name) const {
    for (const PaletteColour& c : colours) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

// An unknown code gives TransparentPixel instead of an error, so drawing with a code the palette
// lacks leaves a hole rather than failing.
std::uint32_t Palette::operator[](char code) const {
    const PaletteColour* c = ByCode(code);
    return c ? c->argb : TransparentPixel;
}

namespace {

// Takes exactly '#' and six hex digits in either case and sets the alpha byte to opaque: "#10A0ff"
// becomes 0xFF10A0FF. Any other text gives nullopt.
std::optional<std::uint32_t> ParseHexColour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    std::uint32_t value = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return 0xFF000000u | value;
}

// A ramp entry "light=X" or "dark=X": the code, or 0 when the word is not of that form.
char RampCode(const std::string& word, const std::string& key) {
    // The length test leaves room for just '=' and one character after the key: "light=X" has 5 +
    // 2 = 7 characters, while "light=" and "light=XY" both give 0.
    if (word.size() != key.size() + 2 || word.compare(0, key.size() + 1, key + "=") != 0) return 0;
    return word.back();
}

}  // namespace

// Reads one colour per line and carries on after a bad line, so one run reports as many errors as
// it can. The palette is reset first; after a failure it may still hold the lines that passed, so
// callers must go by the return value.
bool LoadPalette(BuildContext& context, const std::filesystem::path& file, Palette& palette) {
    palette = Palette{};
    std::string text;
    if (!context.ReadInputText(file, text)) {
        context.Error(file, 0, "cannot read the palette");
        return false;
    }
    // Success is judged by whether the shared error count has moved since here, so errors from
    // earlier work don't fail this palette.
    const int before = context.errors;
    // Runs parallel to palette.colours: entry i is the source line of colour i, kept for the ramp
    // check after the loop. Both lists must grow together.
    std::vector<int> rampLines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        const std::vector<std::string> words = SplitWords(raw);
        if (words.empty() || words[0][0] == '#') continue;
        PaletteColour colour;
        // Parsed ahead of the word count check, hence the guard on words[2]; the result is looked
        // at only once the count has been accepted.
        const auto value = words.size() >= 3 ? ParseHexColour(words[2]) : std::nullopt;
        if (words.size() != 3 && words.size() != 5) {
            context.Error(file, number, "expected 'name code #RRGGBB [light=CODE dark=CODE]'");
            continue;
        }
        if (words[1].size() != 1 || words[1][0] == TransparentCode || words[1][0] == '#') {
            context.Error(file, number, "a colour's code is one character other than '.' and '#'");
            continue;
        }
        // The transparent value is refused as a colour because the picture operations treat each
        // pixel holding it as empty.
        if (!value || *value == TransparentPixel) {
            context.Error(file, number, "'" + words[2] + "' is not a colour #RRGGBB other than magenta");
            continue;
        }
        colour.name = words[0];
        colour.code = words[1][0];
        colour.argb = *value;
        // A ramp is given whole or not at all, so light and dark are either both set or both 0.
        // Shade depends on this: it tests light alone before using either.
        if (words.size() == 5) {
            colour.light = RampCode(words[3], "light");
            colour.dark = RampCode(words[4], "dark");
            if (colour.light == 0 || colour.dark == 0) {
                context.Error(file, number, "a ramp is written 'light=CODE dark=CODE'");
                continue;
            }
        }
        if (palette.ByCode(colour.code) || palette.ByName(colour.name) || palette.ByColour(colour.argb)) {
            context.Error(file, number, "colour '" + colour.name + "' repeats a code, name or value");
            continue;
        }
        palette.colours.push_back(colour);
        rampLines.push_back(number);
    }
    // Ramps are checked only after all lines are read, since a colour may name a light or dark
    // code defined further down.
    for (size_t i = 0; i < palette.colours.size(); ++i) {
        const PaletteColour& c = palette.colours[i];
        if ((c.light && !palette.ByCode(c.light)) || (c.dark && !palette.ByCode(c.dark))) {
            context.Error(file, rampLines[i], "the ramp of '" + c.name + "' names an unknown code");
        }
    }
    if (palette.colours.size() > 32) context.Error(file, number, "a palette holds at most 32 colours");
    if (palette.colours.empty()) context.Error(file, number, "the palette has no colours");
    return context.errors == before;
}

// The first row sets the width the others must match. Bad rows are reported and the scan goes on,
// so one pass shows errors in several rows; any error makes the result nullopt. An empty grid also
// gives nullopt, but without a report.
std::optional<PixelImage> ParseGrid(BuildContext& context, const std::filesystem::path& file,
                                    const std::vector<GridRow>& rows, const Palette& palette) {
    if (rows.empty()) return std::nullopt;
    const int width = static_cast<int>(rows[0].text.size());
    PixelImage image(width, static_cast<int>(rows.size()), TransparentPixel);
    bool ok = true;
    for (size_t y = 0; y < rows.size(); ++y) {
        const GridRow& row = rows[y];
        if (static_cast<int>(row.text.size()) != width) {
            context.Error(file, row.line,
                          "a row of " + std::to_string(row.text.size()) + " pixels in a grid " +
                              std::to_string(width) + " wide");
            ok = false;
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const char c = row.text[static_cast<size_t>(x)];
            if (c == TransparentCode) continue;
            const PaletteColour* colour = palette.ByCode(c);
            if (!colour) {
                context.Error(file, row.line,
                              std::string("'") + c + "' in column " + std::to_string(x + 1) + " is not a palette code");
                ok = false;
                // One report per row is enough; the rest of a row with a bad code is not looked
                // at.
                break;
            }
            image.At(x, static_cast<int>(y)) = colour->argb;
        }
    }
    if (!ok) return std::nullopt;
    return image;
}

namespace {

// Reads outside the picture count as transparent. The operations below lean on this to look past
// an edge, at neighbours or shifted positions, without bounds checks of their own.
std::uint32_t Get(const PixelImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return TransparentPixel;
    return image.pixels[static_cast<size_t>(y) * image.width + x];
}

}  // namespace

PixelImage Mirrored(const PixelImage& image) {
    PixelImage out(image.width, image.height, TransparentPixel);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) out.At(x, y) = Get(image, image.width - 1 - x, y);
    }
    return out;
}

PixelImage Flipped(const PixelImage& image) {
    PixelImage out(image.width, image.height, TransparentPixel);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) out.At(x, y) = Get(image, x, image.height - 1 - y);
    }
    return out;
}

// Width and height swap. In a 3 x 2 picture the top left pixel (0, 0) lands at (1, 0), the top
// right of the 2 x 3 result, because out(1, 0) reads column 0, row 2 - 1 - 1 = 0.
PixelImage TurnedClockwise(const PixelImage& image) {
    PixelImage out(image.height, image.width, TransparentPixel);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) out.At(x, y) = Get(image, y, image.height - 1 - x);
    }
    return out;
}

// Each source pixel becomes a factor x factor square with no blending, so no colour outside the
// palette can appear.
PixelImage Scaled(const PixelImage& image, int factor) {
    PixelImage out(image.width * factor, image.height * factor, TransparentPixel);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) out.At(x, y) = Get(image, x / factor, y / factor);
    }
    return out;
}

PixelImage Symmetrical(const PixelImage& image) {
    PixelImage out = image;
    for (int y = 0; y < image.height; ++y) {
        // Starts right of the middle column, so the left half overwrites the right. At width 5
        // columns 3 and 4 take 1 and 0 and column 2 stays; at width 4 columns 2 and 3 take 1 and
        // 0.
        for (int x = (image.width + 1) / 2; x < image.width; ++x) out.At(x, y) = Get(image, image.width - 1 - x, y);
    }
    return out;
}

// Positive dx moves right and positive dy down. The size stays the same: what leaves the picture
// is lost and the uncovered strip is transparent.
PixelImage Shifted(const PixelImage& image, int dx, int dy) {
    PixelImage out(image.width, image.height, TransparentPixel);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) out.At(x, y) = Get(image, x - dx, y - dy);
    }
    return out;
}

// Only the rows between the topmost and lowest drawn pixel are squeezed, and the lowest row stays
// where it is, so a figure sinks towards its feet. With percent up to 100 the rows written stay
// within the original ones.
PixelImage Squashed(const PixelImage& image, int percent) {
    int top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (Get(image, x, y) != TransparentPixel) {
                if (y < top) top = y;
                bottom = y;
            }
        }
    }
    PixelImage out(image.width, image.height, TransparentPixel);
    if (bottom < 0) return out;
    const int height = bottom - top + 1;
    // At least one row survives, even at 0 percent.
    const int squashed = std::max(1, height * percent / 100);
    for (int r = 0; r < squashed; ++r) {
        // Picks evenly spaced source rows. With drawn rows 4 to 23 at 50 percent, 10 rows remain:
        // r = 0 copies row 4 to row 14, and r = 9 copies row 22 to row 23.
        const int source = top + r * height / squashed;
        for (int x = 0; x < image.width; ++x) out.At(x, bottom - squashed + 1 + r) = Get(image, x, source);
    }
    return out;
}

// Cuts the picture into 4 x 4 pieces and pushes each away from the middle of the drawn area,
// further the further out it lies. A spread of 0 gives back the same picture.
PixelImage Shattered(const PixelImage& image, int spread) {
    constexpr int Piece = 4;
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (Get(image, x, y) == TransparentPixel) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    PixelImage out(image.width, image.height, TransparentPixel);
    if (right < 0) return out;
    // Doubled coordinates keep the middle of an even silhouette exact.
    const int middleX = left + right + 1, middleY = top + bottom + 1;
    for (int py = 0; py < image.height; py += Piece) {
        for (int px = 0; px < image.width; px += Piece) {
            // Each piece also tumbles a pixel or so of its own, the same on every build.
            std::uint32_t h = static_cast<std::uint32_t>(px) * 73856093u ^ static_cast<std::uint32_t>(py) * 19349663u;
            h = (h ^ (h >> 13)) * 0x5bd1e995u;
            h ^= h >> 15;
            // The hash gives 0 to 2, and subtracting jitter makes that -1 to 1. With no spread the
            // factor is 0, so nothing moves.
            const int jitter = spread > 0 ? 1 : 0;
            // Both terms in the brackets are doubled positions. For drawn columns 0 to 31 and a
            // spread of 4, the piece at px = 0 moves (4 - 32) * 4 / 16 = -7 and the one at px = 28
            // moves 7, before jitter.
            const int dx = (2 * px + Piece - middleX) * spread / 16 + static_cast<int>(h % 3) * jitter - jitter;
            // The added spread / 2 lets all pieces sink as they fly apart, by 2 pixels at a spread
            // of 4.
            const int dy = (2 * py + Piece - middleY) * spread / 16 + spread / 2 +
                           static_cast<int>((h >> 8) % 3) * jitter - jitter;
            for (int y = py; y < py + Piece; ++y) {
                for (int x = px; x < px + Piece; ++x) {
                    const std::uint32_t p = Get(image, x, y);
                    const int tx = x + dx, ty = y + dy;
                    if (p == TransparentPixel || tx < 0 || ty < 0 || tx >= out.width || ty >= out.height) continue;
                    // Pieces may land on each other; the later one, further down or to the right
                    // in the source, wins.
                    out.At(tx, ty) = p;
                }
            }
        }
    }
    return out;
}

// Transparent source pixels leave the target as it was. Parts outside the target are clipped, so x
// and y may be negative.
void Overlay(PixelImage& target, const PixelImage& source, int x, int y) {
    for (int sy = 0; sy < source.height; ++sy) {
        for (int sx = 0; sx < source.width; ++sx) {
            const std::uint32_t p = Get(source, sx, sy);
            const int tx = x + sx, ty = y + sy;
            if (p == TransparentPixel || tx < 0 || ty < 0 || tx >= target.width || ty >= target.height) continue;
            target.At(tx, ty) = p;
        }
    }
}

// Colours transparent pixels that share a side with the figure; diagonal contact doesn't count.
// The picture doesn't grow, so a figure touching its border gets no outline there.
void Outline(PixelImage& image, std::uint32_t colour) {
    const PixelImage before = image;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (Get(before, x, y) != TransparentPixel) continue;
            // Neighbours already in the outline colour are ignored, so a second call with the same
            // colour doesn't thicken the line.
            const bool touches = (Get(before, x - 1, y) != TransparentPixel && Get(before, x - 1, y) != colour) ||
                                 (Get(before, x + 1, y) != TransparentPixel && Get(before, x + 1, y) != colour) ||
                                 (Get(before, x, y - 1) != TransparentPixel && Get(before, x, y - 1) != colour) ||
                                 (Get(before, x, y + 1) != TransparentPixel && Get(before, x, y + 1) != colour);
            if (touches) image.At(x, y) = colour;
        }
    }
}

// Lights the figure from the top left: a pixel with a ramp turns light where its left or upper
// side is open and dark where its right or lower side is. Edges are judged on the copy, so pixels
// already shaded can't change the verdict for their neighbours.
void Shade(PixelImage& image, const Palette& palette, char outlineCode) {
    const PixelImage before = image;
    const std::uint32_t outline = palette[outlineCode];
    auto open = [&](int x, int y) {
        const std::uint32_t p = Get(before, x, y);
        // The outline counts as open, so shading also works on a figure that has been outlined.
        return p == TransparentPixel || p == outline;
    };
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const PaletteColour* c = palette.ByColour(Get(before, x, y));
            if (!c || !c->light) continue;
            // Light is tested first, so a part one pixel wide comes out light, not dark.
            if (open(x - 1, y) || open(x, y - 1)) {
                image.At(x, y) = palette[c->light];
            } else if (open(x + 1, y) || open(x, y + 1)) {
                image.At(x, y) = palette[c->dark];
            }
        }
    }
}

namespace {

int Channel(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

// Rec. 601 brightness, in thousandths of a step.
int Brightness(std::uint32_t argb) {
    return Channel(argb, 16) * 299 + Channel(argb, 8) * 587 + Channel(argb, 0) * 114;
}

}  // namespace

// Finds the palette colour nearest to three fifths of the given one, channel by channel, among
// those that are strictly less bright. A channel of 200 aims at 120. The darkest colour has no
// candidate and comes back unchanged, as does transparent.
std::uint32_t Darker(const Palette& palette, std::uint32_t colour) {
    if (colour == TransparentPixel) return colour;
    std::uint32_t best = colour;
    long bestDistance = -1;
    for (const PaletteColour& c : palette.colours) {
        if (Brightness(c.argb) >= Brightness(colour)) continue;
        long distance = 0;
        for (int shift : {16, 8, 0}) {
            const long d = Channel(c.argb, shift) - Channel(colour, shift) * 3 / 5;
            distance += d * d;
        }
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = c.argb;
        }
    }
    return best;
}

// Darkens the top rows and ends them in two checkerboard rows as a soft edge. With rows = 4 and
// deep = 2, rows 0 and 1 are darkened twice, 2 and 3 once, and in 4 and 5 every other pixel once.
PixelImage Shadowed(const PixelImage& image, const Palette& palette, int rows, int deep) {
    PixelImage out = image;
    for (int y = 0; y < std::min(rows + 2, image.height); ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (y >= rows && (x + y) % 2 == 0) continue;
            const std::uint32_t once = Darker(palette, Get(image, x, y));
            out.At(x, y) = y < deep ? Darker(palette, once) : once;
        }
    }
    return out;
}

void Recolour(PixelImage& image, std::uint32_t from, std::uint32_t to) {
    for (std::uint32_t& p : image.pixels) {
        if (p == from) p = to;
    }
}

namespace {

// An SDL stream over a growing byte vector; the BMP writer seeks back to fill in sizes.
struct VectorStream {
    // Not owned: the vector belongs to EncodePicture and outlives the stream.
    std::vector<std::uint8_t>* bytes;
    // Where the next write goes; a seek may put it past the end.
    size_t position;
};

VectorStream& StreamOf(SDL_RWops* stream) { return *static_cast<VectorStream*>(stream->hidden.unknown.data1); }

Sint64 VectorSize(SDL_RWops* stream) { return static_cast<Sint64>(StreamOf(stream).bytes->size()); }

Sint64 VectorSeek(SDL_RWops* stream, Sint64 offset, int whence) {
    VectorStream& s = StreamOf(stream);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(s.position);
    if (whence == RW_SEEK_END) base = static_cast<Sint64>(s.bytes->size());
    // A target before the start fails and leaves the position alone. One past the end is accepted,
    // and the next write fills the gap with zeros.
    if (base + offset < 0) return -1;
    s.position = static_cast<size_t>(base + offset);
    return static_cast<Sint64>(s.position);
}

// The stream is for writing only; a reader gets 0 objects.
size_t VectorRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t VectorWrite(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    VectorStream& s = StreamOf(stream);
    const auto* p = static_cast<const std::uint8_t*>(data);
    const size_t n = size * count;
    // Grows only when the write runs past the end, so going back to patch a header keeps the
    // length: 4 bytes at position 2 of a 54-byte vector replace bytes 2 to 5.
    if (s.bytes->size() < s.position + n) s.bytes->resize(s.position + n);
    std::memcpy(s.bytes->data() + s.position, p, n);
    s.position += n;
    return count;
}

// Frees just the SDL stream; the bytes stay with the caller.
int VectorClose(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

}  // namespace

// Encodes as BMP when the name ends in lower-case ".bmp", otherwise as PNG. An empty vector means
// failure. Transparent pixels are written with their marker value like the others, not turned into
// alpha.
std::vector<std::uint8_t> EncodePicture(const PixelImage& image, const std::string& fileName) {
    std::vector<std::uint8_t> bytes;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return bytes;
    SDL_LockSurface(surface);
    for (int y = 0; y < image.height; ++y) {
        // Copied row by row because a surface's pitch may be larger than width * 4.
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                    image.pixels.data() + static_cast<size_t>(y) * image.width,
                    static_cast<size_t>(image.width) * 4);
    }
    SDL_UnlockSurface(surface);
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) {
        SDL_FreeSurface(surface);
        return bytes;
    }
    stream->size = VectorSize;
    stream->seek = VectorSeek;
    stream->read = VectorRead;
    stream->write = VectorWrite;
    stream->close = VectorClose;
    // Lives on this stack frame, so the stream must be closed before the function returns; both
    // branches below see to that.
    VectorStream state{&bytes, 0};
    stream->hidden.unknown.data1 = &state;
    const bool bmp = fileName.size() > 4 && fileName.compare(fileName.size() - 4, 4, ".bmp") == 0;
    bool ok;
    if (bmp) {
        // Dropping the alpha channel first makes SDL write a plain 24-bit BMP.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
        ok = rgb != nullptr && SDL_SaveBMP_RW(rgb, stream, 1) == 0;
        // The save call closes the stream itself, through its last argument 1. Only when the
        // conversion failed and no save ran must it be closed here; closing it in both cases would
        // free it twice.
        if (rgb == nullptr) SDL_RWclose(stream);
        SDL_FreeSurface(rgb);
    } else {
        ok = IMG_SavePNG_RW(surface, stream, 1) == 0;
    }
    SDL_FreeSurface(surface);
    // A failed save may have written part of a file, which must not pass for a picture.
    if (!ok) bytes.clear();
    return bytes;
}
