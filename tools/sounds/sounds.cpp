// sounds.cpp - the sounds stage (being written).
#include "builder.h"
bool BuildSounds(BuildContext&) { return true; }
