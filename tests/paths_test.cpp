// paths_test.cpp - the program directory, the save folder, content files and
// sorted listings.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "core/paths.h"
#include "platform/files.h"
#include "test_support.h"

namespace {

// The working directory is moved to the root only for the one call, so an answer worked out from a
// relative path would come out wrong. It is put back before the assertions because a failing
// ASSERT returns from the test at once and would leave the later tests running in "/".
TEST(Paths, TheExecutableDirectoryDoesNotDependOnTheCurrentDirectory) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path("/");
    const std::string dir = ExecutableDirectory();
    std::filesystem::current_path(before);
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    // Plain concatenation works only because of the trailing slash checked just above; the file
    // looked for is the test program itself.
    EXPECT_TRUE(std::filesystem::exists(dir + "zindle_tests"));
}

TEST(Paths, FullPathAppendsToTheProgramDirectory) {
    // Given without a trailing slash and read back with one, which is what lets FullPath join the
    // parts directly.
    SetProgramDirectory("/games/zindle");
    EXPECT_EQ(ProgramDirectory(), "/games/zindle/");
    EXPECT_EQ(FullPath("gfx/black.png"), "/games/zindle/gfx/black.png");
}

TEST(Paths, OpenContentFileCreatesItsDirectoryAndReadsWhole) {
    const std::string dir = MakeWorkDir("content");
    SetProgramDirectory(dir);
    // The file is not there yet, so the open fails, but the folder it was looked for in must exist
    // afterwards.
    EXPECT_FALSE(OpenContentFile("a.til", "tiles").has_value());
    EXPECT_TRUE(std::filesystem::is_directory(dir + "tiles"));

    // Numbers are stored low byte first: 78 56 34 12 reads as 0x12345678. That uses four of the
    // six bytes, leaving FF and 01 for the reads that follow.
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
    // Gives the fifth byte, FF, which shows that the failed four-byte read did not move the
    // position.
    EXPECT_TRUE(file->ReadU8(b));
    EXPECT_EQ(b, 0xFF);

    // A null folder means the program directory itself.
    auto top = OpenContentFile("top.bin", nullptr);
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(top->bytes.size(), 1u);
    // A directory is not a content file.
    EXPECT_FALSE(OpenContentFile("tiles", nullptr).has_value());
}

TEST(Paths, ListingsMatchTheExactSuffixInByteOrder) {
    const std::string dir = MakeWorkDir("listing");
    // Two names must drop out: c.TIL differs in case and d.til.bak does not end in the suffix. The
    // rest sort by unsigned byte value: B is 0x42, _ is 0x5F, a is 0x61, and the UTF-8 name starts
    // with 0xC3, so it comes last. A locale's collation, or comparing signed chars, would give
    // another order.
    for (const char* name : {"b.til", "B.til", "a.til", "_x.til", "c.TIL", "d.til.bak", "\xC3\xA9.til"}) {
        WriteBytes(dir + name, {1});
    }
    // Its name matches the suffix, but it is a directory, so it must not be listed.
    std::filesystem::create_directory(dir + "e.til");
    const std::vector<std::string> expected = {"B.til", "_x.til", "a.til", "b.til", "\xC3\xA9.til"};
    EXPECT_EQ(ListFiles(dir, ".til"), expected);
    EXPECT_TRUE(ListFiles(dir + "missing", ".til").empty());
}

// Where the content is found for an executable, in the layouts it may lie in.
TEST(Paths, TheContentLiesBesideTheExecutableOrWhereAnInstallPutIt) {
    const std::string dir = MakeWorkDir("layouts");
    const struct {
        const char* name;
        const char* executable;                   // the executable's folder, below the case's
        std::vector<const char*> contentFolders;  // likewise
        const char* expected;
        bool installed;
    } cases[] = {
        {"built", "game", {"game/gfx"}, "game/", false},
        {"installed", "usr/games", {"usr/share/games/zindle/gfx"}, "usr/share/games/zindle/", true},
        {"both", "usr/games", {"usr/games/gfx", "usr/share/games/zindle/gfx"}, "usr/games/", false},
        {"neither", "usr/games", {}, "usr/games/", false},
    };
    for (const auto& c : cases) {
        // A root for each case keeps the folders of one layout from being found by the next.
        const std::string root = dir + c.name + "/";
        std::filesystem::create_directories(root + c.executable);
        for (const char* folder : c.contentFolders) std::filesystem::create_directories(root + folder);
        // The folder is passed without a trailing slash and the result carries one. When both
        // places hold a gfx folder the one beside the executable wins; when neither does, the
        // executable's own folder is the answer and does not count as installed.
        const GameFolder found = FindGameFolder(root + c.executable);
        EXPECT_EQ(found.directory, root + c.expected) << c.name;
        EXPECT_EQ(found.installed, c.installed) << c.name;
    }
}

// The environment the user's data folder is read from, put back afterwards.
class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // Copied at once, since a later setenv may invalidate the pointer from getenv. An
            // unset variable is kept apart from an empty one so that TearDown can restore either.
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        dir = MakeWorkDir("saves");
    }
    void TearDown() override {
        // Must keep the order used in SetUp, because saved is matched to the names by index.
        const char* names[] = {"XDG_DATA_HOME", "HOME"};
        for (int i = 0; i < 2; ++i) {
            if (saved[i]) {
                setenv(names[i], saved[i]->c_str(), 1);
            } else {
                unsetenv(names[i]);
            }
        }
        ResetPaths();
    }
    std::vector<std::optional<std::string>> saved;
    std::string dir;
};

// A built tree ignores XDG_DATA_HOME. An installed game uses it only when it is an absolute path,
// with or without a final slash; unset, relative or empty, it gives way to .local/share under
// HOME.
TEST_F(SaveFolderTest, AWritableBuiltTreeKeepsItsSavesAndOtherwiseTheUsersDataFolderDoes) {
    setenv("HOME", (dir + "home").c_str(), 1);
    const struct {
        const char* what;
        const char* dataHome;  // null: unset
        bool installed;
        std::string expected;
    } cases[] = {
        {"built tree", "/elsewhere", false, dir + "game/"},
        {"installed", "/data/", true, "/data/zindle/"},
        {"installed, no slash", "/data", true, "/data/zindle/"},
        {"data home unset", nullptr, true, dir + "home/.local/share/zindle/"},
        {"data home relative", "data", true, dir + "home/.local/share/zindle/"},
        {"data home empty", "", true, dir + "home/.local/share/zindle/"},
    };
    std::filesystem::create_directories(dir + "game");
    for (const auto& c : cases) {
        // setenv cannot express "unset", so null takes the other branch; the empty string is a
        // case of its own.
        if (c.dataHome != nullptr) {
            setenv("XDG_DATA_HOME", c.dataHome, 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        EXPECT_EQ(ChooseSaveDirectory(GameFolder{dir + "game/", c.installed}), c.expected) << c.what;
    }
}

// A new save folder starts from the game folder's copies, is made private on the
// first save, and is read from then on; the game folder's copies stay as they were.
TEST_F(SaveFolderTest, TheFirstSaveMakesAPrivateFolderSeededFromTheGameFolder) {
    // Neither data nor share exists yet, so the first save has to create the whole chain of
    // folders.
    setenv("XDG_DATA_HOME", (dir + "data/share").c_str(), 1);
    const std::string game = dir + "game/";
    std::filesystem::create_directories(game);
    WriteBytes(game + "player.dat", {1, 2, 3});
    SetProgramDirectory(game, true);
    const std::string own = dir + "data/share/zindle/";
    EXPECT_EQ(SaveDirectory(), own);
    // Before any save, a file the game folder holds is read from there, while one found in neither
    // place already resolves to the save folder.
    EXPECT_EQ(SavedFilePath("player.dat"), game + "player.dat");
    EXPECT_EQ(SavedFilePath("options.cfg"), own + "options.cfg");
    // Asking for paths must not create anything on disk; only a save does.
    EXPECT_FALSE(std::filesystem::exists(dir + "data"));

    const std::uint8_t bytes[] = {7, 8};
    std::string reason;
    ASSERT_TRUE(WriteSavedFile("player.dat", bytes, sizeof bytes, &reason)) << reason;
    EXPECT_EQ(ReadBytes(own + "player.dat"), (std::vector<std::uint8_t>{7, 8}));
    EXPECT_EQ(ReadBytes(game + "player.dat"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(SavedFilePath("player.dat"), own + "player.dat");
    // The parents made along the way must be private too, not just the last folder. The mask drops
    // the file type bits from st_mode, leaving the permissions: 0700 is access for the owner
    // alone.
    for (const std::string& folder : {dir + "data", dir + "data/share", own}) {
        struct stat info {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }

    // A file where the folder should be: the save fails and says why.
    ResetPaths();
    SetProgramDirectory(game, true);
    // The save folder would now lie below a regular file, so it cannot be created, and the reason
    // is the system's own text for that error.
    WriteBytes(dir + "file", {1});
    setenv("XDG_DATA_HOME", (dir + "file").c_str(), 1);
    EXPECT_FALSE(WriteSavedFile("player.dat", bytes, sizeof bytes, &reason));
    EXPECT_EQ(reason, "Not a directory");
}

}  // namespace
