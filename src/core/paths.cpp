// paths.cpp - the program directory, the save folder and reading content files.
#include "core/paths.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/files.h"

namespace {

// Finds the content folder and the save folder on first use and builds the other paths from them.
// The save folder is derived from the content folder, so replacing the latter must also forget the
// former. Saved files are read from the save folder with the content folder as fallback, but
// written only to the save folder. Content files are loaded whole and then read through a moving
// position.
std::optional<GameFolder> gameFolder;        // found on first use
std::optional<std::string> saveDirectory;   // chosen on first use

// An installed executable lies in PREFIX/games/, its content in PREFIX/share/games/zindle/.
constexpr const char* InstalledContent = "../share/games/zindle/";
// A folder holds the game's content when it has the pictures folder.
constexpr const char* ContentMark = "gfx";

std::string WithSlash(std::string directory) {
    // An empty directory stays empty, because a lone slash would turn relative names into paths
    // from the root.
    if (!directory.empty() && directory.back() != '/') directory += '/';
    return directory;
}

const GameFolder& Game() {
    if (!gameFolder) gameFolder = FindGameFolder(ExecutableDirectory());
    return *gameFolder;
}

}  // namespace

GameFolder FindGameFolder(const std::string& executableDirectory) {
    const std::string beside = WithSlash(executableDirectory);
    if (beside.empty() || IsDirectory(beside + ContentMark)) return {beside, false};
    // The ".." is folded in the text alone: /usr/games/ becomes /usr/share/games/zindle/.
    const std::string installed =
        WithSlash(std::filesystem::path(beside + InstalledContent).lexically_normal().string());
    if (IsDirectory(installed + ContentMark)) return {installed, true};
    // Neither: start-up names the files it misses beside the executable.
    return {beside, false};
}

const std::string& ProgramDirectory() { return Game().directory; }

void SetProgramDirectory(const std::string& directory, bool installed) {
    gameFolder = GameFolder{WithSlash(directory), installed};
    // The next SaveDirectory call chooses again, for the new game folder.
    saveDirectory.reset();
}

std::string ChooseSaveDirectory(const GameFolder& game) {
    // The installed test comes first, so write permission alone does not make an installed game
    // save among its content.
    if (!game.installed && IsWritableDirectory(game.directory)) return game.directory;
    const std::string data = UserDataDirectory();
    // Without a home the saves can only fail where they are, and say so.
    return data.empty() ? game.directory : data + "zindle/";
}

const std::string& SaveDirectory() {
    if (!saveDirectory) saveDirectory = ChooseSaveDirectory(Game());
    return *saveDirectory;
}

std::string SavedFilePath(const std::string& name) {
    const std::string own = SaveDirectory() + name;
    // When both folders are the same there is no second copy to look for.
    if (own == FullPath(name) || IsRegularFile(own)) return own;
    // With no copy in either place the save folder's path is returned, and the caller's read then
    // fails as for a missing file.
    return IsRegularFile(FullPath(name)) ? FullPath(name) : own;
}

bool WriteSavedFile(const std::string& name, const void* data, std::size_t size, std::string* reason) {
    std::string why;
    // The folder must exist before the file can be written; a failure here reports its reason and
    // leaves any old file untouched.
    if (!EnsurePrivateDirectory(SaveDirectory(), &why)) {
        std::fprintf(stderr, "Could not save %s: %s\n", (SaveDirectory() + name).c_str(), why.c_str());
        if (reason != nullptr) *reason = why;
        return false;
    }
    return WriteFileAtomically(SaveDirectory() + name, data, size, reason);
}

void ResetPaths() {
    gameFolder.reset();
    saveDirectory.reset();
}

std::string FullPath(const std::string& name) { return ProgramDirectory() + name; }

bool ContentFile::Read(void* out, std::size_t count) {
    // Comparing with the bytes left avoids a sum that could overflow, and keeps position from
    // passing the end, on which the subtraction in Remaining depends.
    if (count > Remaining()) return false;
    if (count > 0) std::memcpy(out, bytes.data() + position, count);
    position += count;
    return true;
}

bool ContentFile::ReadU8(std::uint8_t& value) { return Read(&value, 1); }

bool ContentFile::ReadU32(std::uint32_t& value) {
    std::uint8_t b[4];
    if (!Read(b, 4)) return false;
    // The lowest byte comes first on any machine: 44, 1, 0, 0 gives 44 + 256 = 300. Widening
    // before the shift keeps a high top byte out of a signed int's sign bit.
    value = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    return true;
}

bool ContentFile::ReadI32(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!ReadU32(raw)) return false;
    // The bits are kept, so four bytes of 255 read as -1.
    value = static_cast<std::int32_t>(raw);
    return true;
}

std::optional<ContentFile> OpenContentFile(const std::string& fileName, const char* subdirectory) {
    std::string path = ProgramDirectory();
    if (subdirectory != nullptr) {
        path += subdirectory;
        EnsureDirectory(path);
        path += "/";
    }
    path += fileName;
    ContentFile file;
    if (!IsRegularFile(path) || !ReadFileBytes(path, file.bytes)) return std::nullopt;
    return file;
}
