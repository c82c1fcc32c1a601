// window_sdl.cpp - the game window on SDL: creation with its icon and size, its two
// forms, the mouse cursor, the event pump that feeds the keyboard (from the keys and
// the gamepads), message boxes (the system's, or one drawn in the window) and the
// debug log.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/gamepad.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/message_box.h"
#include "platform/picture_layout.h"
#include "platform/sdl_window.h"
#include "platform/window.h"

namespace {

constexpr const char* WindowTitle = "The Zidiziriva of Zindle";
// A framed window may not be made smaller than this.
constexpr int MinimumWidth = 320, MinimumHeight = 240;

SDL_Window* window = nullptr;
bool fullScreen = false;
WindowSize framedSize;  // the framed window's size, kept while full screen
int framedX = SDL_WINDOWPOS_CENTERED, framedY = SDL_WINDOWPOS_CENTERED;
bool framedResized = false;  // the player changed framedSize
bool cursorWanted = true;    // the game's wish, ShowMouseCursor
bool pointerOverPicture = false;
bool boxOpen = false;  // a box of our own waits for its answer
SDL_Scancode enterOfToggle = SDL_SCANCODE_UNKNOWN;  // the Enter of an Alt+Enter, held

// The cursor hides in full screen and over the picture, and shows over the bars
// (and anywhere while a box of our own waits for a click).
void UpdateCursor() {
    const bool show = boxOpen || (cursorWanted && !fullScreen && !pointerOverPicture);
    if ((SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE) != show) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void NotePointer(int x, int y) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const PictureRect p = FitPicture(w, h);
    pointerOverPicture = x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height;
    UpdateCursor();
}

void NotePointer() {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    if (SDL_GetMouseFocus() == window) NotePointer(x, y);
}

// The size the framed window opens at: the one the player left it at when it still
// fits the desktop, else the largest whole multiple that fits comfortably.
WindowSize OpeningSize(WindowSize remembered) {
    SDL_Rect usable{0, 0, ScreenWidth, ScreenHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {ScreenWidth, ScreenHeight};
    if (remembered.width >= MinimumWidth && remembered.height >= MinimumHeight && remembered.width <= usable.w &&
        remembered.height <= usable.h) {
        return remembered;
    }
    const int scale = OpeningScale(usable.w, usable.h);
    return {ScreenWidth * scale, ScreenHeight * scale};
}

// A new size of the window: the whole window is painted again, and a size the player
// gave the framed window is kept.
void NoteResize(const SDL_WindowEvent& e) {
    NoteWindowChanged();
    NotePointer();
    if (fullScreen || (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0) return;
    const WindowSize now{e.data1, e.data2};
    framedResized = framedResized || !(now == framedSize);
    framedSize = now;
}

bool IsEnter(SDL_Scancode code) { return code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER; }

// The keys that answer a box of our own, as they answer the system's.
bool AnswersBox(SDL_Scancode code) {
    return IsEnter(code) || code == SDL_SCANCODE_SPACE || code == SDL_SCANCODE_ESCAPE;
}

// Waits until the player answers the box in the window: a press and release of
// Enter, Space or Escape, of a gamepad's A, B or Start, or a click. Nothing of it
// reaches the game; a key held before the box was drawn is still let go. A quit ends
// the wait and stays queued.
void WaitForBoxAnswer() {
    boxOpen = true;
    UpdateCursor();
    SDL_Scancode pressed = SDL_SCANCODE_UNKNOWN;
    bool clicked = false, answered = false, quit = false;
    // A button held as the box came up answers only once it is let go and pressed again.
    bool padHeld = GamepadAnswerHeld(), padPressed = false;
    while (!answered && !quit) {
        const bool padNow = GamepadAnswerHeld();
        padPressed = padPressed || (padNow && !padHeld);
        answered = padPressed && !padNow;
        padHeld = padNow;
        SDL_Event e;
        // The gamepads are read between events: a short wait, so no press is missed.
        if (answered || SDL_WaitEventTimeout(&e, 20) == 0) continue;
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat == 0 && AnswersBox(e.key.keysym.scancode)) pressed = e.key.keysym.scancode;
                break;
            case SDL_KEYUP:
                if (e.key.keysym.scancode == pressed) {
                    answered = true;
                } else {
                    KeyboardEvent(KeyCodeFromScancode(e.key.keysym.scancode), false);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                clicked = clicked || e.button.button == SDL_BUTTON_LEFT;
                break;
            case SDL_MOUSEBUTTONUP:
                answered = clicked && e.button.button == SDL_BUTTON_LEFT;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) NoteResize(e.window);
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    NoteWindowChanged();
                    PresentBackBuffer();
                }
                break;
            default:
                break;
        }
    }
    if (quit) {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }
    boxOpen = false;
    UpdateCursor();
}

bool IsFocusEvent(const SDL_Event& e) {
    return e.type == SDL_WINDOWEVENT &&
           (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST);
}

}  // namespace

SDL_Window* GameWindow() { return window; }

bool CreateMainWindow(bool full, WindowSize framed) {
    // The game pauses and minimises itself when it loses the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
        return false;
    }
    fullScreen = full;
    framedSize = OpeningSize(framed);
    framedX = framedY = SDL_WINDOWPOS_CENTERED;
    framedResized = false;
    int x = SDL_WINDOWPOS_UNDEFINED, y = SDL_WINDOWPOS_UNDEFINED;
    int w = framedSize.width, h = framedSize.height;
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    SDL_DisplayMode desktop;
    if (full) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        // Sized to the desktop as well, so it covers the screen even where no
        // window manager carries out the full-screen request.
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            x = y = 0;
            w = desktop.w;
            h = desktop.h;
        }
    }
    // Made for GL from the start, so that a GL renderer need not re-create it.
    window = SDL_CreateWindow(WindowTitle, x, y, w, h, flags | SDL_WINDOW_OPENGL);
    if (window == nullptr) window = SDL_CreateWindow(WindowTitle, x, y, w, h, flags);
    if (window == nullptr) {
        std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window, MinimumWidth, MinimumHeight);
    SDL_DisableScreenSaver();
    cursorWanted = true;
    pointerOverPicture = false;
    UpdateCursor();
    return true;
}

void SetWindowIcon(const std::string& path) {
    if (window == nullptr) return;
    SDL_Surface* icon = IMG_Load(path.c_str());
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// The window goes before the video subsystem that owns it. Clearing the pointer makes GameWindow
// report null again, and a null window is accepted here.
void DestroyMainWindow() {
    if (window != nullptr) SDL_DestroyWindow(window);
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Quit();
}

void OpenGamepads(const std::string& mappingFile) { InitGamepads(mappingFile); }

WindowEvent PollWindowEvent() {
    PumpGamepads();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                return WindowEvent::Quit;
            case SDL_KEYDOWN:
                if (IsEnter(e.key.keysym.scancode) && (e.key.keysym.mod & KMOD_ALT) != 0) {
                    if (e.key.repeat != 0) break;
                    enterOfToggle = e.key.keysym.scancode;
                    return WindowEvent::ToggleFullScreen;
                }
                if (e.key.repeat == 0) KeyboardEvent(KeyCodeFromScancode(e.key.keysym.scancode), true);
                break;
            case SDL_KEYUP:
                if (e.key.keysym.scancode == enterOfToggle) {
                    enterOfToggle = SDL_SCANCODE_UNKNOWN;
                    break;
                }
                KeyboardEvent(KeyCodeFromScancode(e.key.keysym.scancode), false);
                break;
            case SDL_MOUSEMOTION:
                NotePointer(e.motion.x, e.motion.y);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_EXPOSED:
                        NoteWindowChanged();
                        return WindowEvent::Paint;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        NoteResize(e.window);
                        return WindowEvent::Resized;
                    case SDL_WINDOWEVENT_LEAVE:
                        pointerOverPicture = false;
                        UpdateCursor();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        KeyboardFocus(true);
                        return WindowEvent::Activated;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        KeyboardFocus(false);
                        return WindowEvent::Deactivated;
                    default: break;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
                NoteRenderReset(false);
                return WindowEvent::RenderReset;
            case SDL_RENDER_DEVICE_RESET:
                NoteRenderReset(true);
                return WindowEvent::RenderReset;
            default:
                break;
        }
    }
    return WindowEvent::None;
}

void SetWindowFullScreen(bool full) {
    if (window == nullptr || full == fullScreen) return;
    if (full) {
        SDL_GetWindowPosition(window, &framedX, &framedY);
        fullScreen = true;
        SDL_SetWindowBordered(window, SDL_FALSE);
        // Laid over the screen first, so that it covers it even where no window
        // manager carries out the full-screen request.
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &bounds) == 0) {
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        fullScreen = false;
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, SDL_TRUE);
        // Without a window manager nothing else gives the framed size back.
        SDL_SetWindowSize(window, framedSize.width, framedSize.height);
        SDL_SetWindowPosition(window, framedX, framedY);
    }
    NoteWindowChanged();
    NotePointer();
    UpdateCursor();
}

WindowSize FramedWindowSize() { return framedSize; }

bool FramedWindowResized() { return framedResized; }

void MinimiseWindow() {
    if (window != nullptr) SDL_MinimizeWindow(window);
}

void ShowMouseCursor(bool show) {
    cursorWanted = show;
    UpdateCursor();
}

void ShowMessageBox(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), window) != 0) {
        if (window != nullptr) ShowBoxInWindow(caption, text, WaitForBoxAnswer);
        return;
    }
    // Our own box taking the focus is not the player leaving the game: drop the
    // focus changes it caused and keep every other event.
    SDL_PumpEvents();
    std::vector<SDL_Event> kept;
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 1) {
        if (!IsFocusEvent(e)) kept.push_back(e);
    }
    for (SDL_Event& k : kept) SDL_PushEvent(&k);
}

void DebugTrace(const std::string& line) {
    // The line is passed as an argument, so a percent sign in it is not read as a format.
    SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "%s", line.c_str());
}
