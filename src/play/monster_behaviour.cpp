// monster_behaviour.cpp - the monster's step: state timers, frozen drift, line of
// sight, and the decisions of pushers, patrols, spitters, gazers, stalkers and
// hunters, with the path step and wandering.
#include "play/monster_behaviour.h"

#include "content/monster_definitions.h"
#include "content/tile_definitions.h"
#include "core/random.h"
#include "core/run_state.h"
#include "platform/sound.h"
#include "play/tile_rules.h"
#include "world/level.h"
#include "world/path_finding.h"

bool BossBlink = false;

namespace {

const MonsterDefinition& DefinitionOf(const Monster& m) {
    return MonsterDefinitions[static_cast<std::size_t>(m.definition)];
}

bool OutOfPlay(const Monster& m) { return m.state == Flying || m.state == Gone || m.state == Dying; }

TileLocation HalfCellOf(const Object& o) { return {o.x / 16, o.y / 16}; }

// Sleeping kinds wake when the chest opens.
bool IsAwake(const Monster& m) { return Level.phase == ChestOpen || DefinitionOf(m).awake; }

void Shift(Object& o, std::int32_t dir, std::int32_t pixels) {
    switch (dir) {
        case Down: o.y += pixels; break;
        case Right: o.x += pixels; break;
        case Up: o.y -= pixels; break;
        case Left: o.x -= pixels; break;
        default: break;
    }
}

void Fire(Monster& m, std::int32_t dir) {
    m.shot.x = m.x;
    m.shot.y = m.y;
    m.shot.StartMoving(dir);
    m.shot.state = InFlight;
}

// Hunters plan around every other monster; stalkers walk through each other.
void SetSearch(Monster& m, bool stalkersBlock) {
    m.pathFinder.settings.searcher = &m;
    m.pathFinder.settings.stalkersBlock = stalkersBlock;
}

// One step along the path finder's path, toward the half cell after its cursor.
void PathStep(Monster& m) {
    const TileLocation next = m.pathFinder.NextStep();
    const std::int32_t nx = next.x * 16, ny = next.y * 16;
    std::int32_t d = -1;
    if (nx > m.x) {
        d = Right;
    } else if (ny > m.y) {
        d = Down;
    } else if (nx < m.x) {
        d = Left;
    } else if (ny < m.y) {
        d = Up;
    }
    if (d < 0) {
        // The next half cell is blocked now: the path finder stays put.
        m.stuck = 1;
    } else if (m.CanMove(d)) {
        m.StartMoving(d);
    } else {
        m.stuck = 1;
    }
    m.pathFinder.Advance();
}

// A pusher never turns: it pushes what stands right ahead, or walks on toward what
// it sees ahead. True when it moved (or pushed) toward the target.
bool PushOrApproach(Monster& m, Object& target) {
    const std::int32_t d = m.dir;
    if (IsAdjacentAhead(target, m, d)) {
        // Close any gap, so that a push moves both by the same half cell.
        switch (d) {
            case Up: if (m.y - target.y < 32) m.y = target.y + 32; break;
            case Down: if (target.y - m.y < 32) m.y = target.y - 32; break;
            case Left: if (m.x - target.x < 32) m.x = target.x + 32; break;
            case Right: if (target.x - m.x < 32) m.x = target.x - 32; break;
            default: break;
        }
        if (!target.CanMove(d)) return false;
        target.StartMoving(d);
        m.StartMoving(d);
        return true;
    }
    if (!m.CanSee(target, d) || !m.CanMove(d)) return false;
    m.StartMoving(d);
    return true;
}

void PatrolStep(Monster& m) {
    const bool atPoint = (m.patrolAxis == 0 && m.x % 16 == 0) || (m.patrolAxis == 1 && m.y % 16 == 0);
    if (!atPoint) return;
    if (m.CanMove(m.dir)) {
        m.StartMoving(m.dir);
    } else if (m.CanMove(Opposite(m.dir))) {
        m.StartMoving(Opposite(m.dir));
    } else {
        m.moving = 0;
    }
}

void Stalk(Monster& m, Object& target) {
    if (IsOnHalfGrid(target) && target.moving && WaterUnder(target) == 0) {
        // The trail keeps its length: the stalker stays as far behind as it started.
        m.trail.push_back(HalfCellOf(target));
        m.trail.erase(m.trail.begin());
    }
    SetSearch(m, false);
    if (m.trail.empty()) {
        if (m.pathFinder.FindPath(HalfCellOf(m), HalfCellOf(target))) m.trail = m.pathFinder.GetPath();
        if (!m.trail.empty()) m.trail.pop_back();
    }
    if (!IsOnHalfGrid(m)) return;
    if (m.stuck != 0) {
        // A blocked stalker waits a little, at random.
        const std::int32_t n = RandomNumber();
        if ((n % 5 + m.stateTimer) % 10 != 0) return;
    }
    m.moving = 0;
    if (m.trail.empty()) return;
    if (m.trail.front() == HalfCellOf(m)) return;
    if (!m.pathFinder.FindPath(HalfCellOf(m), m.trail.front())) {
        m.stuck = 1;
        return;
    }
    m.stuck = 0;
    PathStep(m);
}

void Hunt(Monster& m, Object& target) {
    const bool following = m.stuck == 0;
    SetSearch(m, true);
    m.moving = 0;
    const bool due = (m.stuck == 0 && m.pathFinder.AtEnd()) || m.stuck == 1 ||
                     m.stateTimer > RandomNumber() % 10 + 64;
    if (due) {
        m.stateTimer %= 32;
        if (HalfCellOf(m) != HalfCellOf(target) && m.pathFinder.FindPath(HalfCellOf(m), HalfCellOf(target))) {
            m.stuck = 0;
            PathStep(m);
        } else {
            m.stuck = 2;
            Wander(m);
        }
    } else if (following) {
        PathStep(m);
    } else {
        Wander(m);
    }
}

}  // namespace

bool Act(Monster& m, Object& target) {
    const MonsterDefinition& def = DefinitionOf(m);
    bool result = false;
    if (def.kind == Pusher) {
        result = PushOrApproach(m, target);
    } else if (def.kind == Patrol) {
        PatrolStep(m);
    }
    if (def.attack == 3 && IsAwake(m)) {
        if (m.shot.state == Idle && IsAheadOf(m, target)) {
            Fire(m, m.dir);
            PlaySound("MonsterSpitsFireball");
            result = true;
        }
        return result;
    }
    if (def.attack == 2 && m.shot.state == Idle) {
        for (const std::int32_t d : {Up, Down, Left, Right}) {
            if (!m.CanSee(target, d)) continue;
            Fire(m, d);
            PlaySound("StareOfDoom");
            result = true;
            break;
        }
        return result;
    }
    if (def.kind == Stalker && IsAwake(m)) Stalk(m, target);
    if (def.kind == Hunter && IsAwake(m) && IsOnHalfGrid(m)) Hunt(m, target);
    return result;
}

bool BlocksSight(const Monster& s, const Object& t, std::int32_t column, std::int32_t row) {
    const MonsterDefinition& def = DefinitionOf(s);
    for (int layer = 0; layer < Layers; ++layer) {
        const TileDefinition* tile = TileAt(layer, column, row);
        if (tile == nullptr) continue;
        if (def.attack == 2 && tile->blocksStare) return true;
        if (def.kind == Pusher && !tile->passable) return true;
    }
    const Box square{column * 32, row * 32, column * 32 + 31, row * 32 + 31};
    for (const PushableObject& block : Level.blocks) {
        if (block.OverlapsCore(square)) return true;
    }
    if (WorldFrozen) return false;
    for (const Monster& m : Monsters) {
        if (&m == &s || &m == &t || OutOfPlay(m)) continue;
        // A monster floating in water is looked over.
        if (m.OverlapsCore(square) && WaterUnder(m) == 0) return true;
    }
    return false;
}

void Wander(Monster& m) {
    const std::int32_t d = m.dir >= Down && m.dir <= Left ? m.dir : Up;
    if (m.CanMove(d)) {
        m.StartMoving(d);
        return;
    }
    bool turned = false;
    // Both sides tried in this order: when both are free the later one wins.
    for (const std::int32_t side : {Down, Right, Up, Left}) {
        if (side == d || side == Opposite(d)) continue;
        if (m.CanMove(side)) {
            m.StartMoving(side);
            turned = true;
        }
    }
    if (!turned && m.CanMove(Opposite(d))) m.StartMoving(Opposite(d));
}

void Monster::Update() {
    ++stateTimer;
    const MonsterDefinition& def = DefinitionOf(*this);
    if (state == Dying) {
        if (stateTimer >= 95) state = Gone;
        if (stateTimer == 40 && SoundOn) PlaySound("PlayerDies");
        return;
    }
    if (state == Gone && def.kind != Mirror && !BossLevel) {
        // The timer ran on from the shot that sent it flying.
        if (stateTimer >= 1000) state = Active;
        return;
    }
    if (Level.phaseChanged && Level.phase == ChestTaken) {
        // The vanishing picture starts from the phase change.
        stateTimer = 0;
    } else if (stateTimer > 400 && state == Frozen && WaterUnder(*this) == 0) {
        state = Thawing;
        stateTimer = 0;
    } else if (stateTimer > 100 && state == Thawing) {
        state = Active;
        stateTimer = 0;
    }
    if (state == Flying) {
        const std::int32_t column = x / 32, row = y / 32;
        if (column >= 1 && column <= 10 && row >= 1 && row <= 11) {
            for (int i = 0; i < 4; ++i) Move();
        } else {
            state = Gone;
        }
        return;
    }
    if (state != Active || Level.phase == ChestTaken) return;
    if (Act(*this, Hero) && def.attack == 2) {
        // Struck by the gaze: he is held until the gaze itself reaches him.
        Level.heroDying = 1;
        Hero.animCounter = 9999;
    }
    if (def.kind == Hunter || def.kind == Stalker) return;
    for (Monster& m : Monsters) {
        if (&m == this || DefinitionOf(m).kind != Mirror || m.state != Active || OnChest(m)) continue;
        if (Act(*this, m) && def.attack == 2) m.state = Stunned;
    }
}

void Monster::Move() {
    if (state != Frozen && state != Thawing) {
        Object::Move();
        return;
    }
    prevX = x;
    prevY = y;
    if (moving) Shift(*this, driftDir, speed);
}

bool Monster::CanSee(const Object& t, std::int32_t d) {
    const bool still = DefinitionOf(*this).kind == Still;
    if (still && !IsOnHalfGrid(t)) return false;
    const bool sameColumn = t.x == x || (t.prevX + t.x) / 2 == (prevX + x) / 2;
    const bool sameRow = t.y == y || (t.prevY + t.y) / 2 == (prevY + y) / 2;
    const std::int32_t sc = x / 32, sr = y / 32;
    const bool vertical = d == Up || d == Down;
    // Off the 32-pixel grid across the line, a moving kind covers two cells.
    const bool straddles = !still && (vertical ? x % 32 != 0 : y % 32 != 0);
    std::int32_t first = 0, last = -1;
    switch (d) {
        case Up:
            if (!sameColumn || t.y >= y) return false;
            first = (t.y + 16) / 32;
            last = sr - 1;
            break;
        case Down:
            if (!sameColumn || t.y <= y) return false;
            first = sr + 1;
            last = (t.y - 16) / 32;
            break;
        case Left:
            if (!sameRow || t.x >= x) return false;
            first = (t.x + 16) / 32;
            last = sc;
            break;
        case Right:
            if (!sameRow || t.x <= x) return false;
            first = sc + 1;
            last = (t.x - 16) / 32;
            break;
        default: return false;
    }
    const std::int32_t across = vertical ? sc : sr;
    for (std::int32_t along = first; along <= last; ++along) {
        for (std::int32_t side = across; side <= across + (straddles ? 1 : 0); ++side) {
            const std::int32_t column = vertical ? side : along;
            const std::int32_t row = vertical ? along : side;
            if (BlocksSight(*this, t, column, row)) return false;
        }
    }
    return true;
}
