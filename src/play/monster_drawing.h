// monster_drawing.h - how a monster looks: which image list of its kind it shows,
// which frame of it, and the drawing of its states (frozen, thawing, vanishing,
// returning).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "world/objects.h"

// The list a monster shows now; remembered in the monster for drawing.
const std::vector<Texture>* ChooseImages(Monster& monster);

// The frame within its list at state timer t; -1 when the list is empty.
std::int32_t MonsterFrame(const Monster& monster, std::int32_t t);

// Draws the monster's current image at its position (mirrored when it faces right),
// with the animation at state timer t.
void DrawMonsterImage(Monster& monster, std::int32_t t);

// Draws the monster as its state shows it; the tint alpha is put back afterwards.
void DrawMonster(Monster& monster);

// Whether the monster's look changes this step, so that its cells must be repainted.
bool NeedsRepaint(Monster& monster);
