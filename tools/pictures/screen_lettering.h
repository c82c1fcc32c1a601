// screen_lettering.h - text rendered from a TrueType font (SDL_ttf) into opaque,
// pixel-crisp lettering (hinted glyphs cut to whole pixels, no anti-aliasing): a
// fill shaded from top to bottom and bevelled toward the top-left light, an
// outline, an optional drop shadow, magenta everywhere else.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "builder.h"
#include "pictures/screen_canvas.h"
#include "source_text.h"

struct LetteringStyle {
    std::filesystem::path font;  // a TrueType file
    int size = 24;               // pixels per em
    int outline = 1;             // outline thickness in pixels, 0 for none
    Rgb top{255, 255, 255};      // fill at the top of the capitals
    Rgb bottom{200, 200, 200};   // fill at the baseline
    Rgb edge{40, 40, 48};        // outline
    int bevel = 1;   // width of the fill's light upper-left and dark lower-right rims, 0 for none
    int shadow = 0;  // drop shadow offset in pixels, 0 for none
    Rgb shadowColour{0, 0, 0};
};

// The style fields of a source ("font", "size", "outline", "top", "bottom", "edge",
// "bevel", "shadow", "shadowColour"); every one has a default but "font". Colours
// are "rrggbb". A font name without a directory is one of Debian's DejaVu fonts.
std::optional<LetteringStyle> ReadLetteringStyle(BuildContext& context,
                                                 const KeyValueSource& source);

// The field names ReadLetteringStyle knows, for RejectUnknownFields.
std::vector<std::string> LetteringStyleFields();

class Letterer {
  public:
    explicit Letterer(BuildContext& context);
    ~Letterer();
    Letterer(const Letterer&) = delete;
    Letterer& operator=(const Letterer&) = delete;

    // One line of text (UTF-8) at the full height of the font's line, trimmed to
    // its ink left and right. Reports at file:line and returns nullopt when the font
    // cannot be read or the text has a character the font lacks.
    std::optional<PixelImage> Render(const LetteringStyle& style, const std::string& text,
                                     const std::filesystem::path& file, int line);

  private:
    struct LoadedFont;
    LoadedFont* Open(const std::filesystem::path& font, int size, const std::filesystem::path& file,
                     int line);

    BuildContext& context_;
    std::map<std::string, std::unique_ptr<LoadedFont>> fonts_;
};

// The first and one-past-last rows that hold an opaque pixel in any of the images;
// {0, 0} when all are empty.
std::pair<int, int> InkRows(const std::vector<const PixelImage*>& images);

// The rows [top, bottom) of an image.
PixelImage CropRows(const PixelImage& image, int top, int bottom);

// The image centred in a wider one (transparent at the sides).
PixelImage PadToWidth(const PixelImage& image, int width);
