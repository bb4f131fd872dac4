#pragma once
// A callable with an identity, so callback lists can remove "the most recent
// registration" of a callback and tell two registrations apart.
//
// Identity rules (two delegates are equal when all of these match):
//   - member function of an object:  same object address and same member pointer;
//   - free function:                 same function;
//   - callable with an explicit key: same DelegateKey (owner address + number);
//   - callable without a key:        a copy of the very same delegate (each
//                                    construction makes a new identity).
// A delegate may also carry a target-alive predicate: when it says the target
// is gone (an engine object destroyed behind a weak handle), callback lists
// skip and drop the delegate instead of calling into freed memory.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace Engine {

// An explicit identity for a lambda: usually the registering object and a
// number that tells its callbacks apart.
struct DelegateKey {
    const void* Owner = nullptr;
    std::uint64_t Id = 0;
    bool operator==(const DelegateKey&) const = default;
};

template <class Signature> class Delegate;

template <class R, class... Args> class Delegate<R(Args...)> {
public:
    using TargetAlivePredicate = std::function<bool()>;

    Delegate() = default;

    // Member function of an object; the object must outlive the registration
    // unless a target-alive predicate says otherwise.
    template <class C, class Method>
    requires std::is_member_function_pointer_v<Method> && std::is_invocable_r_v<R, Method, C*, Args...>
    Delegate(C* object, Method method)
        : m_Call(
              [object, method](Args... args) -> R { return std::invoke(method, object, std::forward<Args>(args)...); }),
          m_Kind(Kind::Member),
          m_Object(object) {
        StoreBytes(method);
    }

    Delegate(R (*function)(Args...)) : m_Call(function), m_Kind(Kind::Free) { StoreBytes(function); }

    template <class F>
    requires std::is_invocable_r_v<R, F&, Args...> Delegate(DelegateKey key, F&& callable)
        : m_Call(std::forward<F>(callable)), m_Kind(Kind::Keyed), m_Object(key.Owner), m_Serial(key.Id) {}

    // The same identity as a DelegateKey{owner, key}; the function may be empty
    // when the delegate only names a registration to remove.
    Delegate(const void* owner, int key, std::function<R(Args...)> fn)
        : m_Call(std::move(fn)), m_Kind(Kind::Keyed), m_Object(owner), m_Serial(static_cast<std::uint64_t>(key)) {}

    // A lambda without a key: only copies of this delegate compare equal to it.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Delegate> && !std::is_pointer_v<std::decay_t<F>> &&
             std::is_invocable_r_v<R, F&, Args...>) Delegate(F&& callable)
        : m_Call(std::forward<F>(callable)), m_Kind(Kind::Anonymous), m_Serial(NextSerial()) {}

    // Returns a copy that reports its target as gone when `alive` returns false.
    Delegate WithTargetAlive(TargetAlivePredicate alive) const {
        Delegate copy = *this;
        copy.m_Alive = std::move(alive);
        return copy;
    }

    bool IsSet() const { return static_cast<bool>(m_Call); }
    // The object a member or keyed delegate is bound to; null otherwise.
    const void* target() const { return m_Object; }
    bool IsTargetAlive() const { return IsSet() && (!m_Alive || m_Alive()); }

    R operator()(Args... args) const { return m_Call(std::forward<Args>(args)...); }

    bool operator==(const Delegate& other) const {
        return m_Kind == other.m_Kind && m_Object == other.m_Object && m_Serial == other.m_Serial &&
               m_Bytes == other.m_Bytes;
    }

private:
    enum class Kind : std::uint8_t { Empty, Member, Free, Keyed, Anonymous };
    // Member pointers are two words in the ABI we build for; a function pointer is one.
    using Bytes = std::array<unsigned char, 2 * sizeof(void*)>;

    template <class P> void StoreBytes(P pointer) {
        static_assert(sizeof(P) <= sizeof(Bytes), "member pointer wider than the identity buffer");
        std::memcpy(m_Bytes.data(), &pointer, sizeof(P));
    }

    static std::uint64_t NextSerial() {
        static std::atomic<std::uint64_t> serial{0};
        return ++serial;
    }

    std::function<R(Args...)> m_Call;
    TargetAlivePredicate m_Alive;
    Kind m_Kind = Kind::Empty;
    const void* m_Object = nullptr;
    std::uint64_t m_Serial = 0;
    Bytes m_Bytes{};
};

} // namespace Engine
