// test_support.cpp - helpers shared by the test programs.
#include "test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

std::string TestWorkRoot() {
    // A program run as another user (tests/as_player.sh) is given a folder it may write.
    const char* root = std::getenv("ZINDLE_TEST_WORK_DIR");
    return root != nullptr ? root : ZINDLE_TEST_WORK_DIR;
}

std::string MakeWorkDir(const std::string& name) {
    // Test processes run in parallel: each gets directories of its own.
    std::filesystem::path dir = std::filesystem::path(TestWorkRoot()) / (std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
