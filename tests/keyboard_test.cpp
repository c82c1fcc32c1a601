// keyboard_test.cpp - the press queue and its losses, held keys, focus, the key
// names and the scancode table.
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "test_support.h"

namespace {

// Feeds key events to the keyboard layer and checks the two separate views it gives of them.
// ReadKeyPress empties a short queue of presses, while ReadKeyboardState fills KeyState with the
// keys that are down, so a quick tap shows in the first and a held key in both. The fixture resets
// the keyboard before each of its tests, as both views are global. The last tests check the tables
// of names and codes, which need no reset.
constexpr int KeyA = 30, KeyB = 48, KeyC = 46, KeyQ = 16;

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override { ResetHeadlessGame(); }
};

TEST_F(KeyboardTest, PressAndReleaseBetweenStepsGiveTheCodeThenZero) {
    KeyboardEvent(KeyA, true);
    KeyboardEvent(KeyA, false);
    ReadKeyboardState();
    // The state is read after both events, so it shows the key up although the press is still
    // queued.
    EXPECT_EQ(KeyState[KeyA], 0);
    EXPECT_EQ(ReadKeyPress(), KeyA);
    EXPECT_EQ(ReadKeyPress(), 0);  // the release
    EXPECT_EQ(ReadKeyPress(), 0);  // nothing left
}

TEST_F(KeyboardTest, ThreePressesBetweenStepsLoseTheThird) {
    KeyboardEvent(KeyA, true);
    KeyboardEvent(KeyB, true);
    KeyboardEvent(KeyC, true);
    EXPECT_EQ(ReadKeyPress(), KeyA);
    EXPECT_EQ(ReadKeyPress(), KeyB);
    // Two unread presses are kept, and the third is lost rather than pushing out an older one.
    EXPECT_EQ(ReadKeyPress(), 0);
    // The state still knows all three keys are down.
    ReadKeyboardState();
    EXPECT_NE(KeyState[KeyA], 0);
    EXPECT_NE(KeyState[KeyB], 0);
    EXPECT_NE(KeyState[KeyC], 0);
}

TEST_F(KeyboardTest, AHeldKeyShowsInEveryStateButIsPressedOnce) {
    KeyboardEvent(KeyQ, true);
    KeyboardEvent(KeyQ, true);  // a repeat of a held key is no event
    for (int step = 0; step < 5; ++step) {
        ASSERT_EQ(ReadKeyboardState(), 0);
        EXPECT_EQ(KeyState[KeyQ], 0x80);
        EXPECT_EQ(ReadKeyPress(), step == 0 ? KeyQ : 0);
    }
}

TEST_F(KeyboardTest, LosingTheFocusReleasesEveryKeyAndStopsReading) {
    KeyboardEvent(KeyA, true);
    ReadKeyboardState();
    ASSERT_NE(KeyState[KeyA], 0);
    KeyboardFocus(false);
    EXPECT_EQ(KeyState[KeyA], 0);
    // A negative result means that the keyboard cannot be read; 0 is success.
    EXPECT_LT(ReadKeyboardState(), 0);
    EXPECT_EQ(ReadKeyPress(), 0);
    KeyboardEvent(KeyB, true);  // another window's key
    KeyboardFocus(true);
    ASSERT_EQ(ReadKeyboardState(), 0);
    // No release event was sent for this key, so it was the loss of focus that cleared it, and
    // regaining focus does not bring it back.
    EXPECT_EQ(KeyState[KeyA], 0);
    EXPECT_EQ(KeyState[KeyB], 0);
    EXPECT_EQ(ReadKeyPress(), 0);
}

TEST_F(KeyboardTest, ClearingThePressesEmptiesTheQueueOnly) {
    KeyboardEvent(KeyA, true);
    ClearKeyPresses();
    EXPECT_EQ(ReadKeyPress(), 0);
    ReadKeyboardState();
    EXPECT_NE(KeyState[KeyA], 0);
}

TEST(KeyNames, NamedAndUnnamedCodes) {
    // Codes may share a name: 8 and 71 are both "7", 28 and 156 both "enter".
    const struct {
        int code;
        const char* name;
    } cases[] = {
        {1, "esc"},   {16, "q"},       {28, "enter"},       {40, "apostrophe"}, {41, ""},
        {52, "period"}, {12, "minus"}, {57, "space"},       {71, "7"},          {8, "7"},
        {156, "enter"}, {181, "slsh"}, {200, "uparrow"},    {211, "del"},       {0, ""},
        {59, ""},       {212, ""},     {221, ""},           {222, ""},          {255, ""},
        {-1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyName(c.code), c.name) << c.code;
}

// SDL scancodes are USB usage numbers, which never change.
TEST(KeyCodes, ScancodesMapToTheirPcNumbers) {
    const struct {
        int scancode;
        int code;
    } cases[] = {
        {4, 30},    {20, 16},   {41, 1},    {40, 28},   {44, 57},   {53, 41},  {82, 200}, {80, 203},
        {79, 205},  {81, 208},  {95, 71},   {88, 156},  {84, 181},  {85, 55},  {228, 157}, {230, 184},
        {224, 29},  {225, 42},  {229, 54},  {74, 199},  {77, 207},  {73, 210}, {76, 211}, {58, 59},
        {0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyCodeFromScancode(c.scancode), c.code) << c.scancode;
}

TEST(KeyCodes, EveryNamedCodeHasAKey) {
    bool reachable[NamedKeyCodeCount] = {};
    // SDL has room for 512 scancodes, so the loop tries them all.
    for (int scancode = 0; scancode < 512; ++scancode) {
        const int code = KeyCodeFromScancode(scancode);
        // Code 0 means no key, and a code past the end of the array would write outside it.
        if (code > 0 && code < NamedKeyCodeCount) reachable[code] = true;
    }
    for (int code = 0; code < NamedKeyCodeCount; ++code) {
        if (!KeyName(code).empty()) {
            EXPECT_TRUE(reachable[code]) << code;
        }
    }
}

}  // namespace
