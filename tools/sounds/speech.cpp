// speech.cpp - speaking through espeak-ng and preparing its output.
#include "sounds/speech.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

#include "sounds/synth.h"

// Has espeak-ng speak a text into a temporary WAV file and turns that file into samples ready for
// mixing. Speak runs the program, reads the file back and deletes it, then decodes, resamples,
// trims and scales what it read. The order matters: silence is judged against the peak at the
// final rate, and scaling comes last. A failure ends the call with a reason in error and leaves
// the caller's samples untouched.
extern char** environ;

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double SilenceLevel = 0.02;  // of the peak: quieter samples at either end are cut
constexpr double LeadIn = 0.005;       // seconds kept before the first loud sample
constexpr double TailOut = 0.03;       // and after the last one, for the voice's decay

// Builds the number from its highest byte down: the bytes 0x44 0xAC give 0xAC44, which is 44100.
// The range is not checked here, so callers must do it first.
std::uint32_t Little(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | b[at + static_cast<std::size_t>(i)];
    return value;
}

// The mono 16-bit samples of a RIFF/WAVE file, and its rate.
bool ReadMonoWave(const std::vector<std::uint8_t>& bytes, std::vector<double>& samples, int& rate) {
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
        return false;
    }
    bool haveFormat = false;
    std::size_t at = 12;
    // The chunk's id and size must fit; this also keeps bytes.size() - at - 8 below from wrapping.
    while (at + 8 <= bytes.size()) {
        const std::string id(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
        // espeak-ng may leave the sizes of a file it could not seek in unset: the
        // data then runs to the end of the file.
        const std::size_t size =
            std::min<std::size_t>(Little(bytes, at + 4, 4), bytes.size() - at - 8);
        const std::size_t body = at + 8;
        if (id == "fmt " && size >= 16) {
            // Format 1 is plain PCM; the channel count follows it, and the bits per sample stand
            // at offset 14.
            if (Little(bytes, body, 2) != 1 || Little(bytes, body + 2, 2) != 1 ||
                Little(bytes, body + 14, 2) != 16) {
                return false;
            }
            rate = static_cast<int>(Little(bytes, body + 4, 4));
            // Samples are taken only after a usable format chunk, so a true result comes with a
            // rate above 0.
            haveFormat = rate > 0;
        } else if (id == "data" && haveFormat) {
            samples.clear();
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                // The cast to 16 bits brings back the sign: 0xFFFF becomes -1, not 65535.
                samples.push_back(static_cast<std::int16_t>(Little(bytes, body + i, 2)) / 32768.0);
            }
            return true;
        }
        // RIFF pads chunks to an even size, so a body of 5 bytes takes up 6.
        at = body + size + (size & 1);
    }
    return false;
}

// Runs espeak-ng writing into path; its own output goes to our stderr.
bool RunEspeak(const SpeechRequest& request, const std::string& path, std::string& error) {
    const std::string pitch = std::to_string(request.pitch);
    const std::string speed = std::to_string(request.speed);
    // No shell stands between, so quotes and spaces in the text need no escaping. After "--" a
    // text that begins with a dash is not read as an option.
    std::vector<std::string> args = {"espeak-ng", "-v", request.voice, "-p", pitch,       "-s",
                                     speed,       "-w", path,          "--", request.text};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay unchanged until the program is
    // started.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "espeak-ng", nullptr, nullptr, argv.data(), environ) != 0) {
        error = "cannot run espeak-ng (is the espeak-ng package installed?)";
        return false;
    }
    int status = 0;
    // The file is complete only once the program has ended. Death by a signal fails like a nonzero
    // exit code.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "espeak-ng failed on \"" + request.text + "\" with voice '" + request.voice + "'";
        return false;
    }
    return true;
}

double Sinc(double x) {
    // At 0 the quotient would be 0 / 0; its limit there is 1.
    return x == 0 ? 1.0 : std::sin(Pi * x) / (Pi * x);
}

}  // namespace

// Builds each output sample from up to 32 input samples around its place, weighted by a windowed
// sinc. Both rates must be above 0. From 22050 to 44100 the ratio is 0.5, so 1000 samples become
// 2000.
std::vector<double> Resample(const std::vector<double>& input, int fromRate, int toRate) {
    constexpr int Taps = 16;  // on each side
    const double ratio = static_cast<double>(fromRate) / toRate;
    const double band = std::min(1.0, 1.0 / ratio) * 0.95;  // keep below both rates' Nyquist
    const auto count =
        static_cast<std::size_t>(std::floor(static_cast<double>(input.size()) / ratio));
    std::vector<double> output(count, 0.0);
    for (std::size_t n = 0; n < count; ++n) {
        const double at = static_cast<double>(n) * ratio;
        const auto centre = static_cast<long>(std::floor(at));
        double sum = 0;
        for (long j = centre - Taps + 1; j <= centre + Taps; ++j) {
            // Places before the start and after the end count as silence.
            if (j < 0 || j >= static_cast<long>(input.size())) continue;
            const double d = at - static_cast<double>(j);
            // A Blackman window: it falls to 0 at a distance of 16 samples, so the cut-off sinc
            // ends without a jump.
            const double window =
                0.42 + 0.5 * std::cos(Pi * d / Taps) + 0.08 * std::cos(2.0 * Pi * d / Taps);
            sum += input[static_cast<std::size_t>(j)] * band * Sinc(band * d) * window;
        }
        output[n] = sum;
    }
    return output;
}

bool Speak(const SpeechRequest& request, std::vector<double>& samples, std::string& error) {
    // The process id in the name keeps running programs apart, the counter keeps the calls within
    // one apart.
    static int counter = 0;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("zindle-speech-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".wav");
    const bool ran = RunEspeak(request, path.string(), error);
    std::vector<std::uint8_t> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ignored;
    // Done before ran is tested, so a failed run leaves no file behind either. With the error code
    // a missing file does not throw.
    std::filesystem::remove(path, ignored);
    if (!ran) return false;

    std::vector<double> spoken;
    int rate = 0;
    if (!ReadMonoWave(bytes, spoken, rate)) {
        error = "espeak-ng wrote no 16-bit mono WAV file";
        return false;
    }
    spoken = Resample(spoken, rate, SoundRate);
    double peak = 0;
    for (double s : spoken)
        peak = std::max(peak, std::abs(s));
    // Also catches an empty signal, whose peak is 0; size() - 1 and the division by peak below
    // depend on that.
    if (peak < 1e-4) {
        error = "espeak-ng said nothing audible for \"" + request.text + "\"";
        return false;
    }
    // The peak itself passes this test, so both searches find a sample.
    auto loud = [&](double s) { return std::abs(s) >= SilenceLevel * peak; };
    const auto firstLoud =
        static_cast<std::size_t>(std::find_if(spoken.begin(), spoken.end(), loud) - spoken.begin());
    const auto lastLoud = spoken.size() - 1 -
                          static_cast<std::size_t>(
                              std::find_if(spoken.rbegin(), spoken.rend(), loud) - spoken.rbegin());
    // Steps back by at most firstLoud, since the unsigned index would wrap below 0.
    const std::size_t first =
        firstLoud - std::min(firstLoud, static_cast<std::size_t>(LeadIn * SoundRate));
    const std::size_t last =
        std::min(spoken.size() - 1, lastLoud + static_cast<std::size_t>(TailOut * SoundRate));
    samples.assign(spoken.begin() + static_cast<std::ptrdiff_t>(first),
                   spoken.begin() + static_cast<std::ptrdiff_t>(last + 1));
    // The loudest sample lies within the kept part, so the result peaks at 1.
    for (double& s : samples)
        s /= peak;
    return true;
}
