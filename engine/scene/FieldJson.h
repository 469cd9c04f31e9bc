#pragma once
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/core/objects/SlotTable.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace bb {

// Turns the authored ids of a file into handle keys while its fields are read.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    // The key of the object an id names; throws std::runtime_error saying why when it names none.
    virtual SlotTable::Key Object(const nlohmann::json& id) = 0;
    // The key of the component an id names that fits the handle type (for an
    // object id, the object's first fitting component); throws when none fits.
    virtual SlotTable::Key Component(const nlohmann::json& id, const FieldType& type) = 0;
    // Whether the object an id names carries a component of this type.
    virtual bool Carries(const nlohmann::json& id, const ComponentType& type) = 0;
};

// The resolver of a record that holds no references (a settings file).
class NoReferences : public ReferenceResolver {
public:
    SlotTable::Key Object(const nlohmann::json&) override { throw std::runtime_error("this file holds no references"); }
    SlotTable::Key Component(const nlohmann::json&, const FieldType&) override {
        throw std::runtime_error("this file holds no references");
    }
    bool Carries(const nlohmann::json&, const ComponentType&) override { return false; }
};

// Turns handle keys back into authored ids while fields are written.
class ReferenceNamer {
public:
    virtual ~ReferenceNamer() = default;
    // The id of a referenced object or component, or null for none.
    virtual nlohmann::json Name(SlotTable::Key key) = 0;
};

// Reads and writes the authored fields of components and records as JSON.
// The forms of each kind are listed in content/FORMAT.md.
class FieldJson {
public:
    // Sets the named fields of owner from a JSON object; throws FieldError on
    // an unknown field or a value of the wrong form.
    static void ReadFields(const std::vector<FieldInfo>& fields, const nlohmann::json& values, void* owner,
                           ReferenceResolver& refs, const std::string& prefix = "");
    // One value of a field; path names it in messages ("Events[1].Label").
    static void Read(const FieldType& type, const nlohmann::json& v, void* value, ReferenceResolver& refs,
                     const std::string& path);
    // Every field of owner as a JSON object, in registration order.
    static nlohmann::json WriteFields(const std::vector<FieldInfo>& fields, void* owner, ReferenceNamer& names);
    static nlohmann::json Write(const FieldType& type, void* value, ReferenceNamer& names);
};

}  // namespace bb
