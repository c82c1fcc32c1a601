// image_file.h - writes ARGB pixel arrays as PNG, BMP or JPEG files, for the
// content builder and for test fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row by row

    PixelImage() = default;
    PixelImage(int w, int h, std::uint32_t fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    std::uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Each returns false when the file could not be written.
bool WritePng(const std::string& path, const PixelImage& image);
bool WriteBmp(const std::string& path, const PixelImage& image);  // opaque, 24 bits
bool WriteJpeg(const std::string& path, const PixelImage& image, int quality);
