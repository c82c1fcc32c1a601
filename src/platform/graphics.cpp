// graphics.cpp - the software back buffer: image loading, sprite sampling and
// blending with the tint, the frame rules. Presenting is left to a backend.
#include "platform/graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/graphics_backend.h"

struct TextureImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, straight alpha, row by row
};

std::uint32_t Tint = 0xFFFFFFFF;
std::int32_t TintAlpha = 255;
std::int32_t TintRed = 255;
std::int32_t TintGreen = 255;
std::int32_t TintBlue = 255;
std::int32_t PreviousAlpha = 0;
std::uint32_t SavedTint = 0;

namespace {

std::vector<std::uint32_t> backBuffer(ScreenWidth* ScreenHeight, 0xFF000000);
bool deviceExists = false;
bool frameOpen = false;
int liveTextures = 0;

// Four pixels at a time. Seen as eight 16-bit lanes, the pixels' blue and red bytes
// are the low halves and green and alpha the high ones, so masking and shifting spread
// them to one channel per lane with room for products. GCC and Clang vector extensions.
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));
using Lanes8 = std::uint16_t __attribute__((vector_size(16)));
using Halves2 = std::uint64_t __attribute__((vector_size(16)));
using Floats4 = float __attribute__((vector_size(16)));
using Ints4 = std::int32_t __attribute__((vector_size(16)));

constexpr std::uint32_t AlphaBits = 0xFF000000;

inline Pixels4 Load4(const std::uint32_t* p) {
    Pixels4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store4(std::uint32_t* p, Pixels4 v) { std::memcpy(p, &v, sizeof v); }

inline Lanes8 BlueRed(Pixels4 p) { return (Lanes8)p & 0xFF; }
inline Lanes8 GreenAlpha(Pixels4 p) { return (Lanes8)p >> 8; }
inline Pixels4 Join(Lanes8 blueRed, Lanes8 greenAlpha) {
    return (Pixels4)(blueRed | (greenAlpha << 8));
}

// x / 255 rounded to nearest in every lane, exact for 0 <= x <= 255 * 255: the sums
// below stay under 65536.
inline Lanes8 Div255(Lanes8 x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// The tint applied to four source pixels: every channel multiplied as a fraction of 255.
inline Pixels4 ApplyTint(Pixels4 s, Pixels4 tint) {
    return Join(Div255(BlueRed(s) * BlueRed(tint)), Div255(GreenAlpha(s) * GreenAlpha(tint)));
}

// Four source pixels over four screen pixels: source · alpha + screen · (1 − alpha).
// A fully transparent source pixel leaves the screen pixel as it was, alpha included;
// any other result is opaque.
inline Pixels4 Blend(Pixels4 s, Pixels4 d) {
    const Pixels4 alpha = s >> 24;
    const Halves2 pairs = (Halves2)alpha;
    if ((pairs[0] | pairs[1]) == 0) return d;
    if ((pairs[0] & pairs[1]) == 0x000000FF000000FF) return s;
    const Lanes8 a = (Lanes8)(alpha | (alpha << 16));
    const Lanes8 na = 255 - a;
    const Pixels4 mixed = Join(Div255(BlueRed(s) * a + BlueRed(d) * na),
                               Div255(GreenAlpha(s) * a + GreenAlpha(d) * na));
    return mixed | ((Pixels4)(alpha != 0) & AlphaBits);
}

// Steps through count pixels four at a time. The last step may be shorter; the steps
// take such a one through a copy so that no read or write leaves the row.
template <typename Step>
void ForEachFour(std::size_t count, Step step) {
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) step(i, 4);
    if (i < count) step(i, count - i);
}

void TintRow(const std::uint32_t* source, std::uint32_t* out, std::size_t count,
             std::uint32_t tint) {
    const Pixels4 channels = {tint, tint, tint, tint};
    ForEachFour(count, [&](std::size_t i, std::size_t n) {
        if (n == 4) {
            Store4(out + i, ApplyTint(Load4(source + i), channels));
            return;
        }
        std::uint32_t part[4] = {};
        std::memcpy(part, source + i, n * sizeof part[0]);
        Store4(part, ApplyTint(Load4(part), channels));
        std::memcpy(out + i, part, n * sizeof part[0]);
    });
}

void BlendRow(const std::uint32_t* source, std::uint32_t* screen, std::size_t count) {
    ForEachFour(count, [&](std::size_t i, std::size_t n) {
        if (n == 4) {
            Store4(screen + i, Blend(Load4(source + i), Load4(screen + i)));
            return;
        }
        std::uint32_t from[4] = {};
        std::uint32_t to[4] = {};
        std::memcpy(from, source + i, n * sizeof from[0]);
        std::memcpy(to, screen + i, n * sizeof to[0]);
        Store4(to, Blend(Load4(from), Load4(to)));
        std::memcpy(screen + i, to, n * sizeof to[0]);
    });
}

// Pixels covered by the screen interval [a, b): those whose centre lies inside.
inline void CoveredPixels(double a, double b, int limit, int& first, int& last) {
    first = std::max(0, static_cast<int>(std::ceil(a - 0.5)));
    last = std::min(limit, static_cast<int>(std::ceil(b - 0.5)));
}

// For each covered screen pixel along one axis, the texel it samples: screen
// coordinate = origin + scale * u for u in [u0, u1). Returns false if nothing is covered.
bool MapAxis(double origin, double scale, int u0, int u1, int limit, int textureSize,
             int& first, std::vector<int>& texels) {
    if (scale == 0.0 || u1 <= u0) return false;
    double e0 = origin + scale * u0;
    double e1 = origin + scale * u1;
    int last = 0;
    CoveredPixels(std::min(e0, e1), std::max(e0, e1), limit, first, last);
    if (last <= first) return false;
    texels.resize(static_cast<size_t>(last - first));
    for (int p = first; p < last; ++p) {
        int u = static_cast<int>(std::floor((p + 0.5 - origin) / scale));
        u = std::clamp(u, u0, u1 - 1);
        texels[static_cast<size_t>(p - first)] = (u >= 0 && u < textureSize) ? u : -1;
    }
    return true;
}

// Draws source texels [u0, u1) x [v0, v1) placed by screen = origin + scale * texel.
// Texels outside the image are gathered as transparent black, which blends to nothing.
void DrawAxisAligned(const TextureImage& image, double originX, double originY, double scaleX,
                     double scaleY, int u0, int v0, int u1, int v1) {
    thread_local std::vector<int> columns;
    thread_local std::vector<int> rows;
    thread_local std::vector<std::uint32_t> line;
    const std::uint32_t tint = Tint;
    if ((tint & AlphaBits) == 0) return;  // every tinted texel would be transparent
    int firstX = 0;
    int firstY = 0;
    if (!MapAxis(originX, scaleX, u0, u1, ScreenWidth, image.width, firstX, columns)) return;
    if (!MapAxis(originY, scaleY, v0, v1, ScreenHeight, image.height, firstY, rows)) return;

    const bool plain = tint == 0xFFFFFFFF;
    const size_t width = columns.size();
    // At scale 1 each screen row reads a run of texels straight from the image.
    bool direct = columns[0] >= 0;
    for (size_t i = 1; direct && i < width; ++i)
        direct = columns[i] == columns[0] + static_cast<int>(i);
    line.resize(width);

    std::uint32_t* out = backBuffer.data();
    int lineRow = -1;  // the image row whose texels line holds, tinted
    for (size_t j = 0; j < rows.size(); ++j) {
        if (rows[j] < 0) continue;
        const std::uint32_t* src = image.pixels.data() + static_cast<size_t>(rows[j]) * image.width;
        std::uint32_t* dst =
            out + static_cast<size_t>(firstY + static_cast<int>(j)) * ScreenWidth + firstX;
        if (direct && plain) {
            BlendRow(src + columns[0], dst, width);
            continue;
        }
        // Magnified images repeat each row, the black image of fades most of all.
        if (rows[j] != lineRow) {
            lineRow = rows[j];
            if (direct) {
                TintRow(src + columns[0], line.data(), width, tint);
            } else {
                for (size_t i = 0; i < width; ++i)
                    line[i] = columns[i] >= 0 ? src[columns[i]] : 0;
                if (!plain) TintRow(line.data(), line.data(), width, tint);
            }
        }
        BlendRow(line.data(), dst, width);
    }
}

// Draws the whole image by the inverse of an affine map from texels to screen:
// screen = m * texel + offset. Each pixel of the bounding box samples the texel under
// its centre, four pixels at a time; those whose centre misses the image sample
// transparent black, which leaves them as they are.
void DrawAffine(const TextureImage& image, float m00, float m01, float m10, float m11, float offX,
                float offY) {
    const float det = m00 * m11 - m01 * m10;
    if (det == 0.0f) return;
    const float i00 = m11 / det, i01 = -m01 / det, i10 = -m10 / det, i11 = m00 / det;
    const std::uint32_t tint = Tint;
    if ((tint & AlphaBits) == 0) return;  // every tinted texel would be transparent

    const float w = static_cast<float>(image.width);
    const float h = static_cast<float>(image.height);
    const float cornersX[4] = {0, w, 0, w};
    const float cornersY[4] = {0, 0, h, h};
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (int k = 0; k < 4; ++k) {
        float sx = m00 * cornersX[k] + m01 * cornersY[k] + offX;
        float sy = m10 * cornersX[k] + m11 * cornersY[k] + offY;
        minX = std::min(minX, sx);
        maxX = std::max(maxX, sx);
        minY = std::min(minY, sy);
        maxY = std::max(maxY, sy);
    }
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    CoveredPixels(minX, maxX, ScreenWidth, x0, x1);
    CoveredPixels(minY, maxY, ScreenHeight, y0, y1);

    const bool plain = tint == 0xFFFFFFFF;
    const Pixels4 tints = {tint, tint, tint, tint};
    const Floats4 centres = {0.5f, 1.5f, 2.5f, 3.5f};
    const Ints4 lanes = {0, 1, 2, 3};
    const std::uint32_t* pixels = image.pixels.data();
    const std::uint32_t stride = static_cast<std::uint32_t>(image.width);
    for (int py = y0; py < y1; ++py) {
        std::uint32_t* row = backBuffer.data() + static_cast<size_t>(py) * ScreenWidth;
        const float dy = static_cast<float>(py) + 0.5f - offY;
        const float uRow = i01 * dy;
        const float vRow = i11 * dy;
        for (int px = x0; px < x1; px += 4) {
            const Floats4 dx = static_cast<float>(px) + centres - offX;
            const Floats4 u = i00 * dx + uRow;
            const Floats4 v = i10 * dx + vRow;
            Ints4 inside = (u >= 0.0f) & (v >= 0.0f) & (u < w) & (v < h);
            if (x1 - px < 4) inside &= px + lanes < x1;
            const Halves2 any = (Halves2)inside;
            if ((any[0] | any[1]) == 0) continue;
            // Masked lanes become 0 before converting; in the others u < w and v < h
            // keep the truncated texel inside the image.
            const Ints4 tu = __builtin_convertvector((Floats4)((Ints4)u & inside), Ints4);
            const Ints4 tv = __builtin_convertvector((Floats4)((Ints4)v & inside), Ints4);
            const Pixels4 at = (Pixels4)tv * stride + (Pixels4)tu;
            Pixels4 s = Pixels4{pixels[at[0]], pixels[at[1]], pixels[at[2]], pixels[at[3]]} &
                        (Pixels4)inside;
            if (!plain) s = ApplyTint(s, tints);
            if (px + 4 <= ScreenWidth) {
                Store4(row + px, Blend(s, Load4(row + px)));
                continue;
            }
            std::uint32_t part[4] = {};
            const size_t n = static_cast<size_t>(ScreenWidth - px);
            std::memcpy(part, row + px, n * sizeof part[0]);
            Store4(part, Blend(s, Load4(part)));
            std::memcpy(row + px, part, n * sizeof part[0]);
        }
    }
}

}  // namespace

void ResetTint() {
    Tint = 0xFFFFFFFF;
    TintAlpha = TintRed = TintGreen = TintBlue = 255;
    PreviousAlpha = 0;
    SavedTint = 0;
}

std::int32_t InitGraphics() {
    std::int32_t status = BackendCreateDevice();
    if (status < 0) return status;
    deviceExists = true;
    frameOpen = false;
    BeginFrame();
    ClearScreen();
    EndFrame();
    return 0;
}

void ResetDevice() { BackendResetDevice(); }

void ReleaseGraphics() {
    BackendReleaseDevice();
    deviceExists = false;
    frameOpen = false;
}

std::int32_t TestCooperativeLevel() { return BackendDeviceState(); }

bool BeginFrame() {
    if (!deviceExists || frameOpen) return false;
    frameOpen = true;
    return true;
}

bool EndFrame() {
    if (!deviceExists || !frameOpen) return false;
    frameOpen = false;
    BackendPresent(backBuffer.data());
    return true;
}

void PresentBackBuffer() {
    if (deviceExists) BackendPresent(backBuffer.data());
}

void ClearScreen() { std::fill(backBuffer.begin(), backBuffer.end(), 0xFF000000); }

std::uint32_t* BackBuffer() { return backBuffer.data(); }

int LiveTextureCount() { return liveTextures; }

Texture LoadTexture(const std::string& path) {
    Texture texture;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return texture;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (argb == nullptr) return texture;

    auto* image = new TextureImage;
    image->width = argb->w;
    image->height = argb->h;
    image->pixels.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 static_cast<size_t>(y) * argb->pitch);
        std::uint32_t* out = image->pixels.data() + static_cast<size_t>(y) * argb->w;
        for (int x = 0; x < argb->w; ++x) out[x] = row[x] == ColourKey ? 0 : row[x];
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);

    texture.handle = image;
    texture.width = image->width;
    texture.height = image->height;
    ++liveTextures;
    return texture;
}

void ReleaseTexture(Texture& texture) {
    if (texture.handle == nullptr) return;
    delete texture.handle;
    texture.handle = nullptr;
    --liveTextures;
}

void DrawSprite(const Texture& texture, std::int32_t x, std::int32_t y, float scale) {
    if (texture.handle == nullptr) return;
    const TextureImage& image = *texture.handle;
    DrawAxisAligned(image, x, y, scale, scale, 0, 0, image.width, image.height);
}

void DrawSpritePart(const Texture& texture, const Rect& destination, const Rect* source,
                    std::uint32_t flags) {
    if (texture.handle == nullptr) return;
    const TextureImage& image = *texture.handle;
    const Rect whole{0, 0, texture.width, texture.height};
    const Rect& from = source != nullptr ? *source : whole;
    const int sw = from.right - from.left;
    const int sh = from.bottom - from.top;
    if (sw <= 0 || sh <= 0) return;
    double scaleX = static_cast<double>(destination.right - destination.left) / sw;
    double scaleY = static_cast<double>(destination.bottom - destination.top) / sh;
    double originX = destination.left - scaleX * from.left;
    double originY = destination.top - scaleY * from.top;
    if (flags & 1) {
        originX = destination.right + scaleX * from.left;
        scaleX = -scaleX;
    }
    if (flags & 2) {
        originY = destination.bottom + scaleY * from.top;
        scaleY = -scaleY;
    }
    DrawAxisAligned(image, originX, originY, scaleX, scaleY, from.left, from.top, from.right,
                    from.bottom);
}

void DrawSpriteRotated(const Texture& texture, std::int32_t x, std::int32_t y, float angle,
                       float scale, std::uint32_t flags) {
    if (texture.handle == nullptr) return;
    const TextureImage& image = *texture.handle;
    float sx = scale;
    float sy = scale;
    float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    if (flags & 1) {
        sx = -sx;
        px += static_cast<float>(texture.width);
    }
    if (flags & 2) sy = -sy;

    const float theta = angle * 0.01745329238474369f;
    if (theta == 0.0f) {
        DrawAxisAligned(image, px, py, sx, sy, 0, 0, image.width, image.height);
        return;
    }
    // screen = R · (S · p − c) + c + (x, y), c the unscaled centre.
    const float cx = static_cast<float>(texture.width >> 1);
    const float cy = static_cast<float>(texture.height >> 1);
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const float m00 = c * sx, m01 = -s * sy;
    const float m10 = s * sx, m11 = c * sy;
    const float offX = -(c * cx - s * cy) + cx + px;
    const float offY = -(s * cx + c * cy) + cy + py;
    DrawAffine(image, m00, m01, m10, m11, offX, offY);
}

void SetTintAlpha(std::int32_t a) {
    PreviousAlpha = TintAlpha;
    TintAlpha = a;
    Tint = (static_cast<std::uint32_t>(a) << 24) + (static_cast<std::uint32_t>(TintRed) << 16) +
           (static_cast<std::uint32_t>(TintGreen) << 8) + static_cast<std::uint32_t>(TintBlue);
}

void SetTintColour(std::int32_t r, std::int32_t g, std::int32_t b) {
    TintRed = r;
    TintGreen = g;
    TintBlue = b;
    SavedTint = Tint;
    Tint = 0xFF000000u + (static_cast<std::uint32_t>(r) << 16) + (static_cast<std::uint32_t>(g) << 8) +
           static_cast<std::uint32_t>(b);
}

void RestoreTint() {
    Tint = SavedTint;
    TintRed = static_cast<std::int32_t>((SavedTint >> 16) & 0xFF);
    TintGreen = static_cast<std::int32_t>((SavedTint >> 8) & 0xFF);
    TintBlue = static_cast<std::int32_t>(SavedTint & 0xFF);
}
