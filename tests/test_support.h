// test_support.h - fresh work directories, file helpers and the reset of every
// global the headless tests touch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Where the test programs make their folders: the build's test work area, or the
// folder $ZINDLE_TEST_WORK_DIR names.
std::string TestWorkRoot();

// A new, empty directory under the build's test work area, ending in "/", private
// to this test process.
std::string MakeWorkDir(const std::string& name);

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytes(const std::string& path);

// Headless tests: puts the platform and shell globals back to their start values,
// the virtual clock at 1000 ms and a fresh graphics device.
void ResetHeadlessGame();
