#pragma once
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"

namespace bb::test {

// One hidden window for the whole program (through the offscreen driver, no
// X server needed) and a fresh renderer per test.
class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (window_) return;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window_ = new Window();
        WindowDef def;
        def.hidden = true;
        def.vsync = false;
        std::string error;
        if (!window_->Open(def, error)) {
            openError_ = error;
            delete window_;
            window_ = nullptr;
        }
    }

    void SetUp() override {
        ASSERT_NE(window_, nullptr) << "offscreen GL window: " << openError_;
        renderer_ = std::make_unique<Renderer>(*window_);
        std::string error;
        ASSERT_TRUE(renderer_->Init(error)) << error;
        renderer_->Settings().fog = false;
        renderer_->Settings().blobShadows = false;
        renderer_->Settings().sky = false;
        renderer_->Settings().shadowMap = false;
    }
    void TearDown() override { renderer_.reset(); }

    // A camera at the origin looking along +z, with a black sky.
    Camera& MakeCamera(glm::vec3 at = glm::vec3(0.0f), glm::vec3 euler = glm::vec3(0.0f)) {
        SceneObject& o = EngineWorld().CreateObject("Camera");
        o.SetTag("MainCamera");
        o.GetTransform().SetLocalPosition(at);
        o.GetTransform().SetLocalEulerAngles(euler);
        Camera& cam = o.AddComponent<Camera>();
        cam.clearColor = {0, 0, 0, 1};
        return cam;
    }

    Screenshot Shoot() {
        renderer_->Draw();
        return Screenshot::Capture(*window_);
    }

    glm::vec2 ViewportSize() const {
        const PixelRect vp = window_->Viewport();
        return {float(vp.width), float(vp.height)};
    }

    static inline Window* window_ = nullptr;
    static inline std::string openError_;
    std::unique_ptr<Renderer> renderer_;
};

// Whether a pixel is clearly of one hue: that channel well above the other two.
inline bool Dominant(glm::u8vec4 p, int channel) {
    const int c = p[channel], a = p[(channel + 1) % 3], b = p[(channel + 2) % 3];
    return c > 60 && c > a + 40 && c > b + 40;
}

}  // namespace bb::test
