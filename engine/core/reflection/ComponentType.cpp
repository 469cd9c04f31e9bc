/*
 * Finds operations and fields by exact name in a linear scan; the returned pointer may dangle once
 * its vector grows.
 */
#include "engine/core/reflection/ComponentType.h"

namespace bb {

const Operation* ComponentType::FindOperation(std::string_view op) const {
    for (const Operation& o : operations)
        if (o.name == op) return &o;
    return nullptr;
}

const FieldInfo* ComponentType::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

}  // namespace bb
