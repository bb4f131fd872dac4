/*
 * Screens a piece request in stages: known template, finite pose, usable rotation, reach and
 * finally rate. Check returns the first reason for refusal and calls Spend only when the rest has
 * passed, so a request refused earlier uses up none of the sender's budget.
 */
#include "game/building/PlacementRequests.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/building/BuildingPiece.h"

using namespace Engine;

namespace Emberwild::Building {
namespace {

constexpr std::string_view kPrefix = "Placement/";

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

} // namespace

BuildingPiece* PlacementRequests::PieceAt(const std::string& path) {
    // Searching from position 0 only makes this a starts-with test, so other templates are never
    // looked up.
    if (path.rfind(kPrefix, 0) != 0) return nullptr;
    GameObject* templateObject = Templates::Find(path);
    return templateObject ? templateObject->GetComponent<BuildingPiece>() : nullptr;
}

std::optional<std::string> PlacementRequests::Check(PieceRequest& request, std::optional<Vector3> sender,
                                                    float buildRange, Net::ActorNumber actor, double now) {
    if (!PieceAt(request.path)) return "'" + request.path + "' is not a building piece";
    if (!Finite(request.position)) return "the position is not finite";
    if (!Finite(request.rotation)) return "the rotation is not finite";
    const float length = std::sqrt(Quaternion::Dot(request.rotation, request.rotation));
    // A rotation of all zeros is finite but has no direction to normalise, so it must be stopped
    // before the next step.
    if (length < 1e-4f) return "the rotation is not a rotation";
    request.rotation = request.rotation.Normalized();
    if (!sender) return "the sender has no character";
    const float distance = Vector3::Distance(*sender, request.position);
    if (distance > buildRange + m_RangeMargin)
        return "the position is " + std::to_string(static_cast<int>(distance)) + " units from the sender";
    if (!Spend(actor, now)) return "more than " + std::to_string(m_RequestsPerSecond) + " requests in a second";
    return std::nullopt;
}

bool PlacementRequests::Spend(Net::ActorNumber actor, double now) {
    std::deque<double>& times = m_Recent[actor];
    while (!times.empty() && now - times.front() >= 1.0) times.pop_front();
    // With a limit of 5 and requests at 0.0, 0.1, 0.2, 0.3 and 0.4, one at 0.9 is refused; at 1.0
    // the first has expired and a new one fits.
    if (static_cast<int>(times.size()) >= m_RequestsPerSecond) return false;
    times.push_back(now);
    return true;
}

} // namespace Emberwild::Building
