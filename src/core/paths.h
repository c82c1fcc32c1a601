// paths.h - where the game's files are, whatever the current directory is: the
// content in or below the program directory, the player's own files (options,
// saved games, window size) in the save folder; and content files read whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Where the content lies for an executable in executableDirectory: beside it (the
// built tree, an unpacked copy), or, for a game installed the Debian way with the
// executable in PREFIX/games/, in PREFIX/share/games/zindle/. installed says which.
struct GameFolder {
    std::string directory;  // with its trailing "/"
    bool installed = false;
};
GameFolder FindGameFolder(const std::string& executableDirectory);

// The content's directory with its trailing "/", found from the executable's place
// once on first use.
const std::string& ProgramDirectory();

// Tests and tools run the game on a content tree of their own: a built tree, or
// one laid out as installed.
void SetProgramDirectory(const std::string& directory, bool installed = false);

// The folder for the player's own files of a game folder: the folder itself when this
// user may write there (and the game is not installed), else "zindle/" in the user's
// data folder ($XDG_DATA_HOME, by default ~/.local/share). Ends in "/".
std::string ChooseSaveDirectory(const GameFolder& game);

// The save folder of this run, chosen on first use.
const std::string& SaveDirectory();

// The copy of one of the player's files to read: the save folder's, or while it has
// none, the game folder's, so that a new save folder starts from the copies that lie
// beside the game.
std::string SavedFilePath(const std::string& name);

// Replaces the file in the save folder atomically, creating the folder (mode 0700)
// first when it is missing. False, with the reason, when it could not be written.
bool WriteSavedFile(const std::string& name, const void* data, std::size_t size, std::string* reason = nullptr);

// Forgets both folders, so that the next use finds them again; for tests.
void ResetPaths();

// ProgramDirectory followed by the relative name ("gfx/black.png").
std::string FullPath(const std::string& name);

// A file read whole, with little-endian reads that fail (and read nothing) when
// fewer bytes are left than asked for.
struct ContentFile {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;

    std::size_t Remaining() const { return bytes.size() - position; }
    bool Read(void* out, std::size_t count);
    bool ReadU8(std::uint8_t& value);
    bool ReadU32(std::uint32_t& value);
    bool ReadI32(std::int32_t& value);
};

// Opens ProgramDirectory + subdirectory + "/" + fileName, creating the
// subdirectory if it does not exist; without a subdirectory, ProgramDirectory +
// fileName. Nothing when the file cannot be read.
std::optional<ContentFile> OpenContentFile(const std::string& fileName, const char* subdirectory);
