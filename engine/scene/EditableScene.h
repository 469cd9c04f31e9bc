#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/objects/Handle.h"

namespace bb {

class Component;
class SceneObject;
struct ComponentType;

// A scene file opened for editing rather than playing. It builds the file's
// objects into the world (their creation and enabling hooks run, but nothing
// starts or steps unless the caller runs frames), remembers which live object
// and component each entry of the file built, and notes how everything stood
// once built. SceneWriter then writes the file back with exactly what changed
// since, keeping every other key, value and the order of the objects as read.
class EditableScene {
public:
    // How one component stood when the scene was built.
    struct CompState {
        Handle<Component> live;
        const ComponentType* type = nullptr;
        nlohmann::json fields;  // every field, references as raw keys
    };
    // How one object stood when the scene was built.
    struct ObjectState {
        Handle<SceneObject> live;
        std::string name, tag;
        int layer = 0;
        bool active = true;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        std::vector<CompState> comps;
    };
    // An object inside a template instance; id is its id in the template
    // (null when the format cannot name it: no id, or deeper than one level).
    struct Inner {
        ObjectState state;
        nlohmann::json id;
        bool root = false;
    };
    // One object entry of the file, in file order.
    struct Entry {
        ObjectState state;  // comps: the components listed on the entry itself
        bool instance = false;
        std::vector<Inner> inner;  // instances only, in the template's order
    };

    // Reads and builds a scene file through the readers and limits of play;
    // throws ContentError naming the file, and then builds nothing.
    static std::unique_ptr<EditableScene> Load(const std::string& file);
    // Builds a scene from its text as read from file.
    static std::unique_ptr<EditableScene> FromText(const std::string& file, const std::string& text);
    // Builds a scene from a document (an edited one), checked as a file's would be.
    static std::unique_ptr<EditableScene> FromDocument(const std::string& file, nlohmann::ordered_json doc);

    const std::string& File() const { return file_; }
    // The document the scene was built from.
    const nlohmann::ordered_json& Document() const { return doc_; }
    // The text it was read from; empty when built from a document.
    const std::string& Text() const { return text_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    // The object an entry built that holds o (o itself, or the nearest ancestor), or null.
    SceneObject* EntryOf(SceneObject* o) const;
    // Runs the edit-time step of every enabled component on an active object
    // of the scene that has one, in file order.
    void RunEditSteps();

    // Notes how an object and its components stand now.
    static ObjectState Capture(SceneObject& o, const std::vector<Component*>& comps);
    // Every field of a component as JSON, references written as raw keys.
    static nlohmann::json RawFields(Component& c, const ComponentType& type);

private:
    static std::unique_ptr<EditableScene> Build(const std::string& file, nlohmann::ordered_json doc,
                                                const nlohmann::json& checked);

    std::string file_;
    std::string text_;
    nlohmann::ordered_json doc_;
    std::vector<Entry> entries_;
    std::vector<Handle<SceneObject>> entryObjects_;  // sorted by slot, for EntryOf
    std::vector<Handle<Component>> steps_;           // the edit-time steps, inactive objects' too
    bool stepsFound_ = false;
    size_t objectsWhenFound_ = 0;
};

}  // namespace bb
