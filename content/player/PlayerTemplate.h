#pragma once
// The networked player character, registered as the template "Player":
//   Player            hub, capsule, movement, vitals, ray, manager, network identity
//   └ CameraRoot      lowered while crouching (1.7 m above the feet)
//     └ LookRoot      pitch and the look component; owner's copy only (inactive in the template)
//       └ WorldCameraRoot  head bob and shakes; the scene's world camera is attached here
//     └ (EquippedWeaponFeed)  tells the third-person weapon what the owner holds
//   └ Body            the 11-bone humanoid with hit boxes and held models, shown on
//                     other clients' copies; it falls as a ragdoll when they die. It
//                     carries the twelve worn pieces (WornPieces.h) and the animator
//                     with "Body_Vertical"
// The name label above other players' copies is a widget of the map's
// "NickLabels" canvas, placed by the NickLabel component.
namespace Emberwild::Content {

inline constexpr const char* kPlayerTemplate = "Player";
inline constexpr float kEyeHeight = 1.7f;    // metres above the feet
inline constexpr float kPlayerHeight = 2.0f; // capsule, metres

void RegisterPlayerTemplate();

} // namespace Emberwild::Content
