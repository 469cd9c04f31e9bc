#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace bb::test {

// Input whose next frame the test writes directly.
class ManualInput : public Input {
public:
    InputFrame next;

protected:
    void Poll(uint64_t, InputFrame& out) override { out = next; }
};

// A 540x960 window with one canvas laid out for the 1080x1920 reference
// (so one canvas unit is half a pixel), the UI installed, and helpers to
// build rectangles and drive the pointer.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto in = std::make_unique<ManualInput>();
        input = in.get();
        input->SetScreenSize(540, 960);
        Ctx().Install(SystemSlot::Input, std::move(in));
        InstallUi(Ctx());
        canvasObject = &EngineWorld().CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
    }

    // A rectangle with the given anchors (both at `anchor` unless max given), position and size.
    UiRect& Rect(const std::string& name, SceneObject* parent, glm::vec2 pos, glm::vec2 size,
                 glm::vec2 anchor = glm::vec2(0.5f), glm::vec2 pivot = glm::vec2(0.5f)) {
        SceneObject& o = EngineWorld().CreateObject(name, parent ? parent : canvasObject);
        UiRect& r = o.AddComponent<UiRect>();
        r.anchorMin = r.anchorMax = anchor;
        r.pivot = pivot;
        r.anchoredPosition = pos;
        r.sizeDelta = size;
        return r;
    }
    UiImage& Image(const std::string& name, SceneObject* parent, glm::vec2 pos, glm::vec2 size,
                   glm::vec4 color = glm::vec4(1.0f)) {
        UiImage& img = Rect(name, parent, pos, size).Object().AddComponent<UiImage>();
        img.color = color;
        return img;
    }

    void Frame() { RunFrame(Ctx(), 1.0 / 60.0); }
    void PointerAt(glm::vec2 p) { input->next.pointer = p; }
    void Press(glm::vec2 p) {
        PointerAt(p);
        input->next.buttons[0] = true;
        Frame();
    }
    void Release(glm::vec2 p) {
        PointerAt(p);
        input->next.buttons[0] = false;
        Frame();
    }
    void Click(glm::vec2 p) {
        Press(p);
        Release(p);
    }
    UiSystem& Ui() { return *Ctx().SystemAs<UiSystem>(SystemSlot::Ui); }

    // Starts writing the trace to a fresh file; TraceText reads back what was written.
    void StartTrace() {
        tracePath = ::testing::TempDir() + "ui_trace_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl";
        ASSERT_TRUE(EngineTrace().Open(tracePath));
    }
    std::string TraceText() {
        EngineTrace().Close();
        std::ifstream in(tracePath);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    ManualInput* input = nullptr;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    std::string tracePath;
};

}  // namespace bb::test
