// story.cpp - the intro story, the floor introductions, the continue screen and
// the credits, with their texts.
#include "screens/story.h"

#include <algorithm>
#include <string>

#include "content/demo_playback.h"
#include "content/level_catalogue.h"
#include "content/player_file.h"
#include "core/common_images.h"
#include "core/paths.h"
#include "core/run_state.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/music.h"
#include "ui/text.h"
#include "world/level.h"

// Draws the story, floor, continue and credits screens, one frame per call of IntroStory,
// FloorIntro, ContinueScreen or Credits, which return true until their screen is over. Step and
// clock variables hold the place between calls, so the matching Reset or Enter function has to run
// before a screen is shown again. Most of the words come from tables, searched by step, floor or
// page. The story is handed its key by the caller, the continue screen and the credits read their
// own, and the floor introduction runs on timers alone. EraseRect and CursorPicture also serve the
// save-slot screen.
std::int32_t FloorNumber = 0;
bool ContinueChosen = false;
std::int32_t CreditsClock = 0;
bool EndingRoll = false;

namespace {

constexpr std::int32_t EscapeKey = 1, QKey = 16, EnterKey = 28, SpaceKey = 57, UpKey = 200, DownKey = 208;

bool Held(int code) { return KeyState[code] != 0; }

// ---- Intro story ----

struct StoryLine {
    std::int32_t step;
    std::int32_t y;
    const char* text;
};

// Step 7 waits for a key between the pages; step 14 is the player's own line.
constexpr StoryLine StoryLines[] = {
    {1, 90, "Welcome brave warrior."},         {2, 130, "You have come at a good time."},
    {3, 170, "The Dark Wizard is going to"},   {4, 210, "destroy our peaceful village"},
    {5, 250, "unless we can find the sword"},  {6, 290, "of legend and give it to him."},
    {8, 90, "The sword is at the top of"},     {9, 130, "the tower of ancients. But"},
    {10, 170, "to reach the top you must"},    {11, 210, "solve many puzzles and beat"},
    {12, 250, "all the traps and monsters."},  {13, 290, "You are our last hope."},
};
// Step 15 has no line either: LineOfStep returns false there and IntroStory only waits for the key
// that ends the story.
constexpr std::int32_t PageBreakStep = 7, LastLineStep = 14, StoryEndStep = 15;

std::int32_t StoryStep = 0;
std::int32_t StoryClock = 0;

void DrawPressAnyKey() {
    SetTintColour(180, 180, 180);
    DrawText(" (press any key to continue)", 50, 370, SHOW_ALL, 0);
    SetTintColour(255, 255, 255);
}

// The text and place of a line step; false for the steps that have no line.
bool LineOfStep(std::int32_t step, std::string& text, std::int32_t& y) {
    if (step == LastLineStep) {
        // A CurrentPlayer outside the list, such as -1, gives "Good luck ..." without a name
        // instead of reading beyond the records.
        const bool known = CurrentPlayer >= 0 && static_cast<std::size_t>(CurrentPlayer) < PlayerList.size();
        text = "Good luck " + (known ? PlayerName(PlayerList[static_cast<std::size_t>(CurrentPlayer)]) : "") + "...";
        y = 330;
        return true;
    }
    for (const StoryLine& line : StoryLines) {
        if (line.step == step) {
            text = line.text;
            y = line.y;
            return true;
        }
    }
    return false;
}

// ---- Floor introduction ----

struct FloorLine {
    std::int32_t floor;
    std::int32_t y;
    const char* text;
};

// Floor 5's second line keeps its trailing space and floor 6's its four full stops:
// they are the pages as players know them.
constexpr FloorLine FloorLines[] = {
    {1, 150, "There are 11 floors in the tower"},  {1, 190, "of the ancients. You will find the"},
    {1, 230, "sword you seek on the top."},        {1, 290, "Good luck..."},
    {2, 150, "You have beaten the first floor"},   {2, 190, "but the worst is yet to come."},
    {2, 230, "Beware the evil eye..."},            {3, 150, "You are on the way. Have courage"},
    {3, 190, "but be prepared to run when you"},   {3, 230, "must..."},
    {4, 150, "Very few warriors have made it"},    {4, 190, "this far. This is where your true"},
    {4, 230, "journey begins."},                   {5, 150, "It is getting tough but do not"},
    {5, 190, "give up. You are our last hope. "},  {5, 250, "Good luck..."},
    {6, 150, "You are half of the way to the"},    {6, 190, "top. Five more floors to go...."},
    {7, 150, "You are doing well. No warrior"},    {7, 190, "has ever come this far."},
    {8, 150, "You find that nothing is easy"},     {8, 190, "any more. But do not despair."},
    {8, 230, "With courage and wit you shall"},    {8, 270, "succeed."},
    {9, 150, "You draw closer and closer to the"}, {9, 190, "goal. You can sense the sword is"},
    {9, 230, "close. Its power mysteriously"},     {9, 270, "beckons you to it."},
    {10, 150, "You are one floor away from"},      {10, 190, "the sword. Your skin begins to"},
    {10, 230, "feel strangely cold. Something is"}, {10, 270, "not right. You sense danger..."},
    {11, 150, "At last, you have reached the"},    {11, 190, "final floor! The enchanted sword"},
    {11, 230, "awaits you..."},
};

struct HintPlace {
    const char* file;
    std::int32_t x, y;
};
constexpr HintPlace Hints[3] = {{"gfx/hint1.png", 100, 320}, {"gfx/hint2.png", 45, 320}, {"gfx/hint3.png", 45, 320}};

constexpr std::uint32_t PageMs = 8000, DarkeningMs = 2000, LayerMs = 100;

std::int32_t FloorIntroStep = 0;
Stopwatch PageTimer;
Stopwatch FadeTimer;
Texture FloorPicture;

// Gives nullptr for a floor without a hint. FloorIntroStart and FloorPage both ask here, so a
// picture is drawn only for a floor that has loaded one.
const HintPlace* HintOfFloor(std::int32_t floor) { return floor >= 1 && floor <= 3 ? &Hints[floor - 1] : nullptr; }

// The floor from a first level's file name: the digit before "-1.map" and, when it
// is a digit, the character before that ("level5-1.map" is floor 5).
std::int32_t FloorOf(const std::string& name, std::size_t marker) {
    // In "level10-1.map" the marker is at 7, so b is 0, the character before it gives a = 1, and
    // the floor is 10 * 1 + 0 = 10. The tests on marker keep a very short name from being read
    // before its start.
    const std::int32_t b = marker >= 1 ? name[marker - 1] - '0' : 0;
    const char before = marker >= 2 ? name[marker - 2] : '\0';
    const std::int32_t a = before >= '0' && before <= '9' ? before - '0' : 0;
    return 10 * a + b;
}

// The black rectangle is drawn with the alpha set here, so a low value darkens the picture instead
// of wiping it. The alpha goes back to 255 because later drawing shares it.
void BlackLayer(std::int32_t alpha) {
    BeginFrame();
    SetTintAlpha(alpha);
    EraseRect(0, 0, ScreenWidth, ScreenHeight);
    SetTintAlpha(255);
    EndFrame();
}

bool FloorIntroStart() {
    const std::string name = FileNameOf(LevelPath);
    const std::size_t marker = name.find("-1.map");
    // A name such as "level5-2.map" lacks the marker, so there is no introduction: false is
    // returned before a frame is begun, and the step stays 0.
    if (marker == std::string::npos) return false;
    BeginFrame();
    PlaySong("between-floormusic", false);
    ClearScreen();
    FloorNumber = FloorOf(name, marker);
    DrawText("Floor " + std::to_string(FloorNumber), 260, 90, SHOW_ALL, 0);
    LoadBoxImages();
    DrawStoryFrame();
    ReleaseBoxImages();
    EndFrame();
    FloorIntroStep = 1;
    PageTimer.Start();
    if (const HintPlace* hint = HintOfFloor(FloorNumber)) {
        ReleaseTexture(FloorPicture);
        FloorPicture = LoadTexture(FullPath(hint->file));
    }
    return true;
}

bool FloorPage() {
    // PageTimer starts again so that it can time the darkening. The page is still drawn once more
    // below; the next call goes to FloorDarkening.
    if (PageTimer.ElapsedMs() >= PageMs) {
        FloorIntroStep = 2;
        PageTimer.Start();
        FadeTimer.Start();
    }
    BeginFrame();
    for (const FloorLine& line : FloorLines) {
        if (line.floor == FloorNumber) DrawText(line.text, 50, line.y, SHOW_ALL, 0);
    }
    if (const HintPlace* hint = HintOfFloor(FloorNumber)) DrawSprite(FloorPicture, hint->x, hint->y, 1.0f);
    EndFrame();
    return true;
}

bool FloorDarkening() {
    if (FadeTimer.ElapsedMs() <= LayerMs) return true;
    FadeTimer.Start();
    // Layers add up because the picture is not redrawn between them. One of alpha 60 leaves about
    // 195 / 255, or 76 percent, of the brightness, and two leave about 58 percent. After two
    // seconds an opaque layer removes what is left and the introduction ends.
    if (PageTimer.ElapsedMs() < DarkeningMs) {
        BlackLayer(60);
        return true;
    }
    BlackLayer(255);
    return false;
}

// ---- Continue screen ----

std::int32_t ContinueStep = 0;
std::int32_t ContinueClock = 0;
std::int32_t ContinueChoice = 0;
std::int32_t ContinueKey = 0;

void EraseCursor(std::int32_t x, std::int32_t y, std::int32_t clock) {
    const Texture& cursor = CursorPicture(clock);
    EraseRect(x, y, x + cursor.width, y + cursor.height);
}

// ---- Credits ----

constexpr std::int32_t PageFrames = 300, LastPage = 9, PagesEnd = 3000, EndingEnd = 4100;

// Indexed by page number, so the two "Testing" entries are pages 7 and 8, which DrawCreditPage
// gives different additions.
constexpr const char* CreditHeadings[LastPage + 1] = {
    "Programming", "Level Design",  "Tile Art", "Monsters", "Illustrations",
    "Music",       "Sound Effects", "Testing",  "Testing",  "Special Thanks",
};

struct CreditLine {
    std::int32_t page;
    std::int32_t y;
    const char* text;
};

// What the player sees and hears and who made it: every role is the Zindle team's;
// the libraries and content the game runs on are named with their licences. Lines
// are key lettering, digits drawn with the digit keys' pictures as the counts are.
constexpr CreditLine CreditLines[] = {
    {0, 90, "the Zindle team"},
    {1, 90, "the Zindle team"},
    {1, 130, "51 levels on 11 floors"},
    {1, 170, "and 4 lessons"},
    {1, 210, "each one played through"},
    {1, 250, "to its open door"},
    {2, 90, "the Zindle team"},
    {2, 130, "pixel art in one palette"},
    {3, 90, "the Zindle team"},
    {3, 130, "10 kinds of monster"},
    {3, 170, "and the Dark Wizard"},
    {4, 90, "the Zindle team"},
    {5, 90, "the Zindle team"},
    {6, 90, "the Zindle team"},
    {6, 140, "voices spoken by espeak-ng"},
    {6, 180, "GNU GPL 3 or later"},
    {7, 130, "levels and lessons"},
    {7, 170, "each won by its solution"},
    {7, 210, "and lost by its wrong moves"},
    {7, 250, "played over and over"},
    {7, 290, "by the Zindle team"},
    {7, 330, "until every one of them"},
    {7, 370, "plays the same"},
    {7, 410, "every time"},
    {8, 90, "the lessons' demonstrations"},
    {8, 130, "recorded by the team"},
    {8, 170, "and replayed step by step"},
    {8, 210, "by the Zindle engine"},
    {8, 290, "the Dark Wizard"},
    {8, 330, "beaten in his hall"},
    {8, 370, "again and again"},
    {9, 90, "SDL2 - SDL2 image - SDL2 mixer"},
    {9, 130, "zlib licence"},
    {9, 170, "FluidSynth - LGPL 2.1 or later"},
    {9, 210, "TimGM6mb sound font - GPL 2"},
    {9, 250, "DejaVu fonts - Bitstream Vera licence"},
};

// The number heading the first testing page (the levels and lessons played), and
// the letter and number of the second one's line under the engine: the version its
// recordings carry.
constexpr std::int32_t LevelsPlayed = 55;
constexpr const char* EngineLetter = "v";

Texture CreditsLogo;

// Here u is the frame within the page, 0 .. 299, and 300 once at the end of the ending roll.
void DrawCreditPage(std::int32_t page, std::int32_t u) {
    const char* heading = CreditHeadings[page];
    SetTintColour(255, 37, 37);
    DrawKeyText(heading, KeyTextCentreX(heading), 50, 1.0f);
    SetTintColour(255, 255, 255);
    // The alpha rises over the first 100 frames and falls over the last 100: u = 50 and u = 250
    // both give 127, and u = 299 gives 2. It is set after the heading, ahead of the numbers, lines
    // and logo.
    if (u < 100) SetTintAlpha(u * 255 / 100);
    if (u >= 200) SetTintAlpha((PageFrames - u) * 255 / 100);
    // The 55 is the sum of the 51 levels and 4 lessons named on page 1, so the two pages have to
    // change together.
    if (page == 7) DrawNumber(LevelsPlayed, 280, 90);
    if (page == 8) {
        DrawKeyText(EngineLetter, 283, 250, 1.0f);
        DrawNumber(DemoVersion, 308, 248);
    }
    for (const CreditLine& line : CreditLines) {
        if (line.page == page) DrawLabel(line.text, (ScreenWidth - LabelWidth(line.text)) / 2, line.y);
    }
    if (page == 6) DrawSprite(CreditsLogo, 247, 235, 1.0f);
}

}  // namespace

// Erasing is drawing the black picture stretched over the area, so Images.black has to be loaded.
// The last two arguments are edges, not a width and height.
void EraseRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    DrawSpritePart(Images.black, Rect{left, top, right, bottom}, nullptr, 0);
}

// Each picture lasts four ticks in a cycle of eight: clock 13 gives 13 / 4 % 8 = 3. The second
// remainder keeps the index in range when there are fewer than eight pictures. Without any, an
// empty static texture is returned, so the reference stays valid.
const Texture& CursorPicture(std::int32_t clock) {
    static const Texture none;
    if (Hero.downFrames.empty()) return none;
    return Hero.downFrames[static_cast<std::size_t>(clock / 4 % 8) % Hero.downFrames.size()];
}

// The step alone is enough, because IntroStory clears the page and the clock when it finds step 0.
void ResetIntroStory() { StoryStep = 0; }

bool IntroStory(std::int32_t key) {
    BeginFrame();
    if (StoryStep == 0) {
        EraseRect(50, 80, 600, 400);
        StoryStep = 1;
        StoryClock = 0;
    }
    StoryClock += 1;
    // Holding either key reveals the text by 7 ticks a frame instead of 1.
    if (Held(SpaceKey) || Held(EnterKey)) StoryClock += 6;
    std::string text;
    std::int32_t y = 0;
    if (LineOfStep(StoryStep, text, y)) {
        DrawText(text, 70, y, 2, StoryClock);
        if (TextFullyShown) {
            // Tested before the step goes up: 6 is the last line of the first page and 14 that of
            // the second. The increment then leads to 7 or 15, where no line is found and only a
            // key moves the story on.
            if (StoryStep == PageBreakStep - 1 || StoryStep == LastLineStep) DrawPressAnyKey();
            StoryStep += 1;
            StoryClock = 0;
        }
    }
    if (StoryStep == PageBreakStep && key != 0) {
        EraseRect(50, 80, 600, 400);
        StoryStep = PageBreakStep + 1;
        StoryClock = 0;
    }
    if (StoryStep == StoryEndStep && key != 0) {
        EndFrame();
        return false;
    }
    EndFrame();
    return true;
}

void ResetFloorIntro() { FloorIntroStep = 0; }

bool FloorIntro() {
    switch (FloorIntroStep) {
        case 0: return FloorIntroStart();
        case 1: return FloorPage();
        default: return FloorDarkening();
    }
}

void ReleaseFloorPicture() { ReleaseTexture(FloorPicture); }

void ResetContinueScreen() { ContinueStep = 0; }

bool ContinueScreen() {
    BeginFrame();
    if (ContinueStep == 0) {
        PlaySong("continuescreen", true);
        ClearScreen();
        LoadBoxImages();
        DrawStoryFrame();
        ReleaseBoxImages();
        DrawText("Continue?", 90, 100, SHOW_ALL, 0);
        DrawText("Yes", 90, 160, SHOW_ALL, 0);
        DrawText("No", 90, 200, SHOW_ALL, 0);
        ContinueClock = 0;
        ContinueStep = 1;
        ContinueChoice = 0;
    }
    ContinueClock += 1;
    if (ContinueStep == 1) {
        EraseCursor(50, 160 + 40 * ContinueChoice, ContinueClock);
        ReadKeyboardState();
        ContinueKey = ReadKeyPress();
        if (ContinueKey == DownKey && ContinueChoice == 0) ContinueChoice = 1;
        if (ContinueKey == UpKey && ContinueChoice == 1) ContinueChoice = 0;
        DrawSprite(CursorPicture(ContinueClock), 50, 160 + 40 * ContinueChoice, 1.0f);
    }
    if (ContinueKey == EnterKey && ContinueStep == 1) {
        ClearScreen();
        EndFrame();
        // Choice 0 is "Yes". The flag is written only here, so it holds the answer once the screen
        // has returned false.
        ContinueChosen = ContinueChoice == 0;
        return false;
    }
    EndFrame();
    return true;
}

void EnterCredits(bool endingRoll) {
    ReleaseTexture(CreditsLogo);
    CreditsLogo = LoadTexture(FullPath("gfx/vosk.png"));
    EndingRoll = endingRoll;
    CreditsClock = 0;
}

void LeaveCredits() {
    ReleaseTexture(CreditsLogo);
    // The credits can be left in the middle of a fade or in the yellow of "THE END", so the tint
    // is put back to opaque white. SavedTint has to take the old value before Tint is overwritten.
    SavedTint = Tint;
    TintRed = TintGreen = TintBlue = 255;
    Tint = 0xFFFFFFFF;
    SetTintAlpha(255);
}

bool Credits() {
    ReadKeyboardState();
    const std::int32_t key = ReadKeyPress();
    if (key == EnterKey || key == QKey || key == EscapeKey) return false;
    const std::int32_t t = CreditsClock;
    // Ten pages of 300 frames make up PagesEnd. The ending roll goes on to 4100, with "THE END"
    // shown from 3001 to 4099.
    if (t >= (EndingRoll ? EndingEnd : PagesEnd)) return false;
    BeginFrame();
    ClearScreen();
    if (t <= PagesEnd) {
        // At t = 650 this is page 2 with u = 50. The ending roll also reaches t = 3000, where the
        // division gives 10, one past the headings; the limit holds it at page 9, and u = 300 then
        // gives an alpha of 0.
        const std::int32_t page = std::min(t / PageFrames, LastPage);
        DrawCreditPage(page, t - PageFrames * page);
    } else {
        SetTintColour(255, 255, 0);
        DrawKeyText("THE END", KeyTextCentreX("THE END"), 130, 1.0f);
    }
    CreditsClock += 1;
    EndFrame();
    return true;
}
