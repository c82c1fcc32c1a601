// definitions.cpp - the tile and monster compilers.
#include "definitions.h"

#include <optional>

#include "source_text.h"

namespace {

// Turns tile and monster sources into binary files and into records of a DefinitionTable. Each
// source is read, its fields are checked, its images are looked up in the output folder, and only
// then is its record stored and its file written. The search for ids used twice comes last,
// because it compares finished records. BuildDefinitions fills this one shared table and
// BuiltDefinitions lends it to later stages, so the build has to run before them; until then the
// table is empty.
DefinitionTable built;

// The bounds for fields that need only fit the 32-bit slot they are written to.
constexpr std::int64_t I32Min = -2147483648LL;
constexpr std::int64_t I32Max = 2147483647LL;

// Image names become paths under tiles/ or monsters/: a plain file name that the
// pictures stage has written, and short enough for the readers' 508-byte limit.
bool CheckImages(BuildContext& context, const KeyValueSource& source, const std::string& field,
                 const std::vector<std::string>& names, const std::string& folder) {
    bool ok = true;
    // at() throws on a missing field, so callers have RequireList accept the field first. The
    // names of one list share this line in their errors.
    const int line = source.fields.at(field).line;
    for (const std::string& name : names) {
        // 507 bytes pass and 508 are refused. The separator test comes before the lookup, because
        // a name such as a/b.png could exist as a file and still not be a plain name.
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name.size() > 507) {
            context.Error(source.file, line, "'" + name + "' is not a plain image file name");
            ok = false;
        } else if (!std::filesystem::is_regular_file(context.out / folder / name)) {
            context.Error(source.file, line, "no picture '" + folder + "/" + name + "' was built");
            ok = false;
        }
    }
    return ok;
}

// Compiles one source into one .til file, or two when it has a shaded twin. It returns false at
// the first stage that reports errors, and up to that point nothing is stored or written. Once the
// records are in the table, a false return means that a write failed.
bool CompileTile(BuildContext& context, const std::filesystem::path& file, DefinitionTable& table) {
    KeyValueSource s;
    if (!ReadKeyValueSource(context, file, s)) return false;
    // The count is compared again after the fields are read, so that one run reports the mistakes
    // in several fields instead of stopping at the first.
    const int before = context.errors;
    RejectUnknownFields(context, s,
                        {"id", "kind", "passable", "walkSpeed", "ice", "pushable", "smashable", "blocksStare",
                         "blocksShots", "opacity", "frameDelay", "frames", "shadedId", "shadedFrames"});
    auto id = RequireInt(context, s, "id", I32Min, I32Max);
    auto kind = RequireInt(context, s, "kind", I32Min, I32Max);
    auto passable = RequireInt(context, s, "passable", 0, 1);
    auto walkSpeed = RequireInt(context, s, "walkSpeed", I32Min, I32Max);
    auto ice = RequireInt(context, s, "ice", 0, 1);
    auto pushable = RequireInt(context, s, "pushable", 0, 1);
    auto smashable = RequireInt(context, s, "smashable", 0, 1);
    auto blocksStare = RequireInt(context, s, "blocksStare", 0, 1);
    auto blocksShots = RequireInt(context, s, "blocksShots", 0, 1);
    auto opacity = RequireInt(context, s, "opacity", 0, 100);
    auto frameDelay = RequireInt(context, s, "frameDelay", 0, I32Max);
    auto frames = RequireList(context, s, "frames");
    // The shaded twin comes with both of its fields or not at all.
    const bool shaded = s.fields.count("shadedId") != 0 || s.fields.count("shadedFrames") != 0;
    std::optional<std::int32_t> shadedId;
    std::optional<std::vector<std::string>> shadedFrames;
    // Either field alone brings us here and both are then required, so a source with only shadedId
    // fails on the missing shadedFrames.
    if (shaded) {
        shadedId = RequireInt(context, s, "shadedId", I32Min, I32Max);
        shadedFrames = RequireList(context, s, "shadedFrames");
    }
    // The optionals are dereferenced freely from here on, which relies on this return whenever a
    // field was refused.
    if (context.errors != before) return false;
    // The id range above lets 0 through, so it is refused here. shadedId is read only when there
    // is a twin; if both ids are 0, the error points at id.
    if (*id == 0 || (shaded && *shadedId == 0)) {
        context.Error(file, s.fields[*id == 0 ? "id" : "shadedId"].line, "id 0 means an empty cell in maps");
        return false;
    }
    if (!CheckImages(context, s, "frames", *frames, "tiles")) return false;
    if (shaded && !CheckImages(context, s, "shadedFrames", *shadedFrames, "tiles")) return false;
    // Both records below share one frameCount, so a tile of 4 frames with a twin of 3 is refused.
    if (shaded && shadedFrames->size() != frames->size()) {
        context.Error(file, s.fields["shadedFrames"].line, "the shaded twin needs as many frames as the tile");
        return false;
    }

    // The twin differs in its id and pictures only, so that it plays by the same rules.
    const auto encode = [&](std::int32_t tileId, const std::vector<std::string>& names) {
        std::vector<std::uint8_t> out;
        // The order and widths of these writes are the file format, and they differ from the order
        // of fields in the source. Moving a line changes what a reader finds at each position.
        PutI32(out, *opacity);
        PutI32(out, *frameDelay);
        PutU8(out, static_cast<std::uint8_t>(*blocksStare));
        PutU8(out, static_cast<std::uint8_t>(*blocksShots));
        PutU8(out, static_cast<std::uint8_t>(*smashable));
        PutU8(out, static_cast<std::uint8_t>(*pushable));
        PutU8(out, static_cast<std::uint8_t>(*ice));
        PutI32(out, *walkSpeed);
        PutI32(out, tileId);
        PutI32(out, *kind);
        PutU8(out, static_cast<std::uint8_t>(*passable));
        PutI32(out, static_cast<std::int32_t>(names.size()));
        for (const std::string& name : names) PutName(out, name);
        return out;
    };
    const std::string stem = file.stem().string();
    const int frameCount = static_cast<int>(frames->size());
    // The initializer goes by position, so it must follow the member order of TileKindInfo.
    // Swapping passable and pushable, both bool, would still compile.
    table.tiles.push_back({stem, *id, *kind, *passable != 0, *pushable != 0, frameCount, *frames,
                           shaded ? *shadedId : 0, *smashable != 0});
    bool ok = context.WriteOutput("tiles/" + stem + ".til", encode(*id, *frames));
    if (shaded) {
        // The twin is a kind of its own, found by its id or as NAME-shaded. Its shadedId is 0, so
        // it has no further twin.
        table.tiles.push_back(
            {stem + "-shaded", *shadedId, *kind, *passable != 0, *pushable != 0, frameCount, *shadedFrames, 0,
             *smashable != 0});
        // The write stands before && so that it still runs when the first file failed.
        ok = context.WriteOutput("tiles/" + stem + "-shaded.til", encode(*shadedId, *shadedFrames)) && ok;
    }
    return ok;
}

// The order here is the order of the lists in the .mon file and in MonsterKindInfo::lists; index
// 3, for example, is asleepDown in both.
constexpr const char* MonsterLists[8] = {"awakeDown", "awakeUp",   "awakeSide",  "asleepDown",
                                         "asleepSide", "asleepUp", "shotImages", "dyingImages"};

// Works like CompileTile but has no twin: one source gives one record and one file.
bool CompileMonster(BuildContext& context, const std::filesystem::path& file, DefinitionTable& table) {
    KeyValueSource s;
    if (!ReadKeyValueSource(context, file, s)) return false;
    const int before = context.errors;
    std::vector<std::string> known = {"id", "kind", "attack", "awake", "undirected", "freezable"};
    known.insert(known.end(), std::begin(MonsterLists), std::end(MonsterLists));
    RejectUnknownFields(context, s, known);
    auto id = RequireInt(context, s, "id", I32Min, I32Max);
    auto kind = RequireInt(context, s, "kind", I32Min, I32Max);
    auto attack = RequireInt(context, s, "attack", I32Min, I32Max);
    auto awake = RequireInt(context, s, "awake", 0, 1);
    auto undirected = RequireInt(context, s, "undirected", 0, 1);
    auto freezable = RequireInt(context, s, "freezable", 0, 1);
    std::optional<std::vector<std::string>> lists[8];
    for (int i = 0; i < 8; ++i) lists[i] = RequireList(context, s, MonsterLists[i]);
    if (context.errors != before) return false;
    if (*id == 0) {
        context.Error(file, s.fields["id"].line, "id 0 means an empty cell in maps");
        return false;
    }
    bool imagesOk = true;
    // CheckImages comes first in the expression, so a bad list does not hide errors in the lists
    // after it. An empty list passes, as there is nothing to look up.
    for (int i = 0; i < 8; ++i) imagesOk = CheckImages(context, s, MonsterLists[i], *lists[i], "monsters") && imagesOk;
    if (!imagesOk) return false;

    std::vector<std::uint8_t> out;
    PutU8(out, static_cast<std::uint8_t>(*awake));
    PutU8(out, static_cast<std::uint8_t>(*undirected));
    PutU8(out, static_cast<std::uint8_t>(*freezable));
    PutI32(out, *attack);
    PutI32(out, *kind);
    PutI32(out, *id);
    for (int i = 0; i < 8; ++i) {
        // The count goes ahead of the names so that a reader knows where the list ends; an empty
        // list is just a 0.
        PutI32(out, static_cast<std::int32_t>(lists[i]->size()));
        for (const std::string& name : *lists[i]) PutName(out, name);
    }

    const std::string stem = file.stem().string();
    // The last member starts empty and the loop below fills it in the order of MonsterLists.
    table.monsters.push_back({stem, *id, *kind, *attack, *undirected != 0, *freezable != 0, *awake != 0, {}});
    for (const auto& list : lists) table.monsters.back().lists.push_back(*list);
    return context.WriteOutput("monsters/" + stem + ".mon", out);
}

}  // namespace

// Text that parses as an integer is compared with ids only, so a tile whose source name is a
// number is found by its id and not by that name. The pointer leads into the vector and is good
// only until the table is refilled or grows.
const TileKindInfo* DefinitionTable::FindTile(const std::string& nameOrId) const {
    const auto id = ParseInteger(nameOrId);
    for (const TileKindInfo& t : tiles) {
        if (id ? t.id == *id : t.name == nameOrId) return &t;
    }
    return nullptr;
}

const MonsterKindInfo* DefinitionTable::FindMonster(const std::string& nameOrId) const {
    const auto id = ParseInteger(nameOrId);
    for (const MonsterKindInfo& m : monsters) {
        if (id ? m.id == *id : m.name == nameOrId) return &m;
    }
    return nullptr;
}

bool CompileDefinitions(BuildContext& context, DefinitionTable& table) {
    // Starting afresh keeps a second compile from meeting the first one's kinds as duplicate ids.
    table = DefinitionTable{};
    bool ok = true;
    // The compile call comes before && ok, so one bad source does not keep the rest from being
    // checked.
    for (const auto& file : context.Sources("tiles", ".tile")) ok = CompileTile(context, file, table) && ok;
    for (const auto& file : context.Sources("monsters", ".monster")) ok = CompileMonster(context, file, table) && ok;
    // The game takes the first kind with an id: a second one would never be seen.
    for (std::size_t i = 0; i < table.tiles.size(); ++i) {
        // Each kind is compared with those before it, so a pair is reported once, at the later
        // kind; three kinds with one id give three errors. Tiles and monsters are compared apart
        // and may share an id.
        for (std::size_t j = 0; j < i; ++j) {
            if (table.tiles[i].id != table.tiles[j].id) continue;
            context.Error(context.assets / "tiles" / (table.tiles[i].name + ".tile"), 1,
                          "id " + std::to_string(table.tiles[i].id) + " is also the id of '" + table.tiles[j].name + "'");
            ok = false;
        }
    }
    for (std::size_t i = 0; i < table.monsters.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (table.monsters[i].id != table.monsters[j].id) continue;
            context.Error(context.assets / "monsters" / (table.monsters[i].name + ".monster"), 1,
                          "id " + std::to_string(table.monsters[i].id) + " is also the id of '" +
                              table.monsters[j].name + "'");
            ok = false;
        }
    }
    return ok;
}

bool BuildDefinitions(BuildContext& context) { return CompileDefinitions(context, built); }

const DefinitionTable& BuiltDefinitions() { return built; }
