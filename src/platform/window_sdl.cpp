// window_sdl.cpp - the game window on SDL: creation with its icon, the event pump
// that feeds the keyboard, message boxes and the debug log.
#include <SDL.h>

#include <cstdio>
#include <vector>

#include "platform/keyboard.h"
#include "platform/sdl_window.h"
#include "platform/window.h"

namespace {

// Keeps the one SDL window pointer that ties these functions together: creation sets it once the
// video and event subsystems are up, and destruction clears it before shutting SDL down. Between
// the two, the caller polls repeatedly. Each poll drains the SDL queue, passing keys straight to
// the keyboard, until it meets an event the game itself must handle. Message boxes work on the
// same queue, so they tidy up the focus changes they cause before polling resumes.
SDL_Window* window = nullptr;

// The window icon, 16 x 16: a tower with a lit window and a red heart above it.
constexpr const char* IconArt[16] = {
    "......rr.rr.....",
    ".....rrrrrrr....",
    ".....rrrrrrr....",
    "......rrrrr.....",
    ".......rrr......",
    "....g.g.g.g.....",
    "....ggggggg.....",
    ".....wwwww......",
    ".....wwyww......",
    ".....wwyww......",
    ".....wwwww......",
    ".....wwwww......",
    "....wwwwwww.....",
    "....ww.d.ww.....",
    "...wwwwdwwww....",
    "..ggggggggggg...",
};

// Colours are ARGB with the alpha in the top byte, so '.' falls to the default and becomes fully
// transparent.
std::uint32_t IconColour(char c) {
    switch (c) {
        case 'r': return 0xFFE0203C;
        case 'g': return 0xFF6E7A8A;
        case 'w': return 0xFFB8B0A0;
        case 'y': return 0xFFFFD040;
        case 'd': return 0xFF403020;
        default: return 0x00000000;
    }
}

// Doubles the 16 x 16 art to 32 x 32 by halving both coordinates: the pixel at x 13, y 5 reads
// IconArt[2][6], an 'r'. If the surface cannot be made, the window simply goes without an icon.
void SetWindowIcon() {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    SDL_LockSurface(icon);
    for (int y = 0; y < 32; ++y) {
        // The pitch counts bytes and may include padding, so the row is found on a byte pointer
        // before the cast to 32-bit pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(icon->pixels) + y * icon->pitch);
        for (int x = 0; x < 32; ++x) row[x] = IconColour(IconArt[y / 2][x / 2]);
    }
    SDL_UnlockSurface(icon);
    SDL_SetWindowIcon(window, icon);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(icon);
}

bool IsFocusEvent(const SDL_Event& e) {
    return e.type == SDL_WINDOWEVENT &&
           (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST);
}

}  // namespace

SDL_Window* GameWindow() { return window; }

bool CreateMainWindow(bool fullScreen) {
    // The game pauses and minimises itself when it loses the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL reads this hint when a texture is created, so it must be set before any picture is
    // loaded.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
        return false;
    }
    int x = SDL_WINDOWPOS_UNDEFINED, y = SDL_WINDOWPOS_UNDEFINED, w = 640, h = 480;
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    SDL_DisplayMode desktop;
    if (fullScreen) {
        flags = SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        // Sized to the desktop as well, so it covers the screen even where no
        // window manager carries out the full-screen request.
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            x = y = 0;
            w = desktop.w;
            h = desktop.h;
        }
    }
    window = SDL_CreateWindow("The Zidiziriva of Zindle", x, y, w, h, flags);
    if (window == nullptr) {
        std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
        return false;
    }
    SetWindowIcon();
    SDL_DisableScreenSaver();
    return true;
}

// The window goes before the video subsystem that owns it. Clearing the pointer makes GameWindow
// report null again, and a null window is accepted here.
void DestroyMainWindow() {
    if (window != nullptr) SDL_DestroyWindow(window);
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Quit();
}

// Returns at the first event the game must see; later ones stay queued for the next call.
WindowEvent PollWindowEvent() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                return WindowEvent::Quit;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat of a held key is dropped, so the keyboard sees one press and one
                // release.
                if (e.key.repeat == 0) KeyboardEvent(KeyCodeFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_EXPOSED: return WindowEvent::Paint;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: return WindowEvent::Resized;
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

void MinimiseWindow() {
    if (window != nullptr) SDL_MinimizeWindow(window);
}

void ShowMouseCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void ShowMessageBox(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), window);
    // Our own box taking the focus is not the player leaving the game: drop the
    // focus changes it caused and keep every other event.
    SDL_PumpEvents();
    // Events are collected first and pushed back after the loop; pushing them inside it would make
    // the loop fetch them again without end.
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
