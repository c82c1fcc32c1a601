// screens.cpp - (being written)
#include "pictures/pictures.h"
bool BuildScreens(BuildContext&) { return true; }
