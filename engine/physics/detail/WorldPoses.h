#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bb {
class SceneObject;
}

namespace bb::physics_detail {

// Objects' world poses over one pass in which no transform changes (the
// pushes before a step), or changes only through this table, parents first
// (the write-back): each object's pose is worked out once from its parent's,
// instead of walking the parent chain again for every question. The values
// are Transform's own, bit for bit: the same products in the same order
// (WorldPosesTest holds the two together).
class WorldPoses {
public:
    // Forgets every pose: a new pass begins.
    void Clear();
    glm::mat4 WorldMatrix(const SceneObject& o);
    glm::vec3 Position(const SceneObject& o);
    glm::quat Rotation(const SceneObject& o);
    glm::vec3 LossyScale(const SceneObject& o);
    // As Transform::SetRotation and SetPosition. Only the object's own pose is
    // worked out again, so none of its descendants may have been asked for in
    // this pass: a write-back goes parents first.
    void SetRotation(SceneObject& o, const glm::quat& world);
    void SetPosition(SceneObject& o, const glm::vec3& world);

private:
    struct Entry {
        const SceneObject* key = nullptr;
        uint32_t mark = 0;  // taken when it carries the current mark
        bool matrixKnown = false;
        glm::mat4 matrix{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    // The object's entry, its rotation and scale worked out. A reference
    // lasts until the next call: the table may grow.
    Entry& Of(const SceneObject& o);
    Entry& Slot(const SceneObject& o, bool& found);
    void Work(const SceneObject& o);
    void Grow();

    std::vector<Entry> slots_;
    size_t count_ = 0;
    uint32_t mark_ = 1;
};

}  // namespace bb::physics_detail
