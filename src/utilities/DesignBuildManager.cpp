/*
 * Runs a panel for placing a tagged camera by typing its position, rotation and field of view.
 * OnCreate wires the buttons and the seven fields, and InitializeCameraData finds the camera and
 * fills the fields from it. After that each finished edit is parsed, stored and applied to the
 * camera. Opening the panel stops game time and closing it restores the former speed, while
 * previewing only swaps one menu for the other.
 */
#include "src/utilities/DesignBuildManager.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiButton.h"

namespace bb::game {

namespace {
// Runs during static initialisation. The strings are the names by which the members are
// registered, so they have to change together with any data that uses them.
const bool registered = TypeBuilder<DesignBuildManager>("DesignBuildManager")
                            .Field("openButton", &DesignBuildManager::openButton)
                            .Field("closeButton", &DesignBuildManager::closeButton)
                            .Field("previewButton", &DesignBuildManager::previewButton)
                            .Field("previewCloseButton", &DesignBuildManager::previewCloseButton)
                            .Field("home", &DesignBuildManager::home)
                            .Field("menu", &DesignBuildManager::menu)
                            .Field("previewMenu", &DesignBuildManager::previewMenu)
                            .Field("pos_x", &DesignBuildManager::pos_x)
                            .Field("pos_y", &DesignBuildManager::pos_y)
                            .Field("pos_z", &DesignBuildManager::pos_z)
                            .Field("rot_x", &DesignBuildManager::rot_x)
                            .Field("rot_y", &DesignBuildManager::rot_y)
                            .Field("rot_z", &DesignBuildManager::rot_z)
                            .Field("fov", &DesignBuildManager::fov)
                            .Done();

// The tag of the camera the tool places.
constexpr const char* kDesignCameraTag = "Design_Camera";

void Show(const Handle<SceneObject>& panel, bool shown) {
    if (SceneObject* o = panel.Get()) o->SetActive(shown);
}

// The owner and the name together identify the listener, and OnDestroy removes it by the same
// pair. A missing button is skipped, so each control is optional.
void OnClick(const Handle<UiButton>& button, const void* who, const char* what, std::function<void()> call) {
    if (UiButton* b = button.Get()) b->onClick.AddListener(who, what, std::move(call));
}
}  // namespace

// Turns typed text into a finite number, with 0 for whatever cannot be read: " +1.5 " gives 1.5,
// while an empty field gives 0.
float DesignBuildManager::Parse(const std::string& text) {
    size_t from = 0, to = text.size();
    while (from < to && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1]))) --to;
    // from_chars accepts a leading minus but not a plus, so the plus is stepped over here.
    if (from < to && text[from] == '+') ++from;
    float v = 0.0f;
    const char* end = text.data() + to;
    const auto r = std::from_chars(text.data() + from, end, v);
    // Half-read text ("1.5cm") and words that read as numbers ("inf") are not numbers here.
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) return 0.0f;
    return v;
}

// to_chars writes the shortest text that reads back as the same float, so 0.1 shows as "0.1" and
// passes through Parse unchanged.
std::string DesignBuildManager::Format(float value) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    // No terminating zero is written, so the string's end comes from the returned pointer.
    return std::string(buf, r.ptr);
}

// The order is a contract with the loops below: 0 to 2 are position, 3 to 5 rotation and 6 the
// field of view. There is no range check, so the index must be 0 to 6.
Handle<InputField> DesignBuildManager::Field(int which) const {
    const Handle<InputField> fields[7] = {pos_x, pos_y, pos_z, rot_x, rot_y, rot_z, fov};
    return fields[which];
}

void DesignBuildManager::OnCreate() {
    (void)registered;
    OnClick(openButton, this, "Open", [this] { Open(); });
    OnClick(closeButton, this, "Close", [this] { Close(); });
    OnClick(previewButton, this, "Preview", [this] { Preview(); });
    OnClick(previewCloseButton, this, "ClosePreview", [this] { ClosePreview(); });
    for (int i = 0; i < 7; ++i) {
        InputField* f = Field(i).Get();
        if (!f) continue;
        // The index is captured by value, because each listener outlives the loop. Rotation
        // subtracts 3 to get its axis, so field 4 sets axis 1.
        if (i < 3)
            f->onEndEdit.AddListener(this, "SetPosition", [this, i](std::string t) { SetPosition(i, t); });
        else if (i < 6)
            f->onEndEdit.AddListener(this, "SetRotation", [this, i](std::string t) { SetRotation(i - 3, t); });
        else
            f->onEndEdit.AddListener(this, "SetFov", [this](std::string t) { SetFov(t); });
    }
}

void DesignBuildManager::OnDestroy() {
    if (UiButton* b = openButton.Get()) b->onClick.RemoveAllListeners();
    // The other controls may outlive the tool; their calls into it must go with it.
    for (const Handle<UiButton>* h : {&closeButton, &previewButton, &previewCloseButton})
        if (UiButton* b = h->Get())
            for (const char* op : {"Close", "Preview", "ClosePreview"}) b->onClick.RemoveListener(this, op);
    for (int i = 0; i < 7; ++i)
        if (InputField* f = Field(i).Get())
            for (const char* op : {"SetPosition", "SetRotation", "SetFov"}) f->onEndEdit.RemoveListener(this, op);
}

void DesignBuildManager::Open() {
    Show(home, false);
    Show(menu, true);
    // The speed must be read before it is set to 0, or Close would have nothing to restore: a game
    // at 1 returns to 1.
    oldTimeScale = EngineClock().TimeScale();
    EngineClock().SetTimeScale(0.0f);
}

void DesignBuildManager::Close() {
    Show(home, true);
    Show(menu, false);
    EngineClock().SetTimeScale(oldTimeScale);
}

// The time scale is left alone here, so the game stays stopped during a preview opened from the
// menu.
void DesignBuildManager::Preview() {
    Show(menu, false);
    Show(previewMenu, true);
}

void DesignBuildManager::ClosePreview() {
    Show(menu, true);
    Show(previewMenu, false);
}

void DesignBuildManager::SetPosition(int axis, const std::string& text) {
    // Only one axis changes; the other two come from the stored vector, which InitializeCameraData
    // fills from the camera. Text that cannot be read moves this axis to 0.
    designCamPos[axis] = Parse(text);
    if (SceneObject* cam = designCamera.Get()) cam->GetTransform().SetPosition(designCamPos);
}

void DesignBuildManager::SetRotation(int axis, const std::string& text) {
    // The angles are kept as typed and never read back from the transform after an edit, so a
    // conversion there cannot alter the other two axes.
    designCamRot[axis] = Parse(text);
    if (SceneObject* cam = designCamera.Get()) cam->GetTransform().SetEulerAngles(designCamRot);
}

void DesignBuildManager::SetFov(const std::string& text) {
    camFOV = Parse(text);
    if (SceneObject* cam = designCamera.Get())
        // Applied as read, 0 too; the projection keeps its own bounds.
        if (Camera* c = cam->ComponentInTree<Camera>()) c->fieldOfView = camFOV;
}

// Until this has found a camera, edits are only stored. Running it again replaces the stored
// values and the fields' text with the camera's own.
void DesignBuildManager::InitializeCameraData() {
    SceneObject* cam = EngineWorld().FindWithTag(kDesignCameraTag);
    designCamera = cam;
    // Without the camera the tool has nothing to place; it reports nothing of its own.
    if (!cam) return;
    designCamPos = cam->GetTransform().Position();
    designCamRot = cam->GetTransform().EulerAngles();
    // Fields 0 to 2 take the position and 3 to 5 the rotation, so field 5 shows designCamRot[2].
    for (int i = 0; i < 6; ++i)
        if (InputField* f = Field(i).Get()) f->SetText(Format(i < 3 ? designCamPos[i] : designCamRot[i - 3]));
    if (const Camera* c = cam->ComponentInTree<Camera>()) {
        camFOV = c->FieldOfView();
        if (InputField* f = fov.Get()) f->SetText(Format(camFOV));
    }
}

}  // namespace bb::game
