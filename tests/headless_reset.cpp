// headless_reset.cpp - the reset of the headless test programs' globals.
#include "content/player_file.h"
#include "core/options.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "shell/game_modes.h"
#include "shell/main_loop.h"
#include "test_support.h"

void ResetHeadlessGame() {
    ReleaseAudio();
    SoundOn = true;
    ReleaseGraphics();
    ClearHeadlessRecords();
    SetClock(1000);
    ResetTint();
    ResetKeyboard();
    InitKeyboard();
    ResetMainLoop();
    Options = OptionsRecord{};
    ForgetUnsavedOptions();
    ForgetUnsavedPlayers();
    GameMode = ModeStart;
    LevelPath.clear();
    FullRedraw = false;
    InitGraphics();
}
