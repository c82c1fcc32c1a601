// maps.cpp - the level compiler.
#include "maps.h"

#include <optional>
#include <sstream>

#include "source_text.h"

namespace {

// Compiles a level source into the bytes of a .map file and the facts kept in LevelSource. Parse
// sorts the lines into header values, legend, grids and scripts; ReadGrid then turns each grid
// into pointers to legend entries, and CompileLevelSource checks the level's rules on those cells
// before it writes anything to the map. The stages report through the context's error count, which
// is compared with its value at the start. Pointers run from cells to the legend and from the
// legend to the DefinitionTable, so both must stay unchanged while a level is compiled.
constexpr int Columns = LevelColumns;
constexpr int Rows = LevelRows;
// These three are tile kinds, while PatrolKind is a monster kind. Doors and patrolling monsters
// share the number 1 without being related, so test each only against its own sort of record.
constexpr int HeartKind = 3;
constexpr int DoorKind = 1;
constexpr int WaterKind = 6;
constexpr int PatrolKind = 1;

// In a stored entry exactly one of tile and monster is set, and it points into the
// DefinitionTable. Extras that do not apply to the kind stay 0.
struct LegendEntry {
    int line = 0;
    const TileKindInfo* tile = nullptr;
    const MonsterKindInfo* monster = nullptr;
    std::int32_t shots = 0;
    std::int32_t dir = 0;
    std::int32_t axis = 0;
};

// Rows keep their source line numbers, so a later check can point at the row at fault. headerLine
// serves errors about the grid as a whole.
struct Grid {
    int headerLine = 0;
    std::vector<std::pair<int, std::string>> lines;  // line number, text
};

// The raw contents of one source. Cells point at entries in legend, so this must outlive them.
struct Parsed {
    std::map<std::string, SourceValue> level;
    std::map<char, LegendEntry> legend;
    std::map<std::string, Grid> grids;  // "layer 0" .. "layer 2", "monsters"
};

// The number returned is what the map file stores for a monster's dir. Names must match exactly:
// "Left" gives nullopt.
std::optional<std::int32_t> DirectionNamed(const std::string& name) {
    if (name == "down") return 0;
    if (name == "right") return 1;
    if (name == "up") return 2;
    if (name == "left") return 3;
    return std::nullopt;
}

// "c = TILE [shots=N]" or "c = monster NAME [dir=D] [axis=A]".
void ParseLegendLine(BuildContext& context, const std::filesystem::path& file, int number, const std::string& line,
                     const DefinitionTable& table, Parsed& parsed) {
    const auto equals = line.find('=');
    // Only the first '=' splits the line, so '=' itself cannot be a legend character: its key
    // would come out empty and be refused below.
    const std::string key = Trim(line.substr(0, equals));
    if (equals == std::string::npos || key.size() != 1) {
        context.Error(file, number, "a legend line is 'c = kind', with one character before '='");
        return;
    }
    const char c = key[0];
    if (c == '.') {
        context.Error(file, number, "'.' always stands for an empty cell");
        return;
    }
    if (parsed.legend.count(c) != 0) {
        context.Error(file, number, std::string("'") + c + "' is in the legend twice");
        return;
    }
    // "m = monster slinky dir=left" gives monster, slinky, dir=left. Once the marker word is
    // erased, words[0] is the kind's name in both forms and the extras start at index 1.
    std::vector<std::string> words = SplitWords(line.substr(equals + 1));
    LegendEntry entry;
    entry.line = number;
    bool isMonster = !words.empty() && words[0] == "monster";
    if (isMonster) words.erase(words.begin());
    if (words.empty()) {
        context.Error(file, number, "the legend names no kind");
        return;
    }
    std::map<std::string, std::string> extras;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const auto eq = words[i].find('=');
        if (eq == std::string::npos) {
            context.Error(file, number, "expected name=value, not '" + words[i] + "'");
            return;
        }
        // An extra given twice keeps its last value.
        extras[words[i].substr(0, eq)] = words[i].substr(eq + 1);
    }
    const int before = context.errors;
    if (isMonster) {
        entry.monster = table.FindMonster(words[0]);
        if (entry.monster == nullptr) {
            context.Error(file, number, "no monster kind '" + words[0] + "'");
            return;
        }
        // These two flags decide both which extras are allowed and which are required. They match
        // the tests that write dir and axis to the map.
        const bool directed = !entry.monster->undirected;
        const bool patrols = entry.monster->kind == PatrolKind;
        for (const auto& [name, value] : extras) {
            if (name == "dir" && directed) {
                auto d = DirectionNamed(value);
                if (!d) context.Error(file, number, "dir is down, right, up or left");
                // The 0 after a bad name is only a filler: the error just reported keeps the entry
                // out of the legend.
                entry.dir = d.value_or(0);
            } else if (name == "axis" && patrols) {
                if (value != "0" && value != "1") context.Error(file, number, "axis is 0 (across) or 1 (up and down)");
                entry.axis = value == "1" ? 1 : 0;
            } else {
                // A dir on an undirected monster or an axis on one that does not patrol also ends
                // here.
                context.Error(file, number, "'" + name + "' does not fit monster kind '" + words[0] + "'");
            }
        }
        if (directed && extras.count("dir") == 0) context.Error(file, number, "this monster needs a dir");
        if (patrols && extras.count("axis") == 0) context.Error(file, number, "a patrolling monster needs an axis");
    } else {
        entry.tile = table.FindTile(words[0]);
        if (entry.tile == nullptr) {
            context.Error(file, number, "no tile kind '" + words[0] + "'");
            return;
        }
        // The map writer uses this same condition to decide whether a shot count follows the tile,
        // so the two must change together. A heart without shots= carries 0.
        const bool carriesShots = entry.tile->kind == HeartKind && !entry.tile->pushable;
        for (const auto& [name, value] : extras) {
            if (name == "shots" && carriesShots) {
                auto n = ParseInteger(value);
                if (!n || *n < 0 || *n > 99) context.Error(file, number, "shots is a count from 0 to 99");
                entry.shots = static_cast<std::int32_t>(n.value_or(0));
            } else if (name == "shots") {
                context.Error(file, number, "only a heart that is not pushable carries shots");
            } else {
                context.Error(file, number, "'" + name + "' does not fit a tile");
            }
        }
    }
    // Only an entry that added no errors is stored. Parse fails in the other case, so the grids
    // are not read against an incomplete legend.
    if (context.errors == before) parsed.legend[c] = entry;
}

bool Parse(BuildContext& context, const std::filesystem::path& file, const DefinitionTable& table, Parsed& parsed,
           LevelSource& level) {
    std::string text;
    if (!context.ReadInputText(file, text)) {
        context.Error(file, 0, "cannot read the source");
        return false;
    }
    const int before = context.errors;
    std::istringstream in(text);
    std::string raw, section;
    int number = 0;
    LevelScript* script = nullptr;
    while (std::getline(in, raw)) {
        ++number;
        const std::string line = Trim(raw);
        // The ';' test applies in every section, so ';' cannot serve as a legend character, and a
        // grid row that starts with it is skipped.
        if (line.empty() || line[0] == ';') continue;
        // Headers are recognised before the current section is looked at, so a grid row that
        // starts with '[' and ends with ']' is taken for a header.
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            // Cleared at each header so that lines of the next section are not added to the
            // script. It also drops a pointer into level.wrongs before a push_back can move that
            // vector's elements.
            script = nullptr;
            if (section == "solution") {
                script = &level.solution;
                script->name = "solution";
                script->line = number;
            } else if (section.rfind("wrong ", 0) == 0) {
                // 6 is the length of "wrong ", so "[wrong into the water]" gets the name "into the
                // water".
                level.wrongs.push_back({Trim(section.substr(6)), "", number});
                script = &level.wrongs.back();
            } else if (section == "layer 0" || section == "layer 1" || section == "layer 2" || section == "monsters") {
                if (parsed.grids.count(section) != 0) context.Error(file, number, "[" + section + "] is given twice");
                // Creating the entry here is what lets the lines below the header be recognised as
                // grid rows, even for a grid with no rows yet.
                parsed.grids[section].headerLine = number;
            } else if (section != "level" && section != "legend") {
                context.Error(file, number, "unknown section [" + section + "]");
            }
            continue;
        }
        if (script != nullptr) {
            // Script lines are joined by one space, so tokens at a line break stay apart: "R8" and
            // "U2" become "R8 U2". The script itself is not parsed here.
            script->text += (script->text.empty() ? "" : " ") + line;
        } else if (section == "level") {
            const auto equals = line.find('=');
            if (equals == std::string::npos) {
                context.Error(file, number, "expected 'name = value'");
                continue;
            }
            // A name given twice keeps the later value and its line.
            parsed.level[Trim(line.substr(0, equals))] = SourceValue{number, Trim(line.substr(equals + 1))};
        } else if (section == "legend") {
            ParseLegendLine(context, file, number, line, table, parsed);
        } else if (parsed.grids.count(section) != 0) {
            parsed.grids[section].lines.push_back({number, line});
        } else {
            // Reached by text before the first header and by the lines under an unknown one.
            context.Error(file, number, "text outside any section");
        }
    }
    return context.errors == before;
}

// The legend entries of one grid, cell by cell ([column][row]); null for empty cells.
using Cells = const LegendEntry* [Columns][Rows];

bool ReadGrid(BuildContext& context, const std::filesystem::path& file, const Parsed& parsed, const std::string& name,
              bool monsters, Cells& cells) {
    for (auto& column : cells) {
        for (auto& cell : column) cell = nullptr;
    }
    auto it = parsed.grids.find(name);
    // A grid that is left out counts as empty, not as an error.
    if (it == parsed.grids.end()) return true;
    const Grid& grid = it->second;
    // Blank lines were dropped while parsing, so an empty row has to be written out as dots. Past
    // this test, the grid can be indexed by any row.
    if (grid.lines.size() != Rows) {
        context.Error(file, grid.headerLine, "[" + name + "] needs 14 rows, not " + std::to_string(grid.lines.size()));
        return false;
    }
    bool ok = true;
    for (int row = 0; row < Rows; ++row) {
        const auto& [number, text] = grid.lines[static_cast<std::size_t>(row)];
        // The length is counted in bytes, so a character outside ASCII takes up more than one
        // cell.
        if (text.size() != Columns) {
            context.Error(file, number, "a row has 13 cells, not " + std::to_string(text.size()));
            ok = false;
            continue;
        }
        for (int column = 0; column < Columns; ++column) {
            const char c = text[static_cast<std::size_t>(column)];
            if (c == '.') continue;
            auto entry = parsed.legend.find(c);
            if (entry == parsed.legend.end()) {
                context.Error(file, number, std::string("'") + c + "' is not in the legend");
                ok = false;
            } else if ((entry->second.monster != nullptr) != monsters) {
                context.Error(file, number,
                              std::string("'") + c + (monsters ? "' is a tile in the monster layer" : "' is a monster in a tile layer"));
                ok = false;
            } else {
                // The text is read row by row, but cells are indexed by column first, as in the
                // map file.
                cells[column][row] = &entry->second;
            }
        }
    }
    return ok;
}

// A wall is a blocking tile with no rule of its own that no hammer breaks, standing
// in layer 0: nothing can stand on it, and a tile drawn over it would show on the
// wall's face.
bool IsWall(const LegendEntry* e) {
    // An empty cell is no wall. A smashable tile is left out too, since a hammer can open it.
    if (e == nullptr || e->tile->passable || e->tile->pushable || e->tile->smashable) return false;
    const int kind = e->tile->kind;  // exit, door, chest, heart, button, water and grate have rules
    // Kinds 0 to 4, 6 and 7 have rules of their own; 5, negative kinds and those from 8 up do not.
    // So kind 5 is a wall here and kind 6, water, is not.
    return kind < 0 || kind == 5 || kind > 7;
}

// Refuses a tile of layer 1 or 2 over a wall cell, naming the row of its layer.
void RejectTilesOnWalls(BuildContext& context, const std::filesystem::path& file, const Parsed& parsed,
                        const Cells (&layers)[3]) {
    // Starts at 1 because layer 0 holds the walls themselves. The function only reports; the
    // caller notices through the error count.
    for (int layer = 1; layer < 3; ++layer) {
        const auto grid = parsed.grids.find("layer " + std::to_string(layer));
        if (grid == parsed.grids.end()) continue;
        for (int row = 0; row < Rows; ++row) {
            for (int column = 0; column < Columns; ++column) {
                const LegendEntry* e = layers[layer][column][row];
                if (e == nullptr || !IsWall(layers[0][column][row])) continue;
                // The row index is good because ReadGrid has already insisted on the full number
                // of rows.
                context.Error(file, grid->second.lines[static_cast<std::size_t>(row)].first,
                              "cell (" + std::to_string(column) + ", " + std::to_string(row) + ") of layer " +
                                  std::to_string(layer) + ": " + e->tile->name + " stands on the wall tile " +
                                  layers[0][column][row]->tile->name + "; nothing can stand on a wall");
            }
        }
    }
}

}  // namespace

// Fills level from one source. It starts by resetting level, so after a false return level may
// hold scripts and a file name but no finished map. Nothing is written to disk here; BuildMaps
// does that.
bool CompileLevelSource(BuildContext& context, const std::filesystem::path& file, const DefinitionTable& table,
                        LevelSource& level) {
    level = LevelSource{};
    level.file = file;
    Parsed parsed;
    const int before = context.errors;
    if (!Parse(context, file, table, parsed, level)) return false;

    // The [level] values are put into a KeyValueSource so that the same field helpers as for tiles
    // and monsters can check them.
    KeyValueSource header;
    header.file = file;
    header.fields = parsed.level;
    RejectUnknownFields(context, header, {"powerUpHearts", "powerUpKind", "start"});
    auto hearts = RequireInt(context, header, "powerUpHearts", 0, 999);
    std::int32_t kind = 0;
    if (auto it = parsed.level.find("powerUpKind"); it == parsed.level.end()) {
        context.Error(file, 0, "missing 'powerUpKind' in [level]");
    } else if (it->second.text == "bridge" || it->second.text == "hammer") {
        // The map stores this as a number, 0 for bridge and 1 for hammer; level keeps the word.
        kind = it->second.text == "bridge" ? 0 : 1;
    } else {
        context.Error(file, it->second.line, "powerUpKind is bridge or hammer");
    }
    std::int32_t startColumn = 0, startRow = 0;
    if (auto it = parsed.level.find("start"); it == parsed.level.end()) {
        context.Error(file, 0, "missing 'start' in [level]");
    } else {
        const auto words = SplitWords(it->second.text);
        // The word count is tested before the words are indexed; any other count gives nullopt and
        // ends in the error below. On a grid of 13 columns and 14 rows, "12 13" is the last cell
        // and "13 12" is refused.
        const auto c = words.size() == 2 ? ParseInteger(words[0]) : std::nullopt;
        const auto r = words.size() == 2 ? ParseInteger(words[1]) : std::nullopt;
        if (!c || !r || *c < 0 || *c >= Columns || *r < 0 || *r >= Rows) {
            context.Error(file, it->second.line, "start is a column 0..12 and a row 0..13 on the grid");
        } else {
            startColumn = static_cast<std::int32_t>(*c);
            startRow = static_cast<std::int32_t>(*r);
        }
    }

    Cells layers[3];
    Cells monsters;
    bool grids = true;
    for (int layer = 0; layer < 3; ++layer) {
        // ReadGrid stands before && so that each layer is read and its errors shown, even after an
        // earlier one failed.
        grids = ReadGrid(context, file, parsed, "layer " + std::to_string(layer), false, layers[layer]) && grids;
    }
    grids = ReadGrid(context, file, parsed, "monsters", true, monsters) && grids;
    // Header errors stop the compile here too, which is why hearts can be dereferenced further
    // down. The checks that follow need complete grids.
    if (!grids || context.errors != before) return false;
    RejectTilesOnWalls(context, file, parsed, layers);

    // Anything walkable at the top wins the level at once: only a door may stand there.
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < Columns; ++column) {
            bool blocked = false, door = false;
            for (const Cells& layer : layers) {
                const LegendEntry* e = layer[column][row];
                // A pushable tile can be moved away, so it does not count as blocking. A crate on
                // passable floor still leaves its cell walkable and is refused.
                if (e == nullptr || e->tile->pushable) continue;
                blocked = blocked || !e->tile->passable;
                door = door || e->tile->kind == DoorKind;
            }
            // One blocking tile or one door in any layer is enough. A cell that is empty in all
            // three layers has neither, so it is refused as well.
            if (!blocked && !door) {
                const auto& grid = parsed.grids.count("layer 0") ? parsed.grids.at("layer 0") : Grid{};
                const int line = grid.lines.size() == Rows ? grid.lines[static_cast<std::size_t>(row)].first : 0;
                context.Error(file, line,
                              "cell (" + std::to_string(column) + ", " + std::to_string(row) +
                                  ") is walkable at the top of the level: only a door may be");
            }
        }
    }
    // Waits until both the wall check and the check of the top rows have run, so one compile shows
    // the errors of both.
    if (context.errors != before) return false;

    level.powerUpHearts = *hearts;
    level.powerUpKind = kind == 0 ? "bridge" : "hammer";
    for (const Cells& layer : layers) {
        for (int column = 0; column < Columns; ++column) {
            for (int row = 0; row < Rows; ++row) {
                const LegendEntry* e = layer[column][row];
                if (e == nullptr) continue;
                level.kinds.insert(e->tile->name);
                // Counts per cell, not per legend entry: three cells of a heart with shots=2 add
                // 6. Tiles without shots add 0.
                level.heartShots += e->shots;
            }
        }
    }
    for (int column = 0; column < Columns; ++column) {
        for (int row = 0; row < Rows; ++row) {
            if (monsters[column][row] != nullptr) level.kinds.insert(monsters[column][row]->monster->name);
        }
    }

    // A wall, or a door set in one, casts its shadow on the ground below it.
    const auto castsShadow = [&layers](int column, int row) {
        // A door casts a shadow from any layer, other tiles only from layer 0. This is wider than
        // IsWall: a smashable blocking tile casts one too, while water does not.
        for (int layer = 0; layer < 3; ++layer) {
            const LegendEntry* e = layers[layer][column][row];
            if (e == nullptr) continue;
            if (e->tile->kind == DoorKind) return true;
            if (layer == 0 && !e->tile->passable && !e->tile->pushable && e->tile->kind != WaterKind) return true;
        }
        return false;
    };
    for (int layer = 0; layer < 3; ++layer) {
        for (int column = 0; column < Columns; ++column) {
            for (int row = 0; row < Rows; ++row) {
                const LegendEntry* e = layers[layer][column][row];
                if (e == nullptr) continue;
                // Only layer 0 is shaded, and row > 0 must be tested before row - 1 is used. With
                // id 10 and shadedId 11, a tile right below a wall becomes 11; a tile without a
                // twin keeps its id.
                const bool shaded = layer == 0 && row > 0 && e->tile->shadedId != 0 && castsShadow(column, row - 1);
                level.tiles[layer][column][row] = shaded ? e->tile->shadedId : e->tile->id;
            }
        }
    }

    std::vector<std::uint8_t>& out = level.map;
    // Four header numbers, three tile layers and the monsters, each grid column by column. With 13
    // by 14 cells that makes 4 + 4 * 182 = 732 numbers, plus one for each shot count, dir and
    // axis.
    PutI32(out, *hearts);
    PutI32(out, kind);
    PutI32(out, startColumn);
    PutI32(out, startRow);
    for (int layer = 0; layer < 3; ++layer) {
        for (int column = 0; column < Columns; ++column) {
            for (int row = 0; row < Rows; ++row) {
                const LegendEntry* e = layers[layer][column][row];
                PutI32(out, level.tiles[layer][column][row]);
                // The count is present only for these hearts, so a reader has to tell from the
                // tile's kind whether to expect it. Shading does not upset this, as the twin
                // shares the tile's kind and pushable.
                if (e != nullptr && e->tile->kind == HeartKind && !e->tile->pushable) PutI32(out, e->shots);
            }
        }
    }
    for (int column = 0; column < Columns; ++column) {
        for (int row = 0; row < Rows; ++row) {
            const LegendEntry* e = monsters[column][row];
            // An empty cell is a single 0, which is why the definitions refuse 0 as an id.
            PutI32(out, e == nullptr ? 0 : e->monster->id);
            if (e == nullptr) continue;
            // dir goes before axis when a monster has both, making three numbers with the id; an
            // undirected monster that does not patrol is its id alone.
            if (!e->monster->undirected) PutI32(out, e->dir);
            if (e->monster->kind == PatrolKind) PutI32(out, e->axis);
        }
    }
    return true;
}

// Needs BuildDefinitions to have run, since the legends are looked up in its table. A level that
// fails gets no .map written in this run, and the remaining levels are still compiled.
bool BuildMaps(BuildContext& context) {
    bool ok = true;
    for (const auto& file : context.Sources("maps", ".level")) {
        LevelSource level;
        if (!CompileLevelSource(context, file, BuiltDefinitions(), level)) {
            ok = false;
            continue;
        }
        ok = context.WriteOutput("maps/" + file.stem().string() + ".map", level.map) && ok;
    }
    return ok;
}
