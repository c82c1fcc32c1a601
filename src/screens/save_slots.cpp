// save_slots.cpp - the slot list, name entry, the story's place in it and the
// question that decides between the tutorial and the first level.
#include "screens/save_slots.h"

#include "content/player_file.h"
#include "core/run_state.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "screens/story.h"
#include "ui/hud.h"
#include "ui/text.h"

bool PlayerChosen = false;
bool TutorialWanted = false;
std::int32_t SlotStep = SlotListPending;
std::string NameBuffer;
std::int32_t ReplaceIndex = -1;

namespace {

constexpr std::int32_t EscapeKey = 1, BackspaceKey = 14, QKey = 16, EnterKey = 28, LeftShiftKey = 42,
                       RightShiftKey = 54, SpaceKey = 57, UpKey = 200, DownKey = 208;

constexpr std::size_t MaxNameLength = 12;
constexpr std::int32_t ListedSlots = 6;
constexpr std::uint32_t BlinkMs = 333;
constexpr std::int32_t ProgressRight = 565;

std::int32_t SlotChoice = 0;   // 0 "New Game", 1 .. 6 the slots
std::int32_t FirstChoice = 0;  // 1 while a slot is being chosen for replacement
std::int32_t CursorClock = 0;
std::int32_t CursorX = 100;
bool CursorVisible = true;
Stopwatch BlinkTimer;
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
    if (!FullRedraw) SlotStep = SlotChoosing;
    BeginFrame();
    ClearScreen();
    DrawPageFrame();
    DrawText("New Game", 80, 100, SHOW_ALL, 0);
    for (std::size_t i = 0; i < PlayerList.size() && i < ListedSlots; ++i) {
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

void StartNameEntry(std::int32_t replaceIndex) {
    ReplaceIndex = replaceIndex;
    SlotStep = SlotNameEntry;
    BlinkTimer.Start();
    CursorVisible = true;
    NameBuffer.clear();
    CursorX = 100;
    BeginFrame();
    EraseRect(37, 80, 600, 400);
    DrawText("Type your name and press enter", 70, 90, SHOW_ALL, 0);
    EndFrame();
}

// Returns false when the player has been chosen and the screen is done.
bool ChooseSlot(std::int32_t key) {
    const std::int32_t cursorY = 100 + 40 * SlotChoice;
    const Texture& before = CursorPicture(CursorClock);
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
        StartNameEntry(SlotChoice - 1);
        return true;
    }
    CurrentPlayer = SlotChoice - 1;
    SavePlayers();
    PlayerChosen = true;
    return false;
}

// Returns false when a name has been accepted and added as the last record.
bool NameEntry(std::int32_t key) {
    BeginFrame();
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
    if (letter != 0) {
        if (NameBuffer.size() < MaxNameLength) {
            const bool shift = Held(LeftShiftKey) || Held(RightShiftKey);
            const char typed = shift ? letter : FoldCase(letter);
            NameBuffer += typed;
            EraseRect(CursorX, 140, CursorX + 30, 170);
            DrawInNameColour(std::string(1, typed), CursorX);
        }
    } else if (key == SpaceKey) {
        if (NameBuffer.size() < MaxNameLength) {
            NameBuffer += ' ';
            EraseRect(CursorX, 140, CursorX + 30, 170);
            CursorX += 18;
        }
    } else if (key == BackspaceKey) {
        EraseRect(50, 140, 600, 200);
        if (!NameBuffer.empty()) NameBuffer.pop_back();
        DrawInNameColour(NameBuffer, 100);
    } else if (key == EnterKey) {
        const bool taken = NameTaken();
        if (taken) {
            EraseRect(70, 90, 560, 130);
            DrawText("Name already taken. Try another.", 70, 90, SHOW_ALL, 0);
        }
        if (!taken && !NameIsBlank()) {
            PlayerRecord record;
            SetRecordField(record.name, PlayerNameBytes, NameBuffer);
            SetRecordField(record.level, PlayerLevelBytes, FirstLevel);
            PlayerList.push_back(record);
            CurrentPlayer = static_cast<std::int32_t>(PlayerList.size()) - 1;
            EndFrame();
            return false;
        }
    }
    EndFrame();
    return true;
}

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

void ResetSaveSlots() {
    SlotStep = SlotListPending;
    SlotChoice = 0;
    FirstChoice = 0;
    CursorClock = 0;
    ReplaceIndex = -1;
    NameBuffer.clear();
}

bool SaveSlotScreen() {
    LoadFont();
    ReadKeyboardState();
    const std::int32_t key = ReadKeyPress();
    if (key == EscapeKey) return false;
    if (key == QKey && SlotStep != SlotNameEntry) return false;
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

bool NameTaken() {
    for (std::size_t i = 0; i < PlayerList.size(); ++i) {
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
