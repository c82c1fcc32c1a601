// speech.h - the spoken effects: runs the espeak-ng program into a temporary WAV
// file, then resamples, trims the silence around the words and scales to +-1.
#pragma once

#include <string>
#include <vector>

struct SpeechRequest {
    std::string text;
    std::string voice = "en-us";  // an espeak-ng voice, with an optional "+variant"
    int pitch = 50;               // espeak-ng's 0 .. 99
    int speed = 175;              // words per minute
};

// The words at SoundRate, peaking at 1. False with the reason in error when
// espeak-ng cannot be run or writes nothing audible.
bool Speak(const SpeechRequest& request, std::vector<double>& samples, std::string& error);

// Band-limited resampling of a signal from one rate to another.
std::vector<double> Resample(const std::vector<double>& input, int fromRate, int toRate);
