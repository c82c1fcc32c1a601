// headless.h - what tests and tools use to drive the headless backends: events to
// feed, and a record of what the game asked for (frames, boxes, sounds, songs).
#pragma once

#include <string>
#include <vector>

#include "platform/window.h"

// Queues an event for PollWindowEvent.
void PushWindowEvent(WindowEvent event);

// The window's form, as CreateMainWindow and SetWindowFullScreen left it.
bool HeadlessWindowFullScreen();

// Queues a Resized event that gives the window this size, as the player's dragging
// of its frame does.
void PushWindowResize(WindowSize size);

// Makes the device report DeviceLost (lost) or DeviceNotReset (ready to be reset).
void SetHeadlessDeviceState(int state);

// Frames presented since InitGraphics, including presents outside a frame.
int PresentedFrameCount();

struct RecordedMessageBox {
    std::string caption;
    std::string text;
};
const std::vector<RecordedMessageBox>& MessageBoxesShown();

// Names passed to PlaySound and PlaySong while a back end was on, in order.
const std::vector<std::string>& SoundsPlayed();
const std::vector<std::string>& SongsPlayed();

// Forgets the sounds and songs played.
void ClearAudioRecords();

// Forgets all of the records above and any queued events.
void ClearHeadlessRecords();
