// texture_fuzz.cpp - libFuzzer target for image loading: whatever the file holds, the
// load fails cleanly or gives a texture of the image's size that draws and releases.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/graphics.h"

namespace {

std::string imagePath;  // LoadTexture reads files only, so each input is written here

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "texture_fuzz: %s\n", what);
    std::abort();
}

std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    if (folder != nullptr && *folder != '\0') return folder;
    // Memory-backed where we may write there; a minimal system may give /dev/shm to root only.
    return access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
}

// The game's images are BMP, PNG and JPEG files. Anything else would only exercise the
// rest of SDL_image's decoders, which the game never meets.
bool IsGameImage(const std::uint8_t* data, std::size_t size) {
    SDL_RWops* bytes = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (bytes == nullptr) return false;
    const bool known = IMG_isBMP(bytes) || IMG_isPNG(bytes) || IMG_isJPG(bytes);
    SDL_RWclose(bytes);
    return known;
}

// The draw calls differ in how they sample; the input's length picks one, so that
// each input always draws the same way.
void DrawOnce(const Texture& texture, std::size_t choice) {
    ResetTint();
    switch (choice % 4) {
        case 0:
            DrawSprite(texture, 3, 5, 1.0f);
            break;
        case 1:
            SetTintAlpha(100);
            DrawSpritePart(texture, Rect{-7, 10, 300, 200}, nullptr, 1);
            break;
        case 2: {
            SetTintColour(0xC0, 0xA0, 0xFF);
            const Rect part{1, 1, texture.width, texture.height};
            DrawSpritePart(texture, Rect{600, 400, 650, 490}, &part, 2);
            break;
        }
        default:
            DrawSpriteRotated(texture, 320, 240, 37.0f, 1.5f, 3);
            break;
    }
    ResetTint();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    imagePath = TemporaryFolder() + "/zindle_texture_fuzz_" + std::to_string(getpid());
    Require(InitGraphics() == 0, "InitGraphics failed");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!IsGameImage(data, size)) return 0;
    std::FILE* file = std::fopen(imagePath.c_str(), "wb");
    Require(file != nullptr, "cannot write the image file");
    const bool written = std::fwrite(data, 1, size, file) == size;
    Require(std::fclose(file) == 0 && written, "cannot write the image file");

    int imageWidth = 0;
    int imageHeight = 0;
    if (SDL_Surface* image = IMG_Load(imagePath.c_str())) {
        imageWidth = image->w;
        imageHeight = image->h;
        SDL_FreeSurface(image);
    }

    Texture texture = LoadTexture(imagePath);
    std::remove(imagePath.c_str());
    if (texture.handle == nullptr) {
        Require(texture.width == 0 && texture.height == 0, "a failed load has a size");
    } else {
        Require(texture.width == imageWidth && texture.height == imageHeight,
                "the texture's size is not the image's");
        Require(texture.width > 0 && texture.height > 0, "a loaded texture is empty");
        Require(LiveTextureCount() == 1, "the texture is not counted");
        DrawOnce(texture, size);
    }
    ReleaseTexture(texture);
    Require(texture.handle == nullptr, "the released texture keeps its handle");
    Require(LiveTextureCount() == 0, "a texture outlived its release");
    return 0;
}
