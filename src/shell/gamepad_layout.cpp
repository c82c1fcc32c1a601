// gamepad_layout.cpp - the gamepad's keys screen by screen. They are the keys the
// screens already answer, so the game never tells a gamepad from the keyboard.
#include "shell/gamepad_layout.h"

#include "core/options.h"
#include "core/run_state.h"
#include "screens/options_menu.h"
#include "screens/save_slots.h"
#include "shell/tutorial.h"

namespace {

constexpr int EscapeKey = 1, BackspaceKey = 14, EnterKey = 28, SpaceKey = 57, UpKey = 200, LeftKey = 203,
              RightKey = 205, DownKey = 208, InsertKey = 210;

// Menus, story pages, questions, the tutorial's pages: the arrows choose, A and Start
// confirm, B and Back go back, and every other button is a key for the pages that
// wait for any key.
constexpr GamepadKeys MenuKeys{UpKey,    DownKey,  LeftKey,  RightKey, EnterKey, EscapeKey,
                               SpaceKey, SpaceKey, EnterKey, EscapeKey, SpaceKey, false};

// The name entry's grid: A types the picked letter, X a space, B deletes, Start
// finishes, Back leaves as Escape does.
constexpr GamepadKeys GridKeys{UpKey,    DownKey, LeftKey,  RightKey, InsertKey, BackspaceKey,
                               SpaceKey, 0,       EnterKey, EscapeKey, 0,        false};

// Waiting for the key to bind: the gamepad presses nothing that could be bound, and
// B or Back leave the options as Escape does.
constexpr GamepadKeys BindingKeys{0, 0, 0, 0, 0, EscapeKey, 0, 0, 0, EscapeKey, 0, false};

// The level's own controls: the player's bound keys. Y restarts only when held, since
// restarting costs a life; Start and Back leave the level as Escape does.
GamepadKeys PlayKeys() {
    GamepadKeys keys;
    keys.up = static_cast<int>(Options.keyUp);
    keys.down = static_cast<int>(Options.keyDown);
    keys.left = static_cast<int>(Options.keyLeft);
    keys.right = static_cast<int>(Options.keyRight);
    keys.south = static_cast<int>(Options.keyShoot);
    keys.north = static_cast<int>(Options.keyDie);
    keys.northNeedsHold = true;
    keys.start = keys.back = EscapeKey;
    return keys;
}

}  // namespace

GamepadKeys GamepadLayout() {
    switch (GameMode) {
        case ModePlay:
        case ModeLevelStart:
        case ModeDeath:
            return PlayKeys();
        case ModeTutorial:
            return TutorialPlaysLesson() ? PlayKeys() : MenuKeys;
        case ModeSaveSlots:
            return NameGridShown() ? GridKeys : MenuKeys;
        case ModeOptions:
            return AwaitingKey ? BindingKeys : MenuKeys;
        default:
            return MenuKeys;
    }
}

void UpdateGamepadLayout() { SetGamepadKeys(GamepadLayout()); }
