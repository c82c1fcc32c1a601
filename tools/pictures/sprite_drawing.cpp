// sprite_drawing.cpp - surfaces and bursts drawn by code. Every surface tiles with
// itself, so neighbouring cells of the same kind join without seams; all noise comes
// from a fixed hash, so every build draws the same pixels.
#include "pictures/sprite_drawing.h"

#include <cstdlib>
#include <string>

namespace {

// Many drawings below use fixed coordinates and periods of 8, 16 or 32 that fit this size, so it
// cannot be changed alone.
constexpr int Cell = 32;

// The casts to unsigned make negative coordinates and overflowing products wrap in a defined way.
// No state is kept, so the order of drawing does not affect the noise; a different seed gives a
// different pattern.
std::uint32_t Hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// A picture being drawn with palette codes.
struct Canvas {
    const Palette& palette;
    PixelImage image;

    Canvas(const Palette& p, int w = Cell, int h = Cell) : palette(p), image(w, h, TransparentPixel) {}

    void Set(int x, int y, char code) {
        // Pixels outside the picture are dropped, which lets discs, rays and sparks run over the
        // edge without checks of their own.
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
        image.At(x, y) = palette[code];
    }
    // Wraps around the edges, for surfaces that tile.
    void SetWrapped(int x, int y, char code) { Set(((x % image.width) + image.width) % image.width,
                                                   ((y % image.height) + image.height) % image.height, code); }
    // Looks the code up from the stored colour; a colour the palette does not know reads as
    // transparent. Unlike Set it does not check the bounds, so x and y must lie inside the
    // picture.
    char CodeAt(int x, int y) const {
        const PaletteColour* c = palette.ByColour(image.pixels[static_cast<size_t>(y) * image.width + x]);
        return c ? c->code : TransparentCode;
    }
    void Fill(int x, int y, int w, int h, char code) {
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) Set(i, j, code);
        }
    }
    // A raised face: light top and left edges, dark bottom and right edges.
    void Bevel(int x, int y, int w, int h, char light, char face, char dark) {
        Fill(x, y, w, h, face);
        // The order settles the corners: the dark bottom row overwrites the lower left one, while
        // the right column starts one pixel down and leaves the upper right one light.
        Fill(x, y, w, 1, light);
        Fill(x, y, 1, h, light);
        Fill(x, y + h - 1, w, 1, dark);
        Fill(x + w - 1, y + 1, 1, h - 1, dark);
    }
    void Disc(int cx, int cy, int r, char code) {
        for (int j = -r; j <= r; ++j) {
            for (int i = -r; i <= r; ++i) {
                // The extra r / 2 rounds the outline: at r = 2 the limit is 5, so (2,1) is drawn
                // and (2,2) is not. A radius of 0 gives one pixel and a negative one gives
                // nothing.
                if (i * i + j * j <= r * r + r / 2) Set(cx + i, cy + j, code);
            }
        }
    }
};

// A triangle wave of the given period and peak, for ripples without floating point.
int Triangle(int x, int period, int peak) {
    // % keeps the sign of a negative x, so the remainder is shifted back into 0..period-1. Period
    // must be at least 2, or half becomes 0 and the division below fails.
    const int m = ((x % period) + period) % period;
    const int half = period / 2;
    return (m < half ? m : period - m) * peak / half;
}

struct WallStyle {
    const char* name;
    char edge, top;                // the lit edge of the wall's top, and the top itself
    char light, face, dark, mortar;  // the bricks of its front
    int brickWidth, brickHeight;
    char moss;  // a second colour creeping over the top and down the bricks; 0 for none
};

// A wall stands up out of the floor: seen from above and in front, its top is a
// lit band with a bright edge, its front courses of bricks, and its foot lies in
// its own shadow. Walls are lighter than every floor, so that they read as raised.
constexpr int WallTopRows = 6;
constexpr int WallFootRows = 2;

PixelImage DrawWall(const Palette& palette, const WallStyle& style, int seed) {
    Canvas c(palette);
    for (int x = 0; x < Cell; ++x) {
        c.Set(x, 0, style.edge);
        for (int y = 1; y < WallTopRows - 1; ++y) {
            c.Set(x, y, Hash(x, y, seed + 7) % 11 == 0 ? style.face : style.top);
        }
        c.Set(x, WallTopRows - 1, style.dark);
    }
    const int frontRows = Cell - WallTopRows - WallFootRows;
    c.Fill(0, WallTopRows, Cell, frontRows, style.mortar);
    for (int row = 0; row * style.brickHeight < frontRows; ++row) {
        const int y = WallTopRows + row * style.brickHeight;
        const int offset = (row % 2) * (style.brickWidth / 2);
        for (int b = -1; b * style.brickWidth < Cell; ++b) {
            const int x = b * style.brickWidth + offset;
            const bool darkBrick = Hash(b + row * 7, row, seed) % 5 == 0;
            const char face = darkBrick ? style.dark : style.face;
            const char light = darkBrick ? style.face : style.light;
            for (int j = 0; j < style.brickHeight - 1 && y + j < Cell - WallFootRows; ++j) {
                for (int i = 0; i < style.brickWidth - 1; ++i) {
                    char code = face;
                    if (j == 0 || i == 0) code = light;
                    if (j == style.brickHeight - 2 || i == style.brickWidth - 2) code = style.dark;
                    if (code == face && Hash(x + i, y + j, seed) % 13 == 0) code = style.dark;
                    const int px = ((x + i) % Cell + Cell) % Cell;
                    c.Set(px, y + j, code);
                }
            }
        }
    }
    c.Fill(0, Cell - WallFootRows, Cell, 1, style.dark);
    c.Fill(0, Cell - 1, Cell, 1, 'K');
    if (style.moss) {
        for (int x = 0; x < Cell; ++x) {
            const int length = static_cast<int>(Hash(x / 3, 0, seed + 1) % 7);
            for (int j = 0; j < length - 1; ++j) c.Set(x, j + 1, j == 0 ? 'E' : style.moss);
        }
    }
    return c.image;
}

// Flagstones of size x size in a running bond, darker than the walls so that
// everything standing on them reads clearly.
PixelImage DrawFlagstones(const Palette& palette, char light, char face, char dark, char joint, int size,
                          int seed) {
    Canvas c(palette);
    for (int y = 0; y < Cell; ++y) {
        for (int x = 0; x < Cell; ++x) {
            const int row = y / size;
            // Odd rows are shifted by half a stone: with size 16, x = 0 in the second row is sx =
            // 8, and the joints fall at x = 7 and 23. The size must divide Cell into an even
            // number of rows for the bond to continue in the next cell.
            const int sx = (x + (row % 2) * (size / 2)) % size;
            const int sy = y % size;
            char code = face;
            // The first match wins, so joints cut through the edge colours, and the specks touch
            // only the inside of a stone. Each stone draws just its right and lower joint; its
            // neighbours supply the other two.
            if (sx == size - 1 || sy == size - 1) {
                code = joint;
            } else if (sx == 0 || sy == 0) {
                code = light;
            } else if (sx == size - 2 || sy == size - 2) {
                code = dark;
            } else if (Hash(x, y, seed) % 11 == 0) {
                code = dark;
            } else if (Hash(x, y, seed + 3) % 23 == 0) {
                code = light;
            }
            c.Set(x, y, code);
        }
    }
    return c.image;
}

// Boards running up and down, 8 pixels wide, their ends staggered, with grain and
// a nail at each end: floor boards, which no wall's courses of bricks are mistaken for.
PixelImage DrawPlanks(const Palette& palette) {
    Canvas c(palette);
    const int ends[4] = {5, 21, 13, 28};
    for (int x = 0; x < Cell; ++x) {
        const int board = x / 8;
        const int bx = x % 8;
        for (int y = 0; y < Cell; ++y) {
            char code = 'V';
            const int grain = 2 + static_cast<int>(Hash(y / 5, board, 4) % 4);
            if (bx == 7 || y == ends[board]) {
                code = 'K';
            } else if (bx == 0 || y == (ends[board] + 1) % Cell) {
                code = 'w';
            } else if (bx == grain && Hash(x, y, 5) % 4 != 0) {
                code = 'H';
            } else if (bx == 6) {
                code = 'H';
            }
            c.Set(x, y, code);
        }
        if (bx == 3) {
            c.Set(x, (ends[board] + 3) % Cell, 'L');
            c.Set(x, (ends[board] + Cell - 2) % Cell, 'g');
        }
    }
    return c.image;
}

// Glazed tiles in a chequer of dark green and black, a glint on each.
PixelImage DrawChequer(const Palette& palette) {
    Canvas c(palette);
    for (int ty = 0; ty < 2; ++ty) {
        for (int tx = 0; tx < 2; ++tx) {
            const bool green = (tx + ty) % 2 == 0;
            c.Bevel(tx * 16, ty * 16, 16, 16, green ? 'e' : 'G', green ? 'F' : 'H', 'K');
            c.Set(tx * 16 + 3, ty * 16 + 3, green ? 'E' : 'g');
            c.Set(tx * 16 + 4, ty * 16 + 3, green ? 'e' : 'G');
            c.Set(tx * 16 + 3, ty * 16 + 4, green ? 'e' : 'G');
        }
    }
    return c.image;
}

// Slate paving in a pinwheel of four long slabs round a small square one, so that
// no course runs through it as through a wall's bricks; it tiles with itself.
PixelImage DrawSlate(const Palette& palette) {
    Canvas c(palette);
    struct Slab {
        int x, y, w, h;
        char light, face;
    };
    const Slab slabs[] = {{0, 0, 20, 12, 'b', 'N'}, {20, 0, 12, 20, 'b', 'N'}, {12, 20, 20, 12, 'b', 'N'},
                          {0, 12, 12, 20, 'b', 'N'}, {12, 12, 8, 8, 'G', 'H'}};
    int seed = 70;
    for (const Slab& slab : slabs) {
        for (int j = 0; j < slab.h; ++j) {
            for (int i = 0; i < slab.w; ++i) {
                char code = slab.face;
                if (i == slab.w - 1 || j == slab.h - 1) {
                    code = 'K';
                } else if (i == 0 || j == 0) {
                    code = slab.light;
                } else if (i == slab.w - 2 || j == slab.h - 2) {
                    code = 'H';
                } else if (Hash(slab.x + i, slab.y + j, seed) % 9 == 0) {
                    code = 'H';
                }
                c.Set(slab.x + i, slab.y + j, code);
            }
        }
        ++seed;
    }
    return c.image;
}

// A carpet of diamonds with gold studs.
PixelImage DrawCarpet(const Palette& palette) {
    Canvas c(palette);
    for (int y = 0; y < Cell; ++y) {
        for (int x = 0; x < Cell; ++x) {
            // Distances from the centre of a 16 pixel square. Their sum is constant along a
            // diamond, so 7 draws its outline and 0 to 2 the stud in the middle.
            const int dx = std::abs((x % 16) - 8), dy = std::abs((y % 16) - 8);
            char code = 'R';
            if (dx + dy == 7) code = 'r';
            if (dx + dy <= 2) code = dx + dy == 0 ? 'Y' : 'y';
            if ((x % 16 == 0 && y % 16 == 0)) code = 'y';
            // Only the plain ground is speckled, so outlines and studs stay whole.
            if (code == 'R' && Hash(x, y, 9) % 17 == 0) code = 'H';
            c.Set(x, y, code);
        }
    }
    return c.image;
}

// Water in the middle blue, lighter than every floor and darker than every wall;
// the crests travel four pixels a frame and return after four frames.
PixelImage DrawWater(const Palette& palette, int frame) {
    Canvas c(palette);
    c.Fill(0, 0, Cell, Cell, 'b');
    for (int y = 0; y < Cell; ++y) {
        for (int x = 0; x < Cell; ++x) {
            if (Hash(x, y, 11) % 23 == 0) c.Set(x, y, 'N');
        }
    }
    for (int line = 0; line < 4; ++line) {
        const int base = line * 8 + 3;
        const int shift = frame * 4 * (line % 2 == 0 ? 1 : -1) + line * 5;
        for (int x = 0; x < Cell; ++x) {
            const int lift = Triangle(x + shift, 16, 2);
            c.SetWrapped(x, base + lift + 1, 'N');
            if (lift == 0) c.SetWrapped(x, base - 1, 'A');
            if (lift == 0 && (x + shift) % 16 == 0) c.SetWrapped(x, base - 1, 'C');
        }
    }
    return c.image;
}

PixelImage DrawSand(const Palette& palette) {
    Canvas c(palette);
    for (int y = 0; y < Cell; ++y) {
        for (int x = 0; x < Cell; ++x) {
            char code = 'S';
            const int ripple = (y + Triangle(x, 32, 3)) % 8;
            if (ripple == 0) code = 'T';
            if (ripple == 1) code = 'D';
            if (Hash(x, y, 21) % 16 == 0) code = 'T';
            if (Hash(x, y, 22) % 29 == 0) code = 'O';
            c.Set(x, y, code);
        }
    }
    return c.image;
}

// Smooth ice with diagonal glints and a crack.
PixelImage DrawIce(const Palette& palette) {
    Canvas c(palette);
    for (int y = 0; y < Cell; ++y) {
        for (int x = 0; x < Cell; ++x) {
            char code = 'c';
            const int d = (x + y) % 16;
            if (d <= 3) code = d == 1 ? 'W' : 'C';
            if ((d == 8 || d == 9) && (x / 4) % 2 == 0) code = 'C';
            c.Set(x, y, code);
        }
    }
    const int crack[][2] = {{20, 5}, {21, 6}, {21, 7}, {22, 8}, {23, 9}, {23, 10}, {25, 10}, {22, 11}, {22, 12}};
    for (const auto& p : crack) c.Set(p[0], p[1], 'A');
    c.Fill(0, Cell - 1, Cell, 1, 'A');
    c.Fill(Cell - 1, 0, 1, Cell, 'A');
    c.Fill(0, 0, Cell - 1, 1, 'W');
    return c.image;
}

// Iron bars over a dark pit.
PixelImage DrawGrate(const Palette& palette) {
    Canvas c(palette);
    c.Fill(0, 0, Cell, Cell, 'K');
    for (int i = 0; i < 4; ++i) {
        const int p = i * 8 + 2;
        for (int t = 0; t < Cell; ++t) {
            c.Set(p, t, 'g');
            c.Set(p + 1, t, 'G');
        }
    }
    for (int i = 0; i < 4; ++i) {
        const int p = i * 8 + 2;
        for (int t = 0; t < Cell; ++t) {
            if ((t - 2) % 8 >= 0 && (t - 2) % 8 < 2) continue;
            c.Set(t, p, 'g');
            c.Set(t, p + 1, 'G');
        }
    }
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) c.Set(i * 8 + 2, j * 8 + 2, 'L');
    }
    for (int y = 0; y < Cell; ++y) {
        for (int x = 0; x < Cell; ++x) {
            if (c.CodeAt(x, y) == 'K' && (x % 8 == 5 || y % 8 == 5) && (x + y) % 3 == 0) c.Set(x, y, 'H');
        }
    }
    return c.image;
}

// A bridge crossed left to right: planks across the way, a rope rail on each side,
// water showing at the ends of the planks.
PixelImage DrawBridgeAcross(const Palette& palette) {
    Canvas c(palette);
    // Replaces the blank canvas with the first water frame. The planks and ropes then cover rows 3
    // to 28, leaving three rows of water above and below.
    c.image = DrawWater(palette, 0);
    for (int x = 0; x < Cell; ++x) {
        const int plank = x % 5;
        for (int y = 5; y < 27; ++y) {
            char code = 'w';
            if (plank == 4) code = 'K';
            else if (plank == 0) code = 'T';
            else if (plank == 3 || y == 26) code = 'V';
            else if (y == 5) code = 'T';
            c.Set(x, y, code);
        }
        // Two nails per plank, in its middle column. Elsewhere CodeAt returns what was just drawn
        // and the pixel stays as it is, so this must follow the plank loop.
        c.Set(x, 7, x % 5 == 2 ? 'K' : c.CodeAt(x, 7));
        c.Set(x, 24, x % 5 == 2 ? 'K' : c.CodeAt(x, 24));
        c.Set(x, 3, 'K');
        c.Set(x, 4, x % 4 == 0 ? 'O' : 'y');
        c.Set(x, 27, x % 4 == 0 ? 'O' : 'y');
        c.Set(x, 28, 'K');
    }
    return c.image;
}

// A crate: a frame of boards with a diagonal brace.
PixelImage DrawCrate(const Palette& palette) {
    Canvas c(palette);
    c.Fill(0, 0, Cell, Cell, 'K');
    c.Bevel(1, 1, 30, 30, 'T', 'w', 'V');
    c.Fill(5, 5, 22, 22, 'V');
    for (int y = 5; y < 27; ++y) {
        for (int x = 5; x < 27; ++x) {
            // Boards repeat every seven rows from y = 5: a light first row and a dark gap as the
            // last, at y = 11, 18 and 25.
            if ((y - 5) % 7 == 6) c.Set(x, y, 'K');
            else if ((y - 5) % 7 == 0) c.Set(x, y, 'w');
        }
    }
    // Dark above and left, light below and right: the reverse of the frame's bevel, which makes
    // the panel look sunken.
    c.Fill(4, 4, 24, 1, 'K');
    c.Fill(4, 4, 1, 24, 'K');
    c.Fill(4, 27, 24, 1, 'T');
    c.Fill(27, 4, 1, 24, 'T');
    for (int i = 0; i < 22; ++i) {
        c.Set(5 + i, 26 - i, 'T');
        c.Set(6 + i, 26 - i, 'w');
        c.Set(7 + i, 26 - i, 'V');
        c.Set(5 + i, 27 - i, 'K');
    }
    const int nails[][2] = {{3, 3}, {28, 3}, {3, 28}, {28, 28}};
    for (const auto& n : nails) c.Set(n[0], n[1], 'L');
    return c.image;
}

// A burst of frame 0..3: shards of light thrown outward, fewer and further each frame.
PixelImage DrawBurst(const Palette& palette, int frame, const char* colours, int seed) {
    // colours must hold at least four codes: the core, the shards, their inner tips and the shadow
    // under those tips.
    Canvas c(palette);
    // The ring grows through 3, 7, 11 and 15. In the last frame a shard can reach 15 + 2 + 2 = 19
    // from the centre, beyond the edge, and Set drops the rest.
    const int radius = 3 + frame * 4;
    if (frame < 2) {
        c.Disc(16, 16, 4 - frame * 2, colours[0]);
        c.Disc(16, 16, 2 - frame, 'W');
    }
    const int rays[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    for (int r = 0; r < 8; ++r) {
        const int length = 4 - frame / 2;
        const int wobble = static_cast<int>(Hash(r, frame, seed) % 3);
        for (int t = 0; t < length; ++t) {
            const int d = radius + t + wobble;
            const int stepX = rays[r][0] * d, stepY = rays[r][1] * d;
            // Odd rays are the diagonals. A step of d on both axes would carry them about 1.4
            // times as far, so they take three quarters of it: d = 12 gives 9 each way, about 12.7
            // from the centre.
            const int x = 16 + (r % 2 ? stepX * 3 / 4 : stepX), y = 16 + (r % 2 ? stepY * 3 / 4 : stepY);
            c.Set(x, y, t == 0 ? colours[2] : colours[1]);
            if (t == 0) {
                c.Set(x + 1, y, colours[1]);
                c.Set(x, y + 1, colours[3]);
            }
        }
    }
    for (int i = 0; i < 6 + frame * 2; ++i) {
        // The hash is cast to int before the subtraction, which would wrap if done unsigned. The
        // result lies within radius + 2 of the centre on each axis.
        const int x = 16 + static_cast<int>(Hash(i, frame, seed + 1) % (2 * radius + 5)) - radius - 2;
        const int y = 16 + static_cast<int>(Hash(i, frame, seed + 2) % (2 * radius + 5)) - radius - 2;
        const int dx = x - 16, dy = y - 16;
        // Sparks well inside the ring are dropped, so the burst stays hollow and usually shows
        // fewer than the loop count.
        if (dx * dx + dy * dy >= (radius - 2) * (radius - 2)) c.Set(x, y, colours[i % 2 ? 1 : 2]);
    }
    return c.image;
}

// A puff of smoke around a star, swelling and thinning out over four frames.
PixelImage DrawBlast(const Palette& palette, int frame) {
    Canvas c(palette);
    const int puffs[6][2] = {{9, 10}, {22, 9}, {24, 20}, {14, 24}, {7, 19}, {16, 15}};
    // All outlines are drawn before any puff is filled, so the fills cover the inner lines and one
    // contour remains around the whole cloud. Both loops must compute the same positions and
    // radii.
    for (int i = 0; i < 6; ++i) {
        // Pushes the puff away from the centre by a quarter of its offset per frame: the one at x
        // = 9 moves to 8 in frame 1 and to 4 in frame 3.
        const int px = 16 + (puffs[i][0] - 16) * (4 + frame) / 4;
        const int py = 16 + (puffs[i][1] - 16) * (4 + frame) / 4;
        const int r = 5 - (frame == 3 ? 2 : 0) + (i == 5 ? 1 : 0);
        c.Disc(px, py, r + 1, 'K');
    }
    for (int i = 0; i < 6; ++i) {
        const int px = 16 + (puffs[i][0] - 16) * (4 + frame) / 4;
        const int py = 16 + (puffs[i][1] - 16) * (4 + frame) / 4;
        const int r = 5 - (frame == 3 ? 2 : 0) + (i == 5 ? 1 : 0);
        c.Disc(px, py, r, 'g');
        c.Disc(px - 1, py - 1, r - 1, 'L');
        c.Disc(px - 2, py - 2, r - 3, 'W');
    }
    if (frame >= 2) {
        for (int y = 0; y < Cell; ++y) {
            for (int x = 0; x < Cell; ++x) {
                // Punches holes in blocks of 2x2 pixels, about a quarter of them in frame 2 and
                // half in frame 3.
                if (Hash(x / 2, y / 2, 31 + frame) % 4 < static_cast<std::uint32_t>(frame - 1))
                    c.image.At(x, y) = TransparentPixel;
            }
        }
    }
    if (frame < 2) {
        const int arm = 6 - frame * 2;
        for (int t = -arm; t <= arm; ++t) {
            c.Set(16 + t, 16, 'Y');
            c.Set(16, 16 + t, 'Y');
        }
        c.Disc(16, 16, 1, 'W');
    }
    return c.image;
}

// The ice a frozen monster is held in: a solid rim and glints, with the middle
// dithered so that the monster shows through it.
PixelImage DrawFrozen(const Palette& palette) {
    Canvas c(palette);
    c.Fill(1, 1, 30, 30, 'K');
    c.Fill(2, 2, 28, 28, 'c');
    for (int y = 4; y < 28; ++y) {
        for (int x = 4; x < 28; ++x) {
            // Clears every other pixel in a chequer. This comes before the rims and glints, so
            // those stay solid where they cross the holes.
            if ((x + y) % 2 == 0) c.image.At(x, y) = TransparentPixel;
        }
    }
    c.Fill(2, 2, 28, 2, 'C');
    c.Fill(2, 2, 2, 28, 'C');
    // The dark rims come after the light ones and take over the lower left and upper right
    // corners.
    c.Fill(2, 28, 28, 2, 'A');
    c.Fill(28, 2, 2, 28, 'A');
    for (int i = 0; i < 8; ++i) {
        c.Set(6 + i, 13 - i, 'W');
        c.Set(7 + i, 13 - i, 'C');
        c.Set(18 + i / 2, 25 - i, 'C');
    }
    c.Set(3, 3, 'W');
    c.Set(4, 3, 'W');
    c.Set(3, 4, 'W');
    return c.image;
}

}  // namespace

void DrawPictures(const Palette& palette, ArtLibrary& library) {
    const WallStyle walls[] = {
        {"wall-grey", 'W', 'L', 'W', 'L', 'g', 'G', 16, 8, 0},
        {"wall-blue", 'W', 'C', 'C', 'A', 'b', 'N', 16, 8, 0},
        {"wall-purple", 'W', 'U', 'W', 'U', 'U', 'u', 16, 12, 0},
        {"wall-moss", 'W', 'L', 'W', 'L', 'g', 'G', 16, 8, 'e'},
        {"wall-sand", 'S', 'D', 'T', 'T', 'O', 'V', 32, 8, 0},
        {"wall-red", 'S', 'P', 'P', 'r', 'R', 'Z', 8, 8, 0},
    };
    int seed = 1;
    for (const WallStyle& w : walls) library.pictures[w.name] = DrawWall(palette, w, seed++);
    library.pictures["floor-stone"] = DrawFlagstones(palette, 'g', 'G', 'H', 'K', 16, 40);
    library.pictures["floor-slate"] = DrawSlate(palette);
    library.pictures["floor-wood"] = DrawPlanks(palette);
    library.pictures["floor-tile"] = DrawChequer(palette);
    library.pictures["floor-carpet"] = DrawCarpet(palette);
    for (int f = 0; f < 4; ++f) library.pictures["water" + std::to_string(f + 1)] = DrawWater(palette, f);
    library.pictures["sand"] = DrawSand(palette);
    library.pictures["ice"] = DrawIce(palette);
    library.pictures["grate"] = DrawGrate(palette);
    library.pictures["bridge-across"] = DrawBridgeAcross(palette);
    library.pictures["bridge-along"] = TurnedClockwise(DrawBridgeAcross(palette));
    library.pictures["crate"] = DrawCrate(palette);
    library.pictures["frozen"] = DrawFrozen(palette);
    for (int f = 0; f < 4; ++f) {
        const std::string n = std::to_string(f + 1);
        library.pictures["fsplat" + n] = DrawBurst(palette, f, "cCWA", 50);
        library.pictures["gsplat" + n] = DrawBurst(palette, f, "oyYr", 60);
        library.pictures["blast" + n] = DrawBlast(palette, f);
    }
}
