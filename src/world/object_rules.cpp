// object_rules.cpp - how objects move and collide: the base operations, the
// overlap helpers, and the walker, block and ice tests with their probe points.
#include <algorithm>
#include <cstdlib>

#include "content/monster_definitions.h"
#include "content/tile_definitions.h"
#include "world/level.h"
#include "world/objects.h"

namespace {

struct Point {
    std::int32_t x, y;
};

// Division toward zero, as cells of probe points are taken.
Point CellOf(Point p) { return {p.x / CellSize, p.y / CellSize}; }

// The double remainder keeps the result right below zero, where % gives a negative value: -5
// becomes -16, not 0, and 37 becomes 32.
std::int32_t FloorTo16(std::int32_t v) { return v - (((v % 16) + 16) % 16); }

// The two cells the leading half cell of a step in dir will cover.
void ProbePoints(const Object& o, std::int32_t dir, Point& a, Point& b) {
    // Two points, 16 pixels apart across the direction, because an object on the half grid can
    // straddle two cells. Going Down from x 48, the points lie at x 48 and 64, in columns 1 and 2;
    // from x 64 both fall in column 2. Any value other than Up, Down or Left counts as Right.
    switch (dir) {
        case Up: a = {o.x, o.y - 16}; b = {o.x + 16, o.y - 16}; break;
        case Down: a = {o.x, o.y + 32}; b = {o.x + 16, o.y + 32}; break;
        case Left: a = {o.x - 16, o.y}; b = {o.x - 16, o.y + 16}; break;
        default: a = {o.x + 32, o.y}; b = {o.x + 32, o.y + 16}; break;
    }
}

// One cell ahead, for the ice test.
void SlideProbePoints(const Object& o, std::int32_t dir, Point& a, Point& b) {
    switch (dir) {
        case Up: a = {o.x, o.y - 16}; b = {o.x + 16, o.y - 16}; break;
        case Down: a = {o.x, o.y + 48}; b = {o.x + 16, o.y + 48}; break;
        case Left: a = {o.x - 16, o.y}; b = {o.x - 16, o.y + 16}; break;
        default: a = {o.x + 48, o.y}; b = {o.x + 48, o.y + 16}; break;
    }
}

// Since CellOf rounds toward zero, a point at -16 gives cell 0, so a probe just past the left or
// top edge reads the first column or row. Callers take null as nothing in this layer.
const TileDefinition* TileAtPoint(std::int32_t layer, Point p) {
    const Point c = CellOf(p);
    return TileAt(layer, c.x, c.y);
}

// Dying is left out on purpose of the tests below: the walker test uses Vanished, so a dying
// monster still blocks a walker, while the block and ice tests use OutOfPlay and ignore it.
bool Vanished(const Monster& m) { return m.state == Flying || m.state == Gone; }
bool OutOfPlay(const Monster& m) { return Vanished(m) || m.state == Dying; }

// The index is not checked, so the monster must already have a valid definition; the default of -1
// will not do.
std::int32_t KindOf(const Monster& m) {
    return MonsterDefinitions[static_cast<std::size_t>(m.definition)].kind;
}

}  // namespace

// Two boxes meet on an axis when the span across both is no more than their lengths added. Squares
// at x 0 and 31 span 62, and 31 + 31 is 62, so they touch; at x 0 and 32 the span is 63 and they
// do not. This is why neighbours standing side by side do not collide.
bool RectsOverlap(const Box& a, const Box& b) {
    const std::int32_t horizontal = std::max(std::abs(b.left - a.right), std::abs(b.right - a.left));
    const std::int32_t vertical = std::max(std::abs(b.bottom - a.top), std::abs(b.top - a.bottom));
    return horizontal <= (a.right - a.left) + (b.right - b.left) && vertical <= (a.bottom - a.top) + (b.bottom - b.top);
}

bool IsOnGrid(const Object& o) { return o.x % 32 == 0 && o.y % 32 == 0; }
bool IsOnHalfGrid(const Object& o) { return o.x % 16 == 0 && o.y % 16 == 0; }

std::int32_t Opposite(std::int32_t dir) {
    switch (dir) {
        case Down: return Up;
        case Up: return Down;
        case Left: return Right;
        case Right: return Left;
        default: return dir;
    }
}

// The shift is a whole half-cell step whatever the mover's speed, so a step once allowed has room
// to finish.
bool WouldCollide(const Object& other, std::int32_t dir, const Object& mover) {
    Box shifted = mover.Square();
    switch (dir) {
        case Down: shifted.top += 16; shifted.bottom += 16; break;
        case Up: shifted.top -= 16; shifted.bottom -= 16; break;
        case Left: shifted.left -= 16; shifted.right -= 16; break;
        default: shifted.left += 16; shifted.right += 16; break;
    }
    Box held = other.Square();
    if (!IsOnHalfGrid(other) || other.moving) {
        // A moving object holds the half cell it is moving into.
        switch (other.dir) {
            // For example, a block at y 34 going Down holds up to 80, as 34 + 30 is 64 and 16 is
            // added. A mover at y 96 stepping Up would reach 80 and is refused, though the square
            // itself ends at 65.
            case Down: held.bottom = FloorTo16(other.y + 30) + 16; break;
            case Right: held.right = FloorTo16(other.x + 30) + 16; break;
            case Up: held.top = FloorTo16(other.y); break;
            case Left: held.left = FloorTo16(other.x); break;
            default: break;
        }
    }
    return RectsOverlap(shifted, held);
}

// The sight box is the looker's own square stretched to the far edge, so it is 32 pixels wide and
// also takes in whatever overlaps the looker. One shared pixel is enough: looking Down from x 64,
// an object at x 95 is seen and one at x 96 is not.
bool IsAheadOf(const Object& looker, const Object& other) {
    Box sight = looker.Square();
    switch (looker.dir) {
        case Up: sight.top = 0; break;
        case Down: sight.bottom = 480; break;
        case Left: sight.left = 0; break;
        default: sight.right = 640; break;
    }
    return RectsOverlap(sight, other.Square());
}

// Corners use +31, the last pixel inside the square, so an object exactly on a cell never reads
// its neighbour. At x 16 with water only in column 0, two corners are wet and the answer is 2.
std::int32_t WaterUnder(const Object& o) {
    const Point corners[4] = {{o.x, o.y}, {o.x + 31, o.y}, {o.x + 31, o.y + 31}, {o.x, o.y + 31}};
    int wet = 0;
    for (const Point& p : corners) {
        const TileDefinition* tile = TileAtPoint(0, p);
        if (tile != nullptr && tile->kind == Water) ++wet;
    }
    return wet == 0 ? 0 : wet == 4 ? 1 : 2;
}

bool IsAdjacentAhead(const Object& other, const Object& mover, std::int32_t dir) {
    if (other.x == mover.x && other.y == mover.y) return false;
    switch (dir) {
        case Down: return other.x == mover.x && other.y > mover.y && other.y - mover.y <= 32;
        case Up: return other.x == mover.x && other.y < mover.y && mover.y - other.y <= 32;
        case Right: return other.y == mover.y && other.x > mover.x && other.x - mover.x <= 32;
        case Left: return other.y == mover.y && other.x < mover.x && mover.x - other.x <= 32;
        default: return false;
    }
}

void SnapToHalfGrid(Object& o) {
    if (IsOnHalfGrid(o)) return;
    // The remainder is brought into 0 to 15 even for negative positions. Only the axis of dir is
    // corrected: y 34 becomes 48 going Down and 32 going Up.
    const std::int32_t rx = ((o.x % 16) + 16) % 16;
    const std::int32_t ry = ((o.y % 16) + 16) % 16;
    switch (o.dir) {
        // Without the zero test, an object off the half grid only in x would be pushed a full 16
        // pixels down.
        case Down: if (ry != 0) o.y += 16 - ry; break;
        case Right: if (rx != 0) o.x += 16 - rx; break;
        case Up: o.y -= ry; break;
        case Left: o.x -= rx; break;
        default: break;
    }
}

void Object::StartMoving(std::int32_t direction) {
    dir = direction;
    moving = 1;
}

// The previous position is recorded even when standing still, so it then equals the current one.
// Nothing is tested here: CanMove has to be asked before the step, which at speed 2 takes eight
// calls.
void Object::Move() {
    prevX = x;
    prevY = y;
    if (!moving) return;
    switch (dir) {
        case Down: y += speed; break;
        case Right: x += speed; break;
        case Up: y -= speed; break;
        case Left: x -= speed; break;
        default: break;
    }
}

bool Object::OverlapsCore(const Box& box) const { return RectsOverlap({x + 3, y + 3, x + 29, y + 29}, box); }

// Both squares are trimmed by 3 pixels, so a hit needs offsets of at most 26 on both axes.
bool Object::IsHitBy(const Object& other) const {
    return OverlapsCore({other.x + 3, other.y + 3, other.x + 29, other.y + 29});
}

bool Object::Overlaps(const Object& other) const { return RectsOverlap(Square(), other.Square()); }

// Stricter than IsHitBy: the other's middle must reach this core, which allows offsets of at most
// 19.
bool Object::Touches(const Object& other) const {
    return OverlapsCore({other.x + 10, other.y + 10, other.x + 22, other.y + 22});
}

// The object is recognised by its address, so a monster must be asked as the element in Monsters
// itself; a copy would be treated as no monster at all.
bool Object::CanMove(std::int32_t direction) {
    for (const PushableObject& block : Level.blocks) {
        if (&block != this && WouldCollide(block, direction, *this)) return false;
    }
    const Monster* selfMonster = nullptr;
    if (!WorldFrozen) {
        for (const Monster& m : Monsters) {
            if (&m == this) {
                selfMonster = &m;
                continue;
            }
            if (Vanished(m) || !WouldCollide(m, direction, *this)) continue;
            // A floating monster can be walked onto; one in the very same place is ignored.
            if (WaterUnder(m) == 1) continue;
            if (m.x == x && m.y == y) continue;
            return false;
        }
    }
    // While WorldFrozen is set the loop above did not run, so the monster is looked up here; the
    // rules below depend on its kind and state.
    if (selfMonster == nullptr) {
        for (const Monster& m : Monsters) {
            if (&m == this) selfMonster = &m;
        }
    }
    const bool frozenSelf = selfMonster != nullptr && (selfMonster->state == Frozen || selfMonster->state == Thawing);
    // Other monsters are not stopped by the hero and may walk into him.
    const bool heroBlocks = (role == 2 && this != &Hero) ||
                            (selfMonster != nullptr && (KindOf(*selfMonster) == Stalker ||
                                                        KindOf(*selfMonster) == Pusher || frozenSelf));
    if (heroBlocks && WouldCollide(Hero, direction, *this)) return false;

    Point a, b;
    ProbePoints(*this, direction, a, b);
    // This comes before the general tile test, so water in one layer under both points settles the
    // answer. A Thawing monster does not get this exception.
    if (selfMonster != nullptr && selfMonster->state == Frozen) {
        // A frozen monster may be pushed into water, unless another monster is there.
        for (int layer = 0; layer < Layers; ++layer) {
            const TileDefinition* ta = TileAtPoint(layer, a);
            const TileDefinition* tb = TileAtPoint(layer, b);
            if (ta == nullptr || tb == nullptr || ta->kind != Water || tb->kind != Water) continue;
            const Point ca = CellOf(a), cb = CellOf(b);
            // Point a is never right of or below b, so the box runs from a's cell to the end of
            // b's. Pushed Down from (48, 64), it covers x 32 to 96 and y 96 to 128. Another
            // monster there refuses the push whatever its state, even a floating one the loop
            // above let pass.
            const Box cells{ca.x * 32, ca.y * 32, (cb.x + 1) * 32, (cb.y + 1) * 32};
            for (const Monster& m : Monsters) {
                if (&m != selfMonster && m.OverlapsCore(cells)) return false;
            }
            return true;
        }
    }
    // A door under both points in one layer lets the hero through at once, before a tile in
    // another layer can refuse him.
    if (Level.phase == ChestTaken && this == &Hero) {
        for (int layer = 0; layer < Layers; ++layer) {
            const TileDefinition* ta = TileAtPoint(layer, a);
            const TileDefinition* tb = TileAtPoint(layer, b);
            if (ta != nullptr && tb != nullptr && ta->kind == Door && tb->kind == Door) return true;
        }
    }
    for (int layer = 0; layer < Layers; ++layer) {
        for (const Point& p : {a, b}) {
            const TileDefinition* tile = TileAtPoint(layer, p);
            if (tile == nullptr) continue;
            if (!tile->passable && (tile->kind != Door || Level.phase != ChestTaken)) return false;
            // Hearts and grates are open only to role 2, except that a Frozen or Thawing monster
            // can also pass over a grate.
            if (role != 2) {
                if (tile->kind == Heart) return false;
                if (tile->kind == Grate && !frozenSelf) return false;
            }
        }
    }
    return true;
}

// Stricter than the walker test: floating monsters and the hero always block, hearts and chests
// stop it, and an impassable door stays shut even after the chest is taken.
bool PushableObject::CanMove(std::int32_t direction) {
    for (const PushableObject& block : Level.blocks) {
        if (&block != this && WouldCollide(block, direction, *this)) return false;
    }
    if (!WorldFrozen) {
        for (const Monster& m : Monsters) {
            if (!OutOfPlay(m) && WouldCollide(m, direction, *this)) return false;
        }
    }
    if (WouldCollide(Hero, direction, *this)) return false;
    Point a, b;
    ProbePoints(*this, direction, a, b);
    for (int layer = 0; layer < Layers; ++layer) {
        for (const Point& p : {a, b}) {
            const TileDefinition* tile = TileAtPoint(layer, p);
            if (tile != nullptr && (!tile->passable || tile->kind == Heart || tile->kind == Chest)) return false;
        }
    }
    return true;
}

// The hero is not tested here, so he does not stop a slide. Besides a free path, the object must
// be standing on ice.
bool Object::CanSlide(std::int32_t direction) {
    for (const PushableObject& block : Level.blocks) {
        if (&block != this && WouldCollide(block, direction, *this)) return false;
    }
    if (!WorldFrozen) {
        for (const Monster& m : Monsters) {
            if (&m != this && !OutOfPlay(m) && WouldCollide(m, direction, *this)) return false;
        }
    }
    Point a, b;
    SlideProbePoints(*this, direction, a, b);
    for (int layer = 0; layer < Layers; ++layer) {
        for (const Point& p : {a, b}) {
            const TileDefinition* tile = TileAtPoint(layer, p);
            if (tile == nullptr) continue;
            if (!tile->passable) return false;
            if (tile->kind == Heart && role != 2) return false;
        }
    }
    // The ice is read under the lower half when sliding vertically and the right half when sliding
    // sideways, whichever way it goes. At y 48, both Up and Down ask about y 64, which is row 2.
    // Both points must be ice in the same layer.
    const bool vertical = direction == Up || direction == Down;
    const Point p = vertical ? Point{x, y + 16} : Point{x + 16, y};
    const Point q = {x + 16, y + 16};
    for (int layer = 0; layer < Layers; ++layer) {
        const TileDefinition* tp = TileAtPoint(layer, p);
        const TileDefinition* tq = TileAtPoint(layer, q);
        if (tp != nullptr && tq != nullptr && tp->ice && tq->ice) return true;
    }
    return false;
}
