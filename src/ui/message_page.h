// message_page.h - the page a message box is drawn on in the game window where the
// system's box cannot open: the page frame, the caption, the text wrapped to the
// page in the letter font (with marks for paths and punctuation) and an OK prompt.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The marks the page draws beside the letter font, with their pictures under "font/".
struct MessageMark {
    char c;
    const char* file;
};
extern const MessageMark MessageMarks[23];

// The lines of text broken to at most width: at line feeds, then between words, and
// inside a word that is wider than a line by itself. A line's width is the sum of
// its characters' advances; spaces that end a line are dropped.
std::vector<std::string> WrapMessage(std::string_view text, float width,
                                     const std::function<float(char)>& advance);

// The box painter the game registers with the platform (message_box.h): draws the
// page over the whole back buffer. The letter font is loaded if it is not, and stays
// loaded; the page's other pictures are loaded for the drawing and released. False
// when the font's pictures are missing and no text could be drawn.
bool DrawMessagePage(const std::string& caption, const std::string& text);
