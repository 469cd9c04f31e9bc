#pragma once
#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/scene/EditTimeStep.h"

namespace bb::game {

// Keeps its object on a parent's position, or on the position of the
// parent's last child plus an offset. Acts while the scene is edited, and in
// play only with workInPlayMode on. Rotation and scale are never touched.
class ObjectAttacher : public Component, public EditTimeStep {
public:
    Handle<SceneObject> parent;  // transform
    bool useParentLastChild = false;
    glm::vec3 offset{0.0f};  // world space, only with useParentLastChild
    bool workInPlayMode = false;

    void OnFrame() override;
    void OnEditFrame() override { Attach(); }

private:
    void Attach();
};

}  // namespace bb::game
