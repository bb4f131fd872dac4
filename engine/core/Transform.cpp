/*
 * Stores poses as local values and works out world values by walking up the parents on each read,
 * so there is no cached world pose to go stale. World setters convert into the parent's space and
 * store the local result. A changed pose ends in Touch, which renews the stamps of the whole
 * subtree and tells the observers. A parent link and the matching entry in the parent's child list
 * must change together.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

// Takes over the local pose alone: the copy starts with no parent, children or observer and draws
// its own stamp.
Transform::Transform(const Transform& o)
    : Component(o), localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {}

// One counter serves all transforms, which is what keeps two of them from sharing a stamp.
std::uint64_t Transform::NextStamp() {
    static std::uint64_t last = 0; // the engine's one main thread
    return ++last;
}

void Transform::Touch() {
    stamp_ = NextStamp();
    NotifyObserver();
    // Local values below are unchanged, but world poses are not. The cost grows with the subtree,
    // so setters return early when nothing changes.
    for (Transform* child : children_) child->Touch();
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 p) {
    const Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    if (local == localPosition_) return;
    localPosition_ = local;
    Touch();
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

namespace {
// Solves world = parent * local for the local rotation. Normalising keeps rounding errors from
// building up over repeated sets.
Quaternion LocalRotationFor(const Transform* parent, Quaternion q) {
    q = q.Normalized();
    return parent ? (Quaternion::Inverse(parent->rotation()) * q).Normalized() : q;
}
} // namespace

void Transform::SetRotation(Quaternion q) {
    const Quaternion local = LocalRotationFor(parent_, q);
    if (local == localRotation_) return;
    localRotation_ = local;
    Touch();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    const Vector3 position = parent_ ? parent_->InverseTransformPoint(p) : p;
    const Quaternion rotation = LocalRotationFor(parent_, q);
    if (position == localPosition_ && rotation == localRotation_) return;
    localPosition_ = position;
    localRotation_ = rotation;
    Touch();
}

void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
    q = q.Normalized();
    if (p == localPosition_ && q == localRotation_) return;
    localPosition_ = p;
    localRotation_ = q;
    Touch();
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Scale first, then rotation, then offset: with scale 2, no rotation and position (1,0,0), the
    // point (3,0,0) becomes (7,0,0) in the parent's space.
    Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Undoes the outermost parent first, then this transform's steps in reverse order: (7 - 1) / 2
    // gives back 3.
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 v = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    // A scale of 0 has flattened the axis and cannot be undone; 0 is returned instead of infinity
    // or NaN.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Vector3 Transform::TransformVector(Vector3 v) const {
    // Leaves the position out, since an offset between two points does not depend on where the
    // transform stands.
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(local) : local;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
    // parenting a transform to itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("[Transform] - cannot parent '" + gameObject().name() + "' under its own descendant '" +
                   parent->gameObject().name() + "'");
        return;
    }
    if (parent && parent->gameObject().isTemplate() != gameObject().isTemplate()) {
        Log::Error("[Transform] - templates and scene objects cannot be parented to each other ('" +
                   gameObject().name() + "')");
        return;
    }
    // Read before Detach, after which the old parent chain no longer contributes.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    Detach();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // World scale 2 under a parent of scale 4 gives a local scale of 0.5.
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::One();
        auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    }
    // Needed even if the setters above found nothing to change: the scale was written directly,
    // and equal local values under another parent can mean another world pose.
    Touch();
    gameObject().RefreshActiveInHierarchy();
}

void Transform::Detach() {
    if (parent_) std::erase(parent_->children_, this);
    parent_ = nullptr;
}

void Transform::DetachChildren() {
    // A copy, because SetParent erases each child from children_ during the loop.
    const std::vector<Transform*> children = children_;
    for (Transform* child : children) child->SetParent(nullptr, true);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("[Transform] - child index " + std::to_string(index) + " out of range for '" + gameObject().name() +
                   "'");
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

namespace {

// Siblings of a root are the other scene roots, in creation order.
std::vector<Transform*> RootsOf(const GameObject& o) {
    std::vector<Transform*> roots;
    for (auto& other : o.world().objects())
        if (other && !other->transform().parent()) roots.push_back(&other->transform());
    return roots;
}

} // namespace

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*> siblings = parent_ ? parent_->children_ : RootsOf(gameObject());
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return; // scene roots keep creation order, which the frame order relies on
    auto& list = parent_->children_;
    std::erase(list, this);
    // Measured after the erase, so in a list of four an index of 9 becomes 3, the last place.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) : 0); }

Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject().name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // If this child lacks the rest of the path, later siblings of the same name are still
        // tried: 'Arm/Hand' is found under a second 'Arm' when the first has no 'Hand'.
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - position();
    // Within a millionth of a unit there is no usable direction, so the rotation stays as it is.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float angleDegrees, Space relativeTo) {
    Quaternion q = Quaternion::AngleAxis(angleDegrees, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

// Self follows the object's axes but ignores its scale: at scale 3, a translation of length 1
// still moves it by 1.
void Transform::Translate(Vector3 translation, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetPosition(position() + TransformDirection(translation));
    else
        SetPosition(position() + translation);
}

} // namespace Engine
