#pragma once
#include <string>

namespace bb {

// How a scene is loaded: alone, replacing every loaded scene (objects marked
// to survive loads stay), or added to the scenes already loaded.
enum class LoadMode { Single, Additive };

// "single" or "additive", as written to traces.
const char* LoadModeName(LoadMode mode);

// A loaded scene. Its objects carry its id (SceneObject::SceneId). A scene
// lives until a later load replaces it; do not keep the reference past that.
struct Scene {
    int id = 0;
    std::string name;
    std::string file;
};

}  // namespace bb
