/*
 * Sets up the room in which damage and death are tested and builds the animal that takes the hits.
 * The fixture registers the animal's template, starts recording sent calls and joins the room, so
 * a test can begin with Spawn. Invoke plays the part of a remote sender, while Sent shows what the
 * local client sent in return or by itself.
 */
#pragma once
// An offline one-player room with physics and audio, a test animal template
// ("Test/Animal": hub, vitals, relay, death handler, a head hit box with a
// rigid body) and the record of every call the client sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/util/Random.h"
#include "game/core/AIEventHandler.h"
#include "game/core/GameLayers.h"
#include "game/multiplayer/NetworkService.h"
#include "game/vitals/AnimalVitals.h"
#include "game/vitals/EntityDeathHandler.h"
#include "game/vitals/HealthRelay.h"
#include "game/vitals/HitBox.h"

namespace Emberwild::VitalsTest {

inline constexpr const char* kAnimal = "Test/Animal";

// Wires by hand what the components need from each other. The head's hit box points back to the
// root's network identity and event hub, so a hit on the child can be traced to the animal.
inline Engine::GameObject* BuildAnimal() {
    Engine::GameObject* root = Engine::GameObject::Create("Animal");
    auto* hub = root->AddComponent<AIEventHandler>();
    auto* vitals = root->AddComponent<AnimalVitals>();
    // Regeneration would raise health between two checks and blur the amounts a test compares.
    vitals->m_HealthRegeneration.m_Enabled = false;
    auto* identity = root->AddComponent<NetworkObject>();
    root->AddComponent<HealthRelay>();
    auto* death = root->AddComponent<EntityDeathHandler>();
    death->m_AudioSource = root->AddComponent<Engine::AudioSource>();
    // A generated tone, so no sound file has to be loaded.
    death->m_DeathAudio.m_Sounds = {Engine::AudioClip::Tone("Animal Death 1", 300.0f, 0.05f)};
    death->m_DestroyTimer = 5.0f;
    Engine::GameObject* head = Engine::GameObject::Create("Head", &root->transform());
    head->transform().SetLocalPosition({0, 1, 0});
    auto* collider = head->AddComponent<Engine::BoxCollider>();
    auto* body = head->AddComponent<Engine::Rigidbody>();
    // A kinematic body is not moved by gravity; otherwise the head would fall away from the
    // animal.
    body->SetIsKinematic(true);
    auto* box = head->AddComponent<HitBox>();
    box->Collider = collider;
    box->Rigidbody = body;
    box->ParentPhotonView = identity;
    box->ParentEntity = hub;
    // Any factor other than 1 lets a test tell a scaled head hit from a plain one.
    box->m_DamageMultiplier = 2.0f;
    return root;
}

class RoomTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    RoomTest() {
        Engine::Random::InitState(3);
        // Registered before any object is created, so the layers are there when the animals are
        // built.
        GameLayers::Register();
        Engine::Templates::Register(kAnimal, &BuildAnimal);
        // Installed before the room is joined, so the record covers calls from the very start.
        client().SetRpcSentObserver([this](const Net::SentRpc& call) { sent.push_back(call); });
        // EXPECT rather than ASSERT, which cannot be used in a constructor.
        EXPECT_TRUE(client().SetOfflineMode(true));
        EXPECT_TRUE(client().JoinOrCreateRoom("test", {}));
    }
    ~RoomTest() override { Engine::Templates::Unregister(kAnimal); }

    Net::NetworkClient& client() { return network.client(); }
    void Seconds(double s) { loop.StepSeconds(s, kFrame); }

    // A network-instantiated animal, its first frame run.
    Engine::GameObject* Spawn(Engine::Vector3 at = {0, 0, 0}) {
        const auto info = client().Instantiate(kAnimal, at, Engine::Quaternion::Identity());
        EXPECT_TRUE(info);
        // The first view belongs to the root, where BuildAnimal puts the NetworkObject. The result
        // is null when instantiation or lookup fails.
        NetworkObject* object = info ? network.Find(info->views.front()) : nullptr;
        loop.Step(1, kFrame);
        return object ? &object->gameObject() : nullptr;
    }
    // Finds the AIEventHandler through its base type. The object must exist and carry a hub, as
    // the result is dereferenced.
    static EntityEventHandler& Hub(Engine::GameObject* o) { return *o->GetComponent<EntityEventHandler>(); }
    // Looks the child up by the name BuildAnimal gives it, so the two strings must stay equal.
    static HitBox& Head(Engine::GameObject* o) {
        return *o->transform().Find("Head")->gameObject().GetComponent<HitBox>();
    }
    static Net::ViewId View(Engine::GameObject* o) { return o->GetComponent<NetworkObject>()->viewId; }

    // The calls named `method` sent so far.
    std::vector<Net::SentRpc> Sent(const std::string& method) const {
        std::vector<Net::SentRpc> out;
        for (const Net::SentRpc& call : sent)
            if (call.method == method) out.push_back(call);
        return out;
    }
    // Gives false when the view does not exist or when InvokeRpc itself returns false, so a test
    // can check a refusal directly.
    bool Invoke(Engine::GameObject* o, const std::string& method, Net::ActorNumber sender, Net::Values args) {
        Net::NetworkView* view = client().View(View(o));
        return view && view->InvokeRpc(method, args, Net::RpcInfo{sender, view->Id()});
    }

    Engine::LogCapture log;
    Engine::HeadlessLoop loop;
    NetworkService& network = loop.world().AddSystem<NetworkService>();
    Engine::PhysicsSystem& physics = loop.world().AddSystem<Engine::PhysicsSystem>();
    // Loopback output lets sounds play without an audio device.
    Engine::AudioSystem& audio = loop.world().AddSystem<Engine::AudioSystem>(
        Engine::AudioDeviceSettings{.output = Engine::AudioDeviceSettings::Output::Loopback});
    std::vector<Net::SentRpc> sent;
};

} // namespace Emberwild::VitalsTest
