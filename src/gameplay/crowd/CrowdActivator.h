#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FindRef.h"
#include "engine/core/Handle.h"

namespace bb::game {

class BumpableNPC;
class GameMechanicHandler;

// Keeps a long lane's standing crowd idle: a crowd character that has not
// been knocked or killed steps and animates only while it stands within a
// window around the player along the lane; outside it holds its pose and
// costs nothing. Every character runs its first frame, so each shows its mood
// from the start; knocked and killed characters are never held. The window
// moves with the player, so a frame costs the characters that enter or leave it.
class CrowdActivator : public Component {
public:
    float behind = 12.0f;  // lane units behind the player that stay live
    float ahead = 50.0f;   // and ahead of it

    void OnStart() override;
    void OnFrame() override;

    // Characters currently held idle.
    size_t HeldCount() const { return held_; }

private:
    struct Entry {
        float z;
        Handle<BumpableNPC> npc;
        bool live;
    };
    void SetLive(Entry& e, bool live);

    std::vector<Entry> crowd_;  // by z
    size_t lo_ = 0, hi_ = 0;    // the live window is crowd_[lo_, hi_)
    size_t held_ = 0;
    bool primed_ = false;
    FindRef<GameMechanicHandler> player_;
};

}  // namespace bb::game
