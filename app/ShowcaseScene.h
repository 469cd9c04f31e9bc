#pragma once

namespace bb::app {

// Builds, in code, a scene that shows the renderer's pieces together: a lane
// with a few dozen people in idle poses along it, one of them running, the
// sun, fog and the main camera, plus a UI label and a button. It stands in
// until real levels bring their own cameras.
void BuildShowcaseScene();

}  // namespace bb::app
