// The free-standing placeables a held item puts down, at "Placement/<world object>".
#include "content/building/BuildingTemplates.h"
#include "content/building/PieceTemplate.h"
#include "content/models/PieceModels.h"
#include "content/sounds/AmbienceSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/view/Light.h"
#include "game/player/SleepingBag.h"
#include "game/world/Lamp.h"

using namespace Engine;
using Emberwild::Building::BuildingPiece;
using Emberwild::Building::BuildingSpace;
using Emberwild::Models::Finish;

namespace Emberwild::Content {
namespace {

// One visible box in the piece's own space. `euler` comes last and defaults to zero, so table rows
// for upright boxes can leave it out.
struct Box {
    const char* name;
    Vector3 center;
    Vector3 size;
    Finish finish;
    Vector3 euler{};
};

// The parts are only for show; one box, `blockCenter` and `blockSize`, does the blocking however
// many parts there are.
struct Placeable {
    const char* name;
    std::vector<Box> parts;
    Vector3 blockCenter;
    Vector3 blockSize;
};

// Adding a row is enough to get a new placeable registered and listed by PlaceableNames. Extra
// components are chosen by comparing names, so renaming the lamp or the sleeping bag here would
// leave it without its behaviour.
const std::vector<Placeable>& Placeables() {
    // The campfire's logs all run through the centre, so turns of 0, 60 and 120 degrees make a
    // six-armed star. The furnace's mouth is centred at z = 0.61 and 0.02 thick, so it lies on the
    // body's front face at 0.6 instead of being buried in it.
    static const std::vector<Placeable> all = {
        {"Campfire",
         {{"Log", {0, 0.1f, 0}, {0.9f, 0.14f, 0.14f}, Finish::DarkWood, {0, 0, 0}},
          {"Log", {0, 0.1f, 0}, {0.9f, 0.14f, 0.14f}, Finish::DarkWood, {0, 60, 0}},
          {"Log", {0, 0.1f, 0}, {0.9f, 0.14f, 0.14f}, Finish::DarkWood, {0, 120, 0}},
          {"Embers", {0, 0.08f, 0}, {0.45f, 0.1f, 0.45f}, Finish::Ember}},
         {0, 0.15f, 0},
         {0.9f, 0.3f, 0.9f}},
        {"Furnace",
         {{"Body", {0, 0.6f, 0}, {1.2f, 1.2f, 1.2f}, Finish::Stone},
          {"Mouth", {0, 0.45f, 0.61f}, {0.5f, 0.4f, 0.02f}, Finish::Ember},
          {"Chimney", {0.3f, 1.5f, -0.3f}, {0.35f, 0.6f, 0.35f}, Finish::Stone}},
         {0, 0.6f, 0},
         {1.2f, 1.2f, 1.2f}},
        {"Anvil",
         {{"Foot", {0, 0.25f, 0}, {0.5f, 0.5f, 0.35f}, Finish::DarkWood},
          {"Face", {0, 0.6f, 0}, {0.9f, 0.2f, 0.35f}, Finish::Steel},
          {"Horn", {0.55f, 0.6f, 0}, {0.25f, 0.12f, 0.15f}, Finish::Steel}},
         {0, 0.35f, 0},
         {1.0f, 0.7f, 0.4f}},
        {"Storage Box",
         {{"Chest", {0, 0.35f, 0}, {1.2f, 0.7f, 0.7f}, Finish::Wood},
          {"Lid", {0, 0.73f, 0}, {1.24f, 0.06f, 0.74f}, Finish::DarkWood}},
         {0, 0.38f, 0},
         {1.24f, 0.76f, 0.74f}},
        {"Sleeping Bag",
         {{"Bag", {0, 0.08f, 0}, {0.8f, 0.16f, 2.0f}, Finish::Cloth},
          {"Pillow", {0, 0.14f, -0.8f}, {0.6f, 0.12f, 0.3f}, Finish::Cloth}},
         {0, 0.1f, 0},
         {0.8f, 0.2f, 2.0f}},
        {"Lamp",
         {{"Pole", {0, 0.8f, 0}, {0.08f, 1.6f, 0.08f}, Finish::Steel},
          {"Lantern", {0, 1.7f, 0}, {0.25f, 0.3f, 0.25f}, Finish::Ember}},
         {0, 0.9f, 0},
         {0.3f, 1.8f, 0.3f}},
    };
    return all;
}

// The parts that make a placed lamp or bag work; previews copy none of them.
void AddLampParts(BuildingPiece& piece) {
    GameObject* glow = GameObject::CreateTemplate("Light", &piece.transform());
    // The same height as the centre of the lantern box in the table; move both together.
    glow->transform().SetLocalPosition({0, 1.7f, 0});
    Light* light = glow->AddComponent<Light>();
    light->type = Light::Type::Point;
    light->color = {1.0f, 0.78f, 0.45f};
    light->intensity = 2.2f;
    light->range = 12.0f;
    // Starts dark; the Lamp gets the pointer below and decides when it shines.
    light->SetEnabled(false);
    Lamp* lamp = piece.gameObject().AddComponent<Lamp>();
    lamp->m_Mode = Lamp::Mode::Both; // lit by the clock, switched by hand
    lamp->m_Light = light;
    AudioSource* audio = piece.gameObject().AddComponent<AudioSource>();
    audio->SetSpatialBlend(1.0f);
    lamp->m_AudioSource = audio;
    lamp->m_ToggleAudio.m_Sounds = {Sounds::SwitchClick(0), Sounds::SwitchClick(1)};
}

} // namespace

// Taken from the table once, on the first call, so the names and their order cannot drift from
// what is registered.
const std::vector<std::string>& PlaceableNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Placeable& p : Placeables()) out.emplace_back(p.name);
        return out;
    }();
    return names;
}

// Placeables are paid with the held item itself, so they carry no cost of their own.
void RegisterPlaceableTemplates(const ItemDatabase& database) {
    for (const Placeable& placeable : Placeables()) {
        BuildingPiece* p = MakePieceTemplate(placeable.name, BuildingSpace::None, database);
        // MakePieceTemplate has just filled this from the item's recipe, so it has to be cleared
        // afterwards, or placing would ask for the materials again.
        p->m_RequiredItems.clear();
        p->m_RequiresSockets = false;
        for (const Box& part : placeable.parts)
            Models::BoxPart(p->transform(), part.name, part.center, part.size, part.finish, part.euler);
        AddBlock(*p, placeable.blockCenter, placeable.blockSize);
        // Bounds take half sizes, and 0.45 instead of 0.5 keeps them a tenth smaller than the box.
        // For the furnace, 1.2 gives 0.54, so they span y 0.06 to 1.14 and stay clear of the
        // ground it stands on.
        p->m_Bounds = {placeable.blockCenter, placeable.blockSize * 0.45f};
        if (p->Name() == "Lamp") AddLampParts(*p);
        if (p->Name() == "Sleeping Bag") p->gameObject().AddComponent<SleepingBag>();
    }
}

} // namespace Emberwild::Content
