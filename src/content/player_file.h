// player_file.h - the saved games: "player.dat" holds one 50-byte record per player
// with the level at which that player's game goes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::size_t PlayerRecordSize = 50;
inline constexpr std::size_t PlayerNameBytes = 30;   // up to 29 characters and a zero
inline constexpr std::size_t PlayerLevelBytes = 20;  // up to 19 characters and a zero
inline constexpr const char* FirstLevel = "level01-1.map";
// The game lists six players and never writes more records than it read or six;
// a file is read up to this many records and the rest is ignored.
inline constexpr std::size_t MaxPlayerRecords = 4096;

// One saved game, in memory exactly as in the file.
struct PlayerRecord {
    char name[PlayerNameBytes] = {};
    char level[PlayerLevelBytes] = {};
};

extern std::vector<PlayerRecord> PlayerList;  // the players, in file order
extern std::int32_t CurrentPlayer;            // index into PlayerList of the game's player; -1 none

// Called when the save-slot screen is entered: PlayerList from "player.dat", at most
// MaxPlayerRecords of them; a short trailing piece is dropped; no file gives no players.
// After a failed save the list in memory is newer than the file and is kept instead.
void LoadPlayers();

// Called whenever a record changes: replaces "player.dat" atomically with every
// record. A failed save keeps the old file, shows an "Error!" box naming the file and
// the reason, and keeps the list for a later save.
void SavePlayers();

// True from a save that failed until one succeeds.
bool PlayersUnsaved();

// Lets LoadPlayers read the file again after a failed save; for tests.
void ForgetUnsavedPlayers();

// The record's name: up to its terminating zero, at most 29 characters.
std::string PlayerName(const PlayerRecord& record);

// The record's level when it is a plain map file name that exists in "maps/";
// otherwise "level01-1.map". A save file must never steer a path outside "maps/".
std::string PlayerLevel(const PlayerRecord& record);

// True for a non-empty name without "/", "\" or "..", ending in ".map", that names a
// regular file in "maps/".
bool IsPlainMapName(const std::string& name);

// Copies text into a field, zero-filled; false (and nothing copied) when it does not fit.
bool SetRecordField(char* field, std::size_t size, const std::string& text);
