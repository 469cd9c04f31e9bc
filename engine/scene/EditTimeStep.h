#pragma once

namespace bb {

// A component that also acts while a scene is being edited, not played. The
// edit mode calls OnEditFrame on every such component of the open scene each
// time it refreshes, in place of the frame steps that only run in play, so an
// author sees a layout helper's effect while building a level.
class EditTimeStep {
public:
    virtual ~EditTimeStep() = default;
    // One refresh of the helper outside play.
    virtual void OnEditFrame() = 0;
};

}  // namespace bb
