// audio_table.cpp - the names and files of every song and sound, and loading them
// all at start-up with one combined report of what failed.
#include <string>

#include "platform/sound.h"
#include "platform/window.h"

// Ties the names the game plays audio by to their files and loads them all in one pass.
// LoadAllAudio walks the table, turns each relative file into a full path and hands it to
// LoadAudio, while IsSongPath decides whether a path is a song or a sample. The name is the key
// for later playback, so changing one here means changing the calls that use it.
const AudioFile AudioTable[29] = {
    {"stagemusic", "music/stagemusic.mid"},
    {"stagemusic2", "music/stagemusic2.mid"},
    {"victorymusic", "music/victorymusic.mid"},
    {"continuescreen", "music/continuescreen.mid"},
    {"between-floormusic", "music/between-floormusic.mid"},
    {"themesong", "music/themesong.mid"},
    {"boss", "music/boss.mid"},
    {"victory", "music/final.mid"},
    {"GotHeart", "sounds/1- GotAHeart.wav"},
    {"GotShot", "sounds/2- GotAHeartWhichGivesYouAShot.wav"},
    {"ShootingIce", "sounds/3- ShootingIce.wav"},
    {"SendMonsterFlying", "sounds/4- SendMonsterFlying.wav"},
    {"OpenTreasureChest", "sounds/5- OpenTreasureChest.wav"},
    {"OpenDoor", "sounds/6- OpenDoor.wav"},
    {"PlayerDies", "sounds/7- PlayerDies.wav"},
    {"MonsterSpitsFireball", "sounds/8- MonsterSpitsFireball.wav"},
    {"PushMonsterOnWater", "sounds/9- PushMonsterOnWater.wav"},
    {"StepOnButton", "sounds/10- StepOnButton.wav"},
    {"StepOffButton", "sounds/11- StepOffButton.wav"},
    {"StareOfDoom", "sounds/12- StareOfDoom.wav"},
    {"GetPowerUp", "sounds/13- GetPowerUp.wav"},
    {"SelectMenuItem", "sounds/14- SelectMenuItem.wav"},
    {"ConfirmMenuSelection", "sounds/15- ConfirmMenuSelection.wav"},
    {"BuildBridge", "sounds/16- BuildBridge.wav"},
    {"SmashRock", "sounds/17- SmashRock.wav"},
    {"Ahhh", "sounds/18- Ahhh_SkullSneaksUp.wav"},
    {"Haha", "sounds/19- Haha_BeatTheSkull.wav"},
    {"Ohh", "sounds/20- Ohh_DiscoversAHeart.wav"},
    {"UhOh", "sounds/21- UhOh_BeforeDeath.wav"},
};

// Searches only after the last slash, so a directory name cannot turn a sample into a song: for
// "a.mid/x.wav" the search starts at "x.wav" and finds nothing.
bool IsSongPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return path.find(".mid", slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
}

bool LoadAllAudio(std::string (*fullPath)(const std::string&)) {
    std::string failures;
    for (const AudioFile& row : AudioTable) {
        // A failed row is noted and the loop goes on, so one message lists them all. Without an
        // open audio device LoadAudio returns true, and no message appears.
        if (!LoadAudio(row.name, fullPath(row.file))) failures += std::string(row.file) + "\n";
    }
    if (failures.empty()) return true;
    ShowMessageBox("Error!", "ERROR! The following sounds didn't load properly:\n\n" + failures);
    return false;
}
