// audio_sdl.cpp - sound effects and songs through SDL_mixer: WAV samples on 32
// mixing channels, MIDI songs through FluidSynth with the General MIDI soundfont.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/files.h"
#include "platform/music.h"
#include "platform/sound.h"

// Loads sound samples and songs into two maps keyed by name and plays them from there through
// SDL_mixer. InitAudio has to succeed first: until it sets mixer.open, loading reports success
// without opening a file and the playback calls return quietly. LoadAudio picks the map from the
// path, PlaySound and PlaySong each search their own, and ReleaseAudio empties both. SoundOn only
// blocks new sounds and songs; clearing it does not stop what is already playing.
bool SoundOn = true;

namespace {

constexpr const char* SoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

struct Mixer {
    bool open = false;
    std::map<std::string, Mix_Chunk*> sounds;  // ordered by name
    std::map<std::string, Mix_Music*> songs;
    std::string currentSong;
};
Mixer mixer;

}  // namespace

std::int32_t InitAudio(std::uint32_t) {
    if (mixer.open) return 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "No audio device could be opened (%s): the game runs without sound.\n",
                     SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SoundOn = false;
        return -1;
    }
    Mix_Init(MIX_INIT_MID);
    Mix_AllocateChannels(32);
    // A soundfont set in the environment wins; otherwise the first listed file that exists is
    // used.
    if (std::getenv("SDL_SOUNDFONTS") == nullptr) {
        for (const char* font : SoundFonts) {
            if (IsRegularFile(font)) {
                Mix_SetSoundFonts(font);
                break;
            }
        }
    }
    mixer.open = true;
    return 0;
}

bool LoadAudio(const std::string& name, const std::string& path) {
    if (!mixer.open) return true;
    if (IsSongPath(path)) {
        Mix_Music* song = Mix_LoadMUS(path.c_str());
        if (song == nullptr) return false;
        // The new song is already loaded here, so a failed reload keeps the old one under its
        // name.
        if (auto old = mixer.songs.find(name); old != mixer.songs.end()) Mix_FreeMusic(old->second);
        mixer.songs[name] = song;
    } else {
        Mix_Chunk* sound = Mix_LoadWAV(path.c_str());
        if (sound == nullptr) return false;
        if (auto old = mixer.sounds.find(name); old != mixer.sounds.end()) Mix_FreeChunk(old->second);
        mixer.sounds[name] = sound;
    }
    return true;
}

void PlaySound(const std::string& name) {
    if (!SoundOn || !mixer.open) return;
    auto it = mixer.sounds.find(name);
    // Channel -1 takes any free channel; when all 32 are busy the sound is dropped.
    if (it != mixer.sounds.end()) Mix_PlayChannel(-1, it->second, 0);
}

void PlaySong(const std::string& name, bool loop) {
    if (!SoundOn || !mixer.open) return;
    auto it = mixer.songs.find(name);
    if (it == mixer.songs.end()) return;
    Mix_HaltMusic();
    // SDL_mixer plays once for 0 or 1 loops and forever for -1.
    if (Mix_PlayMusic(it->second, loop ? -1 : 0) == 0) mixer.currentSong = name;
}

bool IsSongPlaying(const std::string& name) {
    // currentSong keeps its name after the music stops, so the mixer must also be asked.
    if (!mixer.open || mixer.currentSong != name) return false;
    return Mix_PlayingMusic() != 0;
}

void StopMusic() {
    if (mixer.open) Mix_HaltMusic();
}

void ReleaseAudio() {
    if (!mixer.open) return;
    // Playback stops before the chunks and songs it reads from are freed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, sound] : mixer.sounds) Mix_FreeChunk(sound);
    for (auto& [name, song] : mixer.songs) Mix_FreeMusic(song);
    // Drops the freed pointers and clears open, so InitAudio can start afresh.
    mixer = Mixer{};
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
