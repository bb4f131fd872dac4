/*
 * Tests received vectors and rotations for NaN and infinity, and logs refused calls.
 */
#include "game/multiplayer/RpcArgs.h"

#include "engine/core/Log.h"

namespace Emberwild {

bool IsFinite(const Engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool IsFinite(const Engine::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The constant false lets a bool check warn and fail in one statement, as PlayerWeapon::FromOwner
// does.
bool RefuseRpc(const std::string& call, const Net::RpcInfo& info, const std::string& why) {
    Engine::Log::Warning("[RPC] - Refused \"" + call + "\" from actor " + std::to_string(info.sender) + ": " + why);
    return false;
}

} // namespace Emberwild
