// screen_text.cpp - the lettered pictures: every assets/screens/*.lettering file
// (words, labels, key names, digits) and the letter font of font.style.
//
// A .lettering file holds the style fields of screen_lettering.h, "sheet" (the
// contact sheet it goes on), an optional "width" (each picture centred in exactly
// that width) and one line per picture: "gfx/name.png = the text". All pictures of
// a file share their rows, so that words drawn at the same y share a baseline.
#include <algorithm>

#include "pictures/screen_lettering.h"
#include "pictures/screen_pictures.h"

namespace {

// Splits the keys of a .lettering file in two: a key with a slash that ends in ".png" is a
// picture, and every other key must be a known setting. "gfx/start.png" passes; "start.png" has no
// folder, so it is reported as an unknown field. The size test must stay ahead of compare, because
// size() - 4 would wrap round for a shorter name.
bool IsPictureName(const std::string& name) {
    return name.find('/') != std::string::npos && name.size() > 4 &&
           name.compare(name.size() - 4, 4, ".png") == 0;
}

// Sets sheet only when it returns true. A missing field has no line of its own, so that error is
// given the source's last line.
bool ReadSheet(BuildContext& context, const KeyValueSource& source, std::string& sheet) {
    auto it = source.fields.find("sheet");
    if (it == source.fields.end()) {
        context.Error(source.file, source.lastLine, "missing field 'sheet'");
        return false;
    }
    for (const char* known : {SheetFont, SheetKeys, SheetHud, SheetMenus, SheetStory})
        if (it->second.text == known) {
            sheet = known;
            return true;
        }
    context.Error(source.file, it->second.line, "unknown sheet '" + it->second.text + "'");
    return false;
}

// Works in two passes: every picture is rendered into made, and only then are all of them cut to
// common rows and moved into pictures. After any error nothing of this file reaches pictures.
bool MakeLetteringFile(BuildContext& context, Letterer& letterer, const std::filesystem::path& file,
                       PictureSet& pictures) {
    KeyValueSource source;
    if (!ReadKeyValueSource(context, file, source)) return false;
    std::vector<std::string> known = LetteringStyleFields();
    known.push_back("sheet");
    known.push_back("width");
    bool ok = true;
    for (const auto& [name, value] : source.fields) {
        if (IsPictureName(name) || std::find(known.begin(), known.end(), name) != known.end())
            continue;
        context.Error(file, value.line,
                      "unknown field '" + name + "' (a picture is named like gfx/name.png)");
        ok = false;
    }
    std::string sheet;
    // The call stands left of && so that it runs even when ok is already false; one build then
    // reports as many errors of the file as it can.
    ok = ReadSheet(context, source, sheet) && ok;
    auto style = ReadLetteringStyle(context, source);
    // 0 means that no width was asked for. The field itself must be at least 1, so the two cannot
    // be confused.
    int width = 0;
    if (source.fields.count("width") != 0) {
        auto w = RequireInt(context, source, "width", 1, 640);
        ok = w.has_value() && ok;
        width = w.value_or(0);
    }
    if (!ok || !style) return false;

    std::map<std::string, PixelImage> made;
    std::vector<const PixelImage*> all;
    for (const auto& [name, value] : source.fields) {
        if (!IsPictureName(name)) continue;
        auto image = letterer.Render(*style, value.text, file, value.line);
        if (!image) {
            ok = false;
            continue;
        }
        // Checked before the padding, which can only add columns. With a width of 100, a text 100
        // pixels wide fits and one of 101 is an error.
        if (width > 0 && image->width > width) {
            context.Error(file, value.line,
                          "'" + value.text + "' is " + std::to_string(image->width) +
                              " pixels wide, more than " + std::to_string(width));
            ok = false;
            continue;
        }
        // pictures also holds what the earlier files made, so this finds a name that two
        // .lettering files share.
        if (pictures.count(name) != 0) {
            context.Error(file, value.line, name + " is made twice");
            ok = false;
            continue;
        }
        // The pointer stays good while made grows, because a std::map does not move its elements.
        // A vector in its place could leave all pointing at freed memory.
        all.push_back(&made.emplace(name, std::move(*image)).first->second);
    }
    if (!ok) return false;
    // One pair of rows for the whole file. Cutting each picture to its own ink would lift a word
    // without tall letters off the shared baseline.
    const auto [top, bottom] = InkRows(all);
    for (auto& [name, image] : made) {
        PixelImage cropped = CropRows(image, top, bottom);
        if (width > 0) cropped = PadToWidth(cropped, width);
        pictures[name] = ScreenPicture{sheet, std::move(cropped)};
    }
    return true;
}

// The letter font's characters and their files.
struct Glyph {
    // The character to draw, as a string because Render takes a text; path is the picture's name
    // in the set.
    std::string text;
    std::string path;
};

std::vector<Glyph> LetterFontGlyphs() {
    std::vector<Glyph> glyphs;
    for (char c = 'A'; c <= 'Z'; ++c)
        glyphs.push_back({std::string(1, c), std::string("font/") + c + ".png"});
    // The small letters have a folder of their own and are filed under the capital's name: 'q'
    // becomes "font/lcase/Q.png". The sum is an int, so it is cast back to char before it joins
    // the string.
    for (char c = 'a'; c <= 'z'; ++c)
        glyphs.push_back({std::string(1, c),
                          std::string("font/lcase/") + static_cast<char>(c - 'a' + 'A') + ".png"});
    for (char c = '0'; c <= '9'; ++c)
        glyphs.push_back({std::string(1, c), std::string("font/") + c + ".png"});
    glyphs.push_back({".", "font/period.png"});
    glyphs.push_back({"?", "font/question.png"});
    glyphs.push_back({":", "font/colon.png"});
    return glyphs;
}

// The marks that only the message boxes drawn in the game window use (paths, file
// names and punctuation), on the letters' baseline.
std::vector<Glyph> MarkGlyphs() {
    // The first of each pair is the text drawn, the second the file's name without folder and
    // ending, since a mark such as "/" cannot itself be part of a file name.
    const std::pair<const char*, const char*> marks[] = {
        {"!", "exclamation"}, {",", "comma"},     {"-", "hyphen"},    {"/", "slash"},    {"\\", "backslash"},
        {"'", "apostrophe"},  {"\"", "quote"},    {"(", "lparen"},    {")", "rparen"},   {"_", "underscore"},
        {"+", "plus"},        {"=", "equals"},    {"%", "percent"},   {";", "semicolon"}, {"[", "lbracket"},
        {"]", "rbracket"},    {"#", "hash"},      {"&", "ampersand"}, {"*", "asterisk"}, {"<", "less"},
        {">", "greater"},     {"@", "at"},        {"~", "tilde"},
    };
    std::vector<Glyph> glyphs;
    for (const auto& [text, name] : marks) glyphs.push_back({text, std::string("font/marks/") + name + ".png"});
    return glyphs;
}

// The game advances a space, and name entry a typed space, by the K's width.
constexpr int KGlyphWidth = 18;

}  // namespace

// One Letterer serves all the files. A failed file does not stop the loop, so the errors of the
// later ones are reported in the same build, and the result is false if any file failed.
bool MakeLettering(BuildContext& context, PictureSet& pictures) {
    Letterer letterer(context);
    bool ok = true;
    for (const auto& file : context.Sources("screens", ".lettering"))
        ok = MakeLetteringFile(context, letterer, file, pictures) && ok;
    return ok;
}

// The order matters here: the letters are rendered, their rows measured and the K checked before
// the marks are added. Nothing is put into pictures until all of them have been rendered.
bool MakeLetterFont(BuildContext& context, PictureSet& pictures) {
    const std::filesystem::path file = context.assets / "screens" / "font.style";
    KeyValueSource source;
    if (!ReadKeyValueSource(context, file, source)) return false;
    RejectUnknownFields(context, source, LetteringStyleFields());
    auto style = ReadLetteringStyle(context, source);
    if (!style) return false;

    Letterer letterer(context);
    std::vector<std::pair<std::string, PixelImage>> made;
    for (const Glyph& glyph : LetterFontGlyphs()) {
        // The text comes from the table above and not from a line of the style file, so the line
        // is given as 0.
        auto image = letterer.Render(*style, glyph.text, file, 0);
        if (!image) return false;
        made.emplace_back(glyph.path, std::move(*image));
    }
    // These pointers hold only until made grows, as adding the marks can move its elements.
    // InkRows has to be finished with them before that.
    std::vector<const PixelImage*> all;
    for (const auto& [path, image] : made)
        all.push_back(&image);
    // Measured on the letters alone, so that a tall bracket or a low underscore cannot change the
    // height of the font.
    const auto [top, bottom] = InkRows(all);
    for (const auto& [path, image] : made) {
        // The width follows from the style's size and outline, while KGlyphWidth is fixed. A K of
        // 17 or 19 pixels therefore stops the build instead of changing the spacing of words.
        if (path == "font/K.png" && image.width != KGlyphWidth) {
            context.Error(file, 0,
                          "the K glyph is " + std::to_string(image.width) +
                              " pixels wide; words are spaced by it and it must be " +
                              std::to_string(KGlyphWidth) + ": change size or outline");
            return false;
        }
    }
    // The marks are cut to the letters' rows, so that they share their baseline.
    for (const Glyph& glyph : MarkGlyphs()) {
        auto image = letterer.Render(*style, glyph.text, file, 0);
        if (!image) return false;
        made.emplace_back(glyph.path, std::move(*image));
    }
    for (auto& [path, image] : made)
        pictures[path] = ScreenPicture{SheetFont, CropRows(image, top, bottom)};
    return true;
}
