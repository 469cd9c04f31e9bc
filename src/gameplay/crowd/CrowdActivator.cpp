#include "src/gameplay/crowd/CrowdActivator.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "src/gameplay/crowd/BumpableNPC.h"
#include "src/gameplay/player/GameMechanicHandler.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<CrowdActivator>("CrowdActivator")
                            .Field("behind", &CrowdActivator::behind)
                            .Field("ahead", &CrowdActivator::ahead)
                            .Done();
}

void CrowdActivator::OnStart() {
    (void)registered;
    crowd_.clear();
    for (BumpableNPC* npc : EngineWorld().FindAll<BumpableNPC>())
        crowd_.push_back({npc->GetTransform().Position().z, npc, true});
    std::stable_sort(crowd_.begin(), crowd_.end(), [](const Entry& a, const Entry& b) { return a.z < b.z; });
    lo_ = 0;
    hi_ = crowd_.size();
    held_ = 0;
    primed_ = false;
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
    if (!primed_) {
        primed_ = true;
        return;
    }
    const GameMechanicHandler* gm = player_.Get();
    if (!gm || crowd_.empty()) return;
    const float z = gm->GetTransform().Position().z;
    const float from = z - behind, to = z + ahead;
    // The new window, found by binary search; only the ends that moved are walked.
    const auto byZ = [](const Entry& e, float v) { return e.z < v; };
    const size_t newLo = size_t(std::lower_bound(crowd_.begin(), crowd_.end(), from, byZ) - crowd_.begin());
    const size_t newHi = size_t(std::lower_bound(crowd_.begin(), crowd_.end(), to, byZ) - crowd_.begin());
    if (!(newLo == lo_ && newHi == hi_)) {
        // Leaving: [lo_, hi_) minus [newLo, newHi); entering: the reverse.
        for (size_t i = lo_; i < std::min(hi_, newLo); ++i) SetLive(crowd_[i], false);
        for (size_t i = std::max(lo_, newHi); i < hi_; ++i) SetLive(crowd_[i], false);
        for (size_t i = newLo; i < std::min(newHi, lo_); ++i) SetLive(crowd_[i], true);
        for (size_t i = std::max(newLo, hi_); i < newHi; ++i) SetLive(crowd_[i], true);
        lo_ = newLo;
        hi_ = newHi;
    }
}

}  // namespace bb::game
