#pragma once
// The OpenGL the renderer draws with: 3.3 core through libepoxy on the desktop, OpenGL ES 3.0
// (WebGL 2) in a browser. The renderer keeps to what both have.
#include "engine/core/runtime/Platform.h"

#if BB_PLATFORM_BROWSER
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace bb {

// The first line of every shader.
inline constexpr const char* kShaderVersion = kBrowser ? "#version 300 es\n" : "#version 330 core\n";

}  // namespace bb
