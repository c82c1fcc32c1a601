// builder.h - what every stage of the content builder shares: where the sources and
// the game tree are, error reporting with file and line, and deterministic output.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

struct BuildContext {
    std::filesystem::path assets;  // the readable sources (assets/)
    std::filesystem::path out;     // the game tree (build/game/)
    std::filesystem::path sheets;  // where contact sheets go; empty: none are made
    std::filesystem::path icons;   // where the desktop's icons go; empty: none are made
    bool readOnly = false;         // compile and check against out, but write nothing
    std::set<std::string> inputs;  // every source read, for the build's dependency file
    int errors = 0;
    std::vector<std::string> messages;  // every error reported, as printed

    // Reports "file:line: error: message" on stderr and fails the build.
    void Error(const std::filesystem::path& file, int line, const std::string& message);

    // Reads a source file and remembers it as an input. False if it cannot be read.
    bool ReadInput(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes);
    bool ReadInputText(const std::filesystem::path& file, std::string& text);

    // The source files of assets/<folder> whose names end in suffix, in byte order.
    std::vector<std::filesystem::path> Sources(const std::string& folder, const std::string& suffix);

    // Writes out/<relative>, creating folders. A file that already holds exactly these
    // bytes is left alone, so rebuilding keeps timestamps and never touches other files.
    // With readOnly it only succeeds.
    bool WriteOutput(const std::string& relative, const std::vector<std::uint8_t>& bytes);

    // The same for folder/<relative>, outside the game tree.
    bool WriteFileIn(const std::filesystem::path& folder, const std::string& relative,
                     const std::vector<std::uint8_t>& bytes);
};

// The stages, run in this order. Each returns false after reporting its errors.
bool BuildPictures(BuildContext& context);     // gfx/, font/, the images of tiles/ and monsters/
bool BuildSounds(BuildContext& context);       // sounds/*.wav
bool BuildSongs(BuildContext& context);        // music/*.mid
bool BuildDefinitions(BuildContext& context);  // tiles/*.til, monsters/*.mon
bool BuildMaps(BuildContext& context);         // maps/*.map and the lessons' recordings
