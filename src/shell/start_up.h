// start_up.h - bringing the services up at start and down at exit.
#pragma once

// Called once after the options are loaded and the window exists. On failure it
// has shown its "Error!" box and returns false; the program then ends.
bool StartUp();

// Called by the exit sequence, also after a failed StartUp: releases whatever
// StartUp created.
void ShutDown();
