// window_size.cpp - reading and writing "window.cfg".
#include "shell/window_size.h"

#include <charconv>
#include <vector>

#include "core/paths.h"
#include "platform/files.h"

namespace {

constexpr const char* WindowFileName = "window.cfg";
constexpr int LargestSide = 16384;
// The longest text EncodeWindowSize writes for valid sides, "16384 16384" and a line feed, has 12
// bytes, so 64 leaves room for extra spaces.
constexpr std::size_t LargestFile = 64;

// A whole number of 1 .. LargestSide at the front of text, which then starts after it.
std::optional<int> TakeSide(std::string_view& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reads a minus sign, so "-5" parses and is refused by the range check; a number
    // too large for int comes back as an error. On failure text is left unchanged.
    if (error != std::errc{} || end == text.data() || value < 1 || value > LargestSide) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

}  // namespace

std::optional<WindowSize> DecodeWindowSize(std::string_view text) {
    // Only one line feed is dropped: "1280 960\r\n" keeps its carriage return and is refused at
    // the end.
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    const std::optional<int> width = TakeSide(text);
    if (!width || text.empty() || text.front() != ' ') return std::nullopt;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    const std::optional<int> height = TakeSide(text);
    if (!height || !text.empty()) return std::nullopt;
    return WindowSize{*width, *height};
}

std::string EncodeWindowSize(WindowSize size) {
    return std::to_string(size.width) + " " + std::to_string(size.height) + "\n";
}

WindowSize LoadWindowSize() {
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(SavedFilePath(WindowFileName), bytes, LargestFile)) return {};
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Damaged text gives the same {0, 0} as a missing file, so the caller has one case to handle.
    return DecodeWindowSize(text).value_or(WindowSize{});
}

void SaveWindowSize(WindowSize size) {
    const std::string text = EncodeWindowSize(size);
    WriteSavedFile(WindowFileName, text.data(), text.size());
}
