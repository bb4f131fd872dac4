#pragma once
// Delegates bound to an engine object: the delegate reports its target as
// gone once the object is destroyed, so hub members drop the registration
// instead of calling into a destroyed component.
#include <concepts>
#include <cstdint>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/core/Delegate.h"

namespace Emberwild {

template <class Signature, class C, class Method>
requires std::derived_from<C, Engine::Object> Delegate<Signature> BindTo(C* object, Method method) {
    return Delegate<Signature>(object, method).WithTargetAlive([ref = Engine::Ref<C>(object)] {
        return static_cast<bool>(ref);
    });
}

template <class Signature, class C, class F>
requires std::derived_from<C, Engine::Object> Delegate<Signature> BindTo(C* object, std::uint64_t key, F&& callable) {
    return Delegate<Signature>(DelegateKey{object, key}, std::forward<F>(callable))
        .WithTargetAlive([ref = Engine::Ref<C>(object)] { return static_cast<bool>(ref); });
}

} // namespace Emberwild
