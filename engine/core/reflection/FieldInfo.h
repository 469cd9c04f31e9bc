#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/objects/SlotTable.h"
#include "engine/core/reflection/TypeId.h"

namespace bb {

class Component;
class ReferenceMap;

// The kind of an authored field. Storage per kind:
//   Bool bool, Int int32_t, Float float, String std::string, Enum a 32-bit enum,
//   Vec2/Vec3/Vec4 glm vectors, Color glm::vec4 (r, g, b, a), Quat glm::quat,
//   Euler glm::vec3 (degrees), Mask int32_t or uint32_t (one bit per layer),
//   ObjectRef and TransformRef Handle<SceneObject>, ComponentRef Handle<C>,
//   TemplatePath and AssetPath std::string (a content path), Events EventList,
//   Array std::vector of any kind, Record a plain struct registered with RecordBuilder.
enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vec2,
    Vec3,
    Vec4,
    Color,
    Quat,
    Euler,
    Mask,
    ObjectRef,
    TransformRef,
    ComponentRef,
    TemplatePath,
    AssetPath,
    Events,
    Array,
    Record
};

// The authored spelling of a kind ("vec3", "object"), for messages.
const char* FieldKindName(FieldKind kind);

// Hints that give a field a kind its C++ type alone does not tell.
enum class FieldHint { None, Color, Euler, Mask, Transform, Template, Asset };

struct FieldInfo;

// How to read and write one value of a field, given the address of the value.
struct FieldType {
    FieldKind kind = FieldKind::Int;
    // Enum: the authored names and their values.
    std::vector<std::pair<std::string, int32_t>> enumValues;
    std::function<int32_t(const void*)> getEnum;
    std::function<void(void*, int32_t)> setEnum;
    // Mask: whether the storage is unsigned.
    bool unsignedMask = false;
    // ObjectRef, TransformRef, ComponentRef: the handle's key.
    std::function<SlotTable::Key(const void*)> getKey;
    std::function<void(void*, SlotTable::Key)> setKey;
    // ComponentRef: whether a component fits the handle (record holds the handle's class).
    std::function<bool(Component&)> accepts;
    // Array: the element type and the vector's size.
    std::shared_ptr<const FieldType> element;
    std::function<size_t(const void*)> size;
    std::function<void(void*, size_t)> resize;
    std::function<void*(void*, size_t)> at;
    // Int, Float and the vectors: the authored bounds of a value (each component of a vector).
    double min = -3.4028234663852886e38, max = 3.4028234663852886e38;
    // Record: the record's type id (its fields are looked up lazily, see TypeRegistry::RecordFields).
    TypeId record = 0;
    // Points every reference inside one value at the copies of a cloned tree.
    std::function<void(void*, const ReferenceMap&)> remap;
};

// One authored field of a component class or a record.
struct FieldInfo {
    std::string name;
    FieldType type;
    // The address of the field inside its owner (a component or a record).
    std::function<void*(void*)> at;
};

// The authored bounds of a number field, inclusive.
struct FieldRange {
    double min, max;
};

// Authored names of the values of an enum field.
using EnumNames = std::vector<std::pair<std::string, int32_t>>;

}  // namespace bb
