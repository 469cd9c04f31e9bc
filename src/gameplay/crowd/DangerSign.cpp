#include "src/gameplay/crowd/DangerSign.h"

#include <algorithm>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<DangerSign>("DangerSign")
                            .Field("ahead", &DangerSign::ahead)
                            .Field("behind", &DangerSign::behind)
                            .Field("hudBand", &DangerSign::hudBand)
                            .Field("fadeSeconds", &DangerSign::fadeSeconds)
                            .Field("lowest", &DangerSign::lowest)
                            .Done();

// Eases the grow: quick at first, settling at full size.
float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
}  // namespace

void DangerSign::OnCreate() {
    (void)registered;
    place_ = GetTransform().LocalPosition();
}

void DangerSign::OnEnable() {
    parts_.clear();
    for (MeshRenderer* m : Object().ComponentsInTree<MeshRenderer>()) parts_.emplace_back(m);
    // Switched on, it starts hidden and fades in from there when it should show.
    shown_ = 0;
    Apply();
}

bool DangerSign::Place() {
    const SceneObject* player = player_.Get();
    if (!player) return true;  // no runner to be ahead of: it shows as a plain marker
    Transform& t = GetTransform();
    const float lead = t.Position().z - player->GetTransform().Position().z;
    if (lead < -behind || lead > ahead) return false;
    const Camera* cam = camera_.Get();
    const Input& input = EngineInput();
    if (!cam || input.ScreenHeight() <= 0 || input.ScreenWidth() <= 0) return true;
    // Screen y grows downwards.
    const glm::vec2 screen(float(input.ScreenWidth()), float(input.ScreenHeight()));
    const SceneObject* owner = Object().Parent();
    // Sliding down, it comes out in front of the body (the character faces the camera) so that the
    // body does not hide it.
    const auto local = [&](float height) {
        const float slid = place_.y > lowest ? (place_.y - height) / (place_.y - lowest) : 0.0f;
        return glm::vec3(place_.x, height, place_.z + front * slid);
    };
    // Where its top corner lands on the screen.
    const auto at = [&](float height) {
        const glm::vec3 corner = local(height) + glm::vec3(0, radius, 0);
        const glm::vec3 world = owner ? owner->GetTransform().TransformPoint(corner) : corner;
        return cam->WorldToScreen(world, screen);
    };
    const float band = hudBand * screen.y;
    const glm::vec3 top = at(place_.y);
    if (top.z <= 0) return false;
    float height = place_.y;
    if (top.y < band) {
        const glm::vec3 low = at(lowest);
        if (low.y < band || low.y <= top.y) return false;
        height = place_.y + (lowest - place_.y) * (band - top.y) / (low.y - top.y);
    }
    t.SetLocalPosition(local(height));
    return true;
}

void DangerSign::OnAfterFrame() {
    const float target = Place() ? 1.0f : 0.0f;
    if (shown_ == target) return;
    const float step = fadeSeconds > 0 ? EngineClock().DeltaTime() / fadeSeconds : 1.0f;
    shown_ = target > shown_ ? std::min(target, shown_ + step) : std::max(target, shown_ - step);
    Apply();
}

void DangerSign::Apply() {
    // Hidden parts are switched off, so a sign nobody sees costs no drawing.
    for (const Handle<MeshRenderer>& h : parts_)
        if (MeshRenderer* m = h.Get()) {
            glm::vec4 c = m->GetColor();
            c.a = shown_;
            m->SetColor(c);
            m->SetEnabled(shown_ > 0);
        }
    GetTransform().SetLocalScale(glm::vec3(0.5f + 0.5f * EaseOut(shown_)));
}

}  // namespace bb::game
