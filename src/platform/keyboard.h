// keyboard.h - the keyboard as the game reads it: the state of every key code, a
// press queue of two events that loses what arrives while it is full, the key
// names and their pictures. Key codes are the PC set-1 numbers (Escape 1, Q 16,
// Space 57, arrows 200/203/205/208); SDL scancodes are mapped to them by one table.
// A gamepad (gamepad.h) holds and presses keys here too, beside the keyboard.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/graphics.h"

inline constexpr int KeyCodeCount = 256;
inline constexpr int NamedKeyCodeCount = 222;  // codes 0 .. 221 may have a name

// Non-zero (0x80) while the key is held, as of the last ReadKeyboardState.
extern std::uint8_t KeyState[KeyCodeCount];

// The picture of each named key code ("gfx/" + name + ".png"), loaded at start-up.
extern Texture KeyImages[NamedKeyCodeCount];

// The name of a key code; empty for unnamed codes and codes above 221.
std::string_view KeyName(int code);

// Called once at start-up; returns 0, or a negative status on failure.
std::int32_t InitKeyboard();

// Called at exit.
void ReleaseKeyboard();

// Copies the held keys into KeyState. While the window has no focus the keyboard
// cannot be read: returns a negative status and KeyState keeps its contents.
std::int32_t ReadKeyboardState();

// Takes at most one event from the press queue: its key code if it was a press,
// 0 if it was a release or the queue was empty.
std::int32_t ReadKeyPress();

// Empties the press queue (a press made on one screen never answers the next).
void ClearKeyPresses();

// Device side, fed by the window's event pump (or by tests): a key went down or up.
// Repeats of a held key are not events.
void KeyboardEvent(int code, bool pressed);

// Device side, fed by the gamepads: a gamepad holds the key or lets it go. A key is
// held while the keyboard or a gamepad holds it, and its press and release are
// queued when that changes; queued false changes what is held without an event (a
// gamepad's controls taking on other keys is no press).
void GamepadKeyEvent(int code, bool pressed, bool queued = true);

// Device side: the window gained or lost the focus. Losing it releases every key.
void KeyboardFocus(bool focused);

// The key code of an SDL scancode, 0 when the key has none.
int KeyCodeFromScancode(int scancode);

// Back to the start state: nothing held, queue empty, focused; for tests.
void ResetKeyboard();
