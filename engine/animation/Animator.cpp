#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/core/math/Prefetch.h"
#include "engine/core/math/QuatBatch.h"
#include "engine/core/math/QuatLane.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"

namespace bb {

namespace {
const std::string kNoState;

glm::quat Nlerp(const glm::quat& a, glm::quat b, float f) {
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(a * (1.0f - f) + b * f);
}

// Pose buffers shared by every evaluation: one joint each, as deltas from the rest pose.
struct Scratch {
    std::vector<glm::quat> pose, a, b;
    std::vector<glm::quat> local;  // the joints' new local rotations
    std::vector<glm::vec3> offset, offA, offB;
    // The blend buffers take their size from the pose when a fade or a weight needs them.
};
Scratch& Buffers() {
    static Scratch s;
    return s;
}

void SampleInto(const AnimationClip& clip, float seconds, std::vector<glm::quat>& rot, std::vector<glm::vec3>& off,
                AnimationClip::Blends blends = AnimationClip::Blends::Normalized) {
    clip.Sample(seconds, rot.data(), off.data(), blends);
}

const bool registered =
    TypeBuilder<Animator>("Animator").Field("controller", &Animator::controllerPath, FieldHint::Asset).Done();
}  // namespace

void Animator::OnCreate() { Ready(); }

bool Animator::Ready() {
    if (!controller_ && !controllerPath.empty()) {
        // A bad controller throws out of here like any other bad content.
        SetController(AnimatorController::Load(controllerPath));
    }
    return controller_ != nullptr;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Reset();
}

void Animator::Reset() {
    params_.clear();
    layers_.clear();
    live().bound = false;
    if (!controller_) return;
    params_.assign(controller_->parameterDefaults.begin(), controller_->parameterDefaults.end());
    for (const AnimatorLayer& l : controller_->layers) {
        LayerState s;
        s.weight = l.weight;
        Enter(s, l.defaultState, 0.0f);
        layers_.push_back(s);
    }
}

void Animator::Warn(const std::string& what) {
    auto& warned = live().warned;
    if (!warned) warned = std::make_unique<std::vector<std::string>>();
    for (const std::string& w : *warned)
        if (w == what) return;
    warned->push_back(what);
    EngineLog().Warning("animator on '" + Object().Name() + "' (" +
                        (controller_ ? controller_->name : "no controller") + "): " + what);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!Ready()) return Warn("cannot play \"" + std::string(stateName) + "\": no controller");
    if (layer < 0 || layer >= int(layers_.size())) return Warn("no layer " + std::to_string(layer));
    const AnimatorLayer& l = controller_->layers[size_t(layer)];
    const int s = l.FindState(stateName);
    if (s < 0) return Warn("no state \"" + std::string(stateName) + "\" in layer \"" + l.name + "\"");
    const int clip = l.states[size_t(s)].clip;
    const float length = clip >= 0 ? controller_->clips[size_t(clip)].length : 0.0f;
    Enter(layers_[size_t(layer)], s, std::max(0.0f, normalizedTime) * length);
}

void Animator::Enter(LayerState& layer, int state, float seconds) {
    layer.state = state;
    layer.time = seconds;
    layer.previous = -1;
    layer.fade = layer.fadeDuration = 0.0f;
}

void Animator::SetBool(std::string_view parameter, bool value) {
    if (!Ready()) return;
    const int p = controller_->FindParameter(parameter);
    if (p < 0) return Warn("no parameter \"" + std::string(parameter) + "\"");
    params_[size_t(p)] = value;
}

bool Animator::GetBool(std::string_view parameter) const {
    const int p = controller_ ? controller_->FindParameter(parameter) : -1;
    return p >= 0 && params_[size_t(p)] != 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!Ready()) return;
    if (layer < 0 || layer >= int(layers_.size())) return Warn("no layer " + std::to_string(layer));
    layers_[size_t(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < int(layers_.size()) ? layers_[size_t(layer)].weight : 0.0f;
}

const std::string& Animator::CurrentStateName(int layer) const {
    if (layer < 0 || layer >= int(layers_.size()) || layers_[size_t(layer)].state < 0) return kNoState;
    return controller_->layers[size_t(layer)].states[size_t(layers_[size_t(layer)].state)].name;
}

float Animator::NormalizedTime(int layer) const {
    if (layer < 0 || layer >= int(layers_.size())) return 0.0f;
    const LayerState& s = layers_[size_t(layer)];
    const int clip = s.state >= 0 ? controller_->layers[size_t(layer)].states[size_t(s.state)].clip : -1;
    return clip >= 0 ? s.time / controller_->clips[size_t(clip)].length : 0.0f;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < int(layers_.size()) && layers_[size_t(layer)].previous >= 0;
}

void Animator::Rebind(SceneObject* rig) {
    live().rig = rig ? rig->GetHandle() : Handle<SceneObject>();
    live().bound = false;
    if (!Ready()) return;  // bound at the first evaluation, once there is a controller
    const std::vector<Joint> before = live().joints;
    Bind();
    if (!live().evaluated || live().joints.empty()) return;
    // The joints that are new take the layers of the last evaluation; the others keep their pose.
    live().objects.resize(live().joints.size());
    for (size_t i = 0; i < live().joints.size(); ++i) {
        SceneObject* o = live().joints[i].object.Get();
        for (const Joint& old : before)
            if (old.object.Get() == o) o = nullptr;
        live().objects[i] = o;
    }
    std::swap(layers_, live().posed);
    WriteJoints();
    std::swap(layers_, live().posed);
    // Bind left the joints to be resolved afresh at the next evaluation.
}

void Animator::RestoreRest() {
    if (!controller_) return;
    for (const Joint& j : live().joints)
        if (SceneObject* o = j.object.Get()) o->GetTransform().SetNormalizedLocalRotation(j.rest);
    for (const uint32_t j : controller_->offsetJoints)
        if (j < live().joints.size())
            if (SceneObject* o = live().joints[j].object.Get())
                o->GetTransform().SetLocalPosition(live().joints[j].restPosition);
}

void Animator::Bind() {
    live().bound = true;
    // Each joint is the first object of its name below this one, in depth-first
    // order. A rig has a few dozen objects and joints: comparing names as the
    // walk meets them is cheaper than a map built for every character.
    const std::vector<std::string>& names = controller_->joints;
    std::vector<SceneObject*> found(names.size(), nullptr);
    size_t missing = names.size();
    SceneObject* rig = live().rig.Get();
    std::vector<SceneObject*> stack{rig ? rig : &Object()};
    while (!stack.empty() && missing > 0) {
        SceneObject* o = stack.back();
        stack.pop_back();
        const std::string& name = o->Name();
        for (size_t j = 0; j < names.size(); ++j)
            if (!found[j] && names[j] == name) {
                found[j] = o;
                --missing;
            }
        const auto& children = o->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    // No rig yet (a character far away, whose body comes later): nothing is kept for it.
    std::vector<Joint> joints(missing == names.size() ? 0 : names.size());
    for (size_t j = 0; j < joints.size(); ++j) {
        SceneObject* o = found[j];
        if (!o) continue;
        // A joint bound before keeps its rest pose: the current one is animated.
        bool kept = false;
        for (const Joint& old : live().joints)
            if (old.object.Get() == o) {
                joints[j] = old;
                kept = true;
            }
        if (kept) continue;
        joints[j].object = o->GetHandle();
        joints[j].rest = o->GetTransform().LocalRotation();
        joints[j].restPosition = o->GetTransform().LocalPosition();
    }
    live().joints = std::move(joints);
    live().objects.assign(live().joints.size(), nullptr);
    live().rests.clear();
    for (const Joint& j : live().joints) {
        live().rests.push_back(j.rest);
    }
    live().resolvedAt = ~uint64_t(0);
}

float Animator::ClipSeconds(int state, int layerIndex, float time, double& passes) const {
    const int clip = controller_->layers[size_t(layerIndex)].states[size_t(state)].clip;
    if (clip < 0) return 0.0f;
    return controller_->clips[size_t(clip)].ClipTime(time, passes);
}

void Animator::Transition(int layerIndex) {
    LayerState& s = layers_[size_t(layerIndex)];
    const AnimatorLayer& l = controller_->layers[size_t(layerIndex)];
    for (const AnimatorTransition& t : l.transitions) {
        if (t.to == s.state || (t.from >= 0 && t.from != s.state)) continue;
        bool holds = true;
        for (const TransitionCondition& c : t.conditions)
            holds = holds && bool(params_[size_t(c.parameter)]) == c.value;
        if (holds && t.exitTime >= 0) holds = NormalizedTime(layerIndex) >= t.exitTime;
        if (!holds) continue;
        const int from = s.state;
        const float fromTime = s.time;
        Enter(s, t.to, 0.0f);
        if (t.duration > 0 && from >= 0) {
            s.previous = from;
            s.previousTime = fromTime;
            s.fadeDuration = t.duration;
        }
        return;
    }
}

void Animator::Advance(int layerIndex, float dt, std::vector<PendingEvent>& events) {
    LayerState& s = layers_[size_t(layerIndex)];
    const AnimatorLayer& l = controller_->layers[size_t(layerIndex)];
    if (s.previous >= 0) {
        s.previousTime += dt * std::max(0.0f, l.states[size_t(s.previous)].speed);
        s.fade += dt;
        if (s.fade >= s.fadeDuration) s.previous = -1;
    }
    if (s.state < 0) return;
    const AnimatorState& st = l.states[size_t(s.state)];
    const float old = s.time;
    s.time += dt * std::max(0.0f, st.speed);
    if (st.clip < 0) return;
    const AnimationClip& clip = controller_->clips[size_t(st.clip)];
    if (clip.events.empty() || s.time <= old) return;
    // Each event fires for every pass whose normalised window [a, b) holds it.
    // A clip that does not loop keeps counting past its end, so an event at
    // 1 fires once, in the frame that passes the end.
    // A clip that loops many times in one frame (a short clip played fast, or
    // one frame of seconds) fires the events of its last kMaxEventPasses loops
    // only, so that a frame's work is bounded whatever the content says.
    const double a = double(old) / clip.length, b = double(s.time) / clip.length;
    const double lastPass = clip.loop ? std::floor(b) : 0.0;
    double firstPass = clip.loop ? std::floor(a) : 0.0;
    int passes = kMaxEventPasses;
    if (const double span = lastPass - firstPass; span < double(kMaxEventPasses))
        passes = int(span) + 1;
    else
        firstPass = lastPass - double(kMaxEventPasses - 1);
    for (int k = 0; k < passes; ++k)
        for (size_t i = 0; i < clip.events.size(); ++i) {
            const double at = firstPass + double(k) + clip.events[i].time;
            if (at >= a && at < b) events.push_back({st.clip, int(i)});
        }
}

bool Animator::Poses(int layerIndex) const {
    const LayerState& s = layers_[size_t(layerIndex)];
    return (layerIndex == 0 || s.weight > 0) && s.state >= 0;
}

void Animator::Pose(int layerIndex, bool last) {
    if (!Poses(layerIndex)) return;
    const LayerState& s = layers_[size_t(layerIndex)];
    const float w = layerIndex == 0 ? 1.0f : s.weight;
    const AnimatorLayer& l = controller_->layers[size_t(layerIndex)];
    Scratch& buf = Buffers();
    const size_t n = buf.pose.size();
    if (w >= 1 && s.previous < 0) {
        // Shown fully and not fading: the clip's keys simply replace what the
        // layers below posed. The last layer to pose leaves its blends
        // unnormalised: turning the rest by them is normalised anyway.
        if (const int clip = l.states[size_t(s.state)].clip; clip >= 0)
            SampleInto(controller_->clips[size_t(clip)], ClipSeconds(s.state, layerIndex, s.time, s.passes), buf.pose,
                       buf.offset, last ? AnimationClip::Blends::Unnormalized : AnimationClip::Blends::Normalized);
        return;
    }
    buf.b = buf.pose;
    buf.offB = buf.offset;
    if (const int clip = l.states[size_t(s.state)].clip; clip >= 0)
        SampleInto(controller_->clips[size_t(clip)], ClipSeconds(s.state, layerIndex, s.time, s.passes), buf.b,
                   buf.offB);
    if (s.previous >= 0) {
        buf.a = buf.pose;
        buf.offA = buf.offset;
        // The state fading out keeps no guess of its own: it is gone in a moment.
        double passes = -1;
        if (const int clip = l.states[size_t(s.previous)].clip; clip >= 0)
            SampleInto(controller_->clips[size_t(clip)], ClipSeconds(s.previous, layerIndex, s.previousTime, passes),
                       buf.a, buf.offA);
        float f = s.fade / s.fadeDuration;
        f = f * f * (3.0f - 2.0f * f);
        for (size_t j = 0; j < n; ++j) {
            buf.b[j] = Nlerp(buf.a[j], buf.b[j], f);
            buf.offB[j] = buf.offA[j] + (buf.offB[j] - buf.offA[j]) * f;
        }
    }
    if (w >= 1) {
        buf.pose.swap(buf.b);
        buf.offset.swap(buf.offB);
        return;
    }
    for (size_t j = 0; j < n; ++j) {
        buf.pose[j] = Nlerp(buf.pose[j], buf.b[j], w);
        buf.offset[j] += (buf.offB[j] - buf.offset[j]) * w;
    }
}

void Animator::WriteJoints() {
    Scratch& buf = Buffers();
    const size_t n = live().joints.size();
    if (n == 0) return;
    int top = -1, posing = 0;
    for (int i = 0; i < int(layers_.size()); ++i)
        if (Poses(i)) top = i, ++posing;
    const LayerState* alone = posing == 1 ? &layers_[size_t(top)] : nullptr;
    const int clip = alone ? controller_->layers[size_t(top)].states[size_t(alone->state)].clip : -1;
    const AnimationClip* shown = clip >= 0 ? &controller_->clips[size_t(clip)] : nullptr;
    // A clip that accounts for every joint, keyed or not (as a controller read from its file does).
    const bool whole = !shown || shown->keyedRotations.size() + shown->unkeyedJoints.size() == n;
    if (alone && alone->previous < 0 && (top == 0 || alone->weight >= 1) && whole) {
        // One layer shown fully and not fading (a crowd's usual frame): its
        // clip turns the rests straight into the joints' new rotations, and
        // the joints it does not key show their rests, times no pose.
        const glm::quat* rests = live().rests.data();
        buf.local.resize(n);
        buf.offset.resize(n);
        for (const uint32_t j : controller_->offsetJoints) buf.offset[j] = glm::vec3(0.0f);
        if (shown) {
            for (const uint32_t j : shown->unkeyedJoints) buf.local[j] = Turned(rests[j], glm::quat(1, 0, 0, 0));
            shown->TurnRests(ClipSeconds(alone->state, top, alone->time, alone->passes), rests, buf.local.data(),
                             buf.offset.data());
        } else {
            for (size_t j = 0; j < n; ++j) buf.local[j] = Turned(rests[j], glm::quat(1, 0, 0, 0));
        }
        NormalizeQuats(buf.local.data(), n);
    } else {
        buf.pose.assign(n, glm::quat(1, 0, 0, 0));
        buf.offset.assign(n, glm::vec3(0.0f));
        for (int i = 0; i < int(layers_.size()); ++i) Pose(i, i == top);
        // Normalised together, as SetLocalRotation would one by one.
        buf.local.assign(live().rests.begin(), live().rests.end());
        MultiplyNormalizeQuats(buf.local.data(), buf.pose.data(), n);
    }
    // Written in joint order, each joint's rotation before any position.
    const std::vector<Joint>& joints = live().joints;
    SceneObject* const* objects = live().objects.data();
    for (size_t j = 0; j < n; ++j)
        if (SceneObject* o = objects[j]) o->GetTransform().SetNormalizedLocalRotation(buf.local[j]);
    for (const uint32_t j : controller_->offsetJoints)
        if (SceneObject* o = objects[j]) o->GetTransform().SetLocalPosition(joints[j].restPosition + buf.offset[j]);
}

void Animator::PrefetchSelf() const { PrefetchBytes(this, sizeof(Animator)); }

namespace {
template <class T>
void PrefetchAll(const std::vector<T>& v) {
    PrefetchBytes(v.data(), v.size() * sizeof(T));
}
}  // namespace

void Animator::PrefetchTable() const {
    PrefetchAll(live().objects);
    PrefetchAll(live().rests);
}

void Animator::PrefetchJoints() const {
    for (SceneObject* o : live().objects)
        if (o) __builtin_prefetch(&o->GetTransform(), 1);
}

void Animator::Evaluate(float dt) {
    if (!Ready()) return;
    if (!live().bound) Bind();
    std::vector<PendingEvent> events;
    for (int i = 0; i < int(layers_.size()); ++i) {
        Transition(i);
        Advance(i, dt, events);
    }
    live().posed = layers_;
    live().evaluated = true;
    // The joints are found through their handles only after the world freed
    // something: a crowd's rigs are otherwise walked without the slot table.
    const uint64_t frees = Object().GetWorld().FreeCount();
    if (frees != live().resolvedAt) {
        live().resolvedAt = frees;
        live().resolvedCount = 0;
        const SlotTable& slots = EngineSlots();
        for (size_t i = 0; i < live().joints.size(); ++i)
            live().resolvedCount +=
                (live().objects[i] = static_cast<SceneObject*>(slots.Resolve(live().joints[i].object.Key()))) !=
                nullptr;
    }
    // A character without its body yet has nothing to pose (Rebind poses the body it gets).
    if (live().resolvedCount > 0) WriteJoints();
    if (events.empty()) return;
    // A receiver may play, swap the controller or destroy things: hold on to
    // what the events name until they have all fired.
    const std::shared_ptr<const AnimatorController> firing = controller_;
    std::vector<Component*> receivers;
    for (const auto& c : Object().Components()) receivers.push_back(c.get());
    for (const PendingEvent& e : events) {
        const ClipEvent& ev = firing->clips[size_t(e.clip)].events[size_t(e.index)];
        bool heard = false;
        for (Component* c : receivers) {
            const ComponentType* type = TypeRegistry::Get().Find(c->Type());
            if (!type || !type->FindOperation(ev.function) || Object().Destroying()) continue;
            heard = true;
            InvokeOperation(*c, ev.function, ev.arg);
        }
        // A rig built below its character's root: the nearest ancestor with a receiver hears it.
        for (SceneObject* up = Object().Parent(); up && !heard && !Object().Destroying(); up = up->Parent()) {
            std::vector<Component*> above;
            for (const auto& c : up->Components()) above.push_back(c.get());
            for (Component* c : above) {
                const ComponentType* type = TypeRegistry::Get().Find(c->Type());
                if (!type || !type->FindOperation(ev.function)) continue;
                heard = true;
                InvokeOperation(*c, ev.function, ev.arg);
            }
        }
        if (!heard)
            EngineLog().Warning("animation event \"" + ev.function + "\" of clip \"" +
                                firing->clips[size_t(e.clip)].name + "\" has no receiver on '" + Object().Name() + "'");
    }
}

}  // namespace bb
