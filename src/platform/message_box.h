// message_box.h - message boxes drawn in the game's own window, for where the system's
// box cannot open (no message system, no X core fonts). The game supplies the
// painter, so that the box is drawn with its own lettering and frame; the platform
// shows it, waits for the answer and puts the picture back.
#pragma once

#include <string>

// Draws a box with its caption, its text and an OK prompt into the back buffer.
// Returns false when it could not draw the text (its pictures are missing).
using BoxPainter = bool (*)(const std::string& caption, const std::string& text);

// Registered by the game at start; null (the default) draws no boxes in the window.
void SetBoxPainter(BoxPainter painter);

// Draws the box over the picture and presents it, calls wait, which returns once the
// player has answered, then puts back the picture and the tint exactly as they were
// and presents the picture again. False, with nothing drawn and no wait, when no
// painter is registered, no graphics device exists or the painter could not draw.
bool ShowBoxInWindow(const std::string& caption, const std::string& text, void (*wait)());
