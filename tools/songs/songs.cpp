// songs.cpp - the songs stage (being written).
#include "builder.h"
bool BuildSongs(BuildContext&) { return true; }
