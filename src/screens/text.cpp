// text.cpp - lettering from letter images.
#include "screens/text.h"
