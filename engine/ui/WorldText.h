#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/objects/Component.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiDrawList.h"

namespace bb {

class Font;
struct SpriteSet;

// A text label in the 3D world: drawn at its object's world position, facing
// the camera, with the font's height in world units. Hidden by what stands in
// front of it, like any other thing in the scene.
class WorldText : public Component {
public:
    float fontSize = 1.0f;  // world units, scaled by the object's world scale
    glm::vec4 color{1.0f};
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    std::shared_ptr<const SpriteSet> spriteSet;  // null: the default set
    std::shared_ptr<Font> font;                  // null: fontPath, else the default font
    // Content path of the label's font, read when it is first drawn; empty: the default.
    std::string fontPath;

    const std::string& Text() const { return text_; }
    void SetText(std::string text);

    // Appends the label's world quads (the UI system calls this each frame);
    // none, and no layout, while the list is not drawn.
    void Emit(UiDrawList& out);

private:
    friend struct WorldTextFields;
    std::string text_;
    std::string parsedText_;
    std::vector<TextRun> runs_;
    TextLayout cached_;
    bool cacheValid_ = false;
    TextAlign cachedAlign_ = TextAlign::Center;
    TextVAlign cachedVAlign_ = TextVAlign::Middle;
};

}  // namespace bb
