// sdl_window.h - what the SDL window and graphics backends share. Platform-internal.
#pragma once

struct SDL_Window;

// The game window, or null before CreateMainWindow.
SDL_Window* GameWindow();

// Called by the event pump when SDL reports that presenting was lost;
// deviceLost is true when the whole renderer must be re-created.
void NoteRenderReset(bool deviceLost);

// Called by the event pump when the window was exposed, resized or changed form:
// the next present repaints the whole window, bars included.
void NoteWindowChanged();

// How frames reach the window. Automatic takes an SDL renderer where a graphics card
// draws and the window's own surface where drawing would be done in software (Mesa's
// llvmpipe, SDL's software renderer); benchmarks choose one to compare them.
enum class PresentPath { Automatic, Renderer, WindowSurface };

// Takes effect at the next InitGraphics.
void ChoosePresentPath(PresentPath path);

// The path InitGraphics took: Renderer or WindowSurface (Automatic before it ran).
PresentPath PresentPathInUse();
