// graphics.cpp - the software back buffer: image loading, sprite sampling and
// blending with the tint, the frame rules. Presenting is left to a backend.
#include "platform/graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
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

// x / 255 rounded to nearest, exact for 0 <= x <= 65535 + 255.
inline std::uint32_t Div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// The tint applied to one source pixel: every channel multiplied as a fraction of 255.
inline std::uint32_t ApplyTint(std::uint32_t s, std::uint32_t t) {
    std::uint32_t a = Div255((s >> 24) * (t >> 24));
    std::uint32_t r = Div255(((s >> 16) & 0xFF) * ((t >> 16) & 0xFF));
    std::uint32_t g = Div255(((s >> 8) & 0xFF) * ((t >> 8) & 0xFF));
    std::uint32_t b = Div255((s & 0xFF) * (t & 0xFF));
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// source · alpha + destination · (1 − alpha), two channels at a time. Each 16-bit
// lane holds at most 255 · 255 + 383, so lanes never carry into each other.
inline std::uint32_t Blend(std::uint32_t s, std::uint32_t d) {
    std::uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    std::uint32_t na = 255 - a;
    std::uint32_t rb = (s & 0x00FF00FF) * a + (d & 0x00FF00FF) * na + 0x00800080;
    rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    std::uint32_t g = ((s >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * na + 0x80;
    g = ((g + (g >> 8)) >> 8) & 0xFF;
    return 0xFF000000 | rb | (g << 8);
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
void DrawAxisAligned(const TextureImage& image, double originX, double originY, double scaleX,
                     double scaleY, int u0, int v0, int u1, int v1) {
    thread_local std::vector<int> columns;
    thread_local std::vector<int> rows;
    int firstX = 0;
    int firstY = 0;
    if (!MapAxis(originX, scaleX, u0, u1, ScreenWidth, image.width, firstX, columns)) return;
    if (!MapAxis(originY, scaleY, v0, v1, ScreenHeight, image.height, firstY, rows)) return;

    const std::uint32_t tint = Tint;
    const bool plain = tint == 0xFFFFFFFF;
    const bool opaqueTint = (tint >> 24) == 0xFF;
    std::uint32_t* out = backBuffer.data();
    const size_t width = columns.size();
    for (size_t j = 0; j < rows.size(); ++j) {
        if (rows[j] < 0) continue;
        const std::uint32_t* src = image.pixels.data() + static_cast<size_t>(rows[j]) * image.width;
        std::uint32_t* dst = out + static_cast<size_t>(firstY + static_cast<int>(j)) * ScreenWidth + firstX;
        if (plain) {
            for (size_t i = 0; i < width; ++i) {
                int u = columns[i];
                if (u >= 0) dst[i] = Blend(src[u], dst[i]);
            }
        } else if (opaqueTint || tint == 0x00000000) {
            for (size_t i = 0; i < width; ++i) {
                int u = columns[i];
                if (u >= 0) dst[i] = Blend(ApplyTint(src[u], tint), dst[i]);
            }
        } else {
            // A translucent tint over an image that is often one colour (the black
            // image of fades): reuse the last tinted texel while it repeats.
            bool haveLast = false;
            std::uint32_t lastSource = 0;
            std::uint32_t lastTinted = 0;
            for (size_t i = 0; i < width; ++i) {
                int u = columns[i];
                if (u < 0) continue;
                std::uint32_t s = src[u];
                if (!haveLast || s != lastSource) {
                    haveLast = true;
                    lastSource = s;
                    lastTinted = ApplyTint(s, tint);
                }
                dst[i] = Blend(lastTinted, dst[i]);
            }
        }
    }
}

// Draws the whole image by the inverse of an affine map from texels to screen:
// screen = m * texel + offset.
void DrawAffine(const TextureImage& image, float m00, float m01, float m10, float m11, float offX,
                float offY) {
    const float det = m00 * m11 - m01 * m10;
    if (det == 0.0f) return;
    const float i00 = m11 / det, i01 = -m01 / det, i10 = -m10 / det, i11 = m00 / det;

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

    const std::uint32_t tint = Tint;
    for (int py = y0; py < y1; ++py) {
        std::uint32_t* dst = backBuffer.data() + static_cast<size_t>(py) * ScreenWidth;
        const float dy = static_cast<float>(py) + 0.5f - offY;
        for (int px = x0; px < x1; ++px) {
            const float dx = static_cast<float>(px) + 0.5f - offX;
            const float u = i00 * dx + i01 * dy;
            const float v = i10 * dx + i11 * dy;
            if (u < 0.0f || v < 0.0f || u >= w || v >= h) continue;
            const int tu = std::min(static_cast<int>(u), image.width - 1);
            const int tv = std::min(static_cast<int>(v), image.height - 1);
            std::uint32_t s = image.pixels[static_cast<size_t>(tv) * image.width + tu];
            if (tint != 0xFFFFFFFF) s = ApplyTint(s, tint);
            dst[px] = Blend(s, dst[px]);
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
