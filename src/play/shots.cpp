// shots.cpp - the flight test, the burst and spent timers, the magic shot's effect
// and the drawing of shots.
#include "play/shots.h"

#include "content/monster_definitions.h"
#include "content/tile_definitions.h"
#include "core/common_images.h"
#include "platform/sound.h"
#include "world/level.h"

namespace {

// A monster in one of these states lets shots pass through it in CanMove.
bool OutOfPlay(const Monster& m) { return m.state == Flying || m.state == Gone || m.state == Dying; }

const MonsterDefinition& DefinitionOf(const Monster& m) {
    return MonsterDefinitions[static_cast<std::size_t>(m.definition)];
}

// Recognised by address, so a copy of the hero's shot would count as a monster's.
bool IsHeroShot(const Projectile* shot) { return shot == &Hero.shot; }

// The monster whose shot this is, or null.
const Monster* OwnerOf(const Projectile* shot) {
    for (const Monster& m : Monsters) {
        if (&m.shot == shot) return &m;
    }
    return nullptr;
}

// Kind 3 is held up by blocksShots tiles and kind 2 by blocksStare tiles; a shot of another kind
// passes over every tile.
bool TileStops(const TileDefinition& tile, std::int32_t blockerKind) {
    if (blockerKind == 3) return tile.blocksShots != 0;
    if (blockerKind == 2) return tile.blocksStare != 0;
    return false;
}

}  // namespace

// Tests the shot where it stands now; direction only picks the edge probed for tiles. The first
// obstacle found ends the test, and nothing is changed here.
bool Projectile::CanMove(std::int32_t direction) {
    for (const PushableObject& block : Level.blocks) {
        if (block.IsHitBy(*this)) return false;
    }
    const bool heroShot = IsHeroShot(this);
    if (!WorldFrozen) {
        const Monster* owner = OwnerOf(this);
        for (const Monster& m : Monsters) {
            if (OutOfPlay(m) || !m.IsHitBy(*this) || &m == owner) continue;
            // Any water under a monster lets the shot pass over it.
            if (WaterUnder(m) != 0) continue;
            // Mirror monsters stop the hero's shot only.
            if (!heroShot && DefinitionOf(m).kind == Mirror) continue;
            return false;
        }
    }
    // The hero's shot meets the monsters' moving shots, as does every shot while he dies.
    // Otherwise a monster's shot meets only the hero's, so monsters' shots cross each other
    // freely.
    if (heroShot || Level.heroDying) {
        for (const Monster& m : Monsters) {
            if (&m.shot != this && m.shot.moving && m.shot.IsHitBy(*this)) return false;
        }
    } else if (Hero.shot.moving && Hero.shot.IsHitBy(*this)) {
        return false;
    }

    // Two points 16 pixels apart on the leading edge, so a shot straddling two cells is tested
    // against both. Moving Right from (64, 16) it probes (90, 16) and (90, 32), which lie in rows
    // 0 and 1.
    std::int32_t ax = x, ay = y, bx = x, by = y;
    switch (direction) {
        case Up: bx = x + 16; break;
        case Down: ay = by = y + 26; bx = x + 16; break;
        case Left: by = y + 16; break;
        default: ax = bx = x + 26; by = y + 16; break;
    }
    const std::int32_t heroColumn = Hero.x / CellSize, heroRow = Hero.y / CellSize;
    for (const auto& [px, py] : {std::pair{ax, ay}, std::pair{bx, by}}) {
        const std::int32_t column = px / CellSize, row = py / CellSize;
        // While the hero dies, the tile he stands in does not stop a shot.
        if (Level.heroDying && column == heroColumn && row == heroRow) continue;
        for (int layer = 0; layer < Layers; ++layer) {
            const TileDefinition* tile = TileAt(layer, column, row);
            if (tile != nullptr && TileStops(*tile, blockerKind)) return false;
        }
    }
    return true;
}

// Both timers share counter. Only the end of a burst clears moving; until then a burst shot that
// was moving can still stop others in CanMove.
void Projectile::Update() {
    ++counter;
    if (counter >= 96 && state == Spent) state = Idle;
    if (counter >= 16 && state == Burst) {
        state = Idle;
        moving = 0;
    }
}

void BurstShot(Projectile& shot) {
    shot.counter = 0;
    shot.state = ShotState::Burst;
}

// The first hit freezes a monster and a later one sends it flying. The two cases exclude each
// other, so one call cannot do both to the same monster.
void HitMonstersWithMagic() {
    const Projectile& shot = Hero.shot;
    for (Monster& m : Monsters) {
        if (!m.IsHitBy(shot)) continue;
        // Applies only to a monster at a half-grid point, which must share a column or row line
        // with the shot; one between such points is hit at any offset.
        if (IsOnHalfGrid(m) && m.x != shot.x && m.y != shot.y) continue;  // a diagonal graze
        // With the hero overlapping the monster, the shot bursts and the monster keeps its state.
        if (Hero.Overlaps(m)) {
            BurstShot(Hero.shot);
            continue;
        }
        if (WaterUnder(m) != 0) continue;
        if (DefinitionOf(m).freezable && m.state == Active) {
            m.state = Frozen;
            m.stateTimer = 0;
            m.moving = 0;
            // FloatRule later moves the frozen monster by driftDir, whichever way it faces.
            m.driftDir = m.dir;
            SnapToHalfGrid(m);
        } else if (m.state == Frozen || m.state == Thawing) {
            m.StartMoving(shot.dir);
            m.stateTimer = 0;
            m.state = Flying;
            m.speed = 4;
            PlaySound("SendMonsterFlying");
        }
    }
}

void DrawShot(Projectile& shot) {
    if (shot.state == Idle) return;
    // The burst changes the global alpha, so it is put back before returning.
    const std::int32_t savedAlpha = TintAlpha;
    const Texture* image = &shot.image;
    if (shot.state == ShotState::Burst) {
        // Four steps a picture: counter 0 to 3 gives frame 0, 12 and above frame 3. Alpha falls
        // with it through 255, 210, 165 and 120.
        std::int32_t frame = std::min(shot.counter / 4, 3);
        if (frame < 0) frame = 0;
        if (static_cast<std::size_t>(frame) < shot.burstFrames.size()) {
            Texture& slot = shot.burstFrames[static_cast<std::size_t>(frame)];
            // An empty slot is filled from the common pictures on first use and kept in the shot,
            // which is why shot is not const.
            if (slot.handle == nullptr) slot = Images.gsplat[frame];
            image = &slot;
        } else {
            image = &Images.gsplat[frame];
        }
        SetTintAlpha(255 - 45 * frame);
    }
    const std::int32_t sx = Level.originX + shot.x, sy = Level.originY + shot.y;
    switch (shot.dir) {
        case Up: DrawSpriteRotated(*image, sx, sy, 270.0f, 1.0f, 0); break;
        case Down: DrawSpriteRotated(*image, sx, sy, 90.0f, 1.0f, 0); break;
        case Right: DrawSpritePart(*image, Rect{sx, sy, sx + 32, sy + 32}, nullptr, 1); break;
        default: DrawSpritePart(*image, Rect{sx, sy, sx + 32, sy + 32}, nullptr, 0); break;
    }
    SetTintAlpha(savedAlpha);
}
