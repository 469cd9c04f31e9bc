#pragma once

#include "engine/core/objects/Component.h"

namespace bb::game {

// On a collider of the final NPC that lands on the meter blocks: closes at
// the first block it lands on, so that only that block counts.
class FinalNPCTriggerLock : public Component {
public:
    bool locked() const { return locked_; }
    // Closes the lock for good.
    void LockTrigger() { locked_ = true; }

private:
    bool locked_ = false;
};

}  // namespace bb::game
