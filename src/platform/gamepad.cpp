// gamepad.cpp - the gamepads on SDL's game controller API, read by polling on every
// pass of the event pump (SDL's controller events are turned off), shared by both
// backends: the headless one has gamepads only when a test opens them.
#include "platform/gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keyboard.h"

namespace {

enum Control : unsigned { Up, Down, Left, Right, South, East, West, North, Start, Back, Other, ControlCount };
using Controls = std::uint32_t;
constexpr Controls Bit(unsigned control) { return 1u << control; }
constexpr Controls Directions = Bit(Up) | Bit(Down) | Bit(Left) | Bit(Right);

struct ButtonControl {
    SDL_GameControllerButton button;
    Control control;
};
constexpr ButtonControl Buttons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, Up},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Left},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Right},
    {SDL_CONTROLLER_BUTTON_A, South},          {SDL_CONTROLLER_BUTTON_B, East},
    {SDL_CONTROLLER_BUTTON_X, West},           {SDL_CONTROLLER_BUTTON_Y, North},
    {SDL_CONTROLLER_BUTTON_START, Start},      {SDL_CONTROLLER_BUTTON_BACK, Back},
    {SDL_CONTROLLER_BUTTON_GUIDE, Other},      {SDL_CONTROLLER_BUTTON_LEFTSTICK, Other},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, Other}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Other},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Other}, {SDL_CONTROLLER_BUTTON_MISC1, Other},
    {SDL_CONTROLLER_BUTTON_PADDLE1, Other},    {SDL_CONTROLLER_BUTTON_PADDLE2, Other},
    {SDL_CONTROLLER_BUTTON_PADDLE3, Other},    {SDL_CONTROLLER_BUTTON_PADDLE4, Other},
    {SDL_CONTROLLER_BUTTON_TOUCHPAD, Other},
};

struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    Control stick = ControlCount;  // the direction the left stick holds; ControlCount for none
};

bool opened = false;
std::vector<Pad> pads;
std::vector<SDL_JoystickID> seen;  // every joystick looked at, game controller or not
GamepadKeys keys;
Controls held = 0;     // what the players hold, as last read
Controls latched = 0;  // buttons held across a change of keys: they press nothing until let go
Stopwatch northWatch;  // since Y went down
std::array<bool, KeyCodeCount> pressing{};  // the keys the gamepads hold down

// Lets go of the gamepads that were removed and opens those connected, looking at
// each joystick once.
void TakeConnectedPads() {
    for (auto pad = pads.begin(); pad != pads.end();) {
        if (SDL_GameControllerGetAttached(pad->controller)) {
            ++pad;
            continue;
        }
        SDL_GameControllerClose(pad->controller);
        seen.erase(std::remove(seen.begin(), seen.end(), pad->id), seen.end());
        pad = pads.erase(pad);
    }
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        if (id < 0 || std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
        seen.push_back(id);
        if (!SDL_IsGameController(index)) continue;
        if (SDL_GameController* controller = SDL_GameControllerOpen(index)) pads.push_back(Pad{controller, id});
    }
}

// The stick's direction is its larger axis, once it is pushed far enough.
Control StickDirection(Pad& pad) {
    const int x = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX);
    const int y = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY);
    const int across = std::abs(x), along = std::abs(y);
    const int threshold = pad.stick == ControlCount ? StickPressAt : StickReleaseBelow;
    if (std::max(across, along) < threshold) {
        pad.stick = ControlCount;
    } else if (across >= along) {
        pad.stick = x < 0 ? Left : Right;
    } else {
        pad.stick = y < 0 ? Up : Down;
    }
    return pad.stick;
}

Controls ReadControls() {
    Controls now = 0;
    for (Pad& pad : pads) {
        for (const ButtonControl& b : Buttons) {
            if (SDL_GameControllerGetButton(pad.controller, b.button) != 0) now |= Bit(b.control);
        }
        const Control stick = StickDirection(pad);
        if (stick != ControlCount) now |= Bit(stick);
        for (SDL_GameControllerAxis trigger : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) {
            if (SDL_GameControllerGetAxis(pad.controller, trigger) >= StickPressAt) now |= Bit(Other);
        }
    }
    return now;
}

int KeyOf(unsigned control) {
    switch (control) {
        case Up: return keys.up;
        case Down: return keys.down;
        case Left: return keys.left;
        case Right: return keys.right;
        case South: return keys.south;
        case East: return keys.east;
        case West: return keys.west;
        case North: return keys.north;
        case Start: return keys.start;
        case Back: return keys.back;
        default: return keys.other;
    }
}

// Presses and lets go of keys until the gamepads hold exactly the keys of the
// controls that act now; presses first, so that a key moving from one control to
// another is never let go of in between.
void Apply(bool queued) {
    Controls acting = held & ~latched;
    if (keys.northNeedsHold && northWatch.ElapsedMs() < GamepadHoldMs) acting &= ~Bit(North);
    std::array<bool, KeyCodeCount> wanted{};
    for (unsigned control = 0; control < ControlCount; ++control) {
        const int code = KeyOf(control);
        if ((acting & Bit(control)) != 0 && code > 0 && code < KeyCodeCount) wanted[static_cast<std::size_t>(code)] = true;
    }
    for (bool pressed : {true, false}) {
        for (std::size_t code = 1; code < pressing.size(); ++code) {
            if (wanted[code] != pressed || pressing[code] == pressed) continue;
            pressing[code] = pressed;
            GamepadKeyEvent(static_cast<int>(code), pressed, queued);
        }
    }
}

}  // namespace

bool InitGamepads(const std::string& mappingFile) {
    if (opened) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "SDL game controllers: %s\n", SDL_GetError());
        return false;
    }
    // Read by polling: no event of theirs is queued for nobody to take.
    SDL_GameControllerEventState(SDL_IGNORE);
    SDL_JoystickEventState(SDL_IGNORE);
    if (!mappingFile.empty() && IsRegularFile(mappingFile) &&
        SDL_GameControllerAddMappingsFromFile(mappingFile.c_str()) < 0) {
        std::fprintf(stderr, "Could not read the gamepad mappings in %s: %s\n", mappingFile.c_str(), SDL_GetError());
    }
    opened = true;
    held = latched = 0;
    pressing.fill(false);
    TakeConnectedPads();
    return true;
}

void ReleaseGamepads() {
    if (!opened) return;
    held = latched = 0;
    Apply(false);
    for (Pad& pad : pads) SDL_GameControllerClose(pad.controller);
    pads.clear();
    seen.clear();
    keys = GamepadKeys{};
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    opened = false;
}

void SetGamepadKeys(const GamepadKeys& next) {
    if (next == keys) return;
    latched |= held & ~Directions;
    keys = next;
    Apply(false);
}

int GamepadCount() { return static_cast<int>(pads.size()); }

bool GamepadAnswerHeld() {
    if (!opened) return false;
    SDL_GameControllerUpdate();
    TakeConnectedPads();
    for (const Pad& pad : pads) {
        for (SDL_GameControllerButton button :
             {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_START}) {
            if (SDL_GameControllerGetButton(pad.controller, button) != 0) return true;
        }
    }
    return false;
}

void PumpGamepads() {
    if (!opened) return;
    SDL_GameControllerUpdate();
    TakeConnectedPads();
    const Controls now = ReadControls();
    if ((now & Bit(North)) != 0 && (held & Bit(North)) == 0) northWatch.Start();
    latched &= now;
    held = now;
    Apply(true);
}
