// objects.cpp - construction of the objects of play.
#include "world/objects.h"

// Monsters plan with a heuristic weight of 6: quick, greedy searches.
Monster::Monster(std::int32_t definitionIndex, std::int32_t column, std::int32_t row)
    : definition(definitionIndex), pathFinder(6) {
    x = prevX = homeX = column * 32;
    y = prevY = homeY = row * 32;
    speed = 2;
    role = 0;
    sliding = 0;
    moving = 0;
}
