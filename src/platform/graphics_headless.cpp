// graphics_headless.cpp - presenting without a window: frames are only counted, and
// the device state is whatever the test says.
#include "platform/graphics.h"
#include "platform/graphics_backend.h"
#include "platform/headless.h"

namespace {
int presentedFrames = 0;
std::int32_t deviceState = DeviceOk;
}  // namespace

std::int32_t BackendCreateDevice() {
    presentedFrames = 0;
    deviceState = DeviceOk;
    return 0;
}

void BackendResetDevice() { deviceState = DeviceOk; }

void BackendReleaseDevice() {}

std::int32_t BackendDeviceState() { return deviceState; }

void BackendPresent(const std::uint32_t*) { ++presentedFrames; }

int PresentedFrameCount() { return presentedFrames; }

void SetHeadlessDeviceState(int state) { deviceState = state; }
