/*
 * Moves a character's bones between kinematic and simulated motion. Awake fills m_Bones and ends
 * in Disable, so the body starts out kinematic; Enable and Disable both use SetBones for the
 * kinematic flag and layer, and in one-body mode they also switch the separate bodies. Enable
 * finally gives the listed bones new parents, which is why OnDestroy has to look for them outside
 * this object.
 */
#include "game/vitals/Ragdoll.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace Emberwild {

void Ragdoll::Awake() {
    m_Bones.clear();
    for (Engine::CharacterJoint* joint : GetComponentsInChildren<Engine::CharacterJoint>(true))
        if (Engine::Rigidbody* body = joint->GetComponent<Engine::Rigidbody>()) m_Bones.emplace_back(body);
    if (m_Pelvis) m_Bones.push_back(m_Pelvis);
    Disable();
}

void Ragdoll::OnDestroy() {
    // Bones still under this transform go with the object, so just those that now hang elsewhere
    // are destroyed by hand.
    for (const BoneToReparent& entry : m_BonesToReparent)
        if (entry.m_Bone && !entry.m_Bone->IsChildOf(transform())) Engine::Object::Destroy(&entry.m_Bone->gameObject());
}

void Ragdoll::SetBones(bool kinematic, const std::string& layerName) {
    // A negative result means the name is unknown; the kinematic flag is still applied below.
    const int layer = Engine::LayerMask::NameToLayer(layerName);
    if (layer < 0) Engine::Log::Warning("[Ragdoll] - no layer named '" + layerName + "'; the bones keep theirs.");
    for (const Engine::Ref<Engine::Rigidbody>& bone : m_Bones) {
        if (!bone) continue;
        bone->SetIsKinematic(kinematic);
        if (layer >= 0) bone->gameObject().SetLayer(layer);
    }
}

void Ragdoll::SetBoneBodiesEnabled(bool enabled) {
    // Leaves first: a bone's body takes the colliders below it until their own come on.
    for (auto bone = m_Bones.rbegin(); bone != m_Bones.rend(); ++bone)
        if (*bone && *bone != m_Pelvis) (*bone)->SetEnabled(enabled);
}

void Ragdoll::Disable() {
    if (m_OneBodyWhileAlive) SetBoneBodiesEnabled(false);
    SetBones(true, m_NormalLayer);
    m_Enabled = false;
}

void Ragdoll::Enable() {
    if (m_OneBodyWhileAlive) {
        // The bones that rode on the pelvis go on with its motion where they are,
        // as bones that moved with the animation on bodies of their own did.
        Engine::Rigidbody* pelvis = m_Pelvis.Get();
        // Read before the other bodies come on, while the pelvis still stands for the whole body.
        const Engine::Vector3 velocity = pelvis ? pelvis->velocity() : Engine::Vector3{};
        const Engine::Vector3 spin = pelvis ? pelvis->angularVelocity() : Engine::Vector3{};
        const Engine::Vector3 centre = pelvis ? pelvis->position() : Engine::Vector3{};
        SetBoneBodiesEnabled(true);
        SetBones(false, m_RagdollLayer);
        // Each bone gets the velocity its point had on the turning pelvis. With velocity (3,0,0),
        // spin (0,2,0) and a bone at offset (1,0,0), the cross product is (0,0,-2) and the bone
        // starts at (3,0,-2).
        for (const Engine::Ref<Engine::Rigidbody>& bone : m_Bones)
            if (bone && bone != m_Pelvis)
                bone->SetVelocity(velocity + Engine::Vector3::Cross(spin, bone->position() - centre));
    } else {
        SetBones(false, m_RagdollLayer);
    }
    for (const BoneToReparent& entry : m_BonesToReparent)
        if (entry.m_Bone) entry.m_Bone->SetParent(entry.m_NewParent.Get(), true);
    m_Enabled = true;
}

} // namespace Emberwild
