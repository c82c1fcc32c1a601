// screen_pad.cpp - the gamepad's controls for the controls page of the options
// (assets/screens/gamepad.pad): face buttons as rings around their letter, with words
// beside them, and the d-pad as a cross with one arm pressed. Hard-edged, as pixel
// art is: the magenta around them is keyed out exactly.
#include <algorithm>
#include <cmath>
#include <functional>

#include "pictures/screen_lettering.h"
#include "pictures/screen_pictures.h"

namespace {

// Every picture is this tall, about the key pictures' height; the ring and the cross
// fill a square of Size within it.
constexpr int Height = 26, Size = 25;
constexpr double RingOuter = 12.5, RingInner = 8.0;
constexpr int ArmHalf = 4;  // the cross's arms are 2 * ArmHalf + 1 wide
constexpr int WordGap = 4;

bool IsPictureName(const std::string& name) {
    return name.rfind("gfx/", 0) == 0 && name.size() > 8 && name.compare(name.size() - 4, 4, ".png") == 0;
}

// How far the d-pad's arms that are not pressed lie from the outline colour toward
// the fill: dim, so that the pressed one stands out and the cross still reads.
constexpr double DimArm = 0.1;

// A shape in the square: its rim in the outline colour, and inside it the light fill
// shaded from top to bottom where lit says so, a dim fill elsewhere.
PixelImage DrawShape(const LetteringStyle& style, const std::function<bool(int, int)>& inside,
                     const std::function<bool(int, int)>& lit) {
    PixelImage image(Size, Height, TransparentPixel);
    const int top = (Height - Size) / 2;
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            if (!inside(x, y)) continue;
            const bool rim = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            if (rim) {
                image.At(x, y + top) = Pack(style.edge);
            } else {
                const Rgb fill = Mix(style.top, style.bottom, static_cast<double>(y) / (Size - 1));
                image.At(x, y + top) = Pack(lit(x, y) ? fill : Mix(style.edge, fill, DimArm));
            }
        }
    }
    return image;
}

// The columns [left, right) that hold ink; {0, 0} for none.
std::pair<int, int> InkColumns(const PixelImage& image) {
    int left = image.width, right = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (IsTransparent(image.pixels[static_cast<std::size_t>(y) * image.width + x])) continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
        }
    }
    return left < right ? std::pair{left, right} : std::pair{0, 0};
}

// The text's ink, cut to its rows and columns.
PixelImage Ink(const PixelImage& rendered) {
    const auto [top, bottom] = InkRows({&rendered});
    const auto [left, right] = InkColumns(rendered);
    PixelImage out(right - left, bottom - top, TransparentPixel);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) out.At(x - left, y - top) = rendered.pixels[static_cast<std::size_t>(y) * rendered.width + x];
    return out;
}

std::optional<PixelImage> DrawButton(BuildContext& context, Letterer& letterer, const LetteringStyle& letters,
                                     const LetteringStyle& words, const std::vector<std::string>& parts,
                                     const KeyValueSource& source, int line) {
    const double c = (Size - 1) / 2.0;
    auto distance = [c](int x, int y) { return std::hypot(x - c, y - c); };
    PixelImage ring = DrawShape(
        letters, [&](int x, int y) { return distance(x, y) <= RingOuter && distance(x, y) >= RingInner; },
        [](int, int) { return true; });
    auto letter = letterer.Render(letters, parts[1], source.file, line);
    if (!letter) return std::nullopt;
    const PixelImage mark = Ink(*letter);
    Overlay(ring, mark, (Size - mark.width + 1) / 2, (Height - mark.height + 1) / 2);
    if (parts.size() == 2) return ring;

    std::string text;
    for (std::size_t i = 2; i < parts.size(); ++i) text += (i > 2 ? " " : "") + parts[i];
    auto rendered = letterer.Render(words, text, source.file, line);
    if (!rendered) return std::nullopt;
    const PixelImage word = Ink(*rendered);
    if (word.height > Height) {
        context.Error(source.file, line, "'" + text + "' is taller than " + std::to_string(Height) + " pixels");
        return std::nullopt;
    }
    PixelImage out(Size + WordGap + word.width, Height, TransparentPixel);
    Overlay(out, ring, 0, 0);
    Overlay(out, word, Size + WordGap, (Height - word.height) / 2);
    return out;
}

std::optional<PixelImage> DrawPad(const LetteringStyle& style, const std::string& arm) {
    constexpr int c = Size / 2;
    auto inside = [](int x, int y) {
        if (x < 0 || y < 0 || x >= Size || y >= Size) return false;
        return std::abs(x - c) <= ArmHalf || std::abs(y - c) <= ArmHalf;
    };
    std::function<bool(int, int)> pressed;
    // The arm lit from its end to the middle of the cross.
    if (arm == "up") pressed = [](int x, int y) { return y < c && std::abs(x - c) <= ArmHalf; };
    if (arm == "down") pressed = [](int x, int y) { return y > c && std::abs(x - c) <= ArmHalf; };
    if (arm == "left") pressed = [](int x, int y) { return x < c && std::abs(y - c) <= ArmHalf; };
    if (arm == "right") pressed = [](int x, int y) { return x > c && std::abs(y - c) <= ArmHalf; };
    if (!pressed) return std::nullopt;
    return DrawShape(style, inside, pressed);
}

}  // namespace

bool MakePadPictures(BuildContext& context, PictureSet& pictures) {
    const std::filesystem::path file = context.assets / "screens" / "gamepad.pad";
    KeyValueSource source;
    if (!ReadKeyValueSource(context, file, source)) return false;
    std::vector<std::string> known = LetteringStyleFields();
    known.push_back("sheet");
    known.push_back("wordSize");
    bool ok = true;
    for (const auto& [name, value] : source.fields) {
        if (IsPictureName(name) || std::find(known.begin(), known.end(), name) != known.end()) continue;
        context.Error(file, value.line, "unknown field '" + name + "' (a picture is named like gfx/name.png)");
        ok = false;
    }
    const auto letters = ReadLetteringStyle(context, source);
    const auto wordSize = RequireInt(context, source, "wordSize", 6, 64);
    const auto sheet = source.fields.find("sheet");
    if (sheet == source.fields.end()) {
        context.Error(file, source.lastLine, "missing field 'sheet'");
        ok = false;
    }
    if (!ok || !letters || !wordSize) return false;
    LetteringStyle words = *letters;
    words.size = *wordSize;

    Letterer letterer(context);
    for (const auto& [name, value] : source.fields) {
        if (!IsPictureName(name)) continue;
        const std::vector<std::string> parts = SplitWords(value.text);
        std::optional<PixelImage> image;
        if (parts.size() >= 2 && parts[0] == "button" && parts[1].size() == 1) {
            image = DrawButton(context, letterer, *letters, words, parts, source, value.line);
            if (!image) ok = false;
        } else if (parts.size() == 2 && parts[0] == "dpad") {
            image = DrawPad(*letters, parts[1]);
            if (!image) {
                context.Error(file, value.line, "the d-pad's arm is up, down, left or right, not '" + parts[1] + "'");
                ok = false;
            }
        } else {
            context.Error(file, value.line, "'" + value.text + "' is neither 'button LETTER [WORD...]' nor 'dpad ARM'");
            ok = false;
        }
        if (!image) continue;
        if (pictures.count(name) != 0) {
            context.Error(file, value.line, name + " is made twice");
            ok = false;
            continue;
        }
        pictures[name] = ScreenPicture{sheet->second.text, std::move(*image)};
    }
    return ok;
}
