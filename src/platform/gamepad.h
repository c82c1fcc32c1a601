// gamepad.h - game controllers played as the keyboard: SDL's game controller API
// (its mapping database, and a mapping file of the player's own) read on every pass
// of the event pump and turned into the keyboard's own presses and held keys, so the
// game never sees a gamepad. What each control presses is set by the screen in front.
#pragma once

#include <cstdint>
#include <string>

// The key code each control of every connected gamepad presses; 0 presses nothing.
struct GamepadKeys {
    int up = 0, down = 0, left = 0, right = 0;  // the d-pad, and the left stick's larger axis
    int south = 0;                              // A
    int east = 0;                               // B
    int west = 0;                               // X
    int north = 0;                              // Y
    int start = 0, back = 0;
    int other = 0;  // every other button: shoulders, triggers, stick clicks, guide, misc
    bool northNeedsHold = false;  // Y presses only once it has been held GamepadHoldMs

    bool operator==(const GamepadKeys&) const = default;
};

// How long Y is held before it presses, where it must be held.
inline constexpr std::uint32_t GamepadHoldMs = 500;

// The left stick walks beyond this much of its travel (of 32767), and lets go again
// below the lower mark, so that a stick resting near the edge does not flicker.
inline constexpr int StickPressAt = 13000;
inline constexpr int StickReleaseBelow = 9000;

// Called once the window exists: opens SDL's game controllers, adds the mappings of
// mappingFile when that file exists, and takes every gamepad connected. False (and a
// line on stderr) when SDL has no game controllers here; the game goes on without.
bool InitGamepads(const std::string& mappingFile);

// Called at exit: lets go of every key the gamepads hold and closes them.
void ReleaseGamepads();

// What the controls press from now on. A button held across the change lets go of
// its old key and presses nothing until it is pressed again; a held direction moves
// to its new key at once. Neither change is a press in the queue.
void SetGamepadKeys(const GamepadKeys& keys);

// The gamepads connected now.
int GamepadCount();

// For a message box drawn in the window, which keeps everything from the game until
// it is answered: reads the gamepads (and takes those connected) and says whether A,
// B or Start is held on any of them, pressing no key.
bool GamepadAnswerHeld();

// Called by the event pumps on every pass (does nothing before InitGamepads): takes
// gamepads connected and removed since, reads every control, and presses or lets go
// of the keys that changed. A gamepad removed lets go of what it held.
void PumpGamepads();
