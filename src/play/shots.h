// shots.h - shots in flight: the hero's magic shot that freezes monsters and sends
// frozen ones flying, the monsters' spit and gaze, and their drawing.
#pragma once

#include "world/objects.h"

// Stops a shot: it shows its burst for 16 steps.
void BurstShot(Projectile& shot);

// The hero's shot has burst: freezes, or sends flying, the monsters it hit.
void HitMonstersWithMagic();

// Draws a shot in flight, spent or bursting, turned to its direction.
void DrawShot(Projectile& shot);
