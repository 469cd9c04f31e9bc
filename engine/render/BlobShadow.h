#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb {

class SceneObject;

// A soft round shadow on the ground under a character. It lies at the
// height of its own object (the character's feet) and grows with its scale;
// across the ground it follows the anchor, the part that leads the body when
// it falls, or its own object when the anchor is unset. The renderer's
// settings give its size and darkness.
class BlobShadow : public Component {
public:
    Handle<SceneObject> anchor;
};

}  // namespace bb
