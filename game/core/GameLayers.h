#pragma once
// The object layers the game names. Every client names them the same way
// before it builds a scene; registering twice changes nothing.
namespace Emberwild {

class GameLayers {
public:
    static constexpr int Hitbox = 8; // the body parts weapons hit while the body is alive

    static void Register();
};

} // namespace Emberwild
