// screen_canvas.cpp - drawing on PixelImages and encoding them through SDL_image.
#include "pictures/screen_canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// Does the colour arithmetic and drawing for pictures in memory, and moves pixels to and from SDL
// surfaces for JPEG encoding and file decoding. Colours are worked on as unclamped doubles;
// rounding, clamping to 0..255 and forcing full opacity happen here, when they are packed. Discs
// and rings measure coverage and go through BlendPixel, which clips and protects the transparent
// key, while polygons clip themselves and write hard pixels directly.
std::uint32_t Pack(const Rgb& c) {
    auto channel = [](double v) {
        return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    return 0xFF000000u | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

// The alpha byte is dropped, so a pixel unpacked and packed again comes back opaque.
Rgb Unpack(std::uint32_t argb) {
    return Rgb{static_cast<double>(argb >> 16 & 0xFF), static_cast<double>(argb >> 8 & 0xFF),
               static_cast<double>(argb & 0xFF)};
}

// t is not clamped, and values outside 0..1 extrapolate. From 200 to 100 with t = 0.25 gives 175.
Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The result may pass 255 and stays that way until packed: 200 scaled by 1.5 is 300 here and 255
// in the pixel.
Rgb Scaled(const Rgb& c, double factor) {
    return Rgb{c.r * factor, c.g * factor, c.b * factor};
}

// The weights add up to 1, so a grey keeps its own value.
double Luminance(const Rgb& c) {
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

// Takes exactly six digits with no leading '#', in either case. Each digit pushes the earlier ones
// up four bits, so "ff8000" becomes 255, 128, 0.
std::optional<Rgb> ParseHexColour(const std::string& text) {
    if (text.size() != 6) return std::nullopt;
    std::uint32_t value = 0;
    for (char ch : text) {
        int digit = 0;
        if (ch >= '0' && ch <= '9')
            digit = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            digit = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            digit = ch - 'A' + 10;
        else
            return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return Unpack(value);
}

// Accepts the exact key colour or any colour with zero alpha. A partly transparent pixel counts as
// opaque.
bool IsTransparent(std::uint32_t argb) {
    return argb == TransparentPixel || (argb >> 24) == 0;
}

void BlendPixel(PixelImage& image, int x, int y, const Rgb& colour, double alpha) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height || alpha <= 0) return;
    std::uint32_t& p = image.At(x, y);
    if (IsTransparent(p)) {
        // Over a transparent pixel only a mostly covering stroke counts: the game
        // keys magenta out exactly, so half-blended magenta would show as a fringe.
        if (alpha >= 0.5) p = Pack(colour);
        return;
    }
    // The stored pixel is treated as fully opaque and the result is too. Grey 100 under grey 200
    // at alpha 0.25 becomes 125.
    p = Pack(Mix(Unpack(p), colour, std::min(alpha, 1.0)));
}

namespace {

// Coverage of the pixel (x, y) by a shape, from 4 x 4 samples.
template <typename Inside>
double Coverage(int x, int y, Inside inside) {
    // Samples sit at 0.125, 0.375, 0.625 and 0.875 across the pixel, so the result moves in steps
    // of 1/16; 8 hits give 0.5.
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
            if (inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0)) ++hits;
    return hits / 16.0;
}

}  // namespace

// The box reaches a pixel beyond the outer radius and may leave the image, which BlendPixel
// tolerates. Squared distances avoid a root, and with inner at 0 the lower test always holds,
// which gives a disc.
void FillRing(PixelImage& image, double cx, double cy, double inner, double outer,
              const Rgb& colour, double alpha) {
    const int x0 = static_cast<int>(std::floor(cx - outer - 1)),
              x1 = static_cast<int>(std::ceil(cx + outer + 1));
    const int y0 = static_cast<int>(std::floor(cy - outer - 1)),
              y1 = static_cast<int>(std::ceil(cy + outer + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double c = Coverage(x, y, [&](double px, double py) {
                const double d2 = (px - cx) * (px - cx) + (py - cy) * (py - cy);
                return d2 <= outer * outer && d2 >= inner * inner;
            });
            // Coverage and alpha multiply before the half-coverage rule for transparent pixels
            // applies. With alpha 0.4 even a fully covered pixel stays below 0.5, so such a ring
            // shows only over opaque pixels.
            BlendPixel(image, x, y, colour, c * alpha);
        }
    }
}

void FillDisc(PixelImage& image, double cx, double cy, double radius, const Rgb& colour,
              double alpha) {
    FillRing(image, cx, cy, 0, radius, colour, alpha);
}

// Works row by row: finds where the edges cross the row's centre line, sorts the crossings and
// fills between each pair. Overlapping parts of the outline therefore follow the even-odd rule.
void FillPolygon(PixelImage& image, const std::vector<std::pair<double, double>>& points,
                 const Rgb& colour) {
    if (points.size() < 3) return;
    double top = points[0].second, bottom = points[0].second;
    for (const auto& p : points) {
        top = std::min(top, p.second);
        bottom = std::max(bottom, p.second);
    }
    for (int y = std::max(0, static_cast<int>(std::floor(top)));
         y <= std::min(image.height - 1, static_cast<int>(bottom)); ++y) {
        const double py = y + 0.5;
        std::vector<double> crossings;
        for (size_t i = 0; i < points.size(); ++i) {
            const auto& a = points[i];
            const auto& b = points[(i + 1) % points.size()];
            // Treating one end as inclusive makes a vertex exactly on the line count once for an
            // outline passing through it. Horizontal edges never qualify, so the division below
            // cannot be by zero.
            if ((a.second <= py) != (b.second <= py))
                crossings.push_back(a.first +
                                    (py - a.second) / (b.second - a.second) * (b.first - a.first));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Picks the pixels whose centres lie between the crossings: 2.0 and 5.0 give ceil(1.5)
            // = 2 to floor(4.5) = 4.
            const int from = static_cast<int>(std::ceil(crossings[i] - 0.5));
            const int to = static_cast<int>(std::floor(crossings[i + 1] - 0.5));
            for (int x = std::max(0, from); x <= std::min(image.width - 1, to); ++x)
                image.At(x, y) = Pack(colour);
        }
    }
}

PixelImage Greyed(const PixelImage& src, double brightness) {
    PixelImage out = src;
    for (std::uint32_t& p : out.pixels) {
        // Greying the key colour would turn the background into visible grey.
        if (IsTransparent(p)) continue;
        const double l = Luminance(Unpack(p)) * brightness;
        p = Pack(Rgb{l, l, l});
    }
    return out;
}

// Through SDL_image into a buffer large enough for any JPEG of the image, then cut
// to what was written.
std::vector<std::uint8_t> EncodeJpeg(const PixelImage& image, int quality) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return {};
    SDL_LockSurface(surface);
    for (int y = 0; y < image.height; ++y) {
        // Rows are copied one at a time because the surface's pitch may be larger than width * 4.
        std::memcpy(
            static_cast<std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
            image.pixels.data() + static_cast<size_t>(y) * image.width,
            static_cast<size_t>(image.width) * 4);
    }
    SDL_UnlockSurface(surface);
    // Five bytes a pixel plus 64 KiB for headers: 100 x 50 pixels get 90536 bytes.
    std::vector<std::uint8_t> buffer(static_cast<size_t>(image.width) * image.height * 5 + 65536);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    bool ok = rw != nullptr;
    if (ok) {
        // The 0 keeps the stream open after saving, since its position is the number of bytes
        // written and has to be read before it is closed.
        ok = IMG_SaveJPG_RW(surface, rw, 0, quality) == 0;
        const Sint64 size = SDL_RWtell(rw);
        SDL_RWclose(rw);
        ok = ok && size > 0;
        if (ok) buffer.resize(static_cast<size_t>(size));
    }
    SDL_FreeSurface(surface);
    if (!ok) buffer.clear();
    return buffer;
}

std::optional<PixelImage> DecodeImageFile(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return std::nullopt;
    // Whatever format the file had, this brings it to the 0xAARRGGBB layout that PixelImage holds,
    // so rows can be copied whole.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (argb == nullptr) return std::nullopt;
    PixelImage image(argb->w, argb->h, TransparentPixel);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(
            image.pixels.data() + static_cast<size_t>(y) * argb->w,
            static_cast<const std::uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
            static_cast<size_t>(argb->w) * 4);
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    // Pixels with zero alpha may carry any colour. Folding them into the key lets later code
    // compare with TransparentPixel alone.
    for (std::uint32_t& p : image.pixels)
        if (IsTransparent(p)) p = TransparentPixel;
    return image;
}

// Zero would map to itself for ever, which is why the constructor replaces a zero seed; a nonzero
// state never reaches zero. Changing a shift or the order changes every sequence drawn from a
// seed.
std::uint32_t Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// Keeps the upper 24 bits and divides by 2^24, so 0 is possible and 1 is never reached.
double Noise::Unit() {
    return (Next() >> 8) / 16777216.0;
}
