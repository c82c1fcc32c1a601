// level_catalogue.cpp - choosing the level that follows.
#include "content/level_catalogue.h"

#include <cstring>
#include <vector>

#include "content/player_file.h"
#include "core/paths.h"
#include "core/run_state.h"
#include "platform/files.h"

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One pass keeps the smallest name above the current one, so the listing needs no order: from
// b.map, the list d.map, a.map, c.map sets best to d.map, then c.map. Digits compare as bytes, so
// level10.map comes before level9.map.
void NextLevel() {
    const std::string current = FileNameOf(LevelPath);
    const std::vector<std::string> names = ListFiles(FullPath("maps"), ".map");
    if (names.empty()) return;
    std::string best = current;
    for (const std::string& name : names) {
        if (name.size() >= PlayerLevelBytes) continue;
        // Byte order, as strcmp compares.
        if (std::strcmp(current.c_str(), name.c_str()) < 0 &&
            (best == current || std::strcmp(name.c_str(), best.c_str()) < 0)) {
            best = name;
        }
    }
    // Without a valid current player the save is skipped, but LevelPath still advances.
    if (CurrentPlayer >= 0 && static_cast<std::size_t>(CurrentPlayer) < PlayerList.size()) {
        SetRecordField(PlayerList[static_cast<std::size_t>(CurrentPlayer)].level, PlayerLevelBytes, best);
        SavePlayers();
    }
    LevelPath = FullPath("maps/" + best);
}
