// window_headless.cpp - no window: events come from the caller, message boxes are
// recorded and copied to stderr, the window's form and size are only remembered,
// the cursor and minimising are ignored; gamepads are read only when a test has
// opened them.
#include <cstdio>
#include <deque>

#include "platform/gamepad.h"
#include "platform/headless.h"
#include "platform/window.h"

namespace {
struct PendingEvent {
    WindowEvent event;
    WindowSize size;  // what a Resized from PushWindowResize makes the window
};
std::deque<PendingEvent> pendingEvents;
std::vector<RecordedMessageBox> messageBoxes;
bool fullScreen = false;
WindowSize framedSize;
bool framedResized = false;
}  // namespace

bool CreateMainWindow(bool full, WindowSize framed) {
    fullScreen = full;
    framedSize = framed.width > 0 && framed.height > 0 ? framed : WindowSize{640, 480};
    framedResized = false;
    return true;
}

// No window, so nothing shows an icon.
void SetWindowIcon(const std::string&) {}

void DestroyMainWindow() {}

void OpenGamepads(const std::string&) {}

WindowEvent PollWindowEvent() {
    PumpGamepads();
    if (pendingEvents.empty()) return WindowEvent::None;
    const PendingEvent next = pendingEvents.front();
    pendingEvents.pop_front();
    if (next.size.width > 0 && !fullScreen) {
        framedResized = framedResized || !(next.size == framedSize);
        framedSize = next.size;
    }
    return next.event;
}

void SetWindowFullScreen(bool full) { fullScreen = full; }

WindowSize FramedWindowSize() { return framedSize; }

bool FramedWindowResized() { return framedResized; }

void MinimiseWindow() {}

void ShowMouseCursor(bool) {}

void ShowMessageBox(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    messageBoxes.push_back({caption, text});
}

void DebugTrace(const std::string&) {}

void PushWindowEvent(WindowEvent event) { pendingEvents.push_back({event, {}}); }

bool HeadlessWindowFullScreen() { return fullScreen; }

void PushWindowResize(WindowSize size) { pendingEvents.push_back({WindowEvent::Resized, size}); }

const std::vector<RecordedMessageBox>& MessageBoxesShown() { return messageBoxes; }

void ClearHeadlessRecords() {
    pendingEvents.clear();
    messageBoxes.clear();
    fullScreen = false;
    framedSize = {};
    framedResized = false;
    ClearAudioRecords();
}
