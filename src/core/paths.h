// paths.h - where the game's files are: everything lies in or below the program
// directory, whatever the current directory is; and content files read whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The executable's directory with its trailing "/", computed once on first use.
const std::string& ProgramDirectory();

// Tests and tools run the game on a content tree of their own.
void SetProgramDirectory(const std::string& directory);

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
