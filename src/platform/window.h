// window.h - the game's one window, its events, message boxes and the debug log.
// The SDL backend opens a real window; the headless backend has none and takes
// its events from the caller.
#pragma once

#include <string>

enum class WindowEvent {
    None,              // no event waiting
    Quit,              // the window was closed, or the process was asked to end
    Paint,             // the window must show its picture again (exposed)
    Resized,           // the client area changed size
    Activated,         // the window gained the keyboard focus
    Deactivated,       // the window lost the keyboard focus
    RenderReset,       // what presents the picture was lost and must be re-created
    ToggleFullScreen,  // the player pressed Alt+Enter
};

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// Opens the window titled "The Zidiziriva of Zindle": a resizable framed window, or
// a borderless window over the desktop. The framed window opens at framed when that
// is given and fits the desktop, otherwise at the largest whole multiple of 640 x 480
// that fits the desktop comfortably. False on failure.
bool CreateMainWindow(bool fullScreen, WindowSize framed = {});

// Gives the window the picture at path as its icon, which the desktop shows in its
// task list; the window keeps the desktop's own icon when the picture cannot be read.
void SetWindowIcon(const std::string& path);

// Closes the window; called last in the exit sequence.
void DestroyMainWindow();

// Takes the next window event, or None when none waits. Key events never come out
// here: they go straight to the keyboard (keyboard.h), all but Alt+Enter; so do the
// gamepads' controls, read on every call (gamepad.h).
WindowEvent PollWindowEvent();

// Called once the window exists: the gamepads play as the keyboard from now on, with
// the player's own mappings from mappingFile when it exists. The headless window
// opens none (tests that play with a gamepad open it themselves).
void OpenGamepads(const std::string& mappingFile);

// Switches the window between its two forms; the framed window comes back at the
// size and place it had.
void SetWindowFullScreen(bool fullScreen);

// The framed window's size: the size it opened at, or the one the player gave it.
WindowSize FramedWindowSize();

// True once the player has changed the framed window's size.
bool FramedWindowResized();

// Full-screen form: minimises the window when it loses the focus.
void MinimiseWindow();

// Shows or hides the mouse cursor over the window. Even when shown, it stays hidden
// over the game's picture in the framed window; it shows over the bars around it.
void ShowMouseCursor(bool show);

// Shows a modal box with an OK button (parented to the game window when it exists)
// and copies it to stderr, so that a box never blocks a test silently. Where the
// system's box cannot open, the box is drawn in the game window (message_box.h).
void ShowMessageBox(const std::string& caption, const std::string& text);

// One line of the diagnostic trace; goes to the debug log, which is off by default.
void DebugTrace(const std::string& line);
