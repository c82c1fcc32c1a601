// game_tree.h - small complete game trees for tests: the fixture tile and monster
// kinds and levels compiled from tests/fixtures/content, every picture start-up
// loads, every sound and song.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The picture files start-up loads, relative to the game directory.
std::vector<std::string> StartUpPictureNames();

// Writes a PNG of one colour, creating its folders. Fails the test if it cannot.
void WritePicture(const std::string& path, int width, int height, std::uint32_t colour);

// Writes the whole tree into dir (which ends in "/"). Pictures are tiny and each
// has a colour of its own.
void WriteGameTree(const std::string& dir);

// Compiles level source text (tools/maps.h) against the fixture kinds, writes the
// map into dir/maps/NAME.map and returns its path. Fails the test on any error.
std::string CompileLevelText(const std::string& dir, const std::string& name, const std::string& text);

// The bytes of a compiled fixture level (tests/fixtures/content/maps/NAME.level).
std::vector<unsigned char> FixtureMap(const std::string& dir, const std::string& name);

// The fixture game tree of this test program, written on first use.
const std::string& FixtureTree();

// Starts the game headless on a fresh copy of tree, named after the running test, in
// dir: sound system 1, so sounds are recorded, and the boss, button and replay state
// cleared.
void StartGameOnCopy(const std::string& tree, std::string& dir);

// Holds key, taking steps, until the hero is about to reach (x, y), a half-grid
// point, then lets go so that he stops there. Fails the test if he does not.
void WalkHeroTo(int key, int x, int y, const std::function<void()>& step);

// Tests that play on a fresh copy of the fixture tree with the game started headless
// (sound system 1, so sounds are recorded), the boss and replay flags cleared.
class StartedGameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string dir;  // this test's copy of the tree, ending in "/"
};
