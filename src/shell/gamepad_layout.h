// gamepad_layout.h - what the gamepad's controls press on the screen in front: in
// play the bound keys of walking, shooting and restarting, in the menus the arrows,
// Enter and Escape, on the name entry's grid of letters its own keys.
#pragma once

#include "platform/gamepad.h"

// The keys for the screen the mode machine shows now.
GamepadKeys GamepadLayout();

// Hands GamepadLayout to the gamepads; the main loop calls it after every step.
void UpdateGamepadLayout();
