#pragma once
// Callbacks with identity. A delegate bound to (object, member function) or to
// (owner, explicit key) compares equal to another bound the same way, so a
// callback list can remove "the most recent registration" of a callback,
// which a bare std::function cannot express.
#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <utility>

namespace Engine {

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    template <class U, class T>
        requires std::derived_from<U, T>
    Delegate(U* object, R (T::*method)(Args...)) : Delegate(static_cast<T*>(object), method, 0) {}
    template <class U, class T>
        requires std::derived_from<U, T>
    Delegate(const U* object, R (T::*method)(Args...) const) : Delegate(static_cast<const T*>(object), method, 0) {}
    explicit Delegate(R (*function)(Args...)) : fn_(function), target_(nullptr) { StoreKey(function); }
    // For lambdas: identity is (owner, key), chosen by the caller.
    Delegate(const void* owner, int key, std::function<R(Args...)> fn)
        : fn_(std::move(fn)), target_(owner) {
        StoreKey(key);
    }

    R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }
    const void* target() const { return target_; }
    bool operator==(const Delegate& o) const { return target_ == o.target_ && key_ == o.key_; }

private:
    template <class T, class M>
    Delegate(T* object, M method, int)
        : fn_([object, method](Args... a) -> R { return (object->*method)(std::forward<Args>(a)...); }),
          target_(object) {
        StoreKey(method);
    }
    template <class K>
    void StoreKey(const K& k) {
        static_assert(sizeof(K) <= sizeof(key_), "member pointer larger than expected");
        key_.fill(0);
        std::memcpy(key_.data(), &k, sizeof(K));
    }

    std::function<R(Args...)> fn_;
    const void* target_;
    std::array<unsigned char, 2 * sizeof(void*)> key_{};
};

} // namespace Engine
