// screen_canvas.h - the drawing primitives of the screens' pictures beyond the
// shared pixel-art operations: colours and blending, anti-aliased discs and rings,
// polygons, JPEG encoding, decoding the sprites' files and a deterministic noise
// source. Transparent pixels are the palette's opaque magenta (TransparentPixel).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pictures/pixel_art.h"

struct Rgb {
    double r = 0, g = 0, b = 0;  // 0 .. 255
};

std::uint32_t Pack(const Rgb& c);
Rgb Unpack(std::uint32_t argb);
Rgb Mix(const Rgb& a, const Rgb& b, double t);  // t = 0 gives a, 1 gives b
Rgb Scaled(const Rgb& c, double factor);        // brighter above 1, darker below
double Luminance(const Rgb& c);                 // 0 .. 255, Rec. 601 weights

// "rrggbb" in hexadecimal; nullopt when malformed.
std::optional<Rgb> ParseHexColour(const std::string& text);

bool IsTransparent(std::uint32_t argb);

// Blends colour over the pixel with coverage alpha (0 .. 1); off-image points are ignored.
void BlendPixel(PixelImage& image, int x, int y, const Rgb& colour, double alpha);

// An anti-aliased disc or ring (inner radius 0 for a disc), centre in pixel units.
void FillDisc(PixelImage& image, double cx, double cy, double radius, const Rgb& colour,
              double alpha = 1.0);
void FillRing(PixelImage& image, double cx, double cy, double inner, double outer,
              const Rgb& colour, double alpha = 1.0);

// A filled polygon, sampled at pixel centres (hard edges, as pixel art wants).
void FillPolygon(PixelImage& image, const std::vector<std::pair<double, double>>& points,
                 const Rgb& colour);

// A copy with every opaque pixel turned to grey and darkened by the factor (0 .. 1).
PixelImage Greyed(const PixelImage& src, double brightness);

// A JPEG file's bytes (the PNGs go through EncodePicture). Empty on failure.
std::vector<std::uint8_t> EncodeJpeg(const PixelImage& image, int quality);

// Decodes a PNG, JPEG or BMP file written earlier in the build (the sprites); nullopt
// when it cannot be read.
std::optional<PixelImage> DecodeImageFile(const std::string& path);

// A small deterministic generator (xorshift), so that stars and stone grain never
// change between builds or platforms.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
    std::uint32_t Next();
    double Unit();  // 0 .. 1
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

  private:
    std::uint32_t state_;
};
