#pragma once
// What an owner writes into its observed stream: typed values in a fixed order.
#include "net/protocol/Value.h"

namespace Net {

class StreamWriter {
public:
    template <class T> StreamWriter& Write(T value) {
        values_.emplace_back(std::move(value));
        return *this;
    }
    bool Empty() const { return values_.empty(); }
    const Values& GetValues() const { return values_; }
    Values Take() { return std::move(values_); }

private:
    Values values_;
};

} // namespace Net
