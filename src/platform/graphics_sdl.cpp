// graphics_sdl.cpp - presenting the back buffer in the game window: only what changed
// since the last present, scaled by a whole multiple with nearest sampling and
// centred between black bars. Where a graphics card draws, an SDL renderer scales a
// streaming texture; where GL itself would run in software, the pixels are scaled
// straight into the window's own surface, which costs a fraction of it.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/graphics_backend.h"
#include "platform/picture_layout.h"
#include "platform/sdl_window.h"

namespace {

constexpr std::size_t PicturePixels = static_cast<std::size_t>(ScreenWidth) * ScreenHeight;
constexpr std::size_t RowBytes = ScreenWidth * sizeof(std::uint32_t);

// Read only while a device is being created, so a new choice changes nothing until the next
// BackendCreateDevice.
PresentPath chosenPath = PresentPath::Automatic;
// Automatic here means that nothing is open for presenting, and BackendPresent then returns at
// once.
PresentPath pathInUse = PresentPath::Automatic;
SDL_Renderer* renderer = nullptr;
SDL_Texture* screenTexture = nullptr;
SDL_Surface* shownSurface = nullptr;  // wraps shown, for SDL's scaler
// While set, BackendDeviceState answers DeviceNotReset.
bool resetPending = false;
bool rendererLost = false;
// Set whenever the window or texture can't be assumed to hold the picture in shown. The next
// present then skips the search for changes and redraws everything, bars included.
bool wholeWindowDue = true;

// The picture as the window shows it since the last present.
std::vector<std::uint32_t> shown(PicturePixels, 0);

// A changed region of the picture: columns [left, right) of rows [top, bottom).
struct Band {
    int top, bottom, left, right;
};
// Also the size of the rectangle array in PresentToSurface, so FindChanges must not return more
// than this.
constexpr int MaxBands = 8;
// Changed rows closer than this share a band: one rectangle is cheaper than two.
constexpr int BandGap = 8;

// The regions where pixels differ from shown, top to bottom; copies them into shown.
int FindChanges(const std::uint32_t* pixels, Band* bands) {
    int count = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * ScreenWidth;
        std::uint32_t* old = shown.data() + static_cast<std::size_t>(y) * ScreenWidth;
        if (std::memcmp(row, old, RowBytes) == 0) continue;
        // The memcmp above found a difference in this row, so both scans are sure to stop inside
        // it without a bounds check.
        int left = 0;
        while (row[left] == old[left]) ++left;
        int right = ScreenWidth;
        while (row[right - 1] == old[right - 1]) --right;
        // Copying just this span is enough even if the band grows wider: outside the span, the row
        // already equals shown.
        std::memcpy(old + left, row + left, static_cast<std::size_t>(right - left) * sizeof(std::uint32_t));
        // With a band whose bottom is 11, a change in row 18 joins it (18 - 11 = 7), while one in
        // row 19 starts a new band. Once MaxBands exist, the last one stretches over all later
        // changes, so the array can't overflow.
        if (count > 0 && (y - bands[count - 1].bottom < BandGap || count == MaxBands)) {
            Band& b = bands[count - 1];
            b.bottom = y + 1;
            b.left = std::min(b.left, left);
            b.right = std::max(b.right, right);
        } else {
            bands[count++] = Band{y, y + 1, left, right};
        }
    }
    return count;
}

// True when the renderer draws on a graphics card, not in software.
bool DrawsOnGraphicsCard(SDL_Renderer* r) {
    // SDL's flags alone don't settle it: a GL renderer can count as accelerated while the GL
    // library draws in software, so for those the GL renderer name is searched as well. A name
    // that can't be read counts as a graphics card.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0) return false;
    // Comparing six characters also matches longer names such as "opengles2".
    if (std::strncmp(info.name, "opengl", 6) != 0) return true;
    // The GL renderers leave their context current.
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int GlRenderer = 0x1F01;
    const unsigned char* name = getString != nullptr ? getString(GlRenderer) : nullptr;
    if (name == nullptr) return true;
    std::string lower(reinterpret_cast<const char*>(name));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software"}) {
        if (lower.find(soft) != std::string::npos) return false;
    }
    return true;
}

// Overwrites screenTexture without freeing it, so the caller must have destroyed the previous
// texture.
bool CreateScreenTexture() {
    // SDL reads this hint when a texture is created, so it has to come first.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    screenTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      ScreenWidth, ScreenHeight);
    if (screenTexture == nullptr) return false;
    SDL_SetTextureScaleMode(screenTexture, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(screenTexture, SDL_BLENDMODE_NONE);
    return true;
}

void DestroyPresenting() {
    // The texture goes before its renderer, because destroying a renderer frees its textures too
    // and would leave this pointer dangling. Nulling the pointers below makes repeated calls
    // harmless.
    if (screenTexture != nullptr) SDL_DestroyTexture(screenTexture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (shownSurface != nullptr) SDL_FreeSurface(shownSurface);
    screenTexture = nullptr;
    renderer = nullptr;
    shownSurface = nullptr;
    pathInUse = PresentPath::Automatic;
}

bool OpenRenderer() {
    renderer = SDL_CreateRenderer(GameWindow(), -1, SDL_RENDERER_ACCELERATED);
    // An explicit choice of the renderer skips the graphics card test; under Automatic a software
    // GL is turned down here.
    if (renderer != nullptr && (chosenPath == PresentPath::Renderer || DrawsOnGraphicsCard(renderer)) &&
        CreateScreenTexture()) {
        pathInUse = PresentPath::Renderer;
        return true;
    }
    // The renderer must be gone before OpenWindowSurface runs, since SDL doesn't allow a window
    // surface and a renderer on the same window.
    DestroyPresenting();
    return false;
}

bool OpenWindowSurface() {
    // Otherwise SDL would put the window's surface on a GL texture of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The pointer isn't kept, because resizing the window invalidates it; PresentToSurface asks
    // for it anew each time.
    if (SDL_GetWindowSurface(GameWindow()) == nullptr) return false;
    // The surface uses the memory of shown directly, so that vector must not be resized while the
    // surface exists.
    shownSurface = SDL_CreateRGBSurfaceWithFormatFrom(shown.data(), ScreenWidth, ScreenHeight, 32,
                                                      static_cast<int>(RowBytes), SDL_PIXELFORMAT_ARGB8888);
    if (shownSurface == nullptr) return false;
    SDL_SetSurfaceBlendMode(shownSurface, SDL_BLENDMODE_NONE);
    pathInUse = PresentPath::WindowSurface;
    return true;
}

void PresentWithRenderer(const Band* bands, int count) {
    if (wholeWindowDue) {
        SDL_UpdateTexture(screenTexture, nullptr, shown.data(), static_cast<int>(RowBytes));
    } else {
        for (int i = 0; i < count; ++i) {
            const Band& b = bands[i];
            const SDL_Rect r{b.left, b.top, b.right - b.left, b.bottom - b.top};
            // The pitch stays that of a full picture row, as the band is read in place from shown.
            SDL_UpdateTexture(screenTexture, &r, shown.data() + static_cast<std::size_t>(b.top) * ScreenWidth + b.left,
                              static_cast<int>(RowBytes));
        }
    }
    // Bands save only upload work. The output is cleared and drawn in full every time, since its
    // contents aren't dependable after SDL_RenderPresent.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const PictureRect p = FitPicture(w, h);
    const SDL_Rect target{p.x, p.y, p.width, p.height};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, screenTexture, nullptr, &target);
    SDL_RenderPresent(renderer);
}

// With these masks a picture pixel can be copied as it is; the alpha byte isn't checked.
bool IsXrgb(const SDL_PixelFormat* f) {
    return f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000 && f->Gmask == 0x0000FF00 && f->Bmask == 0x000000FF;
}

// Copies a band of shown into the surface, every pixel made a scale x scale block.
void ScaleBand(SDL_Surface* s, const PictureRect& p, int scale, const Band& b) {
    const int width = (b.right - b.left) * scale;
    auto* base = static_cast<std::uint8_t*>(s->pixels);
    for (int y = b.top; y < b.bottom; ++y) {
        const std::uint32_t* from = shown.data() + static_cast<std::size_t>(y) * ScreenWidth + b.left;
        // The pitch is in bytes and may include padding, so rows are stepped in bytes and columns
        // in pixels. At scale 2 with p.x = 0, a band starting at column 10 begins at window column
        // 20.
        auto* first = reinterpret_cast<std::uint32_t*>(base + static_cast<std::size_t>(p.y + y * scale) * s->pitch) +
                      p.x + b.left * scale;
        if (scale == 1) {
            std::memcpy(first, from, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
            continue;
        }
        for (int x = 0; x < b.right - b.left; ++x) std::fill_n(first + x * scale, scale, from[x]);
        // The first window row is built pixel by pixel, then copied for the other scale - 1 rows.
        for (int copy = 1; copy < scale; ++copy) {
            std::memcpy(reinterpret_cast<std::uint8_t*>(first) + static_cast<std::size_t>(copy) * s->pitch, first,
                        static_cast<std::size_t>(width) * sizeof(std::uint32_t));
        }
    }
}

void PresentToSurface(const Band* bands, int count) {
    SDL_Surface* s = SDL_GetWindowSurface(GameWindow());
    if (s == nullptr) return;
    const PictureRect p = FitPicture(s->w, s->h);
    const int scale = p.width / ScreenWidth;
    // Our own scaling covers whole multiples on 32-bit screens; SDL's scaler the rest.
    const bool ours = scale >= 1 && p.width == ScreenWidth * scale && IsXrgb(s->format);
    const Band whole{0, ScreenHeight, 0, ScreenWidth};
    // When the whole window is due, BackendPresent passes a count of 0, so the full picture is put
    // in as one band. SDL's scaler also works on the full picture.
    if (wholeWindowDue || !ours) {
        bands = &whole;
        count = 1;
    }
    if (wholeWindowDue) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    SDL_Rect rects[MaxBands];
    if (ours) {
        if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
        for (int i = 0; i < count; ++i) {
            const Band& b = bands[i];
            ScaleBand(s, p, scale, b);
            rects[i] = SDL_Rect{p.x + b.left * scale, p.y + b.top * scale, (b.right - b.left) * scale,
                                (b.bottom - b.top) * scale};
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    } else {
        SDL_Rect target{p.x, p.y, p.width, p.height};
        SDL_BlitScaled(shownSurface, nullptr, s, &target);
        // Built from p rather than target, because SDL_BlitScaled may change the rectangle it is
        // given.
        rects[0] = SDL_Rect{p.x, p.y, p.width, p.height};
    }
    if (wholeWindowDue) {
        SDL_UpdateWindowSurface(GameWindow());
    } else {
        SDL_UpdateWindowSurfaceRects(GameWindow(), rects, count);
    }
}

}  // namespace

void NoteRenderReset(bool deviceLost) {
    if (pathInUse != PresentPath::Renderer) return;
    resetPending = true;
    // A loss is remembered until the device is created again, even if a plain reset is reported
    // after it.
    rendererLost = rendererLost || deviceLost;
}

void NoteWindowChanged() { wholeWindowDue = true; }

void ChoosePresentPath(PresentPath path) { chosenPath = path; }

PresentPath PresentPathInUse() { return pathInUse; }

std::int32_t BackendCreateDevice() {
    if (GameWindow() == nullptr) return GraphicsFailure;
    DestroyPresenting();
    // Automatic tries the renderer first and falls back to the window surface; an explicit choice
    // tries only its own path.
    const bool open = (chosenPath != PresentPath::WindowSurface && OpenRenderer()) ||
                      (chosenPath != PresentPath::Renderer && OpenWindowSurface());
    if (!open) {
        DestroyPresenting();
        return GraphicsFailure;
    }
    resetPending = false;
    rendererLost = false;
    wholeWindowDue = true;
    return 0;
}

void BackendResetDevice() {
    // A lost renderer needs everything rebuilt; otherwise a new texture is enough. That texture
    // starts without the picture, hence the full redraw requested below.
    if (rendererLost || renderer == nullptr) {
        BackendCreateDevice();
        return;
    }
    if (screenTexture != nullptr) SDL_DestroyTexture(screenTexture);
    CreateScreenTexture();
    resetPending = false;
    wholeWindowDue = true;
}

void BackendReleaseDevice() { DestroyPresenting(); }

std::int32_t BackendDeviceState() { return resetPending ? DeviceNotReset : DeviceOk; }

void BackendPresent(const std::uint32_t* pixels) {
    if (pathInUse == PresentPath::Automatic) return;
    Band bands[MaxBands];
    int count = 0;
    if (wholeWindowDue) {
        // Keeps shown equal to what is about to be displayed, since both paths draw from it and
        // the next FindChanges compares against it.
        std::memcpy(shown.data(), pixels, PicturePixels * sizeof(std::uint32_t));
    } else {
        count = FindChanges(pixels, bands);
        if (count == 0) return;  // the window already shows this picture
    }
    if (pathInUse == PresentPath::Renderer) {
        if (screenTexture == nullptr) return;
        PresentWithRenderer(bands, count);
    } else {
        PresentToSurface(bands, count);
    }
    wholeWindowDue = false;
}
