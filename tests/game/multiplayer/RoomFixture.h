#pragma once
// A headless world with the multiplayer client (offline), physics and the
// real player template, stepped in fixed frames.
#include <gtest/gtest.h>

#include "content/player/PlayerTemplate.h"
#include "engine/core/Application.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/multiplayer/NetworkService.h"

namespace Emberwild::MultiplayerTest {

class RoomFixture : public ::testing::Test {
protected:
    RoomFixture() { Content::RegisterPlayerTemplate(); }
    void Seconds(double s) { loop.StepSeconds(s, 1.0 / 60.0); }
    Net::NetworkClient& client() { return network.client(); }

    Engine::LogCapture log;
    Engine::HeadlessLoop loop;
    NetworkService& network = loop.world().AddSystem<NetworkService>();
    Engine::PhysicsSystem& physics = loop.world().AddSystem<Engine::PhysicsSystem>();
};

} // namespace Emberwild::MultiplayerTest
