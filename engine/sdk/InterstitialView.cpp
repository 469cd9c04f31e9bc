/*
 * Builds a full-screen ad from UI objects and withholds its close button until a countdown ends.
 * Open creates the root object and has Build lay out the card and start the countdown. OnFrame
 * then runs it down until UpdateCountdown swaps the countdown label for the button. A click on the
 * button is passed to the network's Dismiss; nothing here destroys the view.
 */
#include "engine/sdk/InterstitialView.h"

#include <cmath>
#include <string>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace bb::sdk {

namespace {
// Registration is a side effect of initialising this constant; its value is never tested.
const bool registered = TypeBuilder<InterstitialView>("InterstitialView").Done();

// Above every canvas the game authors.
constexpr int32_t kOnTop = 1 << 20;

SceneObject& Panel(SceneObject& parent, const char* name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                   glm::vec4 color) {
    SceneObject& o = EngineWorld().CreateObject(name, &parent);
    auto& rect = o.AddComponent<UiRect>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = pos;
    rect.sizeDelta = size;
    o.AddComponent<UiImage>().color = color;
    return o;
}

// Sets no anchors, unlike Panel, so a label keeps UiRect's defaults and pos is relative to those.
SceneObject& Label(SceneObject& parent, const char* name, std::string text, float fontSize, glm::vec2 pos,
                   glm::vec2 size, glm::vec4 color) {
    SceneObject& o = EngineWorld().CreateObject(name, &parent);
    auto& rect = o.AddComponent<UiRect>();
    rect.anchoredPosition = pos;
    rect.sizeDelta = size;
    auto& label = o.AddComponent<TextLabel>();
    label.fontSize = fontSize;
    label.align = TextAlign::Center;
    label.color = color;
    label.SetText(std::move(text));
    return o;
}
}  // namespace

SceneObject& InterstitialView::Open(AdNetwork& network, float closeDelay) {
    (void)registered;
    SceneObject& root = EngineWorld().CreateObject("Interstitial Ad");
    root.SurviveLoads();
    root.AddComponent<Canvas>().sortOrder = kOnTop;
    auto& view = root.AddComponent<InterstitialView>();
    // Only the address is kept, so the network must outlive the view.
    view.network_ = &network;
    view.Build(closeDelay);
    return root;
}

void InterstitialView::Build(float closeDelay) {
    SceneObject& root = Object();
    // The backdrop catches every click, so nothing of the game below is pressed.
    SceneObject& backdrop = Panel(root, "Ad Backdrop", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.04f, 0.05f, 0.09f, 0.94f});
    backdrop.GetComponent<UiRect>()->Stretch();
    SceneObject& card = Panel(backdrop, "House Card", {0.5f, 0.5f}, {0, 0}, {880, 1360}, {0.98f, 0.78f, 0.16f, 1.0f});
    const glm::vec4 ink{0.09f, 0.07f, 0.12f, 1.0f};
    Label(card, "Ad Badge", "AD", 40, {-360, 620}, {120, 60}, ink);
    Label(card, "Ad Title", "BIGBUMP", 150, {0, 330}, {840, 200}, ink);
    Label(card, "Ad Line 1", "Bump the small ones.", 64, {0, 80}, {840, 90}, ink);
    Label(card, "Ad Line 2", "Dodge the big ones.", 64, {0, -20}, {840, 90}, ink);
    Label(card, "Ad Line 3", "Punch the boss!", 64, {0, -120}, {840, 90}, ink);
    SceneObject& cta = Panel(card, "Ad Play", {0.5f, 0.5f}, {0, -420}, {560, 160}, {0.15f, 0.65f, 0.3f, 1.0f});
    Label(cta, "Ad Play Label", "PLAY FREE", 80, {0, 0}, {560, 160}, {1, 1, 1, 1});
    countdown_ = Label(card, "Ad Countdown", "", 48, {300, 620}, {260, 70}, ink).GetHandle();

    SceneObject& close = Panel(card, "Close Ad", {0.5f, 0.5f}, {360, 620}, {130, 130}, {0.09f, 0.07f, 0.12f, 1.0f});
    close.AddComponent<UiButton>().onClick.AddListener(this, "Close", [this] {
        // offered_ is checked here as well as hiding the button, so a click triggered early
        // dismisses nothing.
        if (network_ && offered_) network_->Dismiss();
    });
    Label(close, "Close Ad Label", "X", 80, {0, 0}, {130, 130}, {1, 1, 1, 1});
    close.SetActive(false);
    closeButton_ = close.GetHandle();

    remaining_ = closeDelay;
    // Fills the label, created empty, before the first frame. A closeDelay of zero or less offers
    // the button right here.
    UpdateCountdown();
}

void InterstitialView::OnFrame() {
    if (offered_) return;
    // Unscaled time keeps the countdown independent of the game's time scale.
    remaining_ -= EngineClock().UnscaledDeltaTime();
    UpdateCountdown();
}

void InterstitialView::UpdateCountdown() {
    // Counted down in float frame times: allow for their rounding.
    if (remaining_ <= 1e-4f) {
        offered_ = true;
        if (SceneObject* c = countdown_.Get()) c->SetActive(false);
        if (SceneObject* b = closeButton_.Get()) b->SetActive(true);
        return;
    }
    // Rounding up means 2.3 seconds left reads "Close in 3" and 0.4 reads "Close in 1", so the
    // label never shows 0.
    if (SceneObject* c = countdown_.Get())
        c->GetComponent<TextLabel>()->SetText("Close in " + std::to_string(int(std::ceil(remaining_))));
}

}  // namespace bb::sdk
