// sprites.cpp - the sprites stage: the shared palette, the drawn surfaces and bursts,
// then every art source of assets/sprites/ in name order (later sources may build on
// earlier ones), and the contact sheets for review.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "pictures/pictures.h"
#include "pictures/pixel_art.h"
#include "pictures/sprite_art.h"
#include "pictures/sprite_drawing.h"
#include "source_text.h"

namespace {

// Builds the game's pictures from a palette, code and art sources, then makes contact sheets and
// icons from them. BuildSprites drives it: one ArtLibrary is filled first by DrawPictures and then
// by the art files, and the later steps only read it. HeroRows and EffectRows serve twice, as
// names that must have been written and as the layout of two sheets. Problems go to the
// BuildContext, and its error count decides the result.
std::vector<std::string> Numbered(const std::string& stem, int count, const std::string& suffix = ".png") {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(stem + std::to_string(i) + suffix);
    return names;
}

// The sprites of play that the game loads by name, besides those the tile and monster
// definitions name, grouped as their contact sheets show them.
std::vector<std::vector<std::string>> HeroRows() {
    // Numbered counts from 1 up to and including the count, so the last group runs from
    // gfx/die1.png to gfx/die11.png. A name added here must also be written by an art source, or
    // BuildSprites fails.
    return {Numbered("gfx/NerrinL", 5), Numbered("gfx/NerrinU", 5), Numbered("gfx/NerrinD", 5),
            {"gfx/cheer1.png", "gfx/cheer2.png"}, Numbered("gfx/die", 11)};
}

std::vector<std::vector<std::string>> EffectRows() {
    std::vector<std::string> shot = {"gfx/freeze.png"};
    for (const std::string& n : Numbered("gfx/fsplat", 4)) shot.push_back(n);
    return {shot, Numbered("gfx/gsplat", 4), Numbered("gfx/blast", 4),
            {"gfx/frozen.png", "gfx/nosplat.png", "gfx/bossProjectile.png", "tiles/brick.png"}};
}

// A sheet is rows of groups of pictures; groups are set apart by a wider gap.
using SheetRow = std::vector<std::vector<std::string>>;

// Lays the sheet out in two passes: the first only measures, the second draws into an image of
// that size. Both must step x and y in the same way, or pictures would land outside the sheet. An
// empty list of rows writes no file.
void WriteSheet(BuildContext& context, const ArtLibrary& library, const std::string& name,
                const std::vector<SheetRow>& rows) {
    if (rows.empty()) return;
    constexpr int Gap = 2, GroupGap = 10, Border = 6;
    int width = 0, height = Border;
    std::vector<int> rowHeights;
    for (const SheetRow& row : rows) {
        // A row is at least 32 high and a missing picture counts as 32 wide, which leaves room for
        // the red diagonal drawn in its place.
        int x = Border, h = 32;
        for (const auto& group : row) {
            for (const std::string& picture : group) {
                const auto found = library.pictures.find(picture);
                const int w = found == library.pictures.end() ? 32 : found->second.width;
                if (found != library.pictures.end()) h = std::max(h, found->second.height);
                x += w + Gap;
            }
            x += GroupGap;
        }
        // x already includes the gaps after the last picture and group. A single 32 by 32 picture
        // gives x = 6 + 32 + 2 + 10 = 50, so the width is 56, and the height is 6 + 38 + 6 = 50.
        width = std::max(width, x + Border);
        rowHeights.push_back(h);
        height += h + Gap * 3;
    }
    height += Border;
    // A dark chequer where pictures are transparent, so that holes show.
    PixelImage sheet(width, height, 0xFF202020);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((x / 4 + y / 4) % 2) sheet.At(x, y) = 0xFF2C2C2C;
        }
    }
    int y = Border;
    for (size_t r = 0; r < rows.size(); ++r) {
        int x = Border;
        for (const auto& group : rows[r]) {
            for (const std::string& picture : group) {
                const auto found = library.pictures.find(picture);
                if (found == library.pictures.end()) {
                    for (int i = 0; i < 32; ++i) sheet.At(x + i, y + i) = 0xFFFF0000;
                    x += 32 + Gap;
                    continue;
                }
                Overlay(sheet, found->second, x, y);
                x += found->second.width + Gap;
            }
            x += GroupGap;
        }
        y += rowHeights[r] + Gap * 3;
    }
    const PixelImage scaled = Scaled(sheet, 2);
    // The error code keeps create_directories from throwing and is not looked at: without the
    // folder the write below fails and is reported.
    std::error_code error;
    std::filesystem::create_directories(context.sheets, error);
    if (!WritePng((context.sheets / (name + ".png")).string(), scaled)) {
        context.Error(context.sheets / (name + ".png"), 0, "cannot write the contact sheet");
    }
}

std::vector<std::string> Prefixed(const std::string& folder, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& n : names) out.push_back(folder + "/" + n);
    return out;
}

void WriteSheets(BuildContext& context, const ArtLibrary& library) {
    std::vector<SheetRow> tiles;
    for (const auto& file : context.Sources("tiles", ".tile")) {
        KeyValueSource source;
        if (!ReadKeyValueSource(context, file, source)) continue;
        auto frames = RequireList(context, source, "frames");
        if (!frames) continue;
        // The shaded twin beside its tile, so that the two are seen together.
        if (source.fields.count("shadedFrames")) {
            const auto shaded = RequireList(context, source, "shadedFrames");
            if (shaded) frames->insert(frames->end(), shaded->begin(), shaded->end());
        }
        // Five tiles to a row keeps the sheet about square.
        if (tiles.empty() || tiles.back().size() == 5) tiles.emplace_back();
        tiles.back().push_back(Prefixed("tiles", *frames));
    }
    std::vector<SheetRow> monsters;
    const char* lists[] = {"awakeDown", "awakeUp", "awakeSide", "asleepDown",
                           "asleepSide", "asleepUp", "shotImages", "dyingImages"};
    for (const auto& file : context.Sources("monsters", ".monster")) {
        KeyValueSource source;
        if (!ReadKeyValueSource(context, file, source)) continue;
        SheetRow row;
        // Each monster has a row of its own with a group for each list, in the order of the array;
        // a list that cannot be had adds no group, so later ones move left.
        for (const char* list : lists) {
            const auto names = RequireList(context, source, list);
            if (names) row.push_back(Prefixed("monsters", *names));
        }
        monsters.push_back(row);
    }
    std::vector<SheetRow> hero, effects;
    for (const auto& row : HeroRows()) hero.push_back({row});
    for (const auto& row : EffectRows()) effects.push_back({row});
    WriteSheet(context, library, "tiles", tiles);
    WriteSheet(context, library, "monsters", monsters);
    WriteSheet(context, library, "hero", hero);
    WriteSheet(context, library, "effects", effects);
}

// The desktop's icon sizes, each a picture of the art scaled by a whole number, so
// that the pixel art stays crisp.
struct IconSize {
    int size;
    const char* picture;
    int factor;
};
// 48 is not a whole multiple of 32, so it is made from the 16 pixel picture times 3. WindowIcon
// picks its entry by index, so a size put in before 64 would change the window's icon.
constexpr IconSize IconSizes[] = {
    {16, "icon-16", 1}, {32, "icon-32", 1}, {48, "icon-16", 3}, {64, "icon-32", 2}, {128, "icon-32", 4}, {256, "icon-32", 8},
};

// Icons are seen over the desktop's own background: the magenta of the game's
// pictures becomes transparent. Null after an error.
std::optional<PixelImage> IconPicture(BuildContext& context, const ArtLibrary& library, const IconSize& icon) {
    const auto found = library.pictures.find(icon.picture);
    if (found == library.pictures.end()) {
        context.Error(context.assets / "sprites", 0, std::string("no art source defines '") + icon.picture + "'");
        return std::nullopt;
    }
    PixelImage image = Scaled(found->second, icon.factor);
    // Checked after scaling, so a picture of the wrong size is caught whatever its factor: an
    // icon-16 drawn 24 pixels wide would give 72 instead of 48.
    if (image.width != icon.size || image.height != icon.size) {
        context.Error(context.assets / "sprites", 0,
                      std::string("'") + icon.picture + "' scaled by " + std::to_string(icon.factor) +
                          " is not " + std::to_string(icon.size) + " pixels square");
        return std::nullopt;
    }
    for (std::uint32_t& pixel : image.pixels) {
        if (pixel == TransparentPixel) pixel = 0;
    }
    return image;
}

// The window's own icon, in the game tree: the desktop's icon of 64 pixels.
constexpr IconSize WindowIcon = IconSizes[3];

void WriteWindowIcon(BuildContext& context, const ArtLibrary& library) {
    const std::optional<PixelImage> image = IconPicture(context, library, WindowIcon);
    if (!image) return;
    const std::vector<std::uint8_t> bytes = EncodePicture(*image, "icon.png");
    if (bytes.empty()) {
        context.Error(context.assets / "sprites", 0, "cannot encode the window's icon");
        return;
    }
    context.WriteOutput("gfx/icon.png", bytes);
}

void WriteIcons(BuildContext& context, const ArtLibrary& library) {
    for (const IconSize& icon : IconSizes) {
        const std::optional<PixelImage> image = IconPicture(context, library, icon);
        // IconPicture has already reported the failure; going on lets one run report the other
        // sizes too.
        if (!image) continue;
        const std::string name = std::to_string(icon.size) + ".png";
        const std::vector<std::uint8_t> bytes = EncodePicture(*image, name);
        if (bytes.empty()) {
            context.Error(context.icons / name, 0, "cannot encode the icon");
            continue;
        }
        context.WriteFileIn(context.icons, name, bytes);
    }
}

}  // namespace

// Returns whether this stage added no errors: the count is compared with its value on entry, so
// errors from earlier work do not fail it.
bool BuildSprites(BuildContext& context) {
    const int before = context.errors;
    Palette palette;
    if (!LoadPalette(context, context.assets / "palette.txt", palette)) return false;
    ArtLibrary library;
    // The drawn pictures go in first, so that the art sources, which run on the same library, can
    // build on them.
    DrawPictures(palette, library);
    for (const auto& file : context.Sources("sprites", ".art")) RunArtFile(context, file, palette, library);
    // Stops here after a failed source, since the names it did not get to write would be reported
    // again as missing below.
    if (context.errors != before) return false;
    for (const auto& rows : {HeroRows(), EffectRows()}) {
        for (const auto& row : rows) {
            for (const std::string& name : row) {
                // The check uses the list of written names and not library.pictures, since a
                // picture can be in the library without being written.
                if (std::find(library.written.begin(), library.written.end(), name) == library.written.end()) {
                    context.Error(context.assets / "sprites", 0, "no art source writes '" + name + "'");
                }
            }
        }
    }
    // An empty sheets or icons path turns that output off, while the window's icon is attempted
    // whenever this point is reached. Names found missing above do not stop these steps.
    if (!context.sheets.empty()) WriteSheets(context, library);
    WriteWindowIcon(context, library);
    if (!context.icons.empty()) WriteIcons(context, library);
    return context.errors == before;
}
