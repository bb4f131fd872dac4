#pragma once
// One material kind: the textures that count as it, its sounds by SoundType
// and its effect templates (registered template paths; an empty path is a
// missing entry). The data is fixed for the game; only the clip order inside
// the sound players changes as they play, hence they are mutable.
#include <string>
#include <vector>

#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "game/core/SoundPlayer.h"
#include "game/player/SoundType.h"

namespace Engine {
class AudioSource;
class GameObject;
class Transform;
} // namespace Engine

namespace Emberwild {

class SurfaceData {
public:
    std::string m_Name;
    std::vector<std::string> m_Textures;
    mutable SoundPlayer m_FootstepSounds;
    mutable SoundPlayer m_JumpSounds;
    mutable SoundPlayer m_LandSounds;
    mutable SoundPlayer m_BulletImpactSounds;
    std::vector<std::string> m_BulletDecals;
    std::vector<std::string> m_BulletImpactFX;
    mutable SoundPlayer m_ChopSounds;
    mutable SoundPlayer m_HitSounds;
    std::vector<std::string> m_ChopFX;
    std::vector<std::string> m_HitFX;
    bool m_IsPenetrable = false;
    mutable SoundPlayer m_SpearPenetrationSounds;
    mutable SoundPlayer m_ArrowPenetrationSounds;

    const std::string& Name() const { return m_Name; }
    bool IsPenetrable() const { return m_IsPenetrable; }
    bool HasTexture(const std::string& texture) const;
    // The sound player of a type; null outside the eight.
    SoundPlayer* Sounds(SoundType type) const;

    void PlaySound(ItemSelectionMethod selectionMethod, SoundType soundType, float volumeFactor,
                   Engine::AudioSource* audioSource) const;
    void PlaySound(ItemSelectionMethod selectionMethod, SoundType soundType, float volumeFactor,
                   Engine::Vector3 position) const;

    // A copy of one template picked at random, at the pose under `parent`
    // (none: the scene root); none when the list is empty, and none with the
    // surface's warning when the picked entry is missing.
    Engine::GameObject* CreateBulletDecal(Engine::Vector3 position, Engine::Quaternion rotation,
                                          Engine::Transform* parent = nullptr) const;
    Engine::GameObject* CreateBulletImpactFX(Engine::Vector3 position, Engine::Quaternion rotation,
                                             Engine::Transform* parent = nullptr) const;
    Engine::GameObject* CreateHitFX(Engine::Vector3 position, Engine::Quaternion rotation,
                                    Engine::Transform* parent = nullptr) const;
    Engine::GameObject* CreateChopFX(Engine::Vector3 position, Engine::Quaternion rotation,
                                     Engine::Transform* parent = nullptr) const;

private:
    Engine::GameObject* CreateFrom(const std::vector<std::string>& templates, const char* what, const char* missing,
                                   Engine::Vector3 position, Engine::Quaternion rotation,
                                   Engine::Transform* parent) const;
};

} // namespace Emberwild
