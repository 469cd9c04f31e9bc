#pragma once

#include "engine/core/objects/Handle.h"
#include "engine/core/runtime/Sink.h"

namespace bb {
class SceneObject;
class Transform;
}  // namespace bb

namespace bb::game {

// A crowd character as the player's bump sees it: a size, whether it was
// knocked already, the knock itself, and its gloat when it was the larger.
class KnockableCharacter {
public:
    virtual float npcSize() const = 0;
    virtual bool hitAlready() const = 0;
    // The character's own object (its tag and place).
    virtual SceneObject& Character() = 0;
    // Knocked by the player: it will chase `by`, halts when `playerDied` is
    // announced, and flies away toward the side `direction` (+1 or -1) gives.
    virtual void KnockedBy(Handle<SceneObject> by, Sink<Transform&> playerDied, float direction) = 0;
    // It was too large for the player, who ran into it and is dead: it gloats.
    virtual void CaughtPlayer(Transform& player) = 0;

protected:
    ~KnockableCharacter() = default;
};

}  // namespace bb::game
