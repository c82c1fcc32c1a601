// start_up.cpp - start-up and shutdown of the platform services: keyboard,
// graphics and the sound back end.
#include "shell/start_up.h"

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "shell/game_modes.h"
#include "shell/options.h"
#include "shell/random.h"

namespace {

constexpr const char* KeyboardMessage =
    "Keyboard didn't initialize! Please check that the SDL2 libraries of your system are installed "
    "and up to date. If that does not work, then we are very sorry, but it looks like our game "
    "won't work on your computer.";

constexpr const char* GraphicsMessage =
    "Oh no! The graphics aren't working on your computer! Please check that the SDL2 libraries "
    "and the graphics drivers of your system are installed and up to date. If that does not work, "
    "then we are very sorry, but it looks like our game won't work on your computer.";

bool audioStarted = false;

}  // namespace

bool StartUp() {
    SeedRandom(WallClockSeconds());
    if (InitKeyboard() < 0) {
        ShowMessageBox("Error!", KeyboardMessage);
        return false;
    }
    if (InitGraphics() < 0) {
        ShowMessageBox("Error!", GraphicsMessage);
        return false;
    }
    Lives = Options.lives;
    if (Options.soundSystem == 0 || Options.soundSystem == 1) {
        InitAudio(Options.soundSystem);
        audioStarted = true;
    } else {
        SoundOn = false;
    }
    return true;
}

void ShutDown() {
    if (audioStarted) ReleaseAudio();
    audioStarted = false;
    ReleaseKeyboard();
    ReleaseGraphics();
}
