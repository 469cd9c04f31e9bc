#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/FindRef.h"
#include "engine/core/objects/Handle.h"

namespace bb::game {

class BumpableNPC;
class CharacterBody;
class GameMechanicHandler;

// Keeps a long lane's standing crowd cheap without changing what a player
// sees: a crowd character that has not been knocked or killed steps and
// animates only while it may be seen: while it reaches into the main camera's
// view before the depth where the fog hides everything (the lane between
// those edges, as wide as the largest character reaches); outside it holds its
// pose. Without a camera the window is a fixed stretch around the player. A
// held character's mood still follows the player's size in the very frame the
// size changes, wherever it stands: the characters are kept sorted by size,
// so a change of the player's size touches only those it crosses. Every
// character runs its first frame; knocked and killed characters are never
// held. The window moves with the camera, so a frame costs the characters
// that enter or leave it.
//
// It also keeps the bodies of characters whose body is deferred
// (CharacterBody::deferBody): a character gets its body as it enters the
// window, and a held one gives it back as it leaves, so a lane of any length
// keeps only the bodies near the player. The crowd is taken in when this
// starts and again whenever a scene is loaded (a level comes after the game
// scene that holds the activator).
class CrowdActivator : public Component {
public:
    // How far a character of size 1 reaches from its root, its danger sign included.
    float reach = 3.0f;
    // The window around the player when there is no camera: lane units behind and ahead of it.
    float behind = 20.0f;
    float ahead = 140.0f;

    void OnCreate() override;
    void OnDestroy() override;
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
    // Takes in the crowd of the world as it is now: sorted, bodies built near the player, all live.
    void Gather();
    void SetLive(Entry& e, bool live);
    void MoveWindow(float z);
    void MoveBodies(size_t lo, size_t hi);
    // Gives a kept body (with its signs, where they fit) to a character coming near; false when none fits.
    bool HandOnSpare(BumpableNPC& npc, CharacterBody& body);
    // Keeps the body of a character left behind for the next one, or destroys it when enough are kept.
    void KeepSpare(BumpableNPC& npc, CharacterBody& body);
    // The crowd indices of the live window: what the camera may show, or (without a camera, or not
    // byCamera) the stretch around the player at z.
    std::pair<size_t, size_t> Window(float z, bool byCamera) const;
    void FollowPlayerSize(float size);

    std::vector<Entry> crowd_;        // by z
    std::vector<size_t> bySize_;      // indices into crowd_, by the characters' sizes
    std::vector<float> sizes_;        // the sizes, in the order of bySize_
    size_t lo_ = 0, hi_ = 0;          // the live window is crowd_[lo_, hi_)
    size_t bodyLo_ = 0, bodyHi_ = 0;  // deferred bodies are built in crowd_[bodyLo_, bodyHi_)
    size_t held_ = 0;
    bool primed_ = false;
    bool gathered_ = false;
    float appliedSize_ = -1.0f;  // the player's size the held characters show
    FindRef<GameMechanicHandler> player_;
    // Bodies taken from characters left behind, kept as built (in an inactive
    // holder) for those coming near: handing one on costs much less than
    // building a person.
    static constexpr size_t kSpareBodies = 16;
    struct Spare {
        Handle<SceneObject> body;
        Handle<SceneObject> danger, invite;  // its signs, for a character made from the same templates
        Handle<BumpableNPC> from;
        int ragdollLayer;  // its ragdoll's physics layer: only a character of the same takes it
    };
    Handle<SceneObject> spareHolder_;
    std::vector<Spare> spares_;
};

}  // namespace bb::game
