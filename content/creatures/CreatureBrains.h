#pragma once
// The minds of the creatures, added to their bodies: navigation agent,
// settings (senses, legs, hunger, melee), brain with goals, actions and
// fallback, the animator's receivers and the animation sync for the others.
//   Cannibal: kills players it sees (1..10), eats when hungry (0..5) after
//     180 s; chases and attacks (reach 2, 25 a hit, a swing each 0.8 s
//     within 1.5 m); patrols 4 points within 15 m, growling every 6 s;
//     sees 20 m in 120 degrees, hears shots within 50 m; walks 1.8, runs 6 m/s.
//   Deer: keeps away from players (1..12), eats when hungry (0..5) after
//     60 s; flees from within 10 m; patrols within 12 m; sees 20 m in 240
//     degrees, hears nothing; walks 1.5, runs 6.5 m/s.
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace Emberwild::Content {

void AddCannibalMind(Engine::GameObject& root, Engine::Animator& animator, Engine::Transform& eyes);
void AddDeerMind(Engine::GameObject& root, Engine::Animator& animator, Engine::Transform& eyes);

} // namespace Emberwild::Content
