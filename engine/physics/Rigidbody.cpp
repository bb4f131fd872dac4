/*
 * Holds a body's settings in def_ and mirrors them into the physics world while id_ is set.
 * OnEnable creates the body from def_; OnDisable saves its velocities there before destroying it,
 * so motion survives a disable and enable. Around a step, SyncFromTransform carries outside
 * transform edits to the body and WriteToTransform carries the simulated pose back, with written_
 * and syncedStamp_ telling the two apart.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"

namespace Engine {

namespace {

// A shift beyond about 0.00001 units counts, or a turn beyond about 0.0028 radians. The dot is
// taken absolute because q and -q are the same rotation.
bool Moved(const Pose& a, const Pose& b) {
    return (a.position - b.position).SqrMagnitude() > 1e-10f ||
           std::abs(Quaternion::Dot(a.rotation, b.rotation)) < 1.0f - 1e-6f;
}

} // namespace

void Rigidbody::OnEnable() {
    system_ = PhysicsSystem::Current();
    if (!system_) return;
    def_.pose = {transform().position(), transform().rotation()};
    def_.userData = this;
    id_ = system_->world().CreateBody(def_);
    written_ = def_.pose;
    syncedStamp_ = transform().changeStamp();
    system_->Register(*this);
    system_->RebindColliders(gameObject());
}

void Rigidbody::OnDisable() {
    // OnDestroy may call this again after a disable; the cleared system_ ends that second call
    // here.
    if (!system_) return;
    if (id_) {
        PhysicsWorld& w = system_->world();
        def_.velocity = w.GetVelocity(id_);
        def_.angularVelocity = w.GetAngularVelocity(id_);
        w.DestroyBody(id_);
    }
    id_ = {};
    system_->Unregister(*this);
    PhysicsSystem* system = system_;
    system_ = nullptr;
    // The colliders that moved with this body become static (or join a parent's body).
    system->RebindColliders(gameObject());
}

void Rigidbody::OnDestroy() { OnDisable(); }

void Rigidbody::SetMass(float kg) {
    // The negated test refuses NaN along with zero and negatives; infinity needs the second check.
    if (!(kg > 0.0f) || !std::isfinite(kg)) return;
    def_.mass = kg;
    if (id_) system_->world().SetMass(id_, kg);
}

void Rigidbody::SetUseGravity(bool on) {
    def_.useGravity = on;
    if (id_) system_->world().SetUseGravity(id_, on);
}

void Rigidbody::SetIsKinematic(bool k) {
    def_.isKinematic = k;
    if (id_) system_->world().SetKinematic(id_, k);
}

void Rigidbody::SetDrag(float d) {
    def_.drag = d;
    if (id_) system_->world().SetDamping(id_, def_.drag, def_.angularDrag);
}

void Rigidbody::SetAngularDrag(float d) {
    def_.angularDrag = d;
    if (id_) system_->world().SetDamping(id_, def_.drag, def_.angularDrag);
}

void Rigidbody::SetMaxAngularVelocity(float w) {
    if (!std::isfinite(w) || w < 0) return;
    def_.maxAngularVelocity = w;
    if (id_) system_->world().SetMaxAngularVelocity(id_, w);
}

Vector3 Rigidbody::velocity() const { return id_ ? system_->world().GetVelocity(id_) : def_.velocity; }

void Rigidbody::SetVelocity(Vector3 v) {
    if (id_)
        system_->world().SetVelocity(id_, v);
    else
        def_.velocity = v;
}

Vector3 Rigidbody::angularVelocity() const {
    return id_ ? system_->world().GetAngularVelocity(id_) : def_.angularVelocity;
}

// With no body to cut the value, the limit is applied here: at a maximum of 7, (0, 10, 0) is
// stored as (0, 7, 0).
void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (id_)
        system_->world().SetAngularVelocity(id_, w);
    else
        def_.angularVelocity = Vector3::ClampMagnitude(w, def_.maxAngularVelocity);
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    // Without a body the force is dropped, not kept for the next enable.
    if (id_) system_->world().AddForce(id_, f, mode);
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 p, ForceMode mode) {
    if (id_) system_->world().AddForceAtPosition(id_, f, p, mode);
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    if (id_) system_->world().AddTorque(id_, t, mode);
}

bool Rigidbody::IsSleeping() const { return id_ && system_->world().IsSleeping(id_); }

void Rigidbody::Sleep() {
    if (id_) system_->world().Sleep(id_);
}

void Rigidbody::WakeUp() {
    if (id_) system_->world().WakeUp(id_);
}

Vector3 Rigidbody::position() const {
    return id_ ? system_->world().GetBodyPose(id_).position : transform().position();
}

Quaternion Rigidbody::rotation() const {
    return id_ ? system_->world().GetBodyPose(id_).rotation : transform().rotation();
}

void Rigidbody::MovePosition(Vector3 p) {
    if (!id_) return;
    system_->world().SetBodyPose(id_, {p, rotation()});
    // The transform and written_ change together, so the next SyncFromTransform sees no outside
    // move. A dynamic body's transform waits for WriteToTransform.
    if (def_.isKinematic) {
        transform().SetPosition(p);
        written_ = {p, transform().rotation()};
    }
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (!id_) return;
    system_->world().SetBodyPose(id_, {position(), q});
    if (def_.isKinematic) {
        transform().SetRotation(q);
        written_ = {transform().position(), transform().rotation()};
    }
}

void Rigidbody::SyncFromTransform() {
    if (!id_) return;
    const std::uint64_t stamp = transform().changeStamp();
    if (stamp == syncedStamp_) return;
    syncedStamp_ = stamp;
    const Pose now{transform().position(), transform().rotation()};
    // A tiny change leaves written_ alone, so small steps add up: moves of 0.000004 from the
    // origin pass on the third, at 0.000012.
    if (!Moved(now, written_)) return;
    // Someone moved the transform: the body goes there.
    system_->world().SetBodyPose(id_, now);
    written_ = now;
}

void Rigidbody::WriteToTransform() {
    if (!id_ || def_.isKinematic) return;
    const Pose p = system_->world().GetBodyPose(id_);
    transform().SetPositionAndRotation(p.position, p.rotation);
    // Read back rather than copied from p, so later comparisons use what the transform itself
    // reports. The stamp is taken after the write, which keeps it from counting as an outside
    // edit.
    written_ = {transform().position(), transform().rotation()};
    syncedStamp_ = transform().changeStamp();
}

} // namespace Engine
