// screen_sheets.cpp - contact sheets of the screens' pictures for review: every
// picture of a group on a checkered ground with its name, and mock-ups of the
// screens laid out as the game draws them (title, options, text page, HUD).
#include <algorithm>
#include <cmath>

#include "pictures/screen_lettering.h"
#include "pictures/screen_pictures.h"

namespace {

// Draws a picture as the game would: magenta keyed out, tinted by multiplying,
// mirrored horizontally (within x .. x + w) or vertically (above y, as the game
// places a vertically mirrored picture).
void Draw(PixelImage& canvas, const PixelImage* image, int x, int y, Rgb tint = {255, 255, 255},
          bool mirrorX = false, bool mirrorY = false) {
    // A null image draws nothing, so the mock-ups can pass the result of Get straight in and a
    // missing picture just leaves a gap.
    if (image == nullptr) return;
    // With mirrorY, y is the row just below the picture: one 20 pixels high placed at 430 covers
    // rows 410 to 429.
    if (mirrorY) y -= image->height;
    for (int sy = 0; sy < image->height; ++sy)
        for (int sx = 0; sx < image->width; ++sx) {
            // Only the source pixel is mirrored, the target is walked as usual. In a picture 20
            // wide, target column 0 takes source column 19.
            const int ix = mirrorX ? image->width - 1 - sx : sx;
            const int iy = mirrorY ? image->height - 1 - sy : sy;
            const std::uint32_t p = image->pixels[static_cast<size_t>(iy) * image->width + ix];
            const int dx = x + sx, dy = y + sy;
            // Pixels outside the canvas are dropped one by one, so a picture may hang over an
            // edge. Credits relies on this when it measures text on a canvas one row high.
            if (IsTransparent(p) || dx < 0 || dy < 0 || dx >= canvas.width || dy >= canvas.height)
                continue;
            const Rgb c = Unpack(p);
            // Multiplying before dividing keeps the integer result exact enough: 200 under a tint
            // of 150 gives 30000 / 255 = 117. A white tint leaves the colour unchanged.
            canvas.At(dx, dy) =
                Pack(Rgb{c.r * tint.r / 255, c.g * tint.g / 255, c.b * tint.b / 255});
        }
}

// The key whose picture letters a character in the credits; a space is as wide as K.
std::string KeyLetter(char c) {
    // Capitals and small letters share one picture: 'N' becomes "n", which KeyText turns into
    // gfx/n.png.
    if (c >= 'A' && c <= 'Z') return std::string(1, static_cast<char>(c - 'A' + 'a'));
    if (c >= 'a' && c <= 'z') return std::string(1, c);
    if (c == ' ') return "k";
    if (c == '\'') return "apostrophe";
    if (c == '.') return "period";
    if (c == '-') return "minus";
    // The empty name makes KeyText skip the character without advancing. Digits end up here too.
    return {};
}

// Paints each screen on a black 640 by 480 canvas, in order, so later pictures cover earlier ones.
// The screens share one cache of decoded files. Both references must outlive the object.
struct Mockups {
    BuildContext& context;
    const PictureSet& pictures;
    std::map<std::string, PixelImage> sprites;  // what the sprites stage made, where present

    // Searches the given set first, then the cache, then the output folder, so a picture in the
    // set wins over a file on disk with the same path. Pointers into the cache stay valid while
    // later calls add to it, because a std::map does not move its elements.
    const PixelImage* Get(const std::string& path) {
        auto it = pictures.find(path);
        if (it != pictures.end()) return &it->second.image;
        auto found = sprites.find(path);
        if (found != sprites.end()) return &found->second;
        auto decoded = DecodeImageFile((context.out / path).string());
        // A failed decode is not remembered, so the next request for this path tries the file
        // again.
        if (!decoded) return nullptr;
        return &sprites.emplace(path, std::move(*decoded)).first->second;
    }

    // The letter font's advance rules: a space by the K, punctuation without a gap.
    int Text(PixelImage& canvas, const std::string& text, int x, int y,
             Rgb tint = {255, 255, 255}) {
        const PixelImage* k = Get("font/K.png");
        for (char c : text) {
            std::string path;
            // The paths must match those of LetterFontGlyphs. Subtracting 32 turns 'a' (97) into
            // 'A' (65), so a small a is read from font/lcase/A.png.
            if (c >= 'A' && c <= 'Z')
                path = std::string("font/") + c + ".png";
            else if (c >= 'a' && c <= 'z')
                path = std::string("font/lcase/") + static_cast<char>(c - 32) + ".png";
            else if (c >= '0' && c <= '9')
                path = std::string("font/") + c + ".png";
            else if (c == '.')
                path = "font/period.png";
            else if (c == '?')
                path = "font/question.png";
            else if (c == ':')
                path = "font/colon.png";
            // A space only moves the pen. Its path stays empty, so the null glyph below ends the
            // step with nothing drawn.
            if (c == ' ' && k != nullptr) x += k->width;
            const PixelImage* glyph = path.empty() ? nullptr : Get(path);
            if (glyph == nullptr) continue;
            Draw(canvas, glyph, x, y, tint);
            // A letter 15 pixels wide moves the pen by 16, while a period moves it by its bare
            // width.
            x += glyph->width + (c == '.' || c == ':' || c == '?' ? 0 : 1);
        }
        return x;
    }

    // Letters text with the key pictures instead of the letter font and returns the pen position
    // after the last character. Starting at x = 0, that result is the width of the text, which
    // Credits uses for centring.
    int KeyText(PixelImage& canvas, const std::string& text, int x, int y, Rgb tint) {
        for (char c : text) {
            const std::string name = KeyLetter(c);
            const PixelImage* key = name.empty() ? nullptr : Get("gfx/" + name + ".png");
            if (key == nullptr) continue;
            // For a space the key is the K picture, fetched for its width and not drawn.
            if (c != ' ') Draw(canvas, key, x, y, tint);
            x += key->width + (c == ' ' ? 0 : 1);
        }
        return x;
    }

    PixelImage Title() {
        PixelImage screen(640, 480, 0xFF000000u);
        Draw(screen, Get("gfx/title.jpg"), 0, 0);
        const PixelImage* brick = Get("tiles/brick.png");
        // Twelve columns 32 apart start at x = 190 and end at 542. The three rows are also 32
        // apart, which makes a wall for the pictures drawn next.
        for (int c = 0; c < 12; ++c)
            for (int y : {45, 77, 109})
                Draw(screen, brick, 178 + 32 * c + 12, y);
        Draw(screen, Get("gfx/zindletrans.png"), 178, 13);
        Draw(screen, Get("gfx/zidiziriva.png"), 200, 0);
        Draw(screen, Get("gfx/scroll.jpg"), 330, 170);
        Draw(screen, Get("gfx/startgame.png"), 360, 200);
        Draw(screen, Get("gfx/options.png"), 390, 250);
        Draw(screen, Get("gfx/credits.png"), 400, 300);
        Draw(screen, Get("gfx/exit.png"), 425, 350);
        Draw(screen, Get("gfx/skullAwake1.png"), 440, 410);
        // Same position as the picture before it, so this one has to be drawn second to lie on
        // top.
        Draw(screen, Get("gfx/frozen.png"), 440, 410);
        Draw(screen, Get("gfx/freeze.png"), 490, 410);
        Draw(screen, Get("gfx/NerrinL1.png"), 522, 410);
        return screen;
    }

    PixelImage Options() {
        PixelImage screen(640, 480, 0xFF000000u);
        const Rgb grey{150, 150, 150}, white{255, 255, 255};
        int bx = 20;
        for (const char* b :
             {"gfx/bubble1.png", "gfx/bubble2.png", "gfx/bubble3.png", "gfx/hammer.png",
              "monsters/gorrimaxd1.bmp", "monsters/pellofront.bmp"}) {
            // The remainder scatters the pictures over three heights: bx = 20 gives 440 - 140 =
            // 300, 120 gives 200, 220 gives 400, and then the pattern repeats.
            Draw(screen, Get(b), bx, 440 - (bx * 7) % 300);
            bx += 100;
        }
        Draw(screen, Get("gfx/optionsScrn.png"), 200, 0);
        const char* labels[] = {
            "gfx/menuLives.png",   "gfx/menuSound.png",    "gfx/menuFullscreen.png",
            "gfx/menuClock.png",   "gfx/speed.png",        "gfx/menuBgsong.png",
            "gfx/menuSoundfx.png", "gfx/menuControls.png", "gfx/menuExit.png"};
        for (int i = 0; i < 9; ++i) {
            const PixelImage* label = Get(labels[i]);
            // Subtracting the width lines the labels up on their right edge at x = 200. Rows are
            // 45 apart from y = 60, and row 1 is white to show it as the selected one.
            if (label != nullptr)
                Draw(screen, label, 200 - label->width, 60 + 45 * i, i == 1 ? white : grey);
        }
        Draw(screen, Get("gfx/fullscreen_warning.png"), 100, 460);
        // The values from here on are placed by hand beside their labels, so their y must follow
        // the row formula above: row 1 is at 105, rows 2 and 3 at 150 and 195, row 4 at 240. In a
        // row of choices the current one is white and the rest grey.
        Draw(screen, Get("gfx/3.png"), 250, 65);
        Draw(screen, Get("gfx/directx.png"), 250, 105, white);
        Draw(screen, Get("gfx/slash.png"), 380, 105, grey);
        Draw(screen, Get("gfx/fmod.png"), 410, 105, grey);
        Draw(screen, Get("gfx/slash.png"), 500, 105, grey);
        Draw(screen, Get("gfx/mute.png"), 530, 105, grey);
        for (int y : {150, 195}) {
            Draw(screen, Get("gfx/on.png"), 250, y, white);
            Draw(screen, Get("gfx/slash.png"), 300, y, grey);
            Draw(screen, Get("gfx/off.png"), 330, y, grey);
        }
        KeyText(screen, "Normal", 250, 240, white);
        Draw(screen, Get("gfx/slash.png"), 380, 240, grey);
        KeyText(screen, "Turbo", 410, 240, grey);
        Draw(screen, Get("gfx/0.png"), 250, 285);
        Draw(screen, Get("gfx/7.png"), 273, 285);
        Draw(screen, Get("gfx/1.png"), 250, 330);
        Draw(screen, Get("gfx/4.png"), 273, 330);
        return screen;
    }

    PixelImage Controls() {
        PixelImage screen(640, 480, 0xFF000000u);
        const Rgb grey{150, 150, 150}, white{255, 255, 255};
        const PixelImage* title = Get("gfx/menuControls.png");
        if (title != nullptr) Draw(screen, title, 200 - title->width, 80, grey);
        const char* rows[] = {"gfx/up.png",    "gfx/down.png",  "gfx/left.png",
                              "gfx/right.png", "gfx/shoot.png", "gfx/turbo.png"};
        const char* keys[] = {"gfx/uparrow.png",    "gfx/downarrow.png", "gfx/leftarrow.png",
                              "gfx/rightarrow.png", "gfx/space.png",     "gfx/presskey.png"};
        // Labels end at x = 220 and keys start at 250, in rows 40 apart from y = 130 to 330. The
        // last row is white, as the one waiting for a key.
        for (int r = 0; r < 6; ++r) {
            const PixelImage* label = Get(rows[r]);
            const Rgb tint = r == 5 ? white : grey;
            if (label != nullptr) Draw(screen, label, 220 - label->width, 130 + 40 * r, tint);
            Draw(screen, Get(keys[r]), 250, 130 + 40 * r, tint);
        }
        const PixelImage* exit = Get("gfx/menuExit.png");
        if (exit != nullptr) Draw(screen, exit, (640 - exit->width) / 2, 420, grey);
        return screen;
    }

    // Draws the box around a text page. One corner picture serves all four corners by mirroring,
    // and the callers add their text afterwards so that it lies on top.
    void Frame(PixelImage& screen, bool hero) {
        const PixelImage* corner = Get("gfx/boxcorner.png");
        Draw(screen, Get("gfx/zindlesign.png"), 180, 10);
        Draw(screen, corner, 20, 60);
        Draw(screen, corner, 550, 60, {255, 255, 255}, true);
        for (int x : {90, 210, 330, 430})
            for (int y : {62, 425})
                Draw(screen, Get("gfx/boxside.png"), x, y);
        for (int y : {100, 220, 270})
            for (int x : {25, 612})
                Draw(screen, Get("gfx/boxupside.png"), x, y);
        // The lower corners are mirrored vertically, so 430 is their bottom edge and they extend
        // upwards from it.
        Draw(screen, corner, 20, 430, {255, 255, 255}, false, true);
        Draw(screen, corner, 550, 430, {255, 255, 255}, true, true);
        if (hero) Draw(screen, Get("gfx/NerrinD1.png"), 300, 370);
    }

    PixelImage StoryPage() {
        PixelImage screen(640, 480, 0xFF000000u);
        Frame(screen, true);
        Text(screen, "Floor 9", 260, 90);
        Text(screen, "You draw closer and closer to the", 50, 150);
        Text(screen, "goal. You can sense the sword is", 50, 190);
        Text(screen, "feel strangely cold. Something is", 50, 230);
        Text(screen, "Good luck Bartholomew...", 50, 270);
        Text(screen, " (press any key to continue)", 50, 330, {180, 180, 180});
        return screen;
    }

    // The picture's x comes from the caller, as the two hints sit at different places (45 and 100)
    // on the same row, 320.
    PixelImage FloorPage(const char* picture, int x) {
        PixelImage screen(640, 480, 0xFF000000u);
        Frame(screen, true);
        Text(screen, "Floor 2", 260, 90);
        Text(screen, "You have beaten the first floor", 50, 150);
        Text(screen, "but the worst is yet to come.", 50, 190);
        Text(screen, "Beware the evil eye...", 50, 230);
        Draw(screen, Get(picture), x, 320);
        return screen;
    }

    PixelImage Credits() {
        PixelImage screen(640, 480, 0xFF000000u);
        // Text is lettered twice: first on a scratch canvas just to learn its width, then on the
        // screen. A width of 200 gives a start at (640 - 200) / 2 = 220.
        auto centre = [&](const std::string& text, int y, Rgb tint) {
            PixelImage scratch(640, 1, 0);
            const int width = KeyText(scratch, text, 0, 0, tint);
            KeyText(screen, text, (640 - width) / 2, y, tint);
        };
        centre("Sound Effects", 50, {255, 37, 37});
        centre("The Zindle Band", 90, {255, 255, 255});
        centre("Built in-house", 140, {255, 255, 255});
        centre("The Mixer's Friends", 180, {255, 255, 255});
        Draw(screen, Get("gfx/vosk.png"), 247, 235);
        return screen;
    }

    // Draws at full-screen coordinates, so the numbers can be compared with the game's, and then
    // returns just the panel cut out of the screen.
    PixelImage Hud() {
        PixelImage screen(640, 480, 0xFF000000u);
        const Rgb blue{0, 0, 177}, white{255, 255, 255};
        Draw(screen, Get("gfx/NerrinD1.png"), 515, 40);
        Draw(screen, Get("gfx/letterx.png"), 555, 40);
        Draw(screen, Get("gfx/3.png"), 585, 40);
        Draw(screen, Get("gfx/ice.png"), 520, 90);
        Draw(screen, Get("gfx/letterx.png"), 555, 90);
        Draw(screen, Get("gfx/1.png"), 585, 90);
        const PixelImage* one = Get("gfx/1.png");
        // The second digit follows the first by its width plus one pixel. If the first is missing,
        // the second takes its place at 585.
        Draw(screen, Get("gfx/2.png"), 585 + (one != nullptr ? one->width + 1 : 0), 90);
        Draw(screen, Get("gfx/spowers.png"), 495, 140);
        Draw(screen, Get("gfx/bridge_gray.png"), 520, 170);
        // The frame goes over the item at the same position, and its tint tells the two items
        // apart: blue here, white for the next.
        Draw(screen, Get("gfx/square.png"), 520, 170, blue);
        Draw(screen, Get("gfx/hammer.png"), 575, 170);
        Draw(screen, Get("gfx/square.png"), 575, 170, white);
        Draw(screen, Get("gfx/time.png"), 535, 220);
        Text(screen, "12:05", 528, 250, {180, 0, 0});
        PixelImage panel(160, 300, 0);
        // Copies columns 480 to 639 and rows 0 to 299, so a picture drawn at x = 515 lands at 35
        // in the panel.
        for (int y = 0; y < panel.height; ++y)
            for (int x = 0; x < panel.width; ++x)
                panel.At(x, y) = screen.At(480 + x, y);
        // Column 14 of the panel is x = 494 on the screen. It is drawn after the copy, which would
        // otherwise overwrite it.
        for (int y = 0; y < panel.height; ++y)
            panel.At(14, y) = Pack(Rgb{80, 80, 100});
        return panel;
    }
};

constexpr int SheetWidth = 1300;

struct Placed {
    std::string label;
    PixelImage image;
};

// Works in two passes: the first places the cells and finds the sheet's size, the second paints
// them. Cells point into items, which must stay unchanged until the sheet is done.
PixelImage LayOut(Letterer& letterer, const std::vector<Placed>& items, int scale) {
    LetteringStyle labelStyle;
    labelStyle.font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    labelStyle.size = 10;
    labelStyle.outline = 0;
    labelStyle.bevel = 0;
    labelStyle.top = labelStyle.bottom = Rgb{230, 230, 230};
    struct Cell {
        int x, y;
        const PixelImage* image;
        std::optional<PixelImage> label;
    };
    std::vector<Cell> cells;
    int x = 8, y = 8, rowHeight = 0, width = SheetWidth;
    for (const Placed& item : items) {
        const int w = item.image.width * scale, h = item.image.height * scale + 14;
        // A picture too wide for the sheet widens it, with 8 pixels kept free on both sides. This
        // also guarantees that a picture at x = 8 fits, so a wrap never leaves an empty row.
        width = std::max(width, w + 16);
        if (x + w > width - 8) {
            x = 8;
            y += rowHeight + 10;
            rowHeight = 0;
        }
        cells.push_back({x, y, &item.image, letterer.Render(labelStyle, item.label, "sheet", 0)});
        // A label wider than its picture pushes the next cell along, so neighbouring names do not
        // run into each other.
        x += std::max(w, cells.back().label ? cells.back().label->width : 0) + 12;
        rowHeight = std::max(rowHeight, h);
    }
    PixelImage sheet(width, y + rowHeight + 8, Pack(Rgb{34, 34, 42}));
    for (const Cell& cell : cells) {
        const PixelImage& image = *cell.image;
        for (int sy = 0; sy < image.height * scale; ++sy)
            for (int sx = 0; sx < image.width * scale; ++sx) {
                // Dividing by scale repeats each source pixel: at scale 2, sheet columns 0 and 1
                // both show column 0.
                const std::uint32_t p =
                    image.pixels[static_cast<size_t>(sy / scale) * image.width + sx / scale];
                // The squares are counted in sheet pixels, so they stay 6 wide at either scale.
                const bool check = ((sx / 6) + (sy / 6)) % 2 == 0;
                sheet.At(cell.x + sx, cell.y + sy) =
                    IsTransparent(p) ? Pack(check ? Rgb{70, 70, 84} : Rgb{92, 92, 108})
                                     : (p | 0xFF000000u);
            }
        // The label sits in the 14 rows that were added to the cell's height. If it could not be
        // rendered, the picture appears without a name.
        if (cell.label) Overlay(sheet, *cell.label, cell.x, cell.y + image.height * scale + 1);
    }
    return sheet;
}

}  // namespace

bool WriteContactSheets(BuildContext& context, const PictureSet& pictures) {
    std::map<std::string, std::vector<Placed>> groups;
    for (const auto& [path, picture] : pictures)
        groups[picture.sheet].push_back({path, picture.image});

    // The mock-ups are added after the loop over the pictures, so they come last on their sheets.
    Mockups mock{context, pictures, {}};
    groups[SheetMenus].push_back({"title screen", mock.Title()});
    groups[SheetMenus].push_back({"options screen", mock.Options()});
    groups[SheetMenus].push_back({"control set-up", mock.Controls()});
    groups[SheetStory].push_back({"floor page", mock.StoryPage()});
    groups[SheetStory].push_back({"floor 2 page", mock.FloorPage("gfx/hint2.png", 45)});
    groups[SheetStory].push_back(
        {"floor 1 picture on its page", mock.FloorPage("gfx/hint1.png", 100)});
    groups[SheetStory].push_back({"credits page", mock.Credits()});
    groups[SheetHud].push_back({"HUD panel right of x 480 (the line: x 494)", mock.Hud()});

    Letterer letterer(context);
    std::error_code error;
    // An error here does not stop the run. If the folder is missing, the writes below fail and are
    // reported for each sheet.
    std::filesystem::create_directories(context.sheets, error);
    bool ok = true;
    for (const auto& [sheet, items] : groups) {
        const int scale = sheet == SheetFont || sheet == SheetHud ? 2 : 1;
        const PixelImage image = LayOut(letterer, items, scale);
        const std::filesystem::path path = context.sheets / ("screens-" + sheet + ".png");
        // A failed sheet is reported and the loop goes on, so one bad file does not hold back the
        // others.
        if (!WritePng(path.string(), image)) {
            context.Error(path, 0, "cannot write the contact sheet");
            ok = false;
        }
    }
    return ok;
}
