#include "src/gameplay/crowd/CrowdActivator.h"

#include <algorithm>
#include <numeric>

#include "engine/animation/Animator.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/render/ViewVolume.h"
#include "engine/scene/SceneManager.h"
#include "src/gameplay/character/CharacterBody.h"
#include "src/gameplay/crowd/BumpableNPC.h"
#include "src/gameplay/player/GameMechanicHandler.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<CrowdActivator>("CrowdActivator")
                            .Field("reach", &CrowdActivator::reach)
                            .Field("behind", &CrowdActivator::behind)
                            .Field("ahead", &CrowdActivator::ahead)
                            .Done();
constexpr const char* kListener = "CrowdActivator";
// The camera is placed after the frame steps: the window uses the last
// frame's view, widened by more than a frame of the camera's travel.
constexpr float kCameraTravel = 1.0f;
}  // namespace

void CrowdActivator::OnCreate() {
    (void)registered;
    // A level comes after the game scene that holds this: its crowd is taken in as it loads.
    Sink<Scene&, LoadMode> loaded = SceneManager::SceneLoaded();
    loaded.Unsubscribe(this, kListener);
    loaded.Subscribe(this, kListener, [h = Handle<CrowdActivator>(this)](Scene&, LoadMode) {
        if (CrowdActivator* self = h.Get()) self->Gather();
    });
}

void CrowdActivator::OnDestroy() { SceneManager::SceneLoaded().Unsubscribe(this, kListener); }

void CrowdActivator::OnStart() {
    // A scene loaded since this was made has been taken in already.
    if (!gathered_) Gather();
}

void CrowdActivator::Gather() {
    gathered_ = true;
    // Whoever was held before wakes: the crowd is taken in afresh.
    for (Entry& e : crowd_) SetLive(e, true);
    crowd_.clear();
    for (BumpableNPC* npc : EngineWorld().FindAll<BumpableNPC>())
        if (!npc->Object().Destroying()) crowd_.push_back({npc->GetTransform().Position().z, npc, true});
    std::stable_sort(crowd_.begin(), crowd_.end(), [](const Entry& a, const Entry& b) { return a.z < b.z; });
    // A standing character's size is set when it is made; only knocked ones change, and those are never held.
    std::vector<float> size(crowd_.size());
    for (size_t i = 0; i < crowd_.size(); ++i) size[i] = crowd_[i].npc.Get()->npcSize();
    bySize_.resize(crowd_.size());
    std::iota(bySize_.begin(), bySize_.end(), size_t(0));
    std::stable_sort(bySize_.begin(), bySize_.end(), [&size](size_t a, size_t b) { return size[a] < size[b]; });
    sizes_.resize(bySize_.size());
    for (size_t k = 0; k < bySize_.size(); ++k) sizes_[k] = size[bySize_[k]];
    lo_ = 0;
    hi_ = crowd_.size();
    held_ = 0;
    primed_ = false;
    appliedSize_ = -1.0f;
    // Everyone runs the first frame, but only those near the player need a body for it.
    bodyLo_ = bodyHi_ = 0;
    if (const GameMechanicHandler* gm = player_.Get()) {
        // The camera still shows where it was before the load (the last
        // level's end, say) until it is placed after this frame's steps: the
        // first bodies come from the stretch about the player.
        const auto [lo, hi] = Window(gm->GetTransform().Position().z, false);
        MoveBodies(lo, hi);
    } else {
        MoveBodies(0, crowd_.size());
    }
}

std::pair<size_t, size_t> CrowdActivator::Window(float z, bool byCamera) const {
    float from = z - behind, to = z + ahead;
    const Input& input = EngineInput();
    const float aspect = input.ScreenHeight() > 0 ? float(input.ScreenWidth()) / float(input.ScreenHeight()) : 1.0f;
    if (const auto view = byCamera ? ViewVolume::OfMainCamera(aspect) : std::nullopt) {
        // A character stands at its root; it may show while any of it reaches into the view.
        const float largest = sizes_.empty() ? 1.0f : std::max(1.0f, sizes_.back());
        const float pad = reach * largest + kCameraTravel;
        const glm::vec2 seen = view->Extent(2);
        from = seen.x - pad;
        to = seen.y + pad;
    }
    // Found by binary search; only the ends that move are walked.
    const auto byZ = [](const Entry& e, float v) { return e.z < v; };
    return {size_t(std::lower_bound(crowd_.begin(), crowd_.end(), from, byZ) - crowd_.begin()),
            size_t(std::lower_bound(crowd_.begin(), crowd_.end(), to, byZ) - crowd_.begin())};
}

// Builds the deferred bodies of the characters entering [lo, hi) and takes
// them from the held characters leaving it. Knocked and killed characters are
// never held, so they keep theirs.
bool CrowdActivator::HandOnSpare(BumpableNPC& npc, CharacterBody& body) {
    while (!spares_.empty()) {
        const Spare spare = spares_.back();
        spares_.pop_back();
        SceneObject* given = spare.body.Get();
        if (!given || given->Destroying()) continue;
        if (spare.ragdollLayer != body.ragdollLayer) {
            // A ragdoll of another layer would fall through what this character's lands on.
            Object().GetWorld().Destroy(*given);
            continue;
        }
        // The signs go on with the body to a character made from the same templates; otherwise they are made anew.
        const BumpableNPC* from = spare.from.Get();
        if (from && from->dangerTemplate == npc.dangerTemplate && from->inviteTemplate == npc.inviteTemplate)
            npc.GiveMarkers({spare.danger, spare.invite});
        else
            BumpableNPC::DestroyMarkers({spare.danger, spare.invite});
        if (body.Body(given)) return true;
        const BumpableNPC::Markers back = npc.TakeMarkers();
        spares_.push_back({spare.body, back.danger, back.invite, spare.from, spare.ragdollLayer});
        return false;
    }
    return false;
}

void CrowdActivator::KeepSpare(BumpableNPC& npc, CharacterBody& body) {
    if (spares_.size() >= kSpareBodies) return void(body.ReleaseBody());
    if (!spareHolder_.Get()) {
        SceneObject& holder = Object().GetWorld().CreateObject("Spare Bodies", &Object());
        holder.SetActive(false);
        spareHolder_ = holder.GetHandle();
    }
    const BumpableNPC::Markers markers = npc.TakeMarkers();
    if (SceneObject* b = body.ReleaseBody(spareHolder_.Get()))
        spares_.push_back({b, markers.danger, markers.invite, &npc, body.ragdollLayer});
}

void CrowdActivator::MoveBodies(size_t lo, size_t hi) {
    const auto build = [this](size_t i) {
        BumpableNPC* npc = crowd_[i].npc.Get();
        auto* body = npc ? npc->Object().GetComponent<CharacterBody>() : nullptr;
        if (body && !body->HasBody() && !HandOnSpare(*npc, *body)) body->Body();
    };
    const auto release = [this](size_t i) {
        if (crowd_[i].live) return;
        BumpableNPC* npc = crowd_[i].npc.Get();
        auto* body = npc ? npc->Object().GetComponent<CharacterBody>() : nullptr;
        if (body && body->HasBody()) KeepSpare(*npc, *body);
    };
    for (size_t i = bodyLo_; i < std::min(bodyHi_, lo); ++i) release(i);
    for (size_t i = std::max(bodyLo_, hi); i < bodyHi_; ++i) release(i);
    for (size_t i = lo; i < std::min(hi, bodyLo_); ++i) build(i);
    for (size_t i = std::max(lo, bodyHi_); i < hi; ++i) build(i);
    bodyLo_ = lo;
    bodyHi_ = hi;
}

void CrowdActivator::SetLive(Entry& e, bool live) {
    if (e.live == live) return;
    BumpableNPC* npc = e.npc.Get();
    // Knocked and killed characters run their own course and are never held.
    if (!npc || (!live && (npc->hitAlready() || npc->dead()))) return;
    e.live = live;
    held_ += live ? size_t(-1) : 1;
    npc->SetEnabled(live);
    if (!npc->hitAlready() && !npc->dead())
        if (Animator* a = npc->npcAnimator.Get()) a->SetEnabled(live);
}

void CrowdActivator::OnFrame() {
    // The first frame lets every character apply its mood once.
    const GameMechanicHandler* gm = player_.Get();
    if (!primed_) {
        primed_ = true;
        if (gm) appliedSize_ = gm->playerCurrentSize();
        return;
    }
    if (!gm || crowd_.empty()) return;
    // The window first: a character held from this frame on shows this frame's size too.
    MoveWindow(gm->GetTransform().Position().z);
    FollowPlayerSize(gm->playerCurrentSize());
}

// A character's mood turns where the player's size crosses its own: happy
// while not larger than the player. Live characters see to it themselves.
void CrowdActivator::FollowPlayerSize(float size) {
    if (size == appliedSize_) return;
    const float from = std::min(size, appliedSize_), to = std::max(size, appliedSize_);
    appliedSize_ = size;
    const size_t first = size_t(std::upper_bound(sizes_.begin(), sizes_.end(), from) - sizes_.begin());
    const size_t last = size_t(std::upper_bound(sizes_.begin(), sizes_.end(), to) - sizes_.begin());
    for (size_t k = first; k < last; ++k) {
        const Entry& e = crowd_[bySize_[k]];
        if (e.live) continue;
        if (BumpableNPC* npc = e.npc.Get()) npc->HandleDangerMarker();
    }
}

void CrowdActivator::MoveWindow(float z) {
    const auto [newLo, newHi] = Window(z, true);
    if (newLo == lo_ && newHi == hi_ && newLo == bodyLo_ && newHi == bodyHi_) return;
    // Leaving: [lo_, hi_) minus [newLo, newHi); entering: the reverse.
    for (size_t i = lo_; i < std::min(hi_, newLo); ++i) SetLive(crowd_[i], false);
    for (size_t i = std::max(lo_, newHi); i < hi_; ++i) SetLive(crowd_[i], false);
    for (size_t i = newLo; i < std::min(newHi, lo_); ++i) SetLive(crowd_[i], true);
    for (size_t i = std::max(newLo, hi_); i < newHi; ++i) SetLive(crowd_[i], true);
    lo_ = newLo;
    hi_ = newHi;
    // After the live window: a character held from now on gives its body back.
    MoveBodies(newLo, newHi);
}

}  // namespace bb::game
