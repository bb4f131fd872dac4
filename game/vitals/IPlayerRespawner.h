#pragma once
namespace Emberwild {

// The room play's part of a respawn (new position, fresh vitals and objects),
// which the player's death handler asks for once the wait is over.
class IPlayerRespawner {
public:
    virtual ~IPlayerRespawner() = default;
    virtual void RespawnPlayer() = 0;
};

} // namespace Emberwild
