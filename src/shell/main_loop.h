// main_loop.h - the entry sequence, the window's events and the fixed-rate loop
// that calls one step of the mode machine per frame period.
#pragma once

#include <cstdint>

#include "platform/clock.h"

extern bool Paused;            // the full-screen window is inactive: no steps run
extern bool FullScreenActive;  // the window is full screen: losing the focus pauses

// The rest of the loop's state; ResetMainLoop resets it with the two flags above.
struct MainLoopState {
    bool quitPosted = false;        // the next pass ends the loop
    Stopwatch programWatch;         // started before start-up; only for the trace
    Stopwatch frameWatch;           // restarted at the start of every step
    std::int32_t passCount = 0;     // idle passes in which steps were eligible
};
extern MainLoopState MainLoop;

using StepFunction = bool (*)();

// Back to the state before the entry sequence; for tests.
void ResetMainLoop();

// The frame period now: 16 ms, or 11 ms in play with Turbo.
std::uint32_t FramePeriodMs();

// One pass of the message loop: handles one waiting window event, or makes an idle
// pass that runs step when the period has passed, then sleeps 1 ms. A late step is
// never made up: the period is measured from the start of the last step. Returns
// false after the pass that took the quit.
bool LoopPass(StepFunction step);

// Handles every window event that waits, as the loop does between steps; for the
// waits that block a step (fades), so the window keeps answering meanwhile.
void PumpWindowEvents();

// The whole program: options, window, start-up, the loop until quit, the exit
// sequence. Returns the process status: 0, or 1 when start-up failed or images
// were left loaded.
int RunGame();
