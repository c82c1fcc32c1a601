// objects.h - the records of everything that stands or moves on a level: the base
// Object, blocks, shots, monsters and the hero. Objects are held by value and
// copied member-wise.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"

enum Direction : std::int32_t {
    Down = 0,
    Right = 1,
    Up = 2,
    Left = 3,
};

struct Object {
    std::int32_t savedX = 0, savedY = 0, savedPrevX = 0, savedPrevY = 0;  // kept while a move is tried
    std::int32_t x = 0, y = 0;          // top-left pixel on the playfield
    std::int32_t prevX = 0, prevY = 0;  // before the last move
    std::int32_t speed = 2;             // pixels per move
    std::int32_t role = 0;              // 2: the hero and monsters that act like him
    std::uint8_t sliding = 0;           // on ice with a free path: keeps moving in dir
    std::uint8_t moving = 0;
    std::int32_t dir = Down;
};

// A block the hero can push, made from a pushable tile of the map.
struct PushableObject : Object {
    std::int32_t tileIndex = -1;  // the tile it was made from: its picture and nothing else
};

enum ShotState : std::int32_t {
    InFlight = 0,
    Burst = 1,  // shows the burst for 16 steps
    Idle = 2,   // may be fired
    Spent = 3,  // a monster's shot that hit a mirror monster: shown still for 96 steps
};

struct Projectile : Object {
    std::int32_t counter = 0;      // steps since the last change of state
    std::int32_t state = Idle;
    std::int32_t blockerKind = 3;  // 3: tiles that block shots stop it; 2: tiles that block stares
    Texture image;                 // in flight, facing left
    std::vector<Texture> burstFrames;

    Projectile() { speed = 8; }
};

enum MonsterState : std::int32_t {
    Active = 0,
    Thawing = 1,
    Frozen = 2,
    Flying = 3,
    Dying = 4,
    Gone = 5,
    Stunned = 6,
};

// A cell of the half-cell grid (26 x 28) that path finding works on.
struct TileLocation {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const TileLocation&) const = default;
};

struct Monster : Object {
    std::int32_t homeX = 0, homeY = 0;  // its map cell, where it comes back after being Gone
    std::int32_t homeDir = Up;          // the facing it comes back with
    Projectile shot;                    // its spit or gaze
    const std::vector<Texture>* images = nullptr;  // the list chosen for drawing
    std::int32_t stateTimer = 0;
    std::int32_t driftDir = Down;  // while Frozen or Thawing: where a push or the water carries it
    std::int32_t stuck = 0;        // 0 following a path, 1 blocked, 2 no path found
    std::int32_t state = Active;
    std::int32_t definition = -1;  // index into MonsterDefinitions
    std::int32_t patrolAxis = 0;   // 0 horizontal, 1 vertical
    std::vector<TileLocation> trail;  // stalkers: half cells still to walk, oldest first

    // A monster of the kind at definitionIndex standing on its map cell.
    Monster(std::int32_t definitionIndex, std::int32_t column, std::int32_t row);
};

struct Player : Object {
    std::uint8_t powerUpReady = 0;
    Projectile shot;  // the magic shot
    std::int32_t shots = 0;
    std::int32_t animCounter = 0;  // walk cycle; while dying, the death counter
    std::vector<Texture> leftFrames;  // 8 walking images each; right is left mirrored
    std::vector<Texture> upFrames;
    std::vector<Texture> downFrames;
    std::vector<Texture> cheerFrames;

    Player() { role = 2; }
};
