// paths.cpp - the program directory and reading content files through it.
#include "core/paths.h"

#include <cstring>

#include "platform/files.h"

namespace {
std::optional<std::string> programDirectory;  // set on first use
}

const std::string& ProgramDirectory() {
    if (!programDirectory) programDirectory = ExecutableDirectory();
    return *programDirectory;
}

void SetProgramDirectory(const std::string& directory) {
    programDirectory = directory;
    if (!programDirectory->empty() && programDirectory->back() != '/') *programDirectory += '/';
}

std::string FullPath(const std::string& name) { return ProgramDirectory() + name; }

bool ContentFile::Read(void* out, std::size_t count) {
    if (count > Remaining()) return false;
    if (count > 0) std::memcpy(out, bytes.data() + position, count);
    position += count;
    return true;
}

bool ContentFile::ReadU8(std::uint8_t& value) { return Read(&value, 1); }

bool ContentFile::ReadU32(std::uint32_t& value) {
    std::uint8_t b[4];
    if (!Read(b, 4)) return false;
    value = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    return true;
}

bool ContentFile::ReadI32(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!ReadU32(raw)) return false;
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
