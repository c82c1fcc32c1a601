// files.h - the file system as the game uses it: whole-file reads, atomic
// replacement, directories and sorted listings. Paths use "/".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The directory of the running executable, ending in "/"; empty if unknown.
std::string ExecutableDirectory();

// Reads at most maxBytes of the file into out. False if it cannot be opened.
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out,
                   std::size_t maxBytes = static_cast<std::size_t>(-1));

// Replaces the file with the bytes: writes a temporary file beside it, flushes it
// to disk and renames it over the old one, so the old file survives any failure.
// False (and one line on stderr) on failure, with the system's reason in reason.
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size,
                         std::string* reason = nullptr);

// Removes what a WriteFileAtomically of path killed before its rename leaves behind:
// the regular files beside path named path + "." + six letters or digits. Nothing
// else is touched.
void RemoveLeftoverTemporaries(const std::string& path);

// Creates the directory if it does not exist; true when it exists afterwards.
bool EnsureDirectory(const std::string& path);

// As EnsureDirectory, but every folder it creates (the parents included) gets mode
// 0700: only the user may look inside. Folders that exist keep their mode. False
// (with the system's reason in reason) when the directory cannot be made.
bool EnsurePrivateDirectory(const std::string& path, std::string* reason = nullptr);

bool IsRegularFile(const std::string& path);
bool IsDirectory(const std::string& path);

// The directory exists and this process may create and replace files in it.
bool IsWritableDirectory(const std::string& path);

// Where the user's applications keep their data, ending in "/": $XDG_DATA_HOME when
// it is an absolute path, else the home folder's ".local/share/" ($HOME, or the
// user database when it is unset). Empty when neither is known.
std::string UserDataDirectory();

// Names (not paths) of the regular files in the directory whose names end in the
// exact suffix, sorted by byte order. Empty when the directory cannot be read.
std::vector<std::string> ListFiles(const std::string& directory, std::string_view suffix);
