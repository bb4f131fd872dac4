/*
 * Gives each object its own life token and clears it on destruction. Refs share the token, so it
 * outlives the object and they read null. Destroy only passes a request to the current world.
 */
#include "engine/core/Object.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

Object::Object() : life_(std::make_shared<LifeToken>(LifeToken{this})) {}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    if (life_) life_->object = nullptr;
}

void Object::Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    World* world = World::Current();
    if (!world) {
        Log::Error("[Object] - Destroy called with no world running");
        return;
    }
    world->RequestDestroy(*object, delaySeconds);
}

} // namespace Engine
