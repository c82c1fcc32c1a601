// monster_definitions.cpp - reading "monsters/*.mon" and looking kinds up by id.
#include "content/monster_definitions.h"

#include <cstdio>

#include "content/definition_reading.h"
#include "core/paths.h"
#include "platform/files.h"
#include "platform/window.h"

std::vector<MonsterDefinition> MonsterDefinitions;

namespace {

// The eight lists in the order the file holds them.
std::vector<Texture>* FileLists(MonsterDefinition& d, int index) {
    // This order is the file format. The asleep lists run down, side, up, unlike the awake ones,
    // so rearranging them to match would put pictures in the wrong lists.
    std::vector<Texture>* lists[8] = {&d.awakeDown,  &d.awakeUp,  &d.awakeSide,  &d.asleepDown,
                                      &d.asleepSide, &d.asleepUp, &d.shotImages, &d.dyingImages};
    return lists[index];
}

void ReleaseLists(MonsterDefinition& d) {
    for (int i = 0; i < 8; ++i) ReleaseImages(*FileLists(d, i));
}

}  // namespace

// A file that doesn't open leaves d untouched. A later failure can leave d partly filled, and the
// caller must then release its lists.
bool LoadMonsterDefinition(const std::string& fileName, MonsterDefinition& d) {
    std::optional<ContentFile> file = OpenContentFile(fileName, "monsters");
    if (!file) return false;
    ReleaseLists(d);
    // The && chain fixes the reading order: three single bytes, then three 32-bit numbers, 15
    // bytes before the first image list.
    if (!(file->ReadU8(d.awake) && file->ReadU8(d.undirected) && file->ReadU8(d.freezable) &&
          file->ReadI32(d.attack) && file->ReadI32(d.kind) && file->ReadI32(d.id))) {
        return false;
    }
    for (int i = 0; i < 8; ++i) {
        if (!ReadImageList(*file, "monsters", *FileLists(d, i))) return false;
    }
    return true;
}

bool LoadMonsterDefinitions() {
    const std::vector<std::string> names = ListFiles(FullPath("monsters"), ".mon");
    if (names.empty()) {
        std::fprintf(stderr, "No .mon files in %s\n", FullPath("monsters").c_str());
        return false;
    }
    // Released only once there are names to load, so an empty listing keeps the old table.
    ReleaseMonsterDefinitions();
    for (const std::string& name : names) {
        MonsterDefinition definition;
        if (!LoadMonsterDefinition(name, definition)) {
            std::fprintf(stderr, "Could not read %s\n", FullPath("monsters/" + name).c_str());
            // This definition isn't in the table yet, so ReleaseMonsterDefinitions would not reach
            // its pictures. Those already added stay there.
            ReleaseLists(definition);
            return false;
        }
        MonsterDefinitions.push_back(std::move(definition));
    }
    return true;
}

// The result is a position in MonsterDefinitions, valid until the table is reloaded or released.
// If two files share an id, the first one loaded wins. Check for -1 before indexing.
std::int32_t FindMonsterIndex(std::int32_t id) {
    for (std::size_t i = 0; i < MonsterDefinitions.size(); ++i) {
        if (MonsterDefinitions[i].id == id) return static_cast<std::int32_t>(i);
    }
    ShowMessageBox("Nooooo!!", "Error!! One or more monsters which are required by this level are missing!");
    return -1;
}

void ReleaseMonsterDefinitions() {
    // Pictures go first, since clear() discards the lists that lead to them.
    for (MonsterDefinition& d : MonsterDefinitions) ReleaseLists(d);
    MonsterDefinitions.clear();
}
