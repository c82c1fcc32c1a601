// screen_night.cpp - the night landscape: a moonlit sky over hills, a village and
// the tower of the ancients, its eleven floors lit and the Dark Wizard's glow at
// the top. Every size follows the tower's height, so one drawing serves the title
// and the small illustration of the first floor.
#include "pictures/screen_night.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Paints a moonlit scene from a handful of parameters, back to front into a single image, so each
// layer hides or tints what lies under it. ReadNightScene turns a parsed key/value source into a
// NightScene, or reports errors and returns nullopt. DrawNightScene derives a detail scale and a
// horizon from the tower's position, puts them in a Painter with the image and one seeded Noise,
// and calls the layer methods in a fixed order. That order matters twice: later layers cover
// earlier ones, and Sky, Village and Trees draw from the same noise sequence.
constexpr double Pi = std::numbers::pi;
constexpr int Floors = 11;  // "There are 11 floors in the tower"

// A stable pseudo-random value 0 .. 1 for a pair of whole numbers (stone jitter).
double Hash(int a, int b) {
    // The products wrap in unsigned arithmetic, so negative inputs are well defined. The low 16
    // bits divided by 65535 make both 0 and 1 possible results. No scene seed enters, so a given
    // pair gives the same value in any picture.
    std::uint32_t h =
        static_cast<std::uint32_t>(a) * 73856093u ^ static_cast<std::uint32_t>(b) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h & 0xFFFF) / 65535.0;
}

// Adds a round light whose strength falls with the square of the distance left to the rim. With
// strength 0.5, a pixel halfway out has d = 0.5 and gets 0.5 * 0.5 * 0.5 = 0.125 of the colour.
// Channels stop at 255.
void Glow(PixelImage& image, double cx, double cy, double radius, const Rgb& colour,
          double strength) {
    for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius); ++y) {
        for (int x = static_cast<int>(cx - radius); x <= static_cast<int>(cx + radius); ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
            if (d >= 1) continue;
            // The box around the light may reach past the picture, and At is used directly below,
            // so pixels outside must be dropped first.
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
            const double a = strength * (1 - d) * (1 - d);
            const Rgb base = Unpack(image.At(x, y));
            // Light adds to what it falls on rather than covering it.
            image.At(x, y) = Pack(Rgb{std::min(255.0, base.r + colour.r * a),
                                      std::min(255.0, base.g + colour.g * a),
                                      std::min(255.0, base.b + colour.b * a)});
        }
    }
}

// Holds references only, so the scene and the image must outlive it. The noise member advances
// with each draw: adding or removing a draw in one layer changes the houses and trees of the
// layers after it.
struct Painter {
    const NightScene& p;
    PixelImage& image;
    double s;        // the scale of details: 1 for the title's tower
    double horizon;  // where the far hills stand
    Noise noise;

    void Sky() {
        for (int y = 0; y < image.height; ++y) {
            // t is 0 at the top row and 1 at the horizon. The middle colour is reached at 0.6 of
            // the way down; below the horizon the min holds the last colour, as t goes past 1
            // there.
            const double t = y / horizon;
            const Rgb c = t < 0.6 ? Mix(p.skyTop, p.skyMiddle, t / 0.6)
                                  : Mix(p.skyMiddle, p.skyHorizon, std::min(1.0, (t - 0.6) / 0.4));
            for (int x = 0; x < image.width; ++x)
                image.At(x, y) = Pack(c);
        }
        // The random values for a star are all drawn before either test can skip it. A rejected
        // star therefore makes the same calls as a kept one, and moving the moon does not
        // rearrange the other stars.
        for (int i = 0; i < p.stars; ++i) {
            const int x = noise.Below(image.width);
            const int y = noise.Below(std::max(1, static_cast<int>(horizon)));
            const double u = noise.Unit();
            const double tone = noise.Unit();
            // Fewer stars low in the haze, none in the moon's glare.
            if (noise.Unit() < (y / horizon) * (y / horizon) * 0.8) continue;
            if (std::hypot(x - p.moonX, y - p.moonY) < p.moonRadius * 1.9) continue;
            // Squaring u favours faint stars: u = 0.5 gives 0.44, and only u above about 0.86
            // passes the 0.8 needed for a sparkle. The tone test below restricts sparkles to white
            // stars.
            const double b = 0.25 + 0.75 * u * u;
            const Rgb c = tone < 0.2   ? Rgb{255, 228, 190}
                          : tone < 0.5 ? Rgb{200, 215, 255}
                                       : Rgb{255, 255, 255};
            BlendPixel(image, x, y, c, b);
            if (b > 0.8 && tone > 0.6) {
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    BlendPixel(image, x + dx, y + dy, c, b * 0.4);
            }
        }
    }

    void Moon() {
        const double r = p.moonRadius;
        // The halo goes down before the disc, so the face covers its centre and only the ring
        // outside remains visible at full strength.
        Glow(image, p.moonX, p.moonY, r * 4.5, Scaled(p.moon, 0.55), 0.35);
        for (int y = static_cast<int>(p.moonY - r - 1); y <= static_cast<int>(p.moonY + r + 1);
             ++y) {
            for (int x = static_cast<int>(p.moonX - r - 1); x <= static_cast<int>(p.moonX + r + 1);
                 ++x) {
                const double d = std::hypot(x + 0.5 - p.moonX, y + 0.5 - p.moonY);
                if (d > r + 0.5) continue;
                // Distance from a point up and to the left of the centre, scaled so that it is
                // about 1 at the lower right rim: r plus an offset of 0.495r, over 1.5r. The face
                // thus darkens from full colour to about 0.72 of it.
                const double lit =
                    std::hypot(x + 0.5 - (p.moonX - r * 0.35), y + 0.5 - (p.moonY - r * 0.35)) /
                    (r * 1.5);
                const Rgb c = Scaled(p.moon, 1.0 - 0.28 * std::clamp(lit, 0.0, 1.0));
                // The opacity drops from 1 to 0 over the last pixel around the radius, which
                // smooths the rim.
                BlendPixel(image, x, y, c, std::clamp(r + 0.5 - d, 0.0, 1.0));
            }
        }
        // Seas and craters, slightly darker than the face.
        const double craters[][3] = {{-0.35, -0.2, 0.32},
                                     {0.25, 0.3, 0.22},
                                     {0.3, -0.35, 0.15},
                                     {-0.1, 0.45, 0.12},
                                     {-0.5, 0.3, 0.1}};
        for (const auto& c : craters)
            FillDisc(image, p.moonX + c[0] * r, p.moonY + c[1] * r, c[2] * r, Scaled(p.moon, 0.78),
                     0.45);
    }

    void Clouds() {
        struct Wisp {
            double x, y, rx, ry;
        };
        // Centre and half-axes of each ellipse. The first hangs across the lower part of the moon,
        // which works only because Clouds runs after Moon.
        const Wisp wisps[] = {{p.moonX + 20 * s, p.moonY + p.moonRadius * 0.7, 110 * s, 6 * s},
                              {image.width * 0.55, horizon * 0.45, 150 * s, 7 * s},
                              {image.width * 0.3, horizon * 0.62, 120 * s, 5 * s},
                              {image.width * 0.85, horizon * 0.28, 90 * s, 5 * s}};
        const Rgb lit = Mix(p.skyMiddle, p.moon, 0.35);
        for (const Wisp& w : wisps) {
            // The rows span twice the half-height because the wave shifts the ellipse up or down
            // by as much as 0.35 of it; a tighter range would clip the crests.
            for (int y = static_cast<int>(w.y - w.ry * 2); y <= static_cast<int>(w.y + w.ry * 2);
                 ++y) {
                for (int x = static_cast<int>(w.x - w.rx); x <= static_cast<int>(w.x + w.rx); ++x) {
                    const double ex = (x - w.x) / w.rx;
                    const double wave = std::sin(x * 0.05 / s) * 0.35 * w.ry;
                    const double ey = (y - w.y - wave) / w.ry;
                    const double e = ex * ex + ey * ey;
                    if (e >= 1) continue;
                    // ey is negative above the wisp's middle line, so only the upper half takes on
                    // the moonlit colour.
                    const double top = std::clamp(-ey, 0.0, 1.0);
                    BlendPixel(image, x, y, Mix(Scaled(p.skyMiddle, 0.8), lit, top),
                               0.55 * (1 - e));
                }
            }
        }
    }

    // A ridge line y(x) filled down to the bottom of the picture.
    template <typename Ridge>
    void Hills(Ridge ridge, const Rgb& colour, const Rgb& rim) {
        for (int x = 0; x < image.width; ++x) {
            const double top = ridge(x);
            for (int y = std::max(0, static_cast<int>(std::floor(top))); y < image.height; ++y) {
                // The share of this pixel row below the ridge, which softens the outline. For top
                // = 100.25, row 100 is covered 0.75 and row 101 fully, both in the rim colour; row
                // 102 is the first in the body colour.
                const double cover = std::clamp(y + 1 - top, 0.0, 1.0);
                BlendPixel(image, x, y, y < top + 1.5 ? rim : colour, cover < 1 ? cover : 1.0);
            }
        }
    }

    // The nearer hill's outline, 13 to 39 scaled pixels below the horizon. Landscape fills it, and
    // Village and Trees ask it for their ground height, so a change here moves the houses and
    // trees along with the hill.
    double NearRidge(double x) const {
        return horizon + 26 * s + 9 * s * std::sin(x * 0.009 / s + 2.0) +
               4 * s * std::sin(x * 0.027 / s);
    }

    void Landscape() {
        const Rgb far = Mix(p.skyHorizon, p.skyTop, 0.55);
        Hills(
            [&](double x) {
                return horizon - 14 * s + 16 * s * std::sin(x * 0.011 / s + 1.3) +
                       8 * s * std::sin(x * 0.031 / s + 0.4) + 3 * s * std::sin(x * 0.083 / s);
            },
            far, Mix(far, p.moon, 0.2));
        const Rgb near{16, 13, 32};
        Hills([&](double x) { return NearRidge(x); }, near, Mix(near, p.moon, 0.25));
    }

    // Paints an arched opening centred on (cx, cy): a half circle of radius w / 2 on top of a
    // rectangle. A lit one also spreads light on its surroundings, so the wall behind must already
    // be painted.
    void Window(double cx, double cy, double w, double h, const Rgb& light, bool lit) {
        const Rgb dark{20, 16, 30};
        for (int y = static_cast<int>(cy - h / 2); y <= static_cast<int>(cy + h / 2); ++y) {
            for (int x = static_cast<int>(cx - w / 2); x <= static_cast<int>(cx + w / 2); ++x) {
                const double archY = cy - h / 2 + w / 2;
                if (y + 0.5 < archY && std::hypot(x + 0.5 - cx, y + 0.5 - archY) > w / 2 + 0.3)
                    continue;
                // Distance in units of the window's own size. The pane is pale at the centre and
                // takes the full light colour from d = 0.625, which is reached only toward the
                // corners.
                const double d = std::hypot((x + 0.5 - cx) / w, (y + 0.5 - cy) / h);
                BlendPixel(image, x, y,
                           lit ? Mix(Rgb{255, 246, 210}, light, std::min(1.0, d * 1.6)) : dark,
                           1.0);
            }
        }
        if (lit) Glow(image, cx, cy, std::max(w, h) * 1.6, Scaled(light, 0.8), 0.35);
    }

    // The tower narrows by 16% from base to top: a width of 100 gives 50 at the base and 42 at the
    // top. Rows beyond either end keep the nearest value. The base must lie below the top, or the
    // division fails.
    double HalfWidth(double y) const {
        const double t = std::clamp((p.towerBase - y) / (p.towerBase - p.towerTop), 0.0, 1.0);
        return p.towerWidth / 2 * (1 - 0.16 * t);
    }

    // Stone of a round tower: courses of blocks wrapped around it, lit from the moon.
    Rgb Stone(double theta, double y, double light) const {
        // At least 3 pixels, so that courses can still be told from their mortar on a small tower.
        const double course = std::max(3.0, 11 * s);
        const int row = static_cast<int>(std::floor((p.towerBase - y) / course));
        const double blockAngle = 0.42;
        // Position around the wall counted in blocks. Odd rows shift by half a block, so upright
        // joints do not line up from one course to the next.
        const double a = (theta + Pi) / blockAngle + (row % 2) * 0.5;
        const int block = static_cast<int>(std::floor(a));
        const double inRow = std::fmod(p.towerBase - y, course);
        // The flat joint is the lowest part of each course. The upright joint widens by 1 /
        // cos(theta), since a fixed angle looks narrower toward the tower's sides: at 60 degrees
        // the share doubles from 0.08 to 0.16.
        const bool mortar =
            inRow < std::max(1.0, s) || a - block < 0.08 * std::max(1.0, 1 / std::cos(theta));
        // Keyed by row and block, so a whole block shares one tone between 0.88 and 1.12.
        const double jitter = 0.88 + 0.24 * Hash(row, block);
        return Scaled(p.stone, light * (mortar ? 0.5 : jitter));
    }

    void Tower() {
        const double cx = p.towerX;
        const double top = p.towerTop, base = p.towerBase;
        const double corbel = 7 * s, merlon = 9 * s;
        // The roof, behind the battlements.
        const double roofBase = top - corbel;
        const double apex = top - 92 * s;
        const double roofHalf = HalfWidth(top) * 0.92;
        const Rgb slate{58, 42, 92};
        for (int y = static_cast<int>(apex); y <= static_cast<int>(roofBase); ++y) {
            // The half-width grows linearly from about 0 at the apex. The max and the clamp below
            // keep the division and asin valid on the topmost rows.
            const double hw = roofHalf * (y - apex) / (roofBase - apex);
            for (int x = static_cast<int>(cx - hw); x <= static_cast<int>(cx + hw); ++x) {
                const double u = std::clamp((x + 0.5 - cx) / std::max(hw, 0.5), -1.0, 1.0);
                // The angle offset puts the brightest strip left of the middle. The side is fixed
                // and does not follow moonX.
                const double light = 0.45 + 0.6 * std::max(0.0, std::cos(std::asin(u) + 0.8));
                const bool seam = std::fmod(std::asin(u) + Pi, 0.5) < 0.06;
                BlendPixel(image, x, y, Scaled(slate, light * (seam ? 0.6 : 1.0)), 1.0);
            }
        }
        // The body, course by course, with the battlements' corbel ring on top.
        for (int y = static_cast<int>(top - corbel - merlon); y <= static_cast<int>(base); ++y) {
            double hw = HalfWidth(y);
            const bool ring = y < top && y >= top - corbel;
            const bool battlement = y < top - corbel;
            // The ring and the battlements overhang the wall by 12%, with one width for all their
            // rows instead of the taper.
            if (ring || battlement) hw = HalfWidth(top) * 1.12;
            for (int x = static_cast<int>(cx - hw - 1); x <= static_cast<int>(cx + hw + 1); ++x) {
                const double u = (x + 0.5 - cx) / hw;
                if (std::abs(u) > 1) continue;
                // Turns the horizontal position into an angle on the round wall, so blocks,
                // merlons and shading bunch up toward the sides.
                const double theta = std::asin(u);
                if (battlement) {
                    const double cell = (theta + Pi) / 0.38;
                    // Of each 0.38 radian cell, 55% is stone. Skipped pixels leave the roof or sky
                    // painted earlier showing through.
                    if (cell - std::floor(cell) > 0.55) continue;  // the gaps between merlons
                }
                const double light = 0.35 + 0.75 * std::max(0.0, std::cos(theta + 0.75));
                Rgb c = Stone(theta, y, light);
                if (ring && (y - (top - corbel)) < std::max(1.0, s)) c = Scaled(c, 1.25);
                BlendPixel(image, x, y, c, std::clamp(hw - std::abs(x + 0.5 - cx) + 0.5, 0.0, 1.0));
            }
        }
        // Eleven floors of lit windows, turning round the tower as it rises.
        const double chamber = 30 * s;
        // The windows share the wall below the top 30 scaled pixels, which are kept for the
        // chamber. At scale 1 a floor is (274 - 30) / 11, about 22 pixels.
        const double floorHeight = (base - top - chamber) / Floors;
        for (int f = 0; f < Floors; ++f) {
            const double y = base - floorHeight * (f + 0.55);
            // The angles vary with the floor number: the left window steps through -0.62, -0.44
            // and -0.26, the right one alternates between 0.25 and 0.45. Every third floor,
            // starting with f = 1, has no right window.
            const double thetas[] = {-0.62 + 0.18 * (f % 3), 0.45 - 0.2 * ((f + 1) % 2)};
            for (int k = 0; k < 2; ++k) {
                if (k == 1 && f % 3 == 1) continue;
                const double theta = thetas[k];
                // Projects the angle back to a screen column; the cosine in the width below
                // narrows windows that face away from the viewer.
                const double x = cx + HalfWidth(y) * std::sin(theta);
                // Independent of the scene's seed, so the same windows are dark in each picture.
                // The lowest floor is always lit.
                const bool lit = Hash(f, k + 7) > 0.22 || f == 0;
                Window(x, y, std::max(2.0, 6 * s * std::cos(theta)),
                       std::max(3.0, floorHeight * 0.5), p.window, lit);
            }
        }
        // The Dark Wizard's chamber at the top, and his light over the spire.
        Window(cx - HalfWidth(top) * 0.2, top + chamber * 0.45, std::max(3.0, 11 * s),
               std::max(5.0, 19 * s), p.wizardLight, true);
        Glow(image, cx, apex, 46 * s, p.wizardLight, 0.5);
        FillDisc(image, cx, apex, std::max(1.5, 3.5 * s), Rgb{250, 225, 255});
        // The door at the foot.
        Window(cx, base - 14 * s, std::max(3.0, 15 * s), std::max(5.0, 24 * s), Rgb{210, 130, 50},
               true);
    }

    // Takes the left edge x and the ground line. The walls go on 4 scaled pixels below that line,
    // so no gap opens where the hill slopes away under the house.
    void House(double x, double ground, double w, double h) {
        const Rgb wall{22, 18, 38}, roof{14, 11, 26};
        for (int y = static_cast<int>(ground - h); y <= static_cast<int>(ground + 4 * s); ++y)
            for (int xx = static_cast<int>(x); xx < static_cast<int>(x + w); ++xx)
                BlendPixel(image, xx, y, wall, 1.0);
        FillPolygon(image,
                    {{x - 2 * s, ground - h},
                     {x + w / 2, ground - h - w * 0.55},
                     {x + w + 2 * s, ground - h}},
                    roof);
        Window(x + w * 0.32, ground - h * 0.45, std::max(2.0, 3.5 * s), std::max(2.0, 5 * s),
               p.window, true);
        if (w > 16 * s)
            Window(x + w * 0.7, ground - h * 0.45, std::max(2.0, 3.5 * s), std::max(2.0, 5 * s),
                   p.window, true);
    }

    void Village() {
        double x = p.towerX + p.towerWidth * 0.75;
        const double end = p.towerX + p.towerWidth * 1.75;
        // Ends only because each house moves x forward, which needs a scale above 0.
        while (x < end) {
            const double w = (14 + noise.Below(9)) * s;
            const double h = (9 + noise.Below(7)) * s;
            House(x, NearRidge(x + w / 2) + 6 * s, w, h);
            x += w + (4 + noise.Below(8)) * s;
        }
    }

    // Three overlapping triangles and a thin trunk. For height 100 their bases sit 15, 43 and 71
    // above the ground and their tips 65, 87 and 109, so the tree stands slightly taller than its
    // nominal height.
    void Pine(double x, double ground, double height, const Rgb& colour) {
        const double w = height * 0.42;
        for (int tier = 0; tier < 3; ++tier) {
            const double t0 = ground - height * (0.15 + tier * 0.28);
            const double t1 = ground - height * (0.55 + tier * 0.22);
            const double half = w * (1 - tier * 0.26) / 2;
            FillPolygon(image, {{x - half, t0}, {x, t1 - height * 0.1}, {x + half, t0}}, colour);
        }
        for (int y = static_cast<int>(ground - height * 0.2); y <= static_cast<int>(ground); ++y)
            for (int xx = static_cast<int>(x - height * 0.03);
                 xx <= static_cast<int>(x + height * 0.03); ++xx)
                BlendPixel(image, xx, y, colour, 1.0);
    }

    void Trees() {
        const Rgb dark{6, 5, 14};
        for (int i = 0; i < 26; ++i) {
            const double x = noise.Unit() * image.width;
            // Keeps trunks off the tower, which is already painted. A skipped tree makes no
            // further draws, so moving the tower can also rearrange the trees that follow.
            if (std::abs(x - p.towerX) < p.towerWidth * 0.6) continue;
            Pine(x, NearRidge(x) + (6 + noise.Below(10)) * s, (18 + noise.Below(22)) * s, dark);
        }
        // Tall pines frame both edges of the view.
        Pine(image.width - 34 * s, image.height, image.height * 0.42, Rgb{4, 3, 10});
        Pine(image.width - 8 * s, image.height, image.height * 0.3, Rgb{4, 3, 10});
        Pine(14 * s, image.height, image.height * 0.34, Rgb{4, 3, 10});
    }

    void Foreground() {
        const Rgb ground{5, 4, 12};
        Hills(
            [&](double x) {
                return image.height - 20 * s + 4 * s * std::sin(x * 0.02 / s) +
                       2 * s * std::sin(x * 0.07 / s);
            },
            ground, Rgb{18, 16, 34});
    }

    // Darkens by the square of the distance from the centre, down to 0.7 in the corners. In a 640
    // x 480 picture the middle of the left edge has d = 320 / 400 = 0.8 and keeps about 0.81. It
    // must run last to affect all layers evenly.
    void Vignette() {
        const double cx = image.width / 2.0, cy = image.height / 2.0;
        const double r = std::hypot(cx, cy);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const double d = std::hypot(x - cx, y - cy) / r;
                image.At(x, y) = Pack(Scaled(Unpack(image.At(x, y)), 1 - 0.3 * d * d));
            }
    }
};

// Leaves out unchanged on failure. A missing field has no line of its own, so it is reported at
// the source's last line; a malformed one at the line where it stands.
bool ReadColourField(BuildContext& context, const KeyValueSource& source, const char* name,
                     Rgb& out) {
    auto it = source.fields.find(name);
    if (it == source.fields.end()) {
        context.Error(source.file, source.lastLine, std::string("missing field '") + name + "'");
        return false;
    }
    auto c = ParseHexColour(it->second.text);
    if (!c) {
        context.Error(source.file, it->second.line,
                      std::string("'") + name + "' must be a colour rrggbb");
        return false;
    }
    out = *c;
    return true;
}

}  // namespace

std::optional<NightScene> ReadNightScene(BuildContext& context, const KeyValueSource& source) {
    RejectUnknownFields(context, source,
                        {"seed", "stars", "skyTop", "skyMiddle", "skyHorizon", "moonX", "moonY",
                         "moonRadius", "moon", "towerX", "towerTop", "towerBase", "towerWidth",
                         "stone", "window", "wizardLight"});
    NightScene scene;
    // Failures are collected here instead of returning at once, so one run reports all the bad
    // fields.
    bool ok = true;
    auto number = [&](const char* name, std::int64_t low, std::int64_t high, double& out) {
        auto v = RequireInt(context, source, name, low, high);
        if (v) out = *v;
        ok = ok && v.has_value();
    };
    // Read through doubles because the lambda writes doubles; values up to 0x7FFFFFFF survive the
    // round trip exactly.
    double seed = 0, stars = 0;
    number("seed", 1, 0x7FFFFFFF, seed);
    number("stars", 0, 5000, stars);
    number("moonX", -100, 2000, scene.moonX);
    number("moonY", -100, 2000, scene.moonY);
    number("moonRadius", 1, 200, scene.moonRadius);
    number("towerX", 0, 2000, scene.towerX);
    number("towerTop", 0, 2000, scene.towerTop);
    number("towerBase", 1, 2000, scene.towerBase);
    number("towerWidth", 4, 600, scene.towerWidth);
    scene.seed = static_cast<std::uint32_t>(seed);
    scene.stars = static_cast<int>(stars);
    // In the loop body the call stands before && ok; the other way round, an earlier failure would
    // skip the remaining colours and their messages.
    for (auto [name, colour] : {std::pair{"skyTop", &scene.skyTop},
                                {"skyMiddle", &scene.skyMiddle},
                                {"skyHorizon", &scene.skyHorizon},
                                {"moon", &scene.moon},
                                {"stone", &scene.stone},
                                {"window", &scene.window},
                                {"wizardLight", &scene.wizardLight}})
        ok = ReadColourField(context, source, name, *colour) && ok;
    // Checked only when all fields were read, so both numbers are real and the lookup of
    // towerTop's line finds an entry. Equal heights are refused too: HalfWidth divides by the
    // difference and the detail scale must be positive.
    if (ok && scene.towerTop >= scene.towerBase) {
        context.Error(source.file, source.fields.at("towerTop").line,
                      "the tower's top must be above its base");
        ok = false;
    }
    if (!ok) return std::nullopt;
    return scene;
}

// Expects towerTop above towerBase on the screen, as ReadNightScene ensures; a scene filled in by
// hand must keep to that too.
PixelImage DrawNightScene(const NightScene& scene) {
    PixelImage image(scene.width, scene.height, 0xFF000000u);
    // A tower 274 pixels high has scale 1. One of 137 pixels gets 0.5, which puts the horizon 43
    // pixels above its base.
    const double s = (scene.towerBase - scene.towerTop) / 274.0;
    Painter painter{scene, image, s, scene.towerBase - 86 * s, Noise(scene.seed)};
    painter.Sky();
    painter.Moon();
    painter.Clouds();
    painter.Landscape();
    // The village stands to the right of the tower and is painted before it, so the tower's window
    // light and the trees fall over the houses where they meet.
    painter.Village();
    painter.Tower();
    painter.Trees();
    painter.Foreground();
    painter.Vignette();
    return image;
}
