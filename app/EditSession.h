#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "app/EditCamera.h"
#include "engine/core/objects/Handle.h"

namespace bb {
class Camera;
class EditableScene;
class Mesh;
class SceneObject;
class Input;
class WindowInput;
}  // namespace bb

namespace bb::app {

// What the window told the edit mode this frame beyond the devices.
struct EditEvents {
    float wheel = 0.0f;  // notches, + away from the user
    bool save = false;   // Ctrl+S
};

// One scene opened for editing: the engine set up as for play but with time
// standing still, the scene built, a free camera and a move handle. Step is
// one refresh of the view; headless runs pass no events.
class EditSession {
public:
    explicit EditSession(const AppOptions& options);
    ~EditSession();
    EditSession(const EditSession&) = delete;
    EditSession& operator=(const EditSession&) = delete;

    // Sets up the engine and builds the scene; on failure prints why and returns the exit code.
    int Open();
    // Runs one refresh: the devices, the camera and the handle, then the edit-time steps.
    void Step(const EditEvents* events, glm::vec2 viewport);
    // Writes the scene to its file, printing what the format could not hold.
    bool Save();
    // Whether the scene holds changes its file does not.
    bool Unsaved();
    const std::string& File() const { return file_; }
    // A line for the window's title: the scene, the selection, the controls.
    std::string Status() const;
    // The window's devices; null when an input script drives the editing.
    WindowInput* Devices() const { return devices_; }

private:
    int ResolveFile();
    void MakeCameraAndHandle();
    void FrameAll();
    void Interact(const EditEvents& events, glm::vec2 viewport);
    SceneObject* Pick(glm::vec2 pixel, glm::vec2 viewport);
    void UpdateHandle();
    struct Box {
        glm::vec3 lo, hi;
    };
    Box BoundsOf(const Mesh& mesh);

    const AppOptions& options_;
    std::string file_;
    std::unique_ptr<EditableScene> scene_;
    nlohmann::ordered_json saved_;  // what the file holds now
    Input* input_ = nullptr;
    WindowInput* devices_ = nullptr;
    EditCamera view_;
    Handle<SceneObject> camera_, handle_, selected_;
    int axis_ = 0;  // 0 x, 1 y, 2 z
    bool dragging_ = false;
    glm::vec2 lastPointer_{0.0f};
    std::unordered_map<const Mesh*, Box> bounds_;
};

}  // namespace bb::app
