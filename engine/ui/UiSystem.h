#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/objects/Handle.h"
#include "engine/core/runtime/Systems.h"
#include "engine/ui/UiRect.h"

namespace bb {

class Canvas;
class Component;
class Font;
class Context;
class InputField;
class SceneObject;
class UiGraphic;
class UiGroup;
struct UiDrawList;

// The UI of the frame, run in the UI slot after the game's own steps: lays
// every canvas out for the window size, fills the draw list (EngineUiDrawList),
// reports what was shown and hidden, and turns the pointer into clicks on the
// topmost visible, active element under it.
//
// Trace kind "ui": {"op":"shown"|"hidden","object":name} when a UI object
// appears or disappears (only the topmost object of a subtree that changed),
// and {"op":"pressed","object":name} when a button is clicked, a slider
// pressed or an input field focused.
class UiSystem : public FrameSystem {
public:
    void Step(const Clock& clock) override;

    // Text typed on the keyboard since the last frame (the window's text
    // events), for the focused input field.
    void TypeText(std::string_view utf8) { typed_ += utf8; }
    // Whether an input field has the focus (the window may show an on-screen keyboard).
    bool WantsText() const;

    // The topmost click target at a window pixel, as laid out in the last frame, or null.
    SceneObject* HitTest(glm::vec2 pixel) const;
    // An object's rectangle in window pixels from the last frame (false when it was not laid out).
    bool PixelRect(const SceneObject& object, glm::vec2& min, glm::vec2& max) const;

private:
    struct PixelBox {
        glm::vec2 min, max;
    };
    // The frame of reference of a node: its area in its own units, how those
    // map to canvas units (offset + scale * p), and what groups above it say.
    struct Node {
        UiArea area;
        PixelBox box{};  // the area in window pixels
        glm::vec2 offset{0.0f};
        glm::vec2 scale{1.0f};
        float alpha = 1.0f;
        bool blocks = true;
        bool interactable = true;
    };
    struct Hit {
        Handle<SceneObject> object;
        glm::vec2 min, max;
        bool interactable;
        float pixelsPerUnit;  // window pixels per canvas unit where it was drawn
    };
    // What the layouts found of one object. Kept from frame to frame (an
    // entry is only rewritten), so a steady UI allocates nothing to lay out.
    struct NodeState {
        uint64_t seen = 0;     // the layout that last visited the object
        uint64_t boxed = 0;    // the layout that last gave it a rectangle
        bool visible = false;  // as that visit found it
        bool was = false;      // as the layout before it found it (false when it did not visit)
        PixelBox box{};
    };

    void LayOut(UiDrawList& out);
    void Visit(SceneObject& o, const Node& parent, bool parentChanged, UiDrawList& out);
    void Gather(const SceneObject& o, const UiRect** rect, const UiGroup** group);
    uint8_t RoleOf(const Component& c);
    // Draws the graphics Gather found on the object.
    void Draw(SceneObject& o, const Node& n, const PixelBox& box, UiDrawList& out);
    bool NoteVisible(const SceneObject& o, bool visible, NodeState*& state);
    void ForgetUnseen();
    PixelBox ToPixels(const Node& n, const UiArea& a) const;
    const Hit* TopHit(glm::vec2 pixel) const;
    Component* HandlerAt(glm::vec2 pixel, bool* interactable) const;
    void HandlePointer();
    void HandleTyping();
    // Buttons without a pointer (a gamepad's d-pad, the keyboard): Up and Down
    // move a focus among the buttons on screen, top to bottom; Return presses
    // the focused one (the first press with none focuses the one nearest the
    // lower middle of the screen, where a screen's main button sits). The focus
    // is framed in the draw list, with round corners where the button has them.
    void HandleNavigation(UiDrawList& out);
    void DragSlider(Component& slider, glm::vec2 pixel);

    float canvasScale_ = 1.0f;
    Font* canvasFont_ = nullptr;  // the font of the canvas being laid out (the font cache keeps it)
    float screenHeight_ = 0.0f;
    std::vector<Handle<Canvas>> canvases_;
    std::vector<Handle<Canvas>> roots_;  // the canvases to lay out, kept to spare an allocation a frame
    std::vector<Hit> hits_;
    // By object (slot key and generation); entries of objects the last layout
    // did not visit are dropped once they outnumber the rest.
    std::unordered_map<uint64_t, NodeState> nodes_;
    uint64_t layouts_ = 0;              // layouts so far; the current one's number
    size_t visited_ = 0;                // objects the current layout visited
    std::vector<UiGraphic*> graphics_;  // the graphics of the object being drawn
    // By component type id: what the type is to the layout (0 while not asked yet).
    enum : uint8_t { kKnown = 1, kRect = 2, kGroup = 4, kGraphic = 8 };
    std::vector<uint8_t> roles_;
    Handle<Component> pressed_;
    Handle<Component> focused_;
    Handle<Component> navFocus_;  // the button Return presses
    bool wasTouching_ = false;
    std::string typed_;
};

// Installs the UI system into the UI slot of the frame.
void InstallUi(Context& ctx);

}  // namespace bb
