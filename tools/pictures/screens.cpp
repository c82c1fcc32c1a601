// screens.cpp - the screens' pictures: lettering, the letter font, pixel art and
// drawn scenes, made from assets/screens/ and written into the game tree (PNG, or
// JPEG for the ".jpg" names), with contact sheets on request.
#include "pictures/pictures.h"
#include "pictures/screen_canvas.h"
#include "pictures/screen_pictures.h"

namespace {

constexpr int JpegQuality = 92;

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

bool BuildScreens(BuildContext& context) {
    PictureSet pictures;
    // Each maker reports its own errors; the later ones compose what the earlier made.
    if (!MakeLettering(context, pictures) || !MakePadPictures(context, pictures) || !MakeLetterFont(context, pictures) ||
        !MakePixelArt(context, pictures) || !MakeSpriteCopies(context, pictures) ||
        !MakeScenes(context, pictures))
        return false;

    bool ok = true;
    for (const auto& [path, picture] : pictures) {
        const bool jpeg = EndsWith(path, ".jpg");
        if (!jpeg && !EndsWith(path, ".png")) {
            context.Error(context.assets / "screens", 0,
                          path + ": only .png and .jpg pictures are made here");
            ok = false;
            continue;
        }
        const std::vector<std::uint8_t> bytes =
            jpeg ? EncodeJpeg(picture.image, JpegQuality) : EncodePicture(picture.image, path);
        if (bytes.empty()) {
            context.Error(context.out / path, 0, "cannot encode the picture");
            ok = false;
            continue;
        }
        ok = context.WriteOutput(path, bytes) && ok;
    }
    if (ok && !context.sheets.empty()) ok = WriteContactSheets(context, pictures);
    return ok;
}
