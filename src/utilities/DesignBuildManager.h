#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb {
class InputField;
class UiButton;
}  // namespace bb

namespace bb::game {

// An on-screen tool for designers: the camera tagged "Design_Camera" is
// placed by typing its world position, rotation angles and field of view into
// text fields, with the game frozen while the menu is open, and a preview
// shows the view without the menu. Three views, switched only by its buttons:
// home (menu closed), menu (time scale 0) and preview (still frozen).
class DesignBuildManager : public Component {
public:
    Handle<UiButton> openButton, closeButton, previewButton, previewCloseButton;
    Handle<SceneObject> home, menu, previewMenu;  // panels
    Handle<InputField> pos_x, pos_y, pos_z, rot_x, rot_y, rot_z, fov;

    // Run time.
    Handle<SceneObject> designCamera;  // transform
    glm::vec3 designCamPos{0.0f};
    glm::vec3 designCamRot{0.0f};  // degrees
    float camFOV = 0.0f;
    float oldTimeScale = 1.0f;

    void OnCreate() override;
    void OnStart() override { InitializeCameraData(); }
    void OnDestroy() override;

    // A typed number in the device's format ("1.5", " -2 ", "1e3"); text that
    // does not read whole as a finite number gives 0.
    static float Parse(const std::string& text);
    // A number's default text form: the shortest that reads back the same.
    static std::string Format(float value);

private:
    void InitializeCameraData();
    void Open();
    void Close();
    void Preview();
    void ClosePreview();
    void SetPosition(int axis, const std::string& text);
    void SetRotation(int axis, const std::string& text);
    void SetFov(const std::string& text);
    Handle<InputField> Field(int which) const;
};

}  // namespace bb::game
