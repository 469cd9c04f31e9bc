/*
 * Caches world poses in an open-addressed hash table keyed by object address. Of finds or works
 * out an entry, climbing to the parent first, so a shared ancestor is computed once per pass.
 * Rotation and scale are filled in together, while the matrix waits until WorldMatrix or a child's
 * Position needs it. Clear empties the table by moving to a new mark, which leaves the old entries
 * in place but free to take.
 */
#include "engine/physics/detail/WorldPoses.h"

#include "engine/core/objects/SceneObject.h"

namespace bb::physics_detail {

WorldPoses::Entry& WorldPoses::Slot(const SceneObject& o, bool& found) {
    // At most half the slots are taken, so a probe always meets a free one: 64 slots hold 32
    // entries. The check comes before the search, so even looking up a known object can grow the
    // table and end earlier references.
    if (2 * (count_ + 1) > slots_.size()) Grow();
    const uint64_t h = (uint64_t(reinterpret_cast<uintptr_t>(&o)) >> 4) * 0x9E3779B97F4A7C15ull;
    for (size_t i = size_t(h >> 32) & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
        Entry& e = slots_[i];
        if (e.mark != mark_) {
            e.key = &o;
            e.mark = mark_;
            ++count_;
            found = false;
            return e;
        }
        if (e.key == &o) {
            found = true;
            return e;
        }
    }
}

void WorldPoses::Grow() {
    std::vector<Entry> old = std::move(slots_);
    const uint32_t oldMark = mark_;
    slots_.assign(old.empty() ? 64 : 2 * old.size(), Entry{});
    mark_ = 1;
    count_ = 0;
    bool found = false;
    for (const Entry& e : old) {
        if (e.mark != oldMark) continue;
        Entry& moved = Slot(*e.key, found);
        moved = e;
        // The copy brought the old table's mark along; without the current one the entry could
        // read as free.
        moved.mark = mark_;
    }
}

void WorldPoses::Clear() {
    count_ = 0;
    if (++mark_ == 0) {
        // The marks wrapped: no old entry may read as taken.
        for (Entry& e : slots_) e.mark = 0;
        mark_ = 1;
    }
}

// Transform::Rotation and LossyScale: the parent's, times the local one.
void WorldPoses::Work(const SceneObject& o) {
    const Transform& t = o.GetTransform();
    glm::quat rotation = t.LocalRotation();
    glm::vec3 scale = t.LocalScale();
    if (const SceneObject* parent = o.Parent()) {
        // The parent comes before this object's own slot is fetched, since climbing the chain may
        // grow the table.
        const Entry& up = Of(*parent);
        rotation = up.rotation * t.LocalRotation();
        scale = up.scale * t.LocalScale();
    }
    bool found = false;
    Entry& e = Slot(o, found);
    e.rotation = rotation;
    e.scale = scale;
    e.matrixKnown = false;
}

WorldPoses::Entry& WorldPoses::Of(const SceneObject& o) {
    bool found = false;
    Entry* e = &Slot(o, found);
    if (found) return *e;
    Work(o);
    // Looked up again because Work may have grown the table and left the first pointer dangling.
    return Slot(o, found);
}

// Transform::WorldMatrix: the parent's, times the local one.
glm::mat4 WorldPoses::WorldMatrix(const SceneObject& o) {
    {
        const Entry& e = Of(o);
        if (e.matrixKnown) return e.matrix;
    }
    const SceneObject* parent = o.Parent();
    const glm::mat4 m = parent ? WorldMatrix(*parent) * o.GetTransform().LocalMatrix() : o.GetTransform().LocalMatrix();
    bool found = false;
    Entry& e = Slot(o, found);
    e.matrix = m;
    e.matrixKnown = true;
    return m;
}

// Transform::Position: the local position through the parent's matrix.
glm::vec3 WorldPoses::Position(const SceneObject& o) {
    const SceneObject* parent = o.Parent();
    const glm::vec3& local = o.GetTransform().LocalPosition();
    return parent ? Transform::PointThrough(WorldMatrix(*parent), local) : local;
}

glm::quat WorldPoses::Rotation(const SceneObject& o) {
    return o.Parent() ? Of(o).rotation : o.GetTransform().LocalRotation();
}

glm::vec3 WorldPoses::LossyScale(const SceneObject& o) {
    return o.Parent() ? Of(o).scale : o.GetTransform().LocalScale();
}

void WorldPoses::SetRotation(SceneObject& o, const glm::quat& world) {
    const SceneObject* parent = o.Parent();
    // World rotation is parent times local, so the parent's inverse goes on the left: under a
    // parent turned 90 degrees about y, a world turn of 120 about y leaves 30 locally.
    o.GetTransform().SetLocalRotation(parent ? glm::inverse(Rotation(*parent)) * world : world);
    Work(o);
}

void WorldPoses::SetPosition(SceneObject& o, const glm::vec3& world) {
    const SceneObject* parent = o.Parent();
    o.GetTransform().SetLocalPosition(parent ? Transform::PointThrough(glm::inverse(WorldMatrix(*parent)), world)
                                             : world);
    // Rotation and scale come out as before; what matters is that the cached matrix, still at the
    // old place, is dropped.
    Work(o);
}

}  // namespace bb::physics_detail
