#pragma once
// Weak reference to a game object or component. It never keeps the object
// alive and reads as missing once the object is destroyed:
//     if (target) target->DoSomething();
// Two refs are equal when they name the same object (also after it is gone).
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/CloneRemap.h"
#include "engine/core/Object.h"

namespace Engine {

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(std::shared_ptr<LifeToken> token) : life_(std::move(token)) {}
    RefBase(const RefBase& o) : life_(o.life_) { Track(); }
    RefBase(RefBase&& o) noexcept : life_(std::move(o.life_)) { Track(); }
    RefBase& operator=(const RefBase& o) {
        life_ = o.life_;
        Track();
        return *this;
    }
    RefBase& operator=(RefBase&& o) noexcept {
        life_ = std::move(o.life_);
        Track();
        return *this;
    }
    ~RefBase() {
        if (CloneRemap* remap = CloneRemap::Active()) remap->Untrack(this);
    }

    Object* object() const { return life_ ? life_->object : nullptr; }
    bool SameAs(const RefBase& o) const { return life_ == o.life_; }
    const LifeToken* token() const { return life_.get(); }

private:
    friend class CloneRemap;
    void Track() {
        if (CloneRemap* remap = CloneRemap::Active(); remap && life_) remap->Track(this, life_.get());
    }
    std::shared_ptr<LifeToken> life_;
};

template <class T> class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(p ? p->lifeToken() : nullptr) {}
    Ref(T& p) : RefBase(p.lifeToken()) {}
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U>& o) : RefBase(o) {}

    T* Get() const {
        static_assert(std::derived_from<T, Object>, "Ref<T> names game objects and components");
        Object* o = object();
        return o ? static_cast<T*>(o) : nullptr;
    }
    explicit operator bool() const { return object() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // Null when the object is gone or is not a U.
    template <class U> U* As() const { return dynamic_cast<U*>(object()); }

    bool operator==(const Ref& o) const { return SameAs(o); }
    bool operator==(std::nullptr_t) const { return object() == nullptr; }
    bool operator==(const T* p) const { return p ? token() == p->lifeToken().get() : object() == nullptr; }
};

} // namespace Engine

template <class T> struct std::hash<Engine::Ref<T>> {
    std::size_t operator()(const Engine::Ref<T>& r) const noexcept { return std::hash<const void*>()(r.token()); }
};
