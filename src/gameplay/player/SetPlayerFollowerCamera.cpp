/*
 * Looks up the camera and the tagged target once, at creation, and links them, so both must exist
 * by then; a failed lookup is logged and not retried.
 */
#include "src/gameplay/player/SetPlayerFollowerCamera.h"

#include <string>

#include "engine/core/objects/FindRef.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Log.h"
#include "engine/render/VirtualCamera.h"
#include "src/shared/Tags.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<SetPlayerFollowerCamera>("SetPlayerFollowerCamera").Done();
}

void SetPlayerFollowerCamera::OnCreate() {
    (void)registered;
    VirtualCamera* cam = Object().GetComponent<VirtualCamera>();
    SceneObject* target = FindRef<SceneObject>(ByTag{tags::kCamFollower}).Get();
    if (!cam || !target) {
        // One message covers either missing part, and the object's name tells which camera needs
        // attention.
        EngineLog().Error("SetPlayerFollowerCamera on '" + Object().Name() +
                          "': needs a VirtualCamera on its object "
                          "and an object tagged \"" +
                          std::string(tags::kCamFollower) + "\"; the camera follows nothing");
        return;
    }
    cam->SetFollow(target);
}

}  // namespace bb::game
