// path_finding_test.cpp - the A* search on the level's half-cell grid: paths found and
// not found, the order of ties, what makes a half cell unenterable, the path cursor,
// reuse of one search object, and reopening of expanded nodes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "content/monster_definitions.h"
#include "content/tile_definitions.h"
#include "world/level.h"
#include "world/path_finding.h"

static void PrintTo(const TileLocation& location, std::ostream* out) {
    *out << "(" << location.x << ", " << location.y << ")";
}

namespace {

// Tile kinds of these tests, by their place in TileDefinitions.
enum TestTile : std::int32_t { Floor, Wall, ChestTile, HeartTile, GrateTile, ButtonTile, WaterTile };
// Monster kinds, by their place in MonsterDefinitions.
enum TestMonster : std::int32_t { HunterKind, StalkerKind };

constexpr std::int32_t PlainKind = 5;  // a tile kind with no rule of its own

void MakeKinds() {
    TileDefinitions.clear();
    const struct {
        std::uint8_t passable;
        std::int32_t kind;
    } tiles[] = {{1, PlainKind}, {0, PlainKind}, {1, Chest}, {1, Heart}, {1, Grate}, {1, Button}, {0, Water}};
    for (const auto& t : tiles) {
        TileDefinition definition;
        definition.passable = t.passable;
        definition.kind = t.kind;
        TileDefinitions.push_back(definition);
    }
    MonsterDefinitions.clear();
    for (std::int32_t kind : {Hunter, Stalker}) {
        MonsterDefinition definition;
        definition.kind = kind;
        MonsterDefinitions.push_back(definition);
    }
}

struct PlacedTile {
    std::int32_t layer, column, row, tile;
};

struct PlacedMonster {
    TileLocation at;
    std::int32_t kind, state;
    bool searcher;
    std::int32_t pastX;  // pixels past the half cell, as while walking
};

// What stands on the floor of a level whose every cell holds Floor in layer 0.
struct Scene {
    std::vector<PlacedTile> tiles;
    std::vector<TileLocation> blocks;
    std::vector<PlacedMonster> monsters;
    std::optional<TileLocation> hero;

    Scene& Tile(std::int32_t layer, std::int32_t column, std::int32_t row, std::int32_t tile) {
        tiles.push_back({layer, column, row, tile});
        return *this;
    }
    // Walls on the eight cells around (column, row).
    Scene& WallRing(std::int32_t column, std::int32_t row) {
        for (std::int32_t c = column - 1; c <= column + 1; ++c) {
            for (std::int32_t r = row - 1; r <= row + 1; ++r) {
                if (c != column || r != row) Tile(0, c, r, Wall);
            }
        }
        return *this;
    }
    Scene& Block(TileLocation at) {
        blocks.push_back(at);
        return *this;
    }
    Scene& Beast(TileLocation at, std::int32_t kind = HunterKind, std::int32_t state = Active) {
        monsters.push_back({at, kind, state, false, 0});
        return *this;
    }
    Scene& Searcher(TileLocation at) {
        monsters.push_back({at, HunterKind, Active, true, 0});
        return *this;
    }
    Scene& Walking(TileLocation at, std::int32_t pastX) {
        monsters.push_back({at, HunterKind, Active, false, pastX});
        return *this;
    }
    Scene& HeroAt(TileLocation at) {
        hero = at;
        return *this;
    }
};

// Adds the scene to the level; returns the monster marked as the searcher, if any.
// Monsters are all added before any address is taken, so the pointer stays valid.
const Monster* AddScene(const Scene& scene) {
    for (const PlacedTile& t : scene.tiles) Level.tiles[t.layer][t.column][t.row] = t.tile;
    for (const TileLocation& b : scene.blocks) {
        PushableObject block;
        block.x = b.x * 16;
        block.y = b.y * 16;
        block.tileIndex = Floor;
        Level.blocks.push_back(block);
    }
    std::optional<std::size_t> searcher;
    for (const PlacedMonster& m : scene.monsters) {
        Monster monster(m.kind, 0, 0);
        monster.x = m.at.x * 16 + m.pastX;
        monster.y = m.at.y * 16;
        monster.state = m.state;
        if (m.searcher) searcher = Monsters.size();
        Monsters.push_back(monster);
    }
    if (scene.hero) {
        Hero.x = scene.hero->x * 16;
        Hero.y = scene.hero->y * 16;
    }
    return searcher ? &Monsters[*searcher] : nullptr;
}

using Path = std::vector<TileLocation>;

// One search of the table below: what to search for on which scene, and what comes out.
struct SearchCase {
    const char* name;
    TileLocation start, goal;
    Scene scene;
    float weight = 6;
    bool stalkersBlock = true;
    bool found = true;
    std::optional<Path> path;  // the exact path, when the case fixes it
    Scene later;               // added after the search, before NextStep
    std::optional<TileLocation> nextStep;

    SearchCase(const char* caseName, TileLocation from, TileLocation to) : name(caseName), start(from), goal(to) {}
    SearchCase& On(Scene s) {
        scene = std::move(s);
        return *this;
    }
    SearchCase& Weight(float w) {
        weight = w;
        return *this;
    }
    SearchCase& StalkersPass() {
        stalkersBlock = false;
        return *this;
    }
    SearchCase& NotFound() {
        found = false;
        return *this;
    }
    SearchCase& Gives(Path p) {
        path = std::move(p);
        return *this;
    }
    SearchCase& ThenNextStep(Scene added, TileLocation next) {
        later = std::move(added);
        nextStep = next;
        return *this;
    }
};

class PathFindingTest : public ::testing::Test {
protected:
    void SetUp() override { MakeKinds(); }

    static void ResetLevel() {
        ClearLevel();
        for (std::int32_t c = 0; c < Columns; ++c) {
            for (std::int32_t r = 0; r < Rows; ++r) Level.tiles[0][c][r] = Floor;
        }
        Hero.x = Hero.y = 0;
    }
};

// Every step of a found path goes to a neighbouring half cell that can be entered.
void ExpectWalkable(const std::vector<TileLocation>& path, TileLocation start, TileLocation goal,
                    const AStar_Tile& search) {
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), start);
    EXPECT_EQ(path.back(), goal);
    for (std::size_t i = 1; i < path.size(); ++i) {
        EXPECT_EQ(std::abs(path[i].x - path[i - 1].x) + std::abs(path[i].y - path[i - 1].y), 1) << "step " << i;
        EXPECT_LT(TileCost(path[i], search.settings), ImpassableCost) << "step " << i;
    }
}

TEST_F(PathFindingTest, SearchesOnTheLevel) {
    const Path straight = {{4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}};
    const SearchCase cases[] = {
        SearchCase("start equal to goal", {6, 6}, {6, 6}).Gives({}),
        SearchCase("goal inside a wall ring", {4, 4}, {12, 12}).On(Scene().WallRing(6, 6)).NotFound(),
        SearchCase("goal in the border ring", {4, 4}, {1, 4}).NotFound(),
        SearchCase("goal in the far corner inside the border ring", {4, 4}, {22, 24}),
        SearchCase("along a free row", {4, 4}, {8, 4}).Gives(straight),
        SearchCase("along a free row, weight 0", {4, 4}, {8, 4}).Weight(0).Gives(straight),
        // Ties: these paths were worked out by hand from the push and pop rules.
        SearchCase("ties, weight 6", {4, 4}, {8, 8})
            .Gives({{4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}, {8, 5}, {8, 6}, {8, 7}, {8, 8}}),
        SearchCase("ties, weight 0", {4, 4}, {8, 8})
            .Weight(0)
            .Gives({{4, 4}, {5, 4}, {6, 4}, {7, 4}, {7, 5}, {7, 6}, {7, 7}, {7, 8}, {8, 8}}),
        SearchCase("ties, weight 0, shorter", {4, 4}, {6, 6}).Weight(0).Gives({{4, 4}, {5, 4}, {6, 4}, {6, 5}, {6, 6}}),
        SearchCase("block diagonally next to the goal", {4, 4}, {8, 4}).On(Scene().Block({9, 5})).NotFound(),
        SearchCase("blocked goal next to the start", {4, 4}, {5, 4}).On(Scene().Block({6, 4})).NotFound(),
        SearchCase("block two half cells from the goal", {4, 4}, {8, 4}).On(Scene().Block({10, 4})).Gives(straight),
        SearchCase("detour around a block", {4, 4}, {8, 4}).On(Scene().Block({6, 4})).Weight(0),
        SearchCase("monster next to the goal", {4, 4}, {8, 4}).On(Scene().Beast({9, 4})).NotFound(),
        SearchCase("the searcher is no obstacle to its own search", {4, 4}, {8, 4})
            .On(Scene().Searcher({9, 4}))
            .Gives(straight),
        SearchCase("stalker next to the goal, stalkers block", {4, 4}, {8, 4})
            .On(Scene().Beast({9, 4}, StalkerKind))
            .NotFound(),
        SearchCase("stalker next to the goal, stalkers pass", {4, 4}, {8, 4})
            .On(Scene().Beast({9, 4}, StalkerKind))
            .StalkersPass()
            .Gives(straight),
        SearchCase("hunter next to the goal, stalkers pass", {4, 4}, {8, 4})
            .On(Scene().Beast({9, 4}))
            .StalkersPass()
            .NotFound(),
        SearchCase("frozen monster next to the goal", {4, 4}, {8, 4})
            .On(Scene().Beast({9, 4}, HunterKind, Frozen))
            .NotFound(),
        SearchCase("gone monster on the way", {4, 4}, {8, 4}).On(Scene().Beast({6, 4}, HunterKind, Gone)).Gives(straight),
        SearchCase("the hero is no obstacle", {4, 4}, {8, 4}).On(Scene().HeroAt({6, 4})).Gives(straight),
        SearchCase("next step still free", {4, 4}, {8, 4}).Gives(straight).ThenNextStep(Scene().Block({7, 4}), {5, 4}),
        SearchCase("next step blocked by a block since the search", {4, 4}, {8, 4})
            .Gives(straight)
            .ThenNextStep(Scene().Block({6, 3}), {4, 4}),
        SearchCase("next step blocked by a monster since the search", {4, 4}, {8, 4})
            .Gives(straight)
            .ThenNextStep(Scene().Beast({5, 5}), {4, 4}),
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetLevel();
        AStar_Tile search(c.weight);
        search.settings = {AddScene(c.scene), c.stalkersBlock};
        ASSERT_EQ(search.FindPath(c.start, c.goal), c.found);
        const Path path = search.GetPath();
        if (c.path) {
            EXPECT_EQ(path, *c.path);
        }
        if (!c.found || c.start == c.goal) {
            EXPECT_TRUE(path.empty());
        } else {
            ExpectWalkable(path, c.start, c.goal, search);
        }
        EXPECT_EQ(search.AtEnd(), path.empty());
        if (c.nextStep) {
            AddScene(c.later);
            EXPECT_EQ(search.NextStep(), *c.nextStep);
        }
    }
}

TEST_F(PathFindingTest, WhatMakesAHalfCellUnenterable) {
    const Scene wall = Scene().Tile(0, 5, 5, Wall);
    const Scene block = Scene().Block({10, 10});
    const struct {
        const char* name;
        Scene scene;
        TileLocation at;
        bool enterable;
        bool stalkersBlock;
    } cases[] = {
        {"left of the border ring", {}, {1, 10}, false, true},
        {"leftmost inside", {}, {2, 10}, true, true},
        {"rightmost inside", {}, {22, 10}, true, true},
        {"right of the border ring", {}, {23, 10}, false, true},
        {"above the border ring", {}, {10, 1}, false, true},
        {"topmost inside", {}, {10, 2}, true, true},
        {"bottommost inside", {}, {10, 24}, true, true},
        {"below the border ring", {}, {10, 25}, false, true},
        {"on a wall", wall, {10, 10}, false, true},
        {"odd x also covers the cell to the right", wall, {9, 10}, false, true},
        {"even x covers one column", wall, {8, 10}, true, true},
        {"odd y also covers the cell below", wall, {10, 9}, false, true},
        {"odd x and y cover four cells", wall, {9, 9}, false, true},
        {"past the wall", wall, {12, 10}, true, true},
        {"wall in the top layer", Scene().Tile(2, 5, 5, Wall), {10, 10}, false, true},
        {"water", Scene().Tile(1, 5, 5, WaterTile), {10, 10}, false, true},
        {"chest", Scene().Tile(1, 5, 5, ChestTile), {10, 10}, false, true},
        {"heart", Scene().Tile(1, 5, 5, HeartTile), {10, 10}, false, true},
        {"grate", Scene().Tile(1, 5, 5, GrateTile), {10, 10}, false, true},
        {"button", Scene().Tile(1, 5, 5, ButtonTile), {10, 10}, true, true},
        {"block on it", block, {10, 10}, false, true},
        {"block diagonally above left", block, {9, 9}, false, true},
        {"block diagonally below right", block, {11, 11}, false, true},
        {"block two half cells off", block, {12, 10}, true, true},
        {"block two half cells below", block, {10, 12}, true, true},
        {"active monster", Scene().Beast({10, 10}), {11, 9}, false, true},
        {"thawing monster", Scene().Beast({10, 10}, HunterKind, Thawing), {11, 9}, false, true},
        {"frozen monster", Scene().Beast({10, 10}, HunterKind, Frozen), {11, 9}, false, true},
        {"stunned monster", Scene().Beast({10, 10}, HunterKind, Stunned), {11, 9}, false, true},
        {"flying monster", Scene().Beast({10, 10}, HunterKind, Flying), {11, 9}, true, true},
        {"dying monster", Scene().Beast({10, 10}, HunterKind, Dying), {11, 9}, true, true},
        {"gone monster", Scene().Beast({10, 10}, HunterKind, Gone), {11, 9}, true, true},
        {"monster two half cells off", Scene().Beast({10, 10}), {10, 8}, true, true},
        {"walking monster counts by the half cell it left", Scene().Walking({10, 10}, 14), {12, 10}, true, true},
        {"walking monster, next to the half cell it left", Scene().Walking({10, 10}, 14), {9, 10}, false, true},
        {"the searcher itself", Scene().Searcher({10, 10}), {10, 10}, true, true},
        {"stalker, stalkers block", Scene().Beast({10, 10}, StalkerKind), {10, 10}, false, true},
        {"stalker, stalkers pass", Scene().Beast({10, 10}, StalkerKind), {10, 10}, true, false},
        {"hunter, stalkers pass", Scene().Beast({10, 10}), {10, 10}, false, false},
        {"the hero", Scene().HeroAt({10, 10}), {10, 10}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetLevel();
        const SearchSettings settings{AddScene(c.scene), c.stalkersBlock};
        const float cost = TileCost(c.at, settings);
        if (c.enterable) {
            EXPECT_EQ(cost, 1.0f);
        } else {
            EXPECT_GE(cost, ImpassableCost);
        }
    }
}

// Every kind of tile in every layer, blocks in the corners and monsters in every state.
Scene CrowdedScene() {
    Scene crowd;
    const std::int32_t kinds[] = {Wall, ChestTile, HeartTile, GrateTile, ButtonTile, WaterTile, Floor};
    std::int32_t n = 0;
    for (std::int32_t c = 0; c < Columns; ++c) {
        for (std::int32_t r = 0; r < Rows; ++r) {
            if ((c * 7 + r * 3) % 5 == 0) crowd.Tile(n % Layers, c, r, kinds[n % 7]);
            ++n;
        }
    }
    for (TileLocation b : {TileLocation{0, 0}, TileLocation{25, 27}, TileLocation{1, 13}, TileLocation{12, 6}}) {
        crowd.Block(b);
    }
    const std::int32_t states[] = {Active, Thawing, Frozen, Flying, Dying, Gone, Stunned};
    for (std::int32_t i = 0; i < 14; ++i) crowd.Beast({3 + i, 2 + (i * 5) % 22}, i % 2, states[i % 7]);
    crowd.Walking({20, 4}, 9).Walking({24, 26}, 15).Searcher({7, 20});
    return crowd;
}

// A search looks at the level through a snapshot taken when it begins: on a crowded
// level it must agree with TileCost at every half cell, whatever the settings.
TEST_F(PathFindingTest, SearchSnapshotAgreesWithTileCost) {
    ResetLevel();
    const Monster* searcher = AddScene(CrowdedScene());

    for (const SearchSettings settings : {SearchSettings{searcher, true}, SearchSettings{searcher, false},
                                          SearchSettings{nullptr, true}, SearchSettings{nullptr, false}}) {
        TileCostSnapshot snapshot;
        snapshot.Take(settings);
        for (std::int32_t y = -1; y <= HalfCellRows; ++y) {
            for (std::int32_t x = -1; x <= HalfCellColumns; ++x) {
                ASSERT_EQ(snapshot.Cost({x, y}), TileCost({x, y}, settings))
                    << x << ", " << y << (settings.searcher ? " with searcher" : "")
                    << (settings.stalkersBlock ? ", stalkers block" : ", stalkers pass");
            }
        }
    }
}

// The level's search, which answers from its snapshot and settles searches with no
// way through by a flood fill, finds what the general search finds from TileCost:
// on the crowded level to every half cell, where many have no way, from the
// searcher's own, from one that a block makes unenterable and from off the grid.
TEST_F(PathFindingTest, LevelSearchAgreesWithTheGeneralOne) {
    ResetLevel();
    const Monster* searcher = AddScene(CrowdedScene());
    for (float weight : {0.0f, 6.0f}) {
        AStar_Tile level(weight), general(weight);
        level.settings = general.settings = {searcher, false};
        std::int32_t found = 0, notFound = 0;
        for (const TileLocation start : {TileLocation{7, 20}, TileLocation{12, 7}, TileLocation{-1, 3}}) {
            for (std::int32_t y = 0; y < HalfCellRows; ++y) {
                for (std::int32_t x = 0; x < HalfCellColumns; ++x) {
                    const bool answer = general.AStar<TileLocation>::FindPath(start, {x, y});
                    ASSERT_EQ(level.FindPath(start, {x, y}), answer) << x << ", " << y << " weight " << weight;
                    ASSERT_EQ(level.GetPath(), general.GetPath()) << x << ", " << y << " weight " << weight;
                    ASSERT_EQ(level.NextStep(), general.NextStep()) << x << ", " << y << " weight " << weight;
                    ++(answer ? found : notFound);
                }
            }
        }
        EXPECT_GT(found, 100);
        EXPECT_GT(notFound, 100);
    }
}

TEST_F(PathFindingTest, CursorWalksThePathAndCopiesKeepTheirOwn) {
    ResetLevel();
    AStar_Tile search(6);
    ASSERT_TRUE(search.FindPath({4, 4}, {8, 4}));
    const Path path = search.GetPath();
    ASSERT_EQ(path.size(), 5u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(search.AtEnd()) << i;
        EXPECT_EQ(search.NextStep(), path[i + 1]) << i;
        search.Advance();
    }
    // Monsters are copied when their list grows: the copy walks on from where it was,
    // along its own path, whatever the original searches next.
    AStar_Tile copy = search;
    ASSERT_TRUE(search.FindPath({4, 6}, {4, 10}));
    EXPECT_EQ(copy.GetPath(), path);
    for (std::size_t i = 2; i < 4; ++i) {
        EXPECT_FALSE(copy.AtEnd()) << i;
        EXPECT_EQ(copy.NextStep(), path[i + 1]) << i;
        copy.Advance();
    }
    EXPECT_TRUE(copy.AtEnd());
    EXPECT_EQ(copy.NextStep(), path[4]);

    ASSERT_FALSE(search.FindPath({4, 4}, {1, 1}));
    EXPECT_TRUE(search.AtEnd());
    EXPECT_TRUE(search.GetPath().empty());
}

// One search object used for many searches finds what fresh ones find, whatever the
// earlier searches left in its node table.
TEST_F(PathFindingTest, ReusedSearchObjectMatchesFreshOnes) {
    ResetLevel();
    AddScene(Scene().WallRing(6, 6).Block({14, 6}).Block({6, 18}).Beast({16, 16}));
    const struct {
        TileLocation start, goal;
    } searches[] = {
        {{4, 4}, {12, 12}}, {{4, 4}, {8, 8}}, {{20, 22}, {4, 4}}, {{4, 4}, {12, 12}},
        {{10, 16}, {22, 4}}, {{4, 4}, {8, 8}}, {{3, 20}, {20, 3}},
    };
    for (float weight : {0.0f, 6.0f}) {
        AStar_Tile reused(weight);
        for (const auto& s : searches) {
            SCOPED_TRACE(testing::Message() << "weight " << weight << " from " << s.start.x << "," << s.start.y
                                            << " to " << s.goal.x << "," << s.goal.y);
            AStar_Tile fresh(weight);
            const bool found = fresh.FindPath(s.start, s.goal);
            EXPECT_EQ(reused.FindPath(s.start, s.goal), found);
            EXPECT_EQ(reused.GetPath(), fresh.GetPath());
        }
    }
}

struct Edge {
    std::int32_t from, to;
    float cost;
};

// A search over a small graph given by its edges, nodes named by x: the order of
// the edges from a node is the order of its neighbours.
class Graph final : public AStar<TileLocation> {
public:
    Graph(std::vector<Edge> graphEdges, std::vector<float> estimates, float weight)
        : AStar<TileLocation>(weight), edges(std::move(graphEdges)), heuristic(std::move(estimates)) {}

    void GetNeighbours(const TileLocation& location, std::vector<TileLocation>& out) const override {
        for (const Edge& e : edges) {
            if (e.from == location.x) out.push_back({e.to, 0});
        }
    }
    float Heuristic(const TileLocation& location) const override {
        return heuristic.empty() ? 0 : heuristic[static_cast<std::size_t>(location.x)];
    }
    std::int32_t Index(const TileLocation& location) const override { return location.x; }
    float Cost(const TileLocation& from, const TileLocation& to) const override {
        for (const Edge& e : edges) {
            if (e.from == from.x && e.to == to.x) return e.cost;
        }
        return ImpassableCost;
    }

private:
    std::vector<Edge> edges;
    std::vector<float> heuristic;
};

TEST(PathFindingGraph, NodesReachedMoreCheaplyAreUpdated) {
    const struct {
        const char* name;
        std::vector<Edge> edges;
        std::vector<float> heuristic;
        float weight;
        std::int32_t goal;
        std::vector<std::int32_t> path;
    } cases[] = {
        // 3 is expanded first through the dear edge from 2 (1 looks far from the goal),
        // then reached more cheaply through 1: it must be reopened for the goal to be
        // reached the cheaper way.
        {"closed node reached more cheaply is reopened",
         {{0, 1, 1}, {0, 2, 1}, {1, 3, 1}, {2, 3, 5}, {3, 4, 10}},
         {0, 20, 0, 0, 0},
         1,
         4,
         {0, 1, 3, 4}},
        // 1 is still open, and not the last entry of the open set (5 is), when 3 lowers
        // it below 2; unless it moves up, 2 is expanded first and becomes the goal's
        // parent at the same cost.
        {"open node reached more cheaply moves up the open set",
         {{0, 1, 10}, {0, 3, 1}, {0, 2, 3}, {0, 5, 20}, {3, 1, 1}, {1, 4, 5}, {2, 4, 4}},
         {},
         0,
         4,
         {0, 3, 1, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Graph graph(c.edges, c.heuristic, c.weight);
        ASSERT_TRUE(graph.FindPath({0, 0}, {c.goal, 0}));
        Path expected;
        for (std::int32_t node : c.path) expected.push_back({node, 0});
        EXPECT_EQ(graph.GetPath(), expected);
    }
}

}  // namespace
