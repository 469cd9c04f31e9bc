#include "app/PageLoop.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/Session.h"
#include "engine/content/ContentError.h"
#include "engine/core/runtime/Platform.h"

#if BB_PLATFORM_BROWSER
#include <emscripten.h>
#endif

namespace bb::app {

namespace {
struct Page {
    std::function<bool()> step;
    std::function<int64_t()> frames;
    std::function<int()> finish;
};
Page* page = nullptr;
double stepMs = 0;  // in the page's frames so far

[[maybe_unused]] void OnAnimationFrame(void*) {
    bool more = false;
    int code = 0;
    const auto t0 = std::chrono::steady_clock::now();
    try {
        more = page->step();
    } catch (const ContentError& e) {
        // A scene or asset loaded during the run was malformed.
        std::fprintf(stderr, "bigbump: %s\n", e.what());
        code = kBadContent;
    }
    stepMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (more) return;
    const int finished = page->finish();
    std::fflush(stdout);
    std::exit(code != 0 ? code : finished);
}
}  // namespace

void PlayInPage(std::function<bool()> step, std::function<int64_t()> frames, std::function<int()> finish) {
    page = new Page{std::move(step), std::move(frames), std::move(finish)};
#if BB_PLATFORM_BROWSER
    // 0 frames a second: the browser's animation frames, one game frame each.
    emscripten_set_main_loop_arg(OnAnimationFrame, nullptr, 0, 1);
#endif
    std::fprintf(stderr, "bigbump: only a browser page has a page loop\n");
    std::abort();
}

}  // namespace bb::app

#if BB_PLATFORM_BROWSER
// Milliseconds the program spent in its frames so far (the rest of a frame is the browser's drawing).
extern "C" EMSCRIPTEN_KEEPALIVE double bigbump_frame_ms() { return bb::app::stepMs; }
// Game frames played so far, for the page.
extern "C" EMSCRIPTEN_KEEPALIVE double bigbump_frames() {
    return bb::app::page ? double(bb::app::page->frames()) : 0.0;
}
#endif
