#pragma once
// The scene's shared audio: one non-positional source for interface sounds,
// creation of sources, volume fades (at most one per source) and the last
// gunshot, which creatures listen to.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Gunshot.h"
#include "game/core/Value.h"

namespace Emberwild {

class AudioUtils : public Engine::Component {
public:
    explicit AudioUtils(Engine::Ref<Engine::AudioSource> source2D = nullptr) : m_2DAudioSource(std::move(source2D)) {}

    // Each shot is a new record, so every shot reaches the listeners.
    Value<std::shared_ptr<const Gunshot>> LastGunshot{nullptr};

    void Play2D(const Engine::AudioClipPtr& clip, float volume);
    // A new object `name` under `parent` (this object when none) with a
    // source: fully positional unless `is2D`.
    Engine::AudioSource* CreateAudioSource(const std::string& name, Engine::Transform* parent,
                                           Engine::Vector3 localPosition, bool is2D, float startVolume,
                                           float minDistance);
    // Moves the source's volume to `targetVolume` at `speed` per second,
    // replacing a fade already running on that source where it stands.
    void LerpVolumeOverTime(Engine::AudioSource* audioSource, float targetVolume, float speed);
    bool IsFading(const Engine::Ref<Engine::AudioSource>& audioSource) const;

private:
    struct Fade {
        std::uint64_t Id = 0;
        Engine::RoutineHandle Routine;
    };
    using FadeMap = std::map<const Engine::LifeToken*, Fade>;

    static Engine::Routine FadeVolume(Engine::Ref<Engine::AudioSource> source, float target, float speed,
                                      std::shared_ptr<FadeMap> fades, std::uint64_t fadeId);

    Engine::Ref<Engine::AudioSource> m_2DAudioSource;
    // Shared with the running fades, which unregister themselves however they end.
    std::shared_ptr<FadeMap> m_LevelSetters = std::make_shared<FadeMap>();
    std::uint64_t m_NextFadeId = 0;
};

} // namespace Emberwild
