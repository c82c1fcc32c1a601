// files.cpp - POSIX file access behind files.h.
#include "platform/files.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

std::string ExecutableDirectory() {
    // SDL allocates this string, so it is copied into dir and then handed back with SDL_free.
    char* base = SDL_GetBasePath();
    if (base == nullptr) return {};
    std::string dir = base;
    SDL_free(base);
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// Earlier contents of out are dropped even when the open fails. A file longer than maxBytes is cut
// off there without being reported as a failure.
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out, std::size_t maxBytes) {
    out.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    std::uint8_t chunk[65536];
    while (out.size() < maxBytes) {
        // Capping each read keeps out from passing maxBytes: a limit of 100000 asks for 65536
        // bytes, then 34464, and the loop condition ends it.
        std::size_t want = std::min(sizeof chunk, maxBytes - out.size());
        std::size_t got = std::fread(chunk, 1, want, file);
        out.insert(out.end(), chunk, chunk + got);
        // A file of exactly 65536 bytes needs a second read, which returns 0, to find its end.
        if (got < want) break;
    }
    std::fclose(file);
    return true;
}

namespace {

// write may accept only part of the buffer, so the loop moves data on by what was taken. A call
// interrupted by a signal before writing anything is simply repeated.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Takes the error as a value because fprintf may change errno before the reason is filled in. It
// returns false so that callers can return its result directly.
bool SaveFailed(const std::string& path, int error, std::string* reason) {
    std::fprintf(stderr, "Could not save %s: %s\n", path.c_str(), std::strerror(error));
    if (reason != nullptr) *reason = std::strerror(error);
    return false;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size, std::string* reason) {
    std::string temporary = path + ".XXXXXX";
    // mkstemp overwrites the six X's in place, so temporary names the real file afterwards.
    // Sharing the target's directory keeps the later rename within one file system.
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return SaveFailed(path, errno, reason);
    ::fchmod(fd, 0644);
    bool ok = WriteAll(fd, static_cast<const std::uint8_t*>(data), size) && ::fsync(fd) == 0;
    // Saved before close, which may overwrite errno.
    int savedErrno = errno;
    // close stands first so that the descriptor is released even when writing failed.
    ok = (::close(fd) == 0) && ok;
    if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) {
        // The rename itself must reach the disk too, or a crash can bring back the old file.
        std::string dir = std::filesystem::path(path).parent_path().string();
        int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
        return true;
    }
    // ok still true here means the rename failed; its errno is taken before unlink can replace it.
    if (ok) savedErrno = errno;
    ::unlink(temporary.c_str());
    return SaveFailed(path, savedErrno, reason);
}

void RemoveLeftoverTemporaries(const std::string& path) {
    const std::filesystem::path target(path);
    std::string stem = target.filename().string();
    stem.push_back('.');
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::error_code error;
    std::filesystem::directory_iterator it(dir, error);
    if (error) return;
    for (const auto& entry : it) {
        // For "save.dat" the stem is "save.dat." with 9 characters, so only names of 15 characters
        // go on to the letter and digit test.
        const std::string name = entry.path().filename().string();
        // mkstemp's six characters are letters and digits.
        if (name.size() != stem.size() + 6 || name.compare(0, stem.size(), stem) != 0) continue;
        const bool temporary = std::all_of(name.begin() + static_cast<std::ptrdiff_t>(stem.size()), name.end(),
                                           [](char c) {
                                               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                                      (c >= '0' && c <= '9');
                                           });
        std::error_code typeError;
        // is_regular_file follows symbolic links, so links need their own test to be left alone.
        if (temporary && entry.is_regular_file(typeError) && !entry.is_symlink(typeError)) {
            std::filesystem::remove(entry.path(), typeError);
        }
    }
}

bool EnsureDirectory(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // create_directories returns false for a directory that already existed, so its result cannot
    // answer the question.
    return std::filesystem::is_directory(path, error);
}

bool EnsurePrivateDirectory(const std::string& path, std::string* reason) {
    // Each missing folder from the top down, so that the parents get the mode too.
    std::string built;
    std::size_t at = 0;
    while (at < path.size()) {
        // Searching from at + 1 steps over the slash that ended the last prefix: "/a/b" gives
        // "/a", then "/a/b".
        const std::size_t slash = path.find('/', at + 1);
        built = path.substr(0, slash == std::string::npos ? path.size() : slash);
        at = slash == std::string::npos ? path.size() : slash;
        if (built.empty() || built == "/" || IsDirectory(built)) continue;
        // EEXIST is tolerated because another process may create the folder after the check above.
        // If something other than a directory has the name, a later mkdir or the final check
        // fails.
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) {
            if (reason != nullptr) *reason = std::strerror(errno);
            return false;
        }
    }
    if (IsDirectory(path)) return true;
    if (reason != nullptr) *reason = std::strerror(ENOTDIR);
    return false;
}

bool IsRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool IsDirectory(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

bool IsWritableDirectory(const std::string& path) {
    // Creating or replacing entries in a directory takes both write and search permission.
    return IsDirectory(path) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

std::string UserDataDirectory() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // Testing the first character also rules out an empty value, so dir.back() is valid below.
    if (data != nullptr && data[0] == '/') {
        std::string dir = data;
        if (dir.back() != '/') dir += '/';
        return dir;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        // The passwd record belongs to the C library and may be overwritten by later calls; its
        // path is copied into dir below.
        const passwd* user = ::getpwuid(::getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/') return {};
    std::string dir = home;
    if (dir.back() != '/') dir += '/';
    return dir + ".local/share/";
}

std::vector<std::string> ListFiles(const std::string& directory, std::string_view suffix) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(directory, error);
    if (error) return names;
    for (const auto& entry : it) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;
        std::string name = entry.path().filename().string();
        // The length test comes first, as the unsigned subtraction would wrap for a name shorter
        // than the suffix. An empty suffix matches every name.
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            names.push_back(std::move(name));
        }
    }
    // Directory iteration has no specified order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}
