// sprites.cpp - (being written)
#include "pictures/pictures.h"
bool BuildSprites(BuildContext&) { return true; }
