// screen_art.cpp - the small pixel-art pictures of the screens, and the sprites of
// play they borrow. The pictures are read from assets/screens/*.art in the shared
// palette's codes:
//
//   sheet = hud                 the contact sheet of the file's pictures
//   gfx/hammer.png              a picture: its path, then its rows up to a blank line
//   ....ggg.....
//
// Grids are drawn flat in the ramps' middle colours; like every sprite, each picture
// then gets the dark outline and the light from the top left. "#" starts a comment.
#include <sstream>

#include "source_text.h"

#include "pictures/screen_canvas.h"
#include "pictures/screen_pictures.h"

namespace {

// Turns text grids into outlined, shaded pictures and copies finished sprites under new names.
// Both end up in one PictureSet keyed by output path, each entry carrying the sheet it is shown
// on. Grids go from ReadArtFile through ParseGrid, Outline and Shade, while copies are decoded
// from files in the output directory, which must therefore have been written already. Errors in a
// file do not stop the files after it, so one run can report many problems.
constexpr char OutlineCode = 'K';

// Requiring more than four characters keeps the start position of compare from wrapping below
// zero. Refusing '=' leaves a line such as "sheet = a/b.png" to be read as a setting.
bool IsPicturePath(const std::string& line) {
    return line.find('/') != std::string::npos && line.find('=') == std::string::npos &&
           line.size() > 4 && line.compare(line.size() - 4, 4, ".png") == 0;
}

// A small state machine: while current is empty, lines are settings or picture paths; once it is
// set, they are rows. A false result still leaves the pictures that succeeded in the set.
bool ReadArtFile(BuildContext& context, const Palette& palette, const std::filesystem::path& file,
                 PictureSet& pictures) {
    std::string text;
    if (!context.ReadInputText(file, text)) {
        context.Error(file, 0, "cannot read the source");
        return false;
    }
    std::string sheet;
    std::string current;  // the picture whose rows are being read
    int currentLine = 0;
    std::vector<GridRow> rows;
    bool ok = true;

    // Does nothing when no picture is open. Otherwise each outcome, good or bad, falls through to
    // the clearing at the end, so a rejected picture's rows cannot leak into the next one.
    auto finish = [&]() {
        if (current.empty()) return;
        if (sheet.empty()) {
            context.Error(file, currentLine, "'sheet = name' must come before the first picture");
            ok = false;
        } else if (pictures.count(current) != 0) {
            context.Error(file, currentLine, current + " is made twice");
            ok = false;
        } else if (rows.empty()) {
            context.Error(file, currentLine, current + " has no rows");
            ok = false;
        } else if (auto image = ParseGrid(context, file, rows, palette)) {
            // Shade is told the outline's code so that the ring just drawn counts as open and the
            // pixels along the rim still catch the light.
            Outline(*image, palette[OutlineCode]);
            Shade(*image, palette, OutlineCode);
            pictures[current] = ScreenPicture{sheet, std::move(*image)};
        } else {
            ok = false;
        }
        current.clear();
        rows.clear();
    };

    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // Without a '#', find gives npos and the whole line is kept. A line holding only a comment
        // becomes blank and so ends the picture being read.
        const std::string line = Trim(raw.substr(0, raw.find('#')));
        // Within a picture a path or a sheet line would be taken for a row, which is why a blank
        // line has to separate pictures.
        if (!current.empty()) {
            if (line.empty())
                finish();
            else
                rows.push_back(GridRow{number, line});
            continue;
        }
        if (line.empty()) continue;
        if (IsPicturePath(line)) {
            current = line;
            currentLine = number;
            continue;
        }
        const auto equals = line.find('=');
        if (equals != std::string::npos && Trim(line.substr(0, equals)) == "sheet") {
            sheet = Trim(line.substr(equals + 1));
        } else {
            context.Error(file, number,
                          "expected 'sheet = name' or a picture path such as gfx/name.png");
            ok = false;
        }
    }
    // The last picture may run to the end of the file with no blank line after it.
    finish();
    return ok;
}

}  // namespace

bool MakePixelArt(BuildContext& context, PictureSet& pictures) {
    Palette palette;
    if (!LoadPalette(context, context.assets / "palette.txt", palette)) return false;
    bool ok = true;
    // The call stands left of && so that a failure in one file does not skip the next. All files
    // share one set, which lets a path repeated in another file be noticed.
    for (const auto& file : context.Sources("screens", ".art"))
        ok = ReadArtFile(context, palette, file, pictures) && ok;
    return ok;
}

bool MakeSpriteCopies(BuildContext& context, PictureSet& pictures) {
    bool ok = true;
    for (const auto& file : context.Sources("screens", ".copies")) {
        KeyValueSource source;
        if (!ReadKeyValueSource(context, file, source)) {
            ok = false;
            continue;
        }
        // The fields are looked up by name once the file is read, so unlike in an .art file the
        // sheet may stand on any line.
        auto sheet = source.fields.find("sheet");
        if (sheet == source.fields.end()) {
            context.Error(file, source.lastLine, "missing field 'sheet'");
            ok = false;
            continue;
        }
        for (const auto& [name, value] : source.fields) {
            if (name == "sheet") continue;
            // One word is a plain copy, and two are accepted only when the second is "mirrored";
            // "a/b.png flipped" is an error. The size is tested before words[1] or words[0] is
            // used.
            const std::vector<std::string> words = SplitWords(value.text);
            const bool mirrored = words.size() == 2 && words[1] == "mirrored";
            if (!IsPicturePath(name) || words.empty() || words.size() > 2 ||
                (words.size() == 2 && !mirrored)) {
                context.Error(file, value.line,
                              "expected 'gfx/name.png = sprite/path.png' or '... mirrored'");
                ok = false;
                continue;
            }
            auto sprite = DecodeImageFile((context.out / words[0]).string());
            if (!sprite) {
                context.Error(file, value.line, "the sprites stage made no " + words[0]);
                ok = false;
                continue;
            }
            pictures[name] = ScreenPicture{sheet->second.text,
                                           mirrored ? Mirrored(*sprite) : std::move(*sprite)};
        }
    }
    return ok;
}
