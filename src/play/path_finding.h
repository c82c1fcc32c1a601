// path_finding.h - A* search over the half-cell grid.
#pragma once
