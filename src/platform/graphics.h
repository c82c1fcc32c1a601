// graphics.h - the 640 x 480 back buffer and everything drawn into it: textures,
// sprites with tint and alpha, the frame open/closed rules and presenting. The
// buffer lives in memory and persists between frames; only presenting differs
// between the SDL window backend and the headless one.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int ScreenWidth = 640;
inline constexpr int ScreenHeight = 480;

// Pixels of exactly this colour become transparent black when an image is loaded.
inline constexpr std::uint32_t ColourKey = 0xFFFF00FF;

// Status values of TestCooperativeLevel, with the numbers the game has always used.
inline constexpr std::int32_t DeviceOk = 0;
inline constexpr std::int32_t DeviceLost = static_cast<std::int32_t>(0x88760868u);
inline constexpr std::int32_t DeviceNotReset = static_cast<std::int32_t>(0x88760869u);
inline constexpr std::int32_t GraphicsFailure = static_cast<std::int32_t>(0x80004005u);

struct TextureImage;  // decoded ARGB pixels, owned by the graphics module

// A loaded image, passed by value. Callers test only handle to know whether the
// load worked; width and height are those of the image file.
struct Texture {
    TextureImage* handle = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// The tint every sprite pixel is multiplied by (0xAARRGGBB) and the components it is
// composed from. Several screens write these directly and put them back afterwards.
extern std::uint32_t Tint;
extern std::int32_t TintAlpha;
extern std::int32_t TintRed;
extern std::int32_t TintGreen;
extern std::int32_t TintBlue;
extern std::int32_t PreviousAlpha;  // TintAlpha before the last SetTintAlpha
extern std::uint32_t SavedTint;     // saved by SetTintColour and by callers

// When set, the sprite drawing calls write no pixel; whatever play decides while it
// draws (which buttons are held) goes on as ever. For tools that play levels without
// looking at them (the solver).
extern bool BlendingOff;

// Puts the tint back to its start values (opaque white); for tests and restarts.
void ResetTint();

// Called once at start-up after the window exists, and again to re-create the
// device. Clears the screen once. Returns 0, or a negative status on failure.
std::int32_t InitGraphics();

// Called by the main loop when TestCooperativeLevel says DeviceNotReset: re-creates
// what presenting needs. Loaded textures survive.
void ResetDevice();

// Called at exit; afterwards BeginFrame fails until InitGraphics runs again.
void ReleaseGraphics();

// DeviceOk, DeviceLost or DeviceNotReset.
std::int32_t TestCooperativeLevel();

// Opens a frame: false (and nothing happens) without a device or when a frame is
// already open.
bool BeginFrame();

// Closes the open frame and presents the back buffer stretched over the window:
// false (and nothing happens) without a device or when no frame is open.
bool EndFrame();

// Fills the back buffer with opaque black, inside or outside a frame.
void ClearScreen();

// Loads a BMP, PNG or JPEG file (recognised by content) at its own size, with
// ColourKey pixels made transparent. On failure the handle is null.
Texture LoadTexture(const std::string& path);

// Releases the image if loaded and nulls the handle.
void ReleaseTexture(Texture& texture);

// Draws the whole image with its top-left at (x, y), scaled on both axes.
void DrawSprite(const Texture& texture, std::int32_t x, std::int32_t y, float scale);

// Draws the source rectangle (the whole image when source is null) stretched over
// destination. Flag 1 mirrors horizontally, flag 2 vertically, within destination.
void DrawSpritePart(const Texture& texture, const Rect& destination, const Rect* source,
                    std::uint32_t flags);

// Draws the whole image scaled about its top-left, turned clockwise by angle degrees
// about (w >> 1, h >> 1), then moved to (x, y). Flag 1 mirrors horizontally and
// still covers x .. x + w; flag 2 mirrors vertically and covers y - h .. y.
void DrawSpriteRotated(const Texture& texture, std::int32_t x, std::int32_t y, float angle,
                       float scale, std::uint32_t flags);

// previousAlpha = alpha; alpha = a; tint recomposed from the components.
void SetTintAlpha(std::int32_t a);

// Sets the colour components, saves the tint in savedTint, and makes the tint the
// opaque colour; the alpha component is left as it was.
void SetTintColour(std::int32_t r, std::int32_t g, std::int32_t b);

// tint = savedTint; the colour components from its bytes; alpha left as it was.
void RestoreTint();

// The back buffer, ScreenWidth * ScreenHeight pixels of 0xAARRGGBB, row by row.
std::uint32_t* BackBuffer();

// Number of images loaded and not yet released: zero at a clean exit.
int LiveTextureCount();

// Shows the back buffer again outside a frame (expose and resize of the window).
void PresentBackBuffer();

// True between InitGraphics and ReleaseGraphics: the back buffer can be presented.
bool GraphicsReady();
