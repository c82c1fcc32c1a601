// hud.cpp - the panel beside the playfield.
#include "screens/hud.h"
