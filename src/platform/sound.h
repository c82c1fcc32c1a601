// sound.h - sound effects by name, through one back end chosen at start-up
// (SDL_mixer for the sound systems 0 and 1, none for any other), and the table of
// every sound and song the game loads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// False when no back end was chosen (or none could be opened): PlaySound and
// PlaySong then do nothing.
extern bool SoundOn;

// Called once at start-up with the sound system 0 or 1. When no audio device can
// be opened the game runs silently (SoundOn false) and says so on stderr. Returns 0.
std::int32_t InitAudio(std::uint32_t choice);

// Loads one sound, or a song when the file name contains ".mid". True when it
// loaded, and true without loading anything when there is no back end.
bool LoadAudio(const std::string& name, const std::string& path);

// True when the file name (not the directories above it) contains ".mid".
bool IsSongPath(const std::string& path);

// Plays the named sound once, overlapping whatever plays (up to 32 channels); an
// unknown name plays nothing.
void PlaySound(const std::string& name);

// Called at exit: stops everything and closes the back end.
void ReleaseAudio();

struct AudioFile {
    const char* name;  // what the game asks for
    const char* file;  // relative to the program directory
};

// The 8 songs and 21 sounds, in the order they are loaded.
extern const AudioFile AudioTable[29];

// Loads every row of AudioTable through fullPath(file). When rows fail, shows one
// "Error!" box listing all of them and returns false.
bool LoadAllAudio(std::string (*fullPath)(const std::string&));
