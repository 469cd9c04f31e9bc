#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/reflection/FieldBinding.h"
#include "engine/core/reflection/FieldInfo.h"
#include "engine/core/reflection/TypeRegistry.h"

namespace bb {

// Registers the authored fields of a plain record type (an element of a list
// field), once, next to the class that uses it:
//   static const bool rec = bb::RecordBuilder<Foo::Entry>("Foo.Entry").Field("Label", &Foo::Entry::Label).Done();
template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(std::string name) : name_(std::move(name)) {}
    template <class M>
    RecordBuilder& Field(std::string name, M R::*member, FieldHint hint = FieldHint::None) {
        fields_.push_back(detail::MakeField(std::move(name), member, hint, {}));
        return *this;
    }
    // A number field whose authored values must lie within range.
    template <class M>
    RecordBuilder& Field(std::string name, M R::*member, FieldRange range, FieldHint hint = FieldHint::None) {
        fields_.push_back(detail::MakeField(std::move(name), member, hint, {}));
        fields_.back().type.min = range.min;
        fields_.back().type.max = range.max;
        return *this;
    }
    template <class M>
    RecordBuilder& Enum(std::string name, M R::*member, EnumNames names) {
        fields_.push_back(detail::MakeField(std::move(name), member, FieldHint::None, names));
        return *this;
    }
    bool Done() {
        TypeRegistry::Get().SetRecord(TypeIdOf<R>(), std::move(name_), std::move(fields_));
        return true;
    }

private:
    std::string name_;
    std::vector<FieldInfo> fields_;
};

}  // namespace bb
