// hero_test.cpp - the hero on small levels built from text: walking, pushing,
// hearts, buttons and the chest, speed and ice, power-ups, shooting, dying, and
// the drawing of the playfield.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/tile_definitions.h"
#include "core/options.h"
#include "core/paths.h"
#include "game_tree.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "play/hero.h"
#include "play/level_drawing.h"
#include "play/tile_rules.h"
#include "shell/start_up.h"
#include "test_support.h"
#include "world/level.h"
#include "world/level_construction.h"

namespace {

namespace fs = std::filesystem;

// These are key codes in the form KeyboardEvent takes; the tests press and release them there and
// never touch the keyboard state directly.
constexpr int KeyUp = 200, KeyDown = 208, KeyLeft = 203, KeyRight = 205, KeySpace = 57;

// Rows of a level: walls round the edge and the door at the top, floor inside;
// lines given replace rows 2 .. 12 from the top.
std::string LevelText(const std::vector<std::string>& inside, const std::string& extraLegend = "",
                  const std::string& start = "2 6", const std::string& powerUp = "bridge", int powerUpHearts = 0) {
    // The extra legend goes in before the first layer section opens, so its lines still belong to
    // [legend] and each needs its own newline. The start is a column and a row: "2 6" puts the
    // hero at pixel (64, 192), at 32 pixels a cell.
    std::string text = "[level]\npowerUpHearts = " + std::to_string(powerUpHearts) + "\npowerUpKind = " + powerUp +
                       "\nstart = " + start +
                       "\n[legend]\n# = wall\n, = floor\nD = door\nH = heart\nh = heart shots=1\nB = block\n"
                       "b = button\nw = water\nC = chest\ni = ice\ns = sand\nm = mud\nr = rock\nE = exit\n" +
                       extraLegend + "[layer 0]\n######D######\n#############\n";
    for (int row = 2; row < 13; ++row) {
        const std::size_t i = static_cast<std::size_t>(row - 2);
        text += (i < inside.size() ? inside[i] : "#,,,,,,,,,,,#") + "\n";
    }
    // This is row 13, the last of 14. The text ends in a newline, so a section made by Overlay can
    // be added straight after it.
    text += "#############\n";
    return text;
}

// A grid section holding one character at (column, row), empty elsewhere.
std::string Overlay(const std::string& section, int column, int row, char c) {
    std::string text = "[" + section + "]\n";
    for (int r = 0; r < 14; ++r) {
        std::string line(13, '.');
        // The column must lie in 0 .. 12, since it indexes the line unchecked; a row outside 0 ..
        // 13 would give a section with nothing in it.
        if (r == row) line[static_cast<std::size_t>(column)] = c;
        text += line + "\n";
    }
    return text;
}

// Play builds and draws a level, then Step or WalkTo moves time on while Press and Release set the
// keys. The hero, the level and the keyboard are globals, so a test may set their fields between
// steps, and a key stays held until it is released.
class HeroTest : public StartedGameTest {
protected:
    // The player is reset after the level has loaded, so he begins from the new level. The whole
    // level is drawn once here because Step repaints nothing but dirty cells.
    void Play(const std::string& text) {
        ASSERT_TRUE(LoadMap(CompileLevelText(dir, "test", text)));
        ResetPlayer();
        ClearHeadlessRecords();
        BeginFrame();
        DrawLevel(0);
        EndFrame();
    }

    // One play step as the play frame makes it.
    void Step(int count = 1) {
        // The hero moves first, the dirty cells are repainted next and he is drawn last; drawn
        // earlier, he would be covered by the cells repainted under him. The chest rules follow
        // the move, so they see where he now stands.
        for (int i = 0; i < count; ++i) {
            BeginFrame();
            HeroStep();
            RedrawDirty();
            Hero.Draw(Hero.x, Hero.y, Hero.dir);
            EndFrame();
            if (Level.started && !Level.heroDying && Level.phase != ChestTaken) ChestRules();
            ++LevelFrame;
        }
    }

    // The target is in pixels, a cell number times 32: column 4, row 2 is (128, 64). WalkHeroTo
    // gets Step as its way to pass time, so the chest rules run on the way too.
    void WalkTo(int key, int x, int y) { WalkHeroTo(key, x, y, [this] { Step(); }); }

    static void Press(int key) { KeyboardEvent(key, true); }
    static void Release(int key) { KeyboardEvent(key, false); }

    static int CountSound(const std::string& name) {
        int n = 0;
        // The comparison gives 0 or 1, so the sum is the number of sounds with exactly this name.
        for (const std::string& s : SoundsPlayed()) n += s == name;
        return n;
    }

};

// The step that starts the level leaves him at 64. The 40 steps after it must give 66, 68 and so
// on up to 144; a pause at a half-grid point such as 80 would repeat a value.
TEST_F(HeroTest, HoldingADirectionWalksOnWithoutAPause) {
    Play(LevelText({}));
    Press(KeyRight);
    Step();  // the first input starts the level
    ASSERT_TRUE(Level.started);
    std::vector<int> xs;
    for (int i = 0; i < 40; ++i) {
        Step();
        xs.push_back(Hero.x);
    }
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(xs[i], 64 + 2 * static_cast<int>(i + 1)) << i;
}

TEST_F(HeroTest, ADirectionPressedOffTheHalfGridWaitsForIt) {
    Play(LevelText({}));
    Press(KeyRight);
    // One step starts the level and three move him 2 pixels each: 64 + 6 = 70, which is between
    // the half-grid points 64 and 80.
    Step(4);
    ASSERT_EQ(Hero.x, 70);
    Release(KeyRight);
    Press(KeyDown);
    // Five steps of 2 carry him from 70 to 80 although Right is released. The turn down can happen
    // there and not before, so y is still 192.
    Step(5);
    EXPECT_EQ(Hero.x, 80);
    EXPECT_EQ(Hero.y, 192);
    Step(3);
    EXPECT_EQ(Hero.x, 80);
    EXPECT_GT(Hero.y, 192);
}

TEST_F(HeroTest, AHeroHalfACellOffTheGridIsStoppedByAWallInEitherCell) {
    const struct {
        std::vector<std::string> inside;
        bool free;
    } cases[] = {
        {{"#,,,,,,,,,,,#", "#,,#,,,,,,,,#"}, false},  // a wall beside the lower cell
        {{"#,,#,,,,,,,,#", "#,,,,,,,,,,,#"}, false},  // beside the upper cell
        {{"#,,,,,,,,,,,#", "#,,,,,,,,,,,#"}, true},
    };
    for (const auto& c : cases) {
        Play(LevelText(c.inside));
        // He is put in place by hand at column 2, with the walls of the cases in column 3. At y =
        // 80 he covers 80 .. 111, the lower half of row 2 and the upper half of row 3.
        Hero.x = 64;
        Hero.y = 80;  // straddles rows 2 and 3
        EXPECT_EQ(Hero.CanMove(Right), c.free);
    }
}

// The hero at 96 touches the block at 128. One short press is enough: both go on for eight steps
// of 2 pixels, the block to 144 and he to 112, and the last four steps show that nothing drifts
// further.
TEST_F(HeroTest, APushMovesABlockExactlyHalfACellAtThePushersSpeed) {
    Play(LevelText({"#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,,B,,,,,,,#"}, "", "3 6"));
    ASSERT_EQ(Level.blocks.size(), 1u);
    Press(KeyRight);
    Step();
    Release(KeyRight);
    std::vector<int> blockXs;
    for (int i = 0; i < 12; ++i) {
        Step();
        blockXs.push_back(Level.blocks[0].x);
    }
    EXPECT_EQ(blockXs, (std::vector<int>{130, 132, 134, 136, 138, 140, 142, 144, 144, 144, 144, 144}));
    EXPECT_EQ(Hero.x, 112);
}

TEST_F(HeroTest, ABlockDoesNotMoveIntoWhatStopsIt) {
    const struct {
        const char* what;
        const char* row;
    } cases[] = {
        {"a wall", "#,,,B#,,,,,,#"},
        {"a block", "#,,,BB,,,,,,#"},
        {"a heart", "#,,,BH,,,,,,#"},
        {"the chest", "#,,,BC,,,,,,#"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Play(LevelText({"#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,,,,,,,,,,#", c.row}, "", "3 6"));
        // Twelve held steps are more than the eight a half-cell push takes, so a block that could
        // move would have left 128 by the end.
        Press(KeyRight);
        Step(12);
        Release(KeyRight);
        Step(4);
        EXPECT_EQ(Level.blocks[0].x, 128);
        EXPECT_EQ(Hero.x, 96);
    }
    // Nor into the hero.
    Play(LevelText({"#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,,B,,,,,,,#"}, "", "5 6"));
    // The hero stands in column 5, right beside the block in column 4, so the block is stopped on
    // the right and free on the left.
    EXPECT_FALSE(Level.blocks[0].CanMove(Right));
    EXPECT_TRUE(Level.blocks[0].CanMove(Left));
}

TEST_F(HeroTest, AHeartIsTakenOnlyByStandingExactlyOnItsCell) {
    Play(LevelText({"#,,,H,,,,,,,#"}, "", "2 6"));
    // Starting the level by hand spares the step that the first input would use up.
    Level.started = 1;
    Hero.x = 64;
    Hero.y = 80;  // half a cell below row 2
    Hero.StartMoving(Right);
    Press(KeyRight);
    // Sixty steps at 2 pixels are ample to pass the heart's cell, which spans x = 128 .. 159. He
    // overlaps it on the way, but at y = 80 he is never exactly on it.
    Step(60);
    Release(KeyRight);
    EXPECT_GT(Hero.x, 160);
    EXPECT_EQ(Level.heartsTaken, 0);
    // An index of -1 means that the layer has no tile in the cell, so here the heart is still
    // lying there, and after the second walk it is gone.
    EXPECT_NE(TileIndexAt(0, 4, 2), -1);

    Play(LevelText({"#,,,H,,,,,,,#"}, "", "4 6"));
    WalkTo(KeyUp, 128, 64);
    EXPECT_EQ(Level.heartsTaken, 1);
    EXPECT_EQ(TileIndexAt(0, 4, 2), -1);
    EXPECT_EQ(CountSound("GotHeart"), 1);
}

// The shot counter adds each heart's shots and stops at the largest count it holds.
TEST_F(HeroTest, AHeartsShotsAddUpWithoutOverflowing) {
    // The last two cases stand at the edge: INT32_MAX - 1 plus 1 just fits, and INT32_MAX plus 1
    // has to stay where it is.
    const struct {
        std::int32_t before, heart, after;
    } cases[] = {{0, 1, 1}, {5, 1, 6}, {INT32_MAX - 1, 1, INT32_MAX}, {INT32_MAX, 1, INT32_MAX}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        Play(LevelText({"#,,,h,,,,,,,#"}, "", "4 6"));
        // The array is indexed by column, then row, so this is the heart at column 4, row 2.
        Level.heartShots[4][2] = c.heart;
        Hero.shots = c.before;
        WalkTo(KeyUp, 128, 64);
        EXPECT_EQ(Level.heartsTaken, 1);
        EXPECT_EQ(Hero.shots, c.after);
    }
}

TEST_F(HeroTest, TheChestOpensOnlyWithEveryHeartAndButtonAndStaysOpen) {
    // A heart at (4, 4), a button at (7, 6); the hero starts at (4, 6).
    Play(LevelText({"#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,,H,,,,,,,#", "#,,,,,,,,,,,#", "#,,,,,,b,,,,#"}, "", "4 6"));
    ASSERT_EQ(Level.heartCount, 1);
    ASSERT_EQ(Level.buttonCount, 1);
    WalkTo(KeyUp, 128, 128);
    ASSERT_EQ(Level.heartsTaken, 1);
    EXPECT_EQ(Level.phase, Collecting);  // the button is still up

    // He goes back down to row 6 first, because the button lies on that row at x = 7 * 32 = 224.
    WalkTo(KeyDown, 128, 192);
    WalkTo(KeyRight, 224, 192);
    Step(5);
    EXPECT_EQ(Level.phase, ChestOpen);
    EXPECT_EQ(CountSound("StepOnButton"), 1);
    EXPECT_EQ(CountSound("OpenTreasureChest"), 1);

    // Column 8 is one cell past the button. Leaving it makes the sound of stepping off, yet the
    // chest must not close again.
    WalkTo(KeyRight, 256, 192);
    Step(5);
    EXPECT_EQ(Level.phase, ChestOpen);
    EXPECT_EQ(CountSound("StepOffButton"), 1);
    EXPECT_EQ(CountSound("StepOnButton"), 1);
}

TEST_F(HeroTest, ABlockHalfOnAButtonShowsItDownButDoesNotCount) {
    Play(LevelText({"#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,,,B,,,,,,#", "#,,,,,,b,,,,#"}));
    Level.blocks[0].x = 7 * 32 - 16;
    Level.blocks[0].y = 6 * 32;
    // CountButton adds to this counter and returns whether the button shows as down, so it starts
    // from zero here. At x = 208 the block covers half the button and adds nothing; at 224 it lies
    // exactly on it and adds 1.
    Level.buttonsPressed = 0;
    EXPECT_EQ(CountButton(7, 6), 1);
    EXPECT_EQ(Level.buttonsPressed, 0);
    Level.blocks[0].x = 7 * 32;
    EXPECT_EQ(CountButton(7, 6), 1);
    EXPECT_EQ(Level.buttonsPressed, 1);
}

TEST_F(HeroTest, TileSpeedsAreUsedAsSpeedsThatDivideSixteen) {
    const struct {
        const char* row;
        int speed;
    } cases[] = {{"#,,,,,,,,,,,#", 2}, {"#,s,,,,,,,,,#", 1}, {"#,m,,,,,,,,,#", 2}};
    for (const auto& c : cases) {
        Play(LevelText({"#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,,,,,,,,,,#", c.row}));
        // 7 is a value the update has to replace. It does not divide 16, so steps of 7 would go
        // from 14 to 21 and miss the half-grid point at 16.
        Hero.speed = 7;
        UpdateSpeed(Hero);
        EXPECT_EQ(Hero.speed, c.speed) << c.row;
    }
}

TEST_F(HeroTest, IceKeepsTheHeroSlidingAtFourPixelsFromTheNextMultipleOfFour) {
    Play(LevelText({"#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,iiiii#,,,#"}));
    Press(KeyRight);
    // The limit of 20 keeps the loop from running on if he never gets to 80; one starting step and
    // eight moves are enough.
    for (int i = 0; i < 20 && Hero.x < 80; ++i) Step();
    ASSERT_EQ(Hero.x, 80);
    Release(KeyRight);
    std::vector<int> xs = {Hero.x};
    for (int i = 0; i < 60; ++i) {
        Step();
        xs.push_back(Hero.x);
    }
    // Walking at 2 to the middle of the floor cell, sliding at 4 over the ice.
    const auto at80 = std::find(xs.begin(), xs.end(), 80);
    ASSERT_NE(at80, xs.end());
    // From 80 he goes to 84 and 88 with no key held. The 144 pixels to column 7, at x = 224, take
    // 36 steps of 4, well within the 60 made.
    EXPECT_EQ(*(at80 + 1), 84);
    EXPECT_EQ(*(at80 + 2), 88);
    EXPECT_EQ(xs.back(), 224);  // stopped before the wall at column 8
    EXPECT_FALSE(Hero.moving);
}

TEST_F(HeroTest, TheBridgeAndTheHammerChangeEveryLayerOfTheNextCellAndFireNothing) {
    // The second water tile lies in layer 1 over the one in layer 0, so a bridge built in one
    // layer alone would fail the test.
    const std::string water = Overlay("layer 1", 3, 6, 'w');
    Play(LevelText({"#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,w,,,,,,,,#"}) + water);
    Hero.powerUpReady = 1;
    Hero.shots = 1;
    Hero.dir = Right;
    Press(KeySpace);
    Step();
    Release(KeySpace);
    EXPECT_EQ(TileIndexAt(0, 3, 6), Level.bridgeAcross);
    EXPECT_EQ(TileIndexAt(1, 3, 6), Level.bridgeAcross);
    // The sound is played once for each layer changed, hence two. The press is spent on the
    // power-up, so the shot he also holds is kept.
    EXPECT_EQ(CountSound("BuildBridge"), 2);
    EXPECT_FALSE(Hero.powerUpReady);
    EXPECT_EQ(Hero.shots, 1);
    EXPECT_EQ(Hero.shot.state, Idle);

    const std::string rock = Overlay("layer 2", 2, 7, 'r');
    Play(LevelText({"#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,,,,,,,,,,#",
                "#,r,,,,,,,,,#"},
               "", "2 6", "hammer") +
         rock);
    Hero.powerUpReady = 1;
    Hero.shots = 1;
    // His direction is not set here: the reset must leave him facing down, towards the rocks at
    // row 7. Smashed rocks leave their layers empty, unlike water, which becomes a bridge tile.
    Press(KeySpace);
    Step();
    Release(KeySpace);
    EXPECT_EQ(TileIndexAt(0, 2, 7), -1);
    EXPECT_EQ(TileIndexAt(2, 2, 7), -1);
    EXPECT_EQ(CountSound("SmashRock"), 2);
    EXPECT_EQ(Hero.shot.state, Idle);
}

TEST_F(HeroTest, ShootingNeedsShotsFiresOncePerPressAndWaitsForTheHalfGrid) {
    Play(LevelText({}));
    Press(KeySpace);
    Step(3);
    Release(KeySpace);
    EXPECT_EQ(Hero.shot.state, Idle);
    EXPECT_EQ(CountSound("ShootingIce"), 0);

    Play(LevelText({}));
    Hero.shots = 3;
    Hero.dir = Up;
    Press(KeySpace);
    // Holding the key for 30 steps still fires once, so the count falls from 3 to 2.
    Step(30);
    Release(KeySpace);
    EXPECT_EQ(Hero.shots, 2);
    EXPECT_EQ(CountSound("ShootingIce"), 1);

    Play(LevelText({}));
    Hero.shots = 1;
    Press(KeyRight);
    Step(3);
    Release(KeyRight);
    ASSERT_EQ(Hero.x, 68);
    Press(KeySpace);
    Step();
    Release(KeySpace);
    EXPECT_EQ(Hero.shot.state, Idle);  // not yet: he is between half-grid points
    // The step with the press took him from 68 to 70, and five more bring him to 80. The shot
    // leaves there although the key is already up, so the press must be remembered.
    Step(8);
    EXPECT_NE(Hero.shot.state, Idle);
    EXPECT_EQ(Hero.shots, 0);
    EXPECT_EQ(Hero.shot.dir, Right);
}

TEST_F(HeroTest, AShootPressMadeDuringADeathDoesNotStartTheNextAttempt) {
    Play(LevelText({}));
    Press(KeyRight);
    Step();
    Release(KeyRight);
    // The death is set by hand, with its step counter at 0, so no enemy is needed.
    Level.heroDying = 1;
    Hero.animCounter = 0;
    Press(KeySpace);
    Step();  // seen held, never taken: the dying hero takes no controls
    Release(KeySpace);
    Play(LevelText({}));  // the next attempt, as the mode machine starts it
    Step(3);
    EXPECT_FALSE(Level.started);
    EXPECT_FALSE(Hero.moving);
}

// The cases sit on both sides of the changes: 43 and 44, 47 and 48, 80 and 81. The picture depends
// on the step number alone, so no level is loaded, and very large numbers must give picture 0
// again.
TEST(DeathImages, RunThroughTheElevenPicturesOnTheirSchedule) {
    const struct {
        int n;
        int image;
    } cases[] = {{0, 0}, {39, 0}, {40, 1}, {43, 1}, {44, 2}, {47, 2}, {48, 1}, {80, 1},
                 {81, 3}, {82, 4}, {84, 5}, {95, 10}, {99, 10}, {9999, 0}, {10050, 0}};
    for (const auto& c : cases) EXPECT_EQ(DeathImageIndex(c.n), c.image) << c.n;
}

TEST_F(HeroTest, TheDyingHeroCriesOutOnceAtStepForty) {
    Play(LevelText({}));
    Press(KeyRight);
    Step();
    Release(KeyRight);
    Level.heroDying = 1;
    Hero.animCounter = 0;
    // The counter rises by one a step, so 100 steps take it well past 40, and a cry repeated later
    // would be counted.
    Step(100);
    EXPECT_EQ(Hero.animCounter, 100);
    EXPECT_EQ(CountSound("PlayerDies"), 1);
}

// The back buffer holds its rows one after another, ScreenWidth pixels each; x and y must be on
// the screen, as nothing checks them.
std::uint32_t Pixel(int x, int y) { return BackBuffer()[y * ScreenWidth + x]; }

TEST_F(HeroTest, BlocksStayVisibleOnRepaintedCellsAndExitsAppearOnceTheChestIsTaken) {
    Play(LevelText({"#,,,,,,,,,,,#", "#,,,,,,,,,,,#", "#,,,E,,,,,,,#", "#,,,,,,,,,,,#", "#,,,,,B,,,,,#"}));
    const int bx = Level.originX + 6 * 32, by = Level.originY + 6 * 32;
    const std::uint32_t blockColour = Pixel(bx, by);
    // The colour was read from the full drawing in Play. Marking the cell makes RedrawDirty paint
    // it again, and the block has to be painted back over the floor.
    MarkDirty(6, 6);
    BeginFrame();
    RedrawDirty();
    EndFrame();
    EXPECT_EQ(Pixel(bx, by), blockColour);

    const int ex = Level.originX + 4 * 32, ey = Level.originY + 4 * 32;
    EXPECT_EQ(Pixel(ex, ey), 0xFF000000u);  // hidden: the cell is black
    // The exit's cell is not marked dirty here, so the change of phase by itself must bring the
    // repaint. RedrawDirty then clears phaseChanged.
    SetPhase(ChestTaken);
    BeginFrame();
    RedrawDirty();
    EndFrame();
    const TileDefinition& exit = TileDefinitions[static_cast<std::size_t>(TileIndexAt(0, 4, 4))];
    ASSERT_EQ(exit.kind, Exit);
    EXPECT_NE(Pixel(ex, ey), 0xFF000000u);
    EXPECT_FALSE(Level.phaseChanged);
}

}  // namespace
