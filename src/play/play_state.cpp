// play_state.cpp - saving and restoring the state of play, field by field. One visit
// of the fields serves both ways, so that what is saved is exactly what is restored.
#include "play/play_state.h"

#include <cstring>
#include <type_traits>

#include "core/random.h"
#include "platform/clock.h"
#include "play/hero.h"
#include "play/play_frame.h"

namespace {

// Turns the live state of play into a row of 32-bit words and back. Save and Restore go through
// the same order: monster and block counts, the fields of fixed size, random generator and clock,
// the play frame's bytes, dirty bits, changed cells, and last each monster's route and trail. The
// fixed fields pass through shared visit functions, with a Writer or a Reader as the visitor; the
// other parts are written out in both methods and must be changed in both together. TakeBase has
// to run first, since cells are stored as differences from its copy.
static_assert(std::is_trivially_copyable_v<PlayFrameState>, "the play frame's state is saved as bytes");
// Rounded up to whole words: 101 bytes would take 26.
constexpr std::size_t PlayWords = (sizeof(PlayFrameState) + 3) / 4;
constexpr std::size_t DirtyWords = (Rows * Columns + 31) / 32;

// Every value takes a whole word, whatever its size. The parameters are non-const references, as
// in Reader, so a field of another type fails to compile instead of being converted unnoticed.
struct Writer {
    std::vector<std::int32_t>& words;
    void operator()(std::int32_t& v) const { words.push_back(v); }
    void operator()(std::uint8_t& v) const { words.push_back(v); }
    void operator()(bool& v) const { words.push_back(v ? 1 : 0); }
};

// Past the end it hands out zeros and clears ok, which is never set again. Callers can therefore
// take several values and test ok once afterwards.
struct Reader {
    const std::int32_t* at;
    const std::int32_t* end;
    bool ok = true;
    std::int32_t Take() {
        if (at == end) {
            ok = false;
            return 0;
        }
        return *at++;
    }
    void operator()(std::int32_t& v) { v = Take(); }
    void operator()(std::uint8_t& v) { v = static_cast<std::uint8_t>(Take()); }
    void operator()(bool& v) { v = Take() != 0; }
};

// The order of these lines is the order of the words. A field added here is saved and restored for
// the hero, blocks, monsters and shots alike.
template <typename Visit>
void VisitObject(Object& o, Visit& v) {
    v(o.x);
    v(o.y);
    v(o.prevX);
    v(o.prevY);
    v(o.speed);
    v(o.role);
    v(o.sliding);
    v(o.moving);
    v(o.dir);
}

template <typename Visit>
void VisitShot(Projectile& shot, Visit& v) {
    VisitObject(shot, v);
    v(shot.counter);
    v(shot.state);
    v(shot.blockerKind);
}

// Every field of fixed size, the same for every state of one level.
template <typename Visit>
void VisitFixed(Visit& v) {
    v(Level.started);
    v(Level.heartsTaken);
    v(Level.heartCount);
    v(Level.phaseChanged);
    v(Level.buttonCount);
    v(Level.buttonsPressed);
    v(Level.heroDying);
    v(Level.phase);
    v(LevelFrame);
    v(WorldFrozen);
    v(InputLock);
    v(Controls.shootPressed);
    v(Controls.shootLatch);
    v(Controls.walkRequested);
    VisitObject(Hero, v);
    v(Hero.powerUpReady);
    v(Hero.shots);
    v(Hero.animCounter);
    VisitShot(Hero.shot, v);
    // The number of words depends on how many blocks and monsters there are, which is why Restore
    // compares both counts before it visits anything.
    for (PushableObject& block : Level.blocks) VisitObject(block, v);
    for (Monster& m : Monsters) {
        VisitObject(m, v);
        v(m.homeX);
        v(m.homeY);
        v(m.homeDir);
        v(m.stateTimer);
        v(m.driftDir);
        v(m.stuck);
        v(m.state);
        v(m.patrolAxis);
        VisitShot(m.shot, v);
    }
}

// The count, then x and y of each: (1, 2) and (3, 4) become 2, 1, 2, 3, 4.
void PutLocations(std::vector<std::int32_t>& words, const std::vector<TileLocation>& locations) {
    words.push_back(static_cast<std::int32_t>(locations.size()));
    for (const TileLocation& l : locations) {
        words.push_back(l.x);
        words.push_back(l.y);
    }
}

bool TakeLocations(Reader& r, std::vector<TileLocation>& locations) {
    const std::int32_t count = r.Take();
    // Checked before the resize, so that a wrong count cannot ask for a huge list.
    if (count < 0 || r.end - r.at < 2 * static_cast<std::ptrdiff_t>(count)) return false;
    locations.resize(static_cast<std::size_t>(count));
    for (TileLocation& l : locations) {
        l.x = r.Take();
        l.y = r.Take();
    }
    return r.ok;
}

}  // namespace

void SavedPlay::TakeBase() {
    std::memcpy(baseTiles, Level.tiles, sizeof baseTiles);
    monsterCount = Monsters.size();
    blockCount = Level.blocks.size();
}

void SavedPlay::Save(std::vector<std::int32_t>& words) const {
    words.clear();
    words.push_back(static_cast<std::int32_t>(Monsters.size()));
    words.push_back(static_cast<std::int32_t>(Level.blocks.size()));
    Writer writer{words};
    VisitFixed(writer);
    words.push_back(static_cast<std::int32_t>(RandomState()));
    words.push_back(static_cast<std::int32_t>(ClockMs()));
    std::int32_t play[PlayWords] = {};
    // Copied through a zeroed array of words, as the size of the struct need not be a multiple of
    // 4.
    std::memcpy(play, &Play, sizeof Play);
    words.insert(words.end(), play, play + PlayWords);
    std::uint32_t dirty[DirtyWords] = {};
    for (std::size_t cell = 0; cell < Rows * Columns; ++cell) {
        // One bit per cell, counted row by row: cell 37 is bit 5 of word 1.
        if (Level.dirty[cell / Columns][cell % Columns]) dirty[cell / 32] |= 1u << (cell % 32);
    }
    for (std::uint32_t bits : dirty) words.push_back(static_cast<std::int32_t>(bits));

    // The cells that differ from the base, as (cell number, tile) pairs after their count.
    const std::size_t countAt = words.size();
    words.push_back(0);
    const std::int32_t* base = &baseTiles[0][0][0];
    const std::int32_t* now = &Level.tiles[0][0][0];
    for (std::size_t cell = 0; cell < Layers * Columns * Rows; ++cell) {
        if (base[cell] == now[cell]) continue;
        words.push_back(static_cast<std::int32_t>(cell));
        words.push_back(now[cell]);
        ++words[countAt];
    }
    for (const Monster& m : Monsters) {
        PutLocations(words, m.pathFinder.Path());
        // The cursor keeps how far along the route the monster is.
        words.push_back(static_cast<std::int32_t>(m.pathFinder.Cursor()));
        for (const TileLocation& end : {m.pathFinder.Start(), m.pathFinder.SearchGoal()}) {
            words.push_back(end.x);
            words.push_back(end.y);
        }
        PutLocations(words, m.trail);
    }
}

bool SavedPlay::Restore(const std::int32_t* words, std::size_t count) const {
    Reader r{words, words + count};
    if (static_cast<std::size_t>(r.Take()) != monsterCount || static_cast<std::size_t>(r.Take()) != blockCount ||
        Monsters.size() != monsterCount || Level.blocks.size() != blockCount || !r.ok) {
        return false;
    }
    // From here on live state is overwritten, so a later false leaves a mixture of old and new.
    VisitFixed(r);
    SeedRandom(static_cast<std::uint32_t>(r.Take()));
    // The clock goes back together with the stopwatches inside Play, which come back as bytes just
    // below.
    SetClock(static_cast<std::uint32_t>(r.Take()));
    std::int32_t play[PlayWords] = {};
    for (std::int32_t& word : play) word = r.Take();
    // Tested before the copy, so that Play is not filled from words that ran out.
    if (!r.ok) return false;
    std::memcpy(&Play, play, sizeof Play);
    for (std::size_t i = 0; i < DirtyWords; ++i) {
        const auto bits = static_cast<std::uint32_t>(r.Take());
        // The second limit is for the last word, which may have more bits than there are cells
        // left.
        for (std::size_t cell = 32 * i; cell < 32 * (i + 1) && cell < Rows * Columns; ++cell) {
            Level.dirty[cell / Columns][cell % Columns] = (bits >> (cell % 32)) & 1;
        }
    }

    // Back to the base first: a cell changed since the save but not listed in it must return to
    // its built tile.
    std::memcpy(Level.tiles, baseTiles, sizeof baseTiles);
    std::int32_t* now = &Level.tiles[0][0][0];
    const std::int32_t changed = r.Take();
    if (changed < 0 || !r.ok) return false;
    for (std::int32_t i = 0; i < changed; ++i) {
        const std::int32_t cell = r.Take();
        const std::int32_t tile = r.Take();
        if (cell < 0 || cell >= Layers * Columns * Rows || !r.ok) return false;
        now[cell] = tile;
    }
    for (Monster& m : Monsters) {
        // Kept between calls so that its memory is reused over many restores.
        thread_local std::vector<TileLocation> path;
        if (!TakeLocations(r, path)) return false;
        const auto cursor = static_cast<std::size_t>(r.Take());
        // The braces matter: they fix the order of the two calls, x before y, which parentheses
        // would not.
        const TileLocation start{r.Take(), r.Take()};
        const TileLocation goal{r.Take(), r.Take()};
        // A cursor equal to the size is allowed and stands at the end of the route. A negative one
        // becomes huge in the cast and is refused.
        if (!r.ok || cursor > path.size()) return false;
        std::vector<TileLocation>& route = m.pathFinder.RestoreRoute(cursor, start, goal);
        route.assign(path.begin(), path.end());
        if (!TakeLocations(r, m.trail)) return false;
    }
    // Words left over mean a state of another shape, so they count as a failure too.
    return r.ok && r.at == r.end;
}
