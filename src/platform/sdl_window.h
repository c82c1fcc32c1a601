// sdl_window.h - what the SDL graphics backend needs of the SDL window backend.
// Platform-internal.
#pragma once

struct SDL_Window;

// The game window, or null before CreateMainWindow.
SDL_Window* GameWindow();

// Called by the event pump when SDL reports that presenting was lost;
// deviceLost is true when the whole renderer must be re-created.
void NoteRenderReset(bool deviceLost);
