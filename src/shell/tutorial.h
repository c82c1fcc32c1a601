// tutorial.h - the tutorial: the hero's walk-in, typed pages, four recorded
// demonstrations and four lesson levels, ending in the player's first game.
#pragma once

#include <cstdint>
#include <string>

extern std::int32_t TutorialStage;  // the tutorial's step, 0 .. 243
extern std::int32_t TutorialLine;   // the line being typed; in a lesson or demonstration 0 not
                                    // loaded, 1 running, 999 ended
extern std::int32_t TextClock;      // drives the typing of the current line
extern bool TutorialDeathWait;      // the player died on a lesson level: a key restarts it

// Called by EnterMode(ModeTutorial), and by the save-slot screen's direct change to
// the tutorial: back to stage 0.
void EnterTutorial();

// Called by LeaveMode(ModeTutorial): releases the page frame's pictures and stops
// any demonstration.
void LeaveTutorial();

// One step of the tutorial mode; changes the mode itself when the tutorial ends
// (a new game) or is left with Escape (the title).
void TutorialStep();

// One step of the demonstration recorded in "maps/" + name: 0 while it runs, the
// play frame's result when it has ended. A recording that cannot be read, or whose
// map cannot be built, ends it at once with 5.
std::int32_t DemoStep(const std::string& name);

// One step of a lesson level played by the player, key being the press of this
// step (0 for none); true when the level has been won. A death shows its page and
// the level starts again after a key; a map that cannot be built counts as won so
// that the tutorial goes on.
bool TutorialLevel(const std::string& path, std::int32_t key);

// True while the player plays a lesson level (not its death page, not a
// demonstration): the level's own controls are in use then.
bool TutorialPlaysLesson();

// Darkens the whole screen to black over about 0.8 s. Blocks, but keeps the
// window's events answered.
void FadeToBlack();
