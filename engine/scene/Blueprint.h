#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/objects/SlotTable.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace bb {

class Component;
class SceneObject;
class World;

// A scene or template file, checked whole and compiled once, from which any
// number of copies are built. Each component is kept as a prototype whose
// references hold local keys (generation 0, so they never resolve by
// accident); building copies the prototypes and remaps those keys to the new
// objects, the same way a clone is remapped.
class Blueprint {
public:
    // Checks and compiles a parsed file. file names it in messages; templates
    // lists the template paths being compiled around this one (for cycles).
    // Throws ContentError naming the file, object, component and field.
    static Blueprint Compile(const nlohmann::json& doc, const std::string& file, std::vector<std::string>& templates);
    // The compiled template at a content path ("templates/Crowd NPC"), shared through the asset cache.
    static std::shared_ptr<const Blueprint> Template(const std::string& path);

    // Live keys of what one build made, by local index.
    struct Built {
        std::vector<SlotTable::Key> nodes, comps, refs;
        SlotTable::Key Live(SlotTable::Key local) const;
    };
    // Builds a copy under parent (null for the top level) while the world is
    // building a batch. Appends the new objects in file order to inFileOrder.
    void Build(World& world, SceneObject* parent, std::vector<SceneObject*>& inFileOrder, Built& out) const;

    // Builds a copy under parent as one batch: its creation and enabling hooks
    // run once everything is built and remapped. Returns the single top-level
    // object; a file with several throws ContentError.
    SceneObject& Instantiate(SceneObject* parent = nullptr) const;

    const std::string& File() const { return file_; }
    // The index of the single top-level object of a template (-1 when there are several).
    int Root() const { return root_; }
    size_t NodeCount() const { return nodes_.size(); }
    // The objects and components one build makes, the insides of template instances included.
    size_t ObjectCount() const { return objects_; }
    size_t ComponentCount() const { return components_; }
    // The most objects and components a scene or template may build: a file
    // that would build more (a template bomb, instances of instances) is
    // refused when compiled. The crowd level of 10,000 characters builds
    // 40,021 objects and 90,042 components.
    static constexpr size_t kMaxObjects = 100'000, kMaxComponents = 250'000;
    // The most components on one object (a real one carries a handful).
    static constexpr size_t kMaxComponentsPerObject = 64;
    // The most templates inside each other (a template instance in a template ...).
    static constexpr size_t kMaxTemplateDepth = 32;

    struct Comp {
        const ComponentType* type = nullptr;
        std::shared_ptr<Component> proto;
        bool enabled = true;
        int node = -1;
    };
    struct Override {
        int comp = -1;  // local component index in the template
        nlohmann::json fields;
    };
    struct Node {
        std::string name, tag = "Untagged";
        int layer = 0;
        bool active = true;
        int parent = -1;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        std::vector<int> comps;
        // A template instance: the template and what this file sets on it.
        std::shared_ptr<const Blueprint> instance;
        bool setName = false, setTag = false, setLayer = false, setActive = false;
        bool setPosition = false, setRotation = false, setScale = false;
        std::vector<Override> overrides;
        std::vector<int> refs;  // instance references that name parts of this instance
        std::string label;      // "object 'Name' (id 3)", for messages
    };
    // A reference from this file into the inside of an instance ("10/3").
    struct InstanceRef {
        int node = -1;
        SlotTable::Key inner;  // a local key of the instance's template
    };

    // Local keys of this blueprint's parts.
    static SlotTable::Key NodeKey(size_t i) { return {uint32_t(i + 1), 0}; }
    static SlotTable::Key CompKey(size_t i) { return {0x80000000u | uint32_t(i + 1), 0}; }
    static SlotTable::Key RefKey(size_t i) { return {0x40000000u | uint32_t(i + 1), 0}; }

private:
    friend class BlueprintCompiler;
    static std::shared_ptr<const Blueprint> LoadTemplate(const std::string& path, std::vector<std::string>& templates);
    friend class BlueprintResolver;

    std::string file_;
    std::vector<Node> nodes_;
    std::vector<int> buildOrder_;  // parents before children
    std::vector<Comp> comps_;
    std::vector<InstanceRef> refs_;
    std::unordered_map<int64_t, int> nodeIds_, compIds_;
    std::unordered_map<std::string, int> refPaths_;  // "10/3" to an index of refs_
    int root_ = -1;
    size_t objects_ = 0, components_ = 0;
};

// Builds a copy of the template at a content path under parent, with its
// hooks run as for a loaded scene. Throws ContentError for a bad template.
SceneObject& InstantiateTemplate(const std::string& path, SceneObject* parent = nullptr);

}  // namespace bb
