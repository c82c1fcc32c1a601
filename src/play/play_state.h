// play_state.h - the state of play between two play frames as a row of numbers, for
// searches that try many continuations of one state: saved against the level as it
// was built, and put back into the live level, hero, blocks and monsters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/level.h"

// Saves everything a play frame of a tower level reads and changes: the level's
// counters, phase, changed cells and dirty marks, the hero with his shot and controls,
// the blocks, the monsters with their shots, paths and trails, the play frame's own
// state, the frame counter, the random generator and the virtual clock.
// Not saved, since play never changes them once the level is built: the map's other
// cells, the hearts' shots, the animated cells and the number of monsters and blocks.
// Nor the keyboard (whoever runs the frames holds the keys of each), the sounds
// recorded, the images a monster was last drawn with (chosen afresh before each use)
// or the boss fight's encounter, which adds monsters and cells as it goes.
class SavedPlay {
public:
    // Takes the level as it stands, just built, as the base: a saved state lists only
    // the cells that differ from it.
    void TakeBase();

    // Appends the state of play to words (cleared first).
    void Save(std::vector<std::int32_t>& words) const;

    // Puts a state saved on this base back. False when the words do not fit the level
    // (another level, or cut short); the state of play is then undefined.
    bool Restore(const std::int32_t* words, std::size_t count) const;

private:
    std::int32_t baseTiles[Layers][Columns][Rows] = {};
    std::size_t monsterCount = 0;
    std::size_t blockCount = 0;
};
