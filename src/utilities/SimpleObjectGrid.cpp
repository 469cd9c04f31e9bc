#include "src/utilities/SimpleObjectGrid.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace bb::game {

namespace {
const EnumNames kAxes = {{"Blue", 0}, {"Red", 1}, {"Green", 2}};
const bool registered =
    TypeBuilder<SimpleObjectGrid>("SimpleObjectGrid")
        .Field("workInPlayMode", &SimpleObjectGrid::workInPlayMode)
        .Enum("direction", &SimpleObjectGrid::direction, kAxes)
        .Enum("lockedAxis", &SimpleObjectGrid::lockedAxis,
              {{"Blue", 0}, {"Red", 1}, {"Green", 2}, {"BlueRed", 3}, {"BlueGreen", 4}, {"RedGreen", 5}, {"All", 6}})
        .Enum("alignment", &SimpleObjectGrid::alignment, {{"Centered", 0}, {"Sided", 1}})
        .Field("spacing", &SimpleObjectGrid::spacing)
        .Field("flip", &SimpleObjectGrid::flip)
        .Field("prefix", &SimpleObjectGrid::prefix)
        .Done();

// The vector index of the axis a colour names.
int AxisOf(SimpleObjectGrid::GridDirection d) {
    switch (d) {
        case SimpleObjectGrid::GridDirection::Red:
            return 0;
        case SimpleObjectGrid::GridDirection::Green:
            return 1;
        case SimpleObjectGrid::GridDirection::Blue:
            break;
    }
    return 2;
}

// Whether the lock forces this vector index (0 x, 1 y, 2 z) to 0.
bool Locks(SimpleObjectGrid::LockedAxis lock, int axis) {
    using L = SimpleObjectGrid::LockedAxis;
    switch (lock) {
        case L::Blue:
            return axis == 2;
        case L::Red:
            return axis == 0;
        case L::Green:
            return axis == 1;
        case L::BlueRed:
            return axis == 2 || axis == 0;
        case L::BlueGreen:
            return axis == 2 || axis == 1;
        case L::RedGreen:
            return axis == 0 || axis == 1;
        case L::All:
            return true;
    }
    return false;
}
}  // namespace

const char* SimpleObjectGrid::DirectionName(GridDirection d) {
    switch (d) {
        case GridDirection::Red:
            return "Red";
        case GridDirection::Green:
            return "Green";
        case GridDirection::Blue:
            break;
    }
    return "Blue";
}

void SimpleObjectGrid::OnFrame() {
    if (workInPlayMode) SortObjects();
}

void SimpleObjectGrid::SortObjects() {
    SceneObject& self = Object();
    self.SetName(prefix + " [" + DirectionName(direction) + " Grid]");
    children.clear();
    for (SceneObject* child : self.Children()) children.emplace_back(child);
    const int n = int(children.size());
    if (n < 2) return;
    const float step = flip ? -spacing : spacing;
    // The centring shift is half the count in local units, whatever the
    // spacing or flip: rows authored against it keep their places.
    const float shift = alignment == Alignment::Centered ? float(n / 2) : 0.0f;
    for (int i = 0; i < n; ++i) {
        Transform& t = self.Children()[size_t(i)]->GetTransform();
        // Laid out again every frame: a child already in its place is not moved,
        // so physics does not take its colliders in again each step.
        const glm::vec3 p = GetNewPosition(step * float(i) - shift, t);
        if (p != t.LocalPosition()) t.SetLocalPosition(p);
    }
}

glm::vec3 SimpleObjectGrid::GetNewPosition(float newPos, const Transform& reference) const {
    const int row = AxisOf(direction);
    glm::vec3 p = reference.LocalPosition();
    for (int axis = 0; axis < 3; ++axis) {
        if (axis == row)
            p[axis] = newPos;
        else if (Locks(lockedAxis, axis))
            p[axis] = 0.0f;
    }
    return p;
}

}  // namespace bb::game
