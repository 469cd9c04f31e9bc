#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/scene/EditTimeStep.h"

namespace bb::game {

// Lays the direct children of its object out in a row along one local axis
// and names its object after the row. Runs while the scene is edited, and in
// play only with workInPlayMode on.
class SimpleObjectGrid : public Component, public EditTimeStep {
public:
    // The axis of the row, by its colour: Red x, Green y, Blue z.
    enum class GridDirection : int32_t { Blue = 0, Red = 1, Green = 2 };
    // Axes other than the row's that are forced to 0.
    enum class LockedAxis : int32_t { Blue = 0, Red = 1, Green = 2, BlueRed = 3, BlueGreen = 4, RedGreen = 5, All = 6 };
    enum class Alignment : int32_t { Centered = 0, Sided = 1 };

    bool workInPlayMode = false;
    GridDirection direction = GridDirection::Blue;
    LockedAxis lockedAxis = LockedAxis::All;
    Alignment alignment = Alignment::Centered;
    float spacing = 1.0f;
    bool flip = false;
    std::string prefix = "Object";
    // The direct children found in the last run, in child order (not authored).
    std::vector<Handle<SceneObject>> children;

    void OnFrame() override;
    void OnEditFrame() override { SortObjects(); }

    // The authored name of a direction ("Blue", "Red", "Green").
    static const char* DirectionName(GridDirection d);

private:
    void SortObjects();
    glm::vec3 GetNewPosition(float newPos, const Transform& reference) const;
};

}  // namespace bb::game
