// monster_drawing.cpp - image choice, animation frames and the drawing of monsters.
#include "play/monster_drawing.h"

#include "content/monster_definitions.h"
#include "core/common_images.h"
#include "core/run_state.h"
#include "play/monster_behaviour.h"
#include "world/level.h"

namespace {

const MonsterDefinition& DefinitionOf(const Monster& m) {
    return MonsterDefinitions[static_cast<std::size_t>(m.definition)];
}

// A gazer sees the hero, or a mirror monster that is not Gone, ahead of it in any
// direction; walls, blocks and monsters do not matter here.
bool GazerSeesSomeone(Monster& gazer) {
    const std::int32_t facing = gazer.dir;
    bool seen = false;
    for (std::int32_t d : {Up, Left, Down, Right}) {
        // The gazer is turned each way in turn because IsAheadOf looks along its facing. The loop
        // is left by break, not by return, so that the real facing is put back below.
        gazer.dir = d;
        if (IsAheadOf(gazer, Hero)) seen = true;
        for (const Monster& m : Monsters) {
            if (!seen && &m != &gazer && DefinitionOf(m).kind == Mirror && m.state != Gone && IsAheadOf(gazer, m)) {
                seen = true;
            }
        }
        if (seen) break;
    }
    gazer.dir = facing;
    return seen;
}

void DrawAt(const Texture& texture, std::int32_t x, std::int32_t y, std::int32_t alpha) {
    const std::int32_t saved = TintAlpha;
    SetTintAlpha(alpha);
    DrawSprite(texture, Level.originX + x, Level.originY + y, 1.0f);
    SetTintAlpha(saved);
}

void DrawImageWithAlpha(Monster& m, std::int32_t t, std::int32_t alpha) {
    const std::int32_t saved = TintAlpha;
    SetTintAlpha(alpha);
    DrawMonsterImage(m, t);
    SetTintAlpha(saved);
}

}  // namespace

const std::vector<Texture>* ChooseImages(Monster& m) {
    const MonsterDefinition& d = DefinitionOf(m);
    const std::vector<Texture>* list = nullptr;
    if (m.state == Dying || m.state == Stunned) {
        list = &d.dyingImages;
    } else {
        const bool sees = d.attack == 2 && GazerSeesSomeone(m);
        if (d.undirected) {
            if (d.attack == 1 && d.kind == Still && BossBlink) {
                list = &d.asleepDown;
            } else if (d.awake || (Level.phase == ChestOpen && d.attack != 2) || sees) {
                // For an undirected gazer an open chest is not enough: it must be awake by kind or
                // see someone.
                list = &d.awakeDown;
            } else {
                list = &d.asleepDown;
            }
        } else {
            const bool awake = d.awake || Level.phase == ChestOpen || Level.phase == ChestTaken || sees || BossLevel;
            switch (m.dir) {
                case Up: list = awake ? &d.awakeUp : &d.asleepUp; break;
                case Left:
                case Right: list = awake ? &d.awakeSide : &d.asleepSide; break;
                default: list = awake ? &d.awakeDown : &d.asleepDown; break;
            }
        }
    }
    // MonsterFrame reads this pointer, so the choice has to be made before a frame is asked for.
    m.images = list;
    return list;
}

std::int32_t MonsterFrame(const Monster& m, std::int32_t t) {
    if (m.images == nullptr || m.images->empty()) return -1;
    const std::int32_t n = static_cast<std::int32_t>(m.images->size());
    if (m.state == Dying) {
        if (t < 40) return 0;
        if (t > 80) return n - 1;
        // With 5 pictures, t = 50 gives 1 and t = 80 gives 4. The result stays below n, as t - 40
        // is at most 40 here.
        return ((t - 40) * n / 50) % n;
    }
    if (m.state == Stunned) return 0;
    // The whole list plays once in 32 steps: with 4 pictures t = 8 gives 1, t = 31 gives 3 and t =
    // 32 is back at 0.
    const std::int32_t frame = (t * n / 32) % n;
    return frame < 0 ? frame + n : frame;
}

void DrawMonsterImage(Monster& m, std::int32_t t) {
    const std::vector<Texture>* list = ChooseImages(m);
    const std::int32_t frame = MonsterFrame(m, t);
    if (frame < 0) return;
    const Texture& image = (*list)[static_cast<std::size_t>(frame)];
    const std::int32_t sx = Level.originX + m.x, sy = Level.originY + m.y;
    DrawSpritePart(image, Rect{sx, sy, sx + image.width, sy + image.height}, nullptr, m.dir == Right ? 1 : 0);
}

void DrawMonster(Monster& m) {
    const std::int32_t t = m.stateTimer;
    const std::int32_t saved = TintAlpha;
    if (m.state == Gone && !BossLevel) {
        if (DefinitionOf(m).kind == Mirror || t < 800) return;
        // The move home is done here, not in Monster::Update. Nothing shows up to this step, then
        // the square alone up to 900, then the monster fades in over it.
        if (t == 800) {
            m.x = m.prevX = m.homeX;
            m.y = m.prevY = m.homeY;
            m.dir = m.homeDir;
            m.moving = 0;
            return;
        }
        DrawSprite(Images.square, Level.originX + m.x, Level.originY + m.y, 1.0f);
        // Alpha climbs by 5 a step, from 5 at t = 901 to 245 at 949, then holds at 255 until
        // Update makes the monster Active at 1000.
        if (t > 900) DrawImageWithAlpha(m, t, t < 950 ? 5 * t - 4500 : 255);
        SetTintAlpha(saved);
        return;
    }
    if (Level.phase == ChestTaken) {
        // Update restarts the timer at the phase change, so t / 8 runs over blast pictures 0 to 3.
        // Past them WorldFrozen is set, and RedrawDirty stops drawing monsters.
        if (t > 31) {
            WorldFrozen = true;
            return;
        }
        DrawAt(Images.blast[t / 8], m.x, m.y, 160);
        SetTintAlpha(saved);
        return;
    }
    switch (m.state) {
        case Frozen:
        case Flying:
            DrawImageWithAlpha(m, 0, 190);
            DrawAt(Images.frozen, m.x, m.y, 190);
            break;
        case Thawing:
            // Over 100 steps the monster goes from alpha 190 to 255 while the ice over it goes
            // from 190 to 0; at t = 50 they stand at 222 and 95.
            DrawImageWithAlpha(m, t, 190 + (t * 65) / 100);
            DrawAt(Images.frozen, m.x, m.y, 190 - (t * 190) / 100);
            break;
        default:
            DrawMonsterImage(m, t);
            break;
    }
    SetTintAlpha(saved);
}

bool NeedsRepaint(Monster& m) {
    const std::int32_t t = m.stateTimer;
    if (m.state == Dying) return true;
    if (m.state == Gone) return t > 200;
    if (DefinitionOf(m).attack == 2) return true;
    // One step more than the blast lasts, so that its last picture is painted over.
    if (Level.phase == ChestTaken) return t < 33;
    if (m.state == Active) {
        ChooseImages(m);
        // A new phase can swap the image list while the frame number stays the same, so comparing
        // frames alone would miss it.
        return MonsterFrame(m, t) != MonsterFrame(m, t - 1) || Level.phaseChanged;
    }
    return true;
}
