// player_file.cpp - reading and writing "player.dat".
#include "content/player_file.h"

#include <cstring>

#include "core/paths.h"
#include "platform/files.h"
#include "platform/window.h"

// Keeps the saved games as an in-memory list whose records are copied to and from the file as raw
// bytes. Loading replaces the list unless the last save failed, and saving writes the whole list.
// Text leaves a record only through bounded reads, and a level name must also pass the map check
// before it is used.
std::vector<PlayerRecord> PlayerList;
std::int32_t CurrentPlayer = -1;

static_assert(sizeof(PlayerRecord) == PlayerRecordSize, "records are stored byte for byte");

namespace {

constexpr const char* PlayerFileName = "player.dat";
bool playersUnsaved = false;

// Searching only size - 1 bytes bounds a field without a zero: 30 filled name bytes give 29
// characters.
std::string FieldText(const char* field, std::size_t size) {
    return std::string(field, strnlen(field, size - 1));
}

}  // namespace

void LoadPlayers() {
    if (playersUnsaved) return;  // the file is older than the list
    PlayerList.clear();
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(SavedFilePath(PlayerFileName), bytes, MaxPlayerRecords * PlayerRecordSize)) return;
    // A file of 120 bytes gives records at 0 and 50; the last 20 bytes are dropped.
    for (std::size_t at = 0; at + PlayerRecordSize <= bytes.size(); at += PlayerRecordSize) {
        PlayerRecord record;
        std::memcpy(&record, bytes.data() + at, PlayerRecordSize);
        PlayerList.push_back(record);
    }
}

void SavePlayers() {
    std::vector<std::uint8_t> bytes(PlayerList.size() * PlayerRecordSize);
    if (!PlayerList.empty()) std::memcpy(bytes.data(), PlayerList.data(), bytes.size());
    const std::string path = SaveDirectory() + PlayerFileName;
    std::string reason;
    // Each save sets the flag afresh, so a success lets LoadPlayers read the file again.
    playersUnsaved = !WriteSavedFile(PlayerFileName, bytes.data(), bytes.size(), &reason);
    if (playersUnsaved) {
        ShowMessageBox("Error!", "The saved games could not be written to " + path + ": " + reason +
                                     ". Your progress is kept while the game runs; it tries again at the next "
                                     "save and when you leave the game.");
    }
}

bool PlayersUnsaved() { return playersUnsaved; }

void ForgetUnsavedPlayers() { playersUnsaved = false; }

std::string PlayerName(const PlayerRecord& record) { return FieldText(record.name, PlayerNameBytes); }

bool IsPlainMapName(const std::string& name) {
    // The length test must precede compare, since size() - 4 would wrap around for a shorter name.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos || name.size() < 4 || name.compare(name.size() - 4, 4, ".map") != 0) {
        return false;
    }
    return IsRegularFile(FullPath("maps/" + name));
}

std::string PlayerLevel(const PlayerRecord& record) {
    const std::size_t length = strnlen(record.level, PlayerLevelBytes);
    if (length == PlayerLevelBytes) return FirstLevel;  // not terminated
    const std::string level(record.level, length);
    return IsPlainMapName(level) ? level : FirstLevel;
}

bool SetRecordField(char* field, std::size_t size, const std::string& text) {
    // Equal length is refused too, which leaves room for the terminating zero.
    if (text.size() >= size) return false;
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), text.size());
    return true;
}
