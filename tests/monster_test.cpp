// monster_test.cpp - monsters on small levels built from text: gazers, pushers,
// patrols, hunters, stalkers and spitters; shots that freeze, pass or meet; frozen
// monsters drifting, thawing, flying off and coming home; rafts; mirror monsters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/options.h"
#include "core/paths.h"
#include "core/random.h"
#include "game_tree.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "play/hero.h"
#include "play/level_drawing.h"
#include "play/monster_behaviour.h"
#include "play/shots.h"
#include "play/tile_rules.h"
#include "shell/game_modes.h"
#include "shell/start_up.h"
#include "test_support.h"
#include "world/level.h"
#include "world/level_construction.h"

namespace {

namespace fs = std::filesystem;

constexpr int KeyLeft = 203, KeyRight = 205, KeySpace = 57;  // the default controls

// A monster in the rows of a level: its letter, its legend entry after "monster",
// and the tile under it.
struct Placed {
    char symbol;
    std::string monster;
    char under = ',';
};

// A level drawn as its rows 2 .. 12 (rows 0, 1, 13 and rows not given are wall).
// '@' is the hero's start on floor, unless start names the cell. Tiles: '#' wall,
// ',' floor, 'f' fence (stops walkers and shots, not a gaze), '~' pool (water that
// shots and looks cross), 'C' chest, 'H' heart, 'h' heart with a shot, 'B' block.
std::string MapText(const std::vector<std::string>& rows, const std::vector<Placed>& monsters = {},
                    const std::string& start = "", const std::string& powerUp = "powerUpHearts = 0\n") {
    std::vector<std::string> grid(Rows, std::string(Columns, '#'));
    // Row 0 of the argument lands in grid row 2, so up to 11 strings fill rows 2 to 12. Each
    // string must be as wide as the grid, 13 characters like Open and Wall, since onTop below is
    // indexed by the same column.
    for (std::size_t i = 0; i < rows.size(); ++i) grid[i + 2] = rows[i];
    std::string startCell = start, tiles, placed;
    for (int row = 0; row < Rows; ++row) {
        std::string line = grid[static_cast<std::size_t>(row)], onTop(Columns, '.');
        for (std::size_t column = 0; column < line.size(); ++column) {
            char& c = line[column];
            // The '@' turns into a start line of "column row" and a floor tile, replacing whatever
            // start the caller passed. In "#,@o" on row 6 it gives "2 6".
            if (c == '@') {
                startCell = std::to_string(column) + " " + std::to_string(row);
                c = ',';
            }
            // A monster letter is split over two layers: it moves to the monster layer and its
            // tile takes its place in the tile layer. "#,o" with the default under becomes tiles
            // "#,," and monsters "..o". The break keeps the tile letter just written from being
            // compared with the remaining monsters.
            for (const Placed& p : monsters) {
                if (p.symbol != c) continue;
                onTop[column] = c;
                c = p.under;
                break;
            }
        }
        tiles += line + "\n";
        placed += onTop + "\n";
    }
    std::string text = "[level]\n" + powerUp + "powerUpKind = bridge\nstart = " + startCell +
                       "\n[legend]\n# = wall\n, = floor\nf = fence\n~ = pool\nC = chest\nH = heart\n"
                       "h = heart shots=1\nB = block\n";
    // Each monster letter gets its own legend line, for example "G = monster gazer dir=up". A
    // letter given here but absent from the rows still gets its legend entry.
    for (const Placed& p : monsters) text += std::string(1, p.symbol) + " = monster " + p.monster + "\n";
    return text + "[layer 0]\n" + tiles + "[monsters]\n" + placed;
}

const std::string Open = "#,,,,,,,,,,,#";
const std::string Wall = "#############";

// Shared tools for the tests below: Play builds a level from MapText and loads it, Step and
// StepUntil advance it, Tap, Press and Release feed the keyboard, and At finds a monster. Hero,
// Level and Monsters are globals, so each case in a loop calls Play again to begin afresh.
class MonsterTest : public StartedGameTest {
protected:
    void Play(const std::string& text) {
        ASSERT_TRUE(LoadMap(CompileLevelText(dir, "test", text)));
        ResetPlayer();
        // A fixed seed after loading makes the monsters' random choices the same in every run,
        // whichever tests ran before.
        SeedRandom(1);
        LevelFrame = 0;
        // Sounds recorded up to here are dropped, so CountSound counts from the start of this
        // level.
        ClearHeadlessRecords();
        BeginFrame();
        // The level is painted in full once here because Step repaints just the dirty parts. The
        // tests that read pixels rely on this background.
        DrawLevel(0);
        EndFrame();
    }

    // One play step as the play frame makes it (without its touch checks).
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            BeginFrame();
            // Marked before HeroStep, while Hero still holds the place he may leave, so that
            // RedrawDirty wipes his old image before he is drawn at the new place.
            MarkDirtyRect(Hero.x, Hero.y, 32, 32);
            HeroStep();
            RedrawDirty();
            Hero.Draw(Hero.x, Hero.y, Hero.dir);
            EndFrame();
            // The chest is checked after the movement of the step, so a heart or chest reached in
            // a step already shows in Level when Step returns. Once the chest is taken the rules
            // are not run again.
            if (Level.started && !Level.heroDying && Level.phase != ChestTaken) ChestRules();
            ++LevelFrame;
        }
    }

    // Steps until done() holds, at most limit steps; false if it never did.
    bool StepUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            // The condition is tested before each step, so no step is made if it holds already.
            // That matters to tests that count steps afterwards: the level stands exactly where
            // done() first held.
            if (done()) return true;
            Step();
        }
        return done();
    }

    // The first input: starts the level without moving the hero (he has no shots).
    void Start() {
        // This takes one step, so a test that calls Start has already made step 1. Tests that give
        // the hero a shot skip Start, because their first tap of the space key both starts the
        // level and fires.
        Tap(KeySpace);
        ASSERT_TRUE(Level.started);
    }

    // Presses key for one step.
    void Tap(int key) {
        // The release comes after the step, so the game first sees the key up in the next step. A
        // half cell begun by the tap is still walked to its end in the steps that follow.
        Press(key);
        Step();
        Release(key);
    }

    void WalkTo(int key, int x, int y) { WalkHeroTo(key, x, y, [this] { Step(); }); }

    // The monster whose map cell is (column, row).
    static Monster& At(int column, int row) {
        // The match is on the home position, not the current one, so a monster is still found by
        // its map cell after it has walked, drifted or been moved by hand. Cell (6, 7) is home
        // 192, 224.
        for (Monster& m : Monsters) {
            if (m.homeX == column * 32 && m.homeY == row * 32) return m;
        }
        // A wrong cell is recorded as a failure, and the first monster is returned because a
        // reference has to refer to something.
        ADD_FAILURE() << "no monster from cell " << column << ", " << row;
        return Monsters.front();
    }

    static void Press(int key) { KeyboardEvent(key, true); }
    static void Release(int key) { KeyboardEvent(key, false); }

    static int CountSound(const std::string& name) {
        return static_cast<int>(std::count(SoundsPlayed().begin(), SoundsPlayed().end(), name));
    }

    // The back buffer is a flat array of rows 640 pixels wide. Positions here are on the screen,
    // so callers add Level.originX and Level.originY to level positions first.
    static std::uint32_t PixelAt(int x, int y) { return BackBuffer()[y * 640 + x]; }

};

// Gazer in column 1, hero in column 7, and the cell under test in column 4 between them. The gazer
// faces up while the hero stands to its right, which shows that its look does not depend on the
// way it faces.
TEST_F(MonsterTest, AGazerKillsAtOnceUnlessABlockOrAMonsterOnLandStandsBetween) {
    const struct {
        const char* between;
        char cell;
        bool dies;
    } cases[] = {
        {"nothing", ',', true},
        {"a fence, which does not block stares", 'f', true},
        {"a monster floating on water", 'w', true},
        {"a wall", '#', false},
        {"a block", 'B', false},
        {"a monster on land", 'o', false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.between);
        std::string row = "#G,,X,,@,,,,#";
        row[4] = c.cell;
        std::vector<Placed> monsters = {{'G', "gazer dir=up"}};
        // The letters 'o' and 'w' are placed as monsters just in their own cases; 'f', '#', 'B'
        // and ',' are plain tiles from the common legend. The two blobs differ only in the tile
        // under them, floor or pool.
        if (c.cell == 'o') monsters.push_back({'o', "blob"});
        if (c.cell == 'w') monsters.push_back({'w', "blob", '~'});
        Play(MapText({Wall, Wall, Wall, row}, monsters));
        // Everything is decided in this single step: whoever the gazer sees is struck before any
        // shot travels.
        Start();
        const Monster& gazer = At(1, 5);
        EXPECT_EQ(Level.heroDying != 0, c.dies);
        if (c.dies) {
            // Struck in the very step it looked: the gaze has not moved yet.
            EXPECT_EQ(Hero.animCounter, 9999);
            EXPECT_EQ(gazer.shot.state, InFlight);
            EXPECT_EQ(gazer.shot.dir, Right);
            EXPECT_EQ(gazer.shot.x, gazer.x);
            EXPECT_EQ(CountSound("StareOfDoom"), 1);
        } else {
            EXPECT_EQ(gazer.shot.state, Idle);
        }
        // Firing to the right must not turn the gazer.
        EXPECT_EQ(gazer.dir, Up);
    }
}

// The hero stands in row 9, out of the gazer's row 5, so the mirror monster in column 5 is what
// draws the look. It is stunned in the first step, and the hero is unharmed.
TEST_F(MonsterTest, AGazersLookStunsAMirrorMonsterInItsLine) {
    Play(MapText({Wall, Wall, Wall, "#G,,,m,,,,,,#", Open, Open, Open, "#,,,,,,,,@,,#"},
                 {{'G', "gazer dir=down"}, {'m', "mirror dir=left"}}));
    Start();
    EXPECT_EQ(At(5, 5).state, Stunned);
    EXPECT_EQ(At(1, 5).shot.dir, Right);
    EXPECT_FALSE(Level.heroDying);
}

// In the first case the pusher touches the hero, who has a wall at his back in column 1. In the
// second the fence in column 6 lies between hero and pusher. Unlike a gazer's look, the pusher's
// does not cross it.
TEST_F(MonsterTest, APusherStaysWhenItCannotPushOrCannotSeeTheHero) {
    const struct {
        const char* what;
        const char* row;
        int column;
    } cases[] = {
        {"the hero stands against a wall", "##@P,,,,,,,,#", 3},
        {"a fence stands between", "#,,,@,f,P,,,#", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Play(MapText({Wall, Wall, Wall, c.row}, {{'P', "pusher dir=left"}}));
        const int heroX = Hero.x;
        Start();
        // At 2 pixels a step a half cell takes 8 steps, so 40 steps give the pusher several
        // occasions to move if it were going to.
        Step(40);
        const Monster& pusher = At(c.column, 5);
        EXPECT_EQ(pusher.x, c.column * 32);
        EXPECT_FALSE(pusher.moving);
        EXPECT_EQ(Hero.x, heroX);
        EXPECT_FALSE(Hero.moving);
    }
}

// The pusher starts at 224 and the hero at 128. It walks 2 pixels a step, 16 pixels for each
// decision, up to the hero and then shoves him to the wall.
TEST_F(MonsterTest, APusherAdvancesHalfACellPerDecisionThenPushesTheHero) {
    Play(MapText({Wall, Wall, Wall, "#,,,@,,P,,,,#"}, {{'P', "pusher dir=left"}}));
    Start();
    const Monster& pusher = At(7, 5);
    // Start was step 1, in which the pusher decides but does not move yet. Step 2 puts it at 222
    // and step 33 at 160, exactly one cell from the hero at 128, who must not move before that.
    for (int n = 2; n <= 33; ++n) {
        Step();
        ASSERT_EQ(pusher.x, 224 - 2 * (n - 1)) << "step " << n;
        ASSERT_EQ(Hero.x, 128) << "step " << n;
    }
    // Now adjacent: each decision pushes the hero half a cell.
    Step(8);
    EXPECT_EQ(Hero.x, 112);
    EXPECT_EQ(pusher.x, 144);
    // From 112 to the wall side of column 1 is 80 pixels, or 40 steps. The rest of the 200 steps
    // show that both then stay put, still one cell apart.
    Step(200);
    EXPECT_EQ(Hero.x, 32);
    EXPECT_EQ(pusher.x, 64);
    EXPECT_EQ(pusher.dir, Left);
}

// The patrol 'p' has the two cells of columns 2 and 3, 'q' the two cells of rows 3 and 4, and 'k'
// has walls on both sides. The rows above and below 'k' are open, but its axis is 0, across, so it
// does not leave that way.
TEST_F(MonsterTest, APatrolTurnsBetweenWallsAndStopsWhenBoxedIn) {
    Play(MapText({Wall, "##p,#,,,q,,,#", Open, "#,,,,,,,#,,,#", Open, "##k#,,,,,,,,#", Open, Open, Open,
                  "#,,,,,,,,,@,#"},
                 {{'p', "patrol dir=right axis=0"}, {'q', "patrol dir=down axis=1"},
                  {'k', "patrol dir=right axis=0"}}));
    Start();
    const Monster& across = At(2, 3);
    const Monster& upDown = At(8, 3);
    const Monster& boxed = At(2, 7);
    for (int n = 1; n <= 100; ++n) {
        // Back and forth over one cell, turning at each wall.
        const int phase = (n - 1) % 32;
        const int offset = 2 * std::min(phase, 32 - phase);
        ASSERT_EQ(across.x, 64 + offset) << "step " << n;
        ASSERT_EQ(across.y, 96);
        ASSERT_EQ(upDown.y, 96 + offset) << "step " << n;
        ASSERT_EQ(upDown.x, 256);
        ASSERT_EQ(boxed.x, 64);
        ASSERT_FALSE(boxed.moving);
        Step();
    }
}

// Each hunter sits in a pocket of floor with no way to the hero in row 11, so no path can be found
// and the fallback choice of direction shows. The pockets are cut so that each case leaves a
// different set of free sides.
TEST_F(MonsterTest, AHunterWithoutAPathWanders) {
    Play(MapText({Wall, "#,1,#,2,#3,,#", Wall, "#,4##5#######", Wall, "##,#,########", "##6#7########",
                  "##,#,########", Wall, "#######,@,,,#"},
                 {{'1', "hunter dir=up"}, {'2', "hunter dir=down"}, {'3', "hunter dir=right"},
                  {'4', "hunter dir=right"}, {'5', "hunter dir=up"}, {'6', "hunter dir=right"},
                  {'7', "hunter dir=left"}}));
    const struct {
        const char* what;
        int column, row, dir;
        bool moves;
    } cases[] = {
        {"both sides free, facing up: Left before Right", 2, 3, Left, true},
        {"both sides free, facing down: Left before Right", 6, 3, Left, true},
        {"free ahead: straight on", 9, 3, Right, true},
        {"a dead end: back", 2, 5, Left, true},
        {"boxed in: stays", 5, 5, Up, false},
        {"both sides free, facing right: Up before Down", 2, 8, Up, true},
        {"both sides free, facing left: Up before Down", 4, 8, Up, true},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Monster& m = At(c.column, c.row);
        EXPECT_EQ(m.dir, c.dir);
        EXPECT_EQ(m.moving != 0, c.moves);
        // A hunter that found no path reads 2 here, also the boxed one. The test of random draws
        // expects 0 for a hunter on its way.
        EXPECT_EQ(m.stuck, 2);
    }
    // Eight steps at 2 pixels complete the half cell chosen in the first step, so those that move
    // stand exactly 16 pixels from home and the boxed one has not stirred.
    Step(8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Monster& m = At(c.column, c.row);
        const int dx = c.dir == Right ? 16 : c.dir == Left ? -16 : 0;
        const int dy = c.dir == Down ? 16 : c.dir == Up ? -16 : 0;
        EXPECT_EQ(m.x, c.column * 32 + (c.moves ? dx : 0));
        EXPECT_EQ(m.y, c.row * 32 + (c.moves ? dy : 0));
    }
}

// The wall in column 6 spans rows 4 to 10, so the way round leads through rows 2 and 3 or rows 11
// and 12. Hunter and hero both start in row 7.
TEST_F(MonsterTest, AHunterFindsItsWayRoundAWallToTheHero) {
    const std::string wall = "#,,,,,#,,,,,#";
    Play(MapText({Open, Open, wall, wall, wall, "#,1,,,#,,,@,#", wall, wall, wall, Open, Open},
                 {{'1', "hunter dir=right"}}));
    Start();
    const Monster& hunter = At(2, 7);
    bool leftTheRow = false;
    // The shortest way is 4 cells up or down, 8 across and 4 back, 16 cells or 256 steps at 2
    // pixels, well within the limit of 400. The flag is gathered before each step and proves that
    // the hunter took the detour.
    ASSERT_TRUE(StepUntil([&] {
        leftTheRow = leftTheRow || hunter.y != 224;
        return hunter.x == Hero.x && hunter.y == Hero.y;
    }, 400));
    EXPECT_TRUE(leftTheRow);
}

// Recorded demonstrations replay only if every draw happens where it always has.
TEST_F(MonsterTest, OnlyAHunterFollowingItsPathDrawsARandomNumberAtEachDecision) {
    // Hunter and hero are 16 cells of walking apart, so the hunter is still on its way after 40
    // steps. The stalker is there to show that it adds no draws of its own.
    Play(MapText({Open, "#,1,,,,,,,,,#", Open, Open, Open, Open, Open, Open, "#,,,,,,,S,,,#", "#,,,,,,,,,@,#"},
                 {{'1', "hunter dir=right"}, {'S', "stalker dir=up"}}));
    // Counts draws without making any: it repeats the generator's step on a copy of the old state
    // until the new state comes up. The sum wraps at 32 bits, as the generator's state does. It
    // gives up at 10, so a 10 means at least that many or no match.
    const auto draws = [](std::uint32_t from, std::uint32_t to) {
        int n = 0;
        for (; from != to && n < 10; ++n) from = from * 214013u + 2531011u;
        return n;
    };
    std::vector<int> drawn;
    for (int i = 0; i < 40; ++i) {
        const std::uint32_t before = RandomState();
        if (i == 0) {
            // The step that starts the level is sampled too, since the hunter makes its first
            // decision in it.
            Start();
        } else {
            Step();
        }
        drawn.push_back(draws(before, RandomState()));
    }
    // The first decision searches because there is no path yet; each later one on the
    // way draws once to see whether a new search is due.
    std::vector<int> expected(40, 0);
    // A decision falls at every half cell, 8 steps apart, so entries 8, 16, 24 and 32 are 1 and
    // the rest 0.
    for (int i = 8; i < 40; i += 8) expected[static_cast<std::size_t>(i)] = 1;
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(At(2, 3).stuck, 0);
}

// The stalker starts at 64 and the hero at 192, 128 pixels apart. Two legs of 64 pixels take him
// to 320, short of the wall, and the second leg shows that the stalker sets off again after a
// rest.
TEST_F(MonsterTest, AStalkerWaitsForTheHeroToWalkAndKeepsItsDistance) {
    Play(MapText({Wall, Wall, Wall, Wall, "#,S,,,@,,,,,#"}, {{'S', "stalker dir=right"}}));
    const Monster& stalker = At(2, 6);
    Start();
    Step(30);
    EXPECT_EQ(stalker.x, 64);
    EXPECT_FALSE(stalker.moving);

    for (int leg = 0; leg < 2; ++leg) {
        SCOPED_TRACE(leg);
        // Walks four half cells: held for 32 steps, let go as he reaches the fourth.
        Press(KeyRight);
        for (int i = 0; i < 32; ++i) {
            Step();
            // An exact 128 in every step means that the stalker moves in the same step as the
            // hero, not one step behind.
            ASSERT_EQ(Hero.x - stalker.x, 128) << "step " << i;
        }
        Release(KeyRight);
        Step();
        ASSERT_FALSE(Hero.moving);
        const int restingAt = stalker.x;
        Step(30);
        EXPECT_EQ(Hero.x - stalker.x, 128);
        EXPECT_EQ(stalker.x, restingAt);
        EXPECT_EQ(stalker.y, 192);
    }
}

// The spitter in column 6 faces down and the hero starts below it in the same column, so only its
// sleep holds it back. The single heart in column 5 opens the chest, which wakes it.
TEST_F(MonsterTest, ASleepingSpitterSpitsOnlyOnceTheChestIsOpenAndTheHeroAhead) {
    Play(MapText({Open, "#,,,,,Z,,,,,#", Open, Open, "#,,,,H@,,,,,#", Open, Open, Open, "#,,,,,,,,,C,#"},
                 {{'Z', "sleeper dir=down"}}));
    const Monster& spitter = At(6, 3);
    Start();
    Step(20);  // right below it, but it sleeps
    WalkTo(KeyLeft, 160, 192);
    ASSERT_EQ(Level.phase, ChestOpen);
    Step(10);  // awake now, but he is not ahead
    EXPECT_EQ(spitter.shot.state, Idle);
    EXPECT_EQ(CountSound("MonsterSpitsFireball"), 0);

    Press(KeyRight);
    Step();
    // The first step with the key down does not move him yet; he is still at 160, where his 32
    // pixels end just short of the spitter's column at 192.
    EXPECT_EQ(spitter.shot.state, Idle);
    Step();  // 162: one pixel into its column
    ASSERT_EQ(Hero.x, 162);
    EXPECT_EQ(spitter.shot.state, InFlight);
    EXPECT_EQ(spitter.shot.dir, Down);
    EXPECT_EQ(spitter.shot.x, spitter.x);
    EXPECT_EQ(CountSound("MonsterSpitsFireball"), 1);
}

// Hero, floating blob and blob on land share column 6, in rows 3, 6 and 9. The shot flies down,
// the way he faces at the start.
TEST_F(MonsterTest, TheMagicShotPassesAMonsterInWaterAndFreezesTheNext) {
    Play(MapText({Open, "#,,,,,@,,,,,#", Open, Open, "#,,,,,w,,,,,#", Open, Open, "#,,,,,o,,,,,#"},
                 {{'w', "blob", '~'}, {'o', "blob"}}));
    Hero.shots = 1;
    Tap(KeySpace);
    ASSERT_TRUE(StepUntil([] { return Hero.shot.state != InFlight; }, 60));
    EXPECT_EQ(At(6, 6).state, Active);
    EXPECT_EQ(At(6, 9).state, Frozen);
    EXPECT_EQ(Hero.shot.state, ShotState::Burst);
    // The floating blob's cell begins at 192, so a burst below that shows that the shot flew on
    // past it.
    EXPECT_GT(Hero.shot.y, 192);
}

// The start is given as text because one letter cannot be both '@' and a monster. Hero and blob
// share cell (6, 4); the shot is spent all the same, and the blob stays active.
TEST_F(MonsterTest, AShotFiredWhileTheHeroOverlapsItsTargetBurstsWithoutFreezing) {
    Play(MapText({Open, Open, "#,,,,,o,,,,,#"}, {{'o', "blob"}}, "6 4"));
    Hero.shots = 1;
    Tap(KeySpace);
    Step();
    EXPECT_EQ(Hero.shot.state, ShotState::Burst);
    EXPECT_EQ(At(6, 4).state, Active);
    EXPECT_EQ(Hero.shots, 0);
    EXPECT_EQ(CountSound("SendMonsterFlying"), 0);
}

TEST_F(MonsterTest, OneShotFreezesTwoMonstersOnOneSpot) {
    Play(MapText({Open, "#,,,,,@,,,,,#", Open, Open, Open, "#,,,,,o,o,,,#"}, {{'o', "blob"}}));
    // Two monsters on one spot, as when one comes home onto another.
    Monster& second = At(8, 7);
    // The previous position is set as well, so that the move by hand does not look like a step
    // just walked from 256. A hit must then reach both monsters and not end at the first one
    // found.
    second.x = second.prevX = 192;
    Hero.shots = 1;
    Tap(KeySpace);
    ASSERT_TRUE(StepUntil([] { return Hero.shot.state != InFlight; }, 60));
    EXPECT_EQ(At(6, 7).state, Frozen);
    EXPECT_EQ(second.state, Frozen);
}

TEST_F(MonsterTest, AFrozenMonsterThawsAfterFourHundredStepsAndWakesAHundredLater) {
    Play(MapText({Open, "#,,,,,@,,,,,#", Open, Open, Open, "#,,,,,o,,,,,#"}, {{'o', "blob"}}));
    const Monster& blob = At(6, 7);
    Hero.shots = 1;
    Tap(KeySpace);
    ASSERT_TRUE(StepUntil([&] { return blob.state == Frozen; }, 60));
    ASSERT_EQ(blob.stateTimer, 1);
    // The timer read 1 in the step of the hit, so 399 more steps bring it to 400 with the blob
    // still frozen. The next step starts the thaw at 0. In the same way 100 steps of thawing still
    // count as thawing, and the next one wakes it.
    Step(399);
    EXPECT_EQ(blob.state, Frozen);
    Step();
    EXPECT_EQ(blob.state, Thawing);
    EXPECT_EQ(blob.stateTimer, 0);
    Step(100);
    EXPECT_EQ(blob.state, Thawing);
    Step();
    EXPECT_EQ(blob.state, Active);
}

TEST_F(MonsterTest, ASecondShotSendsAFrozenMonsterFlyingAndItComesHomeAThousandStepsLater) {
    Play(MapText({Open, "#,,,,,@,,,,,#", Open, Open, Open, Open, "#,,,,,o,,,,,#"}, {{'o', "blob"}}));
    Monster& blob = At(6, 8);
    Hero.shots = 2;
    Tap(KeySpace);
    // The hero has a single shot object, so the burst of the first shot must fade to Idle before
    // the second shot is fired.
    ASSERT_TRUE(StepUntil([&] { return blob.state == Frozen && Hero.shot.state == Idle; }, 100));
    Tap(KeySpace);
    ASSERT_TRUE(StepUntil([&] { return blob.state == Flying; }, 60));
    EXPECT_EQ(blob.stateTimer, 1);  // the step of the hit
    EXPECT_EQ(blob.dir, Down);
    EXPECT_EQ(CountSound("SendMonsterFlying"), 1);

    // Four moves a step, 16 pixels and not 20 (the hero step moves no flying monster),
    // while its cell is inside columns 1..10 and rows 1..11; in the step after that it
    // is gone where it stood.
    int steps = 1;
    std::vector<int> flights;
    int goneFrom = -1;
    while (blob.state == Flying && steps < 100) {
        const int before = blob.y;
        Step();
        ++steps;
        if (blob.state == Flying) {
            flights.push_back(blob.y - before);
        } else {
            goneFrom = before;
            EXPECT_EQ(blob.y, before);
        }
    }
    EXPECT_EQ(flights, std::vector<int>(flights.size(), 16));
    EXPECT_EQ(goneFrom, 384);  // the first position in row 12
    ASSERT_EQ(blob.state, Gone);
    // The timer runs on from the hit through both flying and gone. If it vanished in step 10, 989
    // more steps would bring it to 999, still gone; the step after that returns it to its home
    // cell and direction.
    Step(999 - steps);
    EXPECT_EQ(blob.state, Gone);
    EXPECT_EQ(blob.stateTimer, 999);
    Step();
    EXPECT_EQ(blob.state, Active);
    EXPECT_EQ(blob.x, blob.homeX);
    EXPECT_EQ(blob.y, blob.homeY);
    EXPECT_EQ(blob.dir, blob.homeDir);
    EXPECT_FALSE(blob.moving);
}

// The spitter in row 11 faces up at the hero in row 3, so it spits in the same step in which he
// fires, and the two shots approach in column 6.
TEST_F(MonsterTest, ShotsMeetingHeadOnBothBurst) {
    Play(MapText({Open, "#,,,,,@,,,,,#", Open, Open, Open, Open, Open, Open, Open, "#,,,,,X,,,,,#"},
                 {{'X', "spitter dir=up"}}));
    const Monster& spitter = At(6, 11);
    Hero.shots = 1;
    Tap(KeySpace);
    ASSERT_EQ(Hero.shot.state, InFlight);
    ASSERT_EQ(spitter.shot.state, InFlight);
    ASSERT_TRUE(StepUntil([&] { return Hero.shot.state != InFlight && spitter.shot.state != InFlight; }, 60));
    EXPECT_EQ(Hero.shot.state, ShotState::Burst);
    EXPECT_EQ(spitter.shot.state, ShotState::Burst);
    // Each stopped at the other, far from any wall.
    EXPECT_TRUE(Hero.shot.IsHitBy(spitter.shot));
    // The hero's shot comes from above, so its still being the upper one shows that they did not
    // pass through each other.
    EXPECT_LT(Hero.shot.y, spitter.shot.y);
    EXPECT_EQ(spitter.state, Active);
    EXPECT_FALSE(Level.heroDying);
}

// The spitter looks down column 6 with a fence in row 5 and the hero in row 8; the gazer looks
// along row 8 with a fence in column 3. Both fire at him, but just the gaze gets through.
TEST_F(MonsterTest, AGazePassesTilesThatStopSpitUnlessTheyBlockStares) {
    Play(MapText({Open, "#,,,,,X,,,,,#", Open, "#,,,,,f,,,,,#", Open, Open, "#G,f,,@,,,,,#"},
                 {{'X', "spitter dir=down"}, {'G', "gazer dir=up"}}));
    const Monster& spit = At(6, 3);
    const Monster& gaze = At(1, 8);
    Start();
    // The gaze strikes him in the first step. The shots go on moving while he is dying, so both
    // can still be followed to their ends.
    ASSERT_TRUE(Level.heroDying);
    ASSERT_TRUE(StepUntil([&] { return spit.shot.state != InFlight && gaze.shot.state != InFlight; }, 200));
    // The spit stops at the fence in row 5.
    EXPECT_LT(spit.shot.y, 5 * 32);
    EXPECT_GE(spit.shot.y + 26, 5 * 32);
    // The gaze crosses the fence and the hero and stops at the wall of column 12.
    EXPECT_GE(gaze.shot.x + 26, 12 * 32);
    EXPECT_LT(gaze.shot.x, 12 * 32);
}

TEST_F(MonsterTest, ABurstFadesOverSixteenStepsFourStepsAFrame) {
    Play(MapText({Wall, Wall, Wall, Wall, "##@,,,,,,,,,#"}));
    Tap(KeyLeft);  // turns him toward the wall
    ASSERT_EQ(Hero.dir, Left);
    Hero.shots = 1;
    Tap(KeySpace);
    ASSERT_TRUE(StepUntil([] { return Hero.shot.state == ShotState::Burst; }, 20));
    std::vector<int> counters;
    std::set<std::uint32_t> looks;
    while (Hero.shot.state == ShotState::Burst && counters.size() < 20) {
        counters.push_back(Hero.shot.counter);
        // Counters 1 to 3 show frame 0, 4 to 7 frame 1, 8 to 11 frame 2 and 12 to 15 frame 3, with
        // alphas 255, 210, 165 and 120.
        const int frame = std::min(Hero.shot.counter / 4, 3);
        const int sx = Level.originX + Hero.shot.x, sy = Level.originY + Hero.shot.y;
        BeginFrame();
        ClearScreen();
        DrawShot(Hero.shot);
        // Read before the screen is cleared again: the same spot is then drawn by hand with the
        // expected frame and alpha, and the two pixels must agree.
        const std::uint32_t drawn = PixelAt(sx + 4, sy + 4);
        ClearScreen();
        SetTintAlpha(255 - 45 * frame);
        DrawSpritePart(Hero.shot.burstFrames[static_cast<std::size_t>(frame)], Rect{sx, sy, sx + 32, sy + 32},
                       nullptr, 0);
        // The tint alpha stays set for later drawing, so it is put back to opaque before Step
        // draws the level.
        SetTintAlpha(255);
        EXPECT_EQ(drawn, PixelAt(sx + 4, sy + 4)) << "counter " << Hero.shot.counter;
        EndFrame();
        looks.insert(drawn);
        Step();
    }
    std::vector<int> expected(15);
    for (int i = 0; i < 15; ++i) expected[static_cast<std::size_t>(i)] = i + 1;
    EXPECT_EQ(counters, expected);
    EXPECT_EQ(Hero.shot.state, Idle);
    // Four different colours at the sampled spot show that the frames can be told apart, so the
    // comparison above means something.
    EXPECT_EQ(looks.size(), 4u);
}

// The first tap starts the level and leaves him at 64 because the monster is in his way; the last
// tap pushes. Hero and monster each move 16 pixels, 64 to 80 and 96 to 112. The pusher faces away
// from him, and once frozen it behaves like the blob.
TEST_F(MonsterTest, AFrozenMonsterPushedOnLandMovesHalfACellAndStops) {
    for (const char* kind : {"blob", "pusher dir=right"}) {
        SCOPED_TRACE(kind);
        Play(MapText({Wall, Wall, Wall, Wall, "#,@o,,,,,,,,#"}, {{'o', kind}}));
        Monster& frozen = At(3, 6);
        Tap(KeyRight);
        Hero.shots = 1;
        Tap(KeySpace);
        ASSERT_TRUE(StepUntil([&] { return frozen.state == Frozen; }, 20));
        Tap(KeyRight);
        Step(30);
        EXPECT_EQ(frozen.x, 112);
        EXPECT_FALSE(frozen.moving);
        EXPECT_EQ(Hero.x, 80);
    }
}

TEST_F(MonsterTest, AFrozenMonsterPushedIntoAChannelDriftsToItsLastWaterAndStaysFrozen) {
    Play(MapText({Wall, Wall, Wall, Wall, "#,@o~~~~~,,,#"}, {{'o', "blob"}}));
    Monster& blob = At(3, 6);
    Tap(KeyRight);  // the monster is in his way: he only turns
    ASSERT_EQ(Hero.x, 64);
    Hero.shots = 1;
    Tap(KeySpace);
    ASSERT_TRUE(StepUntil([&] { return blob.state == Frozen; }, 20));
    // The half cell from 64 to 80 shoves the blob from 96 to 112, partly over the water that
    // begins at 128. From there it drifts on by itself.
    WalkTo(KeyRight, 80, 192);  // one push
    ASSERT_TRUE(StepUntil([&] { return !blob.moving; }, 400));
    EXPECT_EQ(blob.x, 256);  // column 8, the last of the water
    EXPECT_EQ(blob.y, 192);
    EXPECT_EQ(WaterUnder(blob), 1);
    EXPECT_EQ(CountSound("PushMonsterOnWater"), 1);
    // On land it would have thawed after 400 steps; afloat the timer runs on past that without a
    // change of state.
    Step(600);
    EXPECT_EQ(blob.state, Frozen);
    EXPECT_GT(blob.stateTimer, 600);
    EXPECT_EQ(blob.x, 256);
}

TEST_F(MonsterTest, AMonsterFrozenOnWaterThawsOnceBackOnLandAfterFourHundredSteps) {
    Play(MapText({Wall, Wall, Wall, Wall, "#@ho~,,,,,,,#"}, {{'o', "blob"}}, "", "powerUpHearts = 1\n"));
    Monster& blob = At(3, 6);
    WalkTo(KeyRight, 64, 192);  // takes the heart: a shot and the bridge
    ASSERT_TRUE(Hero.powerUpReady);
    // He holds both a shot and the bridge now, and this press fires the shot.
    Tap(KeySpace);
    ASSERT_TRUE(StepUntil([&] { return blob.state == Frozen; }, 20));
    WalkTo(KeyRight, 80, 192);
    ASSERT_TRUE(StepUntil([&] { return !blob.moving; }, 100));
    ASSERT_EQ(blob.x, 128);  // afloat in the pond
    // This brings him to column 3, facing the pond cell in column 4 where the bridge is to go. His
    // shot is spent, so the next press of the space key uses the bridge.
    WalkTo(KeyRight, 96, 192);
    // The wait goes past 400 on purpose, so that the thaw is overdue when the blob gets land under
    // it and begins in the very step of the bridge.
    ASSERT_TRUE(StepUntil([&] { return blob.stateTimer > 450; }, 600));
    EXPECT_EQ(blob.state, Frozen);

    Tap(KeySpace);  // the bridge over the pond puts it back on land
    EXPECT_EQ(TileIndexAt(0, 4, 6), Level.bridgeAcross);
    EXPECT_EQ(blob.state, Thawing);
    EXPECT_EQ(blob.stateTimer, 0);
    Step(100);
    EXPECT_EQ(blob.state, Thawing);
    Step();
    EXPECT_EQ(blob.state, Active);
}

// The level has no hearts, so the chest beside the hero can be taken at once.
TEST_F(MonsterTest, OnceTheChestIsTakenMonstersShowFourBlastsAndVanishForGood) {
    Play(MapText({Open, "#,,,,,,,,,o,#", Open, Open, "#,,,,,@C,,,,#", Open, Open, "#,,o,,,,,,,,#"},
                 {{'o', "blob"}}));
    WalkTo(KeyRight, 224, 192);
    ASSERT_EQ(Level.phase, ChestTaken);
    const Monster& blob = At(3, 9);
    const int sx = Level.originX + blob.x, sy = Level.originY + blob.y;
    std::vector<std::uint32_t> seen;
    for (int t = 0; t < 32; ++t) {
        Step();
        // The timer starts at 0 in the first step after the chest and reaches 31 here. The world
        // freezes in the step that brings it to 32.
        ASSERT_EQ(blob.stateTimer, t);
        ASSERT_FALSE(WorldFrozen);
        seen.push_back(PixelAt(sx, sy));
    }
    Step();
    EXPECT_TRUE(WorldFrozen);
    const std::uint32_t afterwards = PixelAt(sx, sy);
    Step(50);
    EXPECT_EQ(blob.stateTimer, 32);  // no longer updated
    EXPECT_EQ(PixelAt(sx, sy), afterwards);

    const std::int32_t floor = TileIndexAt(0, 3, 9);
    BeginFrame();
    std::vector<std::uint32_t> blasts;
    for (const Texture& blast : Images.blast) {
        // The floor is painted anew for each blast because the blasts are translucent; without it
        // each would blend with the one before.
        DrawTileImage(floor, 0, 3, 9, 255);
        SetTintAlpha(160);
        DrawSprite(blast, sx, sy, 1.0f);
        SetTintAlpha(255);
        blasts.push_back(PixelAt(sx, sy));
    }
    DrawTileImage(floor, 0, 3, 9, 255);
    const std::uint32_t bare = PixelAt(sx, sy);
    EndFrame();
    for (std::size_t t = 0; t < seen.size(); ++t) {
        // Each of the four blasts lasts 8 steps: steps 0 to 7 show the first and 24 to 31 the
        // last.
        EXPECT_EQ(seen[t], blasts[t / 8]) << "step " << t;
    }
    EXPECT_EQ(afterwards, bare);
}

// The same channel as in the drift test, columns 4 to 8, but here the key is held so that the hero
// follows the frozen monster onto the water.
TEST_F(MonsterTest, TheHeroBoardsAFrozenMonsterAfloatAndRidesItToTheFarShore) {
    Play(MapText({Wall, Wall, Wall, Wall, "#,@o~~~~~,,,#"}, {{'o', "blob"}}));
    Monster& blob = At(3, 6);
    Tap(KeyRight);
    Hero.shots = 1;
    Tap(KeySpace);
    ASSERT_TRUE(StepUntil([&] { return blob.state == Frozen; }, 20));

    // He pushes it in and follows: it stops afloat right ahead of him.
    Press(KeyRight);
    ASSERT_TRUE(StepUntil([&] { return WaterUnder(blob) == 1; }, 40));
    ASSERT_EQ(blob.x, 128);
    ASSERT_TRUE(StepUntil([&] { return Hero.x == 128; }, 40));
    EXPECT_EQ(blob.x, 128);  // boarded, not pushed
    // The check inside runs before each step of the ride: up to 256 hero and raft share one
    // position, and past it he has stepped onto land in column 9.
    ASSERT_TRUE(StepUntil([&] {
        if (Hero.x <= 256) {
            EXPECT_EQ(blob.x, Hero.x);
        }
        return Hero.x > 256;
    }, 400));
    Step(100);
    Release(KeyRight);
    EXPECT_EQ(Hero.x, 352);  // walked off and on to the wall
    EXPECT_EQ(blob.x, 256);  // the raft stays at the far shore
    EXPECT_FALSE(blob.moving);
    EXPECT_EQ(blob.state, Frozen);
}

// Here wall follows directly after the last water in column 8, so the hero cannot step off and
// must come to rest on the raft at 256.
TEST_F(MonsterTest, ARaftBlockedByAWallAtTheFarShoreStopsTheHeroToo) {
    Play(MapText({Wall, Wall, Wall, Wall, "#,@o~~~~~####"}, {{'o', "blob"}}));
    Monster& blob = At(3, 6);
    Tap(KeyRight);
    Hero.shots = 1;
    Tap(KeySpace);
    ASSERT_TRUE(StepUntil([&] { return blob.state == Frozen; }, 20));
    Press(KeyRight);
    // Being at 128 with water under him means that he is aboard, since the channel starts there.
    ASSERT_TRUE(StepUntil([&] { return Hero.x == 128 && WaterUnder(Hero) == 1; }, 80));
    ASSERT_TRUE(StepUntil([&] { return Hero.x == 256; }, 400));
    Step(100);  // the direction still held against the wall
    Release(KeyRight);
    EXPECT_EQ(Hero.x, 256);
    EXPECT_FALSE(Hero.moving);
    EXPECT_EQ(blob.x, 256);
    EXPECT_FALSE(blob.moving);
}

// The hero starts at 64 and the mirror monster at 320. Opposite steps of equal length keep the sum
// at 384. He never touches heart or chest himself, so what is taken is taken by the mirror
// monster.
TEST_F(MonsterTest, AMirrorMonsterWalksOppositeTheHeroTakingTheHeartAndTheChest) {
    Play(MapText({Wall, Wall, Wall, Wall, "#,@,,,,,CHm,#"}, {{'m', "mirror dir=left"}}));
    const Monster& mirror = At(10, 6);
    Press(KeyRight);
    for (int i = 0; i < 32; ++i) {
        Step();
        ASSERT_EQ(Hero.x + mirror.x, 384) << "step " << i;
        if (mirror.x == 288) {
            EXPECT_EQ(Level.heartsTaken, 1);
            EXPECT_EQ(Level.phase, ChestOpen);
        }
    }
    Release(KeyRight);
    // The first step with the key did not move him, so the loop ends with him at 126. This step
    // finishes the half cell even though the key is up, bringing him to 128 and the mirror monster
    // onto the chest at 256.
    Step();
    EXPECT_EQ(Hero.x, 128);
    EXPECT_EQ(mirror.x, 256);
    EXPECT_EQ(Level.phase, ChestTaken);
}

TEST_F(MonsterTest, WithAMirrorMonsterTheHeroTakesControlsAtAnyPosition) {
    const struct {
        const char* what;
        bool mirror;
        int firedAt;
    } cases[] = {
        {"with a mirror monster: at once", true, 70},
        // LoadMap clears hasMirror: the level before this one had a mirror monster.
        {"without: at the next half-grid point", false, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Placed> monsters;
        if (c.mirror) monsters.push_back({'m', "mirror dir=left"});
        // The mirror monster stands in row 9, away from the hero's row 6, so it changes how keys
        // are read without getting into the line of his shot.
        Play(MapText({Wall, Wall, Wall, Wall, "#,@,,,,,,,,,#", Open, Open, c.mirror ? "#,,,,,,,,,m,#" : Open},
                     monsters));
        Hero.shots = 1;
        Press(KeyRight);
        Step(3);
        // He is between half-grid points now, which lie at 64 and 80. A press taken at once fires
        // in the next step at 70; otherwise it waits until he reaches 80.
        ASSERT_EQ(Hero.x, 68);
        Press(KeySpace);
        ASSERT_TRUE(StepUntil([] { return Hero.shot.state == InFlight; }, 10));
        Release(KeySpace);
        Release(KeyRight);
        EXPECT_EQ(Hero.shot.x, c.firedAt);
    }
}

// Monsters on the level built by Play, handled directly.
TEST_F(MonsterTest, ALookAcrossTestsBothCellsAStraddlingMonsterCovers) {
    // The hero starts in column 4, row 3, with the pusher below him in row 8 and a block in column
    // 5, row 5, just beside their line. No step is run: CanSee is asked directly after positions
    // are set.
    Play(MapText({Open, "#,,,@,,,,,,,#", Open, "#,,,,B,,,,,,#", Open, Open, "#,,,P,,G,,,,#"},
                 {{'P', "pusher dir=up"}, {'G', "gazer dir=up"}}));
    Monster& pusher = At(4, 8);
    Monster& gazer = At(7, 8);
    const struct {
        const char* what;
        // The pusher at 144 covers pixels of columns 4 and 5, so both columns must be clear. In
        // the third case the hero moves from 160 to 144, not yet at the line of 128; in the last,
        // 126 to 130 has crossed it.
        int pusherX;
        int heroX, heroPrevX;
        bool pusherSees;
    } cases[] = {
        {"on its column: the block beside the line does not matter", 128, 128, 128, true},
        {"straddling columns 4 and 5: the block in column 5 stops it", 144, 144, 144, false},
        {"the hero half a cell along, on his way into the column", 128, 144, 160, false},
        {"a hero whose last move crossed the column's line counts as in it", 128, 130, 126, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pusher.x = pusher.prevX = c.pusherX;
        Hero.x = c.heroX;
        Hero.prevX = c.heroPrevX;
        EXPECT_EQ(pusher.CanSee(Hero, Up), c.pusherSees);
        EXPECT_FALSE(pusher.CanSee(Hero, Down));
    }
    // A still monster sees only what stands on the half grid.
    Hero.x = Hero.prevX = 224;
    EXPECT_TRUE(gazer.CanSee(Hero, Up));
    // Row 3 is y 96, on the 16-pixel half grid; 100 is not, so the gazer misses him even though he
    // is in its column.
    Hero.y = Hero.prevY = 100;
    EXPECT_FALSE(gazer.CanSee(Hero, Up));
}

TEST_F(MonsterTest, DyingAndGoneMonstersFollowTheirTimers) {
    Play(MapText({Open, "#,m,,,,o,,,,#", Open, "#,,,,,@,,,,,#"}, {{'m', "mirror dir=down"}, {'o', "blob"}}));
    const struct {
        const char* what;
        int column;
        int state;
        bool bossLevel;
        int activeAt;  // 0: never comes back
    } cases[] = {
        {"a dying mirror monster stays gone", 2, Dying, false, 0},
        {"a gone monster comes back at 1000", 7, Gone, false, 1000},
        {"not on the boss level", 7, Gone, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Monster& m = At(c.column, 3);
        m.state = c.state;
        m.stateTimer = 0;
        BossLevel = c.bossLevel;
        ClearHeadlessRecords();
        // Tells from which update the monster was gone: 0 if it starts that way, -1 while that has
        // yet to happen.
        int goneAt = c.state == Gone ? 0 : -1;
        for (int t = 1; t <= 1500 && m.state != Active; ++t) {
            // Only this monster is updated, without Step, so t counts its own updates exactly.
            m.Update();
            if (goneAt < 0 && m.state == Gone) goneAt = t;
            if (t == 39) {
                EXPECT_EQ(CountSound("PlayerDies"), 0);
            }
        }
        if (c.state == Dying) {
            EXPECT_EQ(goneAt, 95);
            EXPECT_EQ(CountSound("PlayerDies"), 1);
        }
        // A monster that came back still shows the timer value at which it did so, 1000. One that
        // is not active after 1500 updates counts as 0.
        EXPECT_EQ(m.state == Active ? m.stateTimer : 0, c.activeAt);
        // The last two cases share the blob, so it is made active again for the next round.
        m.state = Active;
    }
    // BossLevel is a global, so it is put back for the tests that run afterwards.
    BossLevel = false;
}

}  // namespace
