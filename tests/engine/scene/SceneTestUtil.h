/*
 * Gives scene tests a lookup of live objects by name and a tolerant comparison of JSON values.
 * Both read what they are given and change nothing.
 */
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"

namespace bb::test {

// The first live object of this name, searching the whole hierarchy.
inline SceneObject* FindNamed(const std::string& name) {
    std::vector<SceneObject*> stack = EngineWorld().Roots();
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o->Name() == name && !o->Destroying()) return o;
        // The last entry pushed is taken first, so when names repeat, an object under a later root
        // is found before one under an earlier root.
        for (SceneObject* c : o->Children()) stack.push_back(c);
    }
    return nullptr;
}

// Whether two JSON values agree, numbers within a small tolerance.
inline bool Near(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) < 1e-5;
    // Numbers were handled above, so 1 and 1.0 agree despite their different types. Equal sizes
    // here also make the one-way key check for objects enough.
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!Near(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !Near(it.value(), b[it.key()])) return false;
        return true;
    }
    return a == b;
}

}  // namespace bb::test
