// display_test.cpp - how the picture meets the screen: its place in a window of any
// size, the size the window opens at and the file that remembers it, and message
// boxes drawn in the game window (the page's layout and putting the picture back).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/paths.h"
#include "game_tree.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/message_box.h"
#include "platform/picture_layout.h"
#include "shell/window_size.h"
#include "test_support.h"
#include "ui/message_page.h"
#include "ui/text.h"

namespace {

TEST(PictureLayout, TheLargestWholeMultipleThatFitsIsCentredBetweenBars) {
    const struct {
        int width, height;
        PictureRect expected;
    } cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1000, 700, {180, 110, 640, 480}},    // not yet 2x: the 1x picture, centred
        {1280, 960, {0, 0, 1280, 960}},
        {1920, 1080, {320, 60, 1280, 960}},   // pillarbox and letterbox at once
        {1280, 1024, {0, 32, 1280, 960}},     // a 5:4 screen: bars above and below
        {2560, 1440, {320, 0, 1920, 1440}},
        {3840, 2160, {640, 120, 2560, 1920}},
        {400, 480, {0, 90, 400, 300}},        // narrower than the picture: 4:3, fitted
        {640, 240, {160, 0, 320, 240}},
        {0, 480, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const PictureRect r = FitPicture(c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
        EXPECT_EQ(r.width * 3, r.height * 4);  // never stretched
    }
}

TEST(PictureLayout, TheWindowOpensAtTheLargestMultipleThatLeavesRoomForItsFrame) {
    const struct {
        int width, height, scale;
    } cases[] = {
        {1920, 1080, 2}, {1920, 1040, 2}, {3840, 2160, 4}, {2560, 1440, 2}, {1366, 768, 1},
        {1280, 1024, 1}, {1024, 768, 1},  {640, 480, 1},   {320, 200, 1},   {5120, 2880, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OpeningScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
    }
}

TEST(WindowSizeFile, OnlyTwoWholeSizesInRangeAreTaken) {
    const struct {
        const char* text;
        int width, height;  // 0: not taken
    } cases[] = {
        {"1280 960\n", 1280, 960}, {"1000 700", 1000, 700}, {"800  600\n", 800, 600},
        {"16384 1\n", 16384, 1},   {"", 0, 0},               {"1280\n", 0, 0},
        {"1280 960 3\n", 0, 0},    {"0 480\n", 0, 0},        {"-640 480\n", 0, 0},
        {"16385 480\n", 0, 0},     {"1280x960\n", 0, 0},     {"99999999999 1\n", 0, 0},
        {"1280 960\n\n", 0, 0},    {" 1280 960\n", 0, 0},
    };
    for (const auto& c : cases) {
        const auto size = DecodeWindowSize(c.text);
        EXPECT_EQ(size.has_value(), c.width != 0) << c.text;
        EXPECT_EQ(size.value_or(WindowSize{}), (WindowSize{c.width, c.height})) << c.text;
    }
    EXPECT_EQ(DecodeWindowSize(EncodeWindowSize({1234, 567})), (WindowSize{1234, 567}));
}

TEST(WindowSizeFile, ASavedSizeIsReadBackAndADamagedFileGivesTheDefault) {
    ResetHeadlessGame();
    const std::string dir = MakeWorkDir("window_size");
    SetProgramDirectory(dir);
    EXPECT_EQ(LoadWindowSize(), WindowSize{});
    SaveWindowSize({1000, 700});
    EXPECT_EQ(LoadWindowSize(), (WindowSize{1000, 700}));
    WriteBytes(dir + "window.cfg", {'x', '\n'});
    EXPECT_EQ(LoadWindowSize(), WindowSize{});
}

// Advances of a fixed-width font for the wrapping: letters 10, space 5, '|' 0.
float TestAdvance(char c) { return c == ' ' ? 5.0f : c == '|' ? 0.0f : 10.0f; }

TEST(MessagePage, TextWrapsBetweenWordsAtLineFeedsAndInsideOverlongWords) {
    using Lines = std::vector<std::string>;
    const struct {
        const char* text;
        float width;
        Lines lines;
    } cases[] = {
        {"short", 100, {"short"}},
        {"aaa bbb ccc", 75, {"aaa bbb", "ccc"}},        // 30 + 5 + 30 fits, + 5 + 30 does not
        {"aaa bbb ccc", 65, {"aaa bbb", "ccc"}},        // exactly full
        {"aaa bbb", 64, {"aaa", "bbb"}},
        {"one\n\ntwo", 100, {"one", "", "two"}},        // a blank line between paragraphs
        {"list\n", 100, {"list"}},                      // a last line feed adds nothing
        {"abcdefghij", 35, {"abc", "def", "ghi", "j"}},  // a path wider than the page
        {"ab abcdefg", 35, {"ab", "abc", "def", "g"}},
        {"aaa   bbb", 30, {"aaa", "bbb"}},              // no spaces at either end of a line
        {"a||||b", 20, {"a||||b"}},                     // characters without pictures take no room
        {"", 100, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WrapMessage(c.text, c.width, TestAdvance), c.lines) << c.text;
    }
}

class MessagePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHeadlessGame();
        dir = MakeWorkDir("message_page");
        SetProgramDirectory(dir);
        // White glyphs 8 x 10, so that each draws exactly where the page puts it.
        for (char c = 'A'; c <= 'Z'; ++c) {
            WritePicture(dir + "font/" + std::string(1, c) + ".png", 8, 10, 0xFFFFFFFF);
            WritePicture(dir + "font/lcase/" + std::string(1, c) + ".png", 8, 10, 0xFFFFFFFF);
        }
        for (char c = '0'; c <= '9'; ++c) WritePicture(dir + "font/" + std::string(1, c) + ".png", 8, 10, 0xFFFFFFFF);
        for (const char* name : {"period", "question", "colon"}) {
            WritePicture(dir + "font/" + std::string(name) + ".png", 4, 10, 0xFFFFFFFF);
        }
        for (const MessageMark& m : MessageMarks) WritePicture(dir + "font/" + m.file, 4, 10, 0xFFFFFFFF);
    }
    void TearDown() override {
        ReleaseFont();
        EXPECT_EQ(LiveTextureCount(), 0);
    }

    // The bounding box of the pixels that are not black, within rows [top, bottom).
    PictureRect Ink(int top, int bottom) const {
        int left = ScreenWidth, right = -1, first = -1, last = -1;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < ScreenWidth; ++x) {
                if ((BackBuffer()[y * ScreenWidth + x] & 0xFFFFFF) == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                if (first < 0) first = y;
                last = y;
            }
        }
        if (right < 0) return {};
        return {left, first, right - left + 1, last - first + 1};
    }

    std::string dir;
};

TEST_F(MessagePageTest, TheCaptionTheWrappedTextAndThePromptKeepToThePage) {
    const std::string text =
        "The saved games could not be written to /home/player/games/zindle/player.dat: "
        "No space left on device. Your progress is kept while the game runs.";
    ASSERT_TRUE(DrawMessagePage("Error!", text));
    const int liveAfterDrawing = LiveTextureCount();
    // The caption is centred on its row.
    const PictureRect caption = Ink(70, 100);
    EXPECT_EQ(caption.y, 78);
    EXPECT_NEAR(caption.x + caption.width / 2.0, ScreenWidth / 2.0, 1.0);
    // The lines: from the left margin, inside the page, more than one of them.
    const PictureRect lines = Ink(100, 372);
    EXPECT_EQ(lines.x, 50);
    EXPECT_LE(lines.x + lines.width, 590);
    EXPECT_GE(lines.height, 10 + 14);
    EXPECT_EQ(lines.y, 116);
    // "OK" at the foot, centred.
    const PictureRect prompt = Ink(372, 480);
    EXPECT_EQ(prompt.y, 382);
    EXPECT_EQ(prompt.width, 2 * 9 - 1);
    EXPECT_NEAR(prompt.x + prompt.width / 2.0, ScreenWidth / 2.0, 1.0);
    // Only the font stays loaded (its 65 pictures), not the marks.
    EXPECT_EQ(liveAfterDrawing, 65);
}

TEST_F(MessagePageTest, ALongTextShrinksAndWhatStillDoesNotFitEndsInDots) {
    std::string list = "ERROR! The following sounds didn't load properly:\n\n";
    for (int i = 1; i <= 20; ++i) list += "sounds/" + std::to_string(i) + "- Something.wav\n";
    ASSERT_TRUE(DrawMessagePage("Error!", list));
    // 22 lines of 10 + 4 pixels do not fit the 256 between caption and prompt: at
    // three quarters of the size they do, every one of them.
    EXPECT_NEAR(Ink(100, 372).height, 21 * 14 * 0.75 + 10 * 0.75, 2.0);

    std::string endless;
    for (int i = 0; i < 100; ++i) endless += "line\n";
    ASSERT_TRUE(DrawMessagePage("Error!", endless));
    EXPECT_LE(Ink(100, 372).y + Ink(100, 372).height, 372);  // nothing runs into the prompt
    EXPECT_EQ(Ink(372, 480).width, 2 * 9 - 1);
}

TEST_F(MessagePageTest, WithoutTheFontNothingIsDrawn) {
    std::filesystem::remove_all(dir + "font");
    std::fill_n(BackBuffer(), ScreenWidth * ScreenHeight, 0xFF102030);
    EXPECT_FALSE(DrawMessagePage("Error!", "text"));
    EXPECT_EQ(BackBuffer()[0], 0xFF102030u);
}

// What the wait saw of the window: the buffer presented and the frames counted.
std::vector<std::uint32_t> pictureDuringWait;
int presentsBeforeWait = 0;

void RecordingWait() {
    pictureDuringWait.assign(BackBuffer(), BackBuffer() + ScreenWidth * ScreenHeight);
    presentsBeforeWait = PresentedFrameCount();
}

bool painterResult = true;
std::string paintedCaption, paintedText;

bool TestPainter(const std::string& caption, const std::string& text) {
    paintedCaption = caption;
    paintedText = text;
    EXPECT_EQ(Tint, 0xFFFFFFFFu);  // the box draws from opaque white
    SetTintColour(1, 2, 3);
    if (painterResult) std::fill_n(BackBuffer(), ScreenWidth * ScreenHeight, 0xFFABCDEF);
    return painterResult;
}

class BoxInWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHeadlessGame();
        SetBoxPainter(TestPainter);
        painterResult = true;
        pictureDuringWait.clear();
        for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) BackBuffer()[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
        picture.assign(BackBuffer(), BackBuffer() + ScreenWidth * ScreenHeight);
        SetTintColour(200, 100, 50);
        SetTintAlpha(77);
    }
    void TearDown() override { SetBoxPainter(nullptr); }

    std::vector<std::uint32_t> picture;
};

TEST_F(BoxInWindowTest, TheBoxIsShownDuringTheWaitAndLeavesNoTrace) {
    ASSERT_TRUE(BeginFrame());  // boxes come in the middle of steps
    const std::uint32_t tint = Tint, saved = SavedTint;
    const int presents = PresentedFrameCount();
    EXPECT_TRUE(ShowBoxInWindow("Error!", "The level could not be loaded.", RecordingWait));
    EXPECT_EQ(paintedCaption, "Error!");
    EXPECT_EQ(paintedText, "The level could not be loaded.");
    ASSERT_FALSE(pictureDuringWait.empty());
    EXPECT_EQ(pictureDuringWait[12345], 0xFFABCDEFu);
    EXPECT_EQ(presentsBeforeWait, presents + 1);
    // Afterwards: the picture, the tint and the open frame as they were, presented.
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), BackBuffer()));
    EXPECT_EQ(Tint, tint);
    EXPECT_EQ(SavedTint, saved);
    EXPECT_EQ(TintAlpha, 77);
    EXPECT_EQ(TintRed, 200);
    EXPECT_EQ(PreviousAlpha, 255);
    EXPECT_EQ(PresentedFrameCount(), presents + 2);
    EXPECT_FALSE(BeginFrame());
    EXPECT_TRUE(EndFrame());
}

TEST_F(BoxInWindowTest, NoPainterNoDeviceOrNoPicturesMeansNoBoxAndNoWait) {
    const struct {
        const char* what;
        BoxPainter painter;
        bool device;
        bool paints;
    } cases[] = {
        {"no painter", nullptr, true, true},
        {"no graphics device", TestPainter, false, true},
        {"the painter's pictures are missing", TestPainter, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetBoxPainter(c.painter);
        painterResult = c.paints;
        if (!c.device) ReleaseGraphics();
        const std::uint32_t tint = Tint;
        EXPECT_FALSE(ShowBoxInWindow("Error!", "text", RecordingWait));
        EXPECT_TRUE(pictureDuringWait.empty());
        EXPECT_TRUE(std::equal(picture.begin(), picture.end(), BackBuffer()));
        EXPECT_EQ(Tint, tint);
        InitGraphics();
        std::copy(picture.begin(), picture.end(), BackBuffer());
    }
}

}  // namespace
