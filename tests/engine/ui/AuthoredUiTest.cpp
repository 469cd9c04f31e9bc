/*
 * Compiles a small JSON document into a blueprint, instantiates it and runs a frame, then checks
 * the live components against the authored fields. A simulated click on the authored button closes
 * the loop: it has to travel through the call list in the content and change the slider on another
 * object.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "engine/scene/Blueprint.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"

namespace bb::test {

using AuthoredUi = UiFixture;

// A screen written as content: authored values arrive with the UI's own
// rules applied (the slider's value clamped), and a button's authored click
// calls run through the scene's event lists.
TEST_F(AuthoredUi, FieldsAndClickCallsComeFromContent) {
    using json = nlohmann::json;
    // Numbers link the parts: parent and target hold object ids, while fillRect holds 30, the id
    // given to the UiRect component of Fill.
    const json doc = {
        {"objects",
         {{{"id", 1}, {"name", "Screen"}, {"components", {{{"type", "Canvas"}, {"fields", {{"sortOrder", 1}}}}}}},
          {{"id", 2},
           {"name", "Bar"},
           {"parent", 1},
           {"components",
            {{{"type", "UiRect"}, {"fields", {{"anchoredPosition", {0, -300}}, {"sizeDelta", {800, 40}}}}},
             {{"type", "UiSlider"}, {"fields", {{"minValue", 0}, {"maxValue", 2}, {"value", 9}, {"fillRect", 30}}}}}}},
          {{"id", 3},
           {"name", "Fill"},
           {"parent", 2},
           {"components",
            {{{"type", "UiRect"}, {"id", 30}, {"fields", {{"anchorMin", {0, 0}}, {"sizeDelta", {0, 0}}}}}}}},
          {{"id", 4},
           {"name", "Continue"},
           {"parent", 1},
           {"components",
            {{{"type", "UiRect"}, {"fields", {{"sizeDelta", {300, 120}}}}},
             {{"type", "UiImage"}, {"fields", {{"color", {0, 0.5, 1, 1}}}}},
             {{"type", "UiButton"},
              {"fields",
               {{"onClick", {{{"target", 2}, {"component", "UiSlider"}, {"op", "SetValue"}, {"arg", 0.5}}}}}}},
             {{"type", "TextLabel"},
              {"fields", {{"text", "<sprite=0> 17"}, {"fontSize", 48}, {"align", "Center"}}}}}}}}}};
    std::vector<std::string> templates;
    const Blueprint bp = Blueprint::Compile(doc, "test screen", templates);
    SceneObject& screen = bp.Instantiate();
    Frame();

    UiSlider& slider = *screen.FindChild("Bar")->GetComponent<UiSlider>();
    EXPECT_FLOAT_EQ(slider.Value(), 2.0f) << "authored past the maximum";
    // The fill follows the clamped value: (2 - 0) / (2 - 0) = 1, the full width.
    EXPECT_FLOAT_EQ(screen.FindChild("Bar/Fill")->GetComponent<UiRect>()->anchorMax.x, 1.0f);
    TextLabel& label = *screen.FindChild("Continue")->GetComponent<TextLabel>();
    // One run for the sprite tag and one for the text after it.
    EXPECT_EQ(label.Runs().size(), 2u);
    EXPECT_EQ(label.align, TextAlign::Center);

    // Continue has no authored position and so sits at the canvas centre, while Bar lies 300 units
    // lower.
    Click({270, 480});
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
}

}  // namespace bb::test
