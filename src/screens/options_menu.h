// options_menu.h - the options screen with its floating bubbles, the nine items and
// the control set-up.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/options.h"
#include "platform/graphics.h"

// One picture rising and swaying behind the menu.
struct Bubble {
    std::int32_t x = 0;      // pixels; the centre of the sway
    std::int32_t kind = 0;   // 0 .. 99: picks the picture and its weight
    float y = 0.0f;          // pixels
    float amplitude = 0.0f;  // pixels of sway to each side
    float swayRate = 0.0f;   // radians per frame
    float rise = 0.0f;       // pixels per frame
};

inline constexpr int BubbleCount = 20;

// The screen's state, set up by EnterOptionsMenu; tests look at it.
extern OptionsRecord
    WorkingOptions;  // the values being edited; Options is untouched until the exit item
extern std::int32_t
    OptionsChoice;       // highlighted line: 0 .. 8 in the menu, 0 .. 6 in the control set-up
extern bool ControlsOn;  // the control set-up is shown or being slid to
extern std::int32_t SlideClock;              // frames since Enter on the Controls item
extern bool AwaitingKey;                     // the control set-up waits for the key to bind
extern std::int32_t SongTestNumber;          // 0 .. 7, index into SongTestList
extern std::int32_t SoundTestNumber;         // 0 .. 20, index into SoundTestList
extern float SwayPhase;                      // radians; drives the title's sway and tilt
extern std::vector<Bubble> Bubbles;          // exactly BubbleCount while the screen is up
extern std::vector<Texture> BubblePictures;  // this screen's own copies, released on leaving
extern std::int32_t BubbleClock;             // +1 after each drawing of the bubbles

extern const std::array<const char*, 8> SongTestList;
extern const std::array<const char*, 21> SoundTestList;

// A bubble back at the bottom edge with a new kind, x, rise, sway and amplitude,
// drawn from the game's one random generator in that order.
void ResetBubble(Bubble& bubble);

// Called by EnterMode(ModeOptions): copies Options into the working values and
// loads the screen's pictures.
void EnterOptionsMenu();

// Called by LeaveMode(ModeOptions): releases the screen's pictures.
void LeaveOptionsMenu();

// One frame of the options screen; false when the player has left it (through the
// exit item, which saves "options.cfg", or with Escape or Q, which keep nothing).
bool OptionsMenu();
