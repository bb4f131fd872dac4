#pragma once
// The layer placed pieces live on, so the snap search finds pieces and
// nothing else. Sockets have a layer of their own that meets no layer: a
// base holds thousands of them, and the snap search reaches them through
// their pieces, so the simulation has nothing to do with them.
namespace Emberwild::Building {

inline constexpr int kBuildingLayer = 11; // after Hitbox 8, Player 9 and FirstPerson 10 of GameLayers
inline constexpr int kBuildingMask = 1 << kBuildingLayer;
inline constexpr int kSocketLayer = 12;

} // namespace Emberwild::Building
