// pictures.cpp - the pictures stage: sprites first, then the screens, whose
// pictures may reuse sprites (the title shows the heart and a frozen monster).
#include "pictures/pictures.h"

bool BuildPictures(BuildContext& context) { return BuildSprites(context) && BuildScreens(context); }
