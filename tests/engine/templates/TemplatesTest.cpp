/*
 * Templates are registered under path-like keys, then looked up and instantiated, to check that a
 * copy is an ordinary object and that a key stops resolving once its template is destroyed or
 * unregistered.
 */
#include "engine/templates/Templates.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"

namespace Engine {
namespace {

TEST(Templates, InstantiatesARegisteredTemplateAtAPose) {
    HeadlessLoop loop;
    GameObject* axe = GameObject::CreateTemplate("Stone Axe");
    Templates::Register("Pickups/Stone Axe", axe);
    GameObject* copy = Templates::Instantiate("Pickups/Stone Axe", Vector3(1, 2, 3), Quaternion::Identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_EQ(copy->transform().position(), Vector3(1, 2, 3));
    // Instantiating leaves the registration as it was, still pointing at the original.
    EXPECT_EQ(Templates::Find("Pickups/Stone Axe"), axe);
}

TEST(Templates, MissingOrDestroyedTemplatesAreRefusedWithAWarning) {
    HeadlessLoop loop;
    LogCapture log;
    EXPECT_EQ(Templates::Instantiate("Pickups/Nothing", Vector3(), Quaternion::Identity()), nullptr);
    GameObject* lamp = GameObject::CreateTemplate("Lamp");
    Templates::Register("Pickups/Lamp", lamp);
    Object::Destroy(lamp);
    // The lookup waits for one step, so nothing is promised about Find within the frame of the
    // Destroy call.
    loop.Step();
    EXPECT_EQ(Templates::Find("Pickups/Lamp"), nullptr);
    // A live template under the key again means the next null comes from Unregister and not from
    // the earlier destruction.
    Templates::Register("Pickups/Lamp", GameObject::CreateTemplate("Lamp"));
    Templates::Unregister("Pickups/Lamp");
    EXPECT_EQ(Templates::Find("Pickups/Lamp"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "No template is registered at 'Pickups/Nothing'."), 1);
}

} // namespace
} // namespace Engine
