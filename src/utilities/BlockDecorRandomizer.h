#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb::game {

// Varies decor once, when it starts: which child is shown, where an object
// stands and how it is turned about the vertical axis.
class BlockDecorRandomizer : public Component {
public:
    // One object to vary. The last element of objectChildren and of positions
    // is never drawn: authored decor relies on that spare entry.
    struct DecorData {
        Handle<SceneObject> objectToRandomize;  // transform; missing makes the record do nothing
        bool randomizeChild = false;
        bool sometimesDisableAll = false;
        std::vector<Handle<SceneObject>> objectChildren;
        bool randomizePosition = false;
        std::vector<Handle<SceneObject>> positions;  // transforms
        bool randomizeRotation = false;
        glm::vec2 randomRotationRange{0.0f};  // minimum, maximum, in degrees

        void PerformRandomization();

    private:
        void RandomizeChildInParent();
        void RandomizeLocalPos();
        void RandomizeLocalRot();
    };

    std::vector<DecorData> decorDatas;

    void OnStart() override { PerformRandomization(); }
    // Runs every record in list order.
    void PerformRandomization();
};

}  // namespace bb::game
