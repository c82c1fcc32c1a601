// play_frame_test.cpp - the play frame on the virtual clock: the fade-in, winning by
// the door and by both Shift keys, quitting, dying and its report, the chest during
// a death; and recorded demonstrations read from their bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "content/demo_playback.h"
#include "content/monster_definitions.h"
#include "core/options.h"
#include "core/paths.h"
#include "game_tree.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "play/hero.h"
#include "play/monster_behaviour.h"
#include "play/monster_drawing.h"
#include "play/play_frame.h"
#include "rec_file.h"
#include "shell/game_modes.h"
#include "shell/start_up.h"
#include "test_support.h"
#include "world/level.h"
#include "world/level_construction.h"

namespace {

namespace fs = std::filesystem;

constexpr int KeyUp = 200, KeyLeft = 203, KeyRight = 205, KeyEscape = 1, KeyQ = 16, KeyR = 19, LeftShift = 42, RightShift = 54;

// Doors in the middle of rows 0 and 1, walls round a floor, a heart at (2, 3) and
// the chest at (10, 3).
std::string DoorLevel(const std::string& start = "6 6") {
    // The start is a column and a row; cells are 32 pixels wide and high, so "6 6" means x 192, y
    // 192.
    std::string text = "[level]\npowerUpHearts = 0\npowerUpKind = bridge\nstart = " + start +
                       "\n[legend]\n# = wall\n, = floor\nD = door\nH = heart\nC = chest\n[layer 0]\n"
                       "######D######\n######D######\n#,,,,,,,,,,,#\n#,H,,,,,,,C,#\n";
    // Rows 4 to 12 are floor between side walls; with the closing wall the map has 14 rows of 13
    // cells.
    for (int row = 4; row < 13; ++row) text += "#,,,,,,,,,,,#\n";
    return text + "#############\n";
}

class PlayFrameTest : public StartedGameTest {
protected:
    // The map is loaded before the player and the frame state are reset. The headless records are
    // cleared last, so that what a test finds in them comes from its own frames and not from the
    // loading.
    void Start(const std::string& text) {
        ASSERT_TRUE(LoadMap(CompileLevelText(dir, "test", text)));
        ResetPlayer();
        ResetPlayFrame();
        ClearHeadlessRecords();
    }

    // One 16 ms period of the main loop and a play frame.
    std::int32_t Frame(bool replaying = false) {
        // The clock moves before the frame runs, so each frame sees exactly 16 ms more than the
        // one before. Timings in these tests are therefore multiples of 16.
        AdvanceClock(16);
        return PlayFrame(replaying);
    }
    void Frame(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // Runs frames until play proper has begun.
    void FadeIn() {
        // The cap of 200 frames is 3200 ms, well over the fade-in's 1008 ms, so a fade that never
        // ends fails the test instead of hanging it.
        for (int i = 0; i < 200 && Play.state != PlayPlaying; ++i) ASSERT_EQ(Frame(), PlayGoesOn);
        ASSERT_EQ(Play.state, PlayPlaying);
    }

};

TEST_F(PlayFrameTest, TheFadeInTicksEvery112MillisecondsAndPlayBeginsAtTheNinthTick) {
    Start(DoorLevel());
    Frame();  // the first frame starts the fade-in and its watches
    // Read after the first frame, since the fade's watches start in that frame; an earlier reading
    // would make each tick appear 16 ms late.
    const std::uint32_t begin = ClockMs();
    std::vector<std::uint32_t> ticks;
    int lastStep = 0;
    while (Play.state != PlayPlaying && ClockMs() - begin < 3000) {
        Frame();
        // Records a time only when the step changes, so the list holds one entry for each tick
        // however many frames pass between them.
        if (Play.fadeStep != lastStep) {
            lastStep = Play.fadeStep;
            ticks.push_back(ClockMs() - begin);
        }
    }
    ASSERT_EQ(ticks.size(), 9u);
    // 112 ms is seven frames of 16 ms. The first tick comes at 112, the second at 224 and the
    // ninth at 9 * 112 = 1008.
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i], 112 * (i + 1)) << i;
    EXPECT_EQ(ticks.back(), 1008u);
}

TEST_F(PlayFrameTest, LeavingThroughTheTopWinsAtYBelow39InAnyPhase) {
    Start(DoorLevel());
    FadeIn();
    // The two sides of the limit: 39 keeps playing, 38 starts the fade-out. The level is still
    // Collecting, so neither the hearts nor the chest are needed to leave.
    Hero.y = 39;
    EXPECT_EQ(Frame(), PlayGoesOn);
    EXPECT_EQ(Play.state, PlayPlaying);
    Hero.y = 38;
    EXPECT_EQ(Frame(), PlayGoesOn);
    EXPECT_EQ(Play.state, PlayFadeOut);
    EXPECT_EQ(Level.phase, Collecting);
    std::int32_t result = PlayGoesOn;
    // The frame that notices the win still returns PlayGoesOn. PlayWon comes only once the
    // fade-out has run, so the caller must keep calling until then.
    for (int i = 0; i < 200 && result == PlayGoesOn; ++i) result = Frame();
    EXPECT_EQ(result, PlayWon);
}

TEST_F(PlayFrameTest, BothShiftKeysWinAnyLevelButTheBossLevel) {
    for (bool boss : {false, true}) {
        SCOPED_TRACE(boss);
        Start(DoorLevel());
        // Set after Start and before the fade-in, and cleared at the end of the pass, because it
        // is a global that would otherwise carry over into later tests.
        BossLevel = boss;
        FadeIn();
        KeyboardEvent(LeftShift, true);
        KeyboardEvent(RightShift, true);
        Frame();
        // Both keys are let go before the next pass, or they would still count as held when it
        // begins.
        KeyboardEvent(LeftShift, false);
        KeyboardEvent(RightShift, false);
        EXPECT_EQ(Play.state == PlayFadeOut, !boss);
        BossLevel = false;
    }
}

TEST_F(PlayFrameTest, QuitAndDieKeysDoNothingWhileReplaying) {
    for (bool replaying : {false, true}) {
        SCOPED_TRACE(replaying);
        Start(DoorLevel());
        FadeIn();
        // The global and the argument to Frame are set to the same value. The hundred zero words
        // are steps without input, more than the frames run here, so the demonstration does not
        // run out.
        Replaying = replaying;
        DemoInputs.assign(100, 0);
        DemoIndex = 0;
        KeyboardEvent(KeyR, true);
        Frame(replaying);
        KeyboardEvent(KeyR, false);
        EXPECT_EQ(Level.heroDying != 0, !replaying);
        // Ends the death that R began in the pass without replaying, so that Escape is tested on a
        // living hero in both passes.
        Level.heroDying = 0;
        KeyboardEvent(KeyEscape, true);
        EXPECT_EQ(Frame(replaying), replaying ? PlayGoesOn : PlayQuit);
        KeyboardEvent(KeyEscape, false);
        Replaying = false;
    }
}

TEST_F(PlayFrameTest, EscapeBoundAsAControlNoLongerQuitsButQStill) {
    Start(DoorLevel());
    FadeIn();
    // Once Escape is a control, pressing it must reach the game as a shot and not end it, which
    // leaves Q as the way out.
    Options.keyShoot = KeyEscape;
    KeyboardEvent(KeyEscape, true);
    EXPECT_EQ(Frame(), PlayGoesOn);
    KeyboardEvent(KeyEscape, false);
    KeyboardEvent(KeyQ, true);
    EXPECT_EQ(Frame(), PlayQuit);
    KeyboardEvent(KeyQ, false);
}

TEST_F(PlayFrameTest, ADeathIsReportedAHundredStepsAfterItBeganEvenWithQHeld) {
    Start(DoorLevel());
    FadeIn();
    KeyboardEvent(KeyUp, true);
    Frame();
    KeyboardEvent(KeyUp, false);
    KeyboardEvent(KeyR, true);
    Frame();
    KeyboardEvent(KeyR, false);
    ASSERT_TRUE(Level.heroDying);
    int frames = 0;
    std::int32_t result = PlayGoesOn;
    // Counts the frames after the one that saw R. The hundredth returns PlayDied; the cap of 500
    // only stops a death that never ends.
    while (result == PlayGoesOn && frames < 500) {
        result = Frame();
        ++frames;
    }
    EXPECT_EQ(result, PlayDied);
    EXPECT_EQ(frames, 100);

    // Q held through a death returns "quit" each frame; the death still ends once it is let go.
    Start(DoorLevel());
    FadeIn();
    KeyboardEvent(KeyR, true);
    Frame();
    KeyboardEvent(KeyR, false);
    KeyboardEvent(KeyQ, true);
    // 150 frames are more than the 100 a death takes, so it is already due when Q is released and
    // the very next frame reports it.
    for (int i = 0; i < 150; ++i) EXPECT_EQ(Frame(), PlayQuit);
    KeyboardEvent(KeyQ, false);
    EXPECT_EQ(Frame(), PlayDied);
}

TEST_F(PlayFrameTest, AGazeDeathWhoseShotNeverArrivesStillEnds) {
    Start(DoorLevel());
    FadeIn();
    // The gaze struck and its shot was stopped before it reached him: none is in flight.
    Level.heroDying = 1;
    Hero.animCounter = 9999;
    int frames = 0;
    std::int32_t result = PlayGoesOn;
    while (result == PlayGoesOn && frames < 500) {
        result = Frame();
        ++frames;
    }
    EXPECT_EQ(result, PlayDied);
    // Two frames of slack over the 100 of an ordinary death; waiting for a shot that isn't there
    // would run to the cap.
    EXPECT_LE(frames, 102);
}

TEST_F(PlayFrameTest, TheChestIsNeitherOpenedNorTakenDuringADeath) {
    Start(DoorLevel("2 3"));
    FadeIn();
    KeyboardEvent(KeyRight, true);
    Frame();  // starts the level; the heart under the hero is taken on the next step
    KeyboardEvent(KeyRight, false);
    Level.heroDying = 1;
    Hero.animCounter = 0;
    // With all hearts counted as taken, the death is the only thing that keeps the chest shut.
    // Fifty frames stay short of the hundred after which the death would be reported.
    Level.heartsTaken = Level.heartCount;
    for (int i = 0; i < 50; ++i) Frame();
    EXPECT_EQ(Level.phase, Collecting);
    Level.heroDying = 0;
    Frame();
    EXPECT_EQ(Level.phase, ChestOpen);
    Level.heroDying = 1;
    // The chest's cell (10, 3) in pixels: 10 * 32 = 320 and 3 * 32 = 96. Standing there would take
    // the open chest if he were alive.
    Hero.x = 320;
    Hero.y = 96;  // on the chest
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(Level.phase, ChestOpen);
}

// A mirror monster at (6, 6); the Wizard, deadly to touch, at (2, 10) and two
// spitters, at (4, 10) and (10, 10), all out of the hero's way.
std::string MirrorLevel() {
    std::string text = "[level]\npowerUpHearts = 0\npowerUpKind = bridge\nstart = 6 12\n[legend]\n# = wall\n"
                       ", = floor\nm = monster mirror dir=down\nS = monster spitter dir=down\n"
                       "W = monster wizard\n[layer 0]\n";
    for (int row = 0; row < 14; ++row) text += row < 2 || row == 13 ? "#############\n" : "#,,,,,,,,,,,#\n";
    text += "[monsters]\n";
    for (int row = 0; row < 14; ++row) {
        text += row == 6 ? "......m......\n" : row == 10 ? "..W.S.....S..\n" : ".............\n";
    }
    return text;
}

TEST_F(PlayFrameTest, EveryKillerTouchingAMirrorMonsterInOneStepIsHandled) {
    const struct {
        const char* what;
        bool stunned;
        bool wizardTouches;
    } cases[] = {
        {"two spits: both are spent", false, false},
        // The Wizard kills it first (timer 30, it was stunned), the spit again (timer 0).
        {"a stunned one, by a touch and a spit", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start(MirrorLevel());
        FadeIn();
        ASSERT_EQ(Monsters.size(), 4u);
        Monster& mirror = Monsters[2];  // in scan order: column, then row
        Monster& wizard = Monsters[0];
        ASSERT_EQ(mirror.x, 192);
        if (c.stunned) mirror.state = Stunned;
        if (c.wizardTouches) {
            wizard.x = wizard.prevX = mirror.x;
            wizard.y = wizard.prevY = mirror.y;
        }
        // Shots stand still until the hero's first input: these stay on the mirror monster.
        std::vector<Monster*> spitters = {&Monsters[1]};
        if (!c.wizardTouches) spitters.push_back(&Monsters[3]);
        for (Monster* spitter : spitters) {
            spitter->shot.x = mirror.x;
            spitter->shot.y = mirror.y;
            spitter->shot.state = InFlight;
            spitter->shot.moving = 1;
        }
        Frame();
        EXPECT_EQ(mirror.state, Dying);
        EXPECT_EQ(mirror.stateTimer, 0);
        for (const Monster* spitter : spitters) {
            EXPECT_EQ(spitter->shot.state, Spent);
            EXPECT_FALSE(spitter->shot.moving);
            EXPECT_EQ(spitter->shot.counter, 0);
        }
        EXPECT_FALSE(Level.heroDying);
    }
}

TEST_F(PlayFrameTest, ALevelStartedAfterAFightLeftMidBlinkShowsTheWizardAwake) {
    Start(MirrorLevel());
    BossBlink = true;  // the fight was left while the Wizard blinked
    Play.state = PlayStart;  // as the tutorial starts a level, without a reset
    FadeIn();
    Monster& wizard = Monsters[0];
    EXPECT_EQ(ChooseImages(wizard), &MonsterDefinitions[static_cast<std::size_t>(wizard.definition)].awakeDown);
}

// The Dark Wizard's hall as the encounter needs it: the sword in layer 2 at (6, 7)
// above the cutscene cell (6, 8), open floor around, the door shut in row 1.
std::string BossHall(const std::string& start) {
    std::string text = "[level]\npowerUpHearts = 0\npowerUpKind = bridge\nstart = " + start +
                       "\n[legend]\n# = wall\n, = floor\nD = door\nX = sword\n[layer 0]\n"
                       "######D######\n#############\n";
    for (int row = 2; row < 13; ++row) text += "#,,,,,,,,,,,#\n";
    text += "#############\n[layer 2]\n";
    // Layer 2 needs all 14 rows too; a dot leaves its cell empty, so the sword in row 7 is the
    // only tile.
    for (int row = 0; row < 14; ++row) text += row == 7 ? "......X......\n" : ".............\n";
    return text;
}

class BossTest : public PlayFrameTest {
protected:
    void StartBoss(const std::string& start) {
        Start(BossHall(start));
        BossLevel = true;
        FadeIn();
    }
    // Walks up to the cutscene cell and waits through the cutscene until the fight
    // has begun, the hero standing at the foot of the drop lane.
    void ReachTheFight() {
        StartBoss("6 10");
        KeyboardEvent(KeyUp, true);
        ASSERT_TRUE(RunUntil([] { return BossPhase == 1; }));
        KeyboardEvent(KeyUp, false);
        ASSERT_TRUE(RunUntil([] { return BossPhase == 2; }, 3000));
    }
    // Blocks standing on the three buttons the fight laid.
    static void HoldTheButtons() {
        for (const auto& [column, row] : {std::pair{3, 7}, std::pair{9, 7}, std::pair{6, 2}}) {
            PushableObject block;
            block.x = block.prevX = column * 32;
            block.y = block.prevY = row * 32;
            block.tileIndex = TileIndexAt(0, 1, 2);
            Level.blocks.push_back(block);
        }
    }
    // Frames until the condition holds; false if it never does.
    template <typename Condition>
    bool RunUntil(Condition done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
};

TEST_F(BossTest, TheCutsceneTheSpeechAndTheDropLeadIntoTheFight) {
    StartBoss("6 10");
    KeyboardEvent(KeyUp, true);
    // He starts at y 320 and walks up towards row 8, y 256. At 258 or less he may be two pixels
    // short, and the cutscene must wait until he stands exactly on the cell.
    ASSERT_TRUE(RunUntil([] { return Hero.y <= 258; }));
    EXPECT_EQ(BossPhase, 0);  // not yet exactly on the cell
    ASSERT_TRUE(RunUntil([] { return BossPhase == 1; }, 5));
    KeyboardEvent(KeyUp, false);
    EXPECT_EQ(Hero.x, 192);
    EXPECT_EQ(Hero.y, 256);
    EXPECT_FALSE(Hero.moving);
    EXPECT_EQ(TileIndexAt(2, 6, 7), -1);  // the sword rises from its pedestal
    EXPECT_EQ(SongsPlayed().back(), "boss");

    ASSERT_TRUE(RunUntil([] { return Play.bossTimer >= 161; }));
    EXPECT_EQ(Hero.y, 384);  // the falling sword pushed him down the lane
    EXPECT_EQ(Hero.x, 192);

    // The timer stops at 219 while the speech counter goes up by one each frame; 300 further
    // frames show that one waits for the other.
    ASSERT_TRUE(RunUntil([] { return Play.bossTimer == 219 && Play.speechCounter > 0; }));
    const int speechStart = Play.speechCounter;
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_EQ(Play.bossTimer, 219);  // held while the Wizard speaks
    EXPECT_EQ(Play.speechCounter, speechStart + 300);
    EXPECT_EQ(Hero.y, 384);

    ASSERT_TRUE(RunUntil([] { return Play.bossTimer > 221; }));
    KeyboardEvent(KeyLeft, true);
    Frame(3);
    KeyboardEvent(KeyLeft, false);
    EXPECT_LT(Hero.x, 192);  // he walks again

    // The fight begins by setting the timer back to 0, starting the level, and placing the
    // monsters and the buttons.
    ASSERT_TRUE(RunUntil([] { return BossPhase == 2; }));
    EXPECT_EQ(Play.bossTimer, 0);
    EXPECT_TRUE(Level.started);
    bool wizard = false;
    // The Wizard is recognised by his place, 160, 192, which is cell (5, 6).
    for (const Monster& m : Monsters) wizard = wizard || (m.x == 160 && m.y == 192);
    EXPECT_TRUE(wizard);
    EXPECT_EQ(Monsters.size(), 6u);
    EXPECT_EQ(TileIndexAt(2, 3, 7), TileIndexAt(2, 9, 7));
    EXPECT_NE(TileIndexAt(2, 6, 2), -1);
    EXPECT_EQ(Level.heartShots[6][9], 1);
}

TEST_F(BossTest, ThreeHeldButtonsDefeatTheWizardAndTheHeroIsWalkedOut) {
    StartBoss("6 10");
    KeyboardEvent(KeyUp, true);
    ASSERT_TRUE(RunUntil([] { return BossPhase == 1; }));
    KeyboardEvent(KeyUp, false);
    ASSERT_TRUE(RunUntil([] { return BossPhase == 2; }, 3000));
    Hero.x = Hero.prevX = 96;
    Hero.y = Hero.prevY = 320;
    // Blocks standing on the three buttons the fight laid.
    for (const auto& [column, row] : {std::pair{3, 7}, std::pair{9, 7}, std::pair{6, 2}}) {
        PushableObject block;
        block.x = block.prevX = column * 32;
        block.y = block.prevY = row * 32;
        block.tileIndex = TileIndexAt(0, 1, 2);
        Level.blocks.push_back(block);
    }
    ASSERT_TRUE(RunUntil([] { return BossPhase == 3; }, 10));
    Frame();
    EXPECT_EQ(Level.phase, ChestTaken);
    // While he stands beaten, the hall shows round him as it does once he has sunk.
    const int x = Level.originX + 192, y = Level.originY + 224;
    ASSERT_TRUE(RunUntil([] { return Play.bossTimer == 10; }, 20));
    const std::uint32_t beaten = BackBuffer()[y * ScreenWidth + x];
    ASSERT_TRUE(RunUntil([] { return Play.bossTimer == 140; }, 200));
    EXPECT_EQ(beaten, BackBuffer()[y * ScreenWidth + x]);
    EXPECT_EQ(Monsters.size(), 5u);  // the Wizard is gone
    const auto& sounds = SoundsPlayed();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Haha"), sounds.end());
    ASSERT_TRUE(RunUntil([] { return Play.state == PlayFadeOut; }, 3000));
    EXPECT_EQ(Hero.x, 192);
    EXPECT_EQ(Hero.y, 384);
    EXPECT_TRUE(Play.longFade);
    EXPECT_EQ(SongsPlayed().back(), "victory");
    EXPECT_TRUE(MessageBoxesShown().empty());
}

TEST_F(BossTest, EveryStepOfTheSpeechEndsTheFrameTheLastWithThePlayfieldAndHeroRedrawn) {
    StartBoss("6 10");
    KeyboardEvent(KeyUp, true);
    ASSERT_TRUE(RunUntil([] { return BossPhase == 1; }));
    KeyboardEvent(KeyUp, false);
    ASSERT_TRUE(RunUntil([] { return Play.bossTimer == 219 && Play.speechCounter == 1; }));
    const std::int32_t frame = LevelFrame;
    std::uint32_t* const heroCorner = BackBuffer() + (Level.originY + Hero.y) * ScreenWidth + Level.originX + Hero.x;
    const std::uint32_t heroColour = *heroCorner;
    ASSERT_TRUE(RunUntil([] { return Play.speechCounter == 400; }, 500));
    *heroCorner = 0xFF123456;
    Frame();  // the last step: the whole playfield repainted, the hero drawn over it
    EXPECT_EQ(Play.speechCounter, 401);
    EXPECT_EQ(Play.bossTimer, 220);
    EXPECT_EQ(*heroCorner, heroColour);
    EXPECT_EQ(LevelFrame, frame);  // no step of the speech is a step of play
    Frame();
    EXPECT_EQ(Play.bossTimer, 221);
    EXPECT_EQ(LevelFrame, frame + 1);
}

TEST_F(BossTest, TheProjectileMovesInTheStepTheThirdButtonIsHeld) {
    ReachTheFight();
    ASSERT_TRUE(RunUntil([] { return Play.projectile.flying; }, 200));
    const BossProjectile before = Play.projectile;
    HoldTheButtons();
    Frame();
    ASSERT_EQ(BossPhase, 3);
    EXPECT_FLOAT_EQ(Play.projectile.x, before.x + before.vx);
    EXPECT_FLOAT_EQ(Play.projectile.y, before.y + before.vy);
}

TEST_F(BossTest, TheProjectileThatHitTheHeroStaysDrawnWhereItHitWhileHeDies) {
    ReachTheFight();
    ASSERT_EQ(Hero.x, 192);
    ASSERT_EQ(Hero.y, 384);
    ASSERT_TRUE(RunUntil([] { return Level.heroDying; }, 400));  // the first projectile, aimed at him
    const BossProjectile hit = Play.projectile;
    ASSERT_TRUE(hit.flying);
    // Each frame paints it again over whatever the square round its corner showed.
    const int sx = Level.originX + static_cast<int>(hit.x), sy = Level.originY + static_cast<int>(hit.y);
    constexpr std::uint32_t Marker = 0xFF123456;
    for (int i = 0; i < 3; ++i) {
        for (int y = sy - 2; y < sy + 6; ++y) std::fill_n(BackBuffer() + y * ScreenWidth + sx - 2, 8, Marker);
        Frame();
        EXPECT_EQ(Play.projectile.x, hit.x);
        EXPECT_EQ(Play.projectile.y, hit.y);
        EXPECT_EQ(Play.projectile.angle, hit.angle);  // it no longer turns
        int painted = 0;
        for (int y = sy - 2; y < sy + 6; ++y) {
            painted += static_cast<int>(8 - std::count(BackBuffer() + y * ScreenWidth + sx - 2,
                                                       BackBuffer() + y * ScreenWidth + sx + 6, Marker));
        }
        EXPECT_GT(painted, 0) << "frame " << i;
    }
    EXPECT_TRUE(Level.heroDying);
}

TEST_F(BossTest, ARetryAfterTheFightWasReachedSkipsTheCutscene) {
    Start(BossHall("6 10"));
    BossLevel = true;
    BossReached = true;
    // No fade-in is needed: the first frame after the reset already goes to phase 2 and opens the
    // chest phase, though the hall has no hearts to collect.
    Frame();
    EXPECT_EQ(BossPhase, 2);
    EXPECT_TRUE(Level.started);
    EXPECT_EQ(Level.phase, ChestOpen);
}

TEST(Demonstrations, EachByteHoldsTwoStepsHighNibbleFirst) {
    const struct {
        std::uint8_t nibble;
        std::int32_t word;
    } cases[] = {{0, 0}, {1, InputUp}, {2, InputDown}, {3, InputLeft}, {4, InputRight}, {5, 0},
                 {7, 0}, {8, InputShoot}, {9, InputShoot | InputUp}, {12, InputShoot | InputRight}};
    // Bit 8 is the shot and the lower three bits are one direction number, not flags: 9 is 8 + 1,
    // shoot and up, while 3 is left and not up with down.
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeInputNibble(c.nibble), c.word) << int(c.nibble);
        // 5 and 7 decode to the same empty word as 0, so encoding cannot bring them back.
        if (c.nibble != 5 && c.nibble != 7) {
            EXPECT_EQ(DecodeInputNibble(EncodeInputNibble(c.word)), c.word);
        }
    }
}

class DemoFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHeadlessGame();
        dir = MakeWorkDir("demo");
        SetProgramDirectory(dir);
        fs::create_directories(dir + "maps");
        // One byte is enough: ReadDemo wants the named map to exist but does not need it to be a
        // playable level.
        WriteBytes(dir + "maps/lesson1.map", {0});
    }
    std::vector<std::uint8_t> File(const std::string& name, std::int32_t version, std::vector<std::uint8_t> inputs) {
        std::vector<std::uint8_t> bytes = EncodeRecording(name, 77, {});
        // With no inputs the encoded recording ends in the four-byte version, low byte first. Only
        // that low byte is replaced, and the inputs are appended behind it.
        bytes[bytes.size() - 4] = static_cast<std::uint8_t>(version);
        bytes.insert(bytes.end(), inputs.begin(), inputs.end());
        return bytes;
    }
    std::string dir;
};

TEST_F(DemoFileTest, ReadsTheMapTheSeedAndTheInputs) {
    // 0x18 splits into 1 and 8, up then shoot; 0x03 into 0 and 3, nothing then left. Two bytes
    // give four steps.
    WriteBytes(dir + "maps/d.rec", File("lesson1.map", 2, {0x18, 0x03}));
    ASSERT_TRUE(ReadDemo(dir + "maps/d.rec"));
    EXPECT_EQ(DemoMapName, "lesson1.map");
    EXPECT_EQ(DemoInputs, (std::vector<std::int32_t>{InputUp, InputShoot, 0, InputLeft}));
    EXPECT_EQ(DemoIndex, 0u);
    EXPECT_TRUE(MessageBoxesShown().empty());
}

TEST_F(DemoFileTest, AnotherVersionWarnsAndStillPlays) {
    WriteBytes(dir + "maps/d.rec", File("lesson1.map", 1, {0x44}));
    ASSERT_TRUE(ReadDemo(dir + "maps/d.rec"));
    ASSERT_EQ(MessageBoxesShown().size(), 1u);
    EXPECT_EQ(MessageBoxesShown()[0].caption, "Warning!");
    EXPECT_EQ(MessageBoxesShown()[0].text,
              "Warning! This file was created using version 1 of the engine, but you are using version 2 !!");
    EXPECT_EQ(DemoInputs.size(), 2u);
}

// A recording holds at most MaxDemoInputBytes of inputs, after a header of any
// length the format allows; whatever follows is never read.
TEST_F(DemoFileTest, InputsPastTheLongestRecordingAreNotRead) {
    const struct {
        std::size_t nameBytes;  // the name's length field: the name, then zeros
        std::size_t inputBytes;
    } cases[] = {
        {12, 3}, {12, MaxDemoInputBytes}, {12, MaxDemoInputBytes + 1}, {499, MaxDemoInputBytes + 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nameBytes + c.inputBytes);
        std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(c.nameBytes), static_cast<std::uint8_t>(c.nameBytes >> 8), 0, 0};
        const std::string name = "lesson1.map";
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.resize(4 + c.nameBytes, 0);
        bytes.insert(bytes.end(), {77, 0, 0, 0, 2, 0, 0, 0});
        bytes.resize(bytes.size() + c.inputBytes, 0x14);
        WriteBytes(dir + "maps/d.rec", bytes);
        ASSERT_TRUE(ReadDemo(dir + "maps/d.rec"));
        EXPECT_EQ(DemoMapName, name);
        const std::size_t read = std::min(c.inputBytes, MaxDemoInputBytes);
        ASSERT_EQ(DemoInputs.size(), 2 * read);
        EXPECT_EQ(DemoInputs.back(), InputRight);
        EXPECT_EQ(DemoInputs[DemoInputs.size() - 2], InputUp);
    }
}

TEST_F(DemoFileTest, MissingShortOrHostileRecordingsPlayNothing) {
    std::vector<std::uint8_t> shortHeader = File("lesson1.map", 2, {});
    // Cuts the four-byte version field in half.
    shortHeader.resize(shortHeader.size() - 2);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"short", shortHeader},
        {"climbs out of maps", File("../player.dat", 2, {0x11})},
        {"a path", File("sub/lesson1.map", 2, {0x11})},
        {"not a map", File("lesson1.rec", 2, {0x11})},
        {"no such map", File("lesson9.map", 2, {0x11})},
        {"a length past the end", {0xFF, 0xFF, 0, 0, 'a'}},
        {"a negative length", {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    // Each case overwrites the same file. As a length, FF FF 00 00 is 65535 with a single byte
    // behind it, and four FF bytes are -1. A refusal must also leave no inputs behind.
    for (const auto& c : cases) {
        WriteBytes(dir + "maps/d.rec", c.bytes);
        EXPECT_FALSE(ReadDemo(dir + "maps/d.rec")) << c.what;
        EXPECT_TRUE(DemoInputs.empty()) << c.what;
    }
    EXPECT_FALSE(ReadDemo(dir + "maps/none.rec"));
}

}  // namespace
