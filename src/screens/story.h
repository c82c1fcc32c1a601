// story.h - the pages around play: the intro story a new player reads, the floor
// introductions, the continue screen after the last life, and the credits. Each
// screen is called once per frame and returns false when it is finished.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

// Erases a rectangle of the screen by stretching the black picture over it. Needs
// an open frame to be seen.
void EraseRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

// The menu cursor of the slot list, the question and the continue screen: the hero
// walking on the spot, picture (clock div 4) mod 8 of his walk down.
const Texture& CursorPicture(std::int32_t clock);

// ---- Intro story: two pages typed letter by letter ----

// Called by the save-slot screen before the story's first frame.
void ResetIntroStory();

// One frame of the story; key is the press the save-slot screen read this frame (0
// for none). False once a key turns the last page.
bool IntroStory(std::int32_t key);

// ---- Floor introduction: the page before the first level of each floor ----

extern std::int32_t FloorNumber;  // the floor of the page being shown, from the level's file name

// Called by the mode machine each time it enters the floor introduction.
void ResetFloorIntro();

// One frame of the floor's page: 8 s of text, then 2 s of darkening. False at once
// for a level that is not the first of its floor, and after the last dark layer.
bool FloorIntro();

// Called by the mode machine when the introduction ends or is left: releases the
// floor's hint picture, if one was loaded.
void ReleaseFloorPicture();

// ---- Continue screen: asked after the last life is lost ----

extern bool ContinueChosen;  // the player answered yes; set when the screen ends

// Called by the mode machine when it enters the continue screen.
void ResetContinueScreen();

// One frame of the question; false once Enter has answered it.
bool ContinueScreen();

// ---- Credits ----

extern std::int32_t CreditsClock;  // frames shown since the credits began
extern bool EndingRoll;            // the game was won: "THE END" follows the pages

// Called by EnterMode(ModeCredits): loads the logo and starts the clock.
// endingRoll: the mode being left is the won top level.
void EnterCredits(bool endingRoll);

// Called by LeaveMode(ModeCredits): releases the logo and makes the tint opaque
// white again, since the pages leave it faded or yellow.
void LeaveCredits();

// One frame of the credits; false when they have run out or Enter, Q or Escape was
// pressed.
bool Credits();
