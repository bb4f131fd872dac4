#include "engine/physics/Collider.h"

#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

namespace {

// Loose enough that rounding in the transform chain never reads as a move:
// moving a collider on a body re-places its shape and refreshes the body's bounds.
bool SamePose(const Pose& a, const Pose& b) {
    return (a.position - b.position).SqrMagnitude() < 1e-8f &&
           std::abs(Quaternion::Dot(a.rotation, b.rotation)) > 1.0f - 1e-6f;
}

// The pose below `body` by its objects' own places, when nothing from the
// body up scales: then it equals the pose through the world, and a bone deep
// in a moving creature walks to its body, not twice to the root.
std::optional<Pose> PoseBelowBody(const Transform& from, const Pose& offset, const Transform& body) {
    for (const Transform* t = &body; t; t = t->parent())
        if (t->localScale() != Vector3::One()) return std::nullopt;
    Pose pose = offset;
    for (const Transform* t = &from; t != &body; t = t->parent()) {
        if (!t) return std::nullopt;
        pose.position = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), pose.position);
        pose.rotation = t->localRotation() * pose.rotation;
    }
    pose.rotation = pose.rotation.Normalized();
    return pose;
}

} // namespace

Rigidbody* Collider::attachedRigidbody() const {
    // A switched-off body lends its colliders to the next body up: the bones
    // of a living creature ride on one body and get their own when it dies.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* r = t->gameObject().GetComponent<Rigidbody>(); r && r->isActiveAndEnabled()) return r;
    return nullptr;
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    Rebuild();
}

void Collider::SetFriction(float f) {
    friction_ = std::isfinite(f) && f >= 0 ? f : friction_;
    Rebuild();
}

void Collider::SetBounciness(float b) {
    bounciness_ = std::isfinite(b) && b >= 0 ? b : bounciness_;
    Rebuild();
}

Pose Collider::WorldPoseOf(const Pose& offset) const {
    const Transform& t = transform();
    return {t.TransformPoint(offset.position), (t.rotation() * offset.rotation).Normalized()};
}

Pose Collider::PoseForBody(const Pose& offset, const Rigidbody* body) const {
    if (body)
        if (const std::optional<Pose> below = PoseBelowBody(transform(), offset, body->transform())) return *below;
    const Pose world = WorldPoseOf(offset);
    if (!body) return world;
    const Transform& bt = body->transform();
    const Quaternion inv = Quaternion::Inverse(bt.rotation());
    return {inv * (world.position - bt.position()), (inv * world.rotation).Normalized()};
}

ColliderId Collider::CreateHandle(PhysicsSystem& system) {
    ColliderDef def;
    if (!BuildShape(def.shape)) return {};
    const Pose offset = Offset();
    body_ = attachedRigidbody();
    if (body_ && !body_->created()) body_ = nullptr;
    def.body = body_ ? body_->id() : BodyId{};
    def.pose = PoseForBody(offset, body_);
    def.layer = gameObject().layer();
    def.isTrigger = isTrigger_;
    def.friction = friction_;
    def.restitution = bounciness_;
    def.userData = this;
    lastPose_ = def.pose;
    syncedOnBody_ = false;
    return system.world().CreateCollider(def, false);
}

void Collider::DestroyHandle(PhysicsSystem& system) { system.world().DestroyCollider(id_); }

void Collider::OnEnable() {
    system_ = PhysicsSystem::Current();
    if (!system_) return;
    layer_ = gameObject().layer();
    id_ = CreateHandle(*system_);
    system_->Register(*this);
    if (id_) system_->ApplyIgnores(*this);
}

void Collider::OnDisable() {
    if (!system_) return;
    if (id_) DestroyHandle(*system_);
    id_ = {};
    system_->Unregister(*this);
    system_ = nullptr;
}

void Collider::OnDestroy() { OnDisable(); }

void Collider::Rebuild() {
    if (!system_ || !isActiveAndEnabled()) return;
    if (id_) DestroyHandle(*system_);
    layer_ = gameObject().layer();
    id_ = CreateHandle(*system_);
    system_->Resync(*this);
    if (id_) system_->ApplyIgnores(*this);
}

void Collider::ShapeChanged() {
    if (!system_ || !id_) return;
    ShapeDef shape;
    if (!BuildShape(shape)) return;
    system_->world().SetColliderShape(id_, shape);
    lastPose_ = PoseForBody(Offset(), body_);
    system_->world().SetColliderPose(id_, lastPose_);
    system_->Resync(*this);
}

void Collider::SyncToTransform() {
    if (!system_ || !id_) return;
    if (gameObject().layer() != layer_) {
        layer_ = gameObject().layer();
        system_->world().SetColliderLayer(id_, layer_);
    }
    const Pose offset = Offset();
    // A bone of a moving body would walk its whole transform chain every
    // step to find the same place on its body.
    if (body_ && &body_->transform() == &transform()) {
        const Vector3 scale = transform().lossyScale();
        if (syncedOnBody_ && SamePose(offset, syncedOffset_) && scale == syncedScale_) return;
        syncedOnBody_ = true;
        syncedOffset_ = offset;
        syncedScale_ = scale;
    }
    const Pose pose = PoseForBody(offset, body_);
    if (SamePose(pose, lastPose_)) return;
    lastPose_ = pose;
    system_->world().SetColliderPose(id_, pose);
}

Vector3 Collider::AbsoluteScale() const {
    const Vector3 s = transform().lossyScale();
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

} // namespace Engine
