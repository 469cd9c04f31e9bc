#pragma once
#include "engine/core/objects/Component.h"

namespace bb::game {

// Checks the backend's dependencies when created and, once the check has
// ended, whatever it found, switches the backend's analytics collection on.
class BackendInit : public Component {
public:
    void OnCreate() override;
};

}  // namespace bb::game
