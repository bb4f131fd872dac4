#pragma once
// A first-person object that attacks. Only FPManager's attack gate calls the
// tryers; a weapon sends Attack when an attack actually happens.
#include "game/player/fp/FPObject.h"

namespace Engine {
class Camera;
}

namespace Emberwild {

class FPWeaponBase : public FPObject {
public:
    Message<> m_Attack;
    bool m_UseWhileNearObjects = true; // may be used and aimed while close to an object

    Message<>& Attack() { return m_Attack; }

    virtual bool TryAttackOnce(Engine::Camera& camera);
    virtual bool TryAttackContinuously(Engine::Camera& camera);
    // Guns narrow the world view while aimed; nothing else does.
    virtual bool NarrowsViewWhenAimed() const { return false; }

protected:
    // One use of the drawn item: a unit of durability, and the item's end at
    // none left (through the hub's DestroyEquippedItem).
    void Wear();
};

} // namespace Emberwild
