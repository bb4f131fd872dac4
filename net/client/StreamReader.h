#pragma once
// Reads typed values in the order they were written (observed streams and
// RPC arguments). A value of another type than asked for, or reading past
// the end, ends the read: that call and every later one return nothing and
// Error() says why, so a mismatched peer is reported, never trusted.
#include <optional>
#include <string>

#include "net/protocol/Value.h"

namespace Net {

class StreamReader {
public:
    explicit StreamReader(const Values& values) : values_(values) {}

    template <class T> std::optional<T> Read() {
        const Value* v = Next(ValueTypeOf<T>());
        if (!v) return std::nullopt;
        return *v->Get<T>();
    }
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    std::size_t Remaining() const { return Failed() ? 0 : values_.size() - next_; }

private:
    const Value* Next(ValueType expected);

    const Values& values_;
    std::size_t next_ = 0;
    std::string error_;
};

} // namespace Net
