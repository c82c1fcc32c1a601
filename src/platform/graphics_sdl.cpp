// graphics_sdl.cpp - presenting the back buffer: one streaming texture uploaded
// each frame and stretched over the whole window by an SDL renderer.
#include <SDL.h>

#include "platform/graphics.h"
#include "platform/graphics_backend.h"
#include "platform/sdl_window.h"

namespace {

// A reset notice only sets flags here; BackendDeviceState then reports DeviceNotReset until
// BackendResetDevice has rebuilt the screen texture, or the renderer as well when that was lost.
// BackendCreateDevice must succeed before BackendPresent shows anything. The renderer and its
// texture are owned here and stay null while they do not exist.
SDL_Renderer* renderer = nullptr;
SDL_Texture* screenTexture = nullptr;
bool resetPending = false;
bool rendererLost = false;

bool CreateScreenTexture() {
    screenTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      ScreenWidth, ScreenHeight);
    return screenTexture != nullptr;
}

void DestroyRenderer() {
    // Texture first, because destroying an SDL renderer also frees its textures.
    if (screenTexture != nullptr) SDL_DestroyTexture(screenTexture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    screenTexture = nullptr;
    renderer = nullptr;
}

}  // namespace

void NoteRenderReset(bool deviceLost) {
    resetPending = true;
    // Sticky, so that a plain reset arriving after a loss cannot reduce the full rebuild to a new
    // texture.
    rendererLost = rendererLost || deviceLost;
}

std::int32_t BackendCreateDevice() {
    if (GameWindow() == nullptr) return GraphicsFailure;
    DestroyRenderer();
    renderer = SDL_CreateRenderer(GameWindow(), -1, 0);
    if (renderer == nullptr || !CreateScreenTexture()) {
        DestroyRenderer();
        return GraphicsFailure;
    }
    resetPending = false;
    rendererLost = false;
    return 0;
}

void BackendResetDevice() {
    if (rendererLost || renderer == nullptr) {
        // If this fails, resetPending stays set and the device keeps reporting DeviceNotReset.
        BackendCreateDevice();
        return;
    }
    if (screenTexture != nullptr) SDL_DestroyTexture(screenTexture);
    CreateScreenTexture();
    resetPending = false;
}

void BackendReleaseDevice() { DestroyRenderer(); }

std::int32_t BackendDeviceState() { return resetPending ? DeviceNotReset : DeviceOk; }

void BackendPresent(const std::uint32_t* pixels) {
    if (renderer == nullptr || screenTexture == nullptr) return;
    // The pitch is in bytes: 640 pixels of 4 bytes make 2560 a row.
    SDL_UpdateTexture(screenTexture, nullptr, pixels, ScreenWidth * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, screenTexture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}
