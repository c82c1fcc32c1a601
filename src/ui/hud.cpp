// hud.cpp - drawing the panel beside the playfield, and what it remembers of the
// values it drew last.
#include "ui/hud.h"

#include <string>

#include "content/level_catalogue.h"
#include "core/common_images.h"
#include "core/options.h"
#include "core/run_state.h"
#include "platform/graphics.h"
#include "ui/text.h"
#include "world/level.h"

// Paints the panel and keeps what is needed to repaint only parts of it. A full DrawHud draws the
// fixed pictures, restarts the clock and then runs on into the code that a partial call uses for
// the numbers, slot and clock. A partial call reaches that code only after a second has passed or
// when the last* values differ from the current ones. The blink comes last and is tested on each
// call, because it follows LevelFrame and not those values. LevelLabel draws nothing and only
// turns a file name into text.
std::int32_t HudSeconds = 0;
Stopwatch HudTimer;

namespace {

constexpr std::int32_t PowerUpHammer = 1;
constexpr std::int32_t PowerUpBridge = 0;

constexpr std::int32_t HammerX = 575;
constexpr std::int32_t BridgeX = 520;
constexpr std::int32_t SlotY = 170;

constexpr std::int32_t NumbersDrawn = 3;

constexpr std::int32_t BossFloor = 11;
// The floor label sits in the panel's free space under the clock, centred on the
// clock's label.
constexpr std::int32_t LevelLabelCentreX = 565, LevelLabelY = 305, LevelValueY = 332;

// The values drawn last; they outlive levels, and -1 means never drawn.
std::int32_t lastShots = -1;
// Equals NumbersDrawn from the first drawing of the numbers on, so it reports a change only before
// that.
std::int32_t lastMarker = -1;
std::int32_t lastReady = -1;

void Draw(const Texture& picture, std::int32_t x, std::int32_t y) { DrawSprite(picture, x, y, 1.0f); }

void Erase(const Rect& area) { DrawSpritePart(Images.black, area, nullptr, 0); }

// The slot's frame is blue while the power-up is not ready and white once it is.
void DrawPowerUpSlot(const Texture& ready, const Texture& gray, std::int32_t x) {
    if (Hero.powerUpReady) {
        Draw(ready, x, SlotY);
    } else {
        Draw(gray, x, SlotY);
        // The blue tint is still set on return; DrawHud sets white again before it draws anything
        // else.
        SetTintColour(0, 0, 177);
    }
    Draw(Images.square, x, SlotY);
}

std::string ClockText(std::int32_t seconds) {
    // 65 seconds give "1:05". Minutes do not roll over into hours, so 3600 seconds give "60:00".
    const std::int32_t s = seconds % 60;
    return std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

void DrawClock(const std::string& text) {
    SetTintColour(180, 0, 0);
    // SHOW_ALL makes the elapsed argument irrelevant. Like any DrawText call this also sets
    // TextFullyShown, here to true.
    DrawText(text, 528, 250, SHOW_ALL, 0);
    RestoreTint();
}

// Eight play frames on, eight off. The black picture covers exactly the power-up's
// picture, whatever size the black picture has.
void Blink(const Texture& picture, std::int32_t x) {
    if ((LevelFrame / 8) % 2 == 0) {
        Draw(picture, x, SlotY);
    } else {
        Erase(Rect{x, SlotY, x + picture.width, SlotY + picture.height});
    }
    // Drawn in both halves of the blink, since the picture or the black patch has just been laid
    // over the slot.
    Draw(Images.square, x, SlotY);
}

// "Floor" over the floor and level, lettered like the panel's other labels; the
// numbers white like the counts.
void DrawLevelLabel() {
    const std::string label = LevelLabel(LevelPath);
    if (label.empty() || GameMode == ModeTutorial) return;
    DrawSprite(Images.floor, LevelLabelCentreX - Images.floor.width / 2, LevelLabelY, 1.0f);
    DrawLabel(label, LevelLabelCentreX - LabelWidth(label) / 2, LevelValueY);
}

}  // namespace

std::string LevelLabel(const std::string& path) {
    const std::string name = FileNameOf(path);
    // Returns the index just past the run of digits starting at the given index, or that same
    // index when there is no digit.
    const auto digitsFrom = [&](std::size_t at) {
        std::size_t end = at;
        while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
        return end;
    };
    constexpr std::string_view prefix = "level", suffix = ".map";
    if (!name.starts_with(prefix) || !name.ends_with(suffix)) return "";
    const std::size_t floorEnd = digitsFrom(prefix.size());
    // The floor is one or two digits followed by a hyphen. The size test must come before
    // name[floorEnd] is read.
    if (floorEnd == prefix.size() || floorEnd - prefix.size() > 2 || floorEnd >= name.size() || name[floorEnd] != '-') {
        return "";
    }
    const std::size_t levelEnd = digitsFrom(floorEnd + 1);
    // levelEnd - floorEnd counts the hyphen too, so 3 allows two digits. For "level01-2.map"
    // floorEnd is 7 and levelEnd 9, and 9 + 4 is the full length of 13; "level01-2b.map" fails
    // that last test.
    if (levelEnd == floorEnd + 1 || levelEnd - floorEnd > 3 || levelEnd + suffix.size() != name.size()) return "";
    // One or two digits are certain here, so stoi can neither throw nor overflow; it also drops
    // the leading zero of "01".
    const std::int32_t floor = std::stoi(name.substr(prefix.size(), floorEnd - prefix.size()));
    const std::int32_t level = std::stoi(name.substr(floorEnd + 1, levelEnd - floorEnd - 1));
    if (floor == BossFloor) return std::to_string(floor);
    return std::to_string(floor) + "-" + std::to_string(level);
}

void DrawHud(bool full) {
    bool changed = false;
    if (full) {
        if (!Hero.downFrames.empty()) Draw(Hero.downFrames[0], 515, 40);
        Draw(Images.letterx, 555, 40);
        Draw(Images.ice, 520, 90);
        Draw(Images.letterx, 555, 90);
        Draw(Images.spowers, 495, 140);
        // Both slots start gray with a blue frame; the one matching Level.powerUpKind is drawn
        // over again further down.
        Draw(Images.bridgeGray, BridgeX, SlotY);
        Draw(Images.hammerGray, HammerX, SlotY);
        SetTintColour(0, 0, 177);
        Draw(Images.square, BridgeX, SlotY);
        Draw(Images.square, HammerX, SlotY);
        SetTintColour(255, 255, 255);
        if (Options.showClock) {
            Draw(Images.time, 535, 220);
            DrawClock("0:00");
        }
        DrawLevelLabel();
        // Restarted before ElapsedMs is tested below, so that time from before the full draw does
        // not count as a second.
        HudTimer.Start();
        HudSeconds = 0;
        changed = true;
    } else {
        changed = lastShots != Hero.shots || lastMarker != NumbersDrawn || lastReady != Hero.powerUpReady;
    }

    const bool secondPassed = HudTimer.ElapsedMs() >= 1000 && !Level.heroDying;
    if (secondPassed) {
        // One call adds at most one second, and the restart drops the excess: after 2500 ms
        // HudSeconds still rises by 1.
        HudTimer.Start();
        ++HudSeconds;
    }
    if (secondPassed || changed) {
        // DrawNumber paints digits only, so without this a count going from 10 to 9 would leave
        // the old second digit standing.
        Erase(Rect{580, 40, 640, 120});
        DrawNumber(Lives, 585, 40);
        DrawNumber(Hero.shots, 585, 90);

        if (Level.powerUpKind == PowerUpHammer) {
            DrawPowerUpSlot(Images.hammer, Images.hammerGray, HammerX);
        } else if (Level.powerUpKind == PowerUpBridge) {
            DrawPowerUpSlot(Images.bridge, Images.bridgeGray, BridgeX);
        }
        lastReady = Hero.powerUpReady;
        lastMarker = NumbersDrawn;
        lastShots = Hero.shots;
        SetTintColour(255, 255, 255);

        // When this fails the clock area is not erased either, so the last time drawn stays on the
        // panel.
        if (Options.showClock && Level.buttonCount != ExitReachedButtonCount && !Level.heroDying) {
            Draw(Images.time, 535, 220);
            Erase(Rect{520, 250, 640, 290});
            DrawClock(ClockText(HudSeconds));
        }
    }

    // With powerUpHearts 3 the blink runs while heartsTaken is 2. A level with powerUpHearts 0
    // never blinks, as heartsTaken starts at 0.
    if (Level.heartsTaken + 1 == Level.powerUpHearts) {
        if (Level.powerUpKind == PowerUpHammer) {
            Blink(Images.hammer, HammerX);
        } else if (Level.powerUpKind == PowerUpBridge) {
            Blink(Images.bridge, BridgeX);
        }
    }
}
