// paths_test.cpp - the program directory, content files and sorted listings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/paths.h"
#include "platform/files.h"
#include "test_support.h"

namespace {

TEST(Paths, TheExecutableDirectoryDoesNotDependOnTheCurrentDirectory) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path("/");
    const std::string dir = ExecutableDirectory();
    std::filesystem::current_path(before);
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(dir + "zindle_tests"));
}

TEST(Paths, FullPathAppendsToTheProgramDirectory) {
    SetProgramDirectory("/games/zindle");
    EXPECT_EQ(ProgramDirectory(), "/games/zindle/");
    EXPECT_EQ(FullPath("gfx/black.png"), "/games/zindle/gfx/black.png");
}

TEST(Paths, OpenContentFileCreatesItsDirectoryAndReadsWhole) {
    const std::string dir = MakeWorkDir("content");
    SetProgramDirectory(dir);
    EXPECT_FALSE(OpenContentFile("a.til", "tiles").has_value());
    EXPECT_TRUE(std::filesystem::is_directory(dir + "tiles"));

    WriteBytes(dir + "tiles/a.til", {0x78, 0x56, 0x34, 0x12, 0xFF, 0x01});
    WriteBytes(dir + "top.bin", {9});
    auto file = OpenContentFile("a.til", "tiles");
    ASSERT_TRUE(file.has_value());
    std::uint32_t id = 0;
    ASSERT_TRUE(file->ReadU32(id));
    EXPECT_EQ(id, 0x12345678u);
    std::uint32_t tooLong = 0;
    EXPECT_FALSE(file->ReadU32(tooLong));  // two bytes left: nothing is consumed
    EXPECT_EQ(file->Remaining(), 2u);
    std::uint8_t b = 0;
    EXPECT_TRUE(file->ReadU8(b));
    EXPECT_EQ(b, 0xFF);

    auto top = OpenContentFile("top.bin", nullptr);
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(top->bytes.size(), 1u);
    // A directory is not a content file.
    EXPECT_FALSE(OpenContentFile("tiles", nullptr).has_value());
}

TEST(Paths, ListingsMatchTheExactSuffixInByteOrder) {
    const std::string dir = MakeWorkDir("listing");
    for (const char* name : {"b.til", "B.til", "a.til", "_x.til", "c.TIL", "d.til.bak", "\xC3\xA9.til"}) {
        WriteBytes(dir + name, {1});
    }
    std::filesystem::create_directory(dir + "e.til");
    const std::vector<std::string> expected = {"B.til", "_x.til", "a.til", "b.til", "\xC3\xA9.til"};
    EXPECT_EQ(ListFiles(dir, ".til"), expected);
    EXPECT_TRUE(ListFiles(dir + "missing", ".til").empty());
}

}  // namespace
