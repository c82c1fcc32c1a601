// music.h - the one background song, by name: play looped or once, ask, stop.
#pragma once

#include <string>

// Starts the named song from its beginning, looped forever or once; the song that
// played before stops. A name that is not loaded plays nothing.
void PlaySong(const std::string& name, bool loop);

// True while the named song plays; false when it is not loaded or there is no
// back end. In headless runs a song played once plays for its length on the clock.
bool IsSongPlaying(const std::string& name);

// Stops the music only; sound effects go on.
void StopMusic();
