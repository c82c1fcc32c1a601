// path_finding.cpp - A* search over the half-cell grid.
#include "play/path_finding.h"
