#pragma once

namespace bb {

class Context;

// Runs one frame of dt real seconds on the context. The order of the frame is
// written down in this one function (FrameLoop.cpp).
void RunFrame(Context& ctx, double dt);

}  // namespace bb
