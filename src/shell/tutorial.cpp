// tutorial.cpp - the tutorial (being written: until then it leads straight to a new game).
#include "shell/tutorial.h"

#include "shell/game_modes.h"

void EnterTutorial() {}
void LeaveTutorial() {}
void TutorialStep() { SetMode(ModeNewGame); }
