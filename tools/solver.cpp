// solver.cpp - the best-first search over saved states of play, and replays from a
// level's start.
//
// A state is the play between two frames just after the hero took input on a half-grid
// point (or before the first play frame). A move holds one input - an arrow, shoot, or
// nothing - through the frames up to and including the next one in which the hero
// takes input again (for a wait, the first such frame at least waitSteps frames on; on
// a level with mirror monsters, one in which they too can take a new walk). A walking
// shot holds shoot until that frame and an arrow in it, so that the hero fires without
// stopping. A move's cost is the frames it took, so the search orders states by play
// steps plus a lower bound of the steps still needed (see win_bound.h).
#include "solver.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "content/demo_playback.h"
#include "content/monster_definitions.h"
#include "content/tile_definitions.h"
#include "core/paths.h"
#include "core/random.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "play/hero.h"
#include "play/play_frame.h"
#include "level_start.h"
#include "play/play_state.h"
#include "play_ideas.h"
#include "shell/game_modes.h"
#include "win_bound.h"
#include "world/level.h"
#include "world/level_construction.h"

namespace {

constexpr int UpKey = 200, DownKey = 208, LeftKey = 203, RightKey = 205, ShootKey = 57;
// A move in which the hero takes no input for this long is given up (he is stuck).
constexpr int MoveFrameLimit = 256;

// The walks, a shot (the hero stops where he takes it), a wait, and a walk on with a
// shot: shoot held until the frame in which he takes input, an arrow in that one, so
// that he fires as he turns or goes on without stopping.
enum Move : std::uint8_t {
    MoveUp,
    MoveDown,
    MoveLeft,
    MoveRight,
    MoveShoot,
    MoveWait,
    ShootUp,
    ShootDown,
    ShootLeft,
    ShootRight,
    MoveCount
};

bool WalksOnShooting(Move move) { return move >= ShootUp; }

// The arrow, shoot or nothing a move holds (a walk with a shot: in the frame that takes it).
char TokenOf(Move move) { return "UDLRS.UDLR"[move]; }

ScriptStep StepOf(char token) {
    ScriptStep step;
    switch (token) {
        case 'U': step.key = UpKey; break;
        case 'D': step.key = DownKey; break;
        case 'L': step.key = LeftKey; break;
        case 'R': step.key = RightKey; break;
        case 'S': step.shoot = true; break;
        default: break;
    }
    return step;
}

// No mirror monster is between two half-grid points: each can take a new walk.
bool MirrorsSettled() {
    if (!Level.hasMirror) return true;
    for (const Monster& m : Monsters) {
        if (MonsterDefinitions[static_cast<std::size_t>(m.definition)].kind == Mirror && m.moving && !IsOnHalfGrid(m)) {
            return false;
        }
    }
    return true;
}

// Will the hero take input in the next frame: is he standing on the half grid, or will
// his next move end on it? (Ice speeds him up to 4 from a multiple of 4 on.)
bool InputNextFrame() {
    if (Level.heroDying) return false;
    if (!Level.started || !Hero.moving) return IsOnHalfGrid(Hero);
    const std::int32_t speed = Hero.sliding && Hero.x % 4 == 0 && Hero.y % 4 == 0 ? 4 : Hero.speed;
    std::int32_t x = Hero.x, y = Hero.y;
    switch (Hero.dir) {
        case Down: y += speed; break;
        case Right: x += speed; break;
        case Up: y -= speed; break;
        default: x -= speed; break;
    }
    return x % 16 == 0 && y % 16 == 0;
}

void Hold(const ScriptStep& step) {
    for (int key : {UpKey, DownKey, LeftKey, RightKey}) KeyboardEvent(key, step.key == key);
    KeyboardEvent(ShootKey, step.shoot);
}

// One play frame as zindle-sim runs it.
std::int32_t Frame(const ScriptStep& step) {
    Hold(step);
    AdvanceClock(16);
    return PlayFrame(false);
}

bool WonNow() { return (Play.state == PlayFadeOut && Play.levelWon) || Play.cheering; }

// Builds the level as zindle-sim does and plays its fade-in, holding nothing.
std::string StartLevel(const std::string& mapFile, std::uint32_t seed) {
    if (IsBossMap(mapFile)) return "the boss fight is not searched";
    ClearHeadlessRecords();
    Replaying = false;
    InputRecording = nullptr;
    SeedRandom(seed);
    if (!LoadLevelNamed(mapFile)) return LevelPath + " could not be loaded";
    ResetPlayer();
    ResetPlayFrame();
    for (int frame = 0; Play.state != PlayPlaying; ++frame) {
        if (frame > 1000 || Frame(ScriptStep{}) != PlayGoesOn) return "the level did not finish fading in";
    }
    return {};
}

// ---- States packed for keeping: each word as its difference from the same word of
// the first state, zigzag-coded in 7-bit groups. Most words of a state are unchanged.

void PutVarint(std::vector<std::uint8_t>& out, std::uint32_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

std::uint32_t TakeVarint(const std::uint8_t*& at) {
    std::uint32_t v = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = *at++;
        v |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80)) return v;
    }
}

std::uint32_t ZigZag(std::int32_t v) {
    return (static_cast<std::uint32_t>(v) << 1) ^ static_cast<std::uint32_t>(v >> 31);
}
std::int32_t UnZigZag(std::uint32_t v) { return static_cast<std::int32_t>((v >> 1) ^ (~(v & 1) + 1)); }

struct Packer {
    std::vector<std::int32_t> base;
    std::vector<std::uint8_t> scratch;

    std::unique_ptr<std::uint8_t[]> Pack(const std::vector<std::int32_t>& words, std::size_t& size) {
        scratch.clear();
        PutVarint(scratch, static_cast<std::uint32_t>(words.size()));
        for (std::size_t i = 0; i < words.size(); ++i) {
            const std::int32_t reference = i < base.size() ? base[i] : 0;
            PutVarint(scratch, ZigZag(static_cast<std::int32_t>(static_cast<std::uint32_t>(words[i]) -
                                                                 static_cast<std::uint32_t>(reference))));
        }
        size = scratch.size();
        auto bytes = std::make_unique<std::uint8_t[]>(size);
        std::memcpy(bytes.get(), scratch.data(), size);
        return bytes;
    }

    void Unpack(const std::uint8_t* bytes, std::vector<std::int32_t>& words) const {
        const std::uint8_t* at = bytes;
        words.resize(TakeVarint(at));
        for (std::size_t i = 0; i < words.size(); ++i) {
            const std::int32_t reference = i < base.size() ? base[i] : 0;
            words[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(UnZigZag(TakeVarint(at))) +
                                                 static_cast<std::uint32_t>(reference));
        }
    }
};

// ---- The key states are told apart by.

struct KeyHash {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    void Add(std::int64_t v) {
        h ^= static_cast<std::uint64_t>(v) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9ull;
    }
    std::uint64_t Done() const {
        std::uint64_t x = h ^ (h >> 31);
        x *= 0x94D049BB133111EBull;
        return (x ^ (x >> 29)) | 1;  // never 0, the table's empty mark
    }
};

// The hash of everything the rest of play depends on. Left out, since no rule reads
// them: the frame counter, the hero's walk cycle and walk request (they only choose
// his picture), the dirty marks, the clock; where to each object came from in its
// last move, unless a gazer or a pusher, which see along lines drawn through it, is
// there; the facing of a hero who stands with nothing to shoot, no power-up and no
// raft; and the state timer of an active monster that neither hunts nor stalks
// (timers of other states count, a stalker's only as it waits, and a sleeping
// hunter's only as it will be when it wakes).
// Also left out: the random generator. It decides only when a hunter plans early and
// when a blocked stalker waits; states that differ in it alone are taken as one. That
// may miss a win but never reports a false one: every move is played from the exact
// state it starts from, and the win is replayed from the level's start afterwards.
// A hunter asleep that has never hunted, or has finished its hunt, plans at once when
// it wakes and keeps only its timer modulo 32 from then on: how long it slept counts
// no further.
bool SleepsUnhunted(const Monster& m) {
    const MonsterDefinition& d = MonsterDefinitions[static_cast<std::size_t>(m.definition)];
    return Level.phase != ChestOpen && !d.awake && m.stuck == 0 && m.pathFinder.AtEnd();
}

class StateKey {
public:
    explicit StateKey(std::int32_t timerGrain) : timerGrain(std::max(1, timerGrain)) {}

    void Take() {
        std::memcpy(base, Level.tiles, sizeof base);
        lookers = false;
        for (const Monster& m : Monsters) {
            const MonsterDefinition& d = MonsterDefinitions[static_cast<std::size_t>(m.definition)];
            lookers = lookers || d.kind == Pusher || d.attack == 2;
        }
    }

    std::uint64_t Now() const {
        KeyHash k;
        const bool facingCounts = Hero.moving || Hero.shots > 0 || Hero.powerUpReady || WaterUnder(Hero) != 0;
        AddObject(k, Hero, facingCounts);
        k.Add(Hero.powerUpReady);
        k.Add(Hero.shots);
        AddShot(k, Hero.shot);
        k.Add(Controls.shootPressed + 2 * Controls.shootLatch);
        for (std::int64_t v : {static_cast<std::int32_t>(Level.started), Level.heartsTaken, Level.phase,
                               static_cast<std::int32_t>(Level.phaseChanged), Level.buttonsPressed,
                               static_cast<std::int32_t>(WorldFrozen)}) {
            k.Add(v);
        }
        const std::int32_t* now = &Level.tiles[0][0][0];
        const std::int32_t* built = &base[0][0][0];
        for (std::int32_t cell = 0; cell < Layers * Columns * Rows; ++cell) {
            if (now[cell] != built[cell]) {
                k.Add(cell);
                k.Add(now[cell]);
            }
        }
        for (const PushableObject& block : Level.blocks) AddObject(k, block, true);
        for (const Monster& m : Monsters) {
            AddObject(k, m, true);
            const std::int32_t kind = MonsterDefinitions[static_cast<std::size_t>(m.definition)].kind;
            std::int32_t timer = m.stateTimer;
            if (m.state == Active && Level.phase != ChestTaken) {
                timer = kind == Hunter ? (SleepsUnhunted(m) ? timer % 32 : timer) : kind == Stalker ? timer % 10 : 0;
            } else if (m.state == Frozen || m.state == Thawing || m.state == Gone) {
                timer /= timerGrain;
            }
            for (std::int64_t v : {m.state, timer, m.driftDir, m.stuck}) k.Add(v);
            AddShot(k, m.shot);
            if (kind != Hunter && kind != Stalker) continue;
            const std::vector<TileLocation>& path = m.pathFinder.Path();
            k.Add(static_cast<std::int64_t>(path.size()) * 1000 + static_cast<std::int64_t>(m.pathFinder.Cursor()));
            k.Add(m.pathFinder.Start().x * 64 + m.pathFinder.Start().y);
            for (const TileLocation& l : path) k.Add(l.x * 64 + l.y);
            k.Add(static_cast<std::int64_t>(m.trail.size()));
            for (const TileLocation& l : m.trail) k.Add(l.x * 64 + l.y);
        }
        return k.Done();
    }

private:
    void AddObject(KeyHash& k, const Object& o, bool facing) const {
        for (std::int64_t v : {o.x, o.y, o.speed}) k.Add(v);
        if (lookers) {
            k.Add(o.prevX);
            k.Add(o.prevY);
        }
        k.Add(facing ? o.dir : -1);
        k.Add(o.sliding * 2 + o.moving);
    }

    // A shot that may be fired has no position or timer that matters.
    void AddShot(KeyHash& k, const Projectile& shot) const {
        k.Add(shot.state * 2 + shot.moving);
        if (shot.state == Idle) return;
        AddObject(k, shot, true);
        k.Add(shot.counter);
    }

    std::int32_t base[Layers][Columns][Rows] = {};  // the cells as built
    bool lookers = false;
    std::int32_t timerGrain;
};

// ---- The search.

struct Node {
    std::uint64_t key;
    std::int32_t parent;
    std::int32_t steps;         // play frames from the start
    std::uint16_t frames;       // of the move that led here
    std::uint16_t shootFrames;  // of those, the first ones with shoot held (a walk with a shot)
    Move move;
};

// A move as played: its kind, its frames and how many of them held shoot first.
struct Played {
    Move move;
    int frames;
    int shootFrames;
};

struct OpenEntry {
    double priority;     // steps so far plus the weighted bound
    std::int32_t least;  // steps so far plus the bound: no win through it is shorter
    std::int32_t steps;
    std::int32_t node;
    bool operator<(const OpenEntry& other) const {
        // A max-heap: the lowest priority on top, and of equal ones the deepest.
        if (priority != other.priority) return priority > other.priority;
        return steps < other.steps;
    }
};

// Keys seen, with the fewest steps each was reached in: open addressing over a table
// that doubles when half full.
class SeenTable {
public:
    // True when the key is new or now reached in fewer steps (which it records).
    bool Improve(std::uint64_t key, std::int32_t steps) {
        if (2 * (used + 1) > slots.size()) Grow();
        Slot& slot = slots[Find(key)];
        if (slot.key == key) {
            if (slot.steps <= steps) return false;
            slot.steps = steps;
            return true;
        }
        slot = Slot{key, steps};
        ++used;
        return true;
    }
    // The fewest steps a key was reached in.
    std::int32_t Steps(std::uint64_t key) const { return slots[Find(key)].steps; }
    std::size_t Bytes() const { return slots.capacity() * sizeof(Slot); }

private:
    struct Slot {
        std::uint64_t key = 0;
        std::int32_t steps = 0;
    };
    std::size_t Find(std::uint64_t key) const {
        const std::size_t mask = slots.size() - 1;
        std::size_t at = static_cast<std::size_t>(key) & mask;
        while (slots[at].key != 0 && slots[at].key != key) at = (at + 1) & mask;
        return at;
    }
    void Grow() {
        std::vector<Slot> old = std::move(slots);
        slots.assign(old.empty() ? 1u << 16 : old.size() * 2, Slot{});
        for (const Slot& s : old) {
            if (s.key != 0) slots[Find(s.key)] = s;
        }
    }
    std::vector<Slot> slots;
    std::size_t used = 0;
};

class Search {
public:
    Search(const SolveOptions& options, SolveResult& result)
        : options(options), result(result), key(options.timerGrain) {}

    // The level is built and faded in.
    bool Begin() {
        saved.TakeBase();
        key.Take();
        for (std::int32_t layer = 0; layer < Layers; ++layer) {
            for (std::int32_t c = 0; c < Columns; ++c) {
                for (std::int32_t r = 0; r < Rows; ++r) {
                    const TileDefinition* tile = TileAt(layer, c, r);
                    if (tile != nullptr && tile->kind == Heart && Level.heartShots[c][r] > 0) {
                        shotHearts.push_back((layer * Columns + c) * Rows + r);
                    }
                }
            }
        }
        bound.Take();
        if (!watch.Begin(MonsterKindNames())) {
            result.error = "the level holds monsters of more kinds than ideas are kept for";
            return false;
        }
        for (const std::string& pattern : options.forbid) {
            std::string error;
            if (!watch.Match(pattern, forbidden, error)) {
                result.error = error;
                return false;
            }
        }
        return true;
    }

    // Weighted best-first search that goes on after its first win: states that cannot
    // beat the best win so far are dropped, and once none is left that could, the best
    // win is the shortest there is.
    void Run() {
        const auto started = std::chrono::steady_clock::now();
        std::vector<std::int32_t> words;
        saved.Save(words);
        packer.base = words;
        Keep(-1, Played{MoveWait, 0, 0}, key.Now(), words);
        bool stopped = false;
        while (!open.empty() && !stopped) {
            const OpenEntry top = open.front();
            std::pop_heap(open.begin(), open.end());
            open.pop_back();
            const std::int32_t node = top.node;
            const bool beaten = bestNode >= 0 && top.least >= bestSteps;
            if (beaten && options.weight <= 1) break;  // in order of least: so is every other state
            // Reached again in fewer steps since it was kept: that state is tried instead.
            const bool later = seen.Steps(nodes[static_cast<std::size_t>(node)].key) < top.steps;
            if (!later && !beaten) packer.Unpack(states[static_cast<std::size_t>(node)].get(), words);
            Drop(node);
            if (later || beaten) continue;
            ++result.expanded;
            for (int m = 0; m < MoveCount && !stopped; ++m) {
                if (!saved.Restore(words.data(), words.size())) {
                    result.error = "a saved state did not fit the level";
                    return;
                }
                const Move move = static_cast<Move>(m);
                const bool shoots = move == MoveShoot || WalksOnShooting(move);
                // A held shoot fires only once; one that cannot fire or give the power-up is no move.
                if (shoots && (Controls.shootLatch || !ShotPossible())) continue;
                // Standing, he takes input at once: that is a shot and then a walk.
                if (WalksOnShooting(move) && (!options.walkingShots || InputNextFrame())) continue;
                Expand(node, move, top.steps);
                if (result.generated % 256 == 0) stopped = OutOfBudget(started);
            }
        }
        if (!stopped) result.stopped = "done";
        result.complete = !stopped;
        result.peakBytes = std::max(result.peakBytes, Bytes());
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }

    // The moves of the best win, first to last.
    std::vector<Played> BestMoves() const {
        std::vector<Played> moves;
        if (bestNode < 0) return moves;
        moves.push_back(best);
        for (std::int32_t n = bestNode; n > 0; n = nodes[static_cast<std::size_t>(n)].parent) {
            const Node& node = nodes[static_cast<std::size_t>(n)];
            moves.push_back({node.move, node.frames, node.shootFrames});
        }
        std::reverse(moves.begin(), moves.end());
        return moves;
    }

private:
    // Whether a shot can still come from the held shoot key: shots in hand, the
    // power-up, or a heart left that gives either.
    bool ShotPossible() const {
        if (Hero.shots > 0 || Hero.powerUpReady) return true;
        if (Level.powerUpKind != 2 && Level.heartsTaken < Level.powerUpHearts) return true;
        const std::int32_t* tiles = &Level.tiles[0][0][0];
        for (std::int32_t cell : shotHearts) {
            if (tiles[cell] >= 0) return true;
        }
        return false;
    }

    void Expand(std::int32_t parent, Move move, std::int32_t steps) {
        const ScriptStep held = StepOf(TokenOf(move));
        ScriptStep step = WalksOnShooting(move) ? StepOf('S') : held;
        int shootFrames = 0;
        int inputs = 0;
        IdeaSet used;
        watch.Start();
        ++result.generated;
        for (int frame = 1; frame <= MoveFrameLimit; ++frame) {
            if (WalksOnShooting(move) && step.shoot && InputNextFrame()) step = held;
            if (step.shoot && WalksOnShooting(move)) ++shootFrames;
            watch.Before();
            const std::int32_t outcome = Frame(step);
            watch.After(used);
            if ((used & forbidden).any()) return;
            const std::int32_t total = steps + frame;
            if (WonNow()) {
                if ((bestNode < 0 || total < bestSteps) && (options.maxSteps <= 0 || total <= options.maxSteps)) {
                    bestNode = parent;
                    best = Played{move, frame, shootFrames};
                    bestSteps = total;
                }
                return;
            }
            if (outcome != PlayGoesOn || Level.heroDying) return;
            // The hero takes input whenever a frame leaves him on the half grid. Mirror
            // monsters take it on theirs: a move goes on while one is between two, unless
            // they keep out of step with the hero.
            if (!IsOnHalfGrid(Hero) || (move == MoveWait && frame < options.waitSteps)) continue;
            if (++inputs < 3 && !MirrorsSettled()) continue;
            // A shot that did nothing is a wait, or a walk.
            if ((move == MoveShoot || WalksOnShooting(move)) && !used[ShootIdea] && !used[BridgeIdea] &&
                !used[HammerIdea]) {
                return;
            }
            if (bestNode >= 0 && total >= bestSteps) return;
            const std::uint64_t stateKey = key.Now();
            if (!seen.Improve(stateKey, total)) return;
            saved.Save(scratch);
            Keep(parent, Played{move, frame, shootFrames}, stateKey, scratch);
            return;
        }
    }

    void Keep(std::int32_t parent, const Played& played, std::uint64_t stateKey, const std::vector<std::int32_t>& words) {
        const std::int32_t steps = parent < 0 ? 0 : nodes[static_cast<std::size_t>(parent)].steps + played.frames;
        const std::int32_t still = bound.Steps();
        if (options.maxSteps > 0 && steps + still > options.maxSteps) return;
        if (bestNode >= 0 && steps + still >= bestSteps) return;
        if (parent < 0) seen.Improve(stateKey, 0);
        const auto node = static_cast<std::int32_t>(nodes.size());
        nodes.push_back(Node{stateKey, parent, steps, static_cast<std::uint16_t>(played.frames),
                             static_cast<std::uint16_t>(played.shootFrames), played.move});
        std::size_t size = 0;
        states.push_back(packer.Pack(words, size));
        stateBytes += size + StateOverhead;
        open.push_back(OpenEntry{steps + options.weight * still, steps + still, steps, node});
        std::push_heap(open.begin(), open.end());
    }

    void Drop(std::int32_t node) {
        auto& state = states[static_cast<std::size_t>(node)];
        stateBytes -= std::min(stateBytes, PackedSize(state.get()) + StateOverhead);
        state.reset();
    }

    static std::size_t PackedSize(const std::uint8_t* bytes) {
        const std::uint8_t* at = bytes;
        const std::uint32_t count = TakeVarint(at);
        for (std::uint32_t i = 0; i < count; ++i) TakeVarint(at);
        return static_cast<std::size_t>(at - bytes);
    }

    std::size_t Bytes() const {
        return stateBytes + nodes.capacity() * sizeof(Node) + states.capacity() * sizeof(states[0]) +
               open.capacity() * sizeof(OpenEntry) + seen.Bytes();
    }

    bool OutOfBudget(std::chrono::steady_clock::time_point started) {
        const std::size_t bytes = Bytes();
        result.peakBytes = std::max(result.peakBytes, bytes);
        if (result.generated >= options.maxNodes) {
            result.stopped = "nodes";
        } else if (bytes > options.maxMegabytes * 1024 * 1024) {
            result.stopped = "memory";
        } else if (options.maxSeconds > 0 &&
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() >
                       options.maxSeconds) {
            result.stopped = "time";
        }
        return !result.stopped.empty();
    }

    // What the allocator adds to each kept state.
    static constexpr std::size_t StateOverhead = 16;

    const SolveOptions& options;
    SolveResult& result;
    SavedPlay saved;
    StateKey key;
    WinBound bound;
    IdeaWatch watch;
    IdeaSet forbidden;
    Packer packer;
    std::vector<Node> nodes;
    std::vector<std::unique_ptr<std::uint8_t[]>> states;  // null once tried
    std::size_t stateBytes = 0;
    std::vector<OpenEntry> open;
    SeenTable seen;
    std::vector<std::int32_t> scratch;
    std::vector<std::int32_t> shotHearts;  // cells (layer, column, row) of hearts with shots
    std::int32_t bestNode = -1;
    Played best{MoveWait, 0, 0};
    std::int32_t bestSteps = 0;
};

// The moves as a script of zindle-sim: its first step is spent in the fade-in, and the
// input of the frame that wins is never read (he moves before he takes input), so
// the script holds as many steps as the win's play frames.
std::string ScriptOf(const std::vector<Played>& moves) {
    std::string held;
    for (const Played& p : moves) {
        held.append(static_cast<std::size_t>(p.shootFrames), 'S');
        held.append(static_cast<std::size_t>(p.frames - p.shootFrames), TokenOf(p.move));
    }
    if (held.empty()) return {};
    held.pop_back();
    held.insert(held.begin(), held.empty() ? '.' : held.front());
    std::string text;
    for (std::size_t i = 0; i < held.size();) {
        std::size_t j = i;
        while (j < held.size() && held[j] == held[i]) ++j;
        if (!text.empty()) text += ' ';
        text += held[i];
        if (j - i != 1) text += std::to_string(j - i);
        i = j;
    }
    return text;
}

}  // namespace

std::vector<std::string> MonsterKindNames() {
    const std::vector<std::string> files = ListFiles(FullPath("monsters"), ".mon");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < MonsterDefinitions.size(); ++i) {
        if (files.size() == MonsterDefinitions.size()) {
            names.push_back(files[i].substr(0, files[i].size() - 4));
        } else {
            names.push_back("kind" + std::to_string(MonsterDefinitions[i].id));
        }
    }
    return names;
}

ReplayResult ReplayScript(const std::string& mapFile, const std::vector<ScriptStep>& script, std::uint32_t seed) {
    ReplayResult replay;
    BlendingOff = true;
    replay.error = StartLevel(mapFile, seed);
    if (!replay.error.empty()) return replay;
    IdeaWatch watch;
    if (!watch.Begin(MonsterKindNames())) {
        replay.error = "the level holds monsters of more kinds than ideas are kept for";
        return replay;
    }
    IdeaSet used;
    // zindle-sim's run: step 0 was held through the fade-in; each play frame takes the
    // next step, and one frame with nothing held follows the script's end.
    for (std::size_t run = 1; run <= script.size(); ++run) {
        watch.Before();
        const std::int32_t outcome = Frame(run < script.size() ? script[run] : ScriptStep{});
        watch.After(used);
        if (WonNow() || outcome == PlayWon) {
            replay.won = true;
            replay.steps = static_cast<long>(run);
            break;
        }
        if (outcome != PlayGoesOn) break;
    }
    replay.ideas = watch.Names(used);
    return replay;
}

SolveResult SolveLevel(const std::string& mapFile, const SolveOptions& options) {
    SolveResult result;
    result.map = mapFile;
    result.forbidden = options.forbid;
    BlendingOff = true;
    result.error = StartLevel(mapFile, options.seed);
    if (!result.error.empty()) return result;
    Search search(options, result);
    if (!search.Begin()) return result;
    search.Run();
    if (!result.error.empty()) return result;
    const std::vector<Played> moves = search.BestMoves();
    if (moves.empty()) return result;
    result.won = true;
    result.script = ScriptOf(moves);
    std::vector<ScriptStep> steps;
    std::string error;
    ParseScript(result.script, steps, error);
    result.steps = static_cast<long>(steps.size());
    const ReplayResult replay = ReplayScript(mapFile, steps, options.seed);
    result.verified = replay.won && replay.steps == result.steps;
    result.ideas = replay.ideas;
    for (int i = 1; i <= options.checkSeeds; ++i) {
        ++result.seedsTried;
        if (ReplayScript(mapFile, steps, options.seed + static_cast<std::uint32_t>(i)).won) ++result.seedsWon;
    }
    return result;
}
