/*
 * Matches textures to one surface, plays its sounds and creates its effects. Both PlaySound
 * overloads find the player through Sounds and differ in playing on a source or at a point. The
 * Create methods pass their own template list and warning words to CreateFrom, which does the
 * picking, creating and parenting.
 */
#include "game/player/SurfaceData.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/util/Random.h"

namespace Emberwild {

std::string_view SoundTypeName(SoundType type) {
    // The order must follow the SoundType values, since the value is the index: Chop is 2 and
    // gives the third name.
    static constexpr std::string_view names[kSoundTypeCount] = {
        "Footstep", "BulletImpact", "Chop", "Hit", "Jump", "Land", "SpearPenetration", "ArrowPenetration"};
    const int index = static_cast<int>(type);
    // Both ends are tested because a value cast from a number can be negative or past the list; 8
    // gives an empty view.
    return index >= 0 && index < kSoundTypeCount ? names[index] : std::string_view{};
}

bool SurfaceData::HasTexture(const std::string& texture) const {
    return std::find(m_Textures.begin(), m_Textures.end(), texture) != m_Textures.end();
}

// Hands out a changeable player from a const method, which compiles only because the sound members
// are mutable.
SoundPlayer* SurfaceData::Sounds(SoundType type) const {
    switch (type) {
    case SoundType::Footstep: return &m_FootstepSounds;
    case SoundType::BulletImpact: return &m_BulletImpactSounds;
    case SoundType::Chop: return &m_ChopSounds;
    case SoundType::Hit: return &m_HitSounds;
    case SoundType::Jump: return &m_JumpSounds;
    case SoundType::Land: return &m_LandSounds;
    case SoundType::SpearPenetration: return &m_SpearPenetrationSounds;
    case SoundType::ArrowPenetration: return &m_ArrowPenetrationSounds;
    }
    // Reached only by a value outside the enumerators, as each case returns.
    return nullptr;
}

void SurfaceData::PlaySound(ItemSelectionMethod selectionMethod, SoundType soundType, float volumeFactor,
                            Engine::AudioSource* audioSource) const {
    // A type without a player is passed over in silence.
    if (SoundPlayer* sounds = Sounds(soundType)) sounds->Play(selectionMethod, audioSource, volumeFactor);
}

void SurfaceData::PlaySound(ItemSelectionMethod selectionMethod, SoundType soundType, float volumeFactor,
                            Engine::Vector3 position) const {
    if (SoundPlayer* sounds = Sounds(soundType)) sounds->PlayAtPosition(selectionMethod, position, volumeFactor);
}

Engine::GameObject* SurfaceData::CreateFrom(const std::vector<std::string>& templates, const char* what,
                                            const char* missing, Engine::Vector3 position, Engine::Quaternion rotation,
                                            Engine::Transform* parent) const {
    if (templates.empty()) return nullptr;
    // The index stays inside the list only if Range leaves out its upper end: three templates must
    // give 0, 1 or 2.
    const std::string& path = templates[static_cast<std::size_t>(Engine::Random::Range(0, (int)templates.size()))];
    // An empty path skips Instantiate and ends in the same warning as a template that could not be
    // created.
    Engine::GameObject* created = path.empty() ? nullptr : Engine::Templates::Instantiate(path, position, rotation);
    if (!created) {
        Engine::Log::Warning("[(" + m_Name + ") SurfaceData] - A " + what +
                             " was found null, please check the surface database for missing " + missing + ".");
        return nullptr;
    }
    // The object already stands at its world pose, and the true keeps it there when the parent is
    // set.
    if (parent) created->transform().SetParent(parent, true);
    return created;
}

Engine::GameObject* SurfaceData::CreateBulletDecal(Engine::Vector3 position, Engine::Quaternion rotation,
                                                   Engine::Transform* parent) const {
    return CreateFrom(m_BulletDecals, "decal object", "decals", position, rotation, parent);
}

Engine::GameObject* SurfaceData::CreateBulletImpactFX(Engine::Vector3 position, Engine::Quaternion rotation,
                                                      Engine::Transform* parent) const {
    return CreateFrom(m_BulletImpactFX, "bullet impact FX prefab", "effects", position, rotation, parent);
}

Engine::GameObject* SurfaceData::CreateHitFX(Engine::Vector3 position, Engine::Quaternion rotation,
                                             Engine::Transform* parent) const {
    return CreateFrom(m_HitFX, "hit FX prefab", "effects", position, rotation, parent);
}

Engine::GameObject* SurfaceData::CreateChopFX(Engine::Vector3 position, Engine::Quaternion rotation,
                                              Engine::Transform* parent) const {
    return CreateFrom(m_ChopFX, "chop FX prefab", "effects", position, rotation, parent);
}

} // namespace Emberwild
