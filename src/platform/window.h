// window.h - the game's one window, its events, message boxes and the debug log.
// The SDL backend opens a real window; the headless backend has none and takes
// its events from the caller.
#pragma once

#include <string>

enum class WindowEvent {
    None,         // no event waiting
    Quit,         // the window was closed, or the process was asked to end
    Paint,        // the window must show its picture again (exposed)
    Resized,      // the client area changed size
    Activated,    // the window gained the keyboard focus
    Deactivated,  // the window lost the keyboard focus
    RenderReset,  // what presents the picture was lost and must be re-created
};

// Opens the window titled "The Zidiziriva of Zindle": a resizable framed window
// with a 640 x 480 client area, or a borderless window over the desktop. False on failure.
bool CreateMainWindow(bool fullScreen);

// Closes the window; called last in the exit sequence.
void DestroyMainWindow();

// Takes the next window event, or None when none waits. Key events never come out
// here: they go straight to the keyboard (keyboard.h).
WindowEvent PollWindowEvent();

// Full-screen form: minimises the window when it loses the focus.
void MinimiseWindow();

// Shows or hides the mouse cursor over the window.
void ShowMouseCursor(bool show);

// Shows a modal box with an OK button (parented to the game window when it exists)
// and copies it to stderr, so that a box never blocks a test silently.
void ShowMessageBox(const std::string& caption, const std::string& text);

// One line of the diagnostic trace; goes to the debug log, which is off by default.
void DebugTrace(const std::string& line);
