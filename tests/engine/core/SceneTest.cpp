/*
 * Tests what a scene load replaces, what survives it and which callbacks it runs. The fixture
 * registers builders for indices 0 to 2, each making a controller and a piece of scenery.
 * LoadScene only files a request that the next Step carries out, so tests load, step and then
 * look. Controller::Instance is static and outlives a test, so the tests that load a scene set it
 * back to null at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneManager.h"

using namespace Engine;

namespace {

// A scene-wide service reached through a class-level reference.
class Controller : public Component {
public:
    // Awake overwrites this, so after a load it refers to the new scene's controller.
    static inline Ref<Controller> Instance;
    int generation = 0;
    void Awake() override { Instance = this; }
};

class Service : public Component {};

// Records whether its end came with the scene's teardown or on its own.
class TeardownProbe : public Component {
public:
    // Set this before the object can die: OnDestroy uses it unchecked, and the vector must still
    // exist then.
    std::vector<bool>* seen = nullptr;
    void OnDestroy() override { seen->push_back(gameObject().world().isTearingDown()); }
};

struct Scenes : ::testing::Test {
    HeadlessLoop loop;
    // Counts builds over the three scenes together, so a controller's generation tells which load
    // made it, whatever the index.
    int built = 0;
    std::vector<int> loaded;

    void SetUp() override {
        for (int index : {0, 1, 2})
            SceneManager::RegisterScene(index, [this] {
                GameObject::Create("controller")->AddComponent<Controller>()->generation = ++built;
                GameObject::Create("scenery");
            });
    }
    void OnLoaded(int index) { loaded.push_back(index); }
};

} // namespace

TEST_F(Scenes, LoadAtEndOfFrameKeepsPersistentObjects) {
    SceneManager::sceneLoaded().Add({this, &Scenes::OnLoaded});
    SceneManager::LoadScene(0);
    // Still -1, meaning no scene yet, because the load waits for the end of the frame.
    EXPECT_EQ(SceneManager::activeSceneIndex(), -1);
    loop.Step(1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
    GameObject* service = GameObject::Create("service");
    GameObject::Create("service child", &service->transform())->AddComponent<Service>();
    // Called on the root, it keeps the child too; the Service found after the next load sits on
    // that child.
    GameObject::DontDestroyOnLoad(service);
    Ref<GameObject> scenery = GameObject::Find("scenery");
    Ref<Controller> first = Controller::Instance;
    ASSERT_TRUE(first);

    SceneManager::LoadScene(1);
    loop.Step(1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
    EXPECT_FALSE(scenery);
    EXPECT_FALSE(first);
    ASSERT_TRUE(Controller::Instance);
    EXPECT_EQ(Controller::Instance->generation, 2);
    EXPECT_NE(GameObject::Find("service"), nullptr);
    EXPECT_NE(GameObject::FindObjectOfType<Service>(), nullptr);
    EXPECT_EQ(loaded, (std::vector<int>{0, 1}));

    // Remove finds the entry by the same object and method that were added, and returns whether it
    // did.
    EXPECT_TRUE(SceneManager::sceneLoaded().Remove({this, &Scenes::OnLoaded}));
    SceneManager::LoadScene(2);
    loop.Step(1);
    // The third load did happen; the size staying at 2 shows the handler is gone.
    EXPECT_EQ(loaded.size(), 2u);
    Controller::Instance = nullptr;
}

TEST_F(Scenes, TeardownFlagHoldsOnlyWhileTheSceneIsSwept) {
    std::vector<bool> seen;
    SceneManager::LoadScene(0);
    loop.Step(1);
    GameObject* alone = GameObject::Create("alone");
    alone->AddComponent<TeardownProbe>()->seen = &seen;
    // Dies in an ordinary frame with no load pending, which gives the first entry, false. The
    // probe made below is left for the load to remove and gives true.
    Object::Destroy(alone);
    loop.Step(1);
    GameObject::Create("swept")->AddComponent<TeardownProbe>()->seen = &seen;
    SceneManager::LoadScene(1);
    loop.Step(1);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_FALSE(loop.world().isTearingDown());
    Controller::Instance = nullptr;
}

TEST_F(Scenes, UnknownBuildIndexIsRefused) {
    LogCapture log;
    SceneManager::LoadScene(7);
    // The refused request leaves the active index as it was, even after a full frame.
    loop.Step(1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), -1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[SceneManager] - Scene with build index 7 is not registered"));
}

TEST_F(Scenes, BootstrapRunsOnceBeforeTheFirstSceneLoad) {
    int runs = 0;
    // Starts as true, the failing value, so a callback that never runs can't pass.
    bool sceneExistedAtBootstrap = true;
    Application::beforeFirstSceneLoad().Add({this, 1, [&] {
                                                 ++runs;
                                                 sceneExistedAtBootstrap = GameObject::Find("controller") != nullptr;
                                                 GameObject::DontDestroyOnLoad(GameObject::Create("AccountService"));
                                             }});
    SceneManager::LoadScene(0);
    loop.Step(1);
    SceneManager::LoadScene(1);
    loop.Step(1);
    // The object and the number 1 identify the entry, so the function can be null here. The lambda
    // holds references to locals, so it must leave the list before this test returns.
    Application::beforeFirstSceneLoad().Remove({this, 1, nullptr});
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(sceneExistedAtBootstrap);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 3u); // service + the scene's two
    EXPECT_NE(GameObject::Find("AccountService"), nullptr);
    Controller::Instance = nullptr;
}
