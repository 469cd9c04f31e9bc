/*
 * Works the design camera tool as a user would, by clicking its buttons and typing into its
 * fields, and checks the camera, the lens, the visible panels and the clock. The fixture wires the
 * tool while its object is inactive, then activates it and runs one frame, in which the tool finds
 * the camera and fills its fields. From then on a finished edit changes the camera, and the menu
 * buttons change both the panels and the engine's time scale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiButton.h"
#include "src/utilities/DesignBuildManager.h"

namespace bb::game {
namespace {

// The tool wired to its buttons, panels and fields, beside a design camera
// at (1, 2, 3) turned (10, 20, 0) whose lens, on a child, has a 50° view.
class DesignTool : public ::testing::Test {
protected:
    void SetUp() override {
        World& w = EngineWorld();
        cam_ = &w.CreateObject("Design Cam");
        cam_->SetTag("Design_Camera");
        cam_->GetTransform().SetPosition({1, 2, 3});
        cam_->GetTransform().SetEulerAngles({10, 20, 0});
        lens_ = &w.CreateObject("Lens", cam_).AddComponent<Camera>();
        lens_->fieldOfView = 50.0f;
        SceneObject& o = w.CreateObject("Design Tool");
        // Inactive until everything is wired, so the tool cannot start with its buttons, panels
        // and fields still unset.
        o.SetActive(false);
        tool_ = &o.AddComponent<DesignBuildManager>();
        for (auto* b : {&tool_->openButton, &tool_->closeButton, &tool_->previewButton, &tool_->previewCloseButton})
            *b = &w.CreateObject("Button").AddComponent<UiButton>();
        for (auto* p : {&tool_->home, &tool_->menu, &tool_->previewMenu}) *p = &w.CreateObject("Panel");
        tool_->menu->SetActive(false);
        tool_->previewMenu->SetActive(false);
        for (auto* f :
             {&tool_->pos_x, &tool_->pos_y, &tool_->pos_z, &tool_->rot_x, &tool_->rot_y, &tool_->rot_z, &tool_->fov})
            *f = &w.CreateObject("Field").AddComponent<InputField>();
        o.SetActive(true);
        RunFrame(Ctx(), 1.0 / 60.0);  // the tool starts: its fields show the camera
    }
    // Ending the edit is the step the tool listens for, so a typed value is applied there.
    static void Type(InputField& f, const std::string& text) {
        f.Focus();
        f.SetText(text);
        f.EndEdit();
    }
    // Lists every panel that is showing, so two open at once would appear in the result. The space
    // after "home" and "menu" is part of the expected text.
    std::string Views() const {
        return std::string(tool_->home->ActiveSelf() ? "home " : "") + (tool_->menu->ActiveSelf() ? "menu " : "") +
               (tool_->previewMenu->ActiveSelf() ? "preview" : "");
    }
    SceneObject* cam_ = nullptr;
    Camera* lens_ = nullptr;
    DesignBuildManager* tool_ = nullptr;
};

TEST_F(DesignTool, FieldsStartWithTheCamerasPlacement) {
    // The fixture never sets this field; the tool has found the camera by itself.
    EXPECT_EQ(tool_->designCamera.Get(), cam_);
    EXPECT_EQ(tool_->pos_x->Text(), "1");
    EXPECT_EQ(tool_->pos_z->Text(), "3");
    // Angles are compared with a tolerance, since they may not come back exactly from the stored
    // rotation.
    EXPECT_NEAR(DesignBuildManager::Parse(tool_->rot_x->Text()), 10.0f, 1e-3f);
    EXPECT_NEAR(DesignBuildManager::Parse(tool_->rot_y->Text()), 20.0f, 1e-3f);
    EXPECT_EQ(tool_->fov->Text(), "50");
}

TEST_F(DesignTool, TypedValuesPlaceTheCameraAndALetterReadsAsZero) {
    // The letter reads as 0, so the height goes from 2 to 0 while the other two coordinates keep
    // their values.
    Type(*tool_->pos_y.Get(), "y");
    EXPECT_EQ(cam_->GetTransform().Position(), glm::vec3(1, 0, 3));
    Type(*tool_->pos_x.Get(), "-4.5");
    EXPECT_EQ(cam_->GetTransform().Position(), glm::vec3(-4.5f, 0, 3));
    Type(*tool_->rot_y.Get(), "90");
    const glm::vec3 e = cam_->GetTransform().EulerAngles();
    EXPECT_NEAR(e.x, 10.0f, 1e-3f);
    EXPECT_NEAR(e.y, 90.0f, 1e-3f);
    Type(*tool_->fov.Get(), "35");
    EXPECT_EQ(lens_->fieldOfView, 35.0f);
    Type(*tool_->fov.Get(), "wide");
    EXPECT_EQ(lens_->fieldOfView, 0.0f);
}

TEST_F(DesignTool, MenuFreezesTheGameAndCloseRestoresTheTimeScale) {
    // Set explicitly, so that the scale restored on closing is a known one.
    EngineClock().SetTimeScale(1.0f);
    tool_->openButton->Click();
    EXPECT_EQ(Views(), "menu ");
    EXPECT_EQ(EngineClock().TimeScale(), 0.0f);
    tool_->previewButton->Click();
    EXPECT_EQ(Views(), "preview");
    // Going to the preview and back keeps the game frozen; only closing the menu gives the time
    // scale back.
    EXPECT_EQ(EngineClock().TimeScale(), 0.0f);
    tool_->previewCloseButton->Click();
    EXPECT_EQ(Views(), "menu ");
    EXPECT_EQ(EngineClock().TimeScale(), 0.0f);
    tool_->closeButton->Click();
    EXPECT_EQ(Views(), "home ");
    EXPECT_EQ(EngineClock().TimeScale(), 1.0f);
    // Opening again before closing saves the frozen scale: the close that follows leaves it frozen.
    tool_->openButton->Click();
    tool_->openButton->Click();
    tool_->closeButton->Click();
    EXPECT_EQ(EngineClock().TimeScale(), 0.0f);
}

TEST_F(DesignTool, ControlsNoLongerCallAToolThatIsGone) {
    EngineWorld().Destroy(tool_->Object());
    // The controls are looked up while the tool still exists: its destruction is completed in the
    // frame below, after which it must not be touched.
    UiButton* open = tool_->openButton.Get();
    InputField* x = tool_->pos_x.Get();
    RunFrame(Ctx(), 1.0 / 60.0);
    EXPECT_EQ(open->onClick.RuntimeCount(), 0u);
    EXPECT_EQ(x->onEndEdit.RuntimeCount(), 0u);
    open->Click();
    Type(*x, "7");
    // Still 1, so the click froze nothing, and the typed 7 has not moved the camera.
    EXPECT_EQ(EngineClock().TimeScale(), 1.0f);
    EXPECT_EQ(cam_->GetTransform().Position(), glm::vec3(1, 2, 3));
}

// The whole text has to be a number: "1.5x" gives 0 and not 1.5. Spaces around it, a leading plus
// and an exponent are accepted, while infinity, not-a-number and a decimal comma give 0.
TEST(DesignToolParse, ReadsWholeFiniteNumbersOnly) {
    const std::vector<std::pair<std::string, float>> cases = {
        {"1.5", 1.5f},  {" -2 ", -2.0f}, {"+3", 3.0f},  {"1e2", 100.0f}, {"abc", 0.0f},
        {"1.5x", 0.0f}, {"", 0.0f},      {"inf", 0.0f}, {"nan", 0.0f},   {"1,5", 0.0f},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(DesignBuildManager::Parse(text), want) << "'" << text << "'";
}

}  // namespace
}  // namespace bb::game
