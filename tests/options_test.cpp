// options_test.cpp - decoding "options.cfg" (whole, short, damaged) and saving it
// so that the old file survives a failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/options.h"
#include "core/paths.h"
#include "platform/headless.h"
#include "test_support.h"

namespace {

// Stores the value low byte first whatever the host's byte order: the cast keeps the low eight
// bits of each shift, so 0x01020304 becomes 04 03 02 01.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The options calls take no path, so the program directory has to point at the work
        // directory before a test loads or saves. The tests append file names straight to dir,
        // which therefore has to end in a separator.
        ResetHeadlessGame();
        dir = MakeWorkDir("options");
        SetProgramDirectory(dir);
    }
    std::string dir;
};

TEST_F(OptionsTest, TheFortyByteExampleDecodesAsStated) {
    std::vector<std::uint8_t> file;
    PutU32(file, 0);
    PutU32(file, 1);
    PutU32(file, 3);
    // These four single bytes sit at offsets 12 to 15: fullScreen 0, showClock 1, then the two
    // reserved bytes. The keys follow from offset 16, four bytes each, which brings the record to
    // 40.
    file.insert(file.end(), {0, 1, 0, 0});
    for (std::uint32_t key : {30u, 32u, 17u, 31u, 28u, 16u}) PutU32(file, key);
    ASSERT_EQ(file.size(), OptionsFileSize);
    WriteBytes(dir + "options.cfg", file);

    LoadOptions();
    EXPECT_EQ(Options.soundSystem, 0u);
    EXPECT_EQ(Options.speed, 1u);
    EXPECT_EQ(Options.lives, 3);
    EXPECT_EQ(Options.fullScreen, 0);
    EXPECT_EQ(Options.showClock, 1);
    EXPECT_EQ(Options.keyLeft, 30u);   // A
    EXPECT_EQ(Options.keyRight, 32u);  // D
    EXPECT_EQ(Options.keyUp, 17u);     // W
    EXPECT_EQ(Options.keyDown, 31u);   // S
    EXPECT_EQ(Options.keyShoot, 28u);  // Enter
    EXPECT_EQ(Options.keyDie, 16u);    // Q
}

TEST_F(OptionsTest, AMissingFileKeepsTheDefaults) {
    // 42 differs from the default of 5, so the check after loading tells "left alone" apart from
    // "reset to defaults".
    Options.lives = 42;
    LoadOptions();
    EXPECT_EQ(Options.lives, 42);
    const OptionsRecord defaults;
    // Comparing the encoded bytes covers the whole record at once, and shows that decoding zero
    // bytes from a null pointer yields the defaults.
    EXPECT_EQ(EncodeOptions(defaults), EncodeOptions(DecodeOptions(nullptr, 0)));
    EXPECT_EQ(defaults.lives, 5);
    EXPECT_EQ(defaults.fullScreen, 1);
    EXPECT_EQ(defaults.keyLeft, 203u);
    EXPECT_EQ(defaults.keyDie, 19u);
}

TEST_F(OptionsTest, AShortFileReplacesOnlyTheBytesItHolds) {
    // Sound system 2, Turbo, and the low two bytes of lives.
    WriteBytes(dir + "options.cfg", {2, 0, 0, 0, 1, 0, 0, 0, 7, 0});
    LoadOptions();
    EXPECT_EQ(Options.soundSystem, 2u);
    EXPECT_EQ(Options.speed, 1u);
    // Bytes 8 and 9 come from the file and bytes 10 and 11 from the default 5, where they are
    // zero, so the mixed value is exactly 7.
    EXPECT_EQ(Options.lives, 7);
    EXPECT_EQ(Options.fullScreen, 1);
    EXPECT_EQ(Options.showClock, 1);
    EXPECT_EQ(Options.keyLeft, 203u);
    EXPECT_EQ(Options.keyShoot, 57u);
}

TEST_F(OptionsTest, UnusableKeysFallBackToTheirDefaults) {
    struct Case {
        std::uint32_t key;
        std::uint32_t expected;  // for keyShoot, whose default is 57
    };
    const Case cases[] = {
        {16, 16}, {1, 1}, {211, 211}, {41, 57}, {59, 57}, {222, 57}, {255, 57}, {0, 57}, {0xFFFFFFFF, 57},
    };
    for (const Case& c : cases) {
        OptionsRecord raw;
        raw.keyShoot = c.key;
        raw.keyUp = 17;
        const auto bytes = EncodeOptions(raw);
        const OptionsRecord decoded = DecodeOptions(bytes.data(), bytes.size());
        EXPECT_EQ(decoded.keyShoot, c.expected) << c.key;
        EXPECT_EQ(decoded.keyUp, 17u);
        EXPECT_EQ(decoded.keyLeft, 203u);
    }
}

// A file the menu could never have written (hand-edited or damaged) gives a record
// the menu could have written: a life count that play can count down, and the same
// sound, speed and flags the odd value meant.
TEST_F(OptionsTest, FieldsAreBroughtIntoTheRangesTheMenuWrites) {
    struct Case {
        std::int32_t lives, livesRead;
        std::uint32_t speed, speedRead;
        std::uint32_t soundSystem, soundRead;
        std::uint8_t flag, flagRead;  // fullScreen, and showClock the same
    };
    const Case cases[] = {
        {3, 3, 1, 1, 2, 2, 0, 0},
        {1, 1, 0, 0, 0, 0, 1, 1},
        {99, 99, 1, 1, 1, 1, 1, 1},
        {0, 1, 2, 1, 3, 2, 2, 1},
        {-1, 1, 0xFFFFFFFF, 1, 0xFFFFFFFF, 2, 0xFF, 1},
        {INT32_MIN, 1, 0x80000000, 1, 0x80000000, 2, 0x80, 1},
        {100, 99, 7, 1, 7, 2, 9, 1},
        {INT32_MAX, 99, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        OptionsRecord raw;
        raw.lives = c.lives;
        raw.speed = c.speed;
        raw.soundSystem = c.soundSystem;
        raw.fullScreen = c.flag;
        raw.showClock = c.flag;
        raw.reserved[0] = 0xAB;
        raw.reserved[1] = 0xCD;
        raw.keyDie = 16;
        const auto bytes = EncodeOptions(raw);
        const OptionsRecord decoded = DecodeOptions(bytes.data(), bytes.size());
        EXPECT_EQ(decoded.lives, c.livesRead);
        EXPECT_EQ(decoded.speed, c.speedRead);
        EXPECT_EQ(decoded.soundSystem, c.soundRead);
        EXPECT_EQ(decoded.fullScreen, c.flagRead);
        EXPECT_EQ(decoded.showClock, c.flagRead);
        EXPECT_EQ(decoded.reserved[0], 0xAB);
        EXPECT_EQ(decoded.reserved[1], 0xCD);
        EXPECT_EQ(decoded.keyDie, 16u);
    }
}

TEST_F(OptionsTest, SaveWritesTheRecordByteForByteKeepingTheReservedBytes) {
    // Starting from zeros leaves each key except keyLeft, set at offset 16, with the unusable
    // value 0.
    std::vector<std::uint8_t> file(OptionsFileSize, 0);
    file[8] = 9;
    file[14] = 0xAB;
    file[15] = 0xCD;
    file[16] = 30;
    WriteBytes(dir + "options.cfg", file);
    LoadOptions();
    Options.lives = 12;
    SaveOptions();

    const std::vector<std::uint8_t> saved = ReadBytes(dir + "options.cfg");
    ASSERT_EQ(saved.size(), OptionsFileSize);
    EXPECT_EQ(saved[8], 12);
    EXPECT_EQ(saved[14], 0xAB);
    EXPECT_EQ(saved[15], 0xCD);
    EXPECT_EQ(saved[16], 30);
    // Key fields that were damaged are saved as the defaults they fell back to.
    EXPECT_EQ(saved[20], 205);
    // Nothing but the file itself is left in the directory.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename(), "options.cfg");
        ++entries;
    }
    // The name check in the loop would also pass on an empty directory; the count rules that out.
    EXPECT_EQ(entries, 1);
}

TEST_F(OptionsTest, AFailedSaveLeavesTheOldFileTellsThePlayerAndKeepsTheOptionsForLater) {
    // A directory in the way of the temporary file's rename (which fails for root
    // too): the save must fail without touching what is there.
    std::filesystem::create_directory(dir + "options.cfg");
    WriteBytes(dir + "options.cfg/keep", {1, 2, 3});
    Options.lives = 42;
    SaveOptions();
    EXPECT_TRUE(std::filesystem::is_directory(dir + "options.cfg"));
    EXPECT_EQ(ReadBytes(dir + "options.cfg/keep").size(), 3u);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1);
    ASSERT_EQ(MessageBoxesShown().size(), 1u);
    EXPECT_EQ(MessageBoxesShown()[0].caption, "Error!");
    const std::string& text = MessageBoxesShown()[0].text;
    EXPECT_NE(text.find(dir + "options.cfg: Is a directory"), std::string::npos) << text;
    EXPECT_TRUE(OptionsUnsaved());
    EXPECT_EQ(Options.lives, 42);

    // Once the way is clear, the next save writes what was kept.
    std::filesystem::remove_all(dir + "options.cfg");
    SaveOptions();
    EXPECT_FALSE(OptionsUnsaved());
    EXPECT_EQ(ReadBytes(dir + "options.cfg").at(8), 42);
    EXPECT_EQ(MessageBoxesShown().size(), 1u);

    // A game folder that is not there saves in the user's data folder; where that
    // cannot be made either, the reason is told.
    SetProgramDirectory(dir + "no/such/dir/");
    WriteBytes(dir + "data", {1});
    setenv("XDG_DATA_HOME", (dir + "data").c_str(), 1);
    SaveOptions();
    EXPECT_FALSE(std::filesystem::exists(dir + "no"));
    ASSERT_EQ(MessageBoxesShown().size(), 2u);
    EXPECT_NE(MessageBoxesShown()[1].text.find(dir + "data/zindle/options.cfg: Not a directory"), std::string::npos)
        << MessageBoxesShown()[1].text;
}

}  // namespace
