/*
 * Plays the short scene of a punch that falls short: a banner stamped on the screen and a camera
 * that stops following the body. Show does both, the camera first, and the two parts do not depend
 * on each other. The camera is held by giving it a new, still object to follow, kept in hold_ for
 * HoldPoint.
 */
#include "src/gameplay/finale/MissedBeat.h"

#include <algorithm>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/render/FollowFraming.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/Water.h"
#include "engine/tween/Tweens.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<MissedBeat>("MissedBeat")
                            .Field("banner", &MissedBeat::banner)
                            .Field("stampFrom", &MissedBeat::stampFrom)
                            .Field("stampSeconds", &MissedBeat::stampSeconds)
                            .Field("holdGlide", &MissedBeat::holdGlide)
                            .Op("Show", &MissedBeat::Show)
                            .Op("Hide", &MissedBeat::Hide)
                            .Done();
}  // namespace

void MissedBeat::OnStart() {
    (void)registered;
    Hide();
}

void MissedBeat::Hide() {
    if (SceneObject* b = banner.Get()) b->SetActive(false);
}

void MissedBeat::Show() {
    // Comes before the banner check, so the camera is held even when no banner is set.
    HoldTheCamera();
    SceneObject* b = banner.Get();
    if (!b) return;
    b->SetActive(true);
    // The oversized scale is set before the tween starts, because the tween reads its starting
    // point through the getter: with the default 2.6 it runs from 2.6 down to 1.
    b->GetTransform().SetLocalScale(glm::vec3(stampFrom));
    Transform* t = &b->GetTransform();
    Tweens::To(
        *b, [t] { return t->LocalScale().x; }, [t](float s) { t->SetLocalScale(glm::vec3(s)); }, 1.0f, stampSeconds)
        .SetEase(Ease::OutBounce);
}

// Without a live camera or something it follows, nothing changes and hold_ stays as it was. With
// water at height 0, a body at -1.5 is held at 0 and one at 2 stays at 2.
void MissedBeat::HoldTheCamera() {
    VirtualCamera* cam = VirtualCamera::Live();
    SceneObject* followed = cam ? cam->Follow() : nullptr;
    if (!followed) return;
    // Where it went in: on the water's surface, not under it.
    glm::vec3 at = followed->GetTransform().Position();
    if (const Water* water = EngineWorld().FindSingle<Water>())
        at.y = std::max(at.y, water->GetTransform().Position().y);
    // The point goes with the level that holds what was followed.
    SceneObject& point = EngineWorld().CreateObject("Missed Hold", &followed->Root());
    point.GetTransform().SetPosition(at);
    hold_ = Handle<SceneObject>(&point);
    cam->SetFollow(&point);
    // A positioning stage of another kind keeps its own damping.
    if (auto* framing = dynamic_cast<FollowFraming*>(cam->GetBody())) framing->damping = holdGlide;
}

}  // namespace bb::game
