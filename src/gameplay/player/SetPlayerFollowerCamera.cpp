/*
 * Makes the virtual camera on this component's own object follow the scene object that carries the
 * follower tag. Both are looked up once, in OnCreate, so the tagged object must be findable by
 * then; nothing looks again later.
 */
#include "src/gameplay/player/SetPlayerFollowerCamera.h"

#include <string>

#include "engine/core/FindRef.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/VirtualCamera.h"
#include "src/game/Tags.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<SetPlayerFollowerCamera>("SetPlayerFollowerCamera").Done();
}

void SetPlayerFollowerCamera::OnCreate() {
    (void)registered;
    VirtualCamera* cam = Object().GetComponent<VirtualCamera>();
    SceneObject* target = FindRef<SceneObject>(ByTag{tags::kCamFollower}).Get();
    // With either one missing, the error is logged and the camera's follow target is left as it
    // was.
    if (!cam || !target) {
        EngineLog().Error("SetPlayerFollowerCamera on '" + Object().Name() +
                          "': needs a VirtualCamera on its object "
                          "and an object tagged \"" +
                          std::string(tags::kCamFollower) + "\"; the camera follows nothing");
        return;
    }
    cam->SetFollow(target);
}

}  // namespace bb::game
