#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/scene/EventList.h"

namespace bb::test {

// A record with a reference and an event list inside, as list elements.
struct ProbeEntry {
    std::string Label;
    Handle<SceneObject> who;
    EventList UEvent;
};

enum class ProbeMode : int32_t { Calm = 0, Angry = 7 };

// Holds one field of every kind content files can set.
class Probe : public Component {
public:
    bool flag = false;
    int32_t count = 0;
    float speed = 0.0f;
    std::string text;
    ProbeMode mode = ProbeMode::Calm;
    glm::vec2 v2{0.0f};
    glm::vec3 v3{0.0f};
    glm::vec4 v4{0.0f};
    glm::vec4 tint{1.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 angles{0.0f};
    int32_t mask = 0;
    uint32_t umask = 0;
    Handle<SceneObject> other;
    Handle<SceneObject> spot;  // a transform reference
    Handle<Component> anyComponent;
    Handle<Probe> probe;
    std::string prefab;
    std::string font;
    EventList onHit;
    std::vector<float> weights;
    std::vector<ProbeMode> modes;
    std::vector<Handle<SceneObject>> targets;
    std::vector<ProbeEntry> entries;
    std::vector<std::vector<int32_t>> grid;

    void Ping() { ++pings; }
    void Add(int32_t n) { count += n; }
    void Say(std::string s) { text += s; }
    void Point(Handle<SceneObject> o) { other = o; }
    int pings = 0;
};

// Writes its hooks into a shared journal: "Name.Create", "Name.Start", ...
class Journal : public Component {
public:
    static std::vector<std::string>& Lines();
    int32_t value = 0;
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;
};

// Subscribes to the scene-loaded notification in its creation hook and
// writes each notification into the journal: "loaded Name single".
class SceneListener : public Component {
public:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace bb::test
