// graphics.cpp - the software back buffer: image loading, sprite sampling and
// blending with the tint, the frame rules. Presenting is left to a backend.
#include "platform/graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/graphics_backend.h"

// The drawing works on four pixels at a time in GCC and Clang vector extensions, which
// build for every target. Two steps need SSE2 instructions the extensions cannot
// reach as fast, a high multiply and a multiply-add of 16-bit halves; without SSE2, or
// when ZINDLE_PORTABLE_DRAWING asks, they take portable forms giving the same pixels.
#if defined(__SSE2__) && !defined(ZINDLE_PORTABLE_DRAWING)
#define ZINDLE_SSE2_DRAWING 1
#include <emmintrin.h>
#else
#define ZINDLE_SSE2_DRAWING 0
#endif

struct TextureImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, straight alpha, row by row
};

std::uint32_t Tint = 0xFFFFFFFF;
std::int32_t TintAlpha = 255;
std::int32_t TintRed = 255;
std::int32_t TintGreen = 255;
std::int32_t TintBlue = 255;
std::int32_t PreviousAlpha = 0;
std::uint32_t SavedTint = 0;
bool BlendingOff = false;

namespace {

std::vector<std::uint32_t> backBuffer(ScreenWidth* ScreenHeight, 0xFF000000);
bool deviceExists = false;
bool frameOpen = false;
int liveTextures = 0;

// Four pixels at a time. Seen as eight 16-bit lanes, each pixel is a lane of alpha and
// red and one of green and blue, so masking and shifting spread the bytes to one
// channel per lane with room for products. Little-endian machines put the alpha-red
// lane second, and the second of two pixels in the high half of 64 bits.
constexpr bool BigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));
using Signed4 = std::int32_t __attribute__((vector_size(16)));
using Lanes8 = std::uint16_t __attribute__((vector_size(16)));
using Signed8 = std::int16_t __attribute__((vector_size(16)));
using Halves2 = std::uint64_t __attribute__((vector_size(16)));

constexpr std::uint32_t AlphaBits = 0xFF000000;

inline Pixels4 Load4(const std::uint32_t* p) {
    Pixels4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store4(std::uint32_t* p, Pixels4 v) { std::memcpy(p, &v, sizeof v); }

inline Lanes8 BlueRed(Pixels4 p) { return (Lanes8)p & 0xFF; }
inline Lanes8 GreenAlpha(Pixels4 p) { return (Lanes8)p >> 8; }
inline Pixels4 Join(Lanes8 blueRed, Lanes8 greenAlpha) {
    return (Pixels4)(blueRed | (greenAlpha << 8));
}

// x / 255 rounded to nearest in every lane, exact for 0 <= x <= 255 * 255. With y =
// x + 128 that is y * 257 >> 16, one high multiply, or (y + (y >> 8)) >> 8, whose sums
// stay under 65536.
inline Lanes8 Div255(Lanes8 x) {
    x += 128;
#if ZINDLE_SSE2_DRAWING
    return (Lanes8)_mm_mulhi_epu16((__m128i)x, _mm_set1_epi16(257));
#else
    return (x + (x >> 8)) >> 8;
#endif
}

// The tint applied to four source pixels: every channel multiplied as a fraction of 255.
inline Pixels4 ApplyTint(Pixels4 s, Pixels4 tint) {
    return Join(Div255(BlueRed(s) * BlueRed(tint)), Div255(GreenAlpha(s) * GreenAlpha(tint)));
}

// Four source pixels mixed over four screen pixels: source · alpha + screen · (1 − alpha)
// in every channel, opaque where the source is not transparent.
inline Pixels4 Mix(Pixels4 s, Pixels4 d) {
    const Lanes8 sourceGA = GreenAlpha(s);
    constexpr int alpha = BigEndian ? 0 : 1;
    const Lanes8 a = __builtin_shufflevector(sourceGA, sourceGA, alpha, alpha, alpha + 2,
                                             alpha + 2, alpha + 4, alpha + 4, alpha + 6, alpha + 6);
    const Lanes8 na = 255 - a;
    const Lanes8 br = Div255(BlueRed(s) * a + BlueRed(d) * na);
    const Lanes8 ga = Div255(sourceGA * a + GreenAlpha(d) * na);
    const Pixels4 transparent = (Pixels4)((Pixels4)a == 0);
    return Join(br, ga) | (AlphaBits & ~transparent);
}

// Four source pixels over four screen pixels, as Mix mixes them. A fully transparent
// source pixel leaves the screen pixel as it was, alpha included; any other result is
// opaque. Four transparent pixels leave the screen untouched, four opaque ones are
// stored as they are.
inline void BlendInto(std::uint32_t* screen, Pixels4 s) {
    const Halves2 pairs = (Halves2)(s >> 24);
    if ((pairs[0] | pairs[1]) == 0) return;
    if ((pairs[0] & pairs[1]) == 0x000000FF000000FF)
        Store4(screen, s);
    else
        Store4(screen, Mix(s, Load4(screen)));
}

// Steps through count pixels four at a time. The last step may be shorter; the steps
// take such a one through a copy so that no read or write leaves the row.
template <typename Step>
void ForEachFour(std::size_t count, Step step) {
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) step(i, 4);
    if (i < count) step(i, count - i);
}

void TintRow(const std::uint32_t* source, std::uint32_t* out, std::size_t count,
             std::uint32_t tint) {
    const Pixels4 channels = {tint, tint, tint, tint};
    ForEachFour(count, [&](std::size_t i, std::size_t n) {
        if (n == 4) {
            Store4(out + i, ApplyTint(Load4(source + i), channels));
            return;
        }
        std::uint32_t part[4] = {};
        std::memcpy(part, source + i, n * sizeof part[0]);
        Store4(part, ApplyTint(Load4(part), channels));
        std::memcpy(out + i, part, n * sizeof part[0]);
    });
}

void BlendRow(const std::uint32_t* source, std::uint32_t* screen, std::size_t count) {
    ForEachFour(count, [&](std::size_t i, std::size_t n) {
        if (n == 4) {
            BlendInto(screen + i, Load4(source + i));
            return;
        }
        std::uint32_t from[4] = {};
        std::uint32_t to[4] = {};
        std::memcpy(from, source + i, n * sizeof from[0]);
        std::memcpy(to, screen + i, n * sizeof to[0]);
        BlendInto(to, Load4(from));
        std::memcpy(screen + i, to, n * sizeof to[0]);
    });
}

// Pixels covered by the screen interval [a, b): those whose centre lies inside.
inline void CoveredPixels(double a, double b, int limit, int& first, int& last) {
    first = std::max(0, static_cast<int>(std::ceil(a - 0.5)));
    last = std::min(limit, static_cast<int>(std::ceil(b - 0.5)));
}

// For each covered screen pixel along one axis, the texel it samples: screen
// coordinate = origin + scale * u for u in [u0, u1). Returns false if nothing is covered.
bool MapAxis(double origin, double scale, int u0, int u1, int limit, int textureSize,
             int& first, std::vector<int>& texels) {
    if (scale == 0.0 || u1 <= u0) return false;
    double e0 = origin + scale * u0;
    double e1 = origin + scale * u1;
    int last = 0;
    CoveredPixels(std::min(e0, e1), std::max(e0, e1), limit, first, last);
    if (last <= first) return false;
    texels.resize(static_cast<size_t>(last - first));
    for (int p = first; p < last; ++p) {
        int u = static_cast<int>(std::floor((p + 0.5 - origin) / scale));
        u = std::clamp(u, u0, u1 - 1);
        texels[static_cast<size_t>(p - first)] = (u >= 0 && u < textureSize) ? u : -1;
    }
    return true;
}

// Draws source texels [u0, u1) x [v0, v1) placed by screen = origin + scale * texel.
// Texels outside the image are gathered as transparent black, which blends to nothing.
void DrawAxisAligned(const TextureImage& image, double originX, double originY, double scaleX,
                     double scaleY, int u0, int v0, int u1, int v1) {
    thread_local std::vector<int> columns;
    thread_local std::vector<int> rows;
    thread_local std::vector<std::uint32_t> line;
    const std::uint32_t tint = Tint;
    if ((tint & AlphaBits) == 0) return;  // every tinted texel would be transparent
    int firstX = 0;
    int firstY = 0;
    if (!MapAxis(originX, scaleX, u0, u1, ScreenWidth, image.width, firstX, columns)) return;
    if (!MapAxis(originY, scaleY, v0, v1, ScreenHeight, image.height, firstY, rows)) return;

    const bool plain = tint == 0xFFFFFFFF;
    const size_t width = columns.size();
    // At scale 1 each screen row reads a run of texels straight from the image.
    bool direct = columns[0] >= 0;
    for (size_t i = 1; direct && i < width; ++i)
        direct = columns[i] == columns[0] + static_cast<int>(i);
    line.resize(width);

    std::uint32_t* out = backBuffer.data();
    int lineRow = -1;  // the image row whose texels line holds, tinted
    for (size_t j = 0; j < rows.size(); ++j) {
        if (rows[j] < 0) continue;
        const std::uint32_t* src = image.pixels.data() + static_cast<size_t>(rows[j]) * image.width;
        std::uint32_t* dst =
            out + static_cast<size_t>(firstY + static_cast<int>(j)) * ScreenWidth + firstX;
        if (direct && plain) {
            BlendRow(src + columns[0], dst, width);
            continue;
        }
        // Magnified images repeat each row, the black image of fades most of all.
        if (rows[j] != lineRow) {
            lineRow = rows[j];
            if (direct) {
                TintRow(src + columns[0], line.data(), width, tint);
            } else {
                for (size_t i = 0; i < width; ++i)
                    line[i] = columns[i] >= 0 ? src[columns[i]] : 0;
                if (!plain) TintRow(line.data(), line.data(), width, tint);
            }
        }
        BlendRow(line.data(), dst, width);
    }
}

// A texel coordinate of a turned image as it runs along the screen's rows: in double
// precision to find where each row enters and leaves the image, and in fixed point to
// step from pixel to pixel.
struct RowAxis {
    // The row's pixels k inside the image along this coordinate: enter <= k < leave,
    // both moving by perRow from one row to the next.
    double enter = 0.0;
    double leave = 0.0;
    double perRow = 0.0;
    // In fixed point: the coordinate at the row's pixel 0 and its change to the next
    // row, its change from one pixel to the next, and the image's size.
    std::int64_t at = 0;
    std::int64_t atPerRow = 0;
    std::int64_t step = 0;
    std::int64_t limit = 0;

    void NextRow() {
        enter += perRow;
        leave += perRow;
        at += atPerRow;
    }
};

// The pixels first .. last - 1 of a row fall inside the image; u and v are the texel
// coordinates at the first, in fixed point.
struct Run {
    int first;
    int last;
    std::uint32_t u;
    std::uint32_t v;
};

// What the runs of one drawing share.
struct RunDrawing {
    const std::uint32_t* pixels;
    std::uint32_t stride;  // the image's row length
    int shift;             // the fixed point's fraction bits
    Pixels4 lastColumn;    // in every lane
    Pixels4 lastRow;       // in every lane
    Pixels4 strides;       // 1 and the row length, as 16-bit halves
    Pixels4 lastTexel;     // the last column and row, as 16-bit halves
    Pixels4 acrossLadder;  // u at the four pixels of a step, from the first
    Pixels4 downLadder;    // v likewise
    Pixels4 acrossStep4;   // u from one step of four pixels to the next
    Pixels4 downStep4;     // v likewise
    Pixels4 tints;
};

// In every lane the low 16-bit half of at times that of factors, plus the high half
// times the high half, all halves below 32768.
inline Pixels4 MultiplyAddHalves(Pixels4 at, Pixels4 factors) {
#if ZINDLE_SSE2_DRAWING
    return (Pixels4)_mm_madd_epi16((__m128i)at, (__m128i)factors);
#else
    return (at & 0xFFFF) * (factors & 0xFFFF) + (at >> 16) * (factors >> 16);
#endif
}

// The texel index v * row length + u in every lane, the texel coordinates clamped to
// the image: the lanes past a run's end read some texel of the image. Images with
// sides under 32768 take one multiply-add of 16-bit halves, u below and v above.
template <bool Wide>
inline Pixels4 TexelIndex(const RunDrawing& d, Pixels4 tu, Pixels4 tv) {
    const Pixels4 u = tu >> d.shift;
    if constexpr (Wide) {
        // Below 2^31 either way, so the signed comparisons order them.
        const auto lowest = [](Pixels4 a, Pixels4 b) {
            const Pixels4 over = (Pixels4)((Signed4)a > (Signed4)b);
            return (over & b) | (~over & a);
        };
        return lowest(tv >> d.shift, d.lastRow) * d.stride + lowest(u, d.lastColumn);
    } else {
        const Signed8 both = (Signed8)(u | ((tv >> (d.shift - 16)) & 0xFFFF0000));
        const Signed8 last = (Signed8)d.lastTexel;
        return MultiplyAddHalves((Pixels4)(both < last ? both : last), d.strides);
    }
}

// The texels at four indices, two indices taken out of the vector at a time and each
// texel loaded straight into its lane (the copies keep the loads out of the general
// registers).
inline Pixels4 Gather(const std::uint32_t* pixels, Pixels4 at) {
    const Halves2 pairs = (Halves2)at;
    const auto texel = [&](std::uint64_t i) {
        Pixels4 v{};
        std::memcpy(&v, pixels + i, sizeof pixels[i]);
        return v;
    };
    const auto two = [&](std::uint64_t pair) {
        const Pixels4 low = texel(pair & 0xFFFFFFFF);
        const Pixels4 high = texel(pair >> 32);
        return BigEndian ? __builtin_shufflevector(high, low, 0, 4, 1, 5)
                         : __builtin_shufflevector(low, high, 0, 4, 1, 5);
    };
    return __builtin_shufflevector(two(pairs[0]), two(pairs[1]), 0, 1, 4, 5);
}

// Blends count pixels of line, tinted already and padded with transparent black to a
// whole step, over the screen row from out. A step at the screen's right edge goes
// through a copy so that no write leaves the row; room is the pixels from out to it.
inline void BlendLine(const std::uint32_t* line, std::uint32_t* out, int count, int room) {
    int k = 0;
    for (const int whole = std::min(count, room - 3); k < whole; k += 4)
        BlendInto(out + k, Load4(line + k));
    if (k >= count) return;
    std::uint32_t part[4] = {};
    const size_t n = static_cast<size_t>(count - k);
    std::memcpy(part, out + k, n * sizeof part[0]);
    BlendInto(part, Load4(line + k));
    std::memcpy(out + k, part, n * sizeof part[0]);
}

// Draws the runs of successive rows from row, which has room pixels up to the screen's
// right edge. Each run's texels go first, four at a time, into a line, with no branches
// for the gathers to wait on, then the line goes over the screen.
template <bool Tinted, bool Wide>
void DrawRuns(const RunDrawing& drawing, const Run* runs, int count, std::uint32_t* row, int room) {
    const RunDrawing d = drawing;  // a copy the stores below cannot touch, kept in registers
    alignas(16) std::uint32_t line[ScreenWidth + 4];
    for (const Run* run = runs; run < runs + count; ++run, row += ScreenWidth) {
        const int length = run->last - run->first;
        if (length == 0) continue;
        Pixels4 tu = run->u + d.acrossLadder;
        Pixels4 tv = run->v + d.downLadder;
        for (int k = 0; k < length; k += 4) {
            Pixels4 s = Gather(d.pixels, TexelIndex<Wide>(d, tu, tv));
            if constexpr (Tinted) s = ApplyTint(s, d.tints);
            Store4(line + k, s);
            tu += d.acrossStep4;
            tv += d.downStep4;
        }
        Store4(line + length, Pixels4{});
        BlendLine(line, row + run->first, length, room - run->first);
    }
}

// Draws the whole image by the inverse of an affine map from texels to screen:
// screen = m * texel + offset; each covered pixel samples the texel under its centre.
// Each row visits only the pixels whose centre falls inside the image, found by
// solving the row's inequalities, with the texel coordinates stepped in 32-bit fixed
// point. The fraction bits are those the image's larger side leaves, so a coordinate
// strays from the exact one by at most (1 + (480 + 640) / 2) / 2^bits texel: under
// 1/5000 for images up to 1024 texels a side, about 1/1000 up to 8192. Each row's
// ends are checked in that same fixed point, which keeps every texel read inside the
// image.
void DrawAffine(const TextureImage& image, float m00, float m01, float m10, float m11, float offX,
                float offY) {
    const double det = static_cast<double>(m00) * m11 - static_cast<double>(m01) * m10;
    if (det == 0.0 || !std::isfinite(det) || !std::isfinite(offX) || !std::isfinite(offY)) return;
    if (image.width <= 0 || image.height <= 0) return;
    const std::uint32_t tint = Tint;
    if ((tint & AlphaBits) == 0) return;  // every tinted texel would be transparent

    const double w = image.width;
    const double h = image.height;
    const double cornersX[4] = {0, w, 0, w};
    const double cornersY[4] = {0, 0, h, h};
    double minX = ScreenWidth + 1.0, maxX = -1.0, minY = ScreenHeight + 1.0, maxY = -1.0;
    for (int k = 0; k < 4; ++k) {
        // Clamped just outside the screen, which covers the same pixels.
        const double sx =
            std::clamp(m00 * cornersX[k] + m01 * cornersY[k] + offX, -1.0, ScreenWidth + 1.0);
        const double sy =
            std::clamp(m10 * cornersX[k] + m11 * cornersY[k] + offY, -1.0, ScreenHeight + 1.0);
        minX = std::min(minX, sx);
        maxX = std::max(maxX, sx);
        minY = std::min(minY, sy);
        maxY = std::max(maxY, sy);
    }
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    CoveredPixels(minX, maxX, ScreenWidth, x0, x1);
    CoveredPixels(minY, maxY, ScreenHeight, y0, y1);
    if (x1 <= x0 || y1 <= y0) return;

    int bits = 0;
    while ((std::int64_t{1} << bits) < std::max(image.width, image.height)) ++bits;
    const int shift = 32 - bits;
    const double one = static_cast<double>(std::int64_t{1} << shift);
    const double reciprocal = 1.0 / det;
    const double i00 = m11 * reciprocal, i01 = -m01 * reciprocal;
    const double i10 = -m10 * reciprocal, i11 = m00 * reciprocal;
    // Images this much smaller than a pixel are missed by every pixel centre but for
    // ones within a hair of their edges; skipping them keeps the products below in range.
    if (std::max({std::fabs(i00), std::fabs(i01), std::fabs(i10), std::fabs(i11)}) * one >= 0x1p52)
        return;
    const auto fixed = [&](double texels) {
        return static_cast<std::int64_t>(texels * one + (texels < 0.0 ? -0.5 : 0.5));
    };

    // Pixel k of row y0 of the box has its centre at x0 + k + 0.5.
    const double firstX = x0 + 0.5 - offX;
    const double firstY = y0 + 0.5 - offY;
    auto axis = [&](double perPixel, double perRow, double size) {
        RowAxis a;
        const double start = perPixel * firstX + perRow * firstY;
        // A coordinate all but constant along rows is solved as if it changed a little,
        // which moves its edges by much less than a hair.
        const double pixels = 1.0 / (std::fabs(perPixel) < 0x1p-40 ? 0x1p-40 : perPixel);
        const double enter = -start * pixels;
        const double leave = (size - start) * pixels;
        a.enter = std::min(enter, leave);
        a.leave = std::max(enter, leave);
        a.perRow = -perRow * pixels;
        a.at = fixed(start);
        a.atPerRow = fixed(perRow);
        a.step = fixed(perPixel);
        a.limit = static_cast<std::int64_t>(size) << shift;
        return a;
    };
    RowAxis across = axis(i00, i01, w);
    RowAxis down = axis(i10, i11, h);

    // Every row's run first, then the drawing, which then waits on nothing between rows.
    const double count = x1 - x0;
    Run runs[ScreenHeight];
    int runCount = 0;
    for (int py = y0; py < y1; ++py) {
        const double lo = std::min(count, std::max({0.0, across.enter, down.enter}));
        const double hi = std::max(0.0, std::min({count, across.leave, down.leave}));
        const std::int64_t uAt = across.at;
        const std::int64_t vAt = down.at;
        across.NextRow();
        down.NextRow();
        // Rounded up, but for a pixel centre a hair past an edge, which the check below
        // then decides.
        constexpr double roundingUp = 1.0 - 0x1p-20;
        int first = static_cast<int>(lo + roundingUp);
        int last = static_cast<int>(hi + roundingUp);
        auto inside = [&](int k) {
            return static_cast<std::uint64_t>(uAt + k * across.step) <
                       static_cast<std::uint64_t>(across.limit) &&
                   static_cast<std::uint64_t>(vAt + k * down.step) <
                       static_cast<std::uint64_t>(down.limit);
        };
        if (first < last && !(inside(first) && inside(last - 1))) {
            while (first < last && !inside(first)) ++first;
            while (last > first && !inside(last - 1)) --last;
        }
        Run& run = runs[runCount++];
        run.first = first;
        run.last = std::max(first, last);
        run.u = static_cast<std::uint32_t>(uAt + first * across.step);
        run.v = static_cast<std::uint32_t>(vAt + first * down.step);
    }

    RunDrawing d;
    d.pixels = image.pixels.data();
    d.stride = static_cast<std::uint32_t>(image.width);
    d.shift = shift;
    d.lastColumn = static_cast<std::uint32_t>(image.width - 1) + Pixels4{};
    d.lastRow = static_cast<std::uint32_t>(image.height - 1) + Pixels4{};
    d.strides = (d.stride << 16 | 1) + Pixels4{};
    d.lastTexel = (static_cast<std::uint32_t>(image.height - 1) << 16 | (d.stride - 1)) + Pixels4{};
    const auto ladder = [](std::int64_t step) {
        const auto s = static_cast<std::uint32_t>(step);
        return Pixels4{0, s, 2 * s, 3 * s};
    };
    d.acrossLadder = ladder(across.step);
    d.downLadder = ladder(down.step);
    d.acrossStep4 = static_cast<std::uint32_t>(across.step * 4) + Pixels4{};
    d.downStep4 = static_cast<std::uint32_t>(down.step * 4) + Pixels4{};
    d.tints = tint + Pixels4{};
    const bool plain = tint == 0xFFFFFFFF;
    const bool wide = image.width >= 0x8000 || image.height >= 0x8000;
    const auto draw = plain ? (wide ? DrawRuns<false, true> : DrawRuns<false, false>)
                            : (wide ? DrawRuns<true, true> : DrawRuns<true, false>);
    draw(d, runs, runCount, backBuffer.data() + static_cast<size_t>(y0) * ScreenWidth + x0,
         ScreenWidth - x0);
}

}  // namespace

void ResetTint() {
    Tint = 0xFFFFFFFF;
    TintAlpha = TintRed = TintGreen = TintBlue = 255;
    PreviousAlpha = 0;
    SavedTint = 0;
}

std::int32_t InitGraphics() {
    std::int32_t status = BackendCreateDevice();
    if (status < 0) return status;
    deviceExists = true;
    frameOpen = false;
    BeginFrame();
    ClearScreen();
    EndFrame();
    return 0;
}

void ResetDevice() { BackendResetDevice(); }

void ReleaseGraphics() {
    BackendReleaseDevice();
    deviceExists = false;
    frameOpen = false;
}

std::int32_t TestCooperativeLevel() { return BackendDeviceState(); }

bool BeginFrame() {
    if (!deviceExists || frameOpen) return false;
    frameOpen = true;
    return true;
}

bool EndFrame() {
    if (!deviceExists || !frameOpen) return false;
    frameOpen = false;
    BackendPresent(backBuffer.data());
    return true;
}

void PresentBackBuffer() {
    if (deviceExists) BackendPresent(backBuffer.data());
}

bool GraphicsReady() { return deviceExists; }

void ClearScreen() { std::fill(backBuffer.begin(), backBuffer.end(), 0xFF000000); }

std::uint32_t* BackBuffer() { return backBuffer.data(); }

int LiveTextureCount() { return liveTextures; }

Texture LoadTexture(const std::string& path) {
    Texture texture;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return texture;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (argb == nullptr) return texture;

    auto* image = new TextureImage;
    image->width = argb->w;
    image->height = argb->h;
    image->pixels.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 static_cast<size_t>(y) * argb->pitch);
        std::uint32_t* out = image->pixels.data() + static_cast<size_t>(y) * argb->w;
        for (int x = 0; x < argb->w; ++x) out[x] = row[x] == ColourKey ? 0 : row[x];
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);

    texture.handle = image;
    texture.width = image->width;
    texture.height = image->height;
    ++liveTextures;
    return texture;
}

void ReleaseTexture(Texture& texture) {
    if (texture.handle == nullptr) return;
    delete texture.handle;
    texture.handle = nullptr;
    --liveTextures;
}

void DrawSprite(const Texture& texture, std::int32_t x, std::int32_t y, float scale) {
    if (texture.handle == nullptr || BlendingOff) return;
    const TextureImage& image = *texture.handle;
    DrawAxisAligned(image, x, y, scale, scale, 0, 0, image.width, image.height);
}

void DrawSpritePart(const Texture& texture, const Rect& destination, const Rect* source,
                    std::uint32_t flags) {
    if (texture.handle == nullptr || BlendingOff) return;
    const TextureImage& image = *texture.handle;
    const Rect whole{0, 0, texture.width, texture.height};
    const Rect& from = source != nullptr ? *source : whole;
    const int sw = from.right - from.left;
    const int sh = from.bottom - from.top;
    if (sw <= 0 || sh <= 0) return;
    double scaleX = static_cast<double>(destination.right - destination.left) / sw;
    double scaleY = static_cast<double>(destination.bottom - destination.top) / sh;
    double originX = destination.left - scaleX * from.left;
    double originY = destination.top - scaleY * from.top;
    if (flags & 1) {
        originX = destination.right + scaleX * from.left;
        scaleX = -scaleX;
    }
    if (flags & 2) {
        originY = destination.bottom + scaleY * from.top;
        scaleY = -scaleY;
    }
    DrawAxisAligned(image, originX, originY, scaleX, scaleY, from.left, from.top, from.right,
                    from.bottom);
}

void DrawSpriteRotated(const Texture& texture, std::int32_t x, std::int32_t y, float angle,
                       float scale, std::uint32_t flags) {
    if (texture.handle == nullptr || BlendingOff) return;
    const TextureImage& image = *texture.handle;
    float sx = scale;
    float sy = scale;
    float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    if (flags & 1) {
        sx = -sx;
        px += static_cast<float>(texture.width);
    }
    if (flags & 2) sy = -sy;

    const float theta = angle * 0.01745329238474369f;
    if (theta == 0.0f) {
        DrawAxisAligned(image, px, py, sx, sy, 0, 0, image.width, image.height);
        return;
    }
    // screen = R · (S · p − c) + c + (x, y), c the unscaled centre.
    const float cx = static_cast<float>(texture.width >> 1);
    const float cy = static_cast<float>(texture.height >> 1);
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const float m00 = c * sx, m01 = -s * sy;
    const float m10 = s * sx, m11 = c * sy;
    const float offX = -(c * cx - s * cy) + cx + px;
    const float offY = -(s * cx + c * cy) + cy + py;
    DrawAffine(image, m00, m01, m10, m11, offX, offY);
}

void SetTintAlpha(std::int32_t a) {
    PreviousAlpha = TintAlpha;
    TintAlpha = a;
    Tint = (static_cast<std::uint32_t>(a) << 24) + (static_cast<std::uint32_t>(TintRed) << 16) +
           (static_cast<std::uint32_t>(TintGreen) << 8) + static_cast<std::uint32_t>(TintBlue);
}

void SetTintColour(std::int32_t r, std::int32_t g, std::int32_t b) {
    TintRed = r;
    TintGreen = g;
    TintBlue = b;
    SavedTint = Tint;
    Tint = 0xFF000000u + (static_cast<std::uint32_t>(r) << 16) + (static_cast<std::uint32_t>(g) << 8) +
           static_cast<std::uint32_t>(b);
}

void RestoreTint() {
    Tint = SavedTint;
    TintRed = static_cast<std::int32_t>((SavedTint >> 16) & 0xFF);
    TintGreen = static_cast<std::int32_t>((SavedTint >> 8) & 0xFF);
    TintBlue = static_cast<std::int32_t>(SavedTint & 0xFF);
}
