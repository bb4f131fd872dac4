/*
 * Builds two placeable camp objects, each a model with a box collider and the component that gives
 * it its behaviour, and registers their builder functions as templates under fixed names.
 * Registration passes function pointers, not finished objects.
 */
#include "content/map/ForestPlacements.h"

#include "content/models/CampModels.h"
#include "content/sounds/AmbienceSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/view/Light.h"
#include "game/player/SleepingBag.h"
#include "game/world/Lamp.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

GameObject* BuildLamp() {
    GameObject* object = Models::Lamp();
    BoxCollider* box = object->AddComponent<BoxCollider>();
    // The box is centred at about half its height (0.82 of 1.65), so it rises from the object's
    // origin and the lamp stands on the ground when its origin is placed there.
    box->SetSize({0.4f, 1.65f, 0.4f});
    box->SetCenter({0.0f, 0.82f, 0.0f});
    Lamp* lamp = object->AddComponent<Lamp>();
    lamp->m_Mode = Lamp::Mode::Both; // lit by the clock, switched by hand
    lamp->m_Light = object->GetComponentInChildren<Light>(true);
    AudioSource* audio = object->AddComponent<AudioSource>();
    audio->SetSpatialBlend(1.0f);
    lamp->m_AudioSource = audio;
    lamp->m_ToggleAudio.m_Sounds = {Sounds::SwitchClick(0), Sounds::SwitchClick(1)};
    return object;
}

GameObject* BuildSleepingBag() {
    GameObject* object = Models::SleepingBag();
    BoxCollider* box = object->AddComponent<BoxCollider>();
    box->SetSize({0.8f, 0.3f, 2.0f});
    box->SetCenter({0.0f, 0.15f, 0.0f});
    object->AddComponent<SleepingBag>();
    return object;
}

} // namespace

void RegisterCampTemplates() {
    // The lamp's entry stands for both templates, so the two have to be registered together.
    if (Templates::Has("Placement/Lamp")) return;
    Templates::Register("Placement/Lamp", &BuildLamp);
    Templates::Register("Placement/Sleeping Bag", &BuildSleepingBag);
}

} // namespace Emberwild::Content
