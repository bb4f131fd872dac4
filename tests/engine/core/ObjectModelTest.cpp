/*
 * Checks how game objects and components are created, looked up, cloned and destroyed, by driving
 * a headless loop and reading back what the hooks did. A test builds objects, calls Step where
 * deferred work has to happen, then compares references, lookups or the hook journal. Small
 * components carry the evidence: one holds references for cloning, one marks objects for searches,
 * one remembers where it stood in Awake. The layer and path-registered template tests share the
 * same fixture, and the lookup and layer tests check results that need no frame at all.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Recorder.h"

using namespace Engine;
using EngineTest::Journal;
using EngineTest::Recorder;

namespace {

// Its two references lie on opposite sides of a copied tree, so one clone shows both a redirected
// and a shared reference.
class Health : public Component {
public:
    float max = 100.0f;
    Ref<Transform> head;  // inside the hierarchy: follows the copy
    Ref<GameObject> camp; // outside: shared by every copy
    // Starts at -1, which no count can give, so a skipped Awake can't pass for an empty result.
    int childHealthSeenOnAwake = -1;
    // The search starts at this object and, with true, takes in inactive ones. If Awake ran while
    // a clone was still being built, the count would come out too small.
    void Awake() override { childHealthSeenOnAwake = static_cast<int>(GetComponentsInChildren<Health>(true).size()); }
};

class Marker : public Component {};

// Members are destroyed in reverse order of declaration, so keep the loop after the journal.
struct ObjectModel : ::testing::Test {
    Journal journal; // outlives the world, whose teardown still calls hooks
    HeadlessLoop loop;
};

} // namespace

TEST_F(ObjectModel, DestroyIsDeferredToTheEndOfTheFrameAndRefsThenReadMissing) {
    Time::SetFixedDeltaTime(10.0f); // keeps fixed steps out of the journal
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    auto* rec = child->AddComponent<Recorder>(&journal, "child");
    Ref<GameObject> parentRef = parent;
    Ref<Recorder> recRef = rec;
    Ref<Recorder> sameRec = rec;
    // This frame takes the creation hooks and Start, so that clearing afterwards leaves just the
    // frame under test in the journal.
    loop.Step(1);
    journal.clear();

    GameObject::Destroy(rec); // and its object: the hooks still run once
    GameObject::Destroy(parent);
    // Destroy only marks the object; references stay true until the step below reaches its end.
    EXPECT_TRUE(parentRef);
    EXPECT_EQ(recRef.Get(), rec); // still usable in the same step
    loop.Step(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(recRef);
    // A reference to a destroyed object equals nullptr, yet two references to the same destroyed
    // object still equal each other.
    EXPECT_EQ(recRef, nullptr);
    EXPECT_EQ(recRef, sameRec); // identity survives
    EXPECT_EQ(GameObject::Find("child"), nullptr);
    // The marked object gets one last Update and LateUpdate before the sweep. Destroying both the
    // component and its parent object still gives a single OnDisable and OnDestroy.
    EXPECT_EQ(journal, (Journal{"child.Update", "child.LateUpdate", "child.OnDisable", "child.OnDestroy"}));
}

TEST_F(ObjectModel, DelayedDestroyWaitsForGameTime) {
    GameObject* o = GameObject::Create("o");
    Ref<GameObject> ref = o;
    GameObject::Destroy(o, 1.0f);
    // Nine frames reach 0.9 s, short of the 1 s delay. Two more reach 1.1 s, so the check doesn't
    // hang on ten additions of 0.1 landing exactly on 1.
    loop.Step(9, 0.1);
    EXPECT_TRUE(ref);
    loop.Step(2, 0.1);
    EXPECT_FALSE(ref);
}

TEST_F(ObjectModel, DestroyingOneComponentKeepsTheObject) {
    GameObject* o = GameObject::Create("o");
    Ref<Marker> m = o->AddComponent<Marker>();
    // What is passed decides what dies: a component pointer removes that component and leaves its
    // object findable.
    GameObject::Destroy(m.Get());
    loop.Step(1);
    EXPECT_FALSE(m);
    EXPECT_EQ(o->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(GameObject::Find("o"), o);
}

TEST_F(ObjectModel, InstantiateCopiesTheTreeAndRedirectsInnerReferences) {
    GameObject* camp = GameObject::Create("camp");
    GameObject* tmpl = GameObject::CreateTemplate("Wolf");
    tmpl->SetTag("Animal");
    tmpl->SetLayer(9);
    GameObject* head = GameObject::CreateTemplate("Head", &tmpl->transform());
    head->transform().SetLocalPosition({0, 1, 0});
    // This second Health, on the child, is what makes the clone's count 2 below.
    head->AddComponent<Health>()->max = 5.0f;
    auto* h = tmpl->AddComponent<Health>();
    h->max = 42.0f;
    h->head = &head->transform();
    h->camp = camp;
    EXPECT_EQ(GameObject::Find("Wolf"), nullptr); // templates are not in the scene

    GameObject* a = GameObject::Instantiate(*tmpl, {10, 0, 0}, Quaternion::Identity());
    GameObject* b = GameObject::Instantiate(*tmpl, {20, 0, 0}, Quaternion::Identity());
    auto* ha = a->GetComponent<Health>();
    ASSERT_NE(ha, nullptr);
    EXPECT_EQ(a->name(), "Wolf(Clone)");
    EXPECT_EQ(a->tag(), "Animal");
    EXPECT_EQ(a->layer(), 9);
    EXPECT_FLOAT_EQ(ha->max, 42.0f);
    EXPECT_EQ(ha->childHealthSeenOnAwake, 2); // all components existed before Awake
    ASSERT_TRUE(ha->head);
    EXPECT_EQ(ha->head.Get(), a->transform().Find("Head"));
    // The reference must not keep pointing into the template, or moving one clone's head would
    // move the original.
    EXPECT_NE(ha->head.Get(), &head->transform());
    EXPECT_EQ(ha->camp.Get(), camp);
    // Head keeps its local offset (0, 1, 0) under a root placed at (10, 0, 0), which gives (10, 1,
    // 0) in the world.
    EXPECT_FLOAT_EQ(ha->head->position().x, 10.0f);
    EXPECT_FLOAT_EQ(ha->head->position().y, 1.0f);
    EXPECT_NE(b->GetComponent<Health>()->head.Get(), ha->head.Get());
    // Two clones with two Health components each make 4; the template's own two are not counted.
    EXPECT_EQ(GameObject::FindObjectsOfType<Health>().size(), 4u);
}

TEST_F(ObjectModel, InstantiatingAnInactiveTemplateGivesAnInactiveCopyWithNoHooks) {
    GameObject* tmpl = GameObject::CreateTemplate("Box");
    tmpl->SetActive(false);
    // The clone carries the same journal pointer and label, so its hooks would show up in this
    // journal.
    tmpl->AddComponent<Recorder>(&journal, "box");
    GameObject* copy = GameObject::Instantiate(*tmpl);
    loop.Step(1);
    EXPECT_TRUE(journal.empty());
    // False leaves inactive objects out. With true the answer is 1, the copy, since the template
    // is still not counted.
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>(false).size(), 0u);
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>(true).size(), 1u);
    // Awake and OnEnable run inside this call, with no Step in between; Start is not among them
    // yet.
    copy->SetActive(true);
    EXPECT_EQ(journal, (Journal{"box.Awake", "box.OnEnable"}));
}

TEST_F(ObjectModel, LookupsByNameTagTypeAndHierarchy) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", &root->transform());
    GameObject* leaf = GameObject::Create("leaf", &mid->transform());
    leaf->SetTag("Player");
    auto* rootMarker = root->AddComponent<Marker>();
    auto* leafMarker = leaf->AddComponent<Marker>();
    EXPECT_EQ(GameObject::Find("leaf"), leaf);
    EXPECT_EQ(GameObject::FindWithTag("Player"), leaf);
    // Both searches begin at the object itself. Leaf finds its own marker, while mid has none and
    // goes up to root or down to leaf.
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), leafMarker);
    EXPECT_EQ(mid->GetComponentInParent<Marker>(), rootMarker);
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(), leafMarker);
    // The path is relative to the transform asked, one slash for each level down.
    EXPECT_EQ(root->transform().Find("mid/leaf"), &leaf->transform());

    // Leaf's own flag is untouched, but an inactive ancestor is enough to hide it from lookups by
    // name and tag.
    mid->SetActive(false);
    EXPECT_EQ(GameObject::Find("leaf"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    // The one found is root's own marker; true adds the marker on the hidden leaf.
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(GameObject::FindObjectsOfType<Marker>(true).size(), 2u);
}

TEST_F(ObjectModel, BadLayerAndCyclicParentAreRefused) {
    LogCapture log;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->transform());
    // A layer is a bit position in a mask, so 32 is one past the last bit of a 32-bit mask. The
    // refused call leaves the old value.
    a->SetLayer(32);
    EXPECT_EQ(a->layer(), 0);
    // b is already below a, so this would close a loop; a stays a root.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    // One error for each of the two refusals.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(ObjectModel, LayerNamesMapBothWaysAndGuardTheFixedOnes) {
    LogCapture log;
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    ASSERT_TRUE(LayerMask::SetLayerName(20, "Test Layer"));
    EXPECT_EQ(LayerMask::NameToLayer("Test Layer"), 20);
    EXPECT_EQ(LayerMask::LayerToName(20), "Test Layer");
    // A name that isn't known adds no bit, so the result is 1 + 1048576 = 1048577.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Test Layer", "No Such Layer"}), (1 << 0) | (1 << 20));
    EXPECT_EQ(LayerMask::NameToLayer("No Such Layer"), -1);
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    // Failed lookups above stay silent; the three refused renames below log one error each.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_FALSE(LayerMask::SetLayerName(2, "Mine")) << "engine layers keep their names";
    EXPECT_FALSE(LayerMask::SetLayerName(21, "Test Layer")) << "a name belongs to one layer";
    EXPECT_FALSE(LayerMask::SetLayerName(22, ""));
    EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

namespace {

class Placed : public Component {
public:
    Vector3 positionOnAwake;
    void Awake() override { positionOnAwake = transform().position(); }
};

} // namespace

TEST_F(ObjectModel, TemplatesByPathFromBuildersAndTemplateObjects) {
    // The builder gives no position, yet Awake must see (1, 2, 3). So Awake has to wait until
    // Instantiate has placed what the builder returned.
    Templates::Register("Pickups/Stone", [] {
        GameObject* o = GameObject::Create("Stone");
        o->AddComponent<Placed>();
        return o;
    });
    GameObject* wolf = GameObject::CreateTemplate("Wolf");
    wolf->AddComponent<Placed>();
    // The object itself is registered, so Find hands back this same pointer, while Instantiate
    // makes a copy.
    Templates::Register("Animals/Wolf", *wolf);

    GameObject* stone = Templates::Instantiate("Pickups/Stone", {1, 2, 3}, Quaternion::Identity());
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->GetComponent<Placed>()->positionOnAwake, Vector3(1, 2, 3)); // placed before Awake
    EXPECT_EQ(Templates::Find("Animals/Wolf"), wolf);
    EXPECT_EQ(Templates::Find("Pickups/Stone"), nullptr); // a builder has no object to read
    EXPECT_EQ(Templates::Find("Animals/None"), nullptr);
    GameObject* w = Templates::Instantiate("Animals/Wolf", {4, 0, 0}, Quaternion::Identity());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetComponent<Placed>()->positionOnAwake, Vector3(4, 0, 0));

    LogCapture log;
    // An unknown path gives null and a warning that names the path, so callers have to check the
    // result.
    EXPECT_EQ(Templates::Instantiate("Placement/Nothing", {}, {}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Templates] - nothing is registered at path 'Placement/Nothing'"));
}
