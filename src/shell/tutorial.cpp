// tutorial.cpp - the tutorial's stages: the walk-in, the typed pages, the
// demonstrations and lesson levels between them, and the fade into the first game.
#include "shell/tutorial.h"

#include <vector>

#include "content/demo_playback.h"
#include "core/options.h"
#include "core/paths.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/window.h"
#include "play/hero.h"
#include "play/play_frame.h"
#include "shell/game_modes.h"
#include "shell/main_loop.h"
#include "shell/start_up.h"
#include "ui/text.h"
#include "world/level.h"
#include "world/level_construction.h"

// Runs the tutorial as a chain of numbered stages, one call of TutorialStep per loop step. Stages
// 0 to 210 walk the hero in, 211 to 242 index the table in Stages(), and 243 is the end, where a
// new game begins. Pages, demonstrations and lessons share TutorialLine and TextClock as their
// progress, so each stage must leave both at their starting values for the next one. Much of the
// picture is drawn once and stays on the screen, so a stage paints over what it no longer wants.
std::int32_t TutorialStage = 0;
std::int32_t TutorialLine = 0;
std::int32_t TextClock = 0;
bool TutorialDeathWait = false;

namespace {

constexpr std::int32_t EscapeKey = 1, EnterKey = 28, SpaceKey = 57;
// A value of TutorialLine in lessons, far above the line number of any page, so it cannot be
// mistaken for 0 (not loaded) or 1 (running).
constexpr std::int32_t LevelEnded = 999;
constexpr std::int32_t RevealRate = 2;

// The walk-in: right along y 200 from x 50 to 300, then down to y 372.
constexpr std::int32_t WalkRightEnd = 124, WalkDownEnd = 210;
// The difference, 243 - 211 = 32, must equal the number of entries in Stages(). A stage added
// there moves FinalStage by one, or the last entries are never reached.
constexpr std::int32_t FirstPageStage = 211, FinalStage = 243;

// What one step keeps for the next. EnterTutorial resets it; lastStage then differs from every
// real stage, so the first step counts as the start of a stage.
struct StepState {
    Rect hero;                    // where the walking hero was last drawn
    std::int32_t animation = 0;   // +1 every step; picks the walking frame
    std::int32_t lastStage = -1;  // the stage of the previous step
};
StepState steps;

// Opens a frame unless one is open, and ends only the frame it opened, so that
// whatever a step draws is presented.
class FrameScope {
  public:
    FrameScope() : opened_(BeginFrame()) {}
    ~FrameScope() {
        if (opened_) EndFrame();
    }
    // A copy would hold the same opened_ and end the frame a second time.
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

  private:
    bool opened_;
};

void Black(const Rect& area) {
    DrawSpritePart(Images.black, area, nullptr, 0);
}

void PaintTextArea() {
    FrameScope frame;
    Black(Rect{50, 90, 600, 366});
}

void ClearWholeScreen() {
    FrameScope frame;
    ClearScreen();
}

void DrawPrompt() {
    // The tint stays set for later drawing, so the prompt's grey is put back to white here;
    // otherwise the next page would be typed in grey.
    SetTintColour(180, 180, 180);
    DrawText(" (press any key to continue)", 50, 330, SHOW_ALL, 0);
    SetTintColour(255, 255, 255);
}

void DrawKeyPicture(std::uint32_t code, std::int32_t x, std::int32_t y) {
    // Codes come from the player's options, so one outside the picture table is possible; it draws
    // nothing.
    if (code < static_cast<std::uint32_t>(NamedKeyCodeCount))
        DrawSprite(KeyImages[code], x, y, 1.0f);
}

void DrawControlsTable() {
    // The codes are read from Options each time, so the table shows the player's own keys. Each
    // key's picture stands 100 pixels to the right of its word.
    const struct {
        const char* name;
        std::int32_t x, y;
        std::uint32_t code;
    } rows[] = {{"Up", 110, 210, Options.keyUp},       {"Down", 310, 210, Options.keyDown},
                {"Left", 110, 250, Options.keyLeft},   {"Right", 310, 250, Options.keyRight},
                {"Shoot", 110, 290, Options.keyShoot}, {"Die", 310, 290, Options.keyDie}};
    for (const auto& row : rows) {
        DrawText(row.name, row.x, row.y, SHOW_ALL, 0);
        DrawKeyPicture(row.code, row.x + 100, row.y);
    }
}

// Called before a demonstration or lesson loads its map, so that boss state left from an earlier
// game does not carry over into it.
void ClearBossState() {
    BossLevel = false;
    BossReached = false;
    BossPhase = 0;
}

// ---- The stages ----

enum class Extra { None, ControlsTable, DieKey };

// The extra is drawn only when the last line is fully typed. paintFirst is for a page that follows
// a wait with OnKey::Nothing, where nothing else has removed the previous page's text.
struct Page {
    std::vector<const char*> lines;
    Extra extra = Extra::None;
    bool paintFirst = false;  // the text area is painted black before the first line
};

enum class OnKey {
    Nothing,
    PaintText,         // paint the text area black
    PaintTextAndPlay,  // ... and make the next play frame set up its level
    ClearAndPlay,      // clear the screen, forget a death, set up the next level
    ClearAndFrame,     // clear the screen and draw the story frame
    StartGame,         // fade out and begin the player's own game
};

enum class Kind { Page, Wait, Demo, Lesson };

struct Stage {
    Kind kind;
    std::size_t page = 0;          // Page
    OnKey onKey = OnKey::Nothing;  // Wait
    const char* file = nullptr;    // Demo: the recording; Lesson: the map
};

const std::vector<Page>& Pages() {
    // Stage entries refer to pages by position, so a page inserted in the middle shifts the
    // numbers used in Stages(). The list is built at the first call and kept.
    static const std::vector<Page> pages = {
        {{"Hi. I am Zindle. I will teach", "you how to play. First you",
          "must know your controls."},
         Extra::ControlsTable},
        {{"Each level has a treasure", "chest which you must open", "to beat the level. It will",
          "open once you get all the", "hearts on the level."},
         Extra::None,
         true},
        {{"Sometimes hearts give you", "shots which you can use to", "freeze your enemies. Now",
          "watch me beat the easiest ", "monster Slinky."}},
        {{"Now it is your turn. Just", "get the hearts then shoot", "the monster twice. Get the",
          "chest and walk out the", "door at the top."}},
        {{"Good job. Now we will", "meet Grimm. He sleeps", "a lot but when you get",
          "all the hearts he wakes", "up and shoots at you."}},
        {{"Now you try it. To smash", "the rock just get all the", "hearts. This gives you the",
          "hammer powerup which you", "use with the shoot button."}},
        {{"By the way... If you smash", "the wrong rock you cannot", "win. Any time you make a",
          "mistake just start over", "by pressing"},
         Extra::DieKey},
        {{"Great. Now I will show you", "how to beat EvilEye. This", "monster will kill you if it",
          "sees you. So you must hide", "to avoid its gaze of doom."}},
        {{"Your turn. Remember that", "if you freeze Slinky you", "can push him like a block.",
          "But if you shoot twice then", "he will die."}},
        {{"Awesome. Now I will show", "you the bridge powerup.", "Once you get some hearts",
          "you gain the ability to", "build a bridge on water."}},
        {{"Pretty easy huh? All you", "do is get the hearts and", "then go up to the water",
          "and press your shoot", "button."}},
        {{"Great work. Now you know", "the basics but you will", "discover much more on your",
          "own. Good luck and I hope", "you enjoy the game."}},
    };
    return pages;
}

// Stages 211 .. 242 in order.
const std::vector<Stage>& Stages() {
    // The index is TutorialStage - 211: stage 217 is entry 6, the demonstration lesson1.rec. Every
    // page is followed by a wait, because TypePage moves on as soon as its prompt is drawn,
    // without looking at the keys.
    static const std::vector<Stage> stages = {
        {Kind::Page, 0},
        {Kind::Wait, 0, OnKey::Nothing},
        {Kind::Page, 1},
        {Kind::Wait, 0, OnKey::PaintText},
        {Kind::Page, 2},
        {Kind::Wait, 0, OnKey::PaintTextAndPlay},
        {Kind::Demo, 0, OnKey::Nothing, "lesson1.rec"},
        {Kind::Page, 3},
        {Kind::Wait, 0, OnKey::ClearAndPlay},
        {Kind::Lesson, 0, OnKey::Nothing, "lesson1.map"},
        {Kind::Page, 4},
        {Kind::Wait, 0, OnKey::PaintTextAndPlay},
        {Kind::Demo, 0, OnKey::Nothing, "lesson2.rec"},
        {Kind::Page, 5},
        {Kind::Wait, 0, OnKey::ClearAndFrame},
        {Kind::Page, 6},
        {Kind::Wait, 0, OnKey::ClearAndPlay},
        {Kind::Lesson, 0, OnKey::Nothing, "lesson2.map"},
        {Kind::Page, 7},
        {Kind::Wait, 0, OnKey::PaintTextAndPlay},
        {Kind::Demo, 0, OnKey::Nothing, "lesson3.rec"},
        {Kind::Page, 8},
        {Kind::Wait, 0, OnKey::ClearAndPlay},
        {Kind::Lesson, 0, OnKey::Nothing, "lesson3.map"},
        {Kind::Page, 9},
        {Kind::Wait, 0, OnKey::PaintTextAndPlay},
        {Kind::Demo, 0, OnKey::Nothing, "lesson4.rec"},
        {Kind::Page, 10},
        {Kind::Wait, 0, OnKey::ClearAndPlay},
        {Kind::Lesson, 0, OnKey::Nothing, "lesson4.map"},
        {Kind::Page, 11},
        {Kind::Wait, 0, OnKey::StartGame},
    };
    return stages;
}

void WalkStep() {
    FrameScope frame;
    if (TutorialStage == 0) {
        // The mode machine may have set stage 0 without entering the mode.
        TutorialDeathWait = false;
        Black(Rect{50, 80, 600, 400});
        const Texture standing = Hero.downFrames.empty() ? Texture{} : Hero.downFrames[0];
        // The hero starts at x 50 and moves before he is drawn: the 125 stages 0 to 124 add 2
        // pixels each and end at x 300, then the 86 stages 125 to 210 lead from y 200 to 372.
        steps.hero = Rect{50, 200, 50 + standing.width, 200 + standing.height};
    }
    // Erases the hero at his old place before the rectangle moves; done after the move, it would
    // leave a trail behind him.
    Black(steps.hero);
    // Each frame lasts four steps and the cycle of eight lasts 32. At animation 13, 13 / 4 is 3,
    // so frame 3 shows, which WalkCycle took from picture 2.
    const auto frameIndex = static_cast<std::size_t>(steps.animation / 4 % 8);
    if (TutorialStage <= WalkRightEnd) {
        steps.hero.left += 2;
        steps.hero.right += 2;
        // The walk cycles face left: walking right is the left cycle mirrored.
        if (frameIndex < Hero.leftFrames.size())
            DrawSpritePart(Hero.leftFrames[frameIndex], steps.hero, nullptr, 1);
    } else {
        steps.hero.top += 2;
        steps.hero.bottom += 2;
        if (frameIndex < Hero.downFrames.size()) {
            DrawSprite(Hero.downFrames[frameIndex], steps.hero.left, steps.hero.top, 1.0f);
        }
    }
    if (TutorialStage == WalkDownEnd) {
        TutorialLine = 0;
        TextClock = 0;
    }
    ++TutorialStage;
}

// Types one line at a time: each step draws the current line again with a larger TextClock until
// it is fully shown, then moves to the next line, 40 pixels lower. After the last line it draws
// the extra and the prompt and enters the following stage.
void TypePage(const Page& page, bool firstStep) {
    FrameScope frame;
    if (firstStep && page.paintFirst) Black(Rect{50, 90, 600, 366});
    const auto lineCount = static_cast<std::int32_t>(page.lines.size());
    // Keeps the index inside the page if a stage before it left TutorialLine at some other value,
    // such as 999.
    if (TutorialLine < 0 || TutorialLine >= lineCount) TutorialLine = 0;
    DrawText(page.lines[static_cast<std::size_t>(TutorialLine)], 90, 90 + 40 * TutorialLine,
             RevealRate, TextClock);
    ++TextClock;
    if (!TextFullyShown) return;
    ++TutorialLine;
    TextClock = 1;
    if (TutorialLine < lineCount) return;
    if (page.extra == Extra::ControlsTable) DrawControlsTable();
    if (page.extra == Extra::DieKey) DrawKeyPicture(Options.keyDie, 290, 250);
    DrawPrompt();
    ++TutorialStage;
}

void Wait(OnKey onKey, std::int32_t key) {
    // Done on every waiting step, not only on the key, so the next stage starts from its first
    // line or loads its level. It also cancels what TutorialStep adds to TextClock while Enter or
    // Space is held.
    TutorialLine = 0;
    TextClock = 0;
    if (key == 0) return;
    ++TutorialStage;
    switch (onKey) {
        case OnKey::Nothing:
            break;
        case OnKey::PaintText:
            PaintTextArea();
            break;
        case OnKey::PaintTextAndPlay:
            PaintTextArea();
            // Play.state may still be that of the previous level; PlayStart makes the first
            // PlayFrame of the demonstration set its level up.
            Play.state = PlayStart;
            break;
        case OnKey::ClearAndPlay:
            ClearWholeScreen();
            TutorialDeathWait = false;
            Play.state = PlayStart;
            break;
        case OnKey::ClearAndFrame: {
            FrameScope frame;
            ClearScreen();
            DrawStoryFrame();
            break;
        }
        case OnKey::StartGame:
            TutorialStage = FinalStage;
            // Blocks this step until the screen is black, and only then changes the mode, so the
            // new game does not start over the last page.
            FadeToBlack();
            SetMode(ModeNewGame);
            Play.state = PlayStart;
            break;
    }
}

// The single way out of a demonstration, also for one that could not be loaded. It hands its
// argument back so that DemoStep can return it directly.
std::int32_t EndDemonstration(std::int32_t result) {
    FadeToBlack();
    {
        // The inner block ends the frame here, so the story frame is on the screen before the next
        // page begins to type over it.
        FrameScope frame;
        DrawStoryFrame();
    }
    // The page after a demonstration types from its first line.
    TutorialLine = 0;
    TextClock = 0;
    Replaying = false;
    return result;
}

void BlackLayer() {
    FrameScope frame;
    Black(Rect{0, 0, ScreenWidth, ScreenHeight});
}

// Draws four black layers over the screen, each held for about 100 ms. The layers add up, because
// each one darkens what the earlier ones left.
void FadeLayers(std::int32_t alpha) {
    SetTintAlpha(alpha);
    for (int i = 0; i < 4; ++i) {
        Stopwatch watch;
        watch.Start();
        BlackLayer();
        while (watch.ElapsedMs() <= 100) {
            // The main loop is stopped while a fade runs, so window events have to be handled
            // here.
            PumpWindowEvents();
            SleepMs(1);
        }
    }
}

}  // namespace

void EnterTutorial() {
    TutorialStage = 0;
    TutorialLine = 0;
    TextClock = 0;
    TutorialDeathWait = false;
    steps = StepState{};
}

// Escape can leave in the middle of a demonstration, when EndDemonstration has not run, so
// Replaying is cleared here as well.
void LeaveTutorial() {
    ReleaseBoxImages();
    Replaying = false;
}

std::int32_t DemoStep(const std::string& name) {
    if (TutorialLine == 0) {
        Lives = 99;
        ClearBossState();
        // The order counts: DemoMapName belongs to the recording, so the map is loaded only after
        // ReadDemo has succeeded.
        if (!ReadDemo(FullPath("maps/" + name)) || !LoadMap(FullPath("maps/" + DemoMapName))) {
            return EndDemonstration(PlayWon);
        }
        Replaying = true;
        ResetPlayer();
        ClearWholeScreen();
        TutorialLine = 1;
        return PlayGoesOn;
    }
    const std::int32_t result = PlayFrame(true);
    return result == PlayGoesOn ? PlayGoesOn : EndDemonstration(result);
}

bool TutorialLevel(const std::string& path, std::int32_t key) {
    if (TutorialDeathWait) {
        if (key == 0) return false;
        ClearWholeScreen();
        TutorialLine = 0;
        TextClock = 0;
        TutorialDeathWait = false;
        Play.state = PlayStart;
        return false;
    }
    bool won = false;
    if (TutorialLine == 0) {
        ClearBossState();
        Lives = 99;
        TutorialLine = 1;
        // A lesson that cannot be built cannot be played: the tutorial goes on without it.
        if (!LoadMap(path)) {
            TutorialLine = LevelEnded;
            won = true;
        }
        ResetPlayer();
    }
    if (!won) {
        // The quit keys do nothing here: Escape leaves through the end of the step.
        const std::int32_t result = PlayFrame(false);
        // A death ends the attempt without a win. PlayQuit is treated like PlayGoesOn and the
        // level runs on; every other result counts as won.
        if (result == PlayDied) {
            TutorialLine = LevelEnded;
        } else if (result != PlayGoesOn && result != PlayQuit) {
            TutorialLine = LevelEnded;
            won = true;
        }
    }
    // Reached with the line at 999 only in the step of the death. From the next step on,
    // TutorialDeathWait returns early above, so the page is drawn once and not on every step.
    if (!won && TutorialLine == LevelEnded) {
        FrameScope frame;
        ClearScreen();
        DrawStoryFrame();
        DrawText("Oh no. You died.", 90, 90, SHOW_ALL, 0);
        DrawText("Go ahead and beat the level.", 90, 130, SHOW_ALL, 0);
        DrawPrompt();
        ResetPlayer();
        TutorialDeathWait = true;
    }
    if (won) {
        FrameScope frame;
        ClearScreen();
        DrawStoryFrame();
        ++TutorialStage;
        TextClock = 0;
        TutorialLine = 0;
    }
    return won;
}

bool TutorialPlaysLesson() {
    // The stage limits also protect the table index below: only 211 to 242 pass, giving 0 to 31.
    if (TutorialStage <= WalkDownEnd || TutorialStage >= FinalStage || TutorialDeathWait) return false;
    return Stages()[static_cast<std::size_t>(TutorialStage - FirstPageStage)].kind == Kind::Lesson;
}

void FadeToBlack() {
    // With 255 as opaque, four layers at 60 leave about 34% of the brightness and four more at 100
    // about 5%. The last layer at 255 covers the rest, and that alpha stays set so that later
    // drawing is opaque again.
    FadeLayers(60);
    FadeLayers(100);
    SetTintAlpha(255);
    BlackLayer();
}

void TutorialStep() {
    ReadKeyboardState();
    const std::int32_t key = ReadKeyPress();
    // Holding Enter or Space speeds up the typing: the clock gains 7 a step instead of the 1 that
    // TypePage adds.
    if (KeyState[EnterKey] != 0 || KeyState[SpaceKey] != 0) TextClock += 6;

    // Must be compared before lastStage is updated. It is true only in the first step of a stage,
    // so a paintFirst page is blacked out once and not under every typed letter.
    const bool firstStep = TutorialStage != steps.lastStage;
    steps.lastStage = TutorialStage;
    if (TutorialStage <= WalkDownEnd) {
        WalkStep();
    } else if (TutorialStage < FinalStage) {
        const Stage& stage = Stages()[static_cast<std::size_t>(TutorialStage - FirstPageStage)];
        switch (stage.kind) {
            case Kind::Page:
                TypePage(Pages()[stage.page], firstStep);
                break;
            case Kind::Wait:
                Wait(stage.onKey, key);
                break;
            case Kind::Demo:
                if (DemoStep(stage.file) != PlayGoesOn) ++TutorialStage;
                break;
            case Kind::Lesson:
                TutorialLevel(FullPath(std::string("maps/") + stage.file), key);
                break;
        }
    }

    // Comes last so that Escape decides the mode. A wait takes the same press as any key and
    // advances its stage, but EnterTutorial starts again from stage 0 anyway.
    if (key == EscapeKey) SetMode(ModeStart);
    ++steps.animation;
}
