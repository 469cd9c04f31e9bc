#pragma once
#include <string>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb {
class VirtualCamera;
}

namespace bb::game {

// Fits the final character's body, which is built at run time, for its
// flight: the ragdoll parts share its mass, one bone gets the landing sensor
// (a trigger on the final NPC layer with its lock), and the flight camera can
// be pointed at that bone. Placed after CharacterBody on the same object, so
// the body exists when it is created. A file cannot name the built parts,
// hence this step.
class FinalNPCRig : public Component {
public:
    // The ragdoll's whole mass, shared evenly by its parts: the launch impulse
    // moves all of them, so this alone sets how far a given force throws it.
    float bodyMass = 8.7f;
    std::string landingBone = "Body/Hips";  // path below this object
    int32_t landingLayer = 11;              // a layer of the settings' finalNPCMask
    float landingRadius = 0.4f;
    Handle<VirtualCamera> flightCamera;  // follows the landing bone from FollowFlight on

    void OnCreate() override;

    // Switches the flight camera on, following the landing bone (wired into the launch effect).
    void FollowFlight();

    // The bone that carries the sensor, or null when the body has none of that name.
    SceneObject* LandingBone() const { return bone_.Get(); }

private:
    Handle<SceneObject> bone_;
};

}  // namespace bb::game
