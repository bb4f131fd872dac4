/*
 * Steps through a list of values for the typed Read(), which turns a null from here into an empty
 * optional.
 */
#include "net/client/StreamReader.h"

namespace Net {

const Value* StreamReader::Next(ValueType expected) {
    if (Failed()) return nullptr;
    if (next_ >= values_.size()) {
        error_ = std::string("read past the end: expected ") + ValueTypeName(expected) + " at position " +
                 std::to_string(next_);
        return nullptr;
    }
    const Value& v = values_[next_];
    if (v.Type() != expected) {
        error_ = std::string("type error at position ") + std::to_string(next_) + ": expected " +
                 ValueTypeName(expected) + ", got " + ValueTypeName(v.Type());
        return nullptr;
    }
    // Moves on only after a match: asking {Int, Int} for Int, then Float fails at position 1.
    ++next_;
    return &v;
}

} // namespace Net
