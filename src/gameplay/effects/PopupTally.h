#pragma once
#include <cstdint>
#include <string>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb::game {

class Spawnhold;

// Counts what a run of quick knocks earns in one popup instead of stacking a
// "+1" on each: a call within `mergeSeconds` of the last, while its popup still
// floats, adds to that popup ("+2", "+3" ...), which pops again a little larger;
// otherwise a fresh popup comes from the pool. The popup is a pooled copy with
// a WorldText and a FloatUp; the text is `prefix` and the count.
class PopupTally : public Component {
public:
    Handle<Spawnhold> pool;  // unset: the pooler on this object
    std::string prefix = "+";
    float mergeSeconds = 0.7f;
    float growPerCount = 0.12f;  // extra size for each count past the first
    float maxSize = 1.8f;

    void OnCreate() override;

    // Adds `count` to the popup of the moment, or calls up a new one.
    void Add(int32_t count);

    // The count the latest popup shows.
    int32_t Total() const { return total_; }

private:
    Handle<SceneObject> live_;
    int32_t total_ = 0;
    double lastAt_ = -1e9;
};

}  // namespace bb::game
