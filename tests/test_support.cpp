// test_support.cpp - helpers shared by the test programs.
#include "test_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

std::string MakeWorkDir(const std::string& name) {
    // Test processes run in parallel: each gets directories of its own.
    std::filesystem::path dir =
        std::filesystem::path(ZINDLE_TEST_WORK_DIR) / (std::to_string(::getpid()) + "_" + name);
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
