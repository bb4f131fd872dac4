/*
 * Defines how each station and loot box is put together and registers those builders by path. A
 * builder makes the model at the origin, gives it a solid box collider and adds the gameplay
 * component; both fires share AddFire() and both boxes share AddBox(). Models and code meet
 * through child names ("Glow", "Fire", "Lid"). When a child isn't found, the builder skips that
 * part and still returns the object.
 */
#include "content/stations/StationTemplates.h"

#include "content/models/NatureModels.h"
#include "content/models/StationModels.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "game/stations/Anvil.h"
#include "game/stations/LootObject.h"
#include "game/stations/SmeltingStation.h"
#include "game/vitals/DamageArea.h"
#include "game/world/Firelight.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

// Callers pass a centre at half the height, so the box stands on the object's base at y = 0: a
// height of 0.4 goes with a centre at 0.2.
void AddCollider(GameObject& object, Vector3 center, Vector3 size) {
    auto* collider = object.AddComponent<BoxCollider>();
    collider->SetCenter(center);
    collider->SetSize(size);
}

// A second of soft crackle: low-passed noise with a slow swell, looped.
AudioClipPtr FireLoop() {
    // Built on first use and shared by every fire; each fire has its own source to play it.
    static const AudioClipPtr clip = [] {
        constexpr int kRate = 22050;
        std::vector<float> samples(kRate);
        float low = 0;
        std::uint32_t seed = 12345;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            const float noise = static_cast<float>(seed >> 8) / 16777216.0f * 2 - 1;
            low += (noise - low) * 0.08f;
            // Taken from higher bits of the same random state, this is true for about one sample
            // in 900, or some 24 times a second. Each hit adds a single sample of unfiltered
            // noise, heard as a tick over the soft base.
            const bool crackle = (seed >> 3) % 900 == 0;
            samples[i] = low * 0.6f + (crackle ? noise * 0.8f : 0.0f);
        }
        return AudioClip::FromSamples("Fire Loop", samples, 1, kRate);
    }();
    return clip;
}

// Expects the object that carries the flames and hands its particles, light and sound to the
// station, which keeps plain pointers to them.
void AddFire(SmeltingStation& station, GameObject& fireObject) {
    station.m_Fire = fireObject.GetComponent<ParticleSystem>();
    auto* firelight = fireObject.AddComponent<Firelight>();
    firelight->m_Light = fireObject.GetComponent<Light>();
    // The model's own light values become the base for the firelight; the numbers 2 and 6 apply
    // only when the model has no light.
    firelight->m_LightIntensity = firelight->m_Light ? firelight->m_Light->intensity : 2.0f;
    firelight->m_LightRange = firelight->m_Light ? firelight->m_Light->range : 6.0f;
    station.m_FireLight = firelight;
    auto* source = fireObject.AddComponent<AudioSource>();
    source->SetClip(FireLoop());
    source->SetLoop(true);
    // The loop starts out silent, so a newly built station makes no fire sound until the volume is
    // raised through the source stored below.
    source->SetVolume(0);
    station.m_FireSource = source;
}

GameObject* BuildCampfire() {
    GameObject* fire = Models::Campfire({0, 0, 0});
    AddCollider(*fire, {0, 0.2f, 0}, {1.0f, 0.4f, 1.0f});
    auto* station = fire->AddComponent<SmeltingStation>();
    station->m_Type = SmeltingStationType::Campfire;
    if (Transform* glow = fire->transform().Find("Glow")) AddFire(*station, glow->gameObject());
    // Standing in the flames hurts while they burn.
    GameObject* area = GameObject::Create("Fire Area", &fire->transform());
    // A trigger doesn't block movement. It reaches 0.2 past the solid collider on each side (1.4
    // against 1.0 wide), so a body stopped by the logs still overlaps it; at equal size it could
    // only touch the edge.
    auto* trigger = area->AddComponent<BoxCollider>();
    trigger->SetCenter({0, 0.6f, 0});
    trigger->SetSize({1.4f, 1.2f, 1.4f}); // reaches past the logs' collider
    trigger->SetIsTrigger(true);
    station->m_DamageArea = area->AddComponent<DamageArea>();
    return fire;
}

GameObject* BuildFurnace() {
    GameObject* furnace = Models::Furnace({0, 0, 0});
    AddCollider(*furnace, {0, 0.55f, 0}, {1.1f, 1.1f, 1.1f});
    // The type is left at the component's default here, while the campfire sets its own. A change
    // of that default would change the furnace.
    auto* station = furnace->AddComponent<SmeltingStation>();
    if (Transform* fire = furnace->transform().Find("Fire")) AddFire(*station, fire->gameObject());
    return furnace;
}

GameObject* BuildAnvil() {
    GameObject* anvil = Models::Anvil({0, 0, 0});
    AddCollider(*anvil, {0, 0.45f, 0}, {0.5f, 0.9f, 0.8f});
    anvil->AddComponent<Anvil>();
    return anvil;
}

// Returns the loot component so that each builder can set what differs: the storage box turns
// saving on, the crate fills in its first items.
LootObject& AddBox(GameObject& box, Vector3 size) {
    AddCollider(box, {0, size.y * 0.5f, 0}, size);
    auto* loot = box.AddComponent<LootObject>();
    if (Transform* lid = box.transform().Find("Lid")) loot->m_Cover = lid;
    return *loot;
}

GameObject* BuildStorageBox() {
    GameObject* box = Models::StorageBox({0, 0, 0});
    AddBox(*box, {1.0f, 0.6f, 0.6f}).m_SaveItems = true;
    return box;
}

GameObject* BuildCrate() {
    GameObject* crate = Models::Crate({0, 0, 0});
    LootObject& loot = AddBox(*crate, {0.8f, 0.7f, 0.8f});
    // The list must have its size before it is indexed. Entry 0 is the random one, and the three
    // names go to entries 1 to 3, hence the i + 1 below.
    loot.m_InitialItems.resize(4);
    loot.m_InitialItems[0].m_Random = true;
    const char* named[] = {"Water Bottle", "Canned Beans", "Bandage"};
    for (std::size_t i = 0; i < 3; ++i) loot.m_InitialItems[i + 1].m_CustomName = named[i];
    return crate;
}

} // namespace

// Only the functions' addresses are stored, so nothing is built at this point. The paths are
// lookup keys, and a renamed one has to change for whoever asks for it.
void RegisterStationTemplates() {
    Templates::Register("Placement/Campfire", &BuildCampfire);
    Templates::Register("Placement/Furnace", &BuildFurnace);
    Templates::Register("Placement/Anvil", &BuildAnvil);
    Templates::Register("Placement/Storage Box", &BuildStorageBox);
    Templates::Register("Loot/Crate", &BuildCrate);
}

} // namespace Emberwild::Content
