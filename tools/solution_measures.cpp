// solution_measures.cpp - the input watch and the replay that measures a script.
#include "solution_measures.h"

#include "content/demo_playback.h"
#include "core/paths.h"
#include "core/random.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "play/hero.h"
#include "play/play_frame.h"
#include "level_start.h"
#include "play_ideas.h"
#include "shell/game_modes.h"
#include "solver.h"
#include "ui/hud.h"
#include "world/level.h"
#include "world/level_construction.h"

namespace {

constexpr int UpKey = 200, DownKey = 208, LeftKey = 203, RightKey = 205, ShootKey = 57;
// A death, a stare or a fade-out may go on after the script; the run ends here at most.
constexpr long FrameLimit = 20000;

// Does the walk he has just started move a block or a frozen monster ahead of him?
bool PushesAhead() {
    for (const PushableObject& block : Level.blocks) {
        if (block.moving && block.dir == Hero.dir && IsAdjacentAhead(block, Hero, Hero.dir)) return true;
    }
    for (const Monster& m : Monsters) {
        const bool frozen = m.state == Frozen || m.state == Thawing;
        if (frozen && m.moving && m.driftDir == Hero.dir && WaterUnder(m) != 1 && IsAdjacentAhead(m, Hero, Hero.dir)) {
            return true;
        }
    }
    return false;
}

// Slides and rides carry him: their steps are none of his own walking.
bool Carried() { return Hero.sliding || WaterUnder(Hero) == 1; }

void Hold(const ScriptStep& step) {
    for (int key : {UpKey, DownKey, LeftKey, RightKey}) {
        if ((KeyState[key] != 0) != (step.key == key)) KeyboardEvent(key, step.key == key);
    }
    if ((KeyState[ShootKey] != 0) != step.shoot) KeyboardEvent(ShootKey, step.shoot);
}

}  // namespace

void InputWatch::Start() { *this = InputWatch{}; }

void InputWatch::Before() {
    heroX = Hero.x;
    heroY = Hero.y;
    shotState = Hero.shot.state;
    powerUpReady = Hero.powerUpReady;
}

void InputWatch::After() {
    bool input = false;
    if ((Hero.shot.state == InFlight && shotState != InFlight) || (powerUpReady && !Hero.powerUpReady)) {
        ++shots;
        input = true;
    }
    if (Carried()) ownWalk = false;
    const bool onGrid = IsOnHalfGrid(Hero);
    const bool moved = Hero.x != heroX || Hero.y != heroY;
    // The step that reaches a half-grid point is the next walk's, if he takes one there.
    if (ownWalk && moved && !onGrid) input = true;
    if (onGrid) {
        // The hero asked to walk while standing, and walks: on his own input.
        const bool started = Controls.walkRequested && Hero.moving;
        if (started) {
            input = true;
            const bool pushing = PushesAhead();
            if (Hero.dir != lastDir) {
                ++turns;
            } else if (pushing && !lastPushed) {
                ++pushes;
            }
            lastDir = Hero.dir;
            lastPushed = pushing;
        }
        ownWalk = started && !Carried();
    }
    if (input) ++inputSteps;
}

SolutionMeasures MeasureScript(const std::string& mapFile, const std::vector<ScriptStep>& script, std::uint32_t seed) {
    SolutionMeasures measures;
    const bool blending = BlendingOff;
    BlendingOff = true;
    // Each attempt starts with nothing held and nothing heard or shown yet.
    ClearHeadlessRecords();
    ResetKeyboard();
    Replaying = false;
    InputRecording = nullptr;
    SeedRandom(seed);
    if (!LoadLevelNamed(mapFile)) {
        BlendingOff = blending;
        measures.error = LevelPath + " could not be loaded";
        return measures;
    }
    ResetPlayer();
    ResetPlayFrame();
    IdeaWatch ideas;
    if (!ideas.Begin(MonsterKindNames())) {
        BlendingOff = blending;
        measures.error = "the level holds monsters of more kinds than ideas are kept for";
        return measures;
    }
    InputWatch input;
    input.Start();
    IdeaSet used;
    // As zindle-sim runs it: step 0 is held through the fade-in, each play frame takes
    // the next, and the run goes on after the script while something plays out.
    std::int32_t result = PlayGoesOn;
    long run = 0;
    for (long frame = 0; frame < FrameLimit && result == PlayGoesOn; ++frame) {
        if (Play.state == PlayPlaying && static_cast<std::size_t>(run) >= script.size() + 1 && !Play.cheering &&
            !Level.heroDying) {
            break;
        }
        Hold(static_cast<std::size_t>(run) < script.size() ? script[static_cast<std::size_t>(run)] : ScriptStep{});
        AdvanceClock(16);
        const bool playing = Play.state == PlayPlaying;
        if (playing) {
            ideas.Before();
            input.Before();
        }
        result = PlayFrame(false);
        if (playing) {
            ideas.After(used);
            input.After();
        }
        if (Play.state == PlayPlaying || result != PlayGoesOn) ++run;
        const bool won = (Play.state == PlayFadeOut && Play.levelWon) || Play.cheering ||
                         (result == PlayWon && (Play.levelWon || Level.buttonCount == ExitReachedButtonCount));
        if (won) {
            measures.won = true;
            break;
        }
    }
    ResetKeyboard();
    BlendingOff = blending;
    measures.steps = run;
    measures.inputSteps = input.InputSteps();
    measures.turns = input.Turns();
    measures.pushes = input.Pushes();
    measures.shots = input.Shots();
    measures.ideas = ideas.Names(used);
    return measures;
}
