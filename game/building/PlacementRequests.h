#pragma once
// What the master accepts of a piece request from another client, and what
// a sender checks before it pays: a registered "Placement/" piece, a finite
// pose within reach of the sender's character and a small per-sender rate.
// Refusing here keeps a forged or flooding client from making the master
// instantiate without end (the room server would then cut the master off).
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "net/protocol/Protocol.h"

namespace Emberwild::Building {

class BuildingPiece;

struct PieceRequest {
    std::string path;
    Engine::Vector3 position;
    Engine::Quaternion rotation; // normalised by Check
};

class PlacementRequests {
public:
    float m_RangeMargin = 3.0f;  // units a request may lie beyond the build range (lag, bounds)
    int m_RequestsPerSecond = 5; // per sender, over any one-second window

    // The piece template registered at `path`, or null when the path is not a piece's.
    static BuildingPiece* PieceAt(const std::string& path);

    // Empty when the request may be placed, else the reason it may not.
    // `sender` is where the requesting character stands (none: unknown).
    // The rotation is normalised in place. Counts against the sender's rate.
    std::optional<std::string> Check(PieceRequest& request, std::optional<Engine::Vector3> sender, float buildRange,
                                     Net::ActorNumber actor, double now);

    // Forgets the sender's budget (it left).
    void Forget(Net::ActorNumber actor) { m_Recent.erase(actor); }

private:
    bool Spend(Net::ActorNumber actor, double now);

    std::map<Net::ActorNumber, std::deque<double>> m_Recent; // accepted request times, oldest first
};

} // namespace Emberwild::Building
