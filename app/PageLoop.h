#pragma once
#include <cstdint>
#include <functional>

namespace bb::app {

// A browser page's game loop: the page's animation frames call step, one game frame each, until
// it returns false; then finish runs and the program exits with the code it returns. frames tells
// the page how many game frames have been played (bigbump_frames(), for the page and its tests).
// Gives the page its loop and never returns. Only a browser build has a page.
[[noreturn]] void PlayInPage(std::function<bool()> step, std::function<int64_t()> frames, std::function<int()> finish);

}  // namespace bb::app
