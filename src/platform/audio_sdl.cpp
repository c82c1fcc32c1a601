// audio_sdl.cpp - sound effects and songs through SDL_mixer: WAV samples on 32
// mixing channels, MIDI songs through FluidSynth with the General MIDI soundfont.
// Songs are checked when they are loaded, but only the first is handed to the
// synthesiser then: the one played first is made ready when it is played, the
// others on a thread of their own meanwhile, so that start-up does not wait for
// the synthesiser eight times.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/midi_length.h"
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

// How long shutdown waits for the mixer to stop before it gives up on it.
constexpr Uint32 StopDeadlineMs = 5000;

struct Song {
    std::vector<std::uint8_t> bytes;  // the checked file
    Mix_Music* music = nullptr;       // null until the synthesiser has it
    bool failed = false;              // the synthesiser refused it: it plays nothing
};

struct Mixer {
    bool open = false;
    std::map<std::string, Mix_Chunk*> sounds;  // ordered by name
    std::map<std::string, Song> songs;          // guarded by songsLock
    std::string currentSong;
};
Mixer mixer;

std::mutex songsLock;
// The helper threads are SDL's own, which free what SDL keeps for each thread (its
// error text) when they end.
SDL_Thread* preloader = nullptr;
// Whether the synthesiser has taken a song since the mixer opened: until it has, a
// song is handed to it at once, so that a synthesiser without its soundfont fails
// start-up with every song listed, as a missing song does.
bool synthesiserWorks = false;
bool stopPreloading = false;  // guarded by songsLock

// Hands one song to the synthesiser; called with songsLock held.
void Prepare(Song& song) {
    if (song.music != nullptr || song.failed) return;
    SDL_RWops* source = SDL_RWFromConstMem(song.bytes.data(), static_cast<int>(song.bytes.size()));
    song.music = source == nullptr ? nullptr : Mix_LoadMUSType_RW(source, MUS_MID, 1);
    song.failed = song.music == nullptr;
}

// Prepares every song not yet prepared, in name order, one at a time, so that
// PlaySong waits for at most one of them.
int Preload(void*) {
    std::unique_lock<std::mutex> hold(songsLock);
    for (;;) {
        Song* next = nullptr;
        for (auto& [name, song] : mixer.songs) {
            if (song.music == nullptr && !song.failed) {
                next = &song;
                break;
            }
        }
        if (next == nullptr || stopPreloading) return 0;
        Prepare(*next);
        // Let PlaySong in between two songs.
        hold.unlock();
        SDL_Delay(0);
        hold.lock();
    }
}

void StopPreloader() {
    if (preloader == nullptr) return;
    {
        std::lock_guard<std::mutex> hold(songsLock);
        stopPreloading = true;
    }
    SDL_WaitThread(preloader, nullptr);
    preloader = nullptr;
    stopPreloading = false;
}

int CloseMixer(void* closed) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, sound] : mixer.sounds) Mix_FreeChunk(sound);
    for (auto& [name, song] : mixer.songs) {
        if (song.music != nullptr) Mix_FreeMusic(song.music);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (closed != nullptr) SDL_SemPost(static_cast<SDL_sem*>(closed));
    return 0;
}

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
        // The synthesiser replays a file it cannot read without end, in the mixer's
        // own thread: only a file that our reader reads whole gets to it.
        Song song;
        std::uint32_t lengthMs = 0;
        if (!ReadFileBytes(path, song.bytes) || !MidiLengthMs(song.bytes, lengthMs)) return false;
        std::lock_guard<std::mutex> hold(songsLock);
        if (!synthesiserWorks) {
            Prepare(song);
            if (song.failed) return false;
            synthesiserWorks = true;
        }
        auto old = mixer.songs.find(name);
        if (old != mixer.songs.end()) {
            if (mixer.currentSong == name) {
                Mix_HaltMusic();
                mixer.currentSong.clear();
            }
            if (old->second.music != nullptr) Mix_FreeMusic(old->second.music);
        }
        mixer.songs[name] = std::move(song);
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
    Mix_Music* music = nullptr;
    {
        std::lock_guard<std::mutex> hold(songsLock);
        auto it = mixer.songs.find(name);
        if (it == mixer.songs.end()) return;
        Prepare(it->second);
        music = it->second.music;
    }
    // The first song asked for is ready; the others follow while it plays.
    if (preloader == nullptr) preloader = SDL_CreateThread(Preload, "song preloader", nullptr);
    if (music == nullptr) return;
    Mix_HaltMusic();
    // SDL_mixer plays once for 0 or 1 loops and forever for -1.
    if (Mix_PlayMusic(music, loop ? -1 : 0) == 0) mixer.currentSong = name;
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
    StopPreloader();
    // Stopping and closing wait for the mixer's thread. Should a synthesiser never
    // come back from it, nothing can stop that thread, and everything after this
    // (SDL's own shutdown too) would wait for it: the game then ends at once.
    SDL_sem* closed = SDL_CreateSemaphore(0);
    SDL_Thread* closer = closed == nullptr ? nullptr : SDL_CreateThread(CloseMixer, "mixer closer", closed);
    if (closer == nullptr) {
        CloseMixer(closed);
    } else if (SDL_SemWaitTimeout(closed, StopDeadlineMs) != 0) {
        std::fprintf(stderr, "The sound system did not stop within %u seconds: the game ends without it.\n",
                     static_cast<unsigned>(StopDeadlineMs / 1000));
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    } else {
        SDL_WaitThread(closer, nullptr);
    }
    SDL_DestroySemaphore(closed);
    mixer = Mixer{};
    synthesiserWorks = false;
}
