// play_ideas.h - the ideas a run of play uses: which tile and monster rules it touched
// (a freeze, a push of a crate, a bridge, a raft...), watched frame by frame on the
// level being played, with their names and the patterns that forbid them.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The kinds of idea. The first ones belong to the level as a whole; the others to
// one monster kind each ("freeze:grimm").
enum IdeaType : int {
    ShootIdea,   // the hero fired a magic shot
    CrateIdea,   // a crate (any block) moved
    BridgeIdea,  // the bridge power-up was laid
    HammerIdea,  // the hammer power-up smashed a rock
    ButtonIdea,  // a button was held down
    IceIdea,     // the hero, a block, a frozen monster or a mirror monster slid on ice
    SandIdea,    // the hero walked on a slow floor
    GrateIdea,   // the hero or a frozen monster stood over a grate
    RaftIdea,    // the hero rode a frozen monster on water
    FreezeIdea,  // a monster of the kind was frozen
    FlyIdea,     // ... sent flying
    PushIdea,    // ... pushed along the floor while frozen
    FloatIdea,   // ... afloat on water while frozen
    PressIdea,   // ... held a button down
    MirrorIdea,  // ... (a mirror monster) took a heart or the chest
    ShoveIdea,   // ... (a pusher) pushed the hero or a mirror monster
    StunIdea,    // ... (a gazer) stunned a mirror monster
    KillIdea,    // ... killed a mirror monster by touch or spit
    IdeaTypeCount,
};
inline constexpr int LevelIdeaTypes = FreezeIdea;
inline constexpr int KindIdeaTypes = IdeaTypeCount - LevelIdeaTypes;
// A level may hold monsters of at most this many kinds.
inline constexpr int MaxLevelKinds = 16;
using IdeaSet = std::bitset<LevelIdeaTypes + KindIdeaTypes * MaxLevelKinds>;

struct IdeaTypeInfo {
    const char* name;
    const char* help;
};
// Name and meaning of each type, in IdeaType order: the one table --help prints.
const IdeaTypeInfo& IdeaTypeOf(int type);

// Whether a pattern of --forbid names a type, a kind of the game, or both (see
// IdeaWatch::Match); false with error set if not.
bool KnownIdeaPattern(const std::string& pattern, const std::vector<std::string>& kindNames, std::string& error);

// The ideas of the level just loaded: which monster kinds it holds, and the watch over
// its frames. Kind names are the monsters' file names without ".mon" ("grimm").
class IdeaWatch {
public:
    // Called after the level is built. False when it holds more kinds than MaxLevelKinds.
    bool Begin(const std::vector<std::string>& kindNames);

    // The name of an idea of this level ("shoot", "freeze:grimm").
    std::string Name(std::size_t idea) const;
    std::vector<std::string> Names(const IdeaSet& ideas) const;

    // The ideas a pattern forbids: a type ("freeze", every kind), a kind ("grimm",
    // every type of that kind) or both ("freeze:grimm"), matched case-insensitively.
    // False with error set when the pattern names no type and no kind the game has.
    bool Match(const std::string& pattern, IdeaSet& ideas, std::string& error) const;

    // Around every frame of play: Before notes what the frame may change, After adds
    // to used the ideas it touched. Start is called whenever the state of play was
    // replaced (a restored state), before the next Before. Monsters that come or go
    // during play (the boss fight's) are followed: the frame in which they do adds no
    // idea of a monster, and those of kinds beyond MaxLevelKinds add none at all.
    void Start();
    void Before();
    void After(IdeaSet& used);

private:
    struct MonsterNote {
        std::int32_t state, x, y, shotState, definition;
    };
    std::size_t Idea(int type, std::size_t monster) const;
    // Gives every monster of the level its kind's slot (NoSlot past MaxLevelKinds
    // kinds); false when the kinds are too many.
    bool TakeMonsters();
    static constexpr std::size_t NoSlot = MaxLevelKinds;
    void NoteHearts();

    std::vector<std::string> allKinds;       // every kind of the game, by definition index
    std::vector<std::int32_t> levelKinds;    // the definitions present, by slot
    std::vector<std::size_t> slotOfMonster;  // per monster of the level
    bool hasMirror = false;
    std::vector<MonsterNote> monsters;
    std::vector<std::int32_t> blocks;  // x, y of each
    std::int32_t heroShotState = 0, heartsTaken = 0, phase = 0;
    std::uint8_t powerUpReady = 0;
    std::vector<bool> heartCells;  // hearts standing before the frame, by cell (mirror levels)
};
