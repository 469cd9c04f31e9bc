/*
 * Gathers counts that come close together into one pooled popup. Add renews the popup of the last
 * call or calls up a fresh one, then writes the running total on it; the popup, the total and the
 * time of the last call carry over between calls.
 */
#include "src/gameplay/effects/PopupTally.h"

#include <algorithm>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Clock.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/ui/WorldText.h"
#include "src/gameplay/effects/FloatUp.h"
#include "src/utilities/Spawnhold.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<PopupTally>("PopupTally")
                            .Field("pool", &PopupTally::pool)
                            .Field("prefix", &PopupTally::prefix)
                            .Field("mergeSeconds", &PopupTally::mergeSeconds)
                            .Field("growPerCount", &PopupTally::growPerCount)
                            .Field("maxSize", &PopupTally::maxSize)
                            .Op("Add", &PopupTally::Add)
                            .Done();
}  // namespace

void PopupTally::OnCreate() {
    (void)registered;
    if (pool.Missing()) pool = Object().GetComponent<Spawnhold>();
    if (pool.Missing())
        EngineLog().Error("PopupTally on '" + Object().Name() + "': no Spawnhold to call popups from; none show");
}

void PopupTally::Add(int32_t count) {
    const double now = EngineClock().Time();
    SceneObject* popup = live_.Get();
    // The window runs from the latest call, not the first: with 0.7 s, calls at 0, 0.6 and 1.2 s
    // share one popup as long as it stays active.
    const bool merge = popup && popup->ActiveSelf() && now - lastAt_ <= double(mergeSeconds);
    lastAt_ = now;
    if (merge) {
        total_ += count;
        // With the default growth a total of 3 gives 1 + 0.12 * 2 = 1.24; a total of 8 would give
        // 1.84 and is capped at 1.8.
        if (FloatUp* up = popup->GetComponent<FloatUp>())
            up->Renew(std::min(maxSize, 1.0f + growPerCount * float(total_ - 1)));
    } else {
        Spawnhold* from = pool.Get();
        if (!from) return;
        from->CallObject(1);
        // An empty result clears the handle, so the next call cannot merge into an older popup.
        live_ = from->LastCalled().empty() ? Handle<SceneObject>() : from->LastCalled().back();
        popup = live_.Get();
        total_ = count;
    }
    if (popup)
        if (WorldText* text = popup->GetComponent<WorldText>()) text->SetText(prefix + std::to_string(total_));
}

}  // namespace bb::game
