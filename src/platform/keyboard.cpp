// keyboard.cpp - key state, the two-event press queue and the key-name table,
// shared by the SDL and headless backends.
#include "platform/keyboard.h"

#include <SDL_scancode.h>

#include <array>
#include <cstring>

// Tracks which keys the keyboard and the gamepads hold, and turns changes in the two combined into
// queued presses and releases. KeyboardEvent and GamepadKeyEvent both pass through SourceEvent,
// which updates the shared device record. The game side then has two views of it:
// ReadKeyboardState copies the combined state into KeyState, and ReadKeyPress takes queued events
// one at a time. ReadKeyboardState fails until InitKeyboard has been called, while events are
// recorded and queued even before that. The tables at hand translate key codes to names and SDL
// scancodes to key codes.
std::uint8_t KeyState[KeyCodeCount] = {};
Texture KeyImages[NamedKeyCodeCount] = {};

namespace {

// Releases are queued as well as presses, so they take up room in the queue.
struct KeyEvent {
    int code;
    bool pressed;
};

// ReadKeyPress moves the queue up by hand for exactly two entries, so a larger capacity needs a
// change there too.
constexpr int QueueCapacity = 2;

// The default values are the start state that ResetKeyboard returns to. Focus starts as true so
// that keys count before any focus event has arrived.
struct KeyboardDevice {
    bool created = false;
    bool focused = true;
    std::uint8_t held[KeyCodeCount] = {};     // by the keyboard
    std::uint8_t padHeld[KeyCodeCount] = {};  // by a gamepad
    // Oldest event first; only the first queued entries are valid, and what lies beyond them is
    // stale.
    KeyEvent queue[QueueCapacity] = {};
    int queued = 0;
};
KeyboardDevice device;

// Held values are 0 or 0x80, so the OR is 0x80 while at least one source holds the key and 0
// otherwise.
std::uint8_t HeldByEither(int code) { return device.held[code] | device.padHeld[code]; }

// One source's key goes down or up; the key's own press or release is queued when
// that changes whether it is held at all.
void SourceEvent(std::uint8_t (&source)[KeyCodeCount], int code, bool pressed, bool queued) {
    // Code 0 is what KeyCodeFromScancode gives for an unmapped key, so it is dropped here along
    // with codes outside the arrays. Without focus nothing is recorded, which keeps the state as
    // KeyboardFocus cleared it.
    if (code <= 0 || code >= KeyCodeCount || !device.focused) return;
    const std::uint8_t value = pressed ? 0x80 : 0;
    // A repeat of a held key, or a release of one this source does not hold, changes nothing and
    // ends here.
    if (source[code] == value) return;
    // The combined state must be taken before the source is written, or the comparison below could
    // never see a change. Say the keyboard holds 57 and a gamepad presses it too: 0x80 before and
    // after, so no event. When the keyboard lets go it is still 0x80; only the gamepad's release
    // makes it 0 and queues one.
    const std::uint8_t before = HeldByEither(code);
    source[code] = value;
    if (HeldByEither(code) == before || !queued) return;
    // A full queue drops the new event and keeps the older ones, though the held state has already
    // changed. Press 16, release 16 and press 17 with no read between: 17 is never reported as a
    // press, yet it shows as held.
    if (device.queued < QueueCapacity) device.queue[device.queued++] = KeyEvent{code, pressed};
}

// Indexed by key code. Codes not assigned below keep an empty view, which is how KeyName reports a
// key without a name.
constexpr std::array<std::string_view, NamedKeyCodeCount> MakeKeyNames() {
    std::array<std::string_view, NamedKeyCodeCount> n{};
    n[1] = "esc";
    n[2] = "1";
    n[3] = "2";
    n[4] = "3";
    n[5] = "4";
    n[6] = "5";
    n[7] = "6";
    n[8] = "7";
    n[9] = "8";
    n[10] = "9";
    n[11] = "0";
    n[12] = "minus";
    n[13] = "equal";
    n[14] = "bkspc";
    n[15] = "tab";
    n[16] = "q";
    n[17] = "w";
    n[18] = "e";
    n[19] = "r";
    n[20] = "t";
    n[21] = "y";
    n[22] = "u";
    n[23] = "i";
    n[24] = "o";
    n[25] = "p";
    n[26] = "lbracket";
    n[27] = "rbracket";
    n[28] = "enter";
    n[29] = "lctrl";
    n[30] = "a";
    n[31] = "s";
    n[32] = "d";
    n[33] = "f";
    n[34] = "g";
    n[35] = "h";
    n[36] = "j";
    n[37] = "k";
    n[38] = "l";
    n[39] = "semicolon";
    n[40] = "apostrophe";
    n[42] = "lshift";
    n[43] = "backslash";
    n[44] = "z";
    n[45] = "x";
    n[46] = "c";
    n[47] = "v";
    n[48] = "b";
    n[49] = "n";
    n[50] = "m";
    n[51] = "comma";
    n[52] = "period";
    n[53] = "slsh";
    n[54] = "rshift";
    n[55] = "multiply";
    n[56] = "lalt";
    n[57] = "space";
    n[58] = "caps";
    // The keypad shares the names, and so the pictures, of the main keys.
    n[71] = "7";
    n[72] = "8";
    n[73] = "9";
    n[74] = "minus";
    n[75] = "4";
    n[76] = "5";
    n[77] = "6";
    n[78] = "plus";
    n[79] = "1";
    n[80] = "2";
    n[81] = "3";
    n[82] = "0";
    n[83] = "period";
    n[156] = "enter";
    n[157] = "rctrl";
    n[181] = "slsh";
    n[184] = "ralt";
    n[199] = "home";
    n[200] = "uparrow";
    n[201] = "pgup";
    n[203] = "leftarrow";
    n[205] = "rightarrow";
    n[207] = "end";
    n[208] = "downarrow";
    n[209] = "pgdn";
    n[210] = "ins";
    n[211] = "del";
    return n;
}
constexpr std::array<std::string_view, NamedKeyCodeCount> KeyNames = MakeKeyNames();

// One code may stand for several scancodes, as 43 does for two keys, so the table cannot be turned
// round into a unique scancode for each code.
struct ScancodeMapping {
    SDL_Scancode scancode;
    int code;
};

// Every SDL key that has a PC set-1 number, named or not.
constexpr ScancodeMapping ScancodeTable[] = {
    {SDL_SCANCODE_ESCAPE, 1},        {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_2, 3},             {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5},             {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},             {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9},             {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, 11},            {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},       {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},          {SDL_SCANCODE_Q, 16},
    {SDL_SCANCODE_W, 17},            {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},            {SDL_SCANCODE_T, 20},
    {SDL_SCANCODE_Y, 21},            {SDL_SCANCODE_U, 22},
    {SDL_SCANCODE_I, 23},            {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},            {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27}, {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_LCTRL, 29},        {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},            {SDL_SCANCODE_D, 32},
    {SDL_SCANCODE_F, 33},            {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35},            {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},            {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39},    {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41},        {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, 43},    {SDL_SCANCODE_NONUSHASH, 43},
    {SDL_SCANCODE_Z, 44},            {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46},            {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48},            {SDL_SCANCODE_N, 49},
    {SDL_SCANCODE_M, 50},            {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},       {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_RSHIFT, 54},       {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_LALT, 56},         {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, 58},     {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60},           {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62},           {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},           {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66},           {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68},          {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_SCROLLLOCK, 70},   {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_KP_8, 72},         {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_MINUS, 74},     {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_5, 76},         {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_PLUS, 78},      {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_2, 80},         {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82},         {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_NONUSBACKSLASH, 86}, {SDL_SCANCODE_F11, 87},
    {SDL_SCANCODE_F12, 88},          {SDL_SCANCODE_KP_ENTER, 156},
    {SDL_SCANCODE_RCTRL, 157},       {SDL_SCANCODE_KP_DIVIDE, 181},
    {SDL_SCANCODE_PRINTSCREEN, 183}, {SDL_SCANCODE_RALT, 184},
    {SDL_SCANCODE_PAUSE, 197},       {SDL_SCANCODE_HOME, 199},
    {SDL_SCANCODE_UP, 200},          {SDL_SCANCODE_PAGEUP, 201},
    {SDL_SCANCODE_LEFT, 203},        {SDL_SCANCODE_RIGHT, 205},
    {SDL_SCANCODE_END, 207},         {SDL_SCANCODE_DOWN, 208},
    {SDL_SCANCODE_PAGEDOWN, 209},    {SDL_SCANCODE_INSERT, 210},
    {SDL_SCANCODE_DELETE, 211},      {SDL_SCANCODE_LGUI, 219},
    {SDL_SCANCODE_RGUI, 220},        {SDL_SCANCODE_APPLICATION, 221},
};

}  // namespace

std::string_view KeyName(int code) {
    // Codes run up to 255 but the name table stops at 221, so this check is needed even for valid
    // key codes.
    if (code < 0 || code >= NamedKeyCodeCount) return {};
    return KeyNames[static_cast<size_t>(code)];
}

int KeyCodeFromScancode(int scancode) {
    // A linear search is enough for a table this short; each scancode appears once, so the order
    // of the rows does not matter.
    for (const ScancodeMapping& m : ScancodeTable) {
        if (m.scancode == scancode) return m.code;
    }
    return 0;
}

std::int32_t InitKeyboard() {
    device.created = true;
    return 0;
}

void ReleaseKeyboard() { device.created = false; }

std::int32_t ReadKeyboardState() {
    // Leaving early keeps KeyState untouched, so callers must look at the status to tell old
    // contents from fresh ones.
    if (!device.created || !device.focused) return GraphicsFailure;
    for (int code = 0; code < KeyCodeCount; ++code) KeyState[code] = HeldByEither(code);
    return 0;
}

std::int32_t ReadKeyPress() {
    if (device.queued == 0) return 0;
    // The event is copied out first because the shift on the next line overwrites its slot. With
    // one event queued the shift copies a stale entry, which the lowered count hides.
    KeyEvent event = device.queue[0];
    device.queue[0] = device.queue[1];
    --device.queued;
    // A result of 0 does not prove the queue is empty: after press 16 and release 16, successive
    // calls return 16, then 0 for the release. A loop that stops at 0 can leave a press behind it.
    return event.pressed ? event.code : 0;
}

void ClearKeyPresses() { device.queued = 0; }

void KeyboardEvent(int code, bool pressed) { SourceEvent(device.held, code, pressed, true); }

// With queued false the pad's hold still changes, so the next ReadKeyboardState shows it although
// ReadKeyPress never reports it.
void GamepadKeyEvent(int code, bool pressed, bool queued) { SourceEvent(device.padHeld, code, pressed, queued); }

void KeyboardFocus(bool focused) {
    device.focused = focused;
    // Releases made while another window has the focus are ignored by SourceEvent, so keys left
    // held here would stick. KeyState is cleared directly because ReadKeyboardState refuses to run
    // without focus. No release events are queued for the dropped keys.
    if (!focused) {
        std::memset(device.held, 0, sizeof device.held);
        std::memset(device.padHeld, 0, sizeof device.padHeld);
        std::memset(KeyState, 0, sizeof KeyState);
        device.queued = 0;
    }
}

void ResetKeyboard() {
    // Whether the keyboard was created outlives the reset, so a test need not call InitKeyboard
    // again.
    bool created = device.created;
    device = KeyboardDevice{};
    device.created = created;
    std::memset(KeyState, 0, sizeof KeyState);
}
