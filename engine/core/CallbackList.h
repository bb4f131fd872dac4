#pragma once
// An ordered list of delegates, invoked over a snapshot so callbacks may add
// or remove registrations (including their own) while it runs.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Delegate.h"

namespace Engine {

template <class Signature>
class CallbackList;

template <class... Args>
class CallbackList<void(Args...)> {
public:
    using DelegateType = Delegate<void(Args...)>;

    void Add(DelegateType d) { delegates_.push_back(std::move(d)); }
    // Removes the most recent equal registration; false when there is none.
    bool Remove(const DelegateType& d) {
        auto it = std::find(delegates_.rbegin(), delegates_.rend(), d);
        if (it == delegates_.rend()) return false;
        delegates_.erase(std::next(it).base());
        return true;
    }
    // Drops every registration whose target is `owner` (an object going away).
    void RemoveTarget(const void* owner) {
        std::erase_if(delegates_, [owner](const DelegateType& d) { return d.target() == owner; });
    }
    bool Contains(const DelegateType& d) const {
        return std::find(delegates_.begin(), delegates_.end(), d) != delegates_.end();
    }
    void Invoke(Args... args) const {
        std::vector<DelegateType> snapshot = delegates_;
        for (const DelegateType& d : snapshot) d(args...);
    }
    void Clear() { delegates_.clear(); }
    std::size_t size() const { return delegates_.size(); }
    bool empty() const { return delegates_.empty(); }

private:
    std::vector<DelegateType> delegates_;
};

} // namespace Engine
