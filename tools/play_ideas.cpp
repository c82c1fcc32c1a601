// play_ideas.cpp - watching the frames of play for the rules they touch.
#include "play_ideas.h"

#include <algorithm>
#include <cctype>

#include "content/monster_definitions.h"
#include "content/tile_definitions.h"
#include "world/level.h"

namespace {

// Watches play frame by frame and collects the rules it touches as bits of an IdeaSet. Begin gives
// the monster kinds of the level their slots; then Before must copy the state of Monsters, Level
// and Hero ahead of a frame, and After compares that copy with the new state and sets bits. Match
// turns a typed pattern into bits, and Names turns bits back into text. All share one numbering in
// this table's order: the level-wide types first, then a block of MaxLevelKinds bits for each type
// that belongs to a kind.
constexpr IdeaTypeInfo Types[IdeaTypeCount] = {
    {"shoot", "the hero fires a magic shot"},
    {"crate", "a crate (any block) moves"},
    {"bridge", "the bridge power-up is laid"},
    {"hammer", "the hammer power-up smashes a rock"},
    {"button", "a button is held down"},
    {"ice", "the hero, a block, a frozen monster or a mirror monster slides on ice"},
    {"sand", "the hero walks on a slow floor"},
    {"grate", "the hero or a frozen monster stands over a grate"},
    {"raft", "the hero rides a frozen monster on water"},
    {"freeze", "a monster of the kind is frozen"},
    {"fly", "a monster of the kind is sent flying"},
    {"push", "a frozen monster of the kind is pushed along the floor"},
    {"float", "a frozen monster of the kind floats on water"},
    {"press", "a monster of the kind holds a button down"},
    {"mirror", "a mirror monster of the kind takes a heart or the chest"},
    {"shove", "a pusher of the kind pushes the hero or a mirror monster"},
    {"stun", "a gazer of the kind stuns a mirror monster"},
    {"kill", "a monster of the kind kills a mirror monster"},
};

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

const MonsterDefinition& DefinitionOf(const Monster& m) {
    return MonsterDefinitions[static_cast<std::size_t>(m.definition)];
}

// Frozen, thawing and stunned monsters still count as in play, so they can be noted as holding a
// button down.
bool InPlay(const Monster& m) { return m.state != Flying && m.state != Gone && m.state != Dying; }
bool IsFrozen(const Monster& m) { return m.state == Frozen || m.state == Thawing; }

bool CellHolds(std::int32_t column, std::int32_t row, std::int32_t kind) {
    for (int layer = 0; layer < Layers; ++layer) {
        const TileDefinition* tile = TileAt(layer, column, row);
        if (tile != nullptr && tile->kind == kind) return true;
    }
    return false;
}

// An object exactly on a cell of the kind.
bool OnCellOf(const Object& o, std::int32_t kind) {
    return IsOnGrid(o) && CellHolds(o.x / CellSize, o.y / CellSize, kind);
}

// The cell under the middle of an object holds a tile of the kind.
bool OverCellOf(const Object& o, std::int32_t kind) {
    // Needs no alignment, unlike OnCellOf, so an object between two cells counts for the one under
    // its middle.
    return CellHolds((o.x + 16) / CellSize, (o.y + 16) / CellSize, kind);
}

}  // namespace

const IdeaTypeInfo& IdeaTypeOf(int type) { return Types[type]; }

// kindNames is indexed by monster definition, as Name and Match rely on. The list of kinds is
// cleared here and not in TakeMonsters. False means that the level has more than MaxLevelKinds
// kinds; Start has then not run.
bool IdeaWatch::Begin(const std::vector<std::string>& kindNames) {
    allKinds = kindNames;
    levelKinds.clear();
    if (!TakeMonsters()) return false;
    Start();
    return true;
}

// Gives the monsters the slots of their kinds, adding kinds in order of first appearance:
// definitions 7, 3, 7 give levelKinds 7, 3 and slots 0, 1, 0. Kinds are only appended, so bits set
// earlier keep their meaning when After calls this again. A kind that finds no room gets NoSlot
// and makes the result false.
bool IdeaWatch::TakeMonsters() {
    bool fits = true;
    slotOfMonster.clear();
    hasMirror = false;
    for (const Monster& m : Monsters) {
        auto at = std::find(levelKinds.begin(), levelKinds.end(), m.definition);
        if (at == levelKinds.end() && levelKinds.size() < MaxLevelKinds) {
            levelKinds.push_back(m.definition);
            at = levelKinds.end() - 1;
        }
        fits = fits && at != levelKinds.end();
        slotOfMonster.push_back(at == levelKinds.end() ? NoSlot : static_cast<std::size_t>(at - levelKinds.begin()));
        hasMirror = hasMirror || DefinitionOf(m).kind == Mirror;
    }
    return fits;
}

// Only for types that belong to a kind, and for a monster whose slot is not NoSlot. The third such
// type in slot 2 is bit LevelIdeaTypes + 2 * MaxLevelKinds + 2.
std::size_t IdeaWatch::Idea(int type, std::size_t monster) const {
    return static_cast<std::size_t>(LevelIdeaTypes) +
           static_cast<std::size_t>(type - LevelIdeaTypes) * MaxLevelKinds + slotOfMonster[monster];
}

// Undoes Idea: the quotient gives the type and the remainder the slot. A slot that no kind has
// taken reads "?", and a definition without a name falls back to its id.
std::string IdeaWatch::Name(std::size_t idea) const {
    if (idea < static_cast<std::size_t>(LevelIdeaTypes)) return Types[idea].name;
    const std::size_t rest = idea - LevelIdeaTypes;
    const std::size_t type = LevelIdeaTypes + rest / MaxLevelKinds, slot = rest % MaxLevelKinds;
    std::string kind = "?";
    if (slot < levelKinds.size()) {
        const auto definition = static_cast<std::size_t>(levelKinds[slot]);
        kind = definition < allKinds.size() ? allKinds[definition]
                                            : "kind" + std::to_string(MonsterDefinitions[definition].id);
    }
    return std::string(Types[type].name) + ":" + kind;
}

std::vector<std::string> IdeaWatch::Names(const IdeaSet& ideas) const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < ideas.size(); ++i) {
        if (ideas[i]) names.push_back(Name(i));
    }
    return names;
}

namespace {

// A pattern split into its type (-1: any) and kind name (empty: any), lower case.
bool ParsePattern(const std::string& pattern, const std::vector<std::string>& kindNames, int& type,
                  std::string& kind, std::string& error) {
    // Case is ignored and the first colon splits the pattern. "Freeze" gives the type alone,
    // "freeze:" means the same, and "freeze:x" needs x to be a known kind. "ice:x" is refused
    // because ice belongs to the level, and ":x" because a kind alone takes no colon.
    const std::string text = Lower(pattern);
    const std::size_t colon = text.find(':');
    const std::string first = text.substr(0, colon);
    kind = colon == std::string::npos ? "" : text.substr(colon + 1);
    type = -1;
    for (int t = 0; t < IdeaTypeCount; ++t) {
        if (first == Types[t].name) type = t;
    }
    const auto known = [&kindNames](const std::string& name) {
        return std::any_of(kindNames.begin(), kindNames.end(), [&name](const std::string& k) { return Lower(k) == name; });
    };
    // A bare word is a type, or else a kind.
    if (type < 0 && colon == std::string::npos && known(first)) kind = first;
    const bool fits = type >= 0 ? kind.empty() || (type >= LevelIdeaTypes && known(kind))
                                : colon == std::string::npos && !kind.empty();
    if (!fits) error = "'" + pattern + "' names no idea: a type (shoot, freeze, ...), a monster kind, or type:kind";
    return fits;
}

}  // namespace

bool KnownIdeaPattern(const std::string& pattern, const std::vector<std::string>& kindNames, std::string& error) {
    int type = -1;
    std::string kind;
    return ParsePattern(pattern, kindNames, type, kind, error);
}

// Adds to ideas and clears nothing, so several patterns can be gathered in one set. A valid
// pattern returns true even when the level has no such kind and no bit is set; on false, ideas is
// unchanged.
bool IdeaWatch::Match(const std::string& pattern, IdeaSet& ideas, std::string& error) const {
    int type = -1;
    std::string kind;
    if (!ParsePattern(pattern, allKinds, type, kind, error)) return false;
    for (std::size_t i = 0; i < ideas.size(); ++i) {
        const bool levelWide = i < static_cast<std::size_t>(LevelIdeaTypes);
        const int t = levelWide ? static_cast<int>(i)
                                : LevelIdeaTypes + static_cast<int>((i - LevelIdeaTypes) / MaxLevelKinds);
        const std::size_t slot = levelWide ? 0 : (i - LevelIdeaTypes) % MaxLevelKinds;
        // Slots that no kind has taken are left out, or "freeze" would set bits that stand for
        // nothing in this level.
        if (!levelWide && slot >= levelKinds.size()) continue;
        if (type >= 0 && t != type) continue;
        if (!kind.empty()) {
            if (levelWide) continue;
            const auto definition = static_cast<std::size_t>(levelKinds[slot]);
            if (definition >= allKinds.size() || Lower(allKinds[definition]) != kind) continue;
        }
        ideas.set(i);
    }
    return true;
}

// Stores the cells column by column, at c * Rows + r; After looks up a monster's cell with the
// same formula.
void IdeaWatch::NoteHearts() {
    heartCells.assign(static_cast<std::size_t>(Columns * Rows), false);
    for (std::int32_t c = 0; c < Columns; ++c) {
        for (std::int32_t r = 0; r < Rows; ++r) heartCells[static_cast<std::size_t>(c * Rows + r)] = CellHolds(c, r, Heart);
    }
}

void IdeaWatch::Start() {
    if (hasMirror) NoteHearts();
}

void IdeaWatch::Before() {
    monsters.resize(Monsters.size());
    for (std::size_t i = 0; i < Monsters.size(); ++i) {
        const Monster& m = Monsters[i];
        monsters[i] = {m.state, m.x, m.y, m.shot.state, m.definition};
    }
    blocks.resize(2 * Level.blocks.size());
    for (std::size_t i = 0; i < Level.blocks.size(); ++i) {
        blocks[2 * i] = Level.blocks[i].x;
        blocks[2 * i + 1] = Level.blocks[i].y;
    }
    heroShotState = Hero.shot.state;
    powerUpReady = Hero.powerUpReady;
    heartsTaken = Level.heartsTaken;
    phase = Level.phase;
}

void IdeaWatch::After(IdeaSet& used) {
    if (Hero.shot.state == InFlight && heroShotState != InFlight) used.set(ShootIdea);
    if (powerUpReady && !Hero.powerUpReady) used.set(Level.powerUpKind == 0 ? BridgeIdea : HammerIdea);
    if (Level.buttonsPressed > 0) used.set(ButtonIdea);
    if (Hero.sliding) used.set(IceIdea);
    // Low speed counts as sand only with no water under the hero, which keeps it apart from a ride
    // on a frozen monster.
    if (Hero.speed == 1 && WaterUnder(Hero) == 0) used.set(SandIdea);
    if (OverCellOf(Hero, Grate)) used.set(GrateIdea);
    if (WaterUnder(Hero) == 1) used.set(RaftIdea);
    for (std::size_t i = 0; i < Level.blocks.size(); ++i) {
        const PushableObject& block = Level.blocks[i];
        // Blocks are matched by index, so Level.blocks must keep its length and order from Before
        // to After.
        if (block.x != blocks[2 * i] || block.y != blocks[2 * i + 1]) used.set(CrateIdea);
        if (block.sliding) used.set(IceIdea);
    }

    const bool heartGone = Level.heartsTaken != heartsTaken;
    // Monsters are matched by index too. If their number or kinds have changed, the copies no
    // longer belong to the same monsters, so the slots are taken anew and this frame's monster
    // ideas are skipped; the level ideas set above stay.
    bool sameMonsters = Monsters.size() == monsters.size();
    for (std::size_t i = 0; sameMonsters && i < Monsters.size(); ++i) {
        sameMonsters = Monsters[i].definition == monsters[i].definition;
    }
    if (!sameMonsters) {
        TakeMonsters();
        if (heartGone && hasMirror) NoteHearts();
        return;
    }
    // Marks an idea of a monster's kind, if the kind has a slot.
    const auto mark = [this, &used](int type, std::size_t monster) {
        if (slotOfMonster[monster] != NoSlot) used.set(Idea(type, monster));
    };
    for (std::size_t i = 0; i < Monsters.size(); ++i) {
        const Monster& m = Monsters[i];
        const MonsterNote& before = monsters[i];
        const MonsterDefinition& def = DefinitionOf(m);
        if (m.state == Frozen && before.state != Frozen) mark(FreezeIdea, i);
        if (m.state == Flying && before.state != Flying) mark(FlyIdea, i);
        if (IsFrozen(m)) {
            const bool afloat = WaterUnder(m) == 1;
            if (afloat) mark(FloatIdea, i);
            // A frozen monster can change place on water too, so only a move off the water counts
            // as a push.
            if (!afloat && (m.x != before.x || m.y != before.y)) mark(PushIdea, i);
            if (m.sliding) used.set(IceIdea);
            if (OverCellOf(m, Grate)) used.set(GrateIdea);
        }
        if (def.kind == Mirror && m.sliding) used.set(IceIdea);
        if (InPlay(m) && OnCellOf(m, Button)) mark(PressIdea, i);
        if (def.kind == Pusher && m.moving) {
            const auto pushes = [&m](const Object& o) { return o.moving && o.dir == m.dir && IsAdjacentAhead(o, m, m.dir); };
            bool shoved = pushes(Hero);
            for (const Monster& other : Monsters) {
                if (DefinitionOf(other).kind == Mirror && InPlay(other) && pushes(other)) shoved = true;
            }
            if (shoved) mark(ShoveIdea, i);
        }
        if (def.kind != Mirror) continue;
        // The heart is credited to a mirror monster standing exactly on a cell that held one in
        // the notes and holds none now, so a heart taken elsewhere does not count. The notes can
        // be empty when the first mirror monster joins after Start.
        if (heartGone && IsOnGrid(m) && !heartCells.empty()) {
            const auto cell = static_cast<std::size_t>((m.x / CellSize) * Rows + m.y / CellSize);
            if (cell < heartCells.size() && heartCells[cell] && !CellHolds(m.x / CellSize, m.y / CellSize, Heart)) {
                mark(MirrorIdea, i);
            }
        }
        if (Level.phase == ChestTaken && phase != ChestTaken && OnCellOf(m, Chest)) mark(MirrorIdea, i);
        // This does not single out one gazer: each monster with attack 2 and a shot in flight is
        // credited.
        if (m.state == Stunned && before.state != Stunned) {
            for (std::size_t g = 0; g < Monsters.size(); ++g) {
                if (DefinitionOf(Monsters[g]).attack == 2 && Monsters[g].shot.state == InFlight) mark(StunIdea, g);
            }
        }
        if (m.state == Dying && before.state != Dying) {
            for (std::size_t k = 0; k < Monsters.size(); ++k) {
                const Monster& killer = Monsters[k];
                if (k == i) continue;
                const std::int32_t attack = DefinitionOf(killer).attack;
                // Touch needs a killer in play with attack 1 or 2; a spit is known by a shot that
                // became Spent in this very frame.
                const bool touch = InPlay(killer) && (attack == 1 || attack == 2) && m.Touches(killer);
                const bool spit = killer.shot.state == Spent && monsters[k].shotState != Spent;
                if (touch || spit) mark(KillIdea, k);
            }
        }
    }
    // Must come after the loop, which compares the old notes with the cells as they are now.
    // Refreshed earlier, the two would agree and no mirror monster would be credited with a heart.
    if (heartGone && hasMirror) NoteHearts();
}
