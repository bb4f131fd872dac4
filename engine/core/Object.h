#pragma once
// Base of everything that lives in a world and can be destroyed: game
// objects and components. Each object owns a life token that weak references
// share; destruction clears the token, so every kept Ref reads as missing.
#include <memory>

namespace Engine {

class Object;

struct LifeToken {
    Object* object = nullptr; // null once the object is destroyed
};

class Object {
public:
    virtual ~Object();

    // Destruction happens at the end of the frame, or at the end of the first
    // frame `delaySeconds` of game time later. The object stays usable until then.
    static void Destroy(Object* object, float delaySeconds = 0.0f);

    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

protected:
    Object();
    // A copy is a new object with its own identity.
    Object(const Object&);
    Object& operator=(const Object&) = delete;

private:
    friend class World;
    std::shared_ptr<LifeToken> life_;
};

} // namespace Engine
