// common_images.cpp - the shared pictures of the run, empty until start-up loads them.
#include "core/common_images.h"

CommonImages Images;
