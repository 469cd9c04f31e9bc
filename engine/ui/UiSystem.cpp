#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Trace.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRoundedBox.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/WorldText.h"

namespace bb {

namespace {
uint64_t KeyOf(const SceneObject& o) {
    const SlotTable::Key k = o.SlotKey();
    return (uint64_t(k.generation) << 32) | k.index;
}

void TraceUi(const char* op, const SceneObject& o) { EngineTrace().Write("ui", {{"op", op}, {"object", o.Name()}}); }
}  // namespace

// Inline: a call returns the box in registers that the caller then reads back
// from memory as one piece, a stall per object.
inline UiSystem::PixelBox UiSystem::ToPixels(const Node& n, const UiArea& a) const {
    const glm::vec2 c0 = n.offset + n.scale * a.min, c1 = n.offset + n.scale * a.Max();
    // Canvas units are y up from the bottom; window pixels are y down from the top.
    const glm::vec2 p0(c0.x * canvasScale_, screenHeight_ - c0.y * canvasScale_);
    const glm::vec2 p1(c1.x * canvasScale_, screenHeight_ - c1.y * canvasScale_);
    return {glm::min(p0, p1), glm::max(p0, p1)};
}

void InstallUi(Context& ctx) { ctx.Install(SystemSlot::Ui, std::make_unique<UiSystem>()); }

void UiSystem::Step(const Clock& /*clock*/) {
    UiDrawList& out = EngineUiDrawList();
    out.Clear();
    LayOut(out);
    // A 3D label does nothing but draw.
    if (out.drawn)
        for (WorldText* t : EngineWorld().FindAll<WorldText>())
            if (t->ActiveAndEnabled()) t->Emit(out);
    HandlePointer();
    HandleTyping();
    HandleNavigation(out);
}

void UiSystem::LayOut(UiDrawList& out) {
    const glm::vec2 screen = ScreenSize();
    out.screenSize = glm::ivec2(screen);
    screenHeight_ = screen.y;
    hits_.clear();
    ++layouts_;
    visited_ = 0;

    // Canvases seen last frame are visited too, so that one switched off is reported hidden.
    std::vector<Handle<Canvas>>& all = roots_;
    all.assign(canvases_.begin(), canvases_.end());
    for (Canvas* c : EngineWorld().FindAll<Canvas>()) {
        // A canvas inside another is part of that one's tree, not a root of its own.
        const SceneObject* up = c->Object().Parent();
        while (up && !up->GetComponent<Canvas>()) up = up->Parent();
        if (!up && std::find(all.begin(), all.end(), Handle<Canvas>(c)) == all.end()) all.emplace_back(c);
    }
    std::erase_if(all, [](const Handle<Canvas>& h) { return h.Missing(); });
    // A stable sort in place: the list is short and nearly always in order already.
    for (size_t i = 1; i < all.size(); ++i)
        for (size_t j = i; j > 0 && all[j]->sortOrder < all[j - 1]->sortOrder; --j) std::swap(all[j], all[j - 1]);
    canvases_.clear();
    for (const Handle<Canvas>& h : all) {
        Canvas& c = *h.Get();
        canvasScale_ = c.ScaleFor(screen);
        // Read only when something draws: a headless run never opens a font file.
        canvasFont_ = out.drawn && !c.font.empty() ? Font::FromContent(c.font).get() : nullptr;
        Node root;
        // Canvas::SizeFor, without working the scale out twice.
        root.area = {glm::vec2(0.0f), screen / canvasScale_};
        SceneObject& o = c.Object();
        const bool visible = o.ActiveInHierarchy() && c.Enabled();
        if (visible) canvases_.push_back(h);
        NodeState* state = nullptr;
        const bool changed = NoteVisible(o, visible, state);
        if (changed) TraceUi(visible ? "shown" : "hidden", o);
        if (!visible) continue;
        root.box = ToPixels(root, root.area);
        state->boxed = layouts_;
        state->box = root.box;
        Gather(o, nullptr, nullptr);
        Draw(o, root, root.box, out);
        for (SceneObject* child : o.Children()) Visit(*child, root, changed, out);
    }
    ForgetUnseen();
}

bool UiSystem::NoteVisible(const SceneObject& o, bool visible, NodeState*& state) {
    const auto [it, added] = nodes_.try_emplace(KeyOf(o));
    NodeState& s = it->second;
    state = &s;
    // A second visit in one layout compares with the layout before, as the first did.
    if (added || s.seen != layouts_) {
        s.was = !added && s.seen + 1 == layouts_ && s.visible;
        s.seen = layouts_;
        ++visited_;
    }
    s.visible = visible;
    return s.was != visible;
}

// An object the layout did not visit starts as not shown at its next visit,
// with or without its entry, so the entries of objects gone for good can go.
void UiSystem::ForgetUnseen() {
    if (nodes_.size() <= 2 * visited_ + 64) return;
    std::erase_if(nodes_, [this](const auto& entry) { return entry.second.seen != layouts_; });
}

// The first rectangle and group of an object, as GetComponent finds them, and
// its graphics for Draw, in one walk of its components. The graphics are
// gathered before any is drawn, as drawing might add or remove components.
void UiSystem::Gather(const SceneObject& o, const UiRect** rect, const UiGroup** group) {
    graphics_.clear();
    for (const auto& owned : o.Components()) {
        Component& c = *owned;
        if (c.Destroying()) continue;
        const uint8_t role = RoleOf(c);
        if (rect && !*rect && (role & kRect)) *rect = static_cast<const UiRect*>(&c);
        if (group && !*group && (role & kGroup)) *group = static_cast<const UiGroup*>(&c);
        if (role & kGraphic) graphics_.push_back(static_cast<UiGraphic*>(&c));
    }
}

// A type id names one exact class, so what it is to the layout is asked once
// per class; a component without an id is asked every time.
uint8_t UiSystem::RoleOf(const Component& c) {
    const TypeId type = c.Type();
    if (type != 0 && type < roles_.size() && roles_[type] != 0) return roles_[type];
    uint8_t role = kKnown;
    if (dynamic_cast<const UiRect*>(&c)) role |= kRect;
    if (dynamic_cast<const UiGroup*>(&c)) role |= kGroup;
    if (dynamic_cast<const UiGraphic*>(&c)) role |= kGraphic;
    if (type != 0) {
        if (type >= roles_.size()) roles_.resize(size_t(type) + 1, 0);
        roles_[type] = role;
    }
    return role;
}

void UiSystem::Visit(SceneObject& o, const Node& parent, bool parentChanged, UiDrawList& out) {
    const bool visible = o.ActiveInHierarchy();
    NodeState* state = nullptr;
    const bool changed = NoteVisible(o, visible, state);
    if (changed && !parentChanged) TraceUi(visible ? "shown" : "hidden", o);
    if (!visible) return;

    Node n = parent;
    const UiRect* r = nullptr;
    const UiGroup* g = nullptr;
    Gather(o, &r, &g);
    if (r) {
        n.area = r->Layout(parent.area);
        const glm::vec2 s(o.GetTransform().LocalScale());
        const glm::vec2 pivotAt = n.area.min + n.area.size * r->pivot;
        // Scaling about the pivot: canvas = offset + scale * (P + s * (p - P)).
        n.offset = parent.offset + parent.scale * (pivotAt - s * pivotAt);
        n.scale = parent.scale * s;
    }
    // Without a rectangle the object draws in its parent's box.
    if (r) {
        n.box = ToPixels(n, n.area);
        state->boxed = layouts_;
        state->box = n.box;
    }
    if (g && g->Enabled()) {
        n.alpha *= g->Alpha();
        n.blocks = n.blocks && g->blocksClicks;
        n.interactable = n.interactable && g->interactable;
    }
    Draw(o, n, n.box, out);
    for (SceneObject* child : o.Children()) Visit(*child, n, changed || parentChanged, out);
}

void UiSystem::Draw(SceneObject& o, const Node& n, const PixelBox& box, UiDrawList& out) {
    UiPaint paint;
    paint.min = box.min;
    paint.max = box.max;
    paint.pixelsPerUnit = canvasScale_ * std::abs(n.scale.y);
    paint.alpha = n.alpha;
    paint.font = canvasFont_;
    bool target = false;
    for (UiGraphic* g : graphics_) {
        if (!g->Enabled()) continue;
        if (n.alpha > 0.0f) g->Emit(paint, out);
        target = target || g->raycastTarget;
    }
    // An invisible subtree takes no clicks, so a faded-out panel cannot swallow them.
    if (target && n.blocks && n.alpha > 0.0f)
        hits_.push_back({o.GetHandle(), box.min, box.max, n.interactable, paint.pixelsPerUnit});
}

const UiSystem::Hit* UiSystem::TopHit(glm::vec2 p) const {
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
        if (p.x >= it->min.x && p.x < it->max.x && p.y >= it->min.y && p.y < it->max.y && !it->object.Missing())
            return &*it;
    return nullptr;
}

SceneObject* UiSystem::HitTest(glm::vec2 pixel) const {
    const Hit* h = TopHit(pixel);
    return h ? h->object.Get() : nullptr;
}

bool UiSystem::PixelRect(const SceneObject& object, glm::vec2& min, glm::vec2& max) const {
    const auto it = nodes_.find(KeyOf(object));
    if (it == nodes_.end() || it->second.boxed != layouts_) return false;
    min = it->second.box.min;
    max = it->second.box.max;
    return true;
}

Component* UiSystem::HandlerAt(glm::vec2 pixel, bool* interactable) const {
    const Hit* h = TopHit(pixel);
    if (!h) return nullptr;
    // The click goes to the nearest button, slider or field at or above the element hit.
    for (SceneObject* o = h->object.Get(); o; o = o->Parent()) {
        if (auto* b = o->GetComponent<UiButton>(); b && b->ActiveAndEnabled()) {
            *interactable = h->interactable && b->interactable;
            return b;
        }
        if (auto* s = o->GetComponent<UiSlider>(); s && s->ActiveAndEnabled()) {
            *interactable = h->interactable && s->interactable;
            return s;
        }
        if (auto* f = o->GetComponent<InputField>(); f && f->ActiveAndEnabled()) {
            *interactable = h->interactable && f->interactable;
            return f;
        }
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

void UiSystem::HandlePointer() {
    const Input& in = EngineInput();
    const bool touching = in.Touching();
    const bool press = in.MouseButtonPressed(0) || (touching && !wasTouching_);
    const bool release = in.MouseButtonReleased(0) || (!touching && wasTouching_);
    const bool held = in.MouseButtonHeld(0) || touching;
    wasTouching_ = touching;
    const glm::vec2 p = in.PointerPosition();

    if (press) {
        bool interactable = false;
        Component* handler = HandlerAt(p, &interactable);
        if (!interactable) handler = nullptr;
        // A button that a tap brought on screen in this very frame (a start
        // tap showing the next screen) was not under the finger when it
        // went down: the tap must not press it too.
        if (auto* b = dynamic_cast<UiButton*>(handler); b && b->ShownThisFrame()) handler = nullptr;
        // A press anywhere but on the focused field ends its editing.
        if (Component* f = focused_.Get(); f && f != handler) static_cast<InputField*>(f)->EndEdit();
        if (focused_.Get() != handler) focused_.Reset();
        pressed_ = Handle<Component>(handler);
        if (auto* b = dynamic_cast<UiButton*>(handler)) b->held_ = true;
        if (auto* s = dynamic_cast<UiSlider*>(handler)) {
            TraceUi("pressed", s->Object());
            DragSlider(*s, p);
        } else if (auto* f = dynamic_cast<InputField*>(handler)) {
            f->Focus();
            focused_ = Handle<Component>(f);
        }
    } else if (held) {
        if (Component* c = pressed_.Get(); c && dynamic_cast<UiSlider*>(c)) DragSlider(*c, p);
    }
    if (release) {
        Component* c = pressed_.Get();
        pressed_.Reset();
        if (auto* b = dynamic_cast<UiButton*>(c)) {
            b->held_ = false;
            bool interactable = false;
            if (HandlerAt(p, &interactable) == b && interactable) b->Click();
        }
    }
}

void UiSystem::DragSlider(Component& c, glm::vec2 pixel) {
    auto& s = static_cast<UiSlider&>(c);
    glm::vec2 min, max;
    if (!PixelRect(s.Object(), min, max) || max.x <= min.x) return;
    s.SetNormalizedValue(std::clamp((pixel.x - min.x) / (max.x - min.x), 0.0f, 1.0f));
}

void UiSystem::HandleTyping() {
    auto* f = static_cast<InputField*>(focused_.Get());
    if (f && !f->Focused()) {
        focused_.Reset();
        f = nullptr;
    }
    if (f) {
        const Input& in = EngineInput();
        if (!typed_.empty()) f->Type(typed_);
        if (in.KeyPressed(Key::Backspace)) f->Backspace();
        if (in.KeyPressed(Key::Return) || in.KeyPressed(Key::Escape)) {
            focused_.Reset();
            f->EndEdit();
        }
    }
    typed_.clear();
}

void UiSystem::HandleNavigation(UiDrawList& out) {
    const Input& in = EngineInput();
    const bool up = in.KeyPressed(Key::Up), down = in.KeyPressed(Key::Down), press = in.KeyPressed(Key::Return);
    if (!navFocus_.Get() && !up && !down && !press) return;
    // The buttons a pointer could press now: on screen, not covered, interactable.
    struct Candidate {
        UiButton* button;
        glm::vec2 min, max, centre;
        float pixelsPerUnit;
    };
    std::vector<Candidate> buttons;
    for (const Hit& h : hits_) {
        SceneObject* o = h.object.Get();
        auto* b = o ? o->GetComponent<UiButton>() : nullptr;
        if (!b || !b->ActiveAndEnabled()) continue;
        const glm::vec2 centre = (h.min + h.max) * 0.5f;
        bool interactable = false;
        if (HandlerAt(centre, &interactable) == b && interactable)
            buttons.push_back({b, h.min, h.max, centre, h.pixelsPerUnit});
    }
    const auto current =
        std::find_if(buttons.begin(), buttons.end(), [&](const Candidate& c) { return c.button == navFocus_.Get(); });
    if (current == buttons.end()) navFocus_.Reset();
    if (buttons.empty() || focused_.Get()) return;  // an input field takes the keys
    if (up || down || (press && !navFocus_.Get())) {
        std::sort(buttons.begin(), buttons.end(), [](const Candidate& a, const Candidate& b) {
            return a.centre.y != b.centre.y ? a.centre.y < b.centre.y : a.centre.x < b.centre.x;
        });
        auto at = std::find_if(buttons.begin(), buttons.end(),
                               [&](const Candidate& c) { return c.button == navFocus_.Get(); });
        if (at == buttons.end()) {
            const glm::vec2 home{float(out.screenSize.x) * 0.5f, float(out.screenSize.y) * 0.75f};
            at = std::min_element(buttons.begin(), buttons.end(), [&](const Candidate& a, const Candidate& b) {
                const glm::vec2 da = a.centre - home, db = b.centre - home;
                return da.x * da.x + da.y * da.y < db.x * db.x + db.y * db.y;
            });
        } else if (down) {
            at = std::next(at) == buttons.end() ? buttons.begin() : std::next(at);
        } else if (up) {
            at = at == buttons.begin() ? std::prev(buttons.end()) : std::prev(at);
        }
        navFocus_ = Handle<Component>(at->button);
    } else if (press) {
        static_cast<UiButton*>(navFocus_.Get())->Click();
        return;
    }
    // The focus frame, drawn over the button.
    const auto it =
        std::find_if(buttons.begin(), buttons.end(), [&](const Candidate& c) { return c.button == navFocus_.Get(); });
    if (it == buttons.end() || !out.drawn) return;
    const float t = std::max(3.0f, std::round(float(out.screenSize.y) / 240.0f));
    const glm::vec4 white{1.0f, 1.0f, 1.0f, 0.95f};
    // Round the frame's corners as the button's own are, a frame's width out from them.
    const auto* box = it->button->Object().GetComponent<UiRoundedBox>();
    const float corner = box ? std::max(box->radius, 0.0f) * it->pixelsPerUnit : 0.0f;
    UiRoundedBox::EmitRing(out, it->min - glm::vec2(t), it->max + glm::vec2(t), corner + t, t, white);
}

bool UiSystem::WantsText() const {
    const auto* f = static_cast<const InputField*>(focused_.Get());
    return f && f->Focused();
}

}  // namespace bb
