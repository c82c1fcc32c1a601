// window_headless.cpp - no window: events come from the caller, message boxes are
// recorded and copied to stderr, the cursor and minimising are ignored.
#include <cstdio>
#include <deque>

#include "platform/headless.h"
#include "platform/window.h"

namespace {
std::deque<WindowEvent> pendingEvents;
std::vector<RecordedMessageBox> messageBoxes;
}  // namespace

bool CreateMainWindow(bool) { return true; }

void DestroyMainWindow() {}

WindowEvent PollWindowEvent() {
    if (pendingEvents.empty()) return WindowEvent::None;
    WindowEvent event = pendingEvents.front();
    pendingEvents.pop_front();
    return event;
}

void MinimiseWindow() {}

void ShowMouseCursor(bool) {}

void ShowMessageBox(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    messageBoxes.push_back({caption, text});
}

void DebugTrace(const std::string&) {}

void PushWindowEvent(WindowEvent event) { pendingEvents.push_back(event); }

const std::vector<RecordedMessageBox>& MessageBoxesShown() { return messageBoxes; }

void ClearHeadlessRecords() {
    pendingEvents.clear();
    messageBoxes.clear();
    ClearAudioRecords();
}
