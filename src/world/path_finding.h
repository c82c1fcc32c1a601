// path_finding.h - A* search over the half-cell grid; one search object per hunter and
// stalker (and one for the hero's walk out of the boss fight), reused across searches.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

struct Monster;

// A cell of the half-cell grid (26 x 28) that path finding works on.
struct TileLocation {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const TileLocation&) const = default;
};

// A cost at or above this means the location cannot be entered.
inline constexpr float ImpassableCost = 1e7f;

// A* over any grid: the subclass supplies neighbours, heuristic, index and cost. The
// search leaves its path inside the object, where the owner walks it with a cursor.
// Copies keep their own path and cursor position.
template <typename Location>
class AStar {
public:
    explicit AStar(float weight = 0) : weight(weight) {}

    // Appends the neighbours of location to out, in the order they are tried.
    virtual void GetNeighbours(const Location& location, std::vector<Location>& out) const = 0;
    // Estimated cost from location to the goal of the current search.
    virtual float Heuristic(const Location& location) const = 0;
    // A number for the location, unique among the locations a search can reach.
    virtual std::int32_t Index(const Location& location) const = 0;
    // True when every search succeeds at once with an empty path.
    virtual bool TrivialPath() const { return false; }
    // The cost of stepping from one location onto the next; ImpassableCost or more
    // when the next cannot be entered.
    virtual float Cost(const Location& /*from*/, const Location& /*to*/) const { return 1; }

    // Searches from start to goal. True when a path was found: GetPath then runs from
    // start to goal and the cursor stands on start. Start equal to goal succeeds with
    // an empty path. On failure the path is empty.
    bool FindPath(const Location& from, const Location& to) { return Search(Virtuals{*this}, from, to); }

    std::vector<Location> GetPath() const { return path; }

    // The location after the cursor; the last location when the cursor is on it; the
    // cursor's own location when the next one cannot be entered now (it became
    // blocked since the search). Not asked of a cursor past the last location; for an
    // empty path it gives the start of the search.
    Location NextStep() const;

    // Moves the cursor one location on, unless it is already past the last.
    void Advance() {
        if (cursor < path.size()) ++cursor;
    }

    // True when the path is empty or the cursor is on its last location.
    bool AtEnd() const { return path.empty() || cursor + 1 == path.size(); }

    // What following the last path depends on, for saving a play state and putting
    // it back: the path, the cursor and the ends of the search.
    const std::vector<Location>& Path() const { return path; }
    std::size_t Cursor() const { return cursor; }
    Location Start() const { return start; }
    Location SearchGoal() const { return goal; }
    // Puts the cursor and the ends back and gives the path to be refilled by the caller.
    std::vector<Location>& RestoreRoute(std::size_t at, const Location& from, const Location& to) {
        cursor = at;
        start = from;
        goal = to;
        return path;
    }

protected:
    const Location& Goal() const { return goal; }

    // FindPath over a grid that answers the questions of the operations above by
    // name (ForEachNeighbour, Heuristic, Index, Cost) with the same answers: a
    // subclass whose answers are cheap passes a grid of its own so that they inline.
    template <typename Grid>
    bool Search(const Grid& grid, const Location& from, const Location& to);
    // Forgets the last search and starts one from start to goal with an empty path.
    void Begin(const Location& from, const Location& to);

private:
    struct Node {
        Location location{};
        std::int32_t g = 0;  // cost from the start, truncated
        std::int32_t h = 0;  // truncated (g + weight x heuristic)
        std::int32_t f = 0;  // truncated (g + h): g counts twice in the priority
        std::uint8_t inOpen = 0;
        std::uint8_t inClosed = 0;
        std::int32_t parent = -1;  // position in the pool; -1 for the start
        std::int32_t index = 0;    // Index (location)
    };

    // The nodes of the current search by location index: an open-addressing table
    // over a pool of records that only grows and is reused from search to search.
    // Nodes are named by their pool position, which stays valid while the pool grows.
    class NodeTable {
    public:
        // Forgets every node at once: entries of older searches carry an older stamp.
        void Clear();
        // The node of a location index in the current search; -1 when there is none.
        std::int32_t Find(std::int32_t index) const;
        // A new node of the current search, neither open nor closed.
        std::int32_t Add(const Location& location, std::int32_t index);
        Node& operator[](std::int32_t node) { return pool[static_cast<std::size_t>(node)]; }

    private:
        struct Slot {
            std::uint32_t stamp = 0;  // the search that filled it; 0 never is one
            std::int32_t index = 0;
            std::int32_t node = 0;
        };
        std::size_t Probe(std::int32_t index) const;
        void Grow();

        std::vector<Node> pool;
        std::size_t used = 0;     // pool records of the current search
        std::vector<Slot> slots;  // a power of two in size, at most half full
        std::uint32_t stamp = 0;
    };

    // The open set: a binary min-heap on f whose push and pop fix the order of ties.
    // Entries carry their node's f so that ordering them does not visit the pool.
    struct OpenEntry {
        std::int32_t f;
        std::int32_t node;
    };
    void PushOpen(std::int32_t node);
    std::int32_t PopOpen();
    void SiftUp(std::size_t position);
    template <typename Grid>
    void Expand(const Grid& grid, std::int32_t current);
    void BuildPath(std::int32_t last);

    // The grid of the virtual operations, for FindPath.
    struct Virtuals {
        AStar& search;
        template <typename Visit>
        void ForEachNeighbour(const Location& location, Visit&& visit) const {
            search.neighbours.clear();
            search.GetNeighbours(location, search.neighbours);
            for (const Location& next : search.neighbours) visit(next);
        }
        float Heuristic(const Location& location) const { return search.Heuristic(location); }
        std::int32_t Index(const Location& location) const { return search.Index(location); }
        float Cost(const Location& from, const Location& to) const { return search.Cost(from, to); }
    };

    NodeTable nodes;
    std::vector<OpenEntry> open;
    std::vector<Location> path;  // start first, goal last
    std::size_t cursor = 0;      // a position in path
    Location start{}, goal{};
    float weight = 0;
    std::vector<Location> neighbours;  // scratch of Virtuals, kept to spare allocations
};

// What the tile cost lets through, set by the owner of a search before every search
// and before following its path (NextStep asks the cost again). The defaults are the
// boss fight's walk out: no searcher, and stalkers block.
struct SearchSettings {
    const Monster* searcher = nullptr;  // never an obstacle to its own search; only compared
    bool stalkersBlock = true;
};

// The cost of entering half cell location on the level being played: ImpassableCost
// on the border ring of cells, over a tile that is not passable or is a chest, heart
// or grate, and within one half cell of a block or of a monster that is not Flying,
// Gone or Dying (except the searcher, and stalkers when they do not block); else 1.
// The hero is never an obstacle.
float TileCost(TileLocation location, const SearchSettings& settings);

inline constexpr std::int32_t HalfCellColumns = 26;
inline constexpr std::int32_t HalfCellRows = 28;

// The level as one search sees it: which half cells can be entered, taken when the
// search begins. Nothing moves while a search runs, so each of its many cost
// questions becomes one look-up instead of a scan of tiles, blocks and monsters.
class TileCostSnapshot {
public:
    // Takes the level as it stands, with these settings.
    void Take(const SearchSettings& settings);
    // TileCost as it was when taken; ImpassableCost off the grid.
    float Cost(TileLocation location) const;
    // Whether a walk from start (enterable or not) through enterable half cells
    // reaches goal.
    bool Connects(TileLocation start, TileLocation goal) const;

private:
    void MarkAround(TileLocation centre);

    std::uint8_t blocked[HalfCellRows][HalfCellColumns] = {};
};

// The search on the level's 26 x 28 half-cell grid.
class AStar_Tile final : public AStar<TileLocation> {
public:
    static constexpr std::int32_t width = HalfCellColumns;
    static constexpr std::int32_t height = HalfCellRows;

    explicit AStar_Tile(float weight = 0) : AStar<TileLocation>(weight) {}

    // The search of AStar, over a snapshot of the level taken first. Owners call
    // this one; the general FindPath gives the same result, only slower.
    bool FindPath(const TileLocation& start, const TileLocation& goal);

    void GetNeighbours(const TileLocation& location, std::vector<TileLocation>& out) const override {
        ForEachNeighbour(location, [&out](TileLocation next) { out.push_back(next); });
    }
    float Heuristic(const TileLocation& location) const override { return Distance(location, Goal()); }
    std::int32_t Index(const TileLocation& location) const override { return width * location.y + location.x; }
    // TileCost of the location entered, with this object's settings.
    float Cost(const TileLocation& from, const TileLocation& to) const override;

    SearchSettings settings;

private:
    // Left, above, right, below: those inside the grid.
    template <typename Visit>
    static void ForEachNeighbour(TileLocation at, Visit&& visit) {
        if (at.x > 0) visit(TileLocation{at.x - 1, at.y});
        if (at.y > 0) visit(TileLocation{at.x, at.y - 1});
        if (at.x < width - 1) visit(TileLocation{at.x + 1, at.y});
        if (at.y < height - 1) visit(TileLocation{at.x, at.y + 1});
    }
    // The Manhattan distance.
    static float Distance(TileLocation a, TileLocation b) {
        return static_cast<float>(std::abs(b.x - a.x) + std::abs(b.y - a.y));
    }

    // The level as the snapshot saw it.
    struct SnapshotGrid {
        const TileCostSnapshot& snapshot;
        TileLocation goal;
        template <typename Visit>
        void ForEachNeighbour(TileLocation at, Visit&& visit) const {
            AStar_Tile::ForEachNeighbour(at, visit);
        }
        float Heuristic(TileLocation location) const { return Distance(location, goal); }
        std::int32_t Index(TileLocation location) const { return width * location.y + location.x; }
        float Cost(TileLocation /*from*/, TileLocation to) const { return snapshot.Cost(to); }
    };

    TileCostSnapshot snapshot;
};

template <typename Location>
void AStar<Location>::NodeTable::Clear() {
    used = 0;
    if (++stamp == 0) {
        std::fill(slots.begin(), slots.end(), Slot{});
        stamp = 1;
    }
}

template <typename Location>
std::size_t AStar<Location>::NodeTable::Probe(std::int32_t index) const {
    const std::size_t mask = slots.size() - 1;
    std::size_t s = static_cast<std::uint32_t>(index) & mask;
    while (slots[s].stamp == stamp && slots[s].index != index) s = (s + 1) & mask;
    return s;
}

template <typename Location>
std::int32_t AStar<Location>::NodeTable::Find(std::int32_t index) const {
    if (slots.empty()) return -1;
    const Slot& slot = slots[Probe(index)];
    return slot.stamp == stamp ? slot.node : -1;
}

template <typename Location>
void AStar<Location>::NodeTable::Grow() {
    std::vector<Slot> old = std::move(slots);
    slots.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    for (const Slot& slot : old) {
        if (slot.stamp == stamp) slots[Probe(slot.index)] = slot;
    }
}

template <typename Location>
std::int32_t AStar<Location>::NodeTable::Add(const Location& location, std::int32_t index) {
    if (2 * (used + 1) > slots.size()) Grow();
    const auto node = static_cast<std::int32_t>(used);
    slots[Probe(index)] = Slot{stamp, index, node};
    if (used == pool.size()) pool.emplace_back();
    pool[used] = Node{};
    pool[used].location = location;
    pool[used].index = index;
    ++used;
    return node;
}

// Moves the element at position up while its parent's f is greater: an equal f never
// displaces a parent.
template <typename Location>
void AStar<Location>::SiftUp(std::size_t position) {
    const OpenEntry moving = open[position];
    while (position > 0) {
        const std::size_t parent = (position - 1) / 2;
        if (open[parent].f <= moving.f) break;
        open[position] = open[parent];
        position = parent;
    }
    open[position] = moving;
}

template <typename Location>
void AStar<Location>::PushOpen(std::int32_t node) {
    open.push_back({nodes[node].f, node});
    SiftUp(open.size() - 1);
}

// Takes the top; the hole it leaves goes down to a leaf, filled each time by the
// child of smaller f (the right one when both are equal); the former last element
// then fills the hole and moves up by the push rule.
template <typename Location>
std::int32_t AStar<Location>::PopOpen() {
    const std::int32_t top = open.front().node;
    const OpenEntry last = open.back();
    open.pop_back();
    const std::size_t size = open.size();
    if (size == 0) return top;
    std::size_t hole = 0;
    for (;;) {
        const std::size_t right = 2 * hole + 2;
        std::size_t child;
        if (right < size) {
            child = open[right].f <= open[right - 1].f ? right : right - 1;
        } else if (right - 1 < size) {
            child = right - 1;
        } else {
            break;
        }
        open[hole] = open[child];
        hole = child;
    }
    open[hole] = last;
    SiftUp(hole);
    return top;
}

template <typename Location>
template <typename Grid>
bool AStar<Location>::Search(const Grid& grid, const Location& from, const Location& to) {
    Begin(from, to);
    if (start == goal || TrivialPath()) return true;

    const std::int32_t first = nodes.Add(start, grid.Index(start));
    nodes[first].h = nodes[first].f = static_cast<std::int32_t>(weight * grid.Heuristic(start));
    nodes[first].inOpen = 1;
    PushOpen(first);
    while (!open.empty()) {
        const std::int32_t current = PopOpen();
        nodes[current].inOpen = 0;
        if (nodes[current].location == goal) {
            BuildPath(current);
            return true;
        }
        Expand(grid, current);
        nodes[current].inClosed = 1;
    }
    return false;
}

template <typename Location>
void AStar<Location>::Begin(const Location& from, const Location& to) {
    path.clear();
    open.clear();
    nodes.Clear();
    cursor = 0;
    start = from;
    goal = to;
}

template <typename Location>
template <typename Grid>
void AStar<Location>::Expand(const Grid& grid, std::int32_t current) {
    const Location here = nodes[current].location;
    const std::int32_t parent = nodes[current].parent;
    const Location cameFrom = parent >= 0 ? nodes[parent].location : Location{};
    const auto g = static_cast<float>(nodes[current].g);
    grid.ForEachNeighbour(here, [&](const Location& next) {
        if (parent >= 0 && cameFrom == next) return;
        const float newG = grid.Cost(here, next) + g;
        if (!(newG < ImpassableCost)) return;
        const std::int32_t index = grid.Index(next);
        std::int32_t node = nodes.Find(index);
        if (node < 0) {
            node = nodes.Add(next, index);
        } else if ((nodes[node].inOpen || nodes[node].inClosed) && !(newG < static_cast<float>(nodes[node].g))) {
            return;
        }
        Node& n = nodes[node];
        n.parent = current;
        n.g = static_cast<std::int32_t>(newG);
        n.h = static_cast<std::int32_t>(newG + weight * grid.Heuristic(next));
        n.f = static_cast<std::int32_t>(newG + static_cast<float>(n.h));
        n.inClosed = 0;
        if (n.inOpen) {
            std::size_t position = 0;
            while (open[position].node != node) ++position;
            open[position].f = n.f;
            SiftUp(position);
        } else {
            // Also a closed node reached more cheaply: it is open again.
            n.inOpen = 1;
            PushOpen(node);
        }
    });
}

template <typename Location>
void AStar<Location>::BuildPath(std::int32_t last) {
    for (std::int32_t node = last; node >= 0; node = nodes[node].parent) path.push_back(nodes[node].location);
    std::reverse(path.begin(), path.end());
    cursor = 0;
}

template <typename Location>
Location AStar<Location>::NextStep() const {
    if (path.empty()) return start;
    if (cursor + 1 >= path.size()) return path.back();
    const Location& next = path[cursor + 1];
    if (Cost(path[cursor], next) >= ImpassableCost) return path[cursor];
    return next;
}
