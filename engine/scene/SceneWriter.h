#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bb {

class EditableScene;

// Writes an edited scene back in the content format. Every key and value of
// the file as it was read stays, in its order, and so does the order of the
// objects; what changed since the scene was built is written over it: an
// object's name, tag, layer, active flag and placement, the fields of the
// components listed on an entry, and the fields of components inside a
// template instance as overrides. A change the format cannot hold (a moved
// object inside an instance) is reported in the warnings and left out.
class SceneWriter {
public:
    explicit SceneWriter(const EditableScene& scene) : scene_(scene) {}

    // The file's document with every change applied.
    nlohmann::ordered_json Build();
    // The scene's text with every change written in at its place; every byte
    // no change reaches stays as read.
    std::string Text();
    // Writes Text() to file (the scene's own file when empty) the safe way of
    // SceneFile::Replace. False, with error set, when it cannot be written.
    bool Save(std::string& error, std::string file = "");
    // What Build could not write, one line each, naming the object.
    const std::vector<std::string>& Warnings() const { return warnings_; }

    // A float as its shortest text reads back, so 0.3f is written 0.3, not 0.30000001192092896.
    static double Tidy(double v);

private:
    const EditableScene& scene_;
    std::vector<std::string> warnings_;
};

}  // namespace bb
