// window_size.h - the size the player gave the framed window, kept in "window.cfg"
// beside "options.cfg" so that the window opens at it the next time. The file is one
// line of text: the width and the height in pixels ("1280 960").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/window.h"

// The size a file's text gives: two whole numbers of 1 .. 16384 separated by spaces,
// and an optional line feed. Nothing for any other text.
std::optional<WindowSize> DecodeWindowSize(std::string_view text);

std::string EncodeWindowSize(WindowSize size);

// Called before the window is created: the size in "window.cfg", or {0, 0} when there
// is none (or it is damaged) and the window opens at its default size.
WindowSize LoadWindowSize();

// Called by the exit sequence when the player resized the framed window: replaces
// "window.cfg" atomically. A failure only says so on stderr.
void SaveWindowSize(WindowSize size);
