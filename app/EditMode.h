#pragma once

#include "app/AppOptions.h"

namespace bb::app {

// Opens options.editScene for editing instead of playing it: its objects are
// built, time stands still, and every frame runs the edit-time steps of the
// layout helpers. In a window a free camera orbits, pans and zooms with the
// mouse, objects can be picked and moved along an axis, and Ctrl+S writes the
// scene back to its file. Headless (or without a display) it runs the
// edit-time steps for --frames frames (1 unless given) and writes the file
// when --save is given. Returns the exit code.
int RunEdit(const AppOptions& options);

}  // namespace bb::app
