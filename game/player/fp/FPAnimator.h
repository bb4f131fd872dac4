#pragma once
// Drives the animator of a first-person object: draw and holster, and in
// each kind the weapon's own clips. It sits on the object's scene object,
// beside the FPObject and the Animator.
#include "engine/core/Ref.h"
#include "game/core/PlayerBehaviour.h"

namespace Engine {
class Animator;
}

namespace Emberwild {

class FPObject;

class FPAnimator : public PlayerBehaviour {
public:
    Engine::Ref<Engine::Animator> m_Animator;
    float m_DrawSpeed = 1.0f;
    float m_HolsterSpeed = 1.0f;

protected:
    void Start() override;
    // A kind's own wiring; false (after logging) when its weapon is missing.
    virtual bool InitializeKind() { return true; }
    // Each kind re-applies its own floats after a wake or a respawn.
    virtual void ApplyKindFloats() {}
    // Aim start and stop reach OnAim, only while the object is drawn.
    void ListenToAim();
    virtual void OnAim(bool) {}
    // The kind's weapon beside it; without one, the error naming the kind.
    template <class Weapon> bool FindWeapon(Engine::Ref<Weapon>& weapon, const char* kind) {
        weapon = GetComponent<Weapon>();
        if (!weapon) ReportMissingWeapon(kind);
        return static_cast<bool>(weapon);
    }
    void SetFloat(const char* name, float value);
    void SetTrigger(const char* name);

    Engine::Ref<FPObject> m_Object;
    bool m_Initialized = false;

private:
    static void ReportMissingWeapon(const char* kind);
    void ApplyFloats();
    void On_Draw();
    void On_Holster();
    void On_Revived();
};

} // namespace Emberwild
