// options_menu.cpp - the options screen (being written: until then it closes at once).
#include "screens/options_menu.h"

void EnterOptionsMenu() {}
void LeaveOptionsMenu() {}
bool OptionsMenu() { return false; }
