// options_menu.h - the options screen with its floating bubbles, the nine items and
// the control set-up.
#pragma once

// Called by EnterMode(ModeOptions): copies Options into the working values and
// loads the screen's pictures.
void EnterOptionsMenu();

// Called by LeaveMode(ModeOptions): releases the screen's pictures.
void LeaveOptionsMenu();

// One frame of the options screen; false when the player has left it (through the
// exit item, which saves "options.cfg", or with Escape or Q, which keep nothing).
bool OptionsMenu();
