// tile_rules.h - what the cells do to what stands on them: hearts, the chest, the
// door and exits, buttons, walking speed, and water that carries frozen monsters.
#pragma once

#include <cstdint>

#include "world/objects.h"

// Takes the heart under an object standing exactly on a cell; true if it took one.
bool PickUpHeart(Object& object);

// Heart taking for the hero, then every mirror monster; once per hero step.
void TakeHearts();

// The object stands exactly on a chest cell (marks it dirty); never while the world is frozen.
bool OnChest(const Object& object);

// Is the chest taken (already, or now by the hero or a mirror monster)?
bool ChestTakeTest();

// The chest rules of the play frame: takes the chest, or opens it when every heart
// is taken and every button held.
void ChestRules();

// While the phase has just changed, exit cells are repainted once.
bool ExitRevealNeeded(std::int32_t column, std::int32_t row);

// The frame of a repainted button cell, counting it (and sounding "StepOnButton")
// when its presser stands exactly on it.
std::int32_t CountButton(std::int32_t column, std::int32_t row);

// At the end of a dirty redraw: "StepOffButton" when fewer buttons are held than
// after the last redraw.
void StepOffButtonRule();

// Forgets the button count of the last redraw: the next redraw takes its own count
// as the previous one.
void ResetButtonMemory();

// The frame a tile of a cell shows: chests by phase, doors open once the chest is
// taken, buttons pressed or not, everything else animated by frameCounter.
std::int32_t TileFrame(std::int32_t tileIndex, std::int32_t column, std::int32_t row, std::int32_t frameCounter,
                       bool countButtons);

// The frame of an animated tile at frameCounter: 0 when it does not animate.
std::int32_t AnimationFrame(std::int32_t frameDelay, std::size_t frameCount, std::int32_t frameCounter);

// Speed from the tiles under an object on the half grid and not sliding.
void UpdateSpeed(Object& object);

// Is the monster still sliding from land into water?
bool AtWaterEdge(const Monster& monster);

// The float rules for a Frozen or Thawing monster that is moving, at a half-grid point.
void FloatRule(Monster& monster);
