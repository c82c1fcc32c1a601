// screen_pictures.h - the screens' pictures as they are made, before they are
// written: each under its path in the game tree, with the contact sheet it goes on.
// The makers run in order (lettering, font, pixel art, scenes) and later ones may
// compose what earlier ones made.
#pragma once

#include <map>
#include <string>

#include "builder.h"
#include "image_file.h"

// The contact sheets, one per group of pictures.
inline constexpr const char* SheetFont = "font";
inline constexpr const char* SheetKeys = "keys";
inline constexpr const char* SheetHud = "hud";
inline constexpr const char* SheetMenus = "menus";
inline constexpr const char* SheetStory = "story";

struct ScreenPicture {
    std::string sheet;
    PixelImage image;
};

// By path in the game tree ("gfx/title.jpg"); the extension decides the format.
using PictureSet = std::map<std::string, ScreenPicture>;

// assets/screens/*.lettering: words and labels rendered from a font.
bool MakeLettering(BuildContext& context, PictureSet& pictures);

// assets/screens/gamepad.pad: the gamepad's buttons and d-pad beside the key
// pictures, in their colours.
bool MakePadPictures(BuildContext& context, PictureSet& pictures);

// assets/screens/font.style: the 65 glyphs of the letter font under font/, and the
// marks of the message boxes under font/marks/.
bool MakeLetterFont(BuildContext& context, PictureSet& pictures);

// assets/screens/*.art: small pixel-art pictures.
bool MakePixelArt(BuildContext& context, PictureSet& pictures);

// assets/screens/*.copies: sprites of play shown on the screens, copied from what the
// sprites stage wrote into the game tree, mirrored where the screen needs it.
bool MakeSpriteCopies(BuildContext& context, PictureSet& pictures);

// Drawn by code from assets/screens/*.scene parameters: the title scene and its
// backdrop, the logo, the page frame, bubbles, HUD pieces, story pictures.
bool MakeScenes(BuildContext& context, PictureSet& pictures);

// One PNG per sheet group into context.sheets, for review.
bool WriteContactSheets(BuildContext& context, const PictureSet& pictures);
