// start_up.cpp - start-up and shutdown of the whole game.
#include "shell/start_up.h"

#include <cstdio>
#include <string>

#include "content/monster_definitions.h"
#include "content/tile_definitions.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/random.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "shell/game_modes.h"
#include "ui/text.h"
#include "world/level.h"

namespace {

constexpr const char* KeyboardMessage =
    "Keyboard didn't initialize! Please check that the SDL2 libraries of your system are installed "
    "and up to date. If that does not work, then we are very sorry, but it looks like our game "
    "won't work on your computer.";

constexpr const char* GraphicsMessage =
    "Oh no! The graphics aren't working on your computer! Please check that the SDL2 libraries "
    "and the graphics drivers of your system are installed and up to date. If that does not work, "
    "then we are very sorry, but it looks like our game won't work on your computer.";

constexpr const char* TilesMessage =
    "Error! Could not locate the tiles! Please check that the directory which contains zindle also "
    "contains a subdirectory called /tiles, which has a bunch of .til files in it!";

constexpr const char* MonstersMessage =
    "Error! Could not locate the monsters! Please check that the directory which contains zindle "
    "also contains a subdirectory called /monsters, which has a bunch of .mon files in it!";

constexpr const char* ImagesMessage = "An error occurred while trying to load the graphics!";

// Set once InitAudio has been called, so ShutDown calls ReleaseAudio only when there was such a
// call. ShutDown clears it again, and a second ShutDown then skips the audio.
bool audioStarted = false;

// Every picture that fails is named on stderr: the box only says that one did.
bool Load(Texture& texture, const std::string& name) {
    // The result is stored even when loading failed, so a failed picture leaves its slot with a
    // null handle and not with an earlier texture.
    texture = LoadTexture(FullPath(name));
    if (texture.handle == nullptr) std::fprintf(stderr, "Could not load %s\n", FullPath(name).c_str());
    return texture.handle != nullptr;
}

bool LoadNumbered(Texture* textures, int count, const std::string& stem, const std::string& extension) {
    // File numbers start at 1 while the array starts at 0: stem "gfx/die" with count 11 puts
    // die1.png in textures[0] and die11.png in textures[10]. The first failure ends the loop and
    // leaves the later slots untouched.
    for (int i = 0; i < count; ++i) {
        if (!Load(textures[i], stem + std::to_string(i + 1) + extension)) return false;
    }
    return true;
}

// The walk cycle of eight frames made of the five pictures 1, 2, 3, 2, 1, 4, 5, 4.
std::vector<Texture> WalkCycle(const Texture (&pictures)[5]) {
    constexpr int order[8] = {0, 1, 2, 1, 0, 3, 4, 3};
    std::vector<Texture> frames;
    // The frames are copies of Texture values, so eight entries refer to only five loaded
    // pictures. The arrays in Images stay the ones to release; releasing frame by frame would
    // release the same picture more than once.
    for (int i : order) frames.push_back(pictures[i]);
    return frames;
}

// Fills the arrays in Images first and the hero's frame lists from them afterwards, so a list is
// built only when its whole set has loaded. There is no set for walking right; the tutorial's
// walk-in mirrors the left one.
bool LoadHeroImages() {
    if (!LoadNumbered(Images.heroLeft, 5, "gfx/NerrinL", ".png") ||
        !LoadNumbered(Images.heroUp, 5, "gfx/NerrinU", ".png") ||
        !LoadNumbered(Images.heroDown, 5, "gfx/NerrinD", ".png")) {
        return false;
    }
    Hero.leftFrames = WalkCycle(Images.heroLeft);
    Hero.upFrames = WalkCycle(Images.heroUp);
    Hero.downFrames = WalkCycle(Images.heroDown);
    if (!Load(Images.shot, "gfx/freeze.png") || !LoadNumbered(Images.splat, 4, "gfx/fsplat", ".png")) return false;
    Hero.shot.image = Images.shot;
    Hero.shot.burstFrames.assign(std::begin(Images.splat), std::end(Images.splat));
    if (!LoadNumbered(Images.cheer, 2, "gfx/cheer", ".png")) return false;
    Hero.cheerFrames.assign(std::begin(Images.cheer), std::end(Images.cheer));
    return true;
}

bool LoadCommonImages() {
    // The || chain loads from left to right and stops at the first failure, so the pictures after
    // it are not even tried.
    if (!Load(Images.title, "gfx/title.jpg") || !LoadHeroImages() || !Load(Images.frozen, "gfx/frozen.png") ||
        !LoadNumbered(Images.die, 11, "gfx/die", ".png") || !Load(Images.hammer, "gfx/hammer.png") ||
        !Load(Images.brick, "tiles/brick.png")) {
        return false;
    }
    // These lookups need the tile kinds, which is why StartUp calls LoadTileDefinitions before it
    // loads the common pictures.
    Level.bridgeAcross = FindTileIndex(BridgeAcrossId);
    Level.bridgeAlong = FindTileIndex(BridgeAlongId);
    if (!LoadNumbered(Images.blast, 4, "gfx/blast", ".png") || !Load(Images.spowers, "gfx/spowers.png") ||
        !Load(Images.ice, "gfx/ice.png") || !LoadNumbered(Images.gsplat, 4, "gfx/gsplat", ".png") ||
        !Load(Images.square, "gfx/square.png") || !Load(Images.time, "gfx/time.png") ||
        !Load(Images.floor, "gfx/floor.png") ||
        !Load(Images.letterx, "gfx/letterx.png") || !Load(Images.bridge, "gfx/bridge.png") ||
        !Load(Images.bridgeGray, "gfx/bridge_gray.png") || !Load(Images.hammerGray, "gfx/hammer_gray.png") ||
        !Load(Images.nosplat, "gfx/nosplat.png")) {
        return false;
    }
    // A key code without a name has no picture: its KeyImages entry is left as it is, and that is
    // no failure.
    for (int code = 0; code < NamedKeyCodeCount; ++code) {
        const std::string_view name = KeyName(code);
        if (!name.empty() && !Load(KeyImages[code], "gfx/" + std::string(name) + ".png")) return false;
    }
    if (!Load(Images.black, "gfx/black.png")) return false;
    // The digits are not loaded with LoadNumbered because their files count from 0: digits[0] must
    // be 0.png, so that a digit is its own index.
    for (int digit = 0; digit < 10; ++digit) {
        if (!Load(Images.digits[digit], "gfx/" + std::to_string(digit) + ".png")) return false;
    }
    return true;
}

// Takes the array by reference so that its length comes from its type; an array that grows is
// still released whole, with no count to keep in step.
template <std::size_t N>
void ReleaseAll(Texture (&textures)[N]) {
    for (Texture& t : textures) ReleaseTexture(t);
}

// After a failed StartUp some of these pictures were never loaded, so ReleaseTexture is also
// handed untouched slots. A picture added to LoadCommonImages needs its line here too. The boss
// shot is released here although StartUp loads it by itself.
void ReleaseCommonImages() {
    ReleaseTexture(Images.title);
    ReleaseTexture(Images.frozen);
    ReleaseAll(Images.die);
    ReleaseTexture(Images.hammer);
    ReleaseTexture(Images.brick);
    ReleaseAll(Images.blast);
    ReleaseTexture(Images.spowers);
    ReleaseTexture(Images.ice);
    ReleaseAll(Images.gsplat);
    ReleaseTexture(Images.square);
    ReleaseTexture(Images.time);
    ReleaseTexture(Images.floor);
    ReleaseTexture(Images.letterx);
    ReleaseTexture(Images.bridge);
    ReleaseTexture(Images.bridgeGray);
    ReleaseTexture(Images.hammerGray);
    ReleaseTexture(Images.nosplat);
    ReleaseAll(KeyImages);
    ReleaseTexture(Images.black);
    ReleaseAll(Images.digits);
    ReleaseTexture(Images.bossProjectile);
}

void ReleaseHeroImages() {
    ReleaseAll(Images.heroLeft);
    ReleaseAll(Images.heroUp);
    ReleaseAll(Images.heroDown);
    ReleaseTexture(Images.shot);
    ReleaseAll(Images.splat);
    ReleaseAll(Images.cheer);
    // The frame lists and the shot hold copies of the textures released above, so they are emptied
    // too; otherwise they would keep handles to released pictures.
    Hero.leftFrames.clear();
    Hero.upFrames.clear();
    Hero.downFrames.clear();
    Hero.cheerFrames.clear();
    Hero.shot.image = Texture{};
    Hero.shot.burstFrames.clear();
}

}  // namespace

// Each step returns at the first failure and undoes nothing: the exit sequence calls ShutDown
// afterwards, which releases whatever was created. The order matters where a step uses an earlier
// one, as the pictures need the graphics and the bridge lookup needs the tile kinds.
bool StartUp() {
    SeedRandom(WallClockSeconds());
    // A save killed before its rename leaves its temporary file beside the saved one.
    for (const char* saved : {"options.cfg", "player.dat", "window.cfg"}) {
        RemoveLeftoverTemporaries(SaveDirectory() + saved);
    }
    if (InitKeyboard() < 0) {
        ShowMessageBox("Error!", KeyboardMessage);
        return false;
    }
    if (InitGraphics() < 0) {
        ShowMessageBox("Error!", GraphicsMessage);
        return false;
    }
    Lives = Options.lives;
    // Only 0 and 1 start the audio. Any other setting turns SoundOn off and the start goes on;
    // LoadAllAudio at the end is called in both cases, and its result becomes the result of the
    // whole start.
    if (Options.soundSystem == 0 || Options.soundSystem == 1) {
        InitAudio(Options.soundSystem);
        audioStarted = true;
    } else {
        SoundOn = false;
    }
    if (!LoadTileDefinitions()) {
        ShowMessageBox("Error!", TilesMessage);
        return false;
    }
    if (!LoadMonsterDefinitions()) {
        ShowMessageBox("Error!", MonstersMessage);
        return false;
    }
    if (!Load(Images.bossProjectile, "gfx/bossProjectile.png")) return false;
    if (!LoadCommonImages()) {
        ShowMessageBox("Error!", ImagesMessage);
        return false;
    }
    return LoadAllAudio(FullPath);
}

// The pictures and definitions go first and the graphics last, because textures have to be
// released while the graphics they were created with still exist.
void ShutDown() {
    ReleaseCommonImages();
    ReleaseFont();
    ReleaseHeroImages();
    ReleaseTileDefinitions();
    ReleaseMonsterDefinitions();
    if (audioStarted) ReleaseAudio();
    audioStarted = false;
    ReleaseKeyboard();
    ReleaseGraphics();
}
