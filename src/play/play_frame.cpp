// play_frame.cpp - the play frame and the Dark Wizard's encounter.
#include "play/play_frame.h"

#include <cmath>

#include "content/demo_playback.h"
#include "content/monster_definitions.h"
#include "content/tile_definitions.h"
#include "core/common_images.h"
#include "core/options.h"
#include "core/run_state.h"
#include "platform/keyboard.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "play/hero.h"
#include "play/level_drawing.h"
#include "play/monster_behaviour.h"
#include "play/tile_rules.h"
#include "ui/hud.h"
#include "ui/text.h"
#include "world/level.h"
#include "world/level_construction.h"
#include "world/path_finding.h"

// Steps a level through start, fade-in, play and fade-out, with Play holding what must last from
// one call of PlayFrame to the next. A playing frame moves the hero and repaints the dirty cells,
// lets the encounter act on the boss level, draws the hero on top, and then tests for win, quit,
// touches and death in that order. The encounter is a script counted in frames by Play.bossTimer,
// with BossPhase choosing the scene. Moving pictures mark the places they cover and the next
// frame's repaint clears them, so the order of marking, repainting and drawing matters.
PlayFrameState Play;

namespace {

constexpr int EscapeKey = 1, QKey = 16, LeftShift = 42, RightShift = 54;
// Playing reports a death from 100 up to just below this value, so a counter at or above it keeps
// the death pending until ReleaseHeldDeath sets it to 0.
constexpr std::int32_t GazeDeath = 9999;  // the death counter of a hero held by a gaze

// The boss fight's walk out: a uniform-cost search, made once.
AStar_Tile& EscapePath() {
    // Static, so that the route found at step 134 of the defeat is still there, with its cursor,
    // in the later frames that walk it.
    static AStar_Tile path(0.0f);
    return path;
}

// A stunned monster is still in play: it can be touched and killed, and Die gives it a longer
// timer.
bool OutOfPlay(const Monster& m) { return m.state == Flying || m.state == Gone || m.state == Dying; }

const MonsterDefinition& DefinitionOf(const Monster& m) {
    return MonsterDefinitions[static_cast<std::size_t>(m.definition)];
}

// Counter 0 starts the ordinary death, which Playing reports once the counter has reached 100. A
// second call starts the count again.
void StartDying(std::int32_t counter) {
    Level.heroDying = 1;
    Hero.animCounter = counter;
}

bool Held(std::uint32_t code) { return code < 256 && KeyState[code] != 0; }

// Lets a player bind Q or Escape to a control without leaving the level each time it is used.
bool BoundToAControl(std::uint32_t code) {
    return Options.keyLeft == code || Options.keyRight == code || Options.keyUp == code || Options.keyDown == code ||
           Options.keyShoot == code || Options.keyDie == code;
}

// Leaves the tint alpha at 255, not at its earlier value. With a lower alpha the picture below
// shows through, which FadeOut uses to darken the screen layer by layer.
void BlackOver(std::int32_t alpha) {
    SetTintAlpha(alpha);
    DrawSpritePart(Images.black, Rect{0, 0, ScreenWidth, ScreenHeight}, nullptr, 0);
    SetTintAlpha(255);
}

// The caller's frame still ends with PlayGoesOn; the win is reported by FadeOut once the time is
// up. Both watches must start here, as FadeOut reads one for its pace and the other for its
// length.
void BeginFadeOut(bool longFade) {
    Play.state = PlayFadeOut;
    Play.levelWon = true;
    Play.longFade = longFade;
    Play.tickWatch.Start();
    Play.fadeWatch.Start();
    Play.fadeStep = 0;
}

void Die(Monster& m) {
    // The timer has to be chosen before the state is overwritten, since it depends on whether the
    // monster was stunned.
    m.stateTimer = m.state == Stunned ? 30 : 0;
    m.state = Dying;
    m.moving = 0;
}

// Monsters of kind Mirror are tested against the other monsters and their shots, the rest against
// the hero. The continue after the inner loop means that touching a mirror does not kill the hero.
void TouchChecks() {
    for (Monster& a : Monsters) {
        if (OutOfPlay(a)) continue;
        if (DefinitionOf(a).kind == Mirror) {
            // Every killer of the step counts, also after the first: each shot that
            // touches it is spent, and each killer sets its death timer anew.
            for (Monster& b : Monsters) {
                if (&b == &a) continue;
                if (!OutOfPlay(b) && a.Touches(b) && (DefinitionOf(b).attack == 1 || DefinitionOf(b).attack == 2)) {
                    Die(a);
                } else if (b.shot.moving && b.shot.state == InFlight && a.Touches(b.shot)) {
                    // The shooter's own state is not asked for here, so a shot in flight still
                    // kills the mirror when its owner is already dying or gone.
                    Die(a);
                    b.shot.state = Spent;
                    b.shot.moving = 0;
                    // Die must run first, because the shot takes over the timer it sets. For a
                    // stunned mirror hit by two shots in one step, the first gets 30; by then the
                    // mirror is Dying, so the second gets 0 and the mirror's timer ends at 0 as
                    // well.
                    b.shot.counter = a.stateTimer;
                }
            }
            continue;
        }
        const std::int32_t attack = DefinitionOf(a).attack;
        // Contact kills only while the monster is Active, a stricter test than the one for mirrors
        // above, which any monster still in play passes.
        if (!Level.heroDying && Hero.Touches(a) && (attack == 1 || attack == 2) && a.state == Active) StartDying(0);
        if (a.shot.moving && a.shot.state == InFlight && Hero.Touches(a.shot)) {
            StartDying(0);
            // Stopping the shots of all monsters keeps the ones later in this loop from hitting
            // him too and restarting the death.
            for (Monster& m : Monsters) m.shot.moving = 0;
        }
    }
}

// A death held by a gaze becomes the ordinary death once no gaze is in flight, so
// that it always ends. Before the hero's first input shots stand still: a gazer
// that sees the start cell would hold him for ever, so the death goes on at once.
void ReleaseHeldDeath() {
    if (!Level.heroDying || Hero.animCounter < GazeDeath) return;
    if (Level.started) {
        for (const Monster& m : Monsters) {
            // One gaze still moving is enough to keep the hero held.
            if (m.shot.blockerKind == 2 && m.shot.state == InFlight && m.shot.moving) return;
        }
    }
    Hero.animCounter = 0;
}

void StartVictory() {
    PlaySong("victorymusic", false);
    Level.buttonCount = ExitReachedButtonCount;
    Play.cheering = true;
    // With -1 the first CheerFrame skips its wait and shows picture 0 at once.
    Play.cheerImage = -1;
}

// One picture of the cheering at the exit every 500 ms, at least 8 of them and
// until the victory music has ended.
std::int32_t CheerFrame() {
    if (Play.cheerImage >= 0 && Play.cheerWatch.ElapsedMs() <= 500) return PlayGoesOn;
    ++Play.cheerImage;
    // Pictures 0 to 7 have each had their 500 ms when the count reaches 8, so the cheering takes
    // at least 4 seconds. If the music is still playing then, further pictures follow.
    if (Play.cheerImage >= 8 && !IsSongPlaying("victorymusic")) {
        Play.cheering = false;
        return PlayWon;
    }
    Play.cheerWatch.Start();
    BeginFrame();
    // Repainting the hero's square first removes the previous cheering picture.
    MarkDirtyRect(Hero.x, Hero.y, 32, 32);
    RedrawDirty();
    ++LevelFrame;
    if (!Hero.cheerFrames.empty()) {
        // The count runs past the end of the list and wraps: with 3 pictures, number 4 shows
        // picture 1.
        const Texture& cheer = Hero.cheerFrames[static_cast<std::size_t>(Play.cheerImage) % Hero.cheerFrames.size()];
        DrawSprite(cheer, Level.originX + Hero.x, Level.originY + Hero.y, 1.0f);
    }
    EndFrame();
    return PlayGoesOn;
}

// ---- The encounter with the Dark Wizard ----

constexpr std::int32_t WizardX = 160, WizardY = 192;

// The Wizard's picture, drawn before he is a monster and after he is gone. Looked up
// quietly: a missing kind is reported once, when the fight creates him.
const Texture* WizardImage(bool awake) {
    const MonsterDefinition* d = nullptr;
    // Once RemoveWizard has stored his definition, that index is used directly; before that he is
    // looked up by id. The result is null when there is no such kind or its picture list is empty,
    // and callers must test for it.
    if (Play.defeatedWizard >= 0) {
        d = &MonsterDefinitions[static_cast<std::size_t>(Play.defeatedWizard)];
    } else {
        for (const MonsterDefinition& kind : MonsterDefinitions) {
            if (kind.id == DarkWizardId) {
                d = &kind;
                break;
            }
        }
    }
    if (d == nullptr) return nullptr;
    const std::vector<Texture>& list = awake ? d->awakeDown : d->asleepDown;
    return list.empty() ? nullptr : &list.front();
}

void MarkWizardArea() { MarkDirtyRect(WizardX, WizardY, 96, 64); }

// Stores the index of the tile, not its id, and does nothing for an unknown id. Mind the order of
// subscripts: tiles takes column before row, while animated and MarkDirty take row before column.
void PlaceTile(std::int32_t id, std::int32_t column, std::int32_t row) {
    const std::int32_t index = FindTileIndex(id);
    if (index < 0) return;
    Level.tiles[2][column][row] = index;
    Level.animated[row][column] = 1;
    MarkDirty(row, column);
}

// Adding to Monsters may invalidate references and iterators into it, so this must not be called
// from a loop over the monsters. An unknown id adds nothing.
void CreateMonster(std::int32_t id, std::int32_t column, std::int32_t row) {
    const std::int32_t index = FindMonsterIndex(id);
    if (index < 0) return;
    Monster m(index, column, row);
    m.dir = m.homeDir = Down;
    SetUpMonsterShot(m);
    Monsters.push_back(std::move(m));
}

// The sword first rises spinning, then drops point-on at 4 pixels a step. The halves join
// smoothly: at t = 99 it is 125 pixels down and turned by 1168 degrees, which is 88 past three
// full turns; at t = 100 it is at 124 and fixed at 90 degrees. At t = 160 it has reached 364.
void DrawSword(std::int32_t t) {
    if (Play.swordTile < 0) return;
    const TileDefinition& sword = TileDefinitions[static_cast<std::size_t>(Play.swordTile)];
    if (sword.frames.size() < 3) return;
    const Texture& image = sword.frames[2];
    if (t <= 99) {
        const std::int32_t y = Level.originY + 224 - t;
        static constexpr std::uint32_t colours[6] = {0xFFFF0000, 0xFFFFFF00, 0xFF00FF00,
                                                     0xFF00FFFF, 0xFF0000FF, 0xFFFF00FF};
        const std::uint32_t saved = Tint;
        Tint = colours[t % 6];
        DrawSpriteRotated(image, Level.originX + 192, y, static_cast<float>(t * 118 / 10), 1.0f, 0);
        Tint = saved;
        // The margin of 8 pixels on each side is for the rotation: a 32-pixel square turned by 45
        // degrees is about 45 pixels across. The mark takes level coordinates, without the origin
        // that drawing needs.
        MarkDirtyRect(192 - 8, 224 - t - 8, 48, 48);
    } else {
        const std::int32_t y = Level.originY + 4 * t - 276;
        DrawSpriteRotated(image, Level.originX + 192, y, 90.0f, 1.0f, 0);
        MarkDirtyRect(192 - 8, y - Level.originY - 8, 48, 48);
        // The sword pushes the hero down the lane in front of it.
        if (y + 10 > Hero.y) Hero.y += 4;
    }
}

void DrawWizard(bool awake, std::int32_t alpha) {
    const Texture* image = WizardImage(awake);
    if (image == nullptr) return;
    SetTintAlpha(alpha);
    DrawSprite(*image, Level.originX + WizardX, Level.originY + WizardY, 1.0f);
    SetTintAlpha(255);
}

// The Wizard's speech, one step of it. Every step ends the frame at once; the last
// one first repaints the playfield and the hero, and lets the timer move on.
void Speech() {
    // Setting bossTimer back to 219 makes Encounter count to 220 again in the next frame and
    // return here, so the script stands still for 400 steps. It also tells Playing to leave out
    // the hero's step and the repaint, which would wipe the text. Step 401 leaves the timer at
    // 220, and the script goes on with 221.
    ++Play.speechCounter;
    const std::int32_t s = Play.speechCounter;
    struct Line {
        std::int32_t from, to;
        const char* text;
        std::int32_t x, y;
    };
    static constexpr Line lines[] = {{1, 79, "I am the Dark Wizard.", 64, 20},
                                     {80, 159, "Thanks for leading me", 60, 60},
                                     {160, 239, "straight to the sword.", 60, 100},
                                     {240, 319, "Now prepare to die", 70, 140}};
    if (s <= 400) {
        for (const Line& line : lines) {
            if (s >= line.from && s <= line.to) DrawTextOnBacking(line.text, line.x, line.y, 3, s - line.from);
        }
        Play.bossTimer = 219;
        return;
    }
    for (auto& row : Level.dirty) {
        for (std::int32_t& cell : row) cell = 1;
    }
    RedrawDirty();
    // Playing ends the frame right after this without drawing the hero, so he has to be drawn
    // here, over the repainted cells.
    Hero.Draw(Hero.x, Hero.y, Hero.dir);
}

// Aims once, at where the hero is now, and does not follow him. The direction is scaled to 4
// pixels a step: for a hero at (240, 230) the offset is (30, 40) with length 50, which gives (2.4,
// 3.2). A length of 0 gives no speed instead of a division by zero.
void LaunchProjectile() {
    BossProjectile& p = Play.projectile;
    p.x = 210.0f;
    p.y = 190.0f;
    const float dx = static_cast<float>(Hero.x) - 210.0f;
    const float dy = static_cast<float>(Hero.y) - 190.0f;
    const float length = sqrtf(dx * dx + dy * dy);
    p.vx = length > 0.0f ? dx / length * 4.0f : 0.0f;
    p.vy = length > 0.0f ? dy / length * 4.0f : 0.0f;
    p.flying = true;
}

// While the hero dies the projectile stays where it was, still drawn, no longer turning.
void StepProjectile() {
    BossProjectile& p = Play.projectile;
    if (!Level.heroDying) {
        p.x += p.vx;
        p.y += p.vy;
    }
    if (!p.flying) return;
    const std::int32_t px = static_cast<std::int32_t>(p.x), py = static_cast<std::int32_t>(p.y);
    const std::int32_t saved = TintAlpha;
    // Three copies, the faintest turned furthest back and the strongest drawn last, give the spin
    // a trail.
    const std::pair<std::int32_t, std::int32_t> trail[3] = {{-20, 50}, {-10, 70}, {0, 140}};
    for (const auto& [offset, alpha] : trail) {
        SetTintAlpha(alpha);
        DrawSpriteRotated(Images.bossProjectile, Level.originX + px, Level.originY + py,
                          static_cast<float>(p.angle + offset), 1.0f, 0);
    }
    SetTintAlpha(saved);
    if (!Level.heroDying) p.angle += 10;
    // Straight down from 190 the limit is passed after 46 steps, at 374, long before the next
    // launch 160 steps later.
    if (p.x < 32.0f || p.x > 360.0f || p.y < 64.0f || p.y > 370.0f) p.flying = false;
    // Marked even when the flight has just ended, so that the last picture is erased by the next
    // repaint.
    MarkDirtyRect(px, py, 32, 32);
}

// Both boxes are smaller than the pictures: 26 pixels square for the projectile, the middle 12 for
// the hero. A graze at the edge does not count.
bool ProjectileHitsHero() {
    const BossProjectile& p = Play.projectile;
    const std::int32_t px = static_cast<std::int32_t>(p.x), py = static_cast<std::int32_t>(p.y);
    return RectsOverlap({px + 3, py + 3, px + 29, py + 29}, {Hero.x + 10, Hero.y + 10, Hero.x + 22, Hero.y + 22});
}

// Finds him by behaviour, the first monster of kind Still with attack 1, not by id. His definition
// is kept so that WizardImage can still draw him sinking, and the loop must be left after erase,
// which invalidates the iterator.
void RemoveWizard() {
    for (auto it = Monsters.begin(); it != Monsters.end(); ++it) {
        const MonsterDefinition& d = DefinitionOf(*it);
        if (d.kind == Still && d.attack == 1) {
            MarkWizardArea();
            Play.defeatedWizard = it->definition;
            Monsters.erase(it);
            return;
        }
    }
}

// Walks the hero to half-cell (12, 24), which is pixel (192, 384), after the Wizard has finished
// sinking at step 133. The search is made once, at step 134, and later steps follow its result.
void WalkOut(std::int32_t t) {
    AStar_Tile& path = EscapePath();
    if (t == 134) {
        path.settings.searcher = nullptr;
        path.settings.stalkersBlock = true;
        if (!path.FindPath(TileLocation{Hero.x / 16, Hero.y / 16}, TileLocation{12, 24})) {
            ShowMessageBox("Error!", "Aah, no path was found!");
        }
        Play.escapeSearched = true;
    }
    if (t < 134 || !Play.escapeSearched) return;
    if (!path.AtEnd()) {
        const TileLocation next = path.NextStep();
        // A step counts as done only at its exact pixel position. Until then the hero is sent
        // towards it, sideways before up or down.
        if (Hero.x == next.x * 16 && Hero.y == next.y * 16) {
            path.Advance();
        } else if (next.x * 16 > Hero.x) {
            Hero.StartMoving(Right);
        } else if (next.x * 16 < Hero.x) {
            Hero.StartMoving(Left);
        } else if (next.y * 16 < Hero.y) {
            Hero.StartMoving(Up);
        } else {
            Hero.StartMoving(Down);
        }
    } else if (t >= 335) {
        // Waits both for the end of the route and for step 335, so a short route does not cut the
        // scene short. The change of state keeps this from running again.
        BeginFadeOut(true);
        PlaySong("victory", false);
    }
}

// Returns true when the frame must end at once (the speech).
bool Encounter() {
    if (!Level.heroDying && BossPhase == 2 && Play.projectile.flying && ProjectileHitsHero()) {
        StartDying(0);
        return false;
    }
    // The count goes up before the switch, so a scene that sets the timer to 0 is followed by step
    // 1, and one that sets it to -1 by step 0.
    const std::int32_t t = ++Play.bossTimer;
    switch (BossPhase) {
        case 0:
            // The exact position of column 6, row 8, directly below the sword's cell.
            if (Hero.x == 192 && Hero.y == 256) {
                Play.bossTimer = 0;
                PlaySong("boss", true);
                BossPhase = 1;
                Hero.moving = 0;
                // The tile leaves the map, where -1 means none, and its index is kept for
                // DrawSword to animate.
                Play.swordTile = Level.tiles[2][6][7];
                Level.tiles[2][6][7] = -1;
                MarkDirty(7, 6);
            }
            break;
        case 1:
            if (t <= 220) InputLock = true;
            if (t >= 1 && t <= 160) DrawSword(t);
            if (t == 102) PlaySound("Ahhh");
            if (t == 115) PlaySound("SendMonsterFlying");
            // Runs from alpha 15 at step 161 to 251 at step 220, 4 more each step.
            if (t >= 161 && t <= 220) DrawWizard(true, std::max(0, std::min(255, 4 * t - 629)));
            // Passed once, on the way up. During the speech the timer is set to 219 but counted to
            // 220 before it is looked at, so the speech is not restarted.
            if (t == 219) Play.speechCounter = 0;
            if (t == 220) {
                Speech();
                return true;
            }
            // He is not yet a monster, so his sleeping picture is drawn by hand, and his area
            // marked, until the fight creates him at step 300.
            if (t >= 221) {
                InputLock = false;
                MarkWizardArea();
                DrawWizard(false, 255);
            }
            if (t == 240) {
                // Two of the three buttons whose pressing ends the fight in phase 2; the third
                // follows at step 290.
                PlaceTile(BossButtonId, 3, 7);
                PlaceTile(BossButtonId, 9, 7);
            }
            if (t == 250) CreateMonster(BossPresserId, 10, 4);
            if (t == 260) CreateMonster(BossPresserId, 2, 4);
            if (t == 270) CreateMonster(BossPresserId, 9, 5);
            if (t == 280) CreateMonster(BossPresserId, 3, 5);
            if (t == 290) {
                CreateMonster(BossGuardId, 6, 4);
                PlaceTile(BossButtonId, 6, 2);
                const std::int32_t heart = FindTileIndex(BossHeartId);
                if (heart >= 0) {
                    Level.tiles[2][6][9] = heart;
                    Level.heartShots[6][9] = 1;
                    MarkDirty(9, 6);
                }
            }
            if (t == 300 && !Level.heroDying) {
                DrawLevel(LevelFrame);
                CreateMonster(DarkWizardId, 5, 6);
                // From here the timer counts the attack cycle instead of the script. A hero who is
                // dying at this step does not start the fight.
                BossPhase = 2;
                Play.wizardAttacking = false;
                Play.projectile = BossProjectile{};
                Play.bossTimer = 0;
                Level.started = 1;
            }
            break;
        case 2: {
            // Remembered for later attempts: Start then goes straight to phase 2, without sword
            // and speech.
            BossReached = true;
            if (Level.buttonsPressed == 3) {
                // The defeat begins with the next step; this one still moves the projectile.
                BossPhase = 3;
                Play.bossTimer = -1;
            }
            // A cycle of 160 steps: he wakes at 123, shoots at 130 and rests again at 159. When
            // the timer has just been set to -1 the remainder is -1 too, so none of these happens
            // in the last step.
            const std::int32_t k = Play.bossTimer % 160;
            if (k == 123 || k == 159) {
                Play.wizardAttacking = k == 123;
                BossBlink = Play.wizardAttacking;
                MarkWizardArea();
            }
            if (k == 130 && !Level.heroDying) LaunchProjectile();
            StepProjectile();
            break;
        }
        case 3:
            if (t == 0) {
                RemoveWizard();
                // With this phase set, Playing stops calling ChestRules.
                SetPhase(ChestTaken);
                StopMusic();
                PlaySound("OpenDoor");
                PlaySound("Haha");
                BossBlink = false;
            }
            if (t >= 0 && t <= 133) {
                const Texture* image = WizardImage(false);
                if (t <= 29) {
                    // He stands on the hall as this frame's repaint of his area left it.
                    if (image != nullptr) DrawSprite(*image, Level.originX + WizardX, Level.originY + WizardY, 1.0f);
                } else if (image != nullptr) {
                    // The top moves down by as much as the picture loses in height, so its lower
                    // edge stays in place and he seems to sink into the floor. A 64-pixel picture
                    // is drawn 63 high and 1 lower at step 30, and is gone at step 93.
                    const std::int32_t sunk = t - 29;
                    const std::int32_t height = image->height - sunk;
                    if (height > 0) {
                        const Rect source{0, 0, image->width, height};
                        const std::int32_t top = Level.originY + WizardY + sunk;
                        DrawSpritePart(*image, Rect{Level.originX + WizardX, top, Level.originX + WizardX + image->width,
                                                    top + height},
                                       &source, 0);
                    }
                }
                MarkWizardArea();
            }
            WalkOut(t);
            break;
        default:
            break;
    }
    return false;
}

// ---- The states of the play frame ----

std::int32_t FadeIn() {
    if (Play.tickWatch.ElapsedMs() <= 100) return PlayGoesOn;
    ++Play.fadeStep;
    Play.tickWatch.Start();
    // Steps 1 to 8 give 30 to 240; step 9 would give 270 and is held at 255.
    const std::int32_t alpha = Play.fadeStep * 30 <= 255 && Play.fadeWatch.ElapsedMs() < 1000 ? Play.fadeStep * 30 : 255;
    BeginFrame();
    SetTintAlpha(alpha);
    DrawLevel(0);
    Hero.Draw(Hero.x, Hero.y, Hero.dir);
    DrawHud(true);
    SetTintAlpha(255);
    if (Play.fadeWatch.ElapsedMs() >= 1000) Play.state = PlayPlaying;
    EndFrame();
    return PlayGoesOn;
}

std::int32_t FadeOut() {
    if (Play.tickWatch.ElapsedMs() <= 100) return PlayGoesOn;
    Play.tickWatch.Start();
    const std::uint32_t length = Play.longFade ? 5000 : 1000;
    BeginFrame();
    if (Play.fadeWatch.ElapsedMs() >= length && Play.levelWon) {
        BlackOver(255);
        EndFrame();
        return PlayWon;
    }
    // The level is not redrawn: each tick lays one more thin black layer over the last picture.
    // The long fade has more ticks and so uses a thinner layer.
    BlackOver(Play.longFade ? 20 : 60);
    EndFrame();
    return PlayGoesOn;
}

std::int32_t Playing(bool replaying) {
    if (Play.cheering) return CheerFrame();
    BeginFrame();
    if (FullRedraw) {
        ClearScreen();
        DrawLevel(LevelFrame);
        Hero.Draw(Hero.x, Hero.y, Hero.dir);
        DrawHud(true);
        FullRedraw = false;
    }
    const bool speaking = BossLevel && BossPhase == 1 && Play.bossTimer == 219;
    if (!speaking) {
        // His old place must be marked before HeroStep moves him, or a trail of old pictures would
        // stay behind.
        MarkDirtyRect(Hero.x, Hero.y, 32, 32);
        HeroStep();
        RedrawDirty();
    }
    if (BossLevel && Encounter()) {
        EndFrame();
        return PlayGoesOn;
    }
    // Drawn after the encounter, so the hero stands in front of the sword, the Wizard and the
    // projectile.
    Hero.Draw(Hero.x, Hero.y, Hero.dir);
    EndFrame();

    // Leaving through the top edge wins the level, as does holding both shift keys anywhere but on
    // the boss level.
    if (Hero.y < 39 || (Held(LeftShift) && Held(RightShift) && !BossLevel)) {
        BeginFadeOut(false);
        return PlayGoesOn;
    }
    if (Level.phase == ChestTaken && IsOnGrid(Hero)) {
        for (int layer = 0; layer < Layers; ++layer) {
            const TileDefinition* tile = TileAt(layer, Hero.x / CellSize, Hero.y / CellSize);
            if (tile != nullptr && tile->kind == Exit) {
                StartVictory();
                // The frame above is already closed by EndFrame, so CheerFrame can open its own
                // for the first picture.
                return CheerFrame();
            }
        }
    }
    // A recording is not disturbed by the keyboard: quitting and the key for giving up are left
    // out while one plays.
    if (!replaying) {
        if (QuitKeysPressed()) return PlayQuit;
        if (Held(Options.keyDie) && !Level.heroDying && !(BossLevel && (BossPhase == 1 || BossPhase == 3))) {
            StartDying(0);
        }
    }
    if (!WorldFrozen) TouchChecks();
    ReleaseHeldDeath();
    if (!Level.heroDying && Level.started && Level.phase != ChestTaken) ChestRules();
    ++LevelFrame;
    if (Level.heroDying && Hero.animCounter >= 100 && Hero.animCounter < GazeDeath) return PlayDied;
    // The parameter is what the caller knew when the frame began; Replaying has since become false
    // if the recording ran out. Death is tested first, so a recording that ends in one reports
    // PlayDied.
    if (replaying && !Replaying) return PlayWon;
    return PlayGoesOn;
}

std::int32_t Start() {
    Play.levelWon = false;
    Play.longFade = false;
    Play.cheering = false;
    // The tutorial starts its levels without a reset: a fight left mid-blink must not
    // send their monsters to sleep.
    BossBlink = false;
    if (BossLevel) {
        Play.wizardAttacking = false;
        Play.projectile = BossProjectile{};
        Play.bossTimer = 0;
        Play.escapeSearched = false;
        Level.phase = ChestOpen;
        Level.heartCount = 0;
        Level.buttonCount = 0;
    }
    // Elsewhere the level starts with the hero's first input. A repeated boss fight runs from the
    // first frame, as there is no script to start it.
    Level.started = BossLevel && BossReached;
    if (BossReached) BossPhase = 2;
    Play.fadeStep = 0;
    Play.tickWatch.Start();
    Play.fadeWatch.Start();
    Play.state = PlayFadeIn;
    // The watches have just been started, so this call normally draws nothing and the first
    // picture follows after 100 ms.
    return FadeIn();
}

}  // namespace

bool QuitKeysPressed() {
    return (Held(EscapeKey) && !BoundToAControl(EscapeKey)) || (Held(QKey) && !BoundToAControl(QKey));
}

// Also clears the sword's tile and the defeated Wizard, which Start leaves as they are. BossPhase,
// BossReached and the level itself are not touched.
void ResetPlayFrame() {
    Play = PlayFrameState{};
    InputLock = false;
    BossBlink = false;
}

std::int32_t PlayFrame(bool replaying) {
    switch (Play.state) {
        case PlayStart: return Start();
        case PlayFadeIn: return FadeIn();
        case PlayPlaying: return Playing(replaying);
        case PlayFadeOut: return FadeOut();
        default: return PlayGoesOn;
    }
}
