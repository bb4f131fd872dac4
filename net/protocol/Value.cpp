/*
 * Turns a value's type tag into a readable name for messages.
 */
#include "net/protocol/Value.h"

namespace Net {

const char* ValueTypeName(ValueType type) {
    switch (type) {
    case ValueType::Int: return "int";
    case ValueType::Long: return "long";
    case ValueType::Float: return "float";
    case ValueType::Bool: return "bool";
    case ValueType::String: return "string";
    case ValueType::Vector2: return "Vector2";
    case ValueType::Vector3: return "Vector3";
    case ValueType::Quaternion: return "Quaternion";
    case ValueType::Array: return "array";
    }
    // Reached only by a number outside the enumerators, which a cast can produce.
    return "unknown";
}

} // namespace Net
