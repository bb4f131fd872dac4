#pragma once
// A first-person object of the local player: the thing held in front of the
// camera for one inventory item. FPManager draws and holsters it; the item's
// "Durability" value is taken at draw time so that uses can wear it.
#include <memory>
#include <string>

#include "game/core/Message.h"
#include "game/core/PlayerBehaviour.h"
#include "game/items/ItemPropertyValue.h"

namespace Emberwild {

class SavableItem;

class FPObject : public PlayerBehaviour {
public:
    Message<> Draw;
    Message<> Holster;

    bool IsEnabled = false; // true between draw and holster
    std::shared_ptr<SavableItem> CorrespondingItem;
    float LastDrawTime = 0.0f;

    int m_ObjectID = -1;                  // sent to the third-person weapon model
    std::string m_ObjectName = "Unnamed"; // the item definition it shows
    int m_TargetFOV = 45;                 // first-person camera fov while out, degrees

    int ObjectID() const { return m_ObjectID; }
    const std::string& ObjectName() const { return m_ObjectName; }
    int TargetFOV() const { return m_TargetFOV; }
    // The drawn item's "Durability" value; null when it has none or nothing is drawn.
    const std::shared_ptr<ItemProperty::Value>& Durability() const { return m_Durability; }

    virtual void On_Draw(std::shared_ptr<SavableItem> correspondingItem);
    virtual void On_Holster();

protected:
    std::shared_ptr<ItemProperty::Value> m_Durability;
};

} // namespace Emberwild
