#include "content/player/PlayerTemplate.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/CharacterController.h"
#include "engine/view/Material.h"
#include "engine/view/MeshFactory.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"
#include "game/core/PlayerEventHandler.h"
#include "game/multiplayer/NetworkObject.h"
#include "game/multiplayer/PlayerManager.h"
#include "game/multiplayer/gui/NickLabel.h"
#include "game/player/CCDrivenController.h"
#include "game/player/CameraAnimator.h"
#include "game/player/FPCameraController.h"
#include "game/player/MouseLook.h"
#include "game/player/PlayerSleepHandler.h"
#include "game/player/RootHeightHandler.h"
#include "game/vitals/PlayerVitals.h"
#include "game/world/RaycastManager.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

CCDrivenController* AddMovement(GameObject& player) {
    CharacterController* capsule = player.AddComponent<CharacterController>();
    capsule->SetHeight(kPlayerHeight);
    capsule->SetRadius(0.4f);
    capsule->SetCenter({0.0f, kPlayerHeight * 0.5f, 0.0f});
    capsule->SetSlopeLimit(50.0f);
    capsule->SetStepOffset(0.4f);
    CCDrivenController* movement = player.AddComponent<CCDrivenController>();
    movement->m_Controller = capsule;
    return movement;
}

PlayerVitals* AddVitals(GameObject& player, PlayerEventHandler& hub) {
    PlayerVitals* vitals = player.AddComponent<PlayerVitals>();
    vitals->Player = &hub;
    vitals->m_AudioSource = player.AddComponent<AudioSource>();
    // A jump on flat ground lands at about 6.3 m/s (gravity 20, height 1):
    // hurting from 8 m/s leaves jumps free and still hurts falls from 1.6 m up.
    vitals->m_MinFallSpeed = 8.0f;
    vitals->m_MaxFallSpeed = 20.0f;
    return vitals;
}

GameObject* AddBody(GameObject& player) {
    auto cloth = std::make_shared<Material>();
    cloth->name = "PlayerBody";
    cloth->color = {0.55f, 0.42f, 0.30f, 1.0f};
    GameObject* body = GameObject::Create("Body", &player.transform());
    body->transform().SetLocalPosition({0.0f, kPlayerHeight * 0.5f, 0.0f});
    body->AddComponent<MeshFilter>(MeshFactory::Capsule(0.35f, 1.8f));
    body->AddComponent<MeshRenderer>(cloth);
    body->SetActive(false); // the owner never sees its own body
    return body;
}

std::shared_ptr<Material> Cloth(const char* name, Color color) {
    auto material = std::make_shared<Material>();
    material->name = name;
    material->color = color;
    return material;
}

GameObject* AddPiece(GameObject& body, const std::string& name, Vector3 position, MeshPtr mesh,
                     std::shared_ptr<Material> material) {
    GameObject* piece = GameObject::Create(name, &body.transform());
    piece->transform().SetLocalPosition(position);
    if (mesh) {
        piece->AddComponent<MeshFilter>(std::move(mesh));
        piece->AddComponent<MeshRenderer>(std::move(material));
    }
    return piece;
}

// The wearable pieces by equipment index: 0-5 the Clothing items of the item
// database in their order, 6-10 spare places, 11 the underwear, worn from the
// start and hidden by a jacket or chestplate. Offsets are from the body's centre.
std::vector<Ref<GameObject>> AddEquipment(GameObject& body) {
    const auto leather = Cloth("Leather", {0.45f, 0.28f, 0.15f, 1.0f});
    const auto iron = Cloth("Iron", {0.62f, 0.64f, 0.68f, 1.0f});
    std::vector<Ref<GameObject>> pieces;
    pieces.emplace_back(AddPiece(body, "Leather Hat", {0, 1.0f, 0}, MeshFactory::Cylinder(0.28f, 0.18f), leather));
    pieces.emplace_back(AddPiece(body, "Leather Jacket", {0, 0.3f, 0}, MeshFactory::Box({0.78f, 0.7f, 0.5f}), leather));
    pieces.emplace_back(
        AddPiece(body, "Leather Pants", {0, -0.5f, 0}, MeshFactory::Box({0.66f, 0.7f, 0.44f}), leather));
    pieces.emplace_back(
        AddPiece(body, "Leather Boots", {0, -1.0f, 0.05f}, MeshFactory::Box({0.6f, 0.2f, 0.5f}), leather));
    pieces.emplace_back(AddPiece(body, "Iron Helmet", {0, 1.0f, 0}, MeshFactory::Sphere(0.3f), iron));
    pieces.emplace_back(AddPiece(body, "Iron Chestplate", {0, 0.3f, 0}, MeshFactory::Box({0.8f, 0.72f, 0.52f}), iron));
    for (int i = 6; i <= 10; ++i)
        pieces.emplace_back(AddPiece(body, "Spare " + std::to_string(i), {}, nullptr, nullptr));
    pieces.emplace_back(AddPiece(body, "Underwear", {0, -0.25f, 0}, MeshFactory::Box({0.74f, 0.24f, 0.46f}),
                                 Cloth("Underwear", {0.85f, 0.85f, 0.80f, 1.0f})));
    return pieces;
}

// The body's animator: the owner's vertical look angle bends the upper body.
Animator* AddAnimator(GameObject& body) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "PlayerBody";
    controller->parameters = {{.name = "Body_Vertical", .type = AnimatorParameterType::Float}};
    controller->layers = {{.name = "Base", .states = {{.name = "Idle", .loop = true}}}};
    return body.AddComponent<Animator>(std::move(controller));
}

GameObject* BuildPlayer() {
    GameObject* player = GameObject::Create(kPlayerTemplate);
    player->SetTag("Player");
    PlayerEventHandler* hub = player->AddComponent<PlayerEventHandler>();
    CCDrivenController* movement = AddMovement(*player);
    PlayerVitals* vitals = AddVitals(*player, *hub);
    RaycastManager* ray = player->AddComponent<RaycastManager>();
    ray->m_RayLength = 2.5f; // the eye is 1.7 m up: items on the ground must be in reach
    ray->SetEnabled(false);  // the owner's copy switches it on
    player->AddComponent<NetworkObject>();

    GameObject* cameraRoot = GameObject::Create("CameraRoot", &player->transform());
    cameraRoot->transform().SetLocalPosition({0.0f, kEyeHeight, 0.0f});
    cameraRoot->AddComponent<RootHeightHandler>()->m_CrouchOffset = -0.8f;

    GameObject* lookRoot = GameObject::Create("LookRoot", &cameraRoot->transform());
    MouseLook* look = lookRoot->AddComponent<MouseLook>();
    look->m_LookRoot = &lookRoot->transform();
    look->m_PlayerRoot = &player->transform();
    // Degrees per unit of look delta: a touch drag gives pixels, the mouse 0.15 units per pixel.
    look->m_Sensitivity = 1.0f;
    lookRoot->AddComponent<CameraAnimator>();
    GameObject* cameraMount = GameObject::Create("WorldCameraRoot", &lookRoot->transform());
    FPCameraController* camera = cameraMount->AddComponent<FPCameraController>();
    camera->m_Player = hub;
    camera->m_WalkHeadbob.m_AmountX = 0.03f;
    camera->m_WalkHeadbob.m_AmountY = 0.03f;
    camera->m_RunHeadbob.m_AmountX = 0.05f;
    camera->m_RunHeadbob.m_AmountY = 0.05f;
    lookRoot->SetActive(false); // owner's copy only

    PlayerManager* manager = player->AddComponent<PlayerManager>();
    manager->characterController = movement;
    manager->worldCameraRoot = &cameraMount->transform();
    manager->mouseLook = look;
    GameObject* body = AddBody(*player);
    manager->characterModel = body;
    manager->equipment = AddEquipment(*body);
    manager->animator = AddAnimator(*body);
    NickLabel* label = player->AddComponent<NickLabel>();
    label->character = &player->transform();
    label->SetEnabled(false); // remote copies only
    manager->nickLabel = label;
    manager->playerEventHandler = hub;
    manager->raycastManager = ray;
    manager->playerVitals = vitals;
    manager->ownerOnly = {lookRoot};
    // Asleep, the body neither walks nor aims at things.
    PlayerSleepHandler* sleep = player->AddComponent<PlayerSleepHandler>();
    sleep->m_BehavioursToDisable = {movement, ray};
    return player;
}

} // namespace

void RegisterPlayerTemplate() { Templates::Register(kPlayerTemplate, &BuildPlayer); }

} // namespace Emberwild::Content
