// The renderer's index follows the world: what is added and destroyed,
// not what templates hold, and cameras in the order they were made.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/view/Camera.h"
#include "engine/view/MeshFactory.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"
#include "render/SceneIndex.h"

using namespace Engine;

namespace {

// Builds a small world under a HeadlessLoop, adds a SceneIndex to it as a system and compares its
// lists with the objects made. Each test sets up the loop before creating anything. Drawn makes
// objects with a mesh renderer, and Holds asks the index whether it lists one of them.
GameObject* Drawn(const char* name) {
    GameObject* o = GameObject::Create(name);
    o->AddComponent<MeshFilter>(MeshFactory::Box());
    o->AddComponent<MeshRenderer>(std::make_shared<Material>());
    return o;
}

// Matches on the owning object's address, so a copy and its template count as different objects.
bool Holds(const Render::SceneIndex& index, const GameObject* o) {
    const auto& all = index.meshRenderers();
    return std::any_of(all.begin(), all.end(), [o](const MeshRenderer* r) { return &r->gameObject() == o; });
}

TEST(SceneIndexTest, FollowsWhatTheWorldAddsAndDestroysButNotTemplates) {
    HeadlessLoop loop;
    GameObject* before = Drawn("Before");
    // Added after one object exists, so the index must pick up what is already there as well as
    // what comes later.
    auto& index = loop.world().AddSystem<Render::SceneIndex>();
    GameObject* after = Drawn("After");
    GameObject* pattern = GameObject::CreateTemplate("Pattern");
    pattern->AddComponent<MeshFilter>(MeshFactory::Box());
    pattern->AddComponent<MeshRenderer>(std::make_shared<Material>());
    GameObject* copy = GameObject::Instantiate(*pattern);
    EXPECT_TRUE(Holds(index, before));
    EXPECT_TRUE(Holds(index, after));
    EXPECT_TRUE(Holds(index, copy));
    // Before, After and the copy; the template's own renderer would make it four.
    EXPECT_EQ(index.meshRenderers().size(), 3u);
    Object::Destroy(before);
    loop.Step(1);
    EXPECT_EQ(index.meshRenderers().size(), 2u);
    EXPECT_TRUE(Holds(index, after));
    EXPECT_TRUE(Holds(index, copy));
}

TEST(SceneIndexTest, CamerasKeepTheirCreationOrderWhenOneGoes) {
    HeadlessLoop loop;
    auto& index = loop.world().AddSystem<Render::SceneIndex>();
    std::vector<Camera*> made;
    for (const char* name : {"A", "B", "C", "D"}) made.push_back(GameObject::Create(name)->AddComponent<Camera>());
    // Taking one from the middle tests the order: moving the last camera into the gap would give
    // A, D, C.
    Object::Destroy(&made[1]->gameObject());
    loop.Step(1);
    EXPECT_EQ(index.cameras(), (std::vector<Camera*>{made[0], made[2], made[3]}));
}

} // namespace
