#pragma once

#include "app/AppOptions.h"

namespace bb::app {

// Plays in a window: real frame times, the window's keys, mouse and touch
// (unless --input drives the game), paused while the window has no focus.
// With --headless it renders through SDL's offscreen driver at the fixed
// frame time, drawing only the frame that --screenshot asks for. Writes the
// screenshot when asked. Returns the exit code; without a display (and not
// headless) it falls back to the headless run.
int RunWindowed(const AppOptions& options);

}  // namespace bb::app
