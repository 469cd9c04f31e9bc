/*
 * Prepares the character's built body for physics, then serves the flight camera. Creation splits
 * the mass, finds the landing bone and hangs the sensor on it; FollowFlight later uses the bone
 * remembered there. The body tree must exist by creation, since parts added afterwards get no
 * share of the mass.
 */
#include "src/gameplay/finale/FinalNPCRig.h"

#include <vector>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/VirtualCamera.h"
#include "src/gameplay/finale/FinalNPCTriggerLock.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<FinalNPCRig>("FinalNPCRig")
                            .Field("bodyMass", &FinalNPCRig::bodyMass)
                            .Field("landingBone", &FinalNPCRig::landingBone)
                            .Field("landingLayer", &FinalNPCRig::landingLayer)
                            .Field("landingRadius", &FinalNPCRig::landingRadius)
                            .Field("flightCamera", &FinalNPCRig::flightCamera)
                            .Op("FollowFlight", &FinalNPCRig::FollowFlight)
                            .Done();
}  // namespace

void FinalNPCRig::OnCreate() {
    (void)registered;
    SceneObject& self = Object();
    std::vector<RigidBody*> parts;
    // The object's own body is left out, so it neither takes a share nor counts in the divisor.
    for (RigidBody* rb : self.ComponentsInTree<RigidBody>())
        if (&rb->Object() != &self) parts.push_back(rb);
    // Ten parts at 8.7 get 0.87 each. With no parts the loop does not run, so nothing is divided
    // by zero.
    for (RigidBody* rb : parts) rb->SetMass(bodyMass / float(parts.size()));
    SceneObject* bone = self.FindChild(landingBone);
    if (!bone) {
        EngineLog().Error("FinalNPCRig on '" + self.Name() + "': no bone '" + landingBone +
                          "' in the built body; the final NPC cannot land on the meter path");
        return;
    }
    bone_ = bone->GetHandle();
    World& w = self.GetWorld();
    SceneObject& sensor = w.CreateObject("Landing Sensor", bone);
    sensor.SetLayer(landingLayer);
    SphereCollider& c = sensor.AddComponent<SphereCollider>();
    c.SetTrigger(true);
    c.SetRadius(landingRadius);
    // The lock sits on the same object as the collider because MeterBlock looks for it on the
    // object of the collider that enters.
    sensor.AddComponent<FinalNPCTriggerLock>();
}

void FinalNPCRig::FollowFlight() {
    VirtualCamera* cam = flightCamera.Get();
    if (!cam) return;
    cam->SetFollow(bone_.Get());
    cam->SetEnabled(true);
}

}  // namespace bb::game
