// text.h - lettering from letter images: the letter font with its typewriter reveal,
// numbers from the digit pictures, words from the key-label pictures, and the
// decorated frame of the full-screen text pages.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/graphics.h"

// The milliseconds per character that makes DrawText draw its whole string at once.
inline constexpr std::int32_t SHOW_ALL = 100000000;

// Set by every DrawText call: false when the reveal cut the string short. Story
// pages poll it to know when a line is complete.
extern bool TextFullyShown;

// How far a space moves DrawText on: the width of the capital K (0 until the font
// is loaded).
extern std::int32_t SpaceWidth;

// Loads the letter font from "font/"; called by the first frame of the save-slot
// screen, and further calls do nothing until ReleaseFont. A picture that cannot be
// loaded leaves its character undrawn and 0 pixels wide.
void LoadFont();

// Called by ShutDown at exit: releases the letter font.
void ReleaseFont();

// The letter font's picture of a character; a null texture for one it lacks.
const Texture& LetterGlyph(char c);

// Draws text with its top-left at (x, y) in the current tint, revealing
// trunc(elapsed / msPerChar) characters (all of them when msPerChar is SHOW_ALL or
// elapsed is negative); skipped characters count toward the reveal. Characters the
// font lacks are skipped without moving on. Returns the x after the last glyph.
std::int32_t DrawText(std::string_view text, std::int32_t x, std::int32_t y, std::int32_t msPerChar,
                      std::int32_t elapsed);

// DrawText on a dark translucent backing just behind the glyphs, for text over
// busy pictures. The backing of a character is laid in the call that first reveals
// it (elapsed, with elapsed - 1 showing one less), so a line redrawn over itself
// call after call keeps one even layer of it; SHOW_ALL lays the whole backing.
std::int32_t DrawTextOnBacking(std::string_view text, std::int32_t x, std::int32_t y, std::int32_t msPerChar,
                               std::int32_t elapsed);

// The decimal digits of value from the pictures "gfx/0.png" .. "gfx/9.png", left to
// right from x, each moving on by its width + 1. A negative value draws nothing.
void DrawNumber(std::int32_t value, std::int32_t x, std::int32_t y);

// Words from the key-label pictures (letters in either case, apostrophe, full stop,
// hyphen; a space moves on by the K key's picture), each picture scaled but moving
// on by its unscaled width + 1. Other characters are skipped without moving on.
void DrawKeyText(std::string_view text, std::int32_t x, std::int32_t y, float scale);

// The x that centres DrawKeyText's text at scale 1 on the screen; 320 for "".
std::int32_t KeyTextCentreX(std::string_view text);

// The key-label lettering with digits, for labels that carry numbers ("1-2",
// "SDL2"): DrawKeyText's pictures at scale 1, and for a digit the picture DrawNumber
// draws (the digit key's own). Returns the x after the last picture.
std::int32_t DrawLabel(std::string_view text, std::int32_t x, std::int32_t y);
// How far DrawLabel moves on over the text.
std::int32_t LabelWidth(std::string_view text);

// Load or release the four pictures of the page frame; loading again first
// releases what is loaded.
void LoadBoxImages();
void ReleaseBoxImages();
bool BoxImagesLoaded();

// The page frame without the hero: the sign, four corners and the side pieces, as
// the save-slot screen shows it. Needs LoadBoxImages.
void DrawPageFrame();

// The page frame with the hero standing at its foot, for the story pages and the
// tutorial. Needs LoadBoxImages.
void DrawStoryFrame();
