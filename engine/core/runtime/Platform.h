#pragma once

namespace bb {

// What the platform the engine was built for can do. This is the one place that asks which
// platform it is; everything else asks these constants.
#if defined(__EMSCRIPTEN__)
// A browser page: no threads (a page with them needs cross-origin isolation, which the pages that
// embed games in frames rarely give), and the page's own loop calls each frame.
inline constexpr bool kHasThreads = false;
inline constexpr bool kBrowser = true;
#else
inline constexpr bool kHasThreads = true;
inline constexpr bool kBrowser = false;
#endif

}  // namespace bb
