// boss_level_test.cpp - the Dark Wizard's hall as built: the cells, tiles and monsters
// the encounter relies on, what must not be there, the backup as the hall stands when
// the fight begins, the walk out from every button with the pressers standing, and
// each level's scripts played through the whole encounter.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/demo_playback.h"
#include "content/monster_definitions.h"
#include "content/tile_definitions.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/random.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "play/hero.h"
#include "play/monster_behaviour.h"
#include "play/play_frame.h"
#include "play/tile_rules.h"
#include "shell/game_modes.h"
#include "shell/start_up.h"
#include "test_support.h"
#include "world/level.h"
#include "world/level_construction.h"
#include "world/path_finding.h"

namespace {

namespace fs = std::filesystem;

struct Cell {
    std::int32_t column, row;
};

constexpr Cell Trigger{6, 8}, Sword{6, 7}, HeartCell{6, 9}, WizardCell{5, 6};
constexpr Cell Buttons[] = {{3, 7}, {9, 7}, {6, 2}};
constexpr Cell PresserCells[] = {{10, 4}, {2, 4}, {9, 5}, {3, 5}};
constexpr Cell GuardCell{6, 4};
constexpr TileLocation WalkOutGoal{12, 24};

constexpr int KeyUp = 200, KeyDown = 208, KeyLeft = 203, KeyRight = 205, KeySpace = 57;

// One play step of a script: the direction key held (0 for none) and the shoot key.
struct Step {
    int key = 0;
    bool shoot = false;
};

struct Script {
    std::string name;
    std::vector<Step> steps;
};

// The scripts of a level source: its [solution] first, then its [wrong ...] moves.
// Tokens are those of zindle-sim: U D L R S or '.', each with an optional count; a
// bare number repeats the token before it until that many have run.
std::vector<Script> ReadScripts(const std::string& name) {
    std::ifstream in(fs::path(ZINDLE_ASSETS_DIR) / "maps" / (name + ".level"));
    std::vector<Script> scripts;
    std::string line;
    Script* current = nullptr;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            const std::string section = line.substr(1, line.find(']') - 1);
            current = nullptr;
            if (section == "solution" || section.rfind("wrong ", 0) == 0) {
                scripts.push_back({section, {}});
                current = &scripts.back();
            }
            continue;
        }
        if (current == nullptr) continue;
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            if (std::isdigit(static_cast<unsigned char>(word[0]))) {
                EXPECT_FALSE(current->steps.empty()) << name << ": a count with nothing before it";
                if (current->steps.empty()) continue;
                const Step last = current->steps.back();
                for (int n = std::stoi(word); n > 1; --n) current->steps.push_back(last);
                continue;
            }
            Step step;
            switch (word[0]) {
                case 'U': step.key = KeyUp; break;
                case 'D': step.key = KeyDown; break;
                case 'L': step.key = KeyLeft; break;
                case 'R': step.key = KeyRight; break;
                case 'S': step.shoot = true; break;
                case '.': break;
                default: ADD_FAILURE() << name << ": unknown token " << word; continue;
            }
            const int count = word.size() > 1 ? std::stoi(word.substr(1)) : 1;
            for (int n = 0; n < count; ++n) current->steps.push_back(step);
        }
    }
    return scripts;
}

// What a play of a script showed.
struct Outcome {
    bool won = false;
    bool died = false;
    std::int32_t cutsceneX = -1, cutsceneY = -1;  // where the hero stood when the cutscene began
    std::int32_t heroXAfterDrop = -1, heroYAfterDrop = -1;
    bool deadlyInLaneBeforeFight = false;  // a deadly touch on the drop lane during the cutscene
    std::int32_t lowestYBeforeDefeat = 1000;
    bool defeated = false;
    std::size_t messageBoxes = 0;
};

class BossHall : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tree = new std::string(MakeWorkDir("boss_hall"));
        fs::copy(ZINDLE_GAME_DIR, *tree, fs::copy_options::recursive);
    }
    static void TearDownTestSuite() {
        delete tree;
        tree = nullptr;
    }

    void SetUp() override { Boot(); }
    void TearDown() override { ShutDown(); }

    void Boot() {
        ResetHeadlessGame();
        SetProgramDirectory(*tree);
        Options.soundSystem = 0;
        ASSERT_TRUE(StartUp());
        ResetButtonMemory();
        BossLevel = BossReached = false;
        BossPhase = 0;
        BossBlink = false;
        Replaying = false;
    }

    // Loads a built map of the hall as the mode machine does: the hall itself, or the
    // backup on a retry once the fight was reached.
    void Load(const std::string& name) {
        BossLevel = true;
        BossReached = name == "BossBackup";
        BossPhase = BossReached ? 2 : 0;
        ASSERT_TRUE(LoadMap(FullPath("maps/" + name + ".map"))) << name;
        ResetPlayer();
        ResetPlayFrame();
        SeedRandom(0);
        ClearHeadlessRecords();
    }

    // Each play starts the game afresh, as a new attempt of the mode machine would.
    Outcome PlayScript(const std::string& name, const std::vector<Step>& steps, long extraSteps) {
        ShutDown();
        Boot();
        Load(name);
        Outcome out;
        std::int32_t result = PlayGoesOn;
        const long limit = static_cast<long>(steps.size()) + extraSteps;
        for (long run = 0; run < limit && result == PlayGoesOn;) {
            if (Play.state == PlayPlaying && run > static_cast<long>(steps.size()) && !Play.cheering &&
                !Level.heroDying) {
                break;
            }
            const Step step = run < static_cast<long>(steps.size()) ? steps[static_cast<std::size_t>(run)] : Step{};
            for (int key : {KeyUp, KeyDown, KeyLeft, KeyRight}) Press(key, step.key == key);
            Press(KeySpace, step.shoot);
            const std::int32_t phaseBefore = BossPhase;
            AdvanceClock(16);
            result = PlayFrame(false);
            if (Play.state == PlayPlaying || result != PlayGoesOn) ++run;
            Observe(phaseBefore, out);
        }
        out.won = result == PlayWon && Play.levelWon;
        out.died = result == PlayDied;
        out.messageBoxes = MessageBoxesShown().size();
        return out;
    }

    static void Press(int key, bool held) {
        if ((KeyState[key] != 0) != held) KeyboardEvent(key, held);
    }

    static void Observe(std::int32_t phaseBefore, Outcome& out) {
        if (phaseBefore == 0 && BossPhase == 1) {
            out.cutsceneX = Hero.x;
            out.cutsceneY = Hero.y;
        }
        if (BossPhase == 1 && Play.bossTimer == 221) {
            out.heroXAfterDrop = Hero.x;
            out.heroYAfterDrop = Hero.y;
        }
        if (BossPhase == 1 && Play.bossTimer <= 220) {
            for (const Monster& m : Monsters) {
                const MonsterDefinition& d = MonsterDefinitions[static_cast<std::size_t>(m.definition)];
                if ((d.attack == 1 || d.attack == 2) && m.x + 31 >= 192 && m.x <= 192 + 31 && m.y + 31 >= Trigger.row * 32) {
                    out.deadlyInLaneBeforeFight = true;
                }
            }
        }
        if (BossPhase < 3) out.lowestYBeforeDefeat = std::min(out.lowestYBeforeDefeat, Hero.y);
        if (BossPhase == 3) out.defeated = true;
    }

    static bool Passable(Cell c, int layer) {
        const TileDefinition* t = TileAt(layer, c.column, c.row);
        return t == nullptr || t->passable;
    }
    static bool IsKind(Cell c, int layer, std::int32_t kind) {
        const TileDefinition* t = TileAt(layer, c.column, c.row);
        return t != nullptr && t->kind == kind;
    }
    static bool AnyLayerIs(Cell c, std::int32_t kind) {
        return IsKind(c, 0, kind) || IsKind(c, 1, kind) || IsKind(c, 2, kind);
    }
    static bool Occupied(Cell c) {
        for (const PushableObject& b : Level.blocks) {
            if (b.x == c.column * 32 && b.y == c.row * 32) return true;
        }
        for (const Monster& m : Monsters) {
            if (m.x == c.column * 32 && m.y == c.row * 32) return true;
        }
        return false;
    }
    static std::int32_t MonsterIdOf(const Monster& m) {
        return MonsterDefinitions[static_cast<std::size_t>(m.definition)].id;
    }

    static std::string* tree;
};

std::string* BossHall::tree = nullptr;

const char* const Maps[] = {"level11-1", "BossBackup"};

TEST_F(BossHall, TheTopIsShutAndNoChestNorStrayButtonOrHeartIsThere) {
    for (const char* name : Maps) {
        SCOPED_TRACE(name);
        Load(name);
        // y < 39 wins at once: nothing in rows 0 and 1 may let the hero in, the door included.
        for (std::int32_t row = 0; row < 2; ++row) {
            for (std::int32_t column = 0; column < Columns; ++column) {
                const Cell c{column, row};
                EXPECT_FALSE(Passable(c, 0) && Passable(c, 1) && Passable(c, 2)) << column << ", " << row;
            }
        }
        EXPECT_TRUE(AnyLayerIs({6, 1}, Door));
        std::int32_t buttons = 0, hearts = 0;
        for (std::int32_t column = 0; column < Columns; ++column) {
            for (std::int32_t row = 0; row < Rows; ++row) {
                for (int layer = 0; layer < Layers; ++layer) {
                    EXPECT_FALSE(IsKind({column, row}, layer, Chest)) << column << ", " << row;
                    EXPECT_FALSE(IsKind({column, row}, layer, Exit)) << column << ", " << row;
                    buttons += IsKind({column, row}, layer, Button);
                    hearts += IsKind({column, row}, layer, Heart);
                }
            }
        }
        const bool backup = std::string(name) == "BossBackup";
        EXPECT_EQ(buttons, backup ? 3 : 0) << "the defeat needs exactly the fight's three buttons held";
        EXPECT_EQ(hearts, backup ? 1 : 0) << "the fight's heart is the only shot";
        // With one crate, hero and crate hold two buttons: the third needs a frozen monster.
        EXPECT_EQ(Level.blocks.size(), 1u);
        for (const Monster& m : Monsters) {
            const MonsterDefinition& d = MonsterDefinitions[static_cast<std::size_t>(m.definition)];
            EXPECT_NE(d.kind, Mirror);
            if (d.kind == Still && d.attack == 1) {
                EXPECT_EQ(d.id, DarkWizardId) << "he alone is removed at the defeat";
            }
        }
    }
}

TEST_F(BossHall, TheHallHasEveryCellTheEncounterUsesReady) {
    Load("level11-1");
    EXPECT_TRUE(Monsters.empty()) << "the fight brings its own monsters";
    const TileDefinition* sword = TileAt(2, Sword.column, Sword.row);
    ASSERT_NE(sword, nullptr);
    EXPECT_GE(sword->frames.size(), 3u) << "frame 2 rises in the cutscene";
    // The trigger and the lane the sword drops the hero down: plain floor, nothing on it.
    for (std::int32_t row = Trigger.row; row <= 12; ++row) {
        const Cell c{6, row};
        for (int layer = 0; layer < Layers; ++layer) {
            const TileDefinition* t = TileAt(layer, c.column, c.row);
            if (t == nullptr) continue;
            EXPECT_TRUE(t->passable) << row;
            EXPECT_FALSE(t->ice) << row;
            EXPECT_NE(t->walkSpeed, 1) << row << ": the lane is walked at full speed";
            EXPECT_TRUE(t->kind != Heart && t->kind != Button && t->kind != Grate && t->kind != Water) << row;
        }
        EXPECT_FALSE(Occupied(c)) << row;
    }
    EXPECT_EQ(Level.startColumn, 6);
    EXPECT_GE(Level.startRow, 2);
    // Where the fight lays its buttons and heart and calls up its monsters and the Wizard.
    std::vector<Cell> laid(std::begin(Buttons), std::end(Buttons));
    laid.push_back(HeartCell);
    for (Cell c : laid) {
        EXPECT_TRUE(Passable(c, 0) && Passable(c, 1)) << c.column << ", " << c.row;
        EXPECT_EQ(TileAt(2, c.column, c.row), nullptr) << c.column << ", " << c.row;
        EXPECT_FALSE(AnyLayerIs(c, Button) || AnyLayerIs(c, Heart)) << c.column << ", " << c.row;
    }
    std::vector<Cell> called(std::begin(PresserCells), std::end(PresserCells));
    called.push_back(GuardCell);
    called.push_back(WizardCell);
    for (Cell c : called) {
        EXPECT_TRUE(Passable(c, 0) && Passable(c, 1) && Passable(c, 2)) << c.column << ", " << c.row;
        EXPECT_FALSE(AnyLayerIs(c, Heart) || AnyLayerIs(c, Grate) || AnyLayerIs(c, Water)) << c.column << ", " << c.row;
        EXPECT_FALSE(Occupied(c)) << c.column << ", " << c.row;
    }
}

TEST_F(BossHall, TheBackupIsTheHallAsTheFightBegins) {
    Load("level11-1");
    const LevelRecord hall = Level;
    Load("BossBackup");
    EXPECT_EQ(Level.startColumn, hall.startColumn);
    EXPECT_EQ(Level.startRow, hall.startRow);
    EXPECT_EQ(Level.powerUpHearts, hall.powerUpHearts);
    EXPECT_EQ(Level.powerUpKind, hall.powerUpKind);
    ASSERT_EQ(Level.blocks.size(), hall.blocks.size());
    for (std::size_t i = 0; i < hall.blocks.size(); ++i) {
        EXPECT_EQ(Level.blocks[i].x, hall.blocks[i].x);
        EXPECT_EQ(Level.blocks[i].y, hall.blocks[i].y);
    }
    for (int layer = 0; layer < Layers; ++layer) {
        for (std::int32_t column = 0; column < Columns; ++column) {
            for (std::int32_t row = 0; row < Rows; ++row) {
                const Cell c{column, row};
                std::int32_t expected = hall.tiles[layer][column][row];
                if (layer == 2) {
                    if (column == Sword.column && row == Sword.row) expected = -1;
                    for (Cell b : Buttons) {
                        if (b.column == column && b.row == row) expected = FindTileIndex(BossButtonId);
                    }
                    if (column == HeartCell.column && row == HeartCell.row) expected = FindTileIndex(BossHeartId);
                }
                EXPECT_EQ(Level.tiles[layer][column][row], expected) << layer << ": " << c.column << ", " << c.row;
            }
        }
    }
    EXPECT_EQ(Level.heartShots[HeartCell.column][HeartCell.row], 1);
    // The monsters the fight has called up, each on its cell, and nothing else.
    std::vector<std::pair<std::int32_t, Cell>> expected;
    for (Cell c : PresserCells) expected.push_back({BossPresserId, c});
    expected.push_back({BossGuardId, GuardCell});
    expected.push_back({DarkWizardId, WizardCell});
    ASSERT_EQ(Monsters.size(), expected.size());
    for (const auto& [id, cell] : expected) {
        bool found = false;
        for (const Monster& m : Monsters) {
            found = found || (MonsterIdOf(m) == id && m.x == cell.column * 32 && m.y == cell.row * 32);
        }
        EXPECT_TRUE(found) << id << " at " << cell.column << ", " << cell.row;
    }
}

// The fight's walk out, as the defeat runs it, from the hero's button with the other
// two held: a frozen wisp on each side button, the crate on the top one. The heart is
// gone by then, its shot spent on the wisp.
TEST_F(BossHall, TheWalkOutLeavesEveryButtonWithThePressersStanding) {
    for (std::size_t hero = 0; hero < 3; ++hero) {
        SCOPED_TRACE(hero);
        Load("BossBackup");
        std::erase_if(Monsters, [](const Monster& m) { return MonsterIdOf(m) == DarkWizardId; });
        Level.tiles[2][HeartCell.column][HeartCell.row] = -1;
        for (std::size_t b = 0; b < 3; ++b) {
            if (b == hero) continue;
            const Cell button = Buttons[b];
            if (button.row == 2) {
                Level.blocks.front().x = button.column * 32;
                Level.blocks.front().y = button.row * 32;
                continue;
            }
            // The wisp whose cell opens onto this button through its grate.
            for (Monster& m : Monsters) {
                if (MonsterIdOf(m) == BossPresserId && m.x == button.column * 32 && m.y == 5 * 32) {
                    m.y = button.row * 32;
                    m.state = Frozen;
                }
            }
        }
        Hero.x = Buttons[hero].column * 32;
        Hero.y = Buttons[hero].row * 32;
        AStar_Tile walk(0.0f);
        ASSERT_TRUE(walk.FindPath({Hero.x / 16, Hero.y / 16}, WalkOutGoal));
        for (const TileLocation& at : walk.GetPath()) {
            for (std::int32_t column = at.x / 2; column <= (at.x + 1) / 2; ++column) {
                for (std::int32_t row = at.y / 2; row <= (at.y + 1) / 2; ++row) {
                    for (int layer = 0; layer < Layers; ++layer) {
                        const TileDefinition* t = TileAt(layer, column, row);
                        EXPECT_FALSE(t != nullptr && t->ice) << column << ", " << row;
                        if (at.x % 2 == 0 && at.y % 2 == 0) {
                            EXPECT_FALSE(IsKind({column, row}, layer, Exit)) << column << ", " << row;
                        }
                    }
                }
            }
        }
    }
}

// Every script of both maps, played as the mode machine starts them: the solutions win
// through the cutscene, the fight and the walk out; the wrong moves do not.
TEST_F(BossHall, TheSolutionsWinThroughTheEncounterAndTheWrongMovesDoNot) {
    for (const char* name : Maps) {
        const std::vector<Script> scripts = ReadScripts(name);
        ASSERT_GE(scripts.size(), 2u) << name << ": a solution and at least one wrong move";
        ASSERT_EQ(scripts.front().name, "solution") << name;
        for (const Script& script : scripts) {
            SCOPED_TRACE(std::string(name) + " [" + script.name + "]");
            const bool solution = script.name == "solution";
            const Outcome out = PlayScript(name, script.steps, 3000);
            EXPECT_EQ(out.messageBoxes, 0u);
            EXPECT_GE(out.lowestYBeforeDefeat, 39);
            if (!solution) {
                EXPECT_FALSE(out.won);
                continue;
            }
            EXPECT_TRUE(out.won);
            EXPECT_TRUE(out.defeated);
            if (std::string(name) == "level11-1") {
                EXPECT_EQ(out.cutsceneX, Trigger.column * 32);
                EXPECT_EQ(out.cutsceneY, Trigger.row * 32);
                EXPECT_EQ(out.heroXAfterDrop, 192);
                EXPECT_EQ(out.heroYAfterDrop, 384);
                EXPECT_FALSE(out.deadlyInLaneBeforeFight);
            }
        }
    }
}

}  // namespace
