// image_file.cpp - image writing through SDL surfaces and SDL_image.
#include "image_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace {

// Writes pixel arrays as image files by copying them into an SDL surface and handing that to the
// encoder. Each writer gets its surface from MakeSurface, owns it and frees it on every path
// before returning. The pixel vector must hold width times height entries, since the copy does not
// check its size.
SDL_Surface* MakeSurface(const PixelImage& image) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return nullptr;
    SDL_LockSurface(surface);
    for (int y = 0; y < image.height; ++y) {
        // Rows are copied one at a time because the surface's pitch may exceed the row's bytes,
        // while the source has no padding. A row of 10 pixels copies 40 bytes.
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                    image.pixels.data() + static_cast<size_t>(y) * image.width, static_cast<size_t>(image.width) * 4);
    }
    SDL_UnlockSurface(surface);
    return surface;
}

}  // namespace

bool WritePng(const std::string& path, const PixelImage& image) {
    SDL_Surface* surface = MakeSurface(image);
    if (surface == nullptr) return false;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

bool WriteBmp(const std::string& path, const PixelImage& image) {
    SDL_Surface* surface = MakeSurface(image);
    if (surface == nullptr) return false;
    // The conversion makes a new surface without alpha, so the first one can be freed before
    // saving.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(surface);
    if (rgb == nullptr) return false;
    bool ok = SDL_SaveBMP(rgb, path.c_str()) == 0;
    SDL_FreeSurface(rgb);
    return ok;
}

bool WriteJpeg(const std::string& path, const PixelImage& image, int quality) {
    SDL_Surface* surface = MakeSurface(image);
    if (surface == nullptr) return false;
    bool ok = IMG_SaveJPG(surface, path.c_str(), quality) == 0;
    SDL_FreeSurface(surface);
    return ok;
}
