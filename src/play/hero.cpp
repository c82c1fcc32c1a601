// hero.cpp - the hero's step in its fixed order, walking with rafts and pushes,
// the power-up, and the hero's drawing.
#include "play/hero.h"

#include <algorithm>

#include "content/demo_playback.h"
#include "content/monster_definitions.h"
#include "content/tile_definitions.h"
#include "core/common_images.h"
#include "core/options.h"
#include "core/run_state.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "play/monster_drawing.h"
#include "play/shots.h"
#include "play/tile_rules.h"
#include "world/level.h"

// Advances the hero by one game step and draws him. HeroStep first moves what is already in
// motion, then settles shots, pushes and arrivals on the half grid, and only near its end takes
// input, so a walk begun by a key gets its first Move in the next step. Recorded and live input
// both lead to Walk, which starts a walk, a raft ride or a push, and to UsePowerUp or Fire for the
// shoot key. Controls carries presses and walk requests between steps; ResetPlayer clears it with
// the hero's own state.
HeroControls Controls;
// While set, live input is ignored; a demo's words are still obeyed.
bool InputLock = false;
// When not null, receives one word for each call of TakeLiveInput.
std::vector<std::int32_t>* InputRecording = nullptr;

namespace {

std::int32_t KindOf(const Monster& m) { return MonsterDefinitions[static_cast<std::size_t>(m.definition)].kind; }

// Stunned, frozen and thawing monsters still count as in play.
bool OutOfPlay(const Monster& m) { return m.state == Flying || m.state == Gone || m.state == Dying; }

// KeyState is read only for codes below 256; a larger code counts as not held.
bool Held(std::uint32_t code) { return code < 256 && KeyState[code] != 0; }

void MarkSquare(const Object& o) { MarkDirtyRect(o.x, o.y, 32, 32); }

// Ice: from the next multiple of 4 on, a sliding object moves at speed 4.
void SlideOn(Object& o) {
    // Waiting for a multiple of 4 keeps the faster object on the grid: from x = 6 it would go 10,
    // 14, 18 and miss 16, while from 8 it goes 12, 16.
    if (o.sliding && o.x % 4 == 0 && o.y % 4 == 0) o.speed = 4;
    o.sliding = o.CanSlide(o.dir);
}

// Checks nothing itself: the callers make sure that a shot is left and that the hero's single shot
// object is Idle.
void Fire() {
    --Hero.shots;
    Hero.shot.x = Hero.x;
    Hero.shot.y = Hero.y;
    Hero.shot.state = InFlight;
    Hero.shot.moving = 1;
    Hero.shot.dir = Hero.dir;
}

void MoveShotInFlight(Projectile& shot) {
    if (shot.state != InFlight) return;
    if (shot.CanMove(shot.dir)) {
        shot.Move();
    } else {
        BurstShot(shot);
    }
}

// The position one step of n pixels in dir away.
void Ahead(const Object& o, std::int32_t dir, std::int32_t n, std::int32_t& x, std::int32_t& y) {
    x = o.x;
    y = o.y;
    switch (dir) {
        case Down: y += n; break;
        case Right: x += n; break;
        case Up: y -= n; break;
        case Left: x -= n; break;
        default: break;
    }
}

// Tries one move of the object and puts it back; returns the water under it there.
std::int32_t WaterAfterOneMove(Object& o) {
    // The trial must leave no trace. Any other field that Move comes to change has to be saved and
    // put back here too.
    const std::int32_t x = o.x, y = o.y, px = o.prevX, py = o.prevY, d = o.dir;
    const std::uint8_t moving = o.moving;
    o.Move();
    const std::int32_t water = WaterUnder(o);
    o.x = x;
    o.y = y;
    o.prevX = px;
    o.prevY = py;
    o.dir = d;
    o.moving = moving;
    return water;
}

void TakeRecordedInput(std::int32_t word) {
    const std::pair<std::int32_t, std::int32_t> directions[] = {
        {InputUp, Up}, {InputDown, Down}, {InputLeft, Left}, {InputRight, Right}};
    // The first direction found wins, in the same order as in TakeLiveInput, so one word never
    // starts two walks.
    for (const auto& [bit, d] : directions) {
        if (word & bit) {
            Walk(Hero, d);
            Level.started = 1;
            break;
        }
    }
    if (word & InputShoot) {
        Level.started = 1;
        // UsePowerUp must be asked first, because it acts as it answers: a press that builds a
        // bridge or smashes a rock fires no shot.
        if (!UsePowerUp() && Hero.shot.state == Idle && IsOnHalfGrid(Hero) && Hero.shots > 0) Fire();
    }
}

void TakeLiveInput() {
    if ((BossLevel && BossPhase == 3) || InputLock) {
        // A step without control still records a word, since playback takes one word per call and
        // would otherwise run ahead.
        if (InputRecording != nullptr) InputRecording->push_back(0);
        return;
    }
    std::int32_t word = 0;
    const struct {
        std::uint32_t key;
        std::int32_t dir;
        std::int32_t bit;
    } directions[] = {{Options.keyUp, Up, InputUp},
                      {Options.keyDown, Down, InputDown},
                      {Options.keyLeft, Left, InputLeft},
                      {Options.keyRight, Right, InputRight}};
    for (const auto& d : directions) {
        if (Held(d.key)) {
            Walk(Hero, d.dir);
            Level.started = 1;
            word |= d.bit;
            break;
        }
    }
    // HeroStep sets shootPressed while the key is down, and it stays set until read here, so a tap
    // between two half-grid points is not lost. The latch makes a held key count once: the first
    // read acts and sets it, later reads do nothing, and a read without a press clears it.
    if (Controls.shootPressed) {
        Controls.shootPressed = false;
        if (!Controls.shootLatch) {
            Level.started = 1;
            word |= InputShoot;
            if (!UsePowerUp() && Hero.shot.state == Idle && Hero.shots > 0) {
                Fire();
                PlaySound("ShootingIce");
            }
        }
        Controls.shootLatch = true;
    } else {
        Controls.shootLatch = false;
    }
    if (InputRecording != nullptr) InputRecording->push_back(word);
}

void TakeControls() {
    if (Replaying) {
        // A word of -1 or the end of the list ends the demo, and the same step already takes live
        // input.
        if (DemoIndex < DemoInputs.size() && DemoInputs[DemoIndex] != -1) {
            TakeRecordedInput(DemoInputs[DemoIndex++]);
            return;
        }
        Replaying = false;
    }
    TakeLiveInput();
}

// The water rules of a hero who reached a half-grid point while walking.
void HeroOnWater() {
    // A rider stops where he can walk off by himself, where one more move would leave the water,
    // and in boss phases 1 and 3; otherwise Walk carries him on.
    if (WaterUnder(Hero) == 1) {
        // Riding a floating monster.
        if (Hero.CanMove(Hero.dir)) {
            Hero.moving = 0;
        } else if (WaterAfterOneMove(Hero) == 0 || (BossLevel && (BossPhase == 1 || BossPhase == 3))) {
            Hero.moving = 0;
        } else {
            Walk(Hero, Hero.dir);
        }
        return;
    }
    Hero.sliding = 0;
    if (WaterUnder(Hero) == 2) {
        Walk(Hero, Hero.dir);  // he cannot stop half on water
    } else {
        Hero.moving = 0;
    }
}

// Mirrors and pushers are tested first, so even a frozen one stops here instead of going through
// FloatRule. Other monsters that are neither frozen nor thawing keep moving.
void StopMonstersAtHalfGrid() {
    for (Monster& m : Monsters) {
        if (!m.moving || OutOfPlay(m) || !IsOnHalfGrid(m)) continue;
        const std::int32_t kind = KindOf(m);
        if (kind == Mirror || kind == Pusher) {
            // Their own behaviour starts them again.
            if (!m.sliding || !m.CanMove(m.dir)) m.moving = 0;
        } else if (m.state == Frozen || m.state == Thawing) {
            FloatRule(m);
        }
    }
}

}  // namespace

// Level must already hold the start cell, as the hero's position is taken from it.
void ResetPlayer() {
    Hero.dir = Down;
    Hero.sliding = 0;
    Hero.moving = 0;
    Hero.shots = 0;
    Hero.animCounter = 0;
    Hero.powerUpReady = 0;
    Hero.speed = 2;
    Hero.shot.state = Idle;
    Hero.shot.counter = 0;
    Hero.shot.blockerKind = 3;
    Hero.shot.speed = 8;
    Hero.shot.moving = 0;
    Hero.x = Hero.prevX = Level.startColumn * CellSize;
    Hero.y = Hero.prevY = Level.startRow * CellSize;
    // A shoot press or walk request held over from the last attempt (through a death)
    // must neither fire nor start this one.
    Controls = HeroControls{};
}

// Until the first direction or shoot input sets Level.started, nothing moves, but input is still
// taken.
void HeroStep() {
    ReadKeyboardState();
    if (Held(Options.keyShoot)) Controls.shootPressed = true;

    // Marked before anything moves, so that the square a monster leaves is painted again.
    for (Monster& m : Monsters) {
        if (NeedsRepaint(m) || m.moving) MarkSquare(m);
    }

    if (!Level.heroDying && Level.started) {
        SlideOn(Hero);
        Hero.Move();
        // Once the chest is taken the monsters stand still while the hero can still move.
        if (Level.phase != ChestTaken) {
            for (Monster& m : Monsters) {
                const bool inPlay = !OutOfPlay(m);
                if (inPlay) SlideOn(m);
                const bool wasAfloat = WaterUnder(m) == 1;
                // A flying monster moves 16 pixels a step, the four moves of its own
                // update; this step's Move would make it 20.
                if (m.state != Gone && m.state != Stunned && m.state != Flying) m.Move();
                // Comparing the water before and after the move plays the sound once, on entering
                // the water.
                if (inPlay && !wasAfloat && WaterUnder(m) == 1) PlaySound("PushMonsterOnWater");
            }
        }
        UpdateSpeed(Hero);
        for (Monster& m : Monsters) {
            if (!OutOfPlay(m)) UpdateSpeed(m);
        }
        TakeHearts();
        if (Hero.shot.state == InFlight) {
            MoveShotInFlight(Hero.shot);
            // The state is read again because the move may just have burst the shot. Monsters are
            // tested only in that one step.
            if (Hero.shot.state == ShotState::Burst && !WorldFrozen) HitMonstersWithMagic();
        }
    }

    if (Level.started) {
        // Asks for neither heroDying nor WorldFrozen, so the monsters' shots fly on through both.
        for (Monster& m : Monsters) MoveShotInFlight(m.shot);
    }

    if (!Level.heroDying) {
        if (Level.started) {
            for (PushableObject& block : Level.blocks) {
                block.Move();
                if (block.moving) MarkSquare(block);
            }
        }
    }
    if (Level.heroDying || Level.started) {
        if (Level.started) {
            for (Monster& m : Monsters) {
                if (m.shot.state == Idle) continue;
                MarkSquare(m.shot);
                if (!WorldFrozen) m.shot.Update();
            }
        }
        // While he dies, the counter that picks the death picture runs on; the return skips input,
        // the hero's own shot and the monsters' updates.
        if (Level.heroDying) {
            ++Hero.animCounter;
            if (!WorldFrozen) {
                for (Monster& m : Monsters) {
                    if (!m.shot.moving) continue;
                    MarkSquare(m.shot);
                    m.shot.Update();
                }
            }
            return;
        }
    }

    if (Hero.shot.moving) {
        MarkSquare(Hero.shot);
        Hero.shot.Update();
    }
    for (PushableObject& block : Level.blocks) {
        // A push moves a block exactly half a cell.
        if (block.moving && IsOnHalfGrid(block)) block.moving = 0;
    }
    // Despite its name, HeroOnWater also ends an ordinary walk: on dry ground it clears moving at
    // each half-grid point, and a held key must start him again in TakeControls below.
    if (Hero.moving && IsOnHalfGrid(Hero) && !Hero.sliding && Level.started) HeroOnWater();
    if (!WorldFrozen && Level.started) StopMonstersAtHalfGrid();
    // Still under way. Between half-grid points this only passes his direction on to the mirrors;
    // on one it decides whether he goes on.
    if (Hero.moving) Walk(Hero, Hero.dir);
    if (Level.started) {
        // walkRequested comes from the last step's input and keeps his legs going against a wall.
        // Without it a counter of 37 runs on to 48 and stops there.
        if (!Hero.moving && !Controls.walkRequested) {
            // The walk cycle runs on to a standing picture.
            if (Hero.animCounter % 16 != 0) ++Hero.animCounter;
        } else {
            ++Hero.animCounter;
        }
    }
    // Cleared before the input is taken, so that a request made now lasts until the next step's
    // animation.
    Controls.walkRequested = false;
    // With mirrors in the level input is taken in each step, since they may stand on the half grid
    // when he does not.
    if (IsOnHalfGrid(Hero) || Level.hasMirror) TakeControls();
    if (!WorldFrozen) {
        for (Monster& m : Monsters) m.Update();
    }
}

// Tries to start o in dir, by the first that applies: a free way, a floating monster to step on,
// the raft under him, then pushes. A standing hero turns to dir even when nothing starts.
void Walk(Object& o, std::int32_t dir) {
    const bool isHero = &o == &Hero;
    if (isHero) {
        // moving is 1 only while the mirrors take their walk. The old value comes back because the
        // tests below decide whether he really starts.
        const std::uint8_t movingOnEntry = Hero.moving;
        if (!Hero.moving) {
            Hero.dir = dir;
            Hero.moving = 1;
            Controls.walkRequested = true;
        }
        for (Monster& m : Monsters) {
            if (KindOf(m) != Mirror || OutOfPlay(m) || m.state == Stunned || m.state == Frozen || m.state == Thawing) {
                continue;
            }
            // Goes one level deep only, as a monster never takes the hero's branch.
            Walk(m, Opposite(dir));
        }
        Hero.moving = movingOnEntry;
    }
    if (!IsOnHalfGrid(o)) return;
    bool start = o.CanMove(dir);
    if (isHero && Level.phase != ChestTaken && !start) {
        std::int32_t x16, y16, x32, y32;
        // Facing Right at (64, 96) this gives (80, 96) and (96, 96). A monster at the first point
        // is already half under him; one at the second must be frozen and afloat to be boarded.
        Ahead(o, dir, 16, x16, y16);
        Ahead(o, dir, 32, x32, y32);
        for (Monster& m : Monsters) {
            const bool atHalf = m.x == x16 && m.y == y16 && m.state != Flying && m.state != Gone;
            const bool floatingAhead = !OutOfPlay(m) && m.x == x32 && m.y == y32 && m.state == Frozen &&
                                       WaterUnder(m) == 1;
            if (atHalf || floatingAhead) {
                // Stepping onto a floating frozen monster.
                m.moving = 0;
                start = true;
                break;
            }
        }
    }
    if (start) {
        // A sliding object in motion keeps its course, so a key cannot turn it on ice.
        if (!(o.sliding && o.moving)) {
            o.StartMoving(dir);
            o.sliding = o.CanSlide(dir);
        }
        return;
    }

    // He rides and cannot simply walk on. One trial move shows whether he would still be afloat;
    // it is undone before the real start or stop. The raft is the monster at exactly his position.
    if (isHero && WaterUnder(Hero) == 1) {
        const std::int32_t x = o.x, y = o.y, px = o.prevX, py = o.prevY, d = o.dir;
        const std::uint8_t moving = o.moving;
        o.StartMoving(dir);
        o.Move();
        const bool afloat = WaterUnder(o) == 1;
        o.x = x;
        o.y = y;
        o.prevX = px;
        o.prevY = py;
        o.dir = d;
        o.moving = moving;
        o.sliding = 0;
        if (afloat) {
            // The raft carries him on.
            o.StartMoving(dir);
            for (Monster& m : Monsters) {
                if (m.x == o.x && m.y == o.y) {
                    m.driftDir = dir;
                    m.moving = 1;
                }
            }
        } else {
            // The raft has come to its shore, or to a wall: it stops there and so does
            // he, who would otherwise walk on into the wall.
            o.moving = 0;
            for (Monster& m : Monsters) {
                if (m.x == o.x && m.y == o.y) m.moving = 0;
            }
        }
    }
    // Also reached after the raft rules. Blocks and monsters take the pusher's speed so that both
    // stay together.
    if (!o.sliding) {
        for (PushableObject& block : Level.blocks) {
            if (IsAdjacentAhead(block, o, dir) && block.CanMove(dir)) {
                o.StartMoving(dir);
                block.StartMoving(dir);
                block.speed = o.speed;
            }
        }
    }
    if (!WorldFrozen) {
        for (Monster& m : Monsters) {
            // A thawing monster can be pushed at timer 69 but no longer at 70. One already afloat
            // is not pushed.
            const bool pushable = m.state == Frozen || (m.state == Thawing && m.stateTimer < 70);
            if (pushable && IsAdjacentAhead(m, o, dir) && m.CanMove(dir) && WaterUnder(m) != 1) {
                o.StartMoving(dir);
                m.driftDir = dir;
                m.moving = 1;
                m.speed = o.speed;
            }
        }
    }
}

// Returns true only when the map changed; a press at an unsuitable cell keeps the power-up.
bool UsePowerUp() {
    if (!IsOnGrid(Hero) || !Hero.powerUpReady) return false;
    std::int32_t column = Hero.x / CellSize, row = Hero.y / CellSize;
    switch (Hero.dir) {
        case Down: ++row; break;
        case Right: ++column; break;
        case Up: --row; break;
        case Left: --column; break;
        default: break;
    }
    if (!CellInside(column, row)) return false;
    bool changed = false;
    // The loop does not stop at the first hit, so one use changes each layer of the cell that
    // qualifies.
    for (int layer = 0; layer < Layers; ++layer) {
        const TileDefinition* tile = TileAt(layer, column, row);
        if (tile == nullptr) continue;
        if (Level.powerUpKind == 0 && tile->kind == Water) {
            Level.tiles[layer][column][row] =
                Hero.dir == Left || Hero.dir == Right ? Level.bridgeAcross : Level.bridgeAlong;
            MarkDirty(row, column);
            PlaySound("BuildBridge");
            Hero.powerUpReady = 0;
            changed = true;
        } else if (Level.powerUpKind == 1 && tile->smashable) {
            Level.tiles[layer][column][row] = -1;
            MarkDirty(row, column);
            Hero.powerUpReady = 0;
            PlaySound("SmashRock");
            changed = true;
        }
    }
    return changed;
}

std::int32_t DeathImageIndex(std::int32_t n) {
    // Image 0 shows up to 39; from 40 to 80 images 1 and 2 alternate every four counts (40 gives
    // 1, 44 gives 2). Then 81 gives 3, 82 gives 4, and from 94 on it stays at 10 until 9999
    // returns to 0.
    if (n < 40 || n >= 9999) return 0;
    if (n <= 80) return ((n / 4) % 2) + 1;
    return std::min((n - 80) / 2 + 3, 10);
}

void Player::Draw(std::int32_t px, std::int32_t py, std::int32_t direction) {
    const std::int32_t sx = Level.originX + px, sy = Level.originY + py;
    if (Level.heroDying) {
        // The sound depends on a drawing made while the counter is exactly 40, when the picture
        // first changes.
        if (animCounter == 40) PlaySound("PlayerDies");
        DrawSprite(Images.die[DeathImageIndex(animCounter)], sx, sy, 1.0f);
        return;
    }
    // A rider stands still in frame 0. Otherwise eight frames last four counts each: 45 % 32 = 13
    // gives frame 3.
    const std::size_t index = WaterUnder(*this) == 1 ? 0 : static_cast<std::size_t>((animCounter % 32) / 4);
    const std::vector<Texture>* frames = &downFrames;
    // Right has no frames of its own: it uses the left ones, with the last argument of
    // DrawSpritePart set to 1.
    if (direction == Left || direction == Right) frames = &leftFrames;
    if (direction == Up) frames = &upFrames;
    if (index >= frames->size()) return;
    const Texture& image = (*frames)[index];
    DrawSpritePart(image, Rect{sx, sy, sx + image.width, sy + image.height}, nullptr, direction == Right ? 1 : 0);
}
