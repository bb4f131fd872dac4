#pragma once
// The forest's physical world: the terrain with its collider and its drawn
// surface, the lake's water, trees and rocks with colliders, and the
// climbing tower with its ladder.
namespace Emberwild::Content {

// Trees nearer than this to a spawn point are drawn; all have colliders.
inline constexpr float kTreeDrawRadius = 130.0f;

void BuildForestWorld();

} // namespace Emberwild::Content
