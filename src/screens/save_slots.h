// save_slots.h - the save-slot screen: choosing a saved game or typing a new
// player's name (on the keyboard, or with a gamepad on a grid of letters), then the
// intro story and the question whether the player knows how to play. The records
// themselves are content/player_file.h.
#pragma once

#include <cstdint>
#include <string>

// Outcome flags for the mode machine, cleared when the screen is entered.
extern bool PlayerChosen;    // a player was chosen or created; CurrentPlayer holds it
extern bool TutorialWanted;  // the new player asked for instructions

// Where the screen is: 0 list not yet drawn, 1 choosing a slot, 3 typing a name,
// 4 the intro story, 5 the question.
enum SlotSteps : std::int32_t {
    SlotListPending = 0,
    SlotChoosing = 1,
    SlotNameEntry = 3,
    SlotStory = 4,
    SlotQuestion = 5,
};
extern std::int32_t SlotStep;

extern std::string NameBuffer;     // the name being typed, at most 12 letters and spaces
extern std::int32_t ReplaceIndex;  // the record the new name replaces; -1 when it is added

// Called when the mode changes to the save slots: a black screen, the box pictures
// and the players loaded, and ResetSaveSlots.
void EnterSaveSlots();

// Back to the first step with the cursor on "New Game"; the players are loaded.
void ResetSaveSlots();

// One frame of the screen; false when it is done: PlayerChosen then says whether a
// player was chosen (Escape, and Q outside the name entry, leave without one).
bool SaveSlotScreen();

// While a gamepad is connected, the name entry also shows a grid of letters: the
// arrow keys pick one, Insert types it (a gamepad's A), and its last row types a
// space, deletes or finishes. GridChoice is the picked cell: 0 .. 51 the capitals
// and then the small letters, then GridSpace, GridDelete and GridDone.
inline constexpr std::int32_t GridLetters = 52, GridSpace = 52, GridDelete = 53, GridDone = 54;
extern std::int32_t GridChoice;

// The grid of letters is on the screen, or will be on the name entry's next frame.
bool NameGridShown();

// Another player than the one at ReplaceIndex has the name in NameBuffer, letters
// compared without case.
bool NameTaken();

// NameBuffer is empty or holds only white space.
bool NameIsBlank();
