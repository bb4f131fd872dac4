#pragma once
// The limp body of a character: at creation it collects the rigid bodies of
// every character joint under its object plus the pelvis, and holds them
// kinematic on the hit-box layer (animation drives them); Enable lets physics
// take them on the ragdoll layer.
// With m_OneBodyWhileAlive the living body is one physics object: every
// bone's own body but the pelvis's is switched off, so their colliders ride
// on the pelvis (posed in place as the animation moves them); Enable switches
// them on again, each bone with its body and joint.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/vitals/BoneToReparent.h"

namespace Engine {
class Rigidbody;
}

namespace Emberwild {

class Ragdoll : public Engine::Component {
public:
    Engine::Ref<Engine::Rigidbody> m_Pelvis;
    std::string m_NormalLayer = "Hitbox";
    std::string m_RagdollLayer = "Default";
    std::vector<BoneToReparent> m_BonesToReparent;
    std::string m_SurfaceTexture; // the texture id of the body's surface
    std::vector<Engine::Ref<Engine::Rigidbody>> m_Bones;
    bool m_OneBodyWhileAlive = false;

    void Enable();
    void Disable();
    bool IsEnabled() const { return m_Enabled; }

protected:
    void Awake() override;
    // Bones that left the body when it went limp go with it.
    void OnDestroy() override;

private:
    void SetBones(bool kinematic, const std::string& layerName);
    void SetBoneBodiesEnabled(bool enabled);

    bool m_Enabled = false;
};

} // namespace Emberwild
