// readability.cpp - the contrast of the ground against the walls in every level, and
// the movement of every walk cycle, measured on the pictures the build wrote.
#include "pictures/readability.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "definitions.h"
#include "maps.h"
#include "pictures/screen_canvas.h"

namespace {

// These are values of the kind numbers in the definition table. WaterKind and ExitKind are
// compared with a tile's kind and StillKind with a monster's, so the two zeros never meet. If the
// table is renumbered, they have to change with it.
constexpr int WaterKind = 6;
constexpr int ExitKind = 0;
constexpr int StillKind = 0;

// The walking lists of a monster source: awakeDown, awakeUp, awakeSide.
constexpr int WalkLists = 3;

// Undoes the sRGB transfer curve, because luminances may only be weighted and added in linear
// light. Channel 128 is 0.502 of full scale but gives only about 0.216.
double Linear(double channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so channels within 0 .. 255 give a result within 0 .. 1.
double RelativeLuminance(const Rgb& c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

// Dividing the lighter by the darker makes the order of the arguments irrelevant. The 0.05 keeps
// black from dividing by zero: luminances 0.20 and 0.10 give 0.25 / 0.15 = 1.67, just above the
// minimum.
double Ratio(const Rgb& a, const Rgb& b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a tile kind looks like from afar: the mean of its opaque pixels over all of
// its frames, and whether it covers its whole cell (a surface, such as a floor, a
// wall or water) rather than standing on one (a tree, a heart).
struct TileLook {
    // Stays black when no frame has an opaque pixel; surface is then false, so that black is never
    // compared.
    Rgb mean;
    bool surface = false;
};

class Measure {
public:
    Measure(BuildContext& context, ReadabilityFigures& figures)
        : context(context), figures(figures), table(BuiltDefinitions()) {}

    // A level that does not compile adds no figures, and the others are still measured.
    void Levels() {
        for (const auto& file : context.Sources("maps", ".level")) {
            LevelSource level;
            if (!CompileLevelSource(context, file, table, level)) continue;
            Level(file, level);
        }
    }

    // Compares each frame of a list with every later one, not just with its successor: three
    // frames give the pairs 0-1, 0-2 and 1-2, and a single frame gives none.
    void Walks() {
        for (const MonsterKindInfo& m : table.monsters) {
            if (m.kind == StillKind) continue;
            for (int list = 0; list < WalkLists && list < static_cast<int>(m.lists.size()); ++list) {
                const auto& names = m.lists[static_cast<size_t>(list)];
                for (size_t i = 0; i < names.size(); ++i) {
                    for (size_t j = i + 1; j < names.size(); ++j) {
                        Walk(m.name + ".monster", "monsters/" + names[i], "monsters/" + names[j]);
                    }
                }
            }
        }
    }

private:
    BuildContext& context;
    ReadabilityFigures& figures;
    const DefinitionTable& table;
    // Shared by all levels, so that a tile kind is decoded, listed among the surfaces and reported
    // as unreadable once, however many cells hold it.
    std::map<std::int32_t, std::optional<TileLook>> looks;  // by tile id; nullopt: unreadable

    std::optional<PixelImage> Picture(const std::string& relative) {
        auto image = DecodeImageFile((context.out / relative).string());
        if (!image) context.Error(context.out / relative, 0, "cannot read the picture to check it");
        return image;
    }

    // Null for an id that the table does not hold; Level passes over such cells.
    const TileKindInfo* Tile(std::int32_t id) const {
        for (const TileKindInfo& t : table.tiles) {
            if (t.id == id) return &t;
        }
        return nullptr;
    }

    // Sums the channels over all frames before dividing, so each opaque pixel weighs the same
    // whichever frame it is in. The luminance is taken from this mean colour; it is not a mean of
    // the pixels' luminances.
    std::optional<TileLook> Look(const TileKindInfo& tile) {
        const auto found = looks.find(tile.id);
        if (found != looks.end()) return found->second;
        std::optional<TileLook> look = TileLook{};
        double r = 0, g = 0, b = 0;
        long opaque = 0, all = 0;
        for (const std::string& frame : tile.frames) {
            const auto image = Picture("tiles/" + frame);
            // One unreadable frame voids the whole kind, since a mean over the remaining frames
            // would mislead. The empty result is cached below like any other.
            if (!image) {
                look.reset();
                break;
            }
            for (std::uint32_t p : image->pixels) {
                // Counted before transparent pixels are skipped, so a single transparent pixel in
                // any frame leaves opaque below all and the kind is no surface.
                ++all;
                if (IsTransparent(p)) continue;
                const Rgb c = Unpack(p);
                r += c.r;
                g += c.g;
                b += c.b;
                ++opaque;
            }
        }
        if (look && opaque > 0) {
            look->mean = Rgb{r / opaque, g / opaque, b / opaque};
            look->surface = opaque == all;
            if (look->surface) figures.surfaces.push_back({tile.name, RelativeLuminance(look->mean)});
        }
        looks[tile.id] = look;
        return look;
    }

    void Level(const std::filesystem::path& file, const LevelSource& level) {
        const std::string name = file.stem().string();
        // The weakest meeting of each pair, and each meeting of two kinds below the minimum once.
        std::map<std::string, ContrastFigure> weakest;
        std::set<std::pair<std::int32_t, std::int32_t>> reported;
        const auto& ground = level.tiles[0];
        for (int column = 0; column < LevelColumns; ++column) {
            for (int row = 0; row < LevelRows; ++row) {
                // Looking only right and down visits each meeting once: cell (3, 4) is compared
                // with (4, 4) and (3, 5), and its left and upper neighbours have already been
                // compared with it.
                const int neighbours[2][2] = {{column + 1, row}, {column, row + 1}};
                for (const auto& n : neighbours) {
                    if (n[0] >= LevelColumns || n[1] >= LevelRows) continue;
                    const TileKindInfo* a = Tile(ground[column][row]);
                    const TileKindInfo* b = Tile(ground[n[0]][n[1]]);
                    if (a == nullptr || b == nullptr || a->kind == ExitKind || b->kind == ExitKind) continue;
                    // a becomes the ground (or the water against a wall), at (x, y).
                    int x = column, y = row;
                    // Tile and coordinates must change together, because the figure and the error
                    // give the position of a.
                    const auto swap = [&] {
                        std::swap(a, b);
                        x = n[0];
                        y = n[1];
                    };
                    std::string pair;
                    // Two kinds are a pair when only one is passable, or when neither is and just
                    // one of them is water. Floor beside floor, wall beside wall and water beside
                    // water fall through to the continue.
                    if (a->passable != b->passable) {
                        if (!a->passable) swap();
                        pair = b->kind == WaterKind ? "ground/water" : "ground/wall";
                    } else if (!a->passable && (a->kind == WaterKind) != (b->kind == WaterKind)) {
                        if (b->kind == WaterKind) swap();
                        pair = "water/wall";
                    } else {
                        continue;
                    }
                    const auto lookA = Look(*a), lookB = Look(*b);
                    // A tile that leaves part of its cell open has a mean colour that does not
                    // stand for the cell, so only full surfaces are compared.
                    if (!lookA || !lookB || !lookA->surface || !lookB->surface) continue;
                    const double ratio = Ratio(lookA->mean, lookB->mean);
                    ContrastFigure figure{name, pair, a->name, b->name, x, y, ratio};
                    auto& worst = weakest[pair];
                    // A new map entry has an empty level name, so the first meeting is taken
                    // whatever its ratio. Of equal ratios the earliest stays.
                    if (worst.level.empty() || ratio < worst.ratio) worst = figure;
                    // The insertion runs only for a ratio below the minimum, so the set holds
                    // failures alone. The swaps have already put the ground or water first, so a
                    // floor left of a wall and the same floor right of it share one key.
                    if (ratio >= MinimumContrast || !reported.insert({a->id, b->id}).second) continue;
                    char text[64];
                    std::snprintf(text, sizeof text, "%.2f:1, below %.1f:1", ratio, MinimumContrast);
                    context.Error(file, 0,
                                  a->name + " at (" + std::to_string(x) + ", " + std::to_string(y) + ") and " +
                                      b->name + " beside it meet with a luminance contrast of " + text +
                                      ": one cannot tell the " + pair.substr(0, pair.find('/')) + " from the " +
                                      pair.substr(pair.find('/') + 1) + " at a glance");
                }
            }
        }
        for (const auto& [pair, figure] : weakest) figures.contrasts.push_back(figure);
    }

    // Frames of unequal size are an error and leave no figure, as their pixels cannot be matched
    // by index.
    void Walk(const std::string& owner, const std::string& first, const std::string& second) {
        const auto a = Picture(first), b = Picture(second);
        if (!a || !b) return;
        WalkFigure figure{owner, first, second, 0, 0};
        if (a->width != b->width || a->height != b->height) {
            context.Error(context.out / second, 0, "a walk frame of another size than " + first);
            return;
        }
        for (size_t i = 0; i < a->pixels.size(); ++i) {
            const bool openA = IsTransparent(a->pixels[i]), openB = IsTransparent(b->pixels[i]);
            figure.covered += !openA || !openB;
            // A pixel counts as changed when it is opaque in one frame only, or opaque in both
            // with different colours. Hence changed never exceeds covered.
            figure.changed += openA != openB || (!openA && a->pixels[i] != b->pixels[i]);
        }
        figures.walks.push_back(figure);
        // Multiplying instead of dividing avoids rounding and a division by zero. With 10 percent
        // required, 9 of 100 fails (900 < 1000) and 10 of 100 passes; two empty frames pass as 0
        // >= 0.
        if (figure.changed * 100 >= figure.covered * MinimumWalkChangePercent) return;
        context.Error(context.assets / "monsters" / owner, 0,
                      first + " and " + second + " differ in " + std::to_string(figure.changed) + " of the " +
                          std::to_string(figure.covered) + " pixels they cover, less than " +
                          std::to_string(MinimumWalkChangePercent) + "%: the walk glides");
    }
};

void WriteFigures(BuildContext& context, const ReadabilityFigures& figures) {
    std::error_code error;
    std::filesystem::create_directories(context.sheets, error);
    std::ofstream out(context.sheets / "checks.txt", std::ios::trunc);
    out << "# The weakest luminance contrast in each level (at least " << MinimumContrast << ":1)\n";
    char line[256];
    for (const ContrastFigure& f : figures.contrasts) {
        std::snprintf(line, sizeof line, "%-12s %-12s %5.2f:1  %s at (%d, %d) against %s\n", f.level.c_str(),
                      f.pair.c_str(), f.ratio, f.first.c_str(), f.column, f.row, f.second.c_str());
        out << line;
    }
    out << "\n# The relative luminance of the mean colour of each surface\n";
    // Sorted as a copy, darkest first, so that the caller's figures keep the order in which they
    // were measured.
    std::vector<SurfaceFigure> surfaces = figures.surfaces;
    std::sort(surfaces.begin(), surfaces.end(),
              [](const SurfaceFigure& a, const SurfaceFigure& b) { return a.luminance < b.luminance; });
    for (const SurfaceFigure& f : surfaces) {
        std::snprintf(line, sizeof line, "%-20s %.3f\n", f.tile.c_str(), f.luminance);
        out << line;
    }
    out << "\n# Pixels changed between walk frames (at least " << MinimumWalkChangePercent
        << "% of those covered)\n";
    for (const WalkFigure& w : figures.walks) {
        std::snprintf(line, sizeof line, "%-18s %4d of %4d (%3d%%)  %s / %s\n", w.owner.c_str(), w.changed,
                      w.covered, w.covered ? w.changed * 100 / w.covered : 0, w.first.c_str(), w.second.c_str());
        out << line;
    }
    // A stream keeps its failed state, so this one test also catches a directory or file that
    // could not be created above.
    if (!out) context.Error(context.sheets / "checks.txt", 0, "cannot write the figures of the checks");
}

}  // namespace

double ContrastRatio(std::uint32_t a, std::uint32_t b) { return Ratio(Unpack(a), Unpack(b)); }

bool CheckReadability(BuildContext& context, ReadabilityFigures& figures) {
    // Errors from earlier build steps are already in the count, so success means that it did not
    // grow here.
    const int before = context.errors;
    figures = ReadabilityFigures{};
    Measure measure(context, figures);
    measure.Levels();
    measure.Walks();
    if (!context.sheets.empty()) WriteFigures(context, figures);
    return context.errors == before;
}

bool CheckReadability(BuildContext& context) {
    ReadabilityFigures figures;
    return CheckReadability(context, figures);
}
