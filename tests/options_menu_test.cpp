// options_menu_test.cpp - the options screen over a small game tree: the items'
// values and limits, the song and sound tests, leaving with and without keeping,
// the slide to the control set-up and binding keys there, and the bubbles drawn
// from the game's one generator; read back from state, the records of the headless
// sound and the pixels of the back buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/options.h"
#include "core/paths.h"
#include "core/random.h"
#include "game_tree.h"
#include "image_file.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/music.h"
#include "screens/options_menu.h"
#include "shell/start_up.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// The tests pass these as int to KeyboardEvent and KeyName. The key fields of the options record
// are unsigned 32-bit, which is why comparisons with them cast first. Unnamed has to stay a code
// without a key name, or the prompt test would bind it.
constexpr int Escape = 1, Q = 16, Enter = 28, KeyA = 30, Unnamed = 41;
constexpr int Up = 200, Left = 203, Right = 205, Down = 208;

constexpr std::uint32_t White = 0xFFFFFFFF;
constexpr std::uint32_t Greyed = 0xFF969696;  // white under the grey tint 150
constexpr std::uint32_t PressKeyColour = 0xFF30C060;
constexpr int LabelWidth = 40, LabelHeight = 20;

std::uint32_t Pixel(int x, int y) {
    // Rows follow each other without padding, one 32-bit value per pixel. Nothing checks the
    // range, so x and y must lie on the screen.
    return BackBuffer()[y * ScreenWidth + x];
}

// Key pictures of known colours for the keys the tests bind.
std::uint32_t KeyColour(int code) {
    // The product is cut to 24 bits, then 0x40 is set in each channel. KeyA (30) gives 0x6B1B06A,
    // cut to 0xB1B06A, and ends as 0xFFF1F06A. The red of PressKeyColour is 0x30, which lacks that
    // bit, so a key's picture can't be mistaken for the prompt.
    return 0xFF000000u | (static_cast<std::uint32_t>(code) * 0x00391F7Bu & 0xFFFFFFu) | 0x404040u;
}

// The bubble pictures in BubblePictures order, each a colour of its own.
const char* const BubbleFiles[7] = {
    "gfx/bubble1.png", "gfx/bubble2.png",         "gfx/bubble3.png",        "gfx/NerrinD1.png",
    "gfx/hammer.png",  "monsters/gorrimaxd1.bmp", "monsters/pellofront.bmp"};
std::uint32_t BubbleColour(int picture) {
    // Picture 0 gives 0xFF2F2011 and picture 6 gives 0xFFE92077. Seven steps never carry out of
    // the red channel, so alpha stays opaque and the seven colours differ.
    return 0xFF102000u + 0x1F0011u * static_cast<std::uint32_t>(picture + 1);
}

// The gamepad's pictures of the control set-up's rows, in row order, each light in
// a colour of its own so that the row's tint shows on it.
const char* const PadFiles[6] = {"gfx/padup.png", "gfx/paddown.png", "gfx/padleft.png",
                                 "gfx/padright.png", "gfx/pada.png", "gfx/pady.png"};
std::uint32_t PadColour(int row) {
    return 0xFFF0F0F0u - 0x000A0000u * static_cast<std::uint32_t>(row);
}
constexpr int PadColumn = 440;

void WriteMenuPictures(const std::string& dir) {
    for (int row = 0; row < 6; ++row)
        WritePicture(dir + PadFiles[row], 20, 20, PadColour(row));
    for (const char* name : {"menuLives", "menuSound", "menuFullscreen", "menuClock", "speed",
                             "menuBgsong", "menuSoundfx", "menuControls", "menuExit", "up", "down",
                             "left", "right", "shoot", "turbo"}) {
        WritePicture(dir + "gfx/" + name + ".png", LabelWidth, LabelHeight, White);
    }
    for (const char* name : {"on", "off", "slash", "directx", "fmod", "mute"}) {
        WritePicture(dir + "gfx/" + name + ".png", 20, 10, White);
    }
    WritePicture(dir + "gfx/optionsScrn.png", 30, 12, White);
    WritePicture(dir + "gfx/fullscreen_warning.png", 60, 8, White);
    WritePicture(dir + "gfx/presskey.png", 12, 12, PressKeyColour);
    for (int code : {KeyA, Up, Down, Enter}) {
        WritePicture(dir + "gfx/" + std::string(KeyName(code)) + ".png", 12, 12, KeyColour(code));
    }
    for (int i = 0; i < 7; ++i)
        WritePicture(dir + BubbleFiles[i], 6, 6, BubbleColour(i));
}

// Each test plays on its own copy of one shared tree, but the screen's state lives in globals.
// SetUp enters the menu and TearDown leaves it, so a test that leaves on its own must enter again
// before it ends.
class OptionsMenuTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Built once for the whole suite, since the tests only copy from it.
        treeDir = new std::string(MakeWorkDir("tree"));
        WriteGameTree(*treeDir);
        WriteMenuPictures(*treeDir);
    }
    static void TearDownTestSuite() {
        delete treeDir;
        treeDir = nullptr;
    }

    void SetUp() override {
        // A failed ASSERT inside a helper only returns from that helper; this wrapper makes SetUp
        // stop as well, and the test body is then skipped.
        ASSERT_NO_FATAL_FAILURE(StartGameOnCopy(*treeDir, dir));
        EnterOptionsMenu();
        // Sounds and songs from starting up and entering must not count in the tests' expected
        // lists.
        ClearAudioRecords();
    }
    void TearDown() override {
        // The menu goes first, so that its bubbles and pictures are already released before the
        // game shuts down; after that no texture may be left alive.
        LeaveOptionsMenu();
        EXPECT_TRUE(Bubbles.empty());
        EXPECT_TRUE(BubblePictures.empty());
        ShutDown();
        EXPECT_EQ(LiveTextureCount(), 0);
    }

    // One frame with a key pressed (0: none). Returns what the screen returned.
    static bool Frame(int key = 0) {
        // The key goes down before the call and up after it, and the remaining presses are then
        // cleared, so one press reaches exactly one frame.
        if (key != 0) KeyboardEvent(key, true);
        const bool goesOn = OptionsMenu();
        if (key != 0) KeyboardEvent(key, false);
        ClearKeyPresses();
        return goesOn;
    }
    // Only for frames that stay in the menu: a frame that returns false is a failure here. The
    // ASSERT ends this helper, not the calling test. A count of 0 runs no frame, which the value
    // table relies on for item 0.
    static void Frames(int key, int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(Frame(key));
    }

    // Bubbles below the screen that never rise, so that they stay out of the picture.
    static void ParkBubbles() {
        // Without a rise no bubble reaches the top and is reset, so parked bubbles also draw no
        // numbers from the generator.
        for (Bubble& bubble : Bubbles) {
            bubble.y = 2000.0f;
            bubble.rise = 0.0f;
        }
    }

    static void OpenControlSetUp() {
        // Expects the highlight on item 0, so that seven moves reach the controls item. The Enter
        // frame already counts as 1 on the slide clock, and 89 more bring it to 90. Keys reach the
        // set-up only after that, and its highlight starts at row 0 although the menu's stood at
        // 7.
        Frames(Down, 7);
        Frame(Enter);
        Frames(0, 89);
        ASSERT_TRUE(ControlsOn);
        ASSERT_EQ(SlideClock, 90);
        Frame();  // the set-up's first frame
    }

    std::string OptionsFile() const { return dir + "options.cfg"; }

    static std::string* treeDir;
    std::string dir;
};
std::string* OptionsMenuTest::treeDir = nullptr;

// The bubble the reset must make from the next five numbers of the generator.
Bubble ExpectedBubble() {
    // The order of the five draws is the contract: kind, x, rise, sway rate, amplitude. Each has
    // its own statement to keep that order fixed. Kinds 50 to 79 weigh 2 and kinds 96 to 99 weigh
    // 4, which slows their rise and sway. A draw of 600 for the rise gives 3.0, so weight 1 rises
    // 3.5 a frame, weight 2 rises 2.0 and weight 4 rises 1.25.
    Bubble b;
    b.kind = RandomNumber() % 100;
    b.x = RandomNumber() % 640;
    b.y = 480.0f;
    const double weight = b.kind < 50 ? 1 : b.kind < 80 ? 2 : b.kind < 96 ? 1 : 4;
    b.rise = static_cast<float>((RandomNumber() % 1000) / 200.0 / weight + 0.5);
    b.swayRate = static_cast<float>((RandomNumber() % 1000) / 5850.0 / weight);
    b.amplitude = static_cast<float>((RandomNumber() % 1000) / 30.0 + 3.0);
    return b;
}

// The floats are compared exactly. This works only while the expected values are computed in
// double and narrowed to float at the same point as in the game.
void ExpectSameBubble(const Bubble& actual, const Bubble& expected) {
    EXPECT_EQ(actual.kind, expected.kind);
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.rise, expected.rise);
    EXPECT_EQ(actual.swayRate, expected.swayRate);
    EXPECT_EQ(actual.amplitude, expected.amplitude);
}

TEST_F(OptionsMenuTest, EnteringCopiesTheOptionsAndPlacesTwentyBubblesFromTheGenerator) {
    // The options are copied on entering, so the menu that SetUp opened has to be left before
    // Options is changed.
    LeaveOptionsMenu();
    Options.lives = 17;
    Options.keyShoot = KeyA;
    // Seeds chosen so that heavy and light kinds both come up.
    for (std::uint32_t seed : {1u, 77u, 123456u}) {
        SCOPED_TRACE(seed);
        SeedRandom(seed);
        EnterOptionsMenu();
        EXPECT_EQ(WorkingOptions.lives, 17);
        EXPECT_EQ(WorkingOptions.keyShoot, static_cast<std::uint32_t>(KeyA));
        EXPECT_EQ(OptionsChoice, 0);
        EXPECT_FALSE(ControlsOn);
        EXPECT_EQ(SlideClock, 0);
        EXPECT_EQ(SongTestNumber, 0);
        EXPECT_EQ(SoundTestNumber, 0);
        EXPECT_EQ(BubbleClock, 0);
        EXPECT_EQ(SwayPhase, 0.0f);
        ASSERT_EQ(Bubbles.size(), 20u);
        ASSERT_EQ(BubblePictures.size(), 7u);
        // The state is taken before reseeding. Replaying the same seed through ExpectedBubble must
        // then end in this state: 20 bubbles at 5 numbers each. No frame has run yet, so the
        // bubbles still have their starting height.
        const std::uint32_t after = RandomState();
        SeedRandom(seed);
        for (const Bubble& bubble : Bubbles)
            ExpectSameBubble(bubble, ExpectedBubble());
        EXPECT_EQ(RandomState(), after) << "exactly 100 numbers are drawn";
        LeaveOptionsMenu();
    }
    // TearDown needs an open menu to leave.
    EnterOptionsMenu();
}

TEST_F(OptionsMenuTest, ABubbleThatRisesPastTheTopComesBackAtTheBottom) {
    const struct {
        float y, rise;
        bool comesBack;
    } cases[] = {
        {-30.0f, 3.0f, true},   // -33
        {-31.0f, 1.0f, false},  // exactly -32 stays
        {100.0f, 2.5f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        // Only bubble 3 moves, so any number drawn during the frame is drawn for it.
        ParkBubbles();
        Bubbles[3].y = c.y;
        Bubbles[3].rise = c.rise;
        const Bubble before = Bubbles[3];
        SeedRandom(99);
        // Taking the expected bubble uses up five numbers, so the seed is set again for the frame
        // to draw the same ones.
        const Bubble expected = ExpectedBubble();
        SeedRandom(99);
        ASSERT_TRUE(Frame());
        if (c.comesBack) {
            // The height is compared too: a bubble that comes back stands at exactly 480 and does
            // not rise further in the same frame.
            ExpectSameBubble(Bubbles[3], expected);
        } else {
            EXPECT_EQ(Bubbles[3].y, c.y - c.rise);
            EXPECT_EQ(Bubbles[3].kind, before.kind);
            EXPECT_EQ(Bubbles[3].x, before.x);
            // The generator's state right after seeding is the seed itself, so 99 means untouched.
            EXPECT_EQ(RandomState(), 99u) << "no number was drawn";
        }
    }
}

TEST_F(OptionsMenuTest, BubblesSwayAroundTheirXWithTheirOwnPhaseAndShowTheirKindsPicture) {
    ParkBubbles();
    // The index is the phase of the sway, and a sway rate of 0 removes the part that depends on
    // time. The kinds take one value from each range: below 50, below 80, below 96, then 96 to 99
    // one by one.
    const struct {
        int index, kind;
        float amplitude, swayRate;
        int picture;
    } cases[] = {
        {0, 10, 10.0f, 0.0f, 0},  // sin(0) = 0: no sway
        {1, 60, 10.0f, 0.0f, 1},  // sin(1) = 0.84: 8 pixels right
        {4, 85, 10.0f, 0.0f, 2},  // sin(4) = -0.76: 7 pixels left
        {2, 96, 0.0f, 0.0f, 3},  {5, 97, 0.0f, 0.0f, 4},
        {6, 98, 0.0f, 0.0f, 5},  {7, 99, 0.0f, 0.0f, 6},
    };
    int row = 0;
    for (const auto& c : cases) {
        Bubble& b = Bubbles[static_cast<std::size_t>(c.index)];
        b.kind = c.kind;
        b.x = 100;
        // Rows lie 40 pixels apart and the pictures are 6 high, so none covers another. The rise
        // of 0 from ParkBubbles keeps them at these heights.
        b.y = 150.0f + 40.0f * static_cast<float>(row++);
        b.amplitude = c.amplitude;
        b.swayRate = c.swayRate;
    }
    ASSERT_TRUE(Frame());
    EXPECT_EQ(BubbleClock, 1);
    row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const int y = 150 + 40 * row++;
        // The position is cut, not rounded: index 1 gives 108.41 and so 108, index 4 gives 92.43
        // and so 92. Checking this pixel and the one to its left pins the picture's left edge.
        const int x =
            static_cast<int>(100.0f + c.amplitude * std::sin(static_cast<float>(c.index)));
        EXPECT_EQ(Pixel(x, y + 2), BubbleColour(c.picture));
        EXPECT_NE(Pixel(x - 1, y + 2), BubbleColour(c.picture));
    }
}

TEST_F(OptionsMenuTest, LeftAndRightChangeOnlyTheHighlightedValueWithinItsLimits) {
    // The fields differ in width and sign, so all values travel as 64-bit integers. The lambdas
    // capture nothing, which lets them convert to these plain function pointers.
    struct Case {
        const char* what;
        int item;
        void (*set)(OptionsRecord&, std::int64_t);
        std::int64_t (*get)(const OptionsRecord&);
        std::int64_t start;
        int key;
        std::int64_t expected;
    };
    auto setLives = [](OptionsRecord& o, std::int64_t v) {
        o.lives = static_cast<std::int32_t>(v);
    };
    auto getLives = [](const OptionsRecord& o) -> std::int64_t { return o.lives; };
    auto setSound = [](OptionsRecord& o, std::int64_t v) {
        o.soundSystem = static_cast<std::uint32_t>(v);
    };
    auto getSound = [](const OptionsRecord& o) -> std::int64_t { return o.soundSystem; };
    auto setFull = [](OptionsRecord& o, std::int64_t v) {
        o.fullScreen = static_cast<std::uint8_t>(v);
    };
    auto getFull = [](const OptionsRecord& o) -> std::int64_t { return o.fullScreen; };
    auto setClock = [](OptionsRecord& o, std::int64_t v) {
        o.showClock = static_cast<std::uint8_t>(v);
    };
    auto getClock = [](const OptionsRecord& o) -> std::int64_t { return o.showClock; };
    auto setSpeed = [](OptionsRecord& o, std::int64_t v) {
        o.speed = static_cast<std::uint32_t>(v);
    };
    auto getSpeed = [](const OptionsRecord& o) -> std::int64_t { return o.speed; };
    const Case cases[] = {
        {"lives stop at 1", 0, setLives, getLives, 1, Left, 1},
        {"lives go down", 0, setLives, getLives, 2, Left, 1},
        {"lives stop at 99", 0, setLives, getLives, 99, Right, 99},
        {"lives go up", 0, setLives, getLives, 98, Right, 99},
        {"lives from a bad file come back within limits", 0, setLives, getLives, 300, Left, 99},
        {"sound does not wrap below DirectX", 1, setSound, getSound, 0, Left, 0},
        {"sound does not wrap above mute", 1, setSound, getSound, 2, Right, 2},
        {"sound steps right", 1, setSound, getSound, 0, Right, 1},
        {"sound steps left", 1, setSound, getSound, 2, Left, 1},
        {"full screen on with Left", 2, setFull, getFull, 0, Left, 1},
        {"full screen off with Right", 2, setFull, getFull, 1, Right, 0},
        {"clock on with Left", 3, setClock, getClock, 0, Left, 1},
        {"clock off with Right", 3, setClock, getClock, 1, Right, 0},
        {"Turbo with Right", 4, setSpeed, getSpeed, 0, Right, 1},
        {"Normal with Left", 4, setSpeed, getSpeed, 1, Left, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from default options with one value set, and enters again so that the
        // working copy takes it over.
        LeaveOptionsMenu();
        Options = OptionsRecord{};
        c.set(Options, c.start);
        EnterOptionsMenu();
        Frames(Down, c.item);
        ASSERT_EQ(OptionsChoice, c.item);
        // Taken after the highlight has moved, so the comparison below covers the value key alone.
        const OptionsRecord before = WorkingOptions;
        ASSERT_TRUE(Frame(c.key));
        EXPECT_EQ(c.get(WorkingOptions), c.expected);
        // Nothing else changed, and Options waits for the exit item.
        OptionsRecord others = WorkingOptions;
        // With the tested value put back, the working copy must encode to the same bytes as before
        // the key. In the case starting at 300 the start value is put back as 300, not as the
        // limited 99.
        c.set(others, c.start);
        EXPECT_EQ(EncodeOptions(others), EncodeOptions(before));
        EXPECT_EQ(c.get(Options), c.start);
    }
}

TEST_F(OptionsMenuTest, TheHighlightStopsAtTheFirstAndLastItemAndEachMoveSoundsSelect) {
    Frame(Up);
    EXPECT_EQ(OptionsChoice, 0);
    // Twelve presses for eight steps: the last four meet the end of the list. Together with the Up
    // at the top that makes 13 sounds, so a press at a limit sounds as well.
    Frames(Down, 12);
    EXPECT_EQ(OptionsChoice, 8);
    const std::vector<std::string> selects(13, "SelectMenuItem");
    EXPECT_EQ(SoundsPlayed(), selects);
}

TEST_F(OptionsMenuTest, SongAndSoundTestsPlayTheirListEntryOnEnter) {
    // Song test: item 5, counted 0 .. 7; the song plays once, not looped.
    Frames(Down, 5);
    // Two presses more than needed, to show that the number stops at 7 and does not wrap.
    Frames(Right, 9);
    EXPECT_EQ(SongTestNumber, 7);
    Frame(Enter);
    ASSERT_EQ(SongsPlayed(), std::vector<std::string>{"victory"});
    EXPECT_TRUE(IsSongPlaying("victory"));
    // Ten minutes on the game's clock outlast the song; a looped one would still be playing.
    AdvanceClock(10 * 60 * 1000);
    EXPECT_FALSE(IsSongPlaying("victory"));
    Frames(Left, 9);
    EXPECT_EQ(SongTestNumber, 0);

    // Sound test: item 6, counted 0 .. 20.
    Frame(Down);
    // The move to this item has sounded, and the song record still holds the song from above. Both
    // must go before the checks below.
    ClearAudioRecords();
    // Stepping through the numbers is silent: the only sound recorded afterwards is entry 14,
    // played by Enter.
    Frames(Right, 14);
    Frame(Enter);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"ConfirmMenuSelection"});
    // 14 and 10 would be 24, so this also shows the stop at 20.
    Frames(Right, 10);
    EXPECT_EQ(SoundTestNumber, 20);
    ClearAudioRecords();
    Frame(Enter);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"UhOh"});
    EXPECT_TRUE(SongsPlayed().empty());
}

// Beside each test's two digits, from x 310, the name of the entry they number.
TEST_F(OptionsMenuTest, TheSongAndSoundTestsNameTheirEntryBesideItsNumber) {
    ParkBubbles();
    // The fixture's lettering pictures are 2 pixels wide but the A key's 12: a letter
    // or digit moves on by its width and 1, a space by 2; the name ends a pixel
    // before its advance.
    auto nameEnd = [](const std::string& name) {
        int advance = 0;
        for (char c : name) advance += c == ' ' ? 2 : c == 'a' ? 13 : 3;
        return 310 + advance - 2;
    };
    auto rightmost = [](int y) {
        int found = -1;
        for (int x = 300; x < ScreenWidth; ++x) found = Pixel(x, y) != 0xFF000000u ? x : found;
        return found;
    };
    const struct {
        int item, number, y;
        const char* name;
    } cases[] = {{5, 0, 285, "theme"}, {5, 1, 285, "stage 1"}, {5, 7, 285, "victory"},
                 {6, 0, 330, "got heart"}, {6, 20, 330, "uh-oh"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        while (OptionsChoice < c.item) Frame(Down);
        int& number = c.item == 5 ? SongTestNumber : SoundTestNumber;
        while (number < c.number) Frame(Right);
        EXPECT_EQ(rightmost(c.y), nameEnd(c.name));
    }
}

TEST_F(OptionsMenuTest, EscapeOrQLeavesWithoutKeepingAnything) {
    const auto defaults = EncodeOptions(OptionsRecord{});
    const std::vector<std::uint8_t> file(defaults.begin(), defaults.end());
    for (int key : {Escape, Q}) {
        SCOPED_TRACE(key);
        // A known file is laid down for each key. Had the changed values been written, its bytes
        // would differ in lives and speed.
        WriteBytes(OptionsFile(), file);
        LeaveOptionsMenu();
        Options = OptionsRecord{};
        EnterOptionsMenu();
        Frame(Right);  // lives 6
        Frames(Down, 4);
        Frame(Right);  // Turbo
        // False only asks the caller to stop calling. The menu stays entered until
        // LeaveOptionsMenu, which the next round or TearDown calls.
        EXPECT_FALSE(Frame(key));
        EXPECT_EQ(EncodeOptions(Options), EncodeOptions(OptionsRecord{}));
        EXPECT_EQ(ReadBytes(OptionsFile()), file);
    }
}

TEST_F(OptionsMenuTest, TheExitItemStoresTheValuesAndWritesTheFileEvenWhenNothingChanged) {
    // With no file at the start, finding one afterwards proves that the exit item wrote it,
    // although no value changed.
    ASSERT_FALSE(fs::exists(OptionsFile()));
    const auto unchanged = EncodeOptions(Options);
    Frames(Down, 8);
    EXPECT_FALSE(Frame(Enter));
    EXPECT_EQ(ReadBytes(OptionsFile()),
              std::vector<std::uint8_t>(unchanged.begin(), unchanged.end()));

    LeaveOptionsMenu();
    EnterOptionsMenu();
    Frame(Left);  // lives 4
    Frames(Down, 8);
    EXPECT_FALSE(Frame(Enter));
    EXPECT_EQ(Options.lives, 4);
    const auto changed = EncodeOptions(Options);
    EXPECT_EQ(ReadBytes(OptionsFile()), std::vector<std::uint8_t>(changed.begin(), changed.end()));
}

TEST_F(OptionsMenuTest, LabelsAreGreyButTheHighlightedOneAndAllSlideApartWhileTheMenuStillAnswers) {
    ParkBubbles();
    Frame(Down);
    Frame();  // keys answer after the drawing: the new highlight shows in the next frame
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        // The labels are 40 wide and end at x = 199, one row every 45 pixels from y = 60. Testing
        // the first and last column shows both position and tint. A bubble over these pixels would
        // spoil the check, hence the parking.
        EXPECT_EQ(Pixel(200 - LabelWidth, 60 + 45 * i + 5), i == 1 ? White : Greyed);
        EXPECT_EQ(Pixel(199, 60 + 45 * i + 5), i == 1 ? White : Greyed);
    }

    Frames(Down, 6);
    Frame(Enter);  // Controls: the slide begins
    ASSERT_TRUE(ControlsOn);
    // The Enter frame counted as 1, so nine more make 10. The frame after that is drawn with an
    // offset of 90 pixels, and the clock then stands at 11.
    Frames(0, 9);
    ASSERT_EQ(SlideClock, 10);
    Frame();                                     // drawn with t = 10
    EXPECT_EQ(Pixel(200 - 90 - 1, 65), Greyed);  // even items to the left
    EXPECT_NE(Pixel(200 - 90, 65), Greyed);
    EXPECT_EQ(Pixel(200 + 90 - 1, 110), Greyed);  // odd items to the right
    EXPECT_NE(Pixel(200 + 90, 110), Greyed);

    // While sliding, the highlight moves and values change.
    Frames(Up, 2);
    EXPECT_EQ(OptionsChoice, 5);
    Frame(Right);
    EXPECT_EQ(SongTestNumber, 1);
    Frames(Up, 5);
    Frame(Right);
    EXPECT_EQ(WorkingOptions.lives, 6);
    EXPECT_EQ(SlideClock, 20);
    Frames(0, 69);
    EXPECT_EQ(SlideClock, 89);
    EXPECT_EQ(OptionsChoice, 0);
    Frame();  // the slide's last frame
    Frame();  // the set-up's first frame
    EXPECT_EQ(SlideClock, 91);
    EXPECT_EQ(OptionsChoice, 0);
    EXPECT_FALSE(AwaitingKey);
}

TEST_F(OptionsMenuTest, TheControlSetUpBindsTheNextNamedKeyButNotTheEnterThatAskedForIt) {
    ParkBubbles();
    OpenControlSetUp();
    // This pixel lies inside the key picture of the first row. Up shows here because it is the
    // default for keyUp.
    EXPECT_EQ(Pixel(250, 130), KeyColour(Up));  // row 0 shows the bound key
    Frame(Enter);
    EXPECT_TRUE(AwaitingKey);
    EXPECT_EQ(WorkingOptions.keyUp, static_cast<std::uint32_t>(Up));
    // Keys are handled after the drawing, so the prompt first shows one frame after the Enter.
    Frame();
    EXPECT_EQ(Pixel(250, 130), PressKeyColour);

    // A key without a name keeps the prompt; code 0 (a release) too.
    Frame(Unnamed);
    Frame();
    EXPECT_TRUE(AwaitingKey);
    EXPECT_EQ(Pixel(250, 130), PressKeyColour);

    // Down binds instead of moving.
    Frame(Down);
    EXPECT_FALSE(AwaitingKey);
    EXPECT_EQ(OptionsChoice, 0);
    EXPECT_EQ(WorkingOptions.keyUp, static_cast<std::uint32_t>(Down));
    Frame();
    EXPECT_EQ(Pixel(250, 130), KeyColour(Down));
    // As with the other values, a new binding stays in the working copy until the menu's exit item
    // stores it.
    EXPECT_EQ(Options.keyUp, static_cast<std::uint32_t>(Up));

    // Enter can be bound too, once it is asked for.
    Frame(Down);
    Frame(Enter);
    Frame(Enter);
    EXPECT_EQ(WorkingOptions.keyDown, static_cast<std::uint32_t>(Enter));
    EXPECT_FALSE(AwaitingKey);
}

// Beside each row's key, the gamepad's control that does the same, lit with its row;
// it stays there while the row waits for a key to bind.
TEST_F(OptionsMenuTest, EachRowShowsItsGamepadControlBesideItsKey) {
    const int rowY[6] = {130, 170, 210, 250, 290, 330};
    ParkBubbles();
    OpenControlSetUp();
    for (int highlighted = 0; highlighted < 6; ++highlighted) {
        Frame();
        for (int row = 0; row < 6; ++row) {
            const std::uint32_t shown = Pixel(PadColumn + 10, rowY[row] + 10);
            if (row == highlighted) {
                EXPECT_EQ(shown, PadColour(row)) << "row " << row;
            } else {
                // Grey: each channel at about 150 / 255 of the picture's.
                EXPECT_NEAR(static_cast<int>(shown >> 16 & 0xFF), (PadColour(row) >> 16 & 0xFF) * 150 / 255, 1)
                    << "row " << row << ", row " << highlighted << " highlighted";
            }
        }
        Frame(Down);
    }
    Frames(Up, 6);
    Frame(Enter);
    Frame();
    ASSERT_TRUE(AwaitingKey);
    EXPECT_EQ(Pixel(PadColumn + 10, rowY[0] + 10), PadColour(0));
}

TEST_F(OptionsMenuTest, EachRowBindsItsOwnControlAndTheLastRowIsTheRestartKey) {
    // Listed in the order of the rows on the screen; the index of a field is its row.
    std::uint32_t OptionsRecord::*const fields[6] = {
        &OptionsRecord::keyUp,    &OptionsRecord::keyDown,  &OptionsRecord::keyLeft,
        &OptionsRecord::keyRight, &OptionsRecord::keyShoot, &OptionsRecord::keyDie};
    OpenControlSetUp();
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        // The record is taken anew for each row, since the earlier rows keep their new key. One
        // key may therefore be bound to several controls at once, and binding it again clears none
        // of the others.
        const OptionsRecord before = WorkingOptions;
        Frame(Enter);
        Frame(KeyA);
        OptionsRecord expected = before;
        expected.*fields[row] = KeyA;
        EXPECT_EQ(EncodeOptions(WorkingOptions), EncodeOptions(expected));
        Frame(Down);
    }
    // Row 6 is the exit of the set-up, where the highlight stops.
    EXPECT_EQ(OptionsChoice, 6);
    Frame(Down);
    EXPECT_EQ(OptionsChoice, 6);
}

TEST_F(OptionsMenuTest, TheSetUpsExitBringsTheMenuBackInPlaceAndTheMenusExitKeepsTheNewKeys) {
    ParkBubbles();
    OpenControlSetUp();
    Frame(Enter);
    Frame(KeyA);  // keyUp = A
    Frames(Down, 6);
    Frame(Enter);
    EXPECT_FALSE(ControlsOn);
    EXPECT_EQ(SlideClock, 0);
    // The highlight keeps its number on the way back, so it lands on the sound test and not on the
    // controls item that opened the set-up.
    EXPECT_EQ(OptionsChoice, 6);
    Frame();
    // There is no slide back: the labels stand at their usual place in the very next frame.
    EXPECT_EQ(Pixel(199, 65), Greyed);  // item 0 is back at its place
    EXPECT_EQ(Pixel(199, 60 + 45 * 6 + 5), White);
    Frames(Down, 2);
    EXPECT_FALSE(Frame(Enter));
    EXPECT_EQ(Options.keyUp, static_cast<std::uint32_t>(KeyA));
    const std::vector<std::uint8_t> file = ReadBytes(OptionsFile());
    // The size is asserted first, so that the index below is known to lie within the file.
    ASSERT_EQ(file.size(), OptionsFileSize);
    EXPECT_EQ(file[24], KeyA);  // keyUp's bytes
}

}  // namespace
