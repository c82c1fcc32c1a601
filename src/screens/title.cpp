// title.cpp - the title screen, and what it loads on entry and releases on exit.
#include "screens/title.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/player_file.h"
#include "content/tile_definitions.h"
#include "core/common_images.h"
#include "core/paths.h"
#include "core/run_state.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "screens/options_menu.h"
#include "screens/save_slots.h"
#include "screens/story.h"
#include "ui/text.h"
#include "world/level.h"

// Draws the title page once per frame and turns a key press into a menu result for the mode
// machine. TitleClock drives all the movement: the bricks, the pulse of the chosen item, and the
// scene, whose pictures and sounds follow from the clock's remainder by SceneFrames. EnterTitle
// has to run before the first frame, since it loads the pictures, restarts the clock and asks for
// a full redraw; LeaveTitle gives the pictures back.
std::int32_t TitleClock = 0;
std::int32_t TitleChoice = 0;

namespace {

constexpr std::int32_t EnterKey = 28, UpKey = 200, DownKey = 208;
constexpr std::int32_t PickupTileId = 81341120;  // the heart the hero finds in the scene
constexpr std::int32_t SceneFrames = 1300, SceneY = 410;

struct TitlePictures {
    Texture logo;      // the upper part of the logo
    Texture heroName;  // the hero's name under it
    Texture backdrop;  // redrawn every frame: it erases the menu and the scene
    Texture items[4];
    Texture skull[2];
    Texture iceShot;
    Texture monsterAwake;
    Texture monsterAsleep;
    Texture projectile;
};
TitlePictures Pictures;
Texture PickupPicture;  // a copy of the tile's record: the tile definitions own it

struct MenuItem {
    const char* file;
    std::int32_t x, y;
};
// The order is fixed by TitleResult: TitleScreen returns the index plus one, so item 0 must start
// the game and item 3 must exit.
constexpr MenuItem MenuItems[4] = {
    {"gfx/startgame.png", 360, 200},
    {"gfx/options.png", 390, 250},
    {"gfx/credits.png", 400, 300},
    {"gfx/exit.png", 425, 350},
};

// The title's own pictures and their files, loaded on entering it.
struct TitleFile {
    Texture* picture;
    const char* file;
};
// Loading and releasing both walk this table, so a picture added to TitlePictures needs a row
// here.
const TitleFile TitleFiles[] = {
    {&Pictures.logo, "gfx/zidiziriva.png"},       {&Pictures.heroName, "gfx/zindletrans.png"},
    {&Pictures.backdrop, "gfx/scroll.jpg"},       {&Pictures.items[0], MenuItems[0].file},
    {&Pictures.items[1], MenuItems[1].file},      {&Pictures.items[2], MenuItems[2].file},
    {&Pictures.items[3], MenuItems[3].file},      {&Pictures.skull[0], "gfx/skullAwake1.png"},
    {&Pictures.skull[1], "gfx/skullAwake2.png"},  {&Pictures.iceShot, "gfx/freeze.png"},
    {&Pictures.monsterAwake, "gfx/evilawake.png"}, {&Pictures.monsterAsleep, "gfx/evilsleep.png"},
    {&Pictures.projectile, "gfx/project.png"},
};

void LoadTitlePictures() {
    for (const TitleFile& f : TitleFiles) {
        // Releasing first keeps a second entry from losing a picture that is still loaded.
        ReleaseTexture(*f.picture);
        *f.picture = LoadTexture(FullPath(f.file));
    }
}

void ReleaseTitlePictures() {
    for (const TitleFile& f : TitleFiles) ReleaseTexture(*f.picture);
}

// ---- The scene at the foot of the screen ----

const Texture& Frame(const std::vector<Texture>& frames, std::size_t index) {
    // Static because the function returns a reference; an index past the end, or an empty list,
    // yields this empty picture.
    static const Texture none;
    return index < frames.size() ? frames[index] : none;
}

void Draw(const Texture& picture, std::int32_t x, std::int32_t y = SceneY) { DrawSprite(picture, x, y, 1.0f); }

void DrawWithFrost(const Texture& picture, std::int32_t x) {
    Draw(picture, x);
    SetTintAlpha(190);
    Draw(Images.frozen, x);
    // The tint stays in force for later drawing, so it goes back to opaque.
    SetTintAlpha(255);
}

void DrawIceShot(std::int32_t u) {
    // The shot appears on its 11th frame at x 500, beside the hero at 522, and flies left 2 pixels
    // a frame to 444 at u = 39, where the skull stands.
    if (u > 10) Draw(Pictures.iceShot, 2 * (261 - u));
}

// The hops are computed in single precision, as the scene has always moved.
std::int32_t Hop(std::int32_t time, float divisor, int power) {
    const float sine = std::sin(static_cast<float>(time) / divisor);
    float raised = 1.0f;
    // An even power keeps the result at or above zero, so the hero only rises from SceneY, by at
    // most 10 pixels; an odd one would also sink him.
    for (int i = 0; i < power; ++i) raised *= sine;
    return static_cast<std::int32_t>(static_cast<float>(SceneY) - raised * 10.0f);
}

struct SceneSound {
    std::int32_t t;
    const char* name;
};
constexpr SceneSound SceneSounds[] = {
    {360, "Ohh"},  {512, "GotShot"}, {560, "Ahhh"}, {590, "ShootingIce"}, {700, "ShootingIce"},
    {740, "SendMonsterFlying"},      {850, "Haha"}, {900, "Haha"},        {950, "UhOh"},
    {1000, "PlayerDies"},
};

// The hero finds a heart, beats a skull with two ice shots and is caught by a monster.
void DrawScene(std::int32_t t) {
    for (const SceneSound& sound : SceneSounds) {
        // An exact match plays each sound once per round, which relies on the clock advancing by
        // one each frame.
        if (sound.t == t) PlaySound(sound.name);
    }
    // Each walking picture lasts 4 frames, so the 8 pictures repeat every 32.
    const std::size_t k = static_cast<std::size_t>(t / 4 % 8);
    const std::vector<Texture>& down = Hero.downFrames;
    const std::vector<Texture>& left = Hero.leftFrames;
    if (t < 80) {
        Draw(Frame(down, k), 450);
    } else if (t < 160) {
        Draw(Frame(down, 0), 450);
    } else if (t < 240) {
        Draw(Frame(left, k), 450 - (t - 160));
    } else if (t < 320) {
        Draw(Frame(left, 0), 370);
        Draw(PickupPicture, 520);
    } else if (t < 360) {
        Draw(Frame(down, 0), 370);
        Draw(PickupPicture, 520);
    } else if (t < 512) {
        Draw(PickupPicture, 520);
        // Walks right from x 370 at t = 360 to 521 at t = 511; from 512 he stands at 522 and the
        // heart is no longer drawn.
        DrawSpritePart(Frame(left, k), Rect{t + 10, SceneY, t + 42, SceneY + 32}, nullptr, 1);
    } else if (t < 560) {
        Draw(Frame(down, 0), 522);
    } else if (t < 590) {
        Draw(Pictures.skull[0], 400);
        Draw(Frame(left, 0), 522, Hop(t - 560, 5.0f, 4));
    } else if (t < 630) {
        const std::int32_t u = t - 590;
        DrawIceShot(u);
        Draw(Pictures.skull[u / 16 % 2], 400 + u);
        Draw(Frame(left, 0), 522);
    } else if (t < 740) {
        if (t >= 700) DrawIceShot(t - 700);
        DrawWithFrost(Pictures.skull[0], 440);
        Draw(Frame(left, 0), 522);
    } else if (t < 780) {
        // Slides the frozen skull left 2 pixels a frame, from 440 at t = 740 to 362 at t = 779.
        DrawWithFrost(Pictures.skull[0], 2 * (220 - (t - 740)));
        Draw(Frame(left, 0), 522);
    } else if (t < 800) {
        Draw(Frame(left, 0), 522);
    } else if (t < 850) {
        Draw(Frame(down, 0), 522);
    } else if (t < 950) {
        const std::int32_t w = t - 850;
        // Fades the sleeping monster in: alpha 0 at w = 0, 127 at 50, 252 at 99.
        SetTintAlpha(static_cast<std::int32_t>(static_cast<float>(w) / 100.0f * 255.0f));
        Draw(Pictures.monsterAsleep, 400);
        SetTintAlpha(255);
        Draw(Frame(down, 0), 522, Hop(w, 10.0f, 2));
    } else if (t < 1000) {
        // Starts at the monster's x of 400 when t = 950 and reaches 498 at 999, so the next branch
        // can hold it at 500.
        Draw(Pictures.projectile, 2 * t - 1500);
        Draw(Pictures.monsterAwake, 400);
        Draw(Images.die[0], 522);
    } else if (t < 1050) {
        Draw(Pictures.projectile, 500);
        Draw(Pictures.monsterAwake, 400);
        Draw(Images.die[t / 4 % 2 == 0 ? 1 : 2], 522);
    } else if (t < 1100) {
        Draw(Pictures.monsterAwake, 400);
        // Picture 3 at t = 1050, one further every 3 frames, then 10 from t = 1071 on. From 1100
        // to the end of the round nothing is drawn.
        Draw(Images.die[std::min(10, (t - 1050) / 3 + 3)], 522);
    }
}

void DrawMenu() {
    // The pulse is computed in single precision: 0.9 .. 1.1 over about 63 frames.
    const float pulse = 1.0f + std::sin(static_cast<float>(TitleClock) / 10.0f) / 10.0f;
    for (std::int32_t i = 0; i < 4; ++i) {
        const Texture& picture = Pictures.items[i];
        const MenuItem& item = MenuItems[i];
        if (i == TitleChoice) {
            const std::int32_t w = picture.width;
            const std::int32_t scaled = static_cast<std::int32_t>(pulse * static_cast<float>(w));
            // Half the growth is taken off x, so the item swells about its middle: 200 pixels wide
            // at pulse 1.1, it starts 10 further left. The top edge stays put.
            DrawSprite(picture, item.x + w / 2 - scaled / 2, item.y, pulse);
        } else {
            DrawSprite(picture, item.x, item.y, 1.0f);
        }
    }
}

}  // namespace

std::int32_t TitleScreen() {
    TitleClock += 1;
    BeginFrame();
    // The background is drawn only on request, after entry or a device reset; other frames paint
    // over the previous picture.
    if (FullRedraw) {
        DrawSprite(Images.title, 0, 0, 1.0f);
        FullRedraw = false;
    }
    for (std::int32_t c = 0; c < 12; ++c) {
        // Bricks move right a pixel a frame and jump back after 32, exactly their spacing, so the
        // row seems endless. They come before the name and logo, which would otherwise be covered.
        for (std::int32_t y : {45, 77, 109}) DrawSprite(Images.brick, 178 + 32 * c + TitleClock % 32, y, 1.0f);
    }
    DrawSprite(Pictures.heroName, 178, 13, 1.0f);
    DrawSprite(Pictures.logo, 200, 0, 1.0f);
    DrawSprite(Pictures.backdrop, 330, 170, 1.0f);
    DrawMenu();
    DrawScene(TitleClock % SceneFrames);
    EndFrame();

    ReadKeyboardState();
    switch (ReadKeyPress()) {
        case UpKey:
            if (TitleChoice > 0) {
                TitleChoice -= 1;
                PlaySound("SelectMenuItem");
            }
            return TitleStays;
        case DownKey:
            if (TitleChoice < 3) {
                TitleChoice += 1;
                PlaySound("SelectMenuItem");
            }
            return TitleStays;
        case EnterKey:
            return TitleChoice + 1;
        default:
            return TitleStays;
    }
}

void EnterTitle() {
    LoadTitlePictures();
    // Cleared first, so a missing tile or one without frames leaves an empty picture.
    PickupPicture = Texture{};
    const std::int32_t tile = FindTileIndex(PickupTileId);
    if (tile >= 0 && !TileDefinitions[static_cast<std::size_t>(tile)].frames.empty()) {
        PickupPicture = TileDefinitions[static_cast<std::size_t>(tile)].frames.front();
    }
    FullRedraw = true;
    TitleClock = 0;
    TitleChoice = 0;
}

void LeaveTitle() {
    ReleaseTitlePictures();
    // Only the copy is forgotten; releasing it would take the picture from the tile definitions.
    PickupPicture = Texture{};
}
