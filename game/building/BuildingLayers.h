#pragma once
// The layer placed pieces and their sockets live on, so the snap search finds
// pieces and nothing else.
namespace Emberwild::Building {

inline constexpr int kBuildingLayer = 9;
inline constexpr int kBuildingMask = 1 << kBuildingLayer;

} // namespace Emberwild::Building
