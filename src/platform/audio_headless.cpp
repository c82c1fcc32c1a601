// audio_headless.cpp - the recording sound back end of tests and tools: files are
// checked and MIDI lengths read, requests are recorded, nothing is heard. A song
// played once plays for its length on the virtual clock.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/midi_length.h"
#include "platform/music.h"
#include "platform/sound.h"

// Stands in for real audio by checking files on load and noting each accepted play request in
// order. InitAudio must come first: until then loads succeed without looking at the file, and play
// requests are dropped. Whether a song is playing is worked out on demand from its start time and
// length. SoundOn blocks new requests only; a song already started goes on.
bool SoundOn = true;

namespace {

// State that ReleaseAudio resets as a whole. The two request lists stand outside it, so they
// outlive a release until ClearAudioRecords.
struct RecordingBackend {
    bool open = false;
    std::set<std::string> sounds;
    std::map<std::string, std::uint32_t> songLengthsMs;
    std::string currentSong;
    bool currentLooped = false;
    Stopwatch currentStarted;
};
RecordingBackend backend;
std::vector<std::string> soundsPlayed;
std::vector<std::string> songsPlayed;

bool IsWave(const std::vector<std::uint8_t>& bytes) {
    // The size test guards the reads up to byte 11; bytes 4 to 7, the RIFF size, are not checked.
    return bytes.size() >= 12 && std::string(bytes.begin(), bytes.begin() + 4) == "RIFF" &&
           std::string(bytes.begin() + 8, bytes.begin() + 12) == "WAVE";
}

}  // namespace

std::int32_t InitAudio(std::uint32_t) {
    backend.open = true;
    return 0;
}

bool LoadAudio(const std::string& name, const std::string& path) {
    if (!backend.open) return true;
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) return false;
    if (IsSongPath(path)) {
        std::uint32_t lengthMs = 0;
        if (!MidiLengthMs(bytes, lengthMs)) return false;
        backend.songLengthsMs[name] = lengthMs;
        return true;
    }
    if (!IsWave(bytes)) return false;
    backend.sounds.insert(name);
    return true;
}

void PlaySound(const std::string& name) {
    if (!SoundOn || !backend.open) return;
    soundsPlayed.push_back(name);
}

void PlaySong(const std::string& name, bool loop) {
    if (!SoundOn || !backend.open) return;
    songsPlayed.push_back(name);
    // The request is already recorded here, so an unknown song shows up in SongsPlayed but leaves
    // the current song as it was.
    if (backend.songLengthsMs.count(name) == 0) return;
    backend.currentSong = name;
    backend.currentLooped = loop;
    backend.currentStarted.Start();
}

bool IsSongPlaying(const std::string& name) {
    if (!backend.open || backend.currentSong != name) return false;
    auto it = backend.songLengthsMs.find(name);
    if (it == backend.songLengthsMs.end()) return false;
    // Nothing clears currentSong when a song runs out; the clock alone decides. A 3000 ms song
    // played once counts as playing at 2999 ms and no longer at 3000.
    return backend.currentLooped || backend.currentStarted.ElapsedMs() < it->second;
}

void StopMusic() { backend.currentSong.clear(); }

void ReleaseAudio() { backend = RecordingBackend{}; }

const std::vector<std::string>& SoundsPlayed() { return soundsPlayed; }
const std::vector<std::string>& SongsPlayed() { return songsPlayed; }

void ClearAudioRecords() {
    soundsPlayed.clear();
    songsPlayed.clear();
}
