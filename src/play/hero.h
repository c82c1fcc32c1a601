// hero.h - the hero: his start on a level, his step (which also moves the monsters,
// the blocks and the shots, in a fixed order), walking and pushing, the power-up,
// and his drawing with the death animation.
#pragma once

#include <cstdint>
#include <vector>

#include "content/demo_playback.h"
#include "world/objects.h"

// The play state the hero's step keeps between steps; reset with the hero.
struct HeroControls {
    bool shootPressed = false;  // the shoot control was seen held
    bool shootLatch = false;    // a shot attempt was made and the control not yet released
    bool walkRequested = false; // a walk was started this step
};
extern HeroControls Controls;
extern bool InputLock;  // set by the play frame: no control input is taken

// When set, every step in which the hero takes live input appends the input word it
// acted on (0 when input was locked), so that the run can be written as a recording.
extern std::vector<std::int32_t>* InputRecording;

// Called at every level start, after LoadMap: the hero on the start cell, facing
// down, with no shots, no power-up and his shot idle.
void ResetPlayer();

// One play step of the hero and of everything he moves with him.
void HeroStep();

// The walk command for the hero and for mirror monsters.
void Walk(Object& object, std::int32_t dir);

// Uses the level's power-up on the cell ahead; true when a tile changed.
bool UsePowerUp();

// The index of the death picture at death counter n.
std::int32_t DeathImageIndex(std::int32_t n);
