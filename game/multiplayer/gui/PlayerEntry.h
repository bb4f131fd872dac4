#pragma once
// One row of the players list: the name, and a kick button that only the
// room's master sees, on every row but its own.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "net/client/Player.h"

namespace Engine {
class GameObject;
class Text;
} // namespace Engine

namespace Emberwild {

class PlayersList;

class PlayerEntry : public Engine::Component {
public:
    Engine::Ref<Engine::Text> nick;
    Engine::Ref<Engine::GameObject> kick; // the kick button
    Engine::Ref<PlayersList> manager;
    Net::Player player;

    void Populate(PlayersList* m, const Net::Player& p);
    void Kick(); // the kick button
    bool kickShown() const;
};

} // namespace Emberwild
