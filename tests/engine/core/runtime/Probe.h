/*
 * Gives tests a component whose hooks append "label.hook" to one list, so the order across several
 * components can be compared as a whole.
 */
#pragma once
// A component that records every hook it receives, for lifecycle tests.
#include <string>
#include <vector>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/SceneObject.h"

namespace bb::test {

// Being inline, the function has a single static list shared by the source files that include this
// header.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class Probe : public Component {
public:
    explicit Probe(std::string name = "p") : label(std::move(name)) {}
    std::string label;
    // Lives in the component and goes with it; after a destruction, read the journal instead.
    int frames = 0;
    void Note(const char* hook) { Journal().push_back(label + "." + hook); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnFrame() override {
        ++frames;
        Note("frame");
    }
    void OnAfterFrame() override { Note("after"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

}  // namespace bb::test
