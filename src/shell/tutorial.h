// tutorial.h - the tutorial: the hero's walk-in, typed pages, four recorded
// demonstrations and four lesson levels, ending in the player's first game.
#pragma once

// Called by EnterMode(ModeTutorial) and LeaveMode(ModeTutorial).
void EnterTutorial();
void LeaveTutorial();

// One step of the tutorial mode; changes the mode itself when the tutorial ends
// (a new game) or is left with Escape (the title).
void TutorialStep();
