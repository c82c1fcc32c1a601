// pixel_art.h - the shared palette and pixel art as text: reading the palette and
// text grids, the few operations art is put together with, and encoding pictures.
//
// The palette (assets/palette.txt) has one colour a line, "name code #RRGGBB", and
// for the middle colour of a ramp also "light=CODE dark=CODE". A text grid is rows of
// equal length, one character a pixel: a palette code, or '.' for transparent.
// TransparentPixel pixels are exact opaque magenta, the colour the game keys out, so
// every picture is saved opaque.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "builder.h"
#include "image_file.h"

inline constexpr std::uint32_t TransparentPixel = 0xFFFF00FF;
inline constexpr char TransparentCode = '.';

struct PaletteColour {
    std::string name;
    char code = 0;
    std::uint32_t argb = 0;
    char light = 0;  // the ramp's neighbours of a middle colour; 0 when it has none
    char dark = 0;
};

struct Palette {
    std::vector<PaletteColour> colours;

    // Null when no colour has this code or value.
    const PaletteColour* ByCode(char code) const;
    const PaletteColour* ByColour(std::uint32_t argb) const;
    const PaletteColour* ByName(const std::string& name) const;
    // The colour of a code that is known to exist (the drawing code's own codes);
    // TransparentPixel for TransparentCode.
    std::uint32_t operator[](char code) const;
};

// Reads the palette, reporting bad lines, repeated codes or names, unknown ramp codes
// and more than 32 colours. False after an error.
bool LoadPalette(BuildContext& context, const std::filesystem::path& file, Palette& palette);

// One row of a grid with the line it came from.
struct GridRow {
    int line = 0;
    std::string text;
};

// Turns rows into a picture. Reports, with file and line, a row of another length or
// a character that is neither a palette code nor '.'. Empty after an error.
std::optional<PixelImage> ParseGrid(BuildContext& context, const std::filesystem::path& file,
                                    const std::vector<GridRow>& rows, const Palette& palette);

// Operations, each returning a new picture. (Named as results, so that they never
// meet the game's names, such as the Mirror monster kind, in code that uses both.)
PixelImage Mirrored(const PixelImage& image);                 // left to right
PixelImage Flipped(const PixelImage& image);                  // top to bottom
PixelImage TurnedClockwise(const PixelImage& image);          // a quarter turn
PixelImage Scaled(const PixelImage& image, int factor);       // each pixel a factor x factor square
PixelImage Symmetrical(const PixelImage& image);              // the left half mirrored onto the right
PixelImage Shifted(const PixelImage& image, int dx, int dy);  // moved on the same canvas
// Squashed to percent of its height, standing on the bottom row of its silhouette.
PixelImage Squashed(const PixelImage& image, int percent);

// Broken into pieces of four by four pixels that fly apart from the middle of the
// silhouette, spread pixels for every eight they lay from it, fall spread / 2 and
// tumble a pixel each way (none when spread is 0).
PixelImage Shattered(const PixelImage& image, int spread);

// Draws the opaque pixels of source onto target with its top-left at (x, y), clipped.
void Overlay(PixelImage& target, const PixelImage& source, int x, int y);

// A one-pixel outline of colour around the silhouette (the transparent pixels that
// touch an opaque one side by side).
void Outline(PixelImage& image, std::uint32_t colour);

// Light from the top left: each middle colour of a ramp takes its light colour where
// the pixel above or to the left is open (transparent, outline or off the canvas),
// else its dark colour where the pixel below or to the right is open.
void Shade(PixelImage& image, const Palette& palette, char outlineCode);

// The palette colour that stands for colour in shadow: the one nearest to it at
// about three fifths of its brightness, among the darker ones (itself when none is).
std::uint32_t Darker(const Palette& palette, std::uint32_t colour);

// The shadow a wall above casts: the top rows darkened (the first deep of them
// twice, so that the shadow deepens toward the wall), then two rows of a dither that
// darkens every other pixel, so that its edge is soft.
PixelImage Shadowed(const PixelImage& image, const Palette& palette, int rows, int deep);

// Every pixel of colour from becomes to.
void Recolour(PixelImage& image, std::uint32_t from, std::uint32_t to);

// The bytes of a picture file: BMP (24 bits) when the name ends in ".bmp", else PNG.
// Empty when encoding failed.
std::vector<std::uint8_t> EncodePicture(const PixelImage& image, const std::string& fileName);
