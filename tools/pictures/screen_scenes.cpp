// screen_scenes.cpp - the pictures drawn by code: the title picture and the scroll
// behind the menu, the logo between its pillars, the text pages' frame and sign,
// the sound credits' medallion, the options screen's bubbles, the HUD's slot frame,
// grey power-ups and the black square, and the first three floors' illustrations.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "pictures/screen_night.h"
#include "pictures/screen_pictures.h"

namespace {

constexpr double Pi = std::numbers::pi;

const Rgb Ink{26, 18, 38};  // the palette's outline, which every sprite of the game has

// Where the title draws its pieces (screen pixels).
constexpr int ScrollX = 330, ScrollY = 170, ScrollWidth = 230, ScrollHeight = 275;
constexpr int LogoWidth = 416,
              LogoHeight = 137;  // from (178, 13): over the brick band and its stale edges
constexpr int PillarWidth = 32;

// A cell of play: the black square erases one, and the HUD's slots are one.
constexpr int Cell = 32;

const PixelImage* Find(BuildContext& context, const PictureSet& pictures, const std::string& path) {
    auto it = pictures.find(path);
    if (it == pictures.end()) {
        context.Error(context.assets / "screens", 0,
                      "nothing makes " + path + ", which this picture is drawn from");
        return nullptr;
    }
    return &it->second.image;
}

// A sprite of play, written by the sprites stage before this one.
std::optional<PixelImage> Sprite(BuildContext& context, const std::string& path) {
    auto image = DecodeImageFile((context.out / path).string());
    if (!image)
        context.Error(context.out / path, 0,
                      "the sprites stage made no such picture, which is drawn here");
    return image;
}

// The gilt border of an illustration, lit on its top and left edges.
void GiltBorder(PixelImage& image, const Rgb& light, const Rgb& dark) {
    for (int x = 0; x < image.width; ++x) {
        image.At(x, 0) = image.At(x, image.height - 1) = Pack(Ink);
        image.At(x, 1) = Pack(light);
        image.At(x, image.height - 2) = Pack(dark);
    }
    for (int y = 0; y < image.height; ++y) {
        image.At(0, y) = image.At(image.width - 1, y) = Pack(Ink);
        if (y > 0 && y < image.height - 1) {
            image.At(1, y) = Pack(light);
            image.At(image.width - 2, y) = Pack(dark);
        }
    }
}

// ---- The title ----

// Parchment hung from a wooden roller, over the title picture's own pixels so that
// the backdrop's corners melt into the scene.
PixelImage DrawScroll(const PixelImage& title) {
    PixelImage scroll(ScrollWidth, ScrollHeight, 0);
    for (int y = 0; y < ScrollHeight; ++y)
        for (int x = 0; x < ScrollWidth; ++x)
            scroll.At(x, y) =
                title.pixels[static_cast<size_t>(ScrollY + y) * title.width + ScrollX + x];

    Noise grain(4711);
    const Rgb paper{240, 222, 172}, burnt{150, 98, 48}, stain{214, 186, 128};
    const int top = 12;
    auto left = [](int y) { return 9 + 1.5 * std::sin(y * 0.11); };
    auto right = [](int y) { return ScrollWidth - 10 + 1.5 * std::sin(y * 0.09 + 1.0); };
    auto bottom = [](int x) {
        return ScrollHeight - 2.5 + 2.0 * std::sin(x * 0.21) + 1.0 * std::sin(x * 0.57);
    };
    struct Spot {
        double x, y, r;
    };
    std::vector<Spot> spots;
    for (int i = 0; i < 9; ++i)
        spots.push_back({20 + grain.Unit() * 190, 30 + grain.Unit() * 230, 8 + grain.Unit() * 22});
    for (int y = top; y < ScrollHeight; ++y) {
        for (int x = 0; x < ScrollWidth; ++x) {
            const double l = left(y), r = right(y), b = bottom(x);
            if (x + 0.5 < l || x + 0.5 > r || y + 0.5 > b) continue;
            const double edge = std::min({x + 0.5 - l, r - x - 0.5, b - y - 0.5});
            Rgb c = Scaled(paper, 0.97 + 0.06 * grain.Unit());
            for (const Spot& s : spots) {
                const double d = std::hypot(x - s.x, y - s.y) / s.r;
                if (d < 1) c = Mix(c, stain, 0.28 * (1 - d));
            }
            const double centre = std::abs(x - ScrollWidth / 2.0) / (ScrollWidth / 2.0);
            c = Scaled(c, 1.0 - 0.08 * centre * centre);
            if (edge < 9) c = Mix(c, burnt, std::pow(1 - edge / 9, 2.2));
            scroll.At(x, y) = Pack(edge < 1 ? Mix(c, Ink, 0.6) : c);
        }
    }
    // An inked flourish between the menu and the little play below it.
    const Rgb ink{96, 52, 24};
    for (int x = 40; x < ScrollWidth - 40; ++x) {
        const double u = (x - ScrollWidth / 2.0) / (ScrollWidth / 2.0 - 40);
        const double y = 226 + 2.2 * std::sin(u * Pi * 2) * (1 - u * u);
        BlendPixel(scroll, x, static_cast<int>(y), ink, 0.9 * (1 - u * u * u * u));
    }
    FillDisc(scroll, ScrollWidth / 2.0, 226, 2.6, ink);
    // The roller: a rod of wood across the top with round knobs, the paper wound on it.
    for (int y = 0; y < 24; ++y) {
        const double v = (y - 11.5) / 11.5;
        const double shade = 0.55 + 0.5 * std::sqrt(std::max(0.0, 1 - v * v)) - 0.15 * v;
        for (int x = 8; x < ScrollWidth - 8; ++x) {
            if (std::abs(v) > 1) continue;
            Rgb c = Scaled(Mix(paper, burnt, 0.25), shade);
            if (std::abs(v) > 0.92) c = Ink;
            scroll.At(x, y) = Pack(c);
        }
    }
    for (double cx : {7.0, ScrollWidth - 7.0}) {
        FillDisc(scroll, cx, 12, 7.5, Ink);
        FillDisc(scroll, cx, 12, 6.5, Rgb{112, 64, 30});
        FillDisc(scroll, cx - 1.5, 10.5, 3.5, Rgb{170, 110, 60});
        FillDisc(scroll, cx - 2.5, 9.5, 1.2, Rgb{230, 190, 130});
    }
    return scroll;
}

// Two stone pillars hide the brick band's ends, where the scrolling bricks leave
// stale pixels; the gold name stands between them.
PixelImage DrawLogo(const PixelImage& name) {
    PixelImage logo(LogoWidth, LogoHeight, TransparentPixel);
    const Rgb stone{138, 142, 166};
    for (int px : {0, LogoWidth - PillarWidth}) {
        for (int y = 26; y < LogoHeight; ++y) {
            const bool capital = y < 37 || y >= LogoHeight - 11;
            const int inset = capital ? 0 : 4;
            for (int x = inset; x < PillarWidth - inset; ++x) {
                const double u = (x + 0.5 - PillarWidth / 2.0) / (PillarWidth / 2.0 - inset);
                double light =
                    0.55 +
                    0.55 * std::max(0.0, std::cos(std::asin(std::clamp(u, -1.0, 1.0)) + 0.7));
                if (!capital && (x - inset) % 6 == 5) light *= 0.7;  // flutes
                if (capital && (y == 26 || y == LogoHeight - 11)) light *= 1.25;
                Rgb c = Scaled(stone, light);
                if (x == inset || x == PillarWidth - inset - 1 || y == 26 || y == LogoHeight - 1 ||
                    y == 36 || y == LogoHeight - 11)
                    c = Ink;
                logo.At(px + x, y) = Pack(c);
            }
        }
        // A small flame bowl on each pillar.
        FillDisc(logo, px + PillarWidth / 2.0, 20, 7, Rgb{255, 170, 60});
        FillDisc(logo, px + PillarWidth / 2.0, 18, 4.5, Rgb{255, 236, 150});
        for (int x = 4; x < PillarWidth - 4; ++x)
            for (int y = 22; y < 26; ++y)
                logo.At(px + x, y) = Pack(y == 22 ? Ink : Rgb{92, 64, 40});
    }
    const int x = (LogoWidth - name.width) / 2;
    const int y = 80 - name.height / 2;
    Overlay(logo, name, x, std::max(0, y));
    return logo;
}

// ---- The text pages' frame ----

// A gilded rod, rounded (lit along its middle) so that the game may mirror it.
Rgb Rod(double v) {
    const Rgb light{255, 238, 160}, mid{214, 160, 60}, dark{110, 70, 18};
    const double a = std::abs(v);
    if (a > 0.85) return Ink;
    return a < 0.3 ? Mix(light, mid, a / 0.3) : Mix(mid, dark, (a - 0.3) / 0.55);
}

constexpr int RodThickness = 5;

// The rod as a twisted gilt cord: a darker strand winds round it every 10 pixels.
Rgb Cord(int along, int across) {
    const double v = (across + 0.5 - RodThickness / 2.0) / (RodThickness / 2.0);
    const Rgb c = Rod(v);
    return along % 10 == across * 2 % 10 && std::abs(v) < 0.85 ? Scaled(c, 0.75) : c;
}

PixelImage DrawSide(bool upright) {
    const int length = 120;
    PixelImage side(upright ? RodThickness : length, upright ? length : RodThickness,
                    TransparentPixel);
    for (int along = 0; along < length; ++along)
        for (int across = 0; across < RodThickness; ++across)
            side.At(upright ? across : along, upright ? along : across) = Pack(Cord(along, across));
    return side;
}

// The top-left corner, 70 x 40 from (20, 60): the rods meet in a ruby; collars
// cover the joins, which the game's mirrored corners meet a few pixels off.
PixelImage DrawCorner() {
    PixelImage corner(70, 40, TransparentPixel);
    for (int x = 8; x < 70; ++x)
        for (int y = 2; y < 2 + RodThickness; ++y)
            corner.At(x, y) = Pack(Cord(x, y - 2));
    for (int y = 8; y < 40; ++y)
        for (int x = 5; x < 5 + RodThickness; ++x)
            corner.At(x, y) = Pack(Cord(y, x - 5));
    auto collar = [&](int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const bool edge = x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1;
                const double v = w > h ? (y - y0 + 0.5 - h / 2.0) / (h / 2.0)
                                       : (x - x0 + 0.5 - w / 2.0) / (w / 2.0);
                corner.At(x, y) = Pack(edge ? Ink : Rod(v * 0.8));
            }
    };
    collar(63, 0, 7, 11);
    collar(1, 33, 13, 7);
    FillDisc(corner, 7.5, 5.5, 6.5, Ink);
    FillDisc(corner, 7.5, 5.5, 5.5, Rgb{170, 20, 40});
    FillDisc(corner, 7.5, 5.5, 3.5, Rgb{230, 60, 80});
    FillDisc(corner, 7.5, 5.0, 1.5, Rgb{255, 210, 220});
    return corner;
}

// The sign over every page: a wooden board with the name, hung on the frame's rod.
PixelImage DrawSign(const PixelImage& name) {
    PixelImage sign(280, 60, TransparentPixel);
    const Rgb wood{120, 72, 34};
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 280; ++x) {
            const double r = 6;
            const double dx = std::max({r - x - 0.5, x + 0.5 - (280 - r), 0.0});
            const double dy = std::max({r - y - 0.5, y + 0.5 - (50 - r), 0.0});
            if (std::hypot(dx, dy) > r) continue;
            const double grain =
                0.9 + 0.1 * std::sin(x * 0.09 + std::sin(y * 0.5) * 2.0) + 0.05 * std::sin(y * 1.7);
            Rgb c = Scaled(wood, grain * (1.1 - 0.35 * y / 50.0));
            const bool border = std::hypot(dx, dy) > r - 1.2 || x < 1 || y < 1 || x > 278 || y > 48;
            const bool gilt = !border && (x < 4 || y < 4 || x > 275 || y > 45);
            if (gilt) c = Rod(0.2);
            sign.At(x, y) = Pack(border ? Ink : c);
        }
    for (int bx : {40, 232}) {
        for (int y = 48; y < 60; ++y)
            for (int x = bx; x < bx + 8; ++x)
                sign.At(x, y) = Pack(x == bx || x == bx + 7 ? Ink : Rod((x - bx + 0.5 - 4) / 4.0));
    }
    Overlay(sign, name, (280 - name.width) / 2, (50 - name.height) / 2 + 1);
    return sign;
}

// The sound credits' medallion: a gilded ring round a night-blue disc and the note.
PixelImage DrawMedallion(const PixelImage& note) {
    const int size = 146;
    PixelImage medal(size, size, TransparentPixel);
    const double c = size / 2.0;
    FillDisc(medal, c, c, c - 0.5, Ink);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
            if (d > c - 2 || IsTransparent(medal.At(x, y))) continue;
            const double angle = std::atan2(y + 0.5 - c, x + 0.5 - c);
            if (d > c - 14) {
                const double v = (d - (c - 8)) / 6.0;
                Rgb gold = Rod(std::clamp(v, -0.84, 0.84));
                if (std::fmod(angle + Pi, Pi / 12) < 0.05) gold = Scaled(gold, 0.7);
                medal.At(x, y) = Pack(gold);
            } else if (d > c - 16) {
                medal.At(x, y) = Pack(Ink);
            } else {
                const double t = (y + 0.5) / size;
                medal.At(x, y) = Pack(Mix(Rgb{38, 44, 104}, Rgb{14, 14, 44}, t));
            }
        }
    Noise twinkle(902);
    for (int i = 0; i < 40; ++i) {
        const double a = twinkle.Unit() * 2 * Pi, r = twinkle.Unit() * (c - 20);
        BlendPixel(medal, static_cast<int>(c + r * std::cos(a)),
                   static_cast<int>(c + r * std::sin(a)), Rgb{220, 230, 255},
                   0.4 + 0.6 * twinkle.Unit());
    }
    Overlay(medal, note, (size - note.width) / 2, (size - note.height) / 2);
    return medal;
}

// ---- Small pieces ----

// A soap bubble: see-through, with a rim of the given tints and a bright window.
PixelImage DrawBubble(int size, const Rgb& rim, const Rgb& inner) {
    PixelImage bubble(size, size, TransparentPixel);
    const double c = size / 2.0, r = size / 2.0 - 0.5;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
            if (d > r) continue;
            const double angle = std::atan2(y + 0.5 - c, x + 0.5 - c);
            if (d > r - 1)
                bubble.At(x, y) =
                    Pack(Mix(rim, Rgb{255, 255, 255}, 0.5 + 0.5 * std::sin(angle * 2)));
            else if (d > r - 2.5)
                bubble.At(x, y) = Pack(Mix(inner, rim, 0.5 + 0.5 * std::cos(angle + 0.8)));
        }
    // The window reflection toward the light, top left.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - c * 0.62, y + 0.5 - c * 0.62);
            if (d < size * 0.12) bubble.At(x, y) = Pack(Rgb{255, 255, 255});
        }
    return bubble;
}

// A small gold spark, the third kind of bubble.
PixelImage DrawSpark(int size) {
    PixelImage spark(size, size, TransparentPixel);
    const double c = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = std::abs(x + 0.5 - c), dy = std::abs(y + 0.5 - c);
            const double star = std::min(dx, dy) * 2.2 + std::max(dx, dy) * 0.35;
            if (star < c * 0.8 || std::hypot(dx, dy) < c * 0.42)
                spark.At(x, y) =
                    Pack(Mix(Rgb{255, 250, 210}, Rgb{240, 170, 40}, std::hypot(dx, dy) / c));
        }
    Outline(spark, Pack(Ink));
    return spark;
}

// The frame of a power-up slot, one cell, drawn white so that the HUD's blue tint
// (not ready) and white (ready) both show.
PixelImage DrawSlotFrame() {
    PixelImage frame(Cell, Cell, TransparentPixel);
    for (int y = 0; y < Cell; ++y)
        for (int x = 0; x < Cell; ++x) {
            const int d = std::min({x, y, Cell - 1 - x, Cell - 1 - y});
            const bool corner = (x < 1 || x > Cell - 2) && (y < 1 || y > Cell - 2);
            if (d > 2 || corner) continue;
            frame.At(x, y) = Pack(d == 1 ? Rgb{255, 255, 255} : Rgb{214, 218, 232});
        }
    return frame;
}

// ---- The floors' illustrations ----

// A strip of the tower's inside: dim brick walls behind the figures.
PixelImage BrickBackdrop(int width, int height, const PixelImage& brick) {
    PixelImage strip(width, height, 0xFF000000u);
    const PixelImage big = Scaled(brick, 2);
    for (int y = -big.height / 2; y < height; y += big.height)
        for (int x = 0; x < width; x += big.width)
            Overlay(strip, big, x, y);
    for (std::uint32_t& p : strip.pixels)
        p = Pack(Scaled(Unpack(p), 0.32));
    return strip;
}

// Streaks of motion behind a runner, between x0 and x1 around the height y.
void SpeedLines(PixelImage& image, int x0, int x1, int y, int spread) {
    Noise lines(static_cast<std::uint32_t>(x0 * 31 + y));
    for (int i = 0; i < 6; ++i) {
        const int yy = y - spread + lines.Below(2 * spread);
        const int start = x0 + lines.Below(20);
        const int end = x1 - lines.Below(30);
        for (int x = start; x < end; ++x)
            BlendPixel(image, x, yy, Rgb{220, 220, 240}, 0.7);
    }
}

bool MakeFloorPictures(BuildContext& context, PictureSet& pictures) {
    KeyValueSource source;
    if (!ReadKeyValueSource(context, context.assets / "screens" / "floor1.scene", source))
        return false;
    auto tower = ReadNightScene(context, source);
    if (!tower) return false;
    tower->width = 440;
    tower->height = 100;
    PixelImage floor1 = DrawNightScene(*tower);
    GiltBorder(floor1, Rod(0.2), Rod(0.6));
    pictures["gfx/hint1.png"] = ScreenPicture{SheetStory, std::move(floor1)};

    auto brick = Sprite(context, "tiles/brick.png");
    auto heroLeft = Sprite(context, "gfx/NerrinL1.png");
    auto heroRunning = Sprite(context, "gfx/NerrinL2.png");
    const PixelImage* eye = Find(context, pictures, "gfx/evilawake.png");
    const PixelImage* bolt = Find(context, pictures, "gfx/project.png");
    const PixelImage* skull = Find(context, pictures, "gfx/skullAwake2.png");
    if (!brick || !heroLeft || !heroRunning || !eye || !bolt || !skull) return false;

    // Floor 2: the eye's gaze kills on sight; a wall between it and the hero saves him.
    PixelImage floor2 = BrickBackdrop(565, 100, *brick);
    const int ground = 18;
    Overlay(floor2, Scaled(Mirrored(*heroLeft), 2), 40, ground);
    for (int y = 0; y < 100; y += brick->height * 2)
        Overlay(floor2, Scaled(*brick, 2), 120, y);
    // The stare as play shows it, a run of its pictures from the eye to the wall.
    const PixelImage stare = Scaled(Mirrored(*bolt), 2);
    for (int x = 450 - stare.width; x > 186; x -= stare.width)
        Overlay(floor2, stare, x, ground);
    Overlay(floor2, Scaled(*eye, 2), 450, ground);
    GiltBorder(floor2, Rod(0.2), Rod(0.6));
    pictures["gfx/hint2.png"] = ScreenPicture{SheetStory, std::move(floor2)};

    // Floor 3: a skull that hunts is outrun, not fought (the title's skull faces
    // right; this one chases the hero to the left).
    PixelImage floor3 = BrickBackdrop(565, 100, *brick);
    Overlay(floor3, Scaled(*heroRunning, 2), 90, ground);
    SpeedLines(floor3, 160, 250, ground + 32, 22);
    Overlay(floor3, Scaled(Mirrored(*skull), 2), 300, ground);
    SpeedLines(floor3, 370, 470, ground + 32, 22);
    GiltBorder(floor3, Rod(0.2), Rod(0.6));
    pictures["gfx/hint3.png"] = ScreenPicture{SheetStory, std::move(floor3)};
    return true;
}

}  // namespace

bool MakeScenes(BuildContext& context, PictureSet& pictures) {
    KeyValueSource source;
    if (!ReadKeyValueSource(context, context.assets / "screens" / "title.scene", source))
        return false;
    auto scene = ReadNightScene(context, source);
    if (!scene) return false;
    scene->width = 640;
    scene->height = 480;
    PixelImage title = DrawNightScene(*scene);
    pictures["gfx/scroll.jpg"] = ScreenPicture{SheetMenus, DrawScroll(title)};
    pictures["gfx/title.jpg"] = ScreenPicture{SheetMenus, std::move(title)};

    const PixelImage* name = Find(context, pictures, "gfx/zindletrans.png");
    const PixelImage* signName = Find(context, pictures, "gfx/zindlesign.png");
    const PixelImage* note = Find(context, pictures, "gfx/vosk.png");
    const PixelImage* hammer = Find(context, pictures, "gfx/hammer.png");
    const PixelImage* bridge = Find(context, pictures, "gfx/bridge.png");
    if (!name || !signName || !note || !hammer || !bridge) return false;
    pictures["gfx/zindletrans.png"].image = DrawLogo(*name);
    pictures["gfx/zindlesign.png"].image = DrawSign(*signName);
    pictures["gfx/vosk.png"].image = DrawMedallion(*note);

    pictures["gfx/boxcorner.png"] = ScreenPicture{SheetStory, DrawCorner()};
    pictures["gfx/boxside.png"] = ScreenPicture{SheetStory, DrawSide(false)};
    pictures["gfx/boxupside.png"] = ScreenPicture{SheetStory, DrawSide(true)};

    pictures["gfx/bubble1.png"] =
        ScreenPicture{SheetMenus, DrawBubble(24, Rgb{150, 220, 255}, Rgb{90, 140, 230})};
    pictures["gfx/bubble2.png"] =
        ScreenPicture{SheetMenus, DrawBubble(32, Rgb{255, 170, 230}, Rgb{120, 200, 255})};
    pictures["gfx/bubble3.png"] = ScreenPicture{SheetMenus, DrawSpark(16)};

    pictures["gfx/square.png"] = ScreenPicture{SheetHud, DrawSlotFrame()};
    pictures["gfx/black.png"] = ScreenPicture{SheetHud, PixelImage(Cell, Cell, 0xFF000000u)};
    pictures["gfx/hammer_gray.png"] = ScreenPicture{SheetHud, Greyed(*hammer, 0.7)};
    pictures["gfx/bridge_gray.png"] = ScreenPicture{SheetHud, Greyed(*bridge, 0.7)};

    return MakeFloorPictures(context, pictures);
}
