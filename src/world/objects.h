// objects.h - the records of everything that stands or moves on a level: the base
// Object, blocks, shots, monsters and the hero. Objects are held by value and
// copied member-wise.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "world/path_finding.h"

enum Direction : std::int32_t {
    Down = 0,
    Right = 1,
    Up = 2,
    Left = 3,
};

// An inclusive pixel rectangle: left, top, right, bottom.
struct Box {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The base of everything on a level. The virtual operations keep the order in which
// the game has always dispatched them.
struct Object {
    std::int32_t savedX = 0, savedY = 0, savedPrevX = 0, savedPrevY = 0;  // kept while a move is tried
    std::int32_t x = 0, y = 0;          // top-left pixel on the playfield
    std::int32_t prevX = 0, prevY = 0;  // before the last move
    std::int32_t speed = 2;             // pixels per move
    std::int32_t role = 0;              // 2: the hero and monsters that act like him
    std::uint8_t sliding = 0;           // on ice with a free path: keeps moving in dir
    std::uint8_t moving = 0;
    std::int32_t dir = Down;

    virtual ~Object() = default;
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;

    virtual void StartMoving(std::int32_t direction);
    // The walker test: may the object start a half-cell step in direction?
    virtual bool CanMove(std::int32_t direction);
    // The ice test: may it slide on in direction?
    virtual bool CanSlide(std::int32_t direction);
    virtual void Update() {}
    virtual void Draw(std::int32_t, std::int32_t, std::int32_t) {}
    virtual void Move();
    virtual bool CanSee(const Object&, std::int32_t) { return false; }
    virtual bool OverlapsCore(const Box& box) const;
    virtual bool IsHitBy(const Object& other) const;
    virtual bool Overlaps(const Object& other) const;
    virtual bool Touches(const Object& other) const;

    Box Square() const { return {x, y, x + 31, y + 31}; }
};

// A block the hero can push, made from a pushable tile of the map.
struct PushableObject : Object {
    std::int32_t tileIndex = -1;  // the tile it was made from: its picture and nothing else

    bool CanMove(std::int32_t direction) override;  // the block test
    // The block's own drawing (not the hero's Draw): frame 0 of its tile, since
    // blocks do not animate.
    void DrawBlock(std::int32_t frameCounter) const;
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
    bool CanMove(std::int32_t direction) override;  // the flight test
    void Update() override;                         // the burst and spent timers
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
    AStar_Tile pathFinder;         // its own search, kept for the whole level
    std::vector<TileLocation> trail;  // stalkers: half cells still to walk, oldest first

    // A monster of the kind at definitionIndex standing on its map cell.
    Monster(std::int32_t definitionIndex, std::int32_t column, std::int32_t row);

    void Update() override;
    void Move() override;
    bool CanSee(const Object& target, std::int32_t direction) override;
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
    void Update() override { ++animCounter; }
    void Draw(std::int32_t x, std::int32_t y, std::int32_t direction) override;
};

// Inclusive rectangles that touch or overlap.
bool RectsOverlap(const Box& a, const Box& b);

// Would mover, shifted 16 pixels in dir, overlap other? A moving or off-grid other
// also holds the half cell it is moving into.
bool WouldCollide(const Object& other, std::int32_t dir, const Object& mover);

// Does other stand anywhere ahead of looker in looker's facing (walls not considered)?
bool IsAheadOf(const Object& looker, const Object& other);

// 0 no corner on water (layer 0), 1 all four, 2 some.
std::int32_t WaterUnder(const Object& object);

// Does other stand next to mover in dir, on the same line, at most 32 pixels away?
bool IsAdjacentAhead(const Object& other, const Object& mover, std::int32_t dir);

// Moves an object that is off the half grid forward to the next multiple of 16.
void SnapToHalfGrid(Object& object);

bool IsOnGrid(const Object& object);
bool IsOnHalfGrid(const Object& object);
std::int32_t Opposite(std::int32_t dir);
