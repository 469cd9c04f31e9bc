/*
 * Names field kinds for messages. The switch covers each enumerator and has no default, so a
 * compiler that warns about unhandled enumerators can point out a new kind that lacks a name.
 */
#include "engine/core/reflection/FieldInfo.h"

namespace bb {

// The result is a string literal, valid for the whole run and never freed. Some texts differ from
// the enumerator, such as "rotation" for Quat and "list" for Array.
const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::Vec2:
            return "vec2";
        case FieldKind::Vec3:
            return "vec3";
        case FieldKind::Vec4:
            return "vec4";
        case FieldKind::Color:
            return "colour";
        case FieldKind::Quat:
            return "rotation";
        case FieldKind::Euler:
            return "euler";
        case FieldKind::Mask:
            return "layer mask";
        case FieldKind::ObjectRef:
            return "object reference";
        case FieldKind::TransformRef:
            return "transform reference";
        case FieldKind::ComponentRef:
            return "component reference";
        case FieldKind::TemplatePath:
            return "template path";
        case FieldKind::AssetPath:
            return "asset path";
        case FieldKind::Events:
            return "event list";
        case FieldKind::Array:
            return "list";
        case FieldKind::Record:
            return "record";
    }
    // Reached only by a value that matches no enumerator, such as a cast integer.
    return "?";
}

}  // namespace bb
