// gamepad_test.cpp - the gamepad played as the keyboard, with SDL's virtual
// joysticks on the headless backends: keys held by both, walking, shooting and the
// held restart in play, leaving, the menus and the pages that wait for any key, the
// name entry's grid of letters, a gamepad removed mid-level, a change of screen
// under a held button, and a mapping file of the player's own.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "content/player_file.h"
#include "core/options.h"
#include "core/paths.h"
#include "game_tree.h"
#include "platform/gamepad.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "screens/save_slots.h"
#include "screens/title.h"
#include "shell/game_modes.h"
#include "shell/gamepad_layout.h"
#include "shell/main_loop.h"
#include "shell/start_up.h"
#include "test_support.h"
#include "world/level.h"
#include "world/objects.h"

namespace {

constexpr int EscapeKey = 1, EnterKey = 28, SpaceKey = 57, UpKey = 200, LeftKey = 203, RightKey = 205,
              DownKey = 208;

// An open floor with walls round it; the hero starts in the middle of the bottom row.
constexpr const char* OpenLevel = R"(
[level]
powerUpHearts = 0
powerUpKind = bridge
start = 6 10

[legend]
# = wall
, = floor

[layer 0]
#############
#############
#,,,,,,,,,,,#
#,,,,,,,,,,,#
#,,,,,,,,,,,#
#,,,,,,,,,,,#
#,,,,,,,,,,,#
#,,,,,,,,,,,#
#,,,,,,,,,,,#
#,,,,,,,,,,,#
#,,,,,,,,,,,#
#,,,,,,,,,,,#
#,,,,,,,,,,,#
#############
)";

// A controller attached to SDL's virtual joystick driver, as a real one would be
// plugged in: its buttons and axes are set here and read by the game's next pump.
class VirtualPad {
public:
    explicit VirtualPad(SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = static_cast<Uint16>(type);
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Zindle test pad";
        // A device's own ids, which a mapping names it by.
        desc.vendor_id = 0x1234;
        desc.product_id = 0x5678;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
    }
    ~VirtualPad() { Remove(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    }
    void Axis(SDL_GameControllerAxis axis, int value) {
        SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(value));
    }
    // Unplugged: the device goes away, whatever it held.
    void Remove() {
        if (joystick == nullptr) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
    }
    std::string Guid() const {
        char text[64];
        SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), text, sizeof text);
        return text;
    }

private:
    SDL_Joystick* joystick = nullptr;
};

int stepsRun = 0;

bool CountedStep() {
    ++stepsRun;
    return ModeStep();
}

PlayerRecord Record(const std::string& name, const std::string& level) {
    PlayerRecord record;
    SetRecordField(record.name, PlayerNameBytes, name);
    SetRecordField(record.level, PlayerLevelBytes, level);
    return record;
}

// The game started headless on a copy of the fixture tree, with the gamepads open.
class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartGameOnCopy(FixtureTree(), dir));
        CompileLevelText(dir, "level01-1", OpenLevel);
        PlayerList.clear();
        CurrentPlayer = -1;
        ASSERT_TRUE(InitGamepads(""));
        pad = std::make_unique<VirtualPad>();
        Step();
        ASSERT_EQ(GamepadCount(), 1);
    }
    void TearDown() override {
        pad.reset();
        ReleaseGamepads();
        ReleaseScreenImages();
        ShutDown();
    }

    // One step of the mode machine through the main loop, which pumps the gamepads
    // and sets what their controls press after every step.
    void Step() {
        const int before = stepsRun;
        while (stepsRun == before) ASSERT_TRUE(LoopPass(CountedStep));
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    int StepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Step();
        }
        return done() ? limit : -1;
    }
    // A button pressed for one step and let go for the next.
    void Tap(SDL_GameControllerButton button) {
        pad->Button(button, true);
        Step();
        pad->Button(button, false);
        Step();
    }

    void PlayTheLevel() {
        PlayerList = {Record("Ada", "level01-1.map")};
        CurrentPlayer = 0;
        GameMode = ModeNewGame;
        ASSERT_GE(StepUntil([] { return GameMode == ModePlay; }, 1000), 0);
        Steps(60);  // past the fade-in
    }

    std::string dir;
    std::unique_ptr<VirtualPad> pad;
};

// A key held by the keyboard and by a gamepad is one key: pressed once, and let go
// when neither holds it; a quiet change holds or lets go without a queued event.
TEST(GamepadKeys, TheKeyboardAndAGamepadHoldTheSameKeys) {
    InitKeyboard();
    struct Event {
        bool gamepad, pressed, queued;
        bool held;            // the key is held afterwards
        std::int32_t queues;  // the press (the key), release (0) or nothing (-1) queued
    };
    const struct {
        const char* what;
        std::vector<Event> events;
    } cases[] = {
        {"pad alone", {{true, true, true, true, SpaceKey}, {true, false, true, false, 0}}},
        {"keyboard, then pad", {{false, true, true, true, SpaceKey}, {true, true, true, true, -1},
                                {false, false, true, true, -1}, {true, false, true, false, 0}}},
        {"pad, then keyboard", {{true, true, true, true, SpaceKey}, {false, true, true, true, -1},
                                {true, false, true, true, -1}, {false, false, true, false, 0}}},
        {"quiet", {{true, true, false, true, -1}, {true, false, false, false, -1}}},
    };
    for (const auto& c : cases) {
        ResetKeyboard();
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            const Event& e = c.events[i];
            if (e.gamepad) {
                GamepadKeyEvent(SpaceKey, e.pressed, e.queued);
            } else {
                KeyboardEvent(SpaceKey, e.pressed);
            }
            ReadKeyboardState();
            EXPECT_EQ(KeyState[SpaceKey] != 0, e.held) << c.what << ", event " << i;
            const std::int32_t queued = ReadKeyPress();
            EXPECT_EQ(queued, e.queues < 0 ? 0 : e.queues) << c.what << ", event " << i;
            ClearKeyPresses();
        }
    }
    // Losing the focus lets go of what a gamepad holds too.
    GamepadKeyEvent(SpaceKey, true);
    KeyboardFocus(false);
    ReadKeyboardState();
    EXPECT_EQ(KeyState[SpaceKey], 0);
    ResetKeyboard();
}

TEST_F(GamepadTest, InPlayTheDpadAndTheStickWalkAndAShoots) {
    ASSERT_NO_FATAL_FAILURE(PlayTheLevel());
    const struct {
        const char* what;
        std::function<void(bool)> hold;
        int dx, dy;  // the way the hero goes: -1, 0 or 1
    } cases[] = {
        {"d-pad right", [&](bool on) { pad->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, on); }, 1, 0},
        {"d-pad up", [&](bool on) { pad->Button(SDL_CONTROLLER_BUTTON_DPAD_UP, on); }, 0, -1},
        {"stick left", [&](bool on) { pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, on ? -30000 : 0); }, -1, 0},
        {"stick down, leaning right", [&](bool on) {
             pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, on ? 15000 : 0);
             pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, on ? 25000 : 0);
         }, 0, 1},
        {"stick within the dead zone", [&](bool on) { pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, on ? 8000 : 0); }, 0, 0},
    };
    for (const auto& c : cases) {
        const int x = Hero.x, y = Hero.y;
        c.hold(true);
        Steps(24);
        c.hold(false);
        StepUntil([] { return !Hero.moving; }, 40);
        const auto sign = [](int v) { return (v > 0) - (v < 0); };
        EXPECT_EQ(sign(Hero.x - x), c.dx) << c.what;
        EXPECT_EQ(sign(Hero.y - y), c.dy) << c.what;
        EXPECT_EQ(GameMode, ModePlay) << c.what;
    }

    Hero.shots = 2;
    ClearAudioRecords();
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(Hero.shots, 1);
    ASSERT_FALSE(SoundsPlayed().empty());
    EXPECT_EQ(SoundsPlayed().front(), "ShootingIce");
}

TEST_F(GamepadTest, AShootsWithWhateverKeyIsBoundToShooting) {
    Options.keyShoot = 30;  // A on the keyboard
    Options.keyRight = 32;  // D
    ASSERT_NO_FATAL_FAILURE(PlayTheLevel());
    EXPECT_EQ(GamepadLayout().south, 30);
    const int x = Hero.x;
    pad->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    Steps(20);
    pad->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    EXPECT_GT(Hero.x, x);
    Hero.shots = 1;
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(Hero.shots, 0);
}

TEST_F(GamepadTest, YRestartsTheAttemptOnlyOnceHeldHalfASecond) {
    ASSERT_NO_FATAL_FAILURE(PlayTheLevel());
    const int lives = Lives;
    pad->Button(SDL_CONTROLLER_BUTTON_Y, true);
    Steps(20);  // 320 ms
    pad->Button(SDL_CONTROLLER_BUTTON_Y, false);
    Steps(5);
    EXPECT_FALSE(Level.heroDying) << "a short press of Y restarted the level";

    pad->Button(SDL_CONTROLLER_BUTTON_Y, true);
    const int steps = StepUntil([] { return Level.heroDying != 0; }, 100);
    ASSERT_GE(steps, 0) << "holding Y did not restart the level";
    EXPECT_GE(steps * 16, static_cast<int>(GamepadHoldMs) - 16);
    EXPECT_LE(steps * 16, static_cast<int>(GamepadHoldMs) + 32);
    pad->Button(SDL_CONTROLLER_BUTTON_Y, false);
    ASSERT_GE(StepUntil([] { return GameMode == ModeDeath; }, 200), 0);
    EXPECT_EQ(Lives, lives - 1);
}

TEST_F(GamepadTest, StartOrBackLeavesTheLevelForTheTitle) {
    for (SDL_GameControllerButton button : {SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK}) {
        ASSERT_NO_FATAL_FAILURE(PlayTheLevel());
        pad->Button(button, true);
        const int steps = StepUntil([] { return GameMode == ModeTitle; }, 20);
        pad->Button(button, false);
        EXPECT_GE(steps, 0) << SDL_GameControllerGetStringForButton(button);
        Step();
    }
}

TEST_F(GamepadTest, InTheMenusTheDpadChoosesAConfirmsAndBGoesBack) {
    Step();
    ASSERT_EQ(GameMode, ModeTitle);
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(TitleChoice, 1);
    // The stick moves once per push, not once per step.
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    Steps(10);
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Step();
    EXPECT_EQ(TitleChoice, 2);
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
    Step();
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Step();
    EXPECT_EQ(TitleChoice, 1);
    Tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(GameMode, ModeOptions);
    Tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(GameMode, ModeTitle);
    Tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(GameMode, ModeSaveSlots);
}

TEST_F(GamepadTest, PagesThatWaitForAnyKeyTakeAnyButton) {
    Step();
    Tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(GameMode, ModeSaveSlots);
    Tap(SDL_CONTROLLER_BUTTON_A);  // types the grid's first letter
    Tap(SDL_CONTROLLER_BUTTON_START);
    ASSERT_EQ(SlotStep, SlotStory);
    // Enter held on the keyboard reveals the story's pages fast; a shoulder button
    // turns the first page, and X ends the story.
    KeyboardEvent(EnterKey, true);
    Steps(150);
    Tap(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    Steps(150);
    EXPECT_EQ(SlotStep, SlotStory);
    Tap(SDL_CONTROLLER_BUTTON_X);
    KeyboardEvent(EnterKey, false);
    EXPECT_EQ(SlotStep, SlotQuestion);
}

TEST_F(GamepadTest, WithAGamepadTheNameEntryOffersAGridOfLetters) {
    Step();
    Tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(GameMode, ModeSaveSlots);
    ASSERT_EQ(SlotStep, SlotNameEntry);
    Step();
    ASSERT_TRUE(NameGridShown());
    const struct {
        SDL_GameControllerButton button;
        const char* name;  // NameBuffer after it
        std::int32_t choice;
    } presses[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "", 1},         {SDL_CONTROLLER_BUTTON_A, "B", 1},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "B", 14},        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "B", 27},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "B", 26},        {SDL_CONTROLLER_BUTTON_A, "Ba", 26},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Ba", 38},       {SDL_CONTROLLER_BUTTON_A, "Bam", 38},
        {SDL_CONTROLLER_BUTTON_B, "Ba", 38},               {SDL_CONTROLLER_BUTTON_X, "Ba ", 38},
        {SDL_CONTROLLER_BUTTON_B, "Ba", 38},               {SDL_CONTROLLER_BUTTON_DPAD_UP, "Ba", 25},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "Ba", 12},         {SDL_CONTROLLER_BUTTON_DPAD_UP, "Ba", GridDone},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Ba", GridSpace}, {SDL_CONTROLLER_BUTTON_A, "Ba ", GridSpace},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Ba ", GridDelete}, {SDL_CONTROLLER_BUTTON_A, "Ba", GridDelete},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "Ba", 45},
    };
    for (const auto& p : presses) {
        Tap(p.button);
        EXPECT_EQ(NameBuffer, p.name) << SDL_GameControllerGetStringForButton(p.button);
        EXPECT_EQ(GridChoice, p.choice) << SDL_GameControllerGetStringForButton(p.button);
    }
    // The keyboard still types beside the grid.
    KeyboardEvent(18, true);  // E
    Step();
    KeyboardEvent(18, false);
    Step();
    EXPECT_EQ(NameBuffer, "Bae");
    Tap(SDL_CONTROLLER_BUTTON_START);
    ASSERT_EQ(SlotStep, SlotStory);
    ASSERT_EQ(PlayerList.size(), 1u);
    EXPECT_EQ(PlayerName(PlayerList[0]), "Bae");
}

TEST_F(GamepadTest, WithoutAGamepadTheNameEntryIsTheKeyboardsAlone) {
    pad->Remove();
    Step();
    ASSERT_EQ(GamepadCount(), 0);
    Step();
    KeyboardEvent(EnterKey, true);
    Step();
    KeyboardEvent(EnterKey, false);
    Step();
    ASSERT_EQ(SlotStep, SlotNameEntry);
    for (int key : {RightKey, 210, DownKey, 210}) {
        KeyboardEvent(key, true);
        Step();
        KeyboardEvent(key, false);
        Step();
    }
    EXPECT_FALSE(NameGridShown());
    EXPECT_EQ(NameBuffer, "");
}

TEST_F(GamepadTest, RemovingTheGamepadMidLevelLetsGoAndPausesNothing) {
    ASSERT_NO_FATAL_FAILURE(PlayTheLevel());
    pad->Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Steps(10);
    ASSERT_TRUE(Hero.moving);
    const std::int32_t hearts = Level.heartsTaken;
    pad->Remove();
    Step();
    EXPECT_EQ(GamepadCount(), 0);
    EXPECT_EQ(KeyState[LeftKey], 0);
    StepUntil([] { return !Hero.moving; }, 40);
    const int x = Hero.x;
    Steps(10);
    EXPECT_EQ(Hero.x, x) << "the hero walks on without the gamepad";
    EXPECT_EQ(GameMode, ModePlay);
    EXPECT_FALSE(Paused);
    EXPECT_EQ(Level.heartsTaken, hearts);

    // Plugged in again, it plays at once.
    pad = std::make_unique<VirtualPad>();
    Step();
    ASSERT_EQ(GamepadCount(), 1);
    pad->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    Steps(20);
    pad->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    EXPECT_GT(Hero.x, x);
}

// A button held while the screen changes presses nothing on the new one until it
// is pressed again; a held direction walks on under its new key.
TEST_F(GamepadTest, AButtonHeldOverAChangeOfScreenPressesNothingNew) {
    GamepadKeys menu{};
    menu.south = EnterKey;
    menu.right = RightKey;
    GamepadKeys play{};
    play.south = SpaceKey;
    play.right = 32;
    SetGamepadKeys(menu);
    pad->Button(SDL_CONTROLLER_BUTTON_A, true);
    pad->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    PumpGamepads();
    ReadKeyboardState();
    EXPECT_NE(KeyState[EnterKey], 0);
    EXPECT_NE(KeyState[RightKey], 0);
    ClearKeyPresses();

    SetGamepadKeys(play);
    PumpGamepads();
    ReadKeyboardState();
    EXPECT_EQ(KeyState[EnterKey], 0);
    EXPECT_EQ(KeyState[SpaceKey], 0);
    EXPECT_EQ(KeyState[RightKey], 0);
    EXPECT_NE(KeyState[32], 0);
    EXPECT_EQ(ReadKeyPress(), 0) << "a change of screen is no press";

    pad->Button(SDL_CONTROLLER_BUTTON_A, false);
    PumpGamepads();
    pad->Button(SDL_CONTROLLER_BUTTON_A, true);
    PumpGamepads();
    ReadKeyboardState();
    EXPECT_NE(KeyState[SpaceKey], 0);
    EXPECT_EQ(ReadKeyPress(), SpaceKey);
}

// A controller SDL knows no mapping for plays once the player's own file maps it.
TEST_F(GamepadTest, APlayersOwnMappingFileMakesAJoystickAGamepad) {
    pad.reset();
    ReleaseGamepads();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    auto plain = std::make_unique<VirtualPad>(SDL_JOYSTICK_TYPE_UNKNOWN);
    const std::string guid = plain->Guid();
    const std::string file = dir + "gamecontrollerdb.txt";
    for (bool mapped : {false, true}) {
        WriteBytes(file, {});
        if (mapped) {
            const std::string line = guid + ",Zindle test pad,a:b0,b:b1,dpright:b14,platform:Linux,\n";
            WriteBytes(file, std::vector<std::uint8_t>(line.begin(), line.end()));
        }
        ASSERT_TRUE(InitGamepads(file));
        EXPECT_EQ(GamepadCount(), mapped ? 1 : 0) << (mapped ? "mapped" : "not mapped");
        ReleaseGamepads();
    }
    plain.reset();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    ASSERT_TRUE(InitGamepads(""));
}

}  // namespace
