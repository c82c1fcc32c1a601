// sprite_art.h - the art sources (assets/sprites/*.art): named text grids, and
// pictures put together from them, some of which are written into the game tree.
//
//   grid NAME                  rows of pixels follow, up to a blank line or a directive
//   define NAME = PART... [| OP...]
//   image PATH = PART... [| OP...]   as define, and written to PATH (e.g. gfx/freeze.png)
//
// A PART is a picture's name (a grid, a define, an image's PATH or a drawn picture),
// optionally placed with @X,Y; or canvas:WxH, an empty picture. The first part sets
// the size; later parts are drawn over it. The OPs apply left to right: mirror, flip,
// rotate (a quarter turn clockwise), symmetric (left half onto the right), outline,
// shade, scale:N, shift:X,Y, squash:PERCENT, dissolve:PERCENT, shatter:SPREAD (broken
// into pieces that fly apart), shadow:ROWS,DEEP (the
// shadow of a wall above on the top rows, the first DEEP of them darker still),
// swap:AB... (code A becomes code B, any number of pairs).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "builder.h"
#include "pictures/pixel_art.h"

struct ArtLibrary {
    std::map<std::string, PixelImage> pictures;  // by name; written pictures by path
    std::vector<std::string> written;            // the paths written, in order
};

// The outline colour's code: the outline op draws it and shading treats it as open.
inline constexpr char OutlineCode = 'K';

// Runs one art source: adds its pictures to library and writes its images. Reports
// every error with file and line; false after one.
bool RunArtFile(BuildContext& context, const std::filesystem::path& file, const Palette& palette,
                ArtLibrary& library);

// Removes about percent of the opaque pixels, the same ones on every build.
PixelImage Dissolved(const PixelImage& image, int percent);
