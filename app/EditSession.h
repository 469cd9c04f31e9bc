#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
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
    float wheel = 0.0f;       // notches, + away from the user
    bool save = false;        // Ctrl+S
    bool undo = false;        // Ctrl+Z
    bool redo = false;        // Ctrl+Y or Ctrl+Shift+Z
    bool pointerFree = true;  // false while the pointer is over a panel: the view takes no clicks
    bool keysFree = true;     // false while a panel's text field has the keys
};

// One scene opened for editing: the engine set up as for play but with time
// standing still, the scene built, a free camera and a gizmo. Every change is
// a command (EditCommand) applied to the scene's document, which is then
// built again, so the view shows what the file will hold; each is kept in
// the history for undo and redo. Step is one refresh of the view; headless
// runs pass no events.
class EditSession {
public:
    enum class Tool { Move, Rotate, Scale };
    enum class SaveResult { Saved, NothingToSave, ChangedOnDisk, Refused };
    // What is picked: an entry of the file, or an object inside a template instance.
    struct Selection {
        int entry = -1;
        int inner = -1;  // index into the entry's inner objects, -1 for the entry itself
        bool Empty() const { return entry < 0; }
    };

    explicit EditSession(const AppOptions& options);
    ~EditSession();
    EditSession(const EditSession&) = delete;
    EditSession& operator=(const EditSession&) = delete;

    // Sets up the engine and builds the scene; on failure prints why and returns the exit code.
    int Open();
    // Sets up the engine again and builds doc, keeping the history, the view and the file as opened
    // (after a play from the editor ran in a fresh context).
    int Reopen(const nlohmann::ordered_json& doc);
    // Runs one refresh: the devices, the camera and the gizmo, then the edit-time steps.
    // Throws ContentError when a step meets bad content.
    void Step(const EditEvents* events, glm::vec2 viewport);

    // Applies one command (or "undo"/"redo") and builds the result; false, with Message() saying why, when
    // it cannot be applied, and then the scene is as it was.
    bool Apply(const nlohmann::json& command);
    // Applies the commands of a --commands file in order; prints the first that fails and returns kBadContent.
    int ApplyFile(const std::string& path);
    bool Undo();
    bool Redo();
    // Takes what was changed on the live objects (an inspector's edit, a helper's step) into the
    // document as one command of the history.
    bool CommitLive(const std::string& label);

    // Writes the edits into the scene's file, changing only the bytes they touch.
    SaveResult Save();
    // Writes the scene beside its file (for a file changed on disk meanwhile); false when it could not.
    bool SaveBeside();
    // Whether the scene holds edits its file does not.
    bool Unsaved();
    // The document as the scene stands now, every live change taken in.
    nlohmann::ordered_json Current();

    const std::string& File() const { return file_; }
    // The last thing the session did or refused, for the status bar.
    const std::string& Message() const { return message_; }
    void Note(const std::string& message) { message_ = message; }
    // A play the keys asked for this refresh (P by hand, B by the greedy bot): 0 none, 1, 2.
    int PlayAsked() const { return playAsked_; }
    // A line for the status bar: the scene, the selection, the tool.
    std::string Status() const;
    // The window's devices; null when an input script drives the editing.
    WindowInput* Devices() const { return devices_; }

    EditableScene& Scene() { return *scene_; }
    Selection& Selected() { return selected_; }
    SceneObject* SelectedObject() const;
    Tool& CurrentTool() { return tool_; }
    int& Axis() { return axis_; }
    bool& Snap() { return snap_; }
    const std::vector<std::string>& UndoLabels() const { return undoLabels_; }
    size_t UndoCount() const { return undo_.size(); }
    size_t RedoCount() const { return redo_.size(); }
    bool ReadOnly() const { return !readOnly_.empty(); }
    // The point the view turns round.
    glm::vec3 Pivot() const { return view_.pivot; }
    // Frames the selection (or everything).
    void FrameSelection();

private:
    struct Step_ {
        std::string label;
        nlohmann::ordered_json forward, backward;  // patches between the documents
    };
    int ResolveFile();
    int SetUpEngine();
    void MakeCameraAndHandle();
    void FrameAll();
    void Rebuild(nlohmann::ordered_json doc, const nlohmann::ordered_json& fallback);
    void DestroyScene();
    bool Record(const std::string& label, const nlohmann::ordered_json& before, nlohmann::ordered_json after);
    void Interact(const EditEvents& events, glm::vec2 viewport);
    void BeginDrag();
    void Drag(glm::vec2 pixels, glm::vec2 viewport);
    void EndDrag();
    Selection Pick(glm::vec2 pixel, glm::vec2 viewport, bool inside);
    glm::vec3 Ray(glm::vec2 pixel, glm::vec2 viewport) const;
    void UpdateHandle();
    struct Box {
        glm::vec3 lo, hi;
    };
    Box BoundsOf(const Mesh& mesh);

    const AppOptions& options_;
    std::string file_;
    std::string readOnly_;  // why the file cannot be written, "" when it can
    // The file as it was opened or last written: its bytes and their document.
    std::string savedText_;
    nlohmann::ordered_json savedDoc_;
    std::unique_ptr<EditableScene> scene_;
    std::vector<Step_> undo_, redo_;
    std::vector<std::string> undoLabels_;
    std::string message_;
    Input* input_ = nullptr;
    WindowInput* devices_ = nullptr;
    EditCamera view_;
    Handle<SceneObject> camera_, handle_;
    Selection selected_;
    Tool tool_ = Tool::Move;
    int axis_ = 0;  // 0 x, 1 y, 2 z
    bool snap_ = false;
    bool edited_ = false;
    int playAsked_ = 0;  // an edit, undo or redo since the file was opened or written
    bool dragging_ = false;
    float dragAmount_ = 0.0f;
    glm::vec3 dragPosition_{0.0f}, dragScale_{1.0f};
    glm::quat dragRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    nlohmann::ordered_json dragBase_;
    glm::vec2 lastPointer_{0.0f};
    std::unordered_map<const Mesh*, Box> bounds_;
};

}  // namespace bb::app
