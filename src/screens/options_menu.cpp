// options_menu.cpp - the options screen: the rising bubbles, the swaying title, the
// nine items with their values and tests, the slide to the control set-up and back.
#include "screens/options_menu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "core/paths.h"
#include "core/random.h"
#include "platform/keyboard.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "ui/text.h"

// Each call of OptionsMenu runs one frame: it takes one key press, draws the bubbles and title,
// and passes the key to the menu or the control set-up. Both edit WorkingOptions, the copy
// EnterOptionsMenu makes of Options. It is copied back and saved only by Enter on the exit item;
// Escape and Q drop the changes. EnterOptionsMenu must come first, since it loads the pictures
// that LeaveOptionsMenu releases. The two pages share OptionsChoice and SlideClock, which is why
// each switch between them has to leave both in a fitting state.
OptionsRecord WorkingOptions;
// The highlighted item, 0 to 8 in the menu, or the highlighted row, 0 to 6 in the control set-up.
std::int32_t OptionsChoice = 0;
// Set as soon as the set-up is chosen; the menu is still drawn until SlideClock reaches
// SlideFrames.
bool ControlsOn = false;
// Frames since the control set-up was chosen; it stays 0 while the menu is at rest.
std::int32_t SlideClock = 0;
bool AwaitingKey = false;
// An index into SongTestList and SongTestNames alike, kept within both by MenuValues.
std::int32_t SongTestNumber = 0;
std::int32_t SoundTestNumber = 0;
float SwayPhase = 0.0f;
std::vector<Bubble> Bubbles;
// In the order of BubbleFiles, as LookOf picks pictures by index.
std::vector<Texture> BubblePictures;
// Counts frames for the sway; the rise does not depend on it.
std::int32_t BubbleClock = 0;

// The names handed to PlaySong. SongTestNames must keep the same order, or the screen names one
// song and plays another.
const std::array<const char*, 8> SongTestList = {
    "themesong",      "stagemusic",         "stagemusic2", "victorymusic",
    "continuescreen", "between-floormusic", "boss",        "victory"};

// The names handed to PlaySound, in the same order as SoundTestNames.
const std::array<const char*, 21> SoundTestList = {"GotHeart",
                                                   "GotShot",
                                                   "ShootingIce",
                                                   "SendMonsterFlying",
                                                   "OpenTreasureChest",
                                                   "OpenDoor",
                                                   "PlayerDies",
                                                   "MonsterSpitsFireball",
                                                   "PushMonsterOnWater",
                                                   "StepOnButton",
                                                   "StepOffButton",
                                                   "StareOfDoom",
                                                   "GetPowerUp",
                                                   "SelectMenuItem",
                                                   "ConfirmMenuSelection",
                                                   "BuildBridge",
                                                   "SmashRock",
                                                   "Ahhh",
                                                   "Haha",
                                                   "Ohh",
                                                   "UhOh"};

namespace {

// What the song and sound tests call each entry of their lists, beside its number.
constexpr auto SongTestNames = std::to_array<const char*>(
    {"theme", "stage 1", "stage 2", "level won", "continue", "between floors", "boss", "victory"});
constexpr auto SoundTestNames = std::to_array<const char*>(
    {"got heart",   "got shot",     "shooting ice", "monster flying", "treasure chest", "open door",
     "player dies", "fireball",     "push on water", "button down",   "button up",      "stare of doom",
     "power-up",    "menu select",  "menu confirm", "build bridge",   "smash rock",     "ahhh",
     "haha",        "ohh",          "uh-oh"});
// These checks catch a list that is longer than its partner, but not entries in a different order.
static_assert(SongTestNames.size() == std::tuple_size_v<decltype(SongTestList)>);
static_assert(SoundTestNames.size() == std::tuple_size_v<decltype(SoundTestList)>);
constexpr std::int32_t TestNameOffset = 60;  // from the counter's x, past its two digits

constexpr std::int32_t EscapeKey = 1, QKey = 16, EnterKey = 28;
constexpr std::int32_t UpKey = 200, LeftKey = 203, RightKey = 205, DownKey = 208;

constexpr std::int32_t LivesItem = 0, SoundItem = 1, FullScreenItem = 2, ClockItem = 3,
                       SpeedItem = 4, SongTestItem = 5, SoundTestItem = 6, ControlsItem = 7,
                       ExitItem = 8;
constexpr std::int32_t LastMenuItem = ExitItem;
// The row just after the six of ControlRows, so moving down from the last key reaches it.
constexpr std::int32_t ControlsExitRow = 6;

// The items slide 9 pixels a frame; after 90 frames they are off the screen.
constexpr std::int32_t SlideSpeed = 9;
// 90 frames of 9 pixels move each item 810 pixels.
constexpr std::int32_t SlideFrames = 90;

constexpr std::int32_t Grey = 150;

// LookOf returns indices into this order: the first three are the common bubbles, the last four
// the rare heavy ones.
const char* const BubbleFiles[7] = {
    "gfx/bubble1.png", "gfx/bubble2.png",         "gfx/bubble3.png",        "gfx/NerrinD1.png",
    "gfx/hammer.png",  "monsters/gorrimaxd1.bmp", "monsters/pellofront.bmp"};

// Indexed by the item numbers above, so a new item needs its label at the same place.
const char* const LabelFiles[9] = {
    "gfx/menuLives.png",   "gfx/menuSound.png",    "gfx/menuFullscreen.png",
    "gfx/menuClock.png",   "gfx/speed.png",        "gfx/menuBgsong.png",
    "gfx/menuSoundfx.png", "gfx/menuControls.png", "gfx/menuExit.png"};

// The control set-up's rows, each with the gamepad's control that does the same
// beside its key (a gamepad is not rebound). The last one binds the key that
// restarts a level, whatever its picture's file is called.
struct ControlRow {
    const char* file;
    std::int32_t y;
    // A pointer to member, so the row can both show and change its key in WorkingOptions.
    std::uint32_t OptionsRecord::*key;
    const char* pad;
};
// The row's index is compared with OptionsChoice, and y is its fixed place on the screen.
const ControlRow ControlRows[6] = {{"gfx/up.png", 130, &OptionsRecord::keyUp, "gfx/padup.png"},
                                   {"gfx/down.png", 170, &OptionsRecord::keyDown, "gfx/paddown.png"},
                                   {"gfx/left.png", 210, &OptionsRecord::keyLeft, "gfx/padleft.png"},
                                   {"gfx/right.png", 250, &OptionsRecord::keyRight, "gfx/padright.png"},
                                   {"gfx/shoot.png", 290, &OptionsRecord::keyShoot, "gfx/pada.png"},
                                   {"gfx/turbo.png", 330, &OptionsRecord::keyDie, "gfx/pady.png"}};
// Right of the widest key picture and of the prompt for a key.
constexpr std::int32_t PadColumn = 440;

struct MenuPictures {
    Texture title, pressKey, on, off, slash, directx, fmod, mute, warning;
    Texture labels[9];
    Texture rows[6];
    Texture pads[6];
};
MenuPictures pictures;

// Pairs each picture with its file in one place. Loading and releasing both go through it, so a
// picture added here is covered by both.
template <typename Visit>
void ForEachMenuPicture(Visit visit) {
    visit(pictures.title, "gfx/optionsScrn.png");
    visit(pictures.pressKey, "gfx/presskey.png");
    visit(pictures.on, "gfx/on.png");
    visit(pictures.off, "gfx/off.png");
    visit(pictures.slash, "gfx/slash.png");
    visit(pictures.directx, "gfx/directx.png");
    visit(pictures.fmod, "gfx/fmod.png");
    visit(pictures.mute, "gfx/mute.png");
    visit(pictures.warning, "gfx/fullscreen_warning.png");
    for (int i = 0; i < 9; ++i)
        visit(pictures.labels[i], LabelFiles[i]);
    for (int r = 0; r < 6; ++r)
        visit(pictures.rows[r], ControlRows[r].file);
    for (int r = 0; r < 6; ++r)
        visit(pictures.pads[r], ControlRows[r].pad);
}

// Runs on entering as well as on leaving, so entering twice in a row does not keep the first set
// of pictures loaded.
void ReleasePictures() {
    for (Texture& picture : BubblePictures)
        ReleaseTexture(picture);
    // Emptied because EnterOptionsMenu appends: leftover entries would shift the indices LookOf
    // gives.
    BubblePictures.clear();
    Bubbles.clear();
    ForEachMenuPicture([](Texture& picture, const char*) { ReleaseTexture(picture); });
}

// Heavy pictures rise and sway more slowly.
struct BubbleLook {
    std::size_t picture;
    std::int32_t weight;
};

// Turns a kind from 0 to 99 into odds: 50 in 100 for picture 0, 30 for picture 1, 16 for picture 2
// and one each for pictures 3 to 6.
BubbleLook LookOf(std::int32_t kind) {
    if (kind < 50) return {0, 1};
    if (kind < 80) return {1, 2};
    if (kind < 96) return {2, 1};
    // Kinds 96 to 99 become pictures 3 to 6.
    return {static_cast<std::size_t>(kind - 93), 4};
}

// The tint stays set after the call, so callers go back to white when they are done.
void Shade(bool lit) {
    if (lit) {
        SetTintColour(255, 255, 255);
    } else {
        SetTintColour(Grey, Grey, Grey);
    }
}

void DrawRightAligned(const Texture& picture, std::int32_t right, std::int32_t y) {
    DrawSprite(picture, right - picture.width, y, 1.0f);
}

const Texture& KeyPicture(std::uint32_t code) {
    // Static, because a reference to it is returned for codes beyond the named keys.
    static const Texture none;
    return code < static_cast<std::uint32_t>(NamedKeyCodeCount) ? KeyImages[code] : none;
}

void RiseAndDrawBubbles() {
    for (Bubble& bubble : Bubbles) {
        bubble.y -= bubble.rise;
        // A bubble that has risen more than 32 pixels above the top starts again at the bottom as
        // a new one.
        if (bubble.y < -32.0f) ResetBubble(bubble);
    }
    SetTintColour(255, 255, 255);
    for (std::size_t i = 0; i < Bubbles.size(); ++i) {
        const Bubble& bubble = Bubbles[i];
        // Adding the index shifts each bubble's phase, so bubbles of equal rate do not sway in
        // step.
        const float s =
            std::sin(bubble.swayRate * static_cast<float>(BubbleClock) + static_cast<float>(i));
        const std::size_t picture = LookOf(bubble.kind).picture;
        if (picture < BubblePictures.size()) {
            DrawSprite(
                BubblePictures[picture],
                static_cast<std::int32_t>(static_cast<float>(bubble.x) + bubble.amplitude * s),
                static_cast<std::int32_t>(bubble.y), 1.0f);
        }
    }
    ++BubbleClock;
}

// The title moves between x 195 and 205 while its angle follows the distance of the phase from
// half a turn: about 3.1 degrees at phase 0, -3.2 in the middle, and back to 3.1.
void DrawSwayingTitle() {
    const float off = SwayPhase - 3.1415926f;
    const float d = std::sqrt(off * off);
    const auto x = static_cast<std::int32_t>(200.0f + 5.0f * std::sin(SwayPhase));
    DrawSpriteRotated(pictures.title, x, 0, 2.0f * (d - 1.6f), 1.0f, 0);
    SwayPhase += 0.05f;
    // Both ends of the cycle give nearly the same place and angle, so starting over shows no jump.
    // A cycle takes 126 frames.
    if (SwayPhase > 6.283185307f) SwayPhase = 0.0f;
}

// A row of choices: the chosen picture white, the others and the separators grey.
struct Choice {
    const Texture* picture;  // null: the word instead
    const char* word;
    std::int32_t x;
};

// chosen counts the choices without the separators: in on, slash, off, index 1 lights off.
void DrawChoices(std::initializer_list<Choice> choices, std::size_t chosen, std::int32_t y) {
    std::size_t index = 0;
    for (const Choice& choice : choices) {
        // A separator is known by the address of the slash picture, so it must be passed as that
        // very picture.
        const bool separator = choice.picture == &pictures.slash;
        Shade(!separator && index == chosen);
        if (choice.picture != nullptr) {
            DrawSprite(*choice.picture, choice.x, y, 1.0f);
        } else {
            DrawKeyText(choice.word, choice.x, y, 1.0f);
        }
        if (!separator) ++index;
    }
    SetTintColour(255, 255, 255);
}

// A two-digit counter: numbers below 10 get a leading zero.
void DrawTwoDigits(std::int32_t value, std::int32_t x, std::int32_t y) {
    if (value < 10) {
        DrawNumber(0, x, y);
        // 23 pixels make room for the leading zero.
        DrawNumber(value, x + 23, y);
    } else {
        DrawNumber(value, x, y);
    }
}

// The entry's name beside its counter, lit with its item.
void DrawTestName(const char* name, std::int32_t x, std::int32_t y, std::int32_t item) {
    Shade(OptionsChoice == item);
    DrawLabel(name, x + TestNameOffset, y);
    SetTintColour(255, 255, 255);
}

// Takes 64 bits so that a caller can add the step first without overflow, even to an extreme
// stored value.
std::int32_t Clamp(std::int64_t value, std::int32_t low, std::int32_t high) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, low, high));
}

// Applies left or right to the highlighted item just before drawing it, so the new value shows in
// the same frame. Values slide in the same direction as their labels: even items to the left, odd
// ones to the right.
void MenuValues(std::int32_t key, std::int32_t t) {
    const std::int32_t even = -SlideSpeed * t, odd = SlideSpeed * t;
    const std::int32_t step = key == LeftKey ? -1 : key == RightKey ? 1 : 0;
    OptionsRecord& o = WorkingOptions;

    // Lives stop at 1 and 99 and do not wrap round.
    if (OptionsChoice == LivesItem && step != 0)
        o.lives = Clamp(std::int64_t{o.lives} + step, 1, 99);
    DrawNumber(o.lives, 250 + even, 65);

    // The keys choose a side instead of toggling: right is Turbo and left is Normal, as they are
    // drawn.
    if (OptionsChoice == SpeedItem && step != 0) o.speed = step > 0 ? 1 : 0;
    DrawChoices({{nullptr, "Normal", 250 + even},
                 {&pictures.slash, nullptr, 380 + even},
                 {nullptr, "Turbo", 410 + even}},
                o.speed != 0 ? 1 : 0, 240);

    if (OptionsChoice == SoundItem && step != 0) {
        // The wider signed type lets 0 minus 1 become -1 and clamp to 0; in the unsigned field it
        // would wrap to a huge number.
        o.soundSystem = static_cast<std::uint32_t>(Clamp(std::int64_t{o.soundSystem} + step, 0, 2));
    }
    DrawChoices({{&pictures.directx, nullptr, 250 + odd},
                 {&pictures.slash, nullptr, 380 + odd},
                 {&pictures.fmod, nullptr, 410 + odd},
                 {&pictures.slash, nullptr, 500 + odd},
                 {&pictures.mute, nullptr, 530 + odd}},
                std::min<std::uint32_t>(o.soundSystem, 2), 105);

    // Left switches it on because the on picture is the left one; on is therefore choice 0 below.
    if (OptionsChoice == FullScreenItem && step != 0) o.fullScreen = step < 0 ? 1 : 0;
    DrawChoices({{&pictures.on, nullptr, 250 + even},
                 {&pictures.slash, nullptr, 300 + even},
                 {&pictures.off, nullptr, 330 + even}},
                o.fullScreen != 0 ? 0 : 1, 150);

    if (OptionsChoice == ClockItem && step != 0) o.showClock = step < 0 ? 1 : 0;
    DrawChoices({{&pictures.on, nullptr, 250 + odd},
                 {&pictures.slash, nullptr, 300 + odd},
                 {&pictures.off, nullptr, 330 + odd}},
                o.showClock != 0 ? 0 : 1, 195);

    if (OptionsChoice == SongTestItem && step != 0) {
        // The limit is the last entry of the list, which keeps the lookups by this number in
        // range.
        SongTestNumber = Clamp(std::int64_t{SongTestNumber} + step, 0,
                               static_cast<std::int32_t>(SongTestList.size()) - 1);
    }
    DrawTwoDigits(SongTestNumber, 250 + odd, 285);
    DrawTestName(SongTestNames[static_cast<std::size_t>(SongTestNumber)], 250 + odd, 285, SongTestItem);

    if (OptionsChoice == SoundTestItem && step != 0) {
        SoundTestNumber = Clamp(std::int64_t{SoundTestNumber} + step, 0,
                                static_cast<std::int32_t>(SoundTestList.size()) - 1);
    }
    DrawTwoDigits(SoundTestNumber, 250 + even, 330);
    DrawTestName(SoundTestNames[static_cast<std::size_t>(SoundTestNumber)], 250 + even, 330, SoundTestItem);
}

// Stops at both ends without wrapping; the sound plays even when the highlight cannot move
// further.
void MoveHighlight(std::int32_t key, std::int32_t last) {
    if (key != UpKey && key != DownKey) return;
    PlaySound("SelectMenuItem");
    OptionsChoice = std::clamp(OptionsChoice + (key == UpKey ? -1 : 1), 0, last);
}

// The labels are drawn before an up or down key is handled, so a moved highlight shows from the
// next frame.
void Menu(std::int32_t key) {
    const std::int32_t t = SlideClock;
    for (std::int32_t i = 0; i <= LastMenuItem; ++i) {
        Shade(i == OptionsChoice);
        // Even items go left and odd ones right. At t = 10 the first label has moved 90 pixels to
        // the left and the second 90 to the right.
        const std::int32_t slide = (i % 2 == 0 ? -SlideSpeed : SlideSpeed) * t;
        DrawRightAligned(pictures.labels[i], 200 + slide, 60 + 45 * i);
    }
    SetTintColour(255, 255, 255);
    DrawSprite(pictures.warning, 100, 460, 1.0f);
    MenuValues(key, t);

    if (key == EnterKey && OptionsChoice == ControlsItem) {
        // Starts the slide from its beginning, and does so again if Enter is pressed on this item
        // during the slide.
        SlideClock = 0;
        ControlsOn = true;
    } else if (key == EnterKey && OptionsChoice == SoundTestItem) {
        PlaySound(SoundTestList[static_cast<std::size_t>(SoundTestNumber)]);
    } else if (key == EnterKey && OptionsChoice == SongTestItem) {
        PlaySong(SongTestList[static_cast<std::size_t>(SongTestNumber)], false);
    } else {
        MoveHighlight(key, LastMenuItem);
    }
    // The menu keeps answering keys while it slides away.
    if (ControlsOn) ++SlideClock;
}

void ControlSetUp(std::int32_t key) {
    // True in the first frame of this page only, as the clock moves on below. The highlight still
    // holds the menu's item then, which may lie past the last row here.
    if (SlideClock == SlideFrames) {
        OptionsChoice = 0;
        AwaitingKey = false;
    }
    ++SlideClock;
    SetTintColour(255, 255, 255);
    DrawRightAligned(pictures.labels[ControlsItem], 200, 80);
    for (std::int32_t r = 0; r < 6; ++r) {
        const ControlRow& row = ControlRows[r];
        Shade(r == OptionsChoice);
        DrawRightAligned(pictures.rows[r], 220, row.y);
        // Only the highlighted row shows the prompt, and only while a key is awaited.
        const bool asking = AwaitingKey && r == OptionsChoice;
        DrawSprite(asking ? pictures.pressKey : KeyPicture(WorkingOptions.*row.key), 250, row.y,
                   1.0f);
        DrawSprite(pictures.pads[r], PadColumn, row.y, 1.0f);
    }
    Shade(OptionsChoice == ControlsExitRow);
    const Texture& exit = pictures.labels[ExitItem];
    DrawSprite(exit, (ScreenWidth - exit.width) / 2, 420, 1.0f);
    SetTintColour(255, 255, 255);

    if (!AwaitingKey) {
        if (key == EnterKey && OptionsChoice == ControlsExitRow) {
            // The highlight stays at 6, which in the menu is the sound test and not the exit, so
            // this same Enter does not also close the options screen. With the clock at 0 the
            // menu's items are back in place at once.
            ControlsOn = false;
            SlideClock = 0;
        } else if (key == EnterKey) {
            // This Enter only starts the wait: the key to bind comes in a later frame.
            AwaitingKey = true;
        } else {
            MoveHighlight(key, ControlsExitRow);
        }
    } else if (key > 0 && key < NamedKeyCodeCount && KeyImages[key].handle != nullptr) {
        // OptionsChoice is 0 to 5 here: the exit row never starts a wait, and the highlight does
        // not move during one.
        WorkingOptions.*ControlRows[OptionsChoice].key = static_cast<std::uint32_t>(key);
        AwaitingKey = false;
    }
}

}  // namespace

void ResetBubble(Bubble& bubble) {
    bubble.kind = RandomNumber() % 100;
    bubble.x = RandomNumber() % ScreenWidth;
    bubble.y = static_cast<float>(ScreenHeight);
    // A double, so the divisions below keep their fractions.
    const double weight = LookOf(bubble.kind).weight;
    // The added 0.5 keeps every bubble moving. Weight 1 rises by 0.5 to about 5.5 pixels a frame,
    // weight 4 by 0.5 to about 1.75.
    bubble.rise = static_cast<float>((RandomNumber() % 1000) / 200.0 / weight + 0.5);
    bubble.swayRate = static_cast<float>((RandomNumber() % 1000) / 5850.0 / weight);
    // The sway reaches 3 to about 36 pixels to each side.
    bubble.amplitude = static_cast<float>((RandomNumber() % 1000) / 30.0 + 3.0);
}

void EnterOptionsMenu() {
    ReleasePictures();
    // Changes are made to this copy, so leaving by Escape or Q needs no undoing.
    WorkingOptions = Options;
    OptionsChoice = 0;
    ControlsOn = false;
    SlideClock = 0;
    AwaitingKey = false;
    SongTestNumber = 0;
    SoundTestNumber = 0;
    BubbleClock = 0;
    for (const char* file : BubbleFiles)
        BubblePictures.push_back(LoadTexture(FullPath(file)));
    // All bubbles start at the bottom edge together and spread out through their different speeds.
    Bubbles.assign(BubbleCount, Bubble{});
    for (Bubble& bubble : Bubbles)
        ResetBubble(bubble);
    SwayPhase = 0.0f;
    ForEachMenuPicture(
        [](Texture& picture, const char* file) { picture = LoadTexture(FullPath(file)); });
}

// Saves nothing: the options were already stored if the exit item was used.
void LeaveOptionsMenu() {
    ReleasePictures();
}

// True while the screen stays open, false once it is to be left.
bool OptionsMenu() {
    ReadKeyboardState();
    const std::int32_t key = ReadKeyPress();
    // Tested before BeginFrame, so returning here leaves no frame begun without its EndFrame. It
    // holds on both pages.
    if (key == EscapeKey || key == QKey) return false;

    BeginFrame();
    ClearScreen();
    RiseAndDrawBubbles();
    DrawSwayingTitle();
    // Both tests are needed: ControlsOn is already set during the slide, which the menu still has
    // to draw.
    if (ControlsOn && SlideClock >= SlideFrames) {
        ControlSetUp(key);
    } else {
        Menu(key);
    }
    EndFrame();

    // Enter does not move the highlight, so this is the item that was lit when the key was
    // pressed.
    if (key == EnterKey && OptionsChoice == ExitItem) {
        // Options has to be replaced first, as SaveOptions is given no record of its own.
        Options = WorkingOptions;
        SaveOptions();
        return false;
    }
    return true;
}
