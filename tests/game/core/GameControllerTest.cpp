/*
 * Checks that the list of sleeping bags ignores a null registration, keeps the rest in order and
 * removes just the one asked for.
 */
#include "game/core/GameController.h"

#include <gtest/gtest.h>

#include "engine/core/HeadlessLoop.h"

namespace Emberwild {
namespace {

TEST(GameController, SleepingBagsRegisterAndUnregister) {
    Engine::HeadlessLoop loop;
    // The list is static and outlives each test, so it is emptied here and again at the end.
    GameController::SleepingBag.clear();
    auto* first = Engine::GameObject::Create("Bag 1");
    auto* second = Engine::GameObject::Create("Bag 2");
    GameController::RegisterSleepingBag(&first->transform());
    GameController::RegisterSleepingBag(&second->transform());
    GameController::RegisterSleepingBag(nullptr);
    ASSERT_EQ(GameController::SleepingBag.size(), 2u);
    GameController::UnRegisterSleepingBag(&first->transform());
    // The second removal finds nothing and must leave the other bag alone.
    GameController::UnRegisterSleepingBag(&first->transform());
    ASSERT_EQ(GameController::SleepingBag.size(), 1u);
    EXPECT_EQ(GameController::SleepingBag[0].Get(), &second->transform());
    GameController::SleepingBag.clear();
}

} // namespace
} // namespace Emberwild
