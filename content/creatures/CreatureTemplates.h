#pragma once
// The bodies of the creatures, registered by their network paths:
//   "Animals/Deer"      root "Deer": a quadruped whose hit boxes are "Head"
//                       (x2), "Body" (x1) and four legs (x0.5); it falls as a
//                       ragdoll and its owner removes the corpse 60 s later.
//   "Animals/Cannibal"  root "Cannibal": the humanoid body; it plays its death
//                       animation on every copy ("RpcDie") and is removed 30 s later.
// Both carry the creature hub, animal vitals, the health relay and a network
// identity; their brains come with the creatures' own work. Death sounds are
// "<root name> Death <n>".
namespace Emberwild::Content {

inline constexpr const char* kDeerTemplate = "Animals/Deer";
inline constexpr const char* kCannibalTemplate = "Animals/Cannibal";

void RegisterCreatureTemplates();

} // namespace Emberwild::Content
