// monster_behaviour.h - what monsters do each step: their state timers, how they
// move while frozen, what they see, and the decisions of each kind (patrol, push,
// spit, gaze, stalk, hunt, wander).
#pragma once

#include <cstdint>

#include "world/objects.h"

// The boss fight's blink: while set, undirected deadly still monsters show their
// sleeping look. Set by the play frame during the fight.
extern bool BossBlink;

// One decision of the monster's kind toward target (the hero, or a mirror monster),
// called from the monster's Update while it is Active. True when it did something
// aimed at the target: pushed it or stepped toward it, spat at it or gazed at it.
// Random draws happen only where a stalker or hunter decides.
bool Act(Monster& monster, Object& target);

// Does the cell (column, row) stop the monster's look at target? Gazers are stopped
// by tiles that block stares and pushers by walls; blocks, and monsters other than
// the two that stand on no water, stop every look.
bool BlocksSight(const Monster& monster, const Object& target, std::int32_t column, std::int32_t row);

// A hunter without a path: straight on, else to a side (Left before Right and Up
// before Down when both are free), else back; it stays when nothing is free.
void Wander(Monster& monster);
