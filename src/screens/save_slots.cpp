// save_slots.cpp - the slot list, name entry, the story's place in it and the
// question that decides between the tutorial and the first level.
#include "screens/save_slots.h"

#include <algorithm>

#include "content/player_file.h"
#include "core/common_images.h"
#include "core/run_state.h"
#include "platform/clock.h"
#include "platform/gamepad.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "screens/story.h"
#include "ui/hud.h"
#include "ui/text.h"

// Runs the save-slot screen one frame per call of SaveSlotScreen, which reads a single key press
// and hands it to the handler for the current SlotStep. An existing slot ends the screen at once,
// while a new player passes through name entry, the story and the question. The handlers return
// false when their step is done. What is drawn stays up between frames, so they erase and redraw
// just the parts that change. EnterSaveSlots has to run first, since it resets the step and loads
// the pictures and the players.
bool PlayerChosen = false;
bool TutorialWanted = false;
std::int32_t SlotStep = SlotListPending;
std::string NameBuffer;
std::int32_t ReplaceIndex = -1;
std::int32_t GridChoice = 0;

namespace {

constexpr std::int32_t EscapeKey = 1, BackspaceKey = 14, QKey = 16, EnterKey = 28, LeftShiftKey = 42,
                       RightShiftKey = 54, SpaceKey = 57, UpKey = 200, LeftKey = 203, RightKey = 205,
                       DownKey = 208, InsertKey = 210;

constexpr std::size_t MaxNameLength = 12;
// Limits the lines drawn and is also the list size at which "New Game" asks for a slot to replace.
// The 5 in ChooseSlot's test for Down is this number less one.
constexpr std::int32_t ListedSlots = 6;
constexpr std::uint32_t BlinkMs = 333;
constexpr std::int32_t ProgressRight = 565;

std::int32_t SlotChoice = 0;   // 0 "New Game", 1 .. 6 the slots
std::int32_t FirstChoice = 0;  // 1 while a slot is being chosen for replacement
std::int32_t CursorClock = 0;
std::int32_t CursorX = 100;
bool CursorVisible = true;
Stopwatch BlinkTimer;
bool gridShown = false;
std::int32_t AskStep = 0;
std::int32_t AskClock = 0;
std::int32_t AskCursorClock = 0;
std::int32_t AskChoice = 0;  // 0 yes, 1 no

bool Held(int code) { return KeyState[code] != 0; }

// The capital that a letter key types, or 0 for the keys that type none.
char LetterOfKey(std::int32_t key) {
    struct Row {
        std::int32_t first;
        const char* letters;
    };
    // Key codes run on without gaps along each keyboard row, so the distance from the row's first
    // code is the letter's index. Code 32 is 2 past 30 and gives 'D'; a code between the rows,
    // such as 28 for Enter, matches none.
    static constexpr Row rows[] = {{16, "QWERTYUIOP"}, {30, "ASDFGHJKL"}, {44, "ZXCVBNM"}};
    for (const Row& row : rows) {
        const std::string_view letters(row.letters);
        if (key >= row.first && key < row.first + static_cast<std::int32_t>(letters.size())) {
            return letters[static_cast<std::size_t>(key - row.first)];
        }
    }
    return 0;
}

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

void DrawInNameColour(const std::string& text, std::int32_t x) {
    SetTintColour(255, 225, 170);
    CursorX = DrawText(text, x, 140, SHOW_ALL, 0);
    SetTintColour(255, 255, 255);
}

void EraseCursorAt(std::int32_t x, std::int32_t y, std::int32_t clock) {
    const Texture& cursor = CursorPicture(clock);
    EraseRect(x, y, x + cursor.width, y + cursor.height);
}

void DrawList() {
    // While FullRedraw is set the step stays as it was. From SlotListPending that makes the next
    // frame draw the list once more before choosing begins; from SlotChoosing the step is right
    // already.
    if (!FullRedraw) SlotStep = SlotChoosing;
    BeginFrame();
    ClearScreen();
    DrawPageFrame();
    DrawText("New Game", 80, 100, SHOW_ALL, 0);
    for (std::size_t i = 0; i < PlayerList.size() && i < ListedSlots; ++i) {
        // Slot i + 1 must share its height with ChooseSlot's cursor at 100 + 40 * SlotChoice: slot
        // 3 has i = 2 and stands at 220 in both.
        const std::int32_t y = 140 + 40 * static_cast<std::int32_t>(i);
        DrawNumber(static_cast<std::int32_t>(i) + 1, 80, y);
        DrawText(PlayerName(PlayerList[i]), 115, y, SHOW_ALL, 0);
        // How far the player has climbed, right-aligned in the slot numbers' lettering.
        const std::string progress = LevelLabel(PlayerLevel(PlayerList[i]));
        SetTintColour(200, 200, 200);
        DrawLabel(progress, ProgressRight - LabelWidth(progress), y);
        SetTintColour(255, 255, 255);
    }
    EndFrame();
    FullRedraw = false;
}

// Takes -1 for a player to be added, or the index of the record to be replaced. The rectangle
// erased below covers the grid's area, so gridShown goes back to false and NameEntry draws the
// grid afresh if a gamepad is connected.
void StartNameEntry(std::int32_t replaceIndex) {
    ReplaceIndex = replaceIndex;
    SlotStep = SlotNameEntry;
    BlinkTimer.Start();
    CursorVisible = true;
    NameBuffer.clear();
    CursorX = 100;
    GridChoice = 0;
    gridShown = false;
    BeginFrame();
    EraseRect(37, 80, 600, 400);
    DrawText("Type your name and press enter", 70, 90, SHOW_ALL, 0);
    EndFrame();
}

// Returns false when the player has been chosen and the screen is done.
bool ChooseSlot(std::int32_t key) {
    const std::int32_t cursorY = 100 + 40 * SlotChoice;
    const Texture& before = CursorPicture(CursorClock);
    // Noted before the clock and the choice change, because the old cursor has to be erased at its
    // old row and with its old picture's size.
    const Rect noted{40, cursorY, 40 + before.width, cursorY + before.height};
    if (key == DownKey && SlotChoice <= 5 && SlotChoice < static_cast<std::int32_t>(PlayerList.size())) {
        SlotChoice += 1;
        PlaySound("SelectMenuItem");
    } else if (key == UpKey && SlotChoice > FirstChoice) {
        PlaySound("SelectMenuItem");
        SlotChoice -= 1;
    }
    CursorClock += 1;
    BeginFrame();
    EraseRect(noted.left, noted.top, noted.right, noted.bottom);
    DrawSprite(CursorPicture(CursorClock), 40, 100 + 40 * SlotChoice, 1.0f);
    EndFrame();
    if (key != EnterKey) return true;

    // This Enter only starts the choice of a slot to replace. With FirstChoice at 1 the cursor can
    // no longer reach "New Game", so the next Enter picks a slot and goes on to name entry.
    if (SlotChoice == 0 && PlayerList.size() >= ListedSlots) {
        // The list is full: the new player takes the place of the slot chosen next.
        BeginFrame();
        EraseCursorAt(40, 100, CursorClock);
        EraseRect(80, 100, 500, 140);
        DrawText("Replace which save slot?", 80, 100, SHOW_ALL, 0);
        EndFrame();
        FirstChoice = 1;
        SlotChoice = 1;
        return true;
    }
    BeginFrame();
    EraseCursorAt(40, 100 + 40 * SlotChoice, CursorClock);
    EndFrame();
    if (SlotChoice == 0 || FirstChoice == 1) {
        // On "New Game" this passes 0 - 1 = -1, which means that the player is added. With slot 4
        // picked for replacement it passes 3, the index of that record.
        StartNameEntry(SlotChoice - 1);
        return true;
    }
    CurrentPlayer = SlotChoice - 1;
    SavePlayers();
    PlayerChosen = true;
    return false;
}

// ---- The grid of letters, for a player with a gamepad ----

// Thirteen letters a row, capitals over small letters, and a row of three words.
constexpr std::int32_t GridColumns = 13, GridLeft = 60, GridTop = 206, CellWidth = 40, RowHeight = 32;
constexpr std::int32_t WordRow = 4;
// Five rows of 32 end at 366 and 13 columns of 40 end at 580. Even with the margin of 4 the grid
// stays inside the area that StartNameEntry erases.
constexpr std::int32_t GridBottom = GridTop + (WordRow + 1) * RowHeight;
struct GridWord {
    const char* text;
    std::int32_t left, width;
};
// The order must follow GridSpace, GridDelete and GridDone, since the index is choice -
// GridLetters. The widths add up to 520, the same as 13 letter cells of 40, so the words fill the
// row without gaps.
constexpr GridWord GridWords[] = {{"Space", 60, 160}, {"Delete", 220, 160}, {"Done", 380, 200}};
constexpr std::uint8_t GridGrey = 170;

struct Cell {
    std::int32_t row, left, width;
};

Cell CellOf(std::int32_t choice) {
    if (choice < GridLetters) {
        return {choice / GridColumns, GridLeft + CellWidth * (choice % GridColumns), CellWidth};
    }
    const GridWord& word = GridWords[choice - GridLetters];
    return {WordRow, word.left, word.width};
}

char GridLetter(std::int32_t choice) {
    return choice < 26 ? static_cast<char>('A' + choice) : static_cast<char>('a' + choice - 26);
}

// The cell of the row nearest below the middle of the cell picked now.
std::int32_t NearestInRow(std::int32_t row, std::int32_t x) {
    // These cells differ in width, so the first word whose right edge lies beyond x is taken.
    // Going up from 'M', x is 560, which is past 220 and 380 but not 580: the pick is GridDone.
    if (row == WordRow) {
        for (std::int32_t w = 0; w < 3; ++w) {
            if (x < GridWords[w].left + GridWords[w].width) return GridLetters + w;
        }
        return GridDone;
    }
    // Going down from Delete, x is 300 and the column is (300 - 60) / 40 = 6, so the pick lands on
    // 'G'.
    const std::int32_t column = std::clamp((x - GridLeft) / CellWidth, 0, GridColumns - 1);
    return row * GridColumns + column;
}

// The arrows move the pick, round within a row and from the bottom row to the top.
std::int32_t MovedChoice(std::int32_t choice, std::int32_t key) {
    const Cell cell = CellOf(choice);
    const std::int32_t rows = WordRow + 1;
    const std::int32_t middle = cell.left + cell.width / 2;
    switch (key) {
        // Adding rows - 1 instead of taking 1 away keeps the remainder from going negative: from
        // row 0, (0 + 5 - 1) % 5 is 4, the word row.
        case UpKey: return NearestInRow((cell.row + rows - 1) % rows, middle);
        case DownKey: return NearestInRow((cell.row + 1) % rows, middle);
        case LeftKey:
            if (cell.row == WordRow) return choice == GridSpace ? GridDone : choice - 1;
            return cell.row * GridColumns + (choice % GridColumns + GridColumns - 1) % GridColumns;
        case RightKey:
            if (cell.row == WordRow) return choice == GridDone ? GridSpace : choice + 1;
            return cell.row * GridColumns + (choice % GridColumns + 1) % GridColumns;
        default: return choice;
    }
}

void DrawGrid() {
    EraseRect(GridLeft - 4, GridTop - 4, GridLeft + GridColumns * CellWidth + 4, GridBottom + 4);
    for (std::int32_t choice = 0; choice <= GridDone; ++choice) {
        const Cell cell = CellOf(choice);
        const std::int32_t y = GridTop + cell.row * RowHeight;
        const bool picked = choice == GridChoice;
        if (picked) {
            // The slot frame of the panel, stretched round the picked cell in the cursor's blue.
            SetTintColour(0, 177, 230);
            DrawSpritePart(Images.square, Rect{cell.left + 2, y - 2, cell.left + cell.width - 2, y + RowHeight - 2},
                           nullptr, 0);
            SetTintColour(255, 225, 170);
        } else {
            SetTintColour(GridGrey, GridGrey, GridGrey);
        }
        if (choice < GridLetters) {
            const char letter = GridLetter(choice);
            const std::int32_t width = LetterGlyph(letter).width;
            DrawText(std::string(1, letter), cell.left + (cell.width - width) / 2, y, SHOW_ALL, 0);
        } else {
            const std::string_view text = GridWords[choice - GridLetters].text;
            std::int32_t width = 0;
            for (char c : text) width += LetterGlyph(c).width;
            DrawText(text, cell.left + (cell.width - width) / 2, y, SHOW_ALL, 0);
        }
    }
    SetTintColour(255, 255, 255);
}

// ---- Typing the name ----

void TypeCharacter(char typed) {
    if (NameBuffer.size() >= MaxNameLength) return;
    NameBuffer += typed;
    // The blinking cursor may stand where the new character goes, so it is wiped first. NameEntry
    // draws it again at the new CursorX on a later blink.
    EraseRect(CursorX, 140, CursorX + 30, 170);
    if (typed == ' ') {
        CursorX += 18;
    } else {
        DrawInNameColour(std::string(1, typed), CursorX);
    }
}

void DeleteCharacter() {
    // The width of the last letter is not kept, so the whole line is erased and drawn again from
    // 100, which also sets CursorX back. The area ends at 200, just above the grid's margin at
    // 202. An empty name stays empty.
    EraseRect(50, 140, 600, 200);
    if (!NameBuffer.empty()) NameBuffer.pop_back();
    DrawInNameColour(NameBuffer, 100);
}

// True when the name has been accepted and added as the last record.
bool FinishName() {
    // Only a taken name gets a message; a blank one that is not taken is refused silently. In both
    // cases NameBuffer is kept, so the player can go on editing it.
    const bool taken = NameTaken();
    if (taken) {
        EraseRect(70, 90, 560, 130);
        DrawText("Name already taken. Try another.", 70, 90, SHOW_ALL, 0);
    }
    if (taken || NameIsBlank()) return false;
    PlayerRecord record;
    SetRecordField(record.name, PlayerNameBytes, NameBuffer);
    SetRecordField(record.level, PlayerLevelBytes, FirstLevel);
    // The record is appended even for a replacement, so a full list holds seven for a moment,
    // until AcceptName moves the new one into its slot.
    PlayerList.push_back(record);
    CurrentPlayer = static_cast<std::int32_t>(PlayerList.size()) - 1;
    return true;
}

// The grid's keys: true when they finished the name.
bool GridKey(std::int32_t key) {
    if (key == UpKey || key == DownKey || key == LeftKey || key == RightKey) {
        GridChoice = MovedChoice(GridChoice, key);
        PlaySound("SelectMenuItem");
        DrawGrid();
        return false;
    }
    if (key != InsertKey) return false;
    if (GridChoice < GridLetters) {
        TypeCharacter(GridLetter(GridChoice));
    } else if (GridChoice == GridSpace) {
        TypeCharacter(' ');
    } else if (GridChoice == GridDelete) {
        DeleteCharacter();
    } else {
        return FinishName();
    }
    return false;
}

// Returns false when a name has been accepted and added as the last record.
bool NameEntry(std::int32_t key) {
    BeginFrame();
    // The grid comes with the first gamepad and goes with the last.
    if (gridShown != (GamepadCount() > 0)) {
        gridShown = !gridShown;
        if (gridShown) {
            DrawGrid();
        } else {
            EraseRect(GridLeft - 4, GridTop - 4, GridLeft + GridColumns * CellWidth + 4, GridBottom + 4);
        }
    }
    if (BlinkTimer.ElapsedMs() >= BlinkMs) {
        BlinkTimer.Start();
        CursorVisible = !CursorVisible;
        if (CursorVisible) {
            // The small l of the font is the text cursor.
            SetTintColour(0, 177, 230);
            DrawText("l", CursorX, 140, SHOW_ALL, 0);
            SetTintColour(255, 255, 255);
        } else {
            EraseRect(CursorX, 140, CursorX + 30, 170);
        }
    }
    const char letter = LetterOfKey(key);
    bool accepted = false;
    if (letter != 0) {
        const bool shift = Held(LeftShiftKey) || Held(RightShiftKey);
        TypeCharacter(shift ? letter : FoldCase(letter));
    } else if (key == SpaceKey) {
        TypeCharacter(' ');
    } else if (key == BackspaceKey) {
        DeleteCharacter();
    } else if (key == EnterKey) {
        accepted = FinishName();
    } else if (gridShown) {
        // Letters, Space, Backspace and Enter are handled before this, so they work the same
        // beside the grid. Without a gamepad the arrows and Insert do nothing.
        accepted = GridKey(key);
    }
    EndFrame();
    return !accepted;
}

// Completes what FinishName began. With six players and slot 3 picked, the new record is at index
// 6; it is copied over index 2, the extra one is dropped and CurrentPlayer becomes 2. SavePlayers
// comes last, so that it runs on the final list.
void AcceptName() {
    if (FirstChoice == 1) {
        const std::size_t slot = static_cast<std::size_t>(SlotChoice - 1);
        PlayerList[slot] = PlayerList.back();
        PlayerList.pop_back();
        CurrentPlayer = SlotChoice - 1;
    }
    SlotStep = SlotStory;
    ResetIntroStory();
    SavePlayers();
}

// Returns false when Enter has answered the question.
bool Question(std::int32_t key) {
    BeginFrame();
    AskClock += 1;
    if (Held(EnterKey) || Held(SpaceKey)) AskClock += 6;
    AskCursorClock += 1;
    if (AskStep == 0) {
        EraseRect(50, 80, 600, 400);
        AskStep = 1;
        AskClock = 0;
    }
    // The steps are separate tests, so one frame can pass through several of them. Once the
    // question is fully shown, step 2 leaves the text alone and only the cursor is redrawn.
    if (AskStep == 1) {
        DrawText("Do you know how to play?", 70, 90, 2, AskClock);
        if (TextFullyShown) {
            DrawText("Yes. I am ready to start", 90, 160, SHOW_ALL, 0);
            DrawText("No. I want instructions", 90, 200, SHOW_ALL, 0);
            AskStep = 2;
            AskCursorClock = 0;
        }
    }
    if (AskStep == 2) {
        EraseCursorAt(50, 160 + 40 * AskChoice, AskCursorClock);
        if (key == DownKey && AskChoice == 0) {
            AskChoice = 1;
        } else if (key == UpKey && AskChoice == 1) {
            AskChoice = 0;
        }
        DrawSprite(CursorPicture(AskCursorClock), 50, 160 + 40 * AskChoice, 1.0f);
    }
    EndFrame();
    return key != EnterKey;
}

}  // namespace

// The question's variables are not reset here because SaveSlotScreen zeroes them when the story
// ends, and StartNameEntry sets up the text cursor.
void ResetSaveSlots() {
    SlotStep = SlotListPending;
    SlotChoice = 0;
    FirstChoice = 0;
    CursorClock = 0;
    ReplaceIndex = -1;
    NameBuffer.clear();
    GridChoice = 0;
    gridShown = false;
}

bool SaveSlotScreen() {
    LoadFont();
    ReadKeyboardState();
    const std::int32_t key = ReadKeyPress();
    if (key == EscapeKey) return false;
    // During name entry Q is a letter of the name, so only Escape leaves from there.
    if (key == QKey && SlotStep != SlotNameEntry) return false;
    // With no players there is nothing to choose from, so the list is skipped. By the time the
    // story begins FinishName has added a record, and this test no longer holds.
    if (PlayerList.empty() && SlotStep != SlotNameEntry) {
        FullRedraw = false;
        BeginFrame();
        DrawPageFrame();
        EndFrame();
        StartNameEntry(-1);
        return true;
    }
    if (SlotStep == SlotListPending || (SlotStep == SlotChoosing && FullRedraw)) {
        DrawList();
        return true;
    }
    switch (SlotStep) {
        case SlotChoosing:
            return ChooseSlot(key);
        case SlotNameEntry:
            if (!NameEntry(key)) AcceptName();
            return true;
        case SlotStory:
            if (!IntroStory(key)) {
                SlotStep = SlotQuestion;
                AskStep = AskClock = AskCursorClock = AskChoice = 0;
            }
            return true;
        case SlotQuestion:
            if (Question(key)) return true;
            PlayerChosen = true;
            TutorialWanted = AskChoice == 1;
            return false;
        default:
            return true;
    }
}

bool NameGridShown() { return SlotStep == SlotNameEntry && GamepadCount() > 0; }

bool NameTaken() {
    for (std::size_t i = 0; i < PlayerList.size(); ++i) {
        // Passing over the record to be replaced lets its name be used again in that slot. A
        // ReplaceIndex of -1 matches no record.
        if (static_cast<std::int32_t>(i) == ReplaceIndex) continue;
        const std::string name = PlayerName(PlayerList[i]);
        if (name.size() != NameBuffer.size()) continue;
        bool same = true;
        for (std::size_t c = 0; c < name.size() && same; ++c) same = FoldCase(name[c]) == FoldCase(NameBuffer[c]);
        if (same) return true;
    }
    return false;
}

bool NameIsBlank() {
    for (char c : NameBuffer) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
    }
    return true;
}

void EnterSaveSlots() {
    PlayerChosen = false;
    TutorialWanted = false;
    BeginFrame();
    ClearScreen();
    EndFrame();
    LoadBoxImages();
    ResetSaveSlots();
    LoadPlayers();
}
