/*
 * Remaps a record's references field by field, fetching the field list at call time; without a
 * list the record stays unchanged.
 */
#include "engine/core/reflection/FieldBinding.h"

#include "engine/core/reflection/TypeRegistry.h"

namespace bb {

namespace detail {
void RemapRecord(TypeId record, void* value, const ReferenceMap& map) {
    if (const auto* fields = TypeRegistry::Get().RecordFields(record))
        for (const FieldInfo& f : *fields)
            if (f.type.remap) f.type.remap(f.at(value), map);
}
}  // namespace detail

}  // namespace bb
