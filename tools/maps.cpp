// maps.cpp - the maps stage (being written).
#include "builder.h"
bool BuildMaps(BuildContext&) { return true; }
