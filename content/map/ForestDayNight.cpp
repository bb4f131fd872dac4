/*
 * Creates the scene objects for the day cycle and fills in their settings. BuildDayNight makes the
 * clock with its two directional lights, has SetCurves describe light, fog and sky over the day,
 * then adds the looping ambience and the reflection probe. Curve and Ramp turn the short key lists
 * into engine curves and gradients. Key times run from 0 to 1 over one day, with night at both
 * ends and full daylight in the middle.
 */
#include "content/map/ForestDayNight.h"

#include <initializer_list>
#include <utility>

#include "content/sounds/AmbienceSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/view/Light.h"
#include "engine/view/ReflectionProbe.h"
#include "game/world/AmbienceController.h"
#include "game/world/SceneReflection.h"
#include "game/world/TimeOfDay.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

// Flat tangents at every key: the value eases in and out between them.
AnimationCurve Curve(std::initializer_list<std::pair<float, float>> keys) {
    AnimationCurve curve;
    for (const auto& [time, value] : keys) curve.AddKey(time, value);
    return curve;
}

Gradient Ramp(std::initializer_list<std::pair<float, Color>> keys) {
    std::vector<GradientColorKey> colors;
    for (const auto& [time, color] : keys) colors.push_back({color, time});
    Gradient gradient;
    // Colour keys carry no alpha, so two alpha keys hold it at 1 from time 0 to time 1. Each key
    // is written value first, then time, the reverse of the pairs passed in.
    gradient.SetKeys(colors, {{1.0f, 0.0f}, {1.0f, 1.0f}});
    return gradient;
}

Light* MakeSky(const char* name) {
    Light* light = GameObject::Create(name)->AddComponent<Light>();
    light->type = Light::Type::Directional;
    return light;
}

void SetCurves(TimeOfDay& clock) {
    const Color night{0.05f, 0.06f, 0.11f}, dawn{0.78f, 0.55f, 0.45f}, day{0.66f, 0.72f, 0.78f},
        dusk{0.80f, 0.50f, 0.36f};
    // The values at 0.0 and 1.0 are equal, here and in the fog, ambient and moon keys below, so
    // nothing jumps when the day wraps round. Change both ends together.
    clock.m_FogIntensity =
        Curve({{0.0f, 0.011f}, {0.25f, 0.008f}, {0.4f, 0.005f}, {0.6f, 0.005f}, {0.75f, 0.008f}, {1.0f, 0.011f}});
    clock.m_FogColor = Ramp({{0.0f, night},
                             {0.22f, night},
                             {0.27f, dawn},
                             {0.35f, day},
                             {0.65f, day},
                             {0.74f, dusk},
                             {0.8f, night},
                             {1.0f, night}});
    clock.m_AmbientLightColor = Ramp({{0.0f, {0.30f, 0.33f, 0.45f}},
                                      {0.27f, {0.45f, 0.38f, 0.36f}},
                                      {0.4f, {0.45f, 0.48f, 0.55f}},
                                      {0.6f, {0.45f, 0.48f, 0.55f}},
                                      {0.74f, {0.48f, 0.36f, 0.32f}},
                                      {1.0f, {0.30f, 0.33f, 0.45f}}});
    // There are no keys before 0.22 or after 0.77, so a dark night relies on the zero at each end
    // being held.
    clock.m_SunIntensity =
        Curve({{0.22f, 0.0f}, {0.3f, 0.55f}, {0.4f, 1.0f}, {0.6f, 1.0f}, {0.7f, 0.55f}, {0.77f, 0.0f}});
    clock.m_SunColor = Ramp({{0.25f, {1.0f, 0.55f, 0.3f}},
                             {0.38f, {1.0f, 0.93f, 0.82f}},
                             {0.62f, {1.0f, 0.95f, 0.85f}},
                             {0.75f, {1.0f, 0.5f, 0.25f}}});
    // The moon overlaps the sun: it fades out by 0.27 while the sun rises from 0.22, and returns
    // from 0.73 while the sun lasts until 0.77. Moving one set of keys alone can open a gap with
    // neither light.
    clock.m_MoonIntensity =
        Curve({{0.0f, 0.55f}, {0.2f, 0.5f}, {0.27f, 0.0f}, {0.73f, 0.0f}, {0.8f, 0.5f}, {1.0f, 0.55f}});
    clock.m_MoonColor = Ramp({{0.0f, {0.55f, 0.65f, 0.95f}}, {1.0f, {0.55f, 0.65f, 0.95f}}});
    // 1 is the full night sky and 0 the full day sky; halfway through the morning change, at 0.25,
    // the blend is 0.5.
    clock.m_SkyboxBlend = Curve({{0.2f, 1.0f}, {0.3f, 0.0f}, {0.7f, 0.0f}, {0.8f, 1.0f}});
}

AudioSource* Loop(GameObject& object, const AudioClipPtr& clip) {
    AudioSource* source = object.AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    // The loop starts silent, so it is not heard at full volume before a level from the volume
    // curves is applied.
    source->SetVolume(0.0f);
    source->playOnAwake = true;
    return source;
}

void BuildAmbience() {
    GameObject* object = GameObject::Create("Ambience");
    AmbienceController* ambience = object->AddComponent<AmbienceController>();
    ambience->m_DayAudioSrc = Loop(*object, Sounds::DayAmbience());
    ambience->m_NightAudioSrc = Loop(*object, Sounds::NightAmbience());
    // The day and night curves mirror each other, sharing the key times 0.22, 0.3, 0.7 and 0.78,
    // so the two volumes add up to 1 throughout; at 0.26 each is 0.5.
    ambience->m_DayVolCurve = Curve({{0.22f, 0.0f}, {0.3f, 1.0f}, {0.7f, 1.0f}, {0.78f, 0.0f}});
    ambience->m_NightVolCurve =
        Curve({{0.0f, 1.0f}, {0.22f, 1.0f}, {0.3f, 0.0f}, {0.7f, 0.0f}, {0.78f, 1.0f}, {1.0f, 1.0f}});
}

void BuildReflections() {
    GameObject* object = GameObject::Create("SceneReflection");
    ReflectionProbe* probe = object->AddComponent<ReflectionProbe>();
    probe->size = {600.0f, 200.0f, 600.0f};
    probe->intensity = 0.25f; // a sheen at grazing angles, not a mirror
    object->AddComponent<SceneReflection>()->m_ReflectionProbe = probe;
}

} // namespace

void BuildDayNight() {
    GameObject* object = GameObject::Create("TimeOfDay");
    TimeOfDay* clock = object->AddComponent<TimeOfDay>();
    Light* sun = MakeSky("Sun");
    // Of the two lights only the sun is given soft shadows here; the moon keeps the light's
    // default.
    sun->shadows = Light::Shadows::Soft;
    clock->m_Sun = sun;
    clock->m_Moon = MakeSky("Moon");
    // Tilted off the east-west line, so noon light falls at an angle.
    clock->m_RotationAxis = {1.0f, 0.35f, 0.0f};
    SetCurves(*clock);
    BuildAmbience();
    BuildReflections();
}

} // namespace Emberwild::Content
