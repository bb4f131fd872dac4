#pragma once
// The player's hub: every activity, attempt, value and message the player's
// components and screens meet on, after the entity members.
#include <deque>
#include <memory>

#include "engine/core/Ref.h"
#include "base/math/Vector2.h"
#include "game/core/Activity.h"
#include "game/core/EntityEventHandler.h"

namespace Engine {
class GameObject;
}

namespace Emberwild {

class SavableItem;
class RaycastData;
class SleepingBag;
namespace Building {
class BuildingPiece;
}

class PlayerEventHandler : public EntityEventHandler {
public:
    PlayerEventHandler() = default;
    // A copy (an instantiated template) is a fresh hub: the registrations
    // belong to the original's components, and the copy's own components
    // register theirs when they are created.
    PlayerEventHandler(const PlayerEventHandler& other) : EntityEventHandler(other) {}

    Value<Engine::Vector3> LastSleepPosition{Engine::Vector3::Zero()};
    Value<float> Stamina{100.0f};
    Value<float> Thirst{100.0f}; // 100 is fully watered
    Value<float> Hunger{100.0f}; // 100 is fully fed
    Value<int> Defense{0};       // percent of damage the worn armour removes
    Value<Engine::Vector2> MovementInput{Engine::Vector2::Zero()};
    Value<Engine::Vector2> LookInput{Engine::Vector2::Zero()};
    Value<Engine::Vector3> LookDirection{Engine::Vector3::Zero()};
    Value<bool> ViewLocked{false};
    Value<float> MovementSpeedFactor{1.0f};
    std::deque<Engine::Ref<Engine::GameObject>> NearLadders; // oldest first
    Value<std::shared_ptr<Emberwild::RaycastData>> RaycastData{nullptr};
    Attempt<> InteractOnce;
    Value<bool> InteractContinuously{false};
    Value<bool> IsCloseToAnObject{false};
    Attempt<std::shared_ptr<SavableItem>, bool> ChangeEquippedItem; // item (null: none), instantly
    Value<std::shared_ptr<SavableItem>> EquippedItem{nullptr};
    Attempt<> DestroyEquippedItem;
    Attempt<Engine::Ref<SleepingBag>> StartSleeping;
    Activity Sleep;
    Activity Walk;
    Attempt<> AttackOnce;
    Attempt<> AttackContinuously;
    Value<bool> CanShowObjectPreview{false};
    Attempt<> PlaceObject;
    Value<Engine::Ref<Building::BuildingPiece>> SelectedBuildable{nullptr};
    Activity SelectBuildable;
    Attempt<> RotateObject;
    Activity Run;
    Activity Crouch;
    Activity Jump;
    Activity Aim;
};

} // namespace Emberwild
