// builder.cpp - the shared services of the content builder.
#include "builder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

void BuildContext::Error(const std::filesystem::path& file, int line, const std::string& message) {
    messages.push_back(file.string() + ":" + std::to_string(line) + ": error: " + message);
    std::fprintf(stderr, "%s\n", messages.back().c_str());
    ++errors;
}

bool BuildContext::ReadInput(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes) {
    // Noted before opening, so a file that is missing now still counts as a dependency. A failed
    // read reports nothing itself and leaves bytes unchanged.
    inputs.insert(std::filesystem::absolute(file).string());
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool BuildContext::ReadInputText(const std::filesystem::path& file, std::string& text) {
    std::vector<std::uint8_t> bytes;
    if (!ReadInput(file, bytes)) return false;
    // The bytes are taken over unchanged, so carriage returns stay in the text.
    text.assign(bytes.begin(), bytes.end());
    return true;
}

std::vector<std::filesystem::path> BuildContext::Sources(const std::string& folder, const std::string& suffix) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path dir = assets / folder;
    std::error_code error;
    // The folder itself is an input too, because adding or removing a file changes the folder and
    // not the files already listed.
    inputs.insert(std::filesystem::absolute(dir).string());
    // With the error code, a folder that can't be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        // The name must be longer than the suffix, which skips a file called just ".png" and keeps
        // the subtraction below from wrapping.
        if (entry.is_regular_file() && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified, so sorting is what makes the output repeatable.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    return files;
}

bool BuildContext::WriteOutput(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
    return WriteFileIn(out, relative, bytes);
}

bool BuildContext::WriteFileIn(const std::filesystem::path& folder, const std::string& relative,
                               const std::vector<std::uint8_t>& bytes) {
    // Comes first, so a read-only run doesn't even create folders.
    if (readOnly) return true;
    const std::filesystem::path path = folder / relative;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    {
        // The inner block closes this reader before the same path is opened for writing.
        std::ifstream existing(path, std::ios::binary);
        if (existing) {
            std::vector<std::uint8_t> old((std::istreambuf_iterator<char>(existing)), std::istreambuf_iterator<char>());
            if (old == bytes) return true;
        }
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that couldn't be opened ends up here as well, including when its folder couldn't be
    // created above.
    if (!file) {
        Error(path, 0, "cannot write the file");
        return false;
    }
    return true;
}
