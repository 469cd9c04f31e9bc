#pragma once

namespace bb {

// What the platform the engine was built for can do. This is the one place that asks which
// platform it is; everything else asks these constants (BB_PLATFORM_BROWSER only where a header or
// an API exists on one platform alone).
#if defined(__EMSCRIPTEN__)
#define BB_PLATFORM_BROWSER 1
// A browser page: no threads (a page with them needs cross-origin isolation, which the pages that
// embed games in frames rarely give), and the page's own loop calls each frame.
inline constexpr bool kHasThreads = false;
inline constexpr bool kBrowser = true;
#else
#define BB_PLATFORM_BROWSER 0
inline constexpr bool kHasThreads = true;
inline constexpr bool kBrowser = false;
#endif

}  // namespace bb
