// graphics_backend.h - what the shared back buffer code asks of a presenting
// backend (an SDL window, or nothing in headless runs). Platform-internal.
#pragma once

#include <cstdint>

// Creates (or re-creates) what presenting needs; 0 on success, negative on failure.
std::int32_t BackendCreateDevice();
void BackendResetDevice();
void BackendReleaseDevice();
std::int32_t BackendDeviceState();
// Shows the 640 x 480 ARGB pixels in the window: the largest whole multiple that
// fits, centred between black bars. What did not change since the last present
// may be left as it is on the screen.
void BackendPresent(const std::uint32_t* pixels);
