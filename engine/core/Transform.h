#pragma once
// Position, rotation and scale of a game object relative to its parent, and
// the hierarchy itself. World values are computed from the chain of parents.
// Euler angles are in degrees (see Quaternion.h for the order).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"

namespace Engine {

enum class Space { Self, World };

// Told of every change of an observed transform's world pose (and of its
// object's layer) as it happens, so that a system mirroring tens of
// thousands of mostly resting transforms need not look at each of them.
class TransformObserver {
public:
    virtual void TransformChanged(std::uint32_t slot) = 0;

protected:
    ~TransformObserver() = default;
};

class Transform final : public Component {
public:
    Transform() = default;
    Transform(const Transform& o);

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Vector3 localPosition() const { return localPosition_; }
    // Setting what a transform already holds changes nothing, so it leaves
    // the stamps of its subtree alone: a creature standing still or a pose
    // sampled again does not make every bone look moved.
    void SetLocalPosition(Vector3 p) {
        if (p == localPosition_) return;
        localPosition_ = p;
        Touch();
    }
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        q = q.Normalized();
        if (q == localRotation_) return;
        localRotation_ = q;
        Touch();
    }
    // Both at once, the subtree's stamps moved once.
    void SetLocalPositionAndRotation(Vector3 p, Quaternion q);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        if (s == localScale_) return;
        localScale_ = s;
        Touch();
    }
    // Product of the scales up the chain (exact without rotated non-uniform scale).
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    // Differs from every earlier value whenever this transform's world pose
    // may have changed (its own values, a parent's, or its parent itself),
    // and is never shared by two transforms: whoever caches something
    // derived from the world pose keeps the stamp beside it and redoes the
    // work only when the stamp moves.
    std::uint64_t changeStamp() const { return stamp_; }
    // One observer per transform (the physics of its world); `slot` is
    // handed back with each change. Null stops it.
    void SetObserver(TransformObserver* observer, std::uint32_t slot = 0) {
        observer_ = observer;
        observerSlot_ = slot;
    }
    TransformObserver* observer() const { return observer_; }
    std::uint32_t observerSlot() const { return observerSlot_; }

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }

    Transform* parent() const { return parent_; }
    // Keeps the world pose when worldPositionStays, else the local values.
    // Refused (error logged) when it would make a cycle.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    // Every child becomes a root, keeping its world pose.
    void DetachChildren();
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    // Direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const;

    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::Up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::Up()) { LookAt(target.position(), worldUp); }
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angleDegrees, Space relativeTo = Space::Self);
    void Translate(Vector3 translation, Space relativeTo = Space::Self);

private:
    friend class GameObject;
    friend class World;
    void Detach();
    // A fresh stamp for this transform and everything below it.
    void Touch();
    void NotifyObserver() {
        if (observer_) observer_->TransformChanged(observerSlot_);
    }
    static std::uint64_t NextStamp();

    std::uint64_t stamp_ = NextStamp();
    TransformObserver* observer_ = nullptr; // never copied with the transform
    std::uint32_t observerSlot_ = 0;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

} // namespace Engine
