// play_frame.h - one frame of play: the fade-in, the play step with its win, quit,
// death and chest checks, the victory at the exit, the fade-out, and on the top
// floor the scripted encounter with the Dark Wizard.
#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "world/objects.h"

enum PlayStates : std::int32_t {
    PlayStart = 0,
    PlayFadeIn = 1,
    PlayPlaying = 2,
    PlayFadeOut = 3,
};

// What PlayFrame returns.
enum PlayResult : std::int32_t {
    PlayGoesOn = 0,
    PlayDied = 3,  // the hero's death has finished: a life is lost
    PlayQuit = 4,  // the player left with the quit keys
    PlayWon = 5,   // the level is won, or a replayed recording has ended
};

// The Dark Wizard's projectile: a free-flying picture, not a shot.
struct BossProjectile {
    float x = 0.0f, y = 0.0f;
    std::int32_t angle = 0;
    float vx = 0.0f, vy = 0.0f;
    bool flying = false;
};

// The state of play between frames; the mode machine sets state to PlayStart before
// every attempt.
struct PlayFrameState {
    std::int32_t state = PlayStart;
    std::int32_t fadeStep = 0;
    Stopwatch tickWatch;  // restarted every 100 ms while fading
    Stopwatch fadeWatch;  // since the current fade began
    bool levelWon = false;
    bool longFade = false;  // the fade-out after the boss lasts 5 s
    std::int32_t bossTimer = 0;
    bool wizardAttacking = false;
    std::int32_t speechCounter = 0;
    std::int32_t swordTile = -1;
    std::int32_t defeatedWizard = -1;  // the Wizard's definition once he is gone
    BossProjectile projectile;
    bool escapeSearched = false;
    // The victory at the exit: the cheering picture shown, and since when.
    bool cheering = false;
    std::int32_t cheerImage = 0;
    Stopwatch cheerWatch;
};
extern PlayFrameState Play;

// One frame of play; replaying while a recording drives the hero.
std::int32_t PlayFrame(bool replaying);

// Escape or Q is held and no control is bound to it.
bool QuitKeysPressed();

// Back to the state before the first frame of a level; for tests and restarts.
void ResetPlayFrame();
