#pragma once
#include "game/core/HealthEventData.h"

namespace Emberwild {

// What weapons look for on the object of the collider they hit; an object
// without one is not hurt. The record is taken by value: each receiver may
// scale its own copy.
class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void ReceiveDamage(HealthEventData damageData) = 0;
};

} // namespace Emberwild
