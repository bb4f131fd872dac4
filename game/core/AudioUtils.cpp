/*
 * Plays interface sounds, creates sources on objects of their own and fades volumes with routines.
 * Running fades are listed in a map keyed by the source's life token, and an id tells a fade from
 * the one that replaced it. LerpVolumeOverTime stops the old fade, registers the new one and then
 * starts its routine, which removes its own entry at the end.
 */
#include "game/core/AudioUtils.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "base/math/Mathf.h"

namespace Emberwild {

void AudioUtils::Play2D(const Engine::AudioClipPtr& clip, float volume) {
    if (m_2DAudioSource && clip) m_2DAudioSource->PlayOneShot(clip, volume);
}

Engine::AudioSource* AudioUtils::CreateAudioSource(const std::string& name, Engine::Transform* parent,
                                                   Engine::Vector3 localPosition, bool is2D, float startVolume,
                                                   float minDistance) {
    Engine::GameObject* object = Engine::GameObject::Create(name, parent ? parent : &transform());
    object->transform().SetLocalPosition(localPosition);
    auto* source = object->AddComponent<Engine::AudioSource>();
    source->SetVolume(startVolume);
    source->SetSpatialBlend(is2D ? 0.0f : 1.0f);
    source->SetMinDistance(minDistance);
    return source;
}

Engine::Routine AudioUtils::FadeVolume(Engine::Ref<Engine::AudioSource> source, float target, float speed,
                                       std::shared_ptr<FadeMap> fades, std::uint64_t fadeId) {
    // As a local of the coroutine, this guard runs when the fade finishes and also when its frame
    // is destroyed midway. The id check keeps an old fade from erasing its successor's entry under
    // the same key.
    struct Unregister {
        std::shared_ptr<FadeMap> fades;
        const Engine::LifeToken* key;
        std::uint64_t id;
        ~Unregister() {
            auto found = fades->find(key);
            if (found != fades->end() && found->second.Id == id) fades->erase(found);
        }
    } unregister{std::move(fades), source.token(), fadeId};

    // A source destroyed during the fade ends the loop. At speed 0.5 and a frame of 0.02 seconds
    // each step is 0.01, so a fade from 1 to 0 takes about two seconds.
    while (source && std::fabs(source->volume() - target) > 0.01f) {
        source->SetVolume(Engine::Mathf::MoveTowards(source->volume(), target, speed * Engine::Time::deltaTime()));
        co_await Engine::NextFrame{};
    }
}

void AudioUtils::LerpVolumeOverTime(Engine::AudioSource* audioSource, float targetVolume, float speed) {
    if (!audioSource) return;
    const Engine::LifeToken* key = audioSource->lifeToken().get();
    auto found = m_LevelSetters->find(key);
    if (found != m_LevelSetters->end()) {
        // The handle is copied out first, because erasing the entry destroys the one stored in it.
        Engine::RoutineHandle running = found->second.Routine;
        m_LevelSetters->erase(found);
        StopRoutine(running);
    }
    // Registered before it starts: a fade that is already at its target ends
    // inside StartRoutine and must find its own entry to remove.
    const std::uint64_t id = ++m_NextFadeId;
    (*m_LevelSetters)[key] = Fade{id, {}};
    Engine::RoutineHandle handle = StartRoutine(FadeVolume(audioSource, targetVolume, speed, m_LevelSetters, id));
    // Looked up again because the fade may already have ended and removed its entry; indexing the
    // map would bring back an entry that nothing removes.
    auto entry = m_LevelSetters->find(key);
    if (entry != m_LevelSetters->end() && entry->second.Id == id) entry->second.Routine = handle;
}

bool AudioUtils::IsFading(const Engine::Ref<Engine::AudioSource>& audioSource) const {
    return audioSource.token() && m_LevelSetters->count(audioSource.token()) != 0;
}

} // namespace Emberwild
