// sprite_art.cpp - the interpreter of the art sources.
#include "pictures/sprite_art.h"

#include <optional>
#include <sstream>

#include "source_text.h"

namespace {

// "A,B" or "AxB" as two integers.
bool ParsePair(const std::string& text, char separator, int& a, int& b) {
    const auto at = text.find(separator);
    if (at == std::string::npos) return false;
    const auto first = ParseInteger(text.substr(0, at));
    const auto second = ParseInteger(text.substr(at + 1));
    // The range is tested before the casts, so the values fit an int and later sums with them stay
    // small. a and b are left alone on failure.
    if (!first || !second || *first < -4096 || *first > 4096 || *second < -4096 || *second > 4096) return false;
    a = static_cast<int>(*first);
    b = static_cast<int>(*second);
    return true;
}

// Runs one art source from top to bottom against the shared library. A picture must be in the
// library before a line names it, whether from an earlier line or from what the library already
// held. The object keeps references only, so everything passed to it has to outlive it.
class ArtRun {
public:
    ArtRun(BuildContext& context, const std::filesystem::path& file, const Palette& palette, ArtLibrary& library)
        : context(context), file(file), palette(palette), library(library) {}

    // A bad line is reported and skipped, and the rest is still run, so one build shows the errors
    // of the whole file.
    bool Run(const std::string& text) {
        std::istringstream in(text);
        std::vector<std::string> lines;
        std::string raw;
        while (std::getline(in, raw)) lines.push_back(Trim(raw));
        // Grid and Compose return nothing; success is judged by whether the shared error count has
        // moved since this point.
        const int before = context.errors;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            const int number = static_cast<int>(i) + 1;
            // Comments are recognised only here. Directly under a grid, a line that starts with
            // '#' and has no spaces is taken as a row of pixels.
            if (line.empty() || line[0] == '#') continue;
            const std::vector<std::string> words = SplitWords(line);
            if (words[0] == "grid") {
                std::vector<GridRow> rows;
                // Rows have no spaces, so a grid also ends at the next directive.
                while (i + 1 < lines.size() && !lines[i + 1].empty() &&
                       lines[i + 1].find_first_of(" \t") == std::string::npos) {
                    ++i;
                    rows.push_back({static_cast<int>(i) + 1, lines[i]});
                }
                Grid(words, number, rows);
            } else if (words[0] == "define" || words[0] == "image") {
                Compose(words, number, words[0] == "image");
            } else {
                context.Error(file, number, "expected 'grid', 'define' or 'image', not '" + words[0] + "'");
            }
        }
        return context.errors == before;
    }

private:
    BuildContext& context;
    const std::filesystem::path& file;
    const Palette& palette;
    ArtLibrary& library;

    // Names are unique across the whole library, not just within this file, so no picture silently
    // replaces another.
    bool NewName(const std::string& name, int line) {
        if (library.pictures.count(name)) {
            context.Error(file, line, "a picture named '" + name + "' already exists");
            return false;
        }
        return true;
    }

    void Grid(const std::vector<std::string>& words, int line, const std::vector<GridRow>& rows) {
        if (words.size() != 2) {
            context.Error(file, line, "expected 'grid NAME'");
            return;
        }
        if (rows.empty()) {
            context.Error(file, line, "grid '" + words[1] + "' has no rows");
            return;
        }
        if (!NewName(words[1], line)) return;
        auto image = ParseGrid(context, file, rows, palette);
        if (image) library.pictures[words[1]] = *image;
    }

    // Returns a picture of its own, empty or copied from the library. Any @X,Y is only cut off
    // here; Compose reads it and does the placing.
    std::optional<PixelImage> Part(const std::string& word, int line) {
        if (word.rfind("canvas:", 0) == 0) {
            int w = 0, h = 0;
            if (!ParsePair(word.substr(7), 'x', w, h) || w < 1 || h < 1) {
                context.Error(file, line, "expected canvas:WIDTHxHEIGHT, not '" + word + "'");
                return std::nullopt;
            }
            return PixelImage(w, h, TransparentPixel);
        }
        // "door@4,0" looks up "door". Without an '@' find gives npos, and substr then takes the
        // whole word.
        const std::string name = word.substr(0, word.find('@'));
        const auto found = library.pictures.find(name);
        if (found == library.pictures.end()) {
            context.Error(file, line, "no picture named '" + name + "'");
            return std::nullopt;
        }
        return found->second;
    }

    // Operations without an argument are compared with the whole word, so "mirror:2" matches
    // nothing. Those with one must also pass their range, so "scale:9" falls through to the same
    // error at the end.
    bool ApplyOp(PixelImage& image, const std::string& op, int line) {
        const auto colon = op.find(':');
        const std::string name = op.substr(0, colon);
        const std::string argument = colon == std::string::npos ? "" : op.substr(colon + 1);
        const auto number = ParseInteger(argument);
        int a = 0, b = 0;
        if (op == "mirror") {
            image = Mirrored(image);
        } else if (op == "flip") {
            image = Flipped(image);
        } else if (op == "rotate") {
            image = TurnedClockwise(image);
        } else if (op == "symmetric") {
            image = Symmetrical(image);
        } else if (op == "outline") {
            Outline(image, palette[OutlineCode]);
        } else if (op == "shade") {
            Shade(image, palette, OutlineCode);
        } else if (name == "scale" && number && *number >= 1 && *number <= 8) {
            image = Scaled(image, static_cast<int>(*number));
        } else if (name == "shift" && ParsePair(argument, ',', a, b)) {
            image = Shifted(image, a, b);
        } else if (name == "squash" && number && *number >= 1 && *number <= 100) {
            image = Squashed(image, static_cast<int>(*number));
        } else if (name == "shadow" && ParsePair(argument, ',', a, b) && a >= 0 && b >= 0 && b <= a) {
            // The darker rows are part of the shadow and cannot outnumber it: "shadow:6,2" is
            // accepted, "shadow:2,6" is not.
            image = Shadowed(image, palette, a, b);
        } else if (name == "shatter" && number && *number >= 0 && *number <= 16) {
            image = Shattered(image, static_cast<int>(*number));
        } else if (name == "dissolve" && number && *number >= 0 && *number <= 100) {
            image = Dissolved(image, static_cast<int>(*number));
        } else if (name == "swap" && !argument.empty() && argument.size() % 2 == 0) {
            // Pairs are matched against the picture as it was before the swap. "swap:ABBA"
            // therefore exchanges A and B; matching against the changed picture would turn the new
            // B pixels back into A. If a code is swapped twice, the last pair wins.
            const PixelImage before = image;
            for (size_t i = 0; i < argument.size(); i += 2) {
                const PaletteColour* from = palette.ByCode(argument[i]);
                const PaletteColour* to = palette.ByCode(argument[i + 1]);
                if (!from || !to) {
                    context.Error(file, line, "swap names a code that is not in the palette: '" + op + "'");
                    return false;
                }
                for (size_t p = 0; p < image.pixels.size(); ++p) {
                    if (before.pixels[p] == from->argb) image.pixels[p] = to->argb;
                }
            }
        } else {
            context.Error(file, line, "unknown or malformed operation '" + op + "'");
            return false;
        }
        return true;
    }

    // Lays the parts over each other, applies the operations, stores the result under its name
    // and, for "image", writes it out. An error before the storing leaves the library as it was.
    void Compose(const std::vector<std::string>& words, int line, bool write) {
        if (words.size() < 4 || words[2] != "=") {
            context.Error(file, line, "expected '" + words[0] + " NAME = PART... [| OP...]'");
            return;
        }
        const std::string& name = words[1];
        if (!NewName(name, line)) return;
        std::optional<PixelImage> image;
        size_t i = 3;
        for (; i < words.size() && words[i] != "|"; ++i) {
            auto part = Part(words[i], line);
            if (!part) return;
            int x = 0, y = 0;
            const auto at = words[i].find('@');
            if (at != std::string::npos && !ParsePair(words[i].substr(at + 1), ',', x, y)) {
                context.Error(file, line, "expected NAME@X,Y, not '" + words[i] + "'");
                return;
            }
            // The first part gives only the size; it is then laid on like the others. Its own @X,Y
            // thus moves it inside the picture without making the picture larger.
            if (!image) {
                image = PixelImage(part->width, part->height, TransparentPixel);
            }
            Overlay(*image, *part, x, y);
        }
        // Reached when the bar follows the equals sign at once, as in "define x = | mirror".
        if (!image) {
            context.Error(file, line, "'" + name + "' has no parts");
            return;
        }
        // The first step skips the "|". Without a bar i is already at the end, and the loop does
        // not run.
        for (++i; i < words.size(); ++i) {
            if (!ApplyOp(*image, words[i], line)) return;
        }
        // Stored before the path is checked and the file written, so later lines can still use the
        // picture if either fails.
        library.pictures[name] = *image;
        if (!write) return;
        // "gfx/freeze.png" passes; "freeze.png", "/gfx/freeze.png" and "gfx/../freeze.png" are
        // refused. name[0] is read only after a slash was found, so the name is not empty.
        if (name.find('/') == std::string::npos || name.find("..") != std::string::npos || name[0] == '/') {
            context.Error(file, line, "an image is written to FOLDER/NAME inside the game tree, not '" + name + "'");
            return;
        }
        const std::vector<std::uint8_t> bytes = EncodePicture(*image, name);
        if (bytes.empty()) {
            context.Error(file, line, "cannot encode '" + name + "'");
            return;
        }
        // Only paths whose write succeeded are listed.
        if (context.WriteOutput(name, bytes)) library.written.push_back(name);
    }
};

}  // namespace

bool RunArtFile(BuildContext& context, const std::filesystem::path& file, const Palette& palette,
                ArtLibrary& library) {
    std::string text;
    if (!context.ReadInputText(file, text)) {
        context.Error(file, 0, "cannot read the art source");
        return false;
    }
    return ArtRun(context, file, palette, library).Run(text);
}

PixelImage Dissolved(const PixelImage& image, int percent) {
    PixelImage out = image;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // The hash depends on the position alone, and its unsigned arithmetic wraps by
            // definition, which keeps the result the same everywhere.
            std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
            h = (h ^ (h >> 13)) * 0x5bd1e995u;
            h ^= h >> 15;
            // The remainder runs from 0 to 99, so 0 percent keeps everything and 100 clears
            // everything. A pixel with remainder 30 stays at 30 percent and goes at 31; a higher
            // percentage removes all that a lower one did and more, so a series of rising values
            // only ever loses pixels.
            if (static_cast<int>(h % 100) < percent) out.At(x, y) = TransparentPixel;
        }
    }
    return out;
}
