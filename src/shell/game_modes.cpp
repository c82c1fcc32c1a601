// game_modes.cpp - the mode machine and the course of a game: a new game, floor
// introductions, level starts with the floor's song, play, the darkening after a
// death, continuing, and the credits after the top floor.
#include "shell/game_modes.h"

#include "content/demo_playback.h"
#include "content/level_catalogue.h"
#include "content/player_file.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/random.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "play/hero.h"
#include "play/play_frame.h"
#include "screens/options_menu.h"
#include "screens/save_slots.h"
#include "screens/story.h"
#include "screens/title.h"
#include "shell/start_up.h"
#include "shell/tutorial.h"
#include "ui/text.h"
#include "world/level_construction.h"

namespace {

constexpr std::int32_t EscapeKey = 1, QKey = 16;
constexpr std::uint32_t DeathMs = 500, DeathLayerMs = 100;
constexpr const char* BossBackupMap = "maps/BossBackup.map";

Stopwatch DeathTimer;
Stopwatch DeathFadeTimer;

// Paths are tested by their file name only: a game unpacked in a folder whose name
// has "11-1" in it still starts on floor 1.
bool FileNameHas(const std::string& path, const char* text) {
    return FileNameOf(path).find(text) != std::string::npos;
}

// A level that cannot be built is never played: an empty level would be won by
// walking up, and the save would move past it.
bool LoadTowerLevel(const std::string& path) {
    if (LoadMap(path)) return true;
    ShowMessageBox("Error!", "The level " + path + " could not be loaded.");
    return false;
}

bool AnySongPlaying() {
    for (const AudioFile& row : AudioTable) {
        if (IsSongPath(row.file) && IsSongPlaying(row.name)) return true;
    }
    return false;
}

// The title and the credits are never silent: once a song played once (the song
// test's, the victory's) has ended, the theme takes over, looped.
void KeepMusicGoing() {
    if (!AnySongPlaying()) PlaySong("themesong", true);
}

bool TitleStep() {
    switch (TitleScreen()) {
        case TitleExit:
            return false;
        case TitleOptions:
            SetMode(ModeOptions);
            break;
        case TitleCredits:
            SetMode(ModeCredits);
            break;
        case TitleStartGame:
            SetMode(ModeSaveSlots);
            break;
        default:
            break;
    }
    return true;
}

bool StartStep() {
    SetMode(ModeTitle);
    return TitleStep();
}

bool OptionsStep() {
    if (!OptionsMenu()) SetMode(ModeTitle);
    return true;
}

bool CreditsStep() {
    KeepMusicGoing();
    if (!Credits()) SetMode(ModeTitle);
    return true;
}

bool SaveSlotsStep() {
    if (SaveSlotScreen()) return true;
    if (!PlayerChosen) {
        SetMode(ModeTitle);
    } else if (TutorialWanted) {
        // Straight on without leaving the save slots: the tutorial's pages use the
        // page frame they loaded, and release it when the tutorial is left.
        EnterTutorial();
        GameMode = ModeTutorial;
    } else {
        SetMode(ModeNewGame);
    }
    return true;
}

bool NewGameStep() {
    Lives = Options.lives;
    Replaying = false;
    const bool known = CurrentPlayer >= 0 && static_cast<std::size_t>(CurrentPlayer) < PlayerList.size();
    LevelPath = FullPath("maps/" + (known ? PlayerLevel(PlayerList[static_cast<std::size_t>(CurrentPlayer)])
                                          : std::string(FirstLevel)));
    BossLevel = false;
    BossReached = false;
    BossPhase = 0;
    ResetFloorIntro();
    SetMode(ModeFloorIntro);
    return true;
}

bool FloorIntroStep() {
    ReadKeyboardState();
    if (KeyState[EscapeKey] != 0 || KeyState[QKey] != 0) {
        ReleaseFloorPicture();
        SetMode(ModeStart);
        return true;
    }
    if (FloorIntro()) return true;
    ReleaseFloorPicture();
    if (BossLevel && BossReached) PlaySong("boss", true);
    GameMode = ModeLevelStart;
    return true;
}

// Loads the level of LevelPath with the song of its floor. Level file names carry
// the floor before their last dash: odd floors play "stagemusic", even floors
// "stagemusic2"; floor 11, and a name without a dash, is the boss level.
bool LevelStartStep() {
    const std::string name = FileNameOf(LevelPath);
    const std::size_t dash = name.rfind('-');
    bool boss = dash == std::string::npos;
    StageSong = "stagemusic";
    if (!boss) {
        const std::int32_t d = (dash >= 1 ? name[dash - 1] : '\0') - '0';
        if (d % 2 != 1) StageSong = "stagemusic2";
        boss = d == 1 && dash >= 2 && name[dash - 2] == '1';
    }
    bool loaded = false;
    if (!boss) {
        // A song that carries on from the last level of the same kind of floor is
        // not started again.
        if (!IsSongPlaying(StageSong)) PlaySong(StageSong, true);
        BossReached = false;
        BossLevel = false;
        loaded = LoadTowerLevel(LevelPath);
    } else if (!BossReached) {
        loaded = LoadTowerLevel(LevelPath);
        StopMusic();
        BossPhase = 0;
        BossLevel = true;
    } else {
        // Once the fight has begun, a retry starts at the fight.
        loaded = LoadTowerLevel(FullPath(BossBackupMap));
        BossLevel = true;
    }
    if (!loaded) {
        SetMode(ModeStart);
        return true;
    }
    ResetPlayFrame();
    BeginFrame();
    ClearScreen();
    EndFrame();
    SeedRandom(WallClockSeconds());
    ResetPlayer();
    GameMode = ModePlay;
    return true;
}

bool PlayStep() {
    switch (PlayFrame(false)) {
        case PlayWon:
            InputLock = false;
            GameMode = ModeLevelWon;
            break;
        case PlayDied:
            Lives -= 1;
            InputLock = false;
            GameMode = ModeDeath;
            DeathTimer.Start();
            DeathFadeTimer.Start();
            break;
        case PlayQuit:
            InputLock = false;
            SetMode(ModeStart);
            break;
        default:
            break;
    }
    return true;
}

// Darkens the picture one layer every 100 ms for 500 ms, each layer keeping about
// 61 % of the brightness, then starts the level again or asks to continue.
bool DeathStep() {
    if (DeathTimer.ElapsedMs() >= DeathMs) {
        if (Lives <= 0) {
            ResetContinueScreen();
            GameMode = ModeContinue;
        } else {
            GameMode = ModeLevelStart;
        }
    }
    if (DeathFadeTimer.ElapsedMs() >= DeathLayerMs) {
        DeathFadeTimer.Start();
        BeginFrame();
        SetTintAlpha(100);
        DrawSpritePart(Images.black, Rect{0, 0, ScreenWidth, ScreenHeight}, nullptr, 0);
        SetTintAlpha(255);
        EndFrame();
    }
    return true;
}

bool LevelWonStep() {
    if (FileNameHas(LevelPath, "11-1")) {
        SetMode(ModeCredits);
        return true;
    }
    NextLevel();
    ResetFloorIntro();
    SetMode(ModeFloorIntro);
    return true;
}

bool ContinueStep() {
    if (ContinueScreen()) return true;
    if (!ContinueChosen) {
        SetMode(ModeStart);
        return true;
    }
    Lives = Options.lives;
    if (!FileNameHas(LevelPath, "level11-1")) {
        PlaySong(StageSong, true);
    } else if (BossReached) {
        PlaySong("boss", true);
    }
    SetMode(ModeLevelStart);
    return true;
}

bool TutorialModeStep() {
    TutorialStep();
    return true;
}

bool NoStep() { return true; }

using ModeStepFunction = bool (*)();

constexpr ModeStepFunction Steps[] = {
    StartStep,         // ModeStart: the title's first frame in the same step
    TitleStep,         // ModeTitle
    PlayStep,          // ModePlay
    OptionsStep,       // ModeOptions
    CreditsStep,       // ModeCredits
    SaveSlotsStep,     // ModeSaveSlots
    NewGameStep,       // ModeNewGame
    NoStep,            // 7, never used
    FloorIntroStep,    // ModeFloorIntro
    LevelStartStep,    // ModeLevelStart
    LevelWonStep,      // ModeLevelWon
    ContinueStep,      // ModeContinue
    DeathStep,         // ModeDeath
    TutorialModeStep,  // ModeTutorial
};

// ---- What each mode loads on entry and releases on exit ----

void EnterCreditsMode() { EnterCredits(GameMode == ModeLevelWon); }

// The theme starts when the game first leaves the start mode and again whenever a
// game ends there, not on every return to the title.
void LeaveStart() { PlaySong("themesong", true); }

struct ModeHooks {
    void (*enter)();
    void (*leave)();
};

constexpr ModeHooks Hooks[] = {
    {nullptr, LeaveStart},                 // ModeStart
    {EnterTitle, LeaveTitle},              // ModeTitle
    {nullptr, nullptr},                    // ModePlay
    {EnterOptionsMenu, LeaveOptionsMenu},  // ModeOptions
    {EnterCreditsMode, LeaveCredits},      // ModeCredits
    {EnterSaveSlots, ReleaseBoxImages},    // ModeSaveSlots
    {nullptr, nullptr},                    // ModeNewGame
    {nullptr, nullptr},                    // 7, never used
    {nullptr, nullptr},                    // ModeFloorIntro
    {nullptr, nullptr},                    // ModeLevelStart
    {nullptr, nullptr},                    // ModeLevelWon
    {nullptr, nullptr},                    // ModeContinue
    {nullptr, nullptr},                    // ModeDeath
    {EnterTutorial, LeaveTutorial},        // ModeTutorial
};

const ModeHooks* HooksOf(std::int32_t mode) {
    return mode >= 0 && mode < static_cast<std::int32_t>(std::size(Hooks)) ? &Hooks[mode] : nullptr;
}

// What a mode's screen needs is loaded by EnterMode(newMode), while GameMode still
// holds the mode being left, and released by LeaveMode(oldMode), which runs first.
void EnterMode(std::int32_t newMode) {
    const ModeHooks* hooks = HooksOf(newMode);
    if (hooks != nullptr && hooks->enter != nullptr) hooks->enter();
}

void LeaveMode(std::int32_t oldMode) {
    const ModeHooks* hooks = HooksOf(oldMode);
    if (hooks != nullptr && hooks->leave != nullptr) hooks->leave();
}

}  // namespace

void SetMode(std::int32_t mode) {
    LeaveMode(GameMode);
    EnterMode(mode);
    GameMode = mode;
    if (mode == ModeTitle) KeepMusicGoing();
}

bool ModeStep() {
    if (GameMode < 0 || GameMode >= static_cast<std::int32_t>(std::size(Steps))) return true;
    return Steps[GameMode]();
}

void ReleaseScreenImages() {
    // Leaving the start mode would start the theme: it holds nothing to release.
    if (GameMode != ModeStart) LeaveMode(GameMode);
    ReleaseFloorPicture();
}
