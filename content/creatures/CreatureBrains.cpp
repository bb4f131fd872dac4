/*
 * Gives a creature's body its navigation, senses, goals and actions. AddMind attaches and
 * cross-links the components both creatures share, and each creature's function then fills in its
 * own goals, actions and sounds. The brain ends up owning goals and actions through unique
 * pointers, so whatever still has to be read from an action, such as its clips, must be read
 * before it is moved in.
 */
#include "content/creatures/CreatureBrains.h"

#include <initializer_list>

#include "content/creatures/CreatureSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/ai/actions/Attack.h"
#include "game/ai/actions/Chase.h"
#include "game/ai/actions/Eat.h"
#include "game/ai/actions/FindFood.h"
#include "game/ai/actions/Flee.h"
#include "game/ai/actions/Patrol.h"
#include "game/ai/brain/AIAnimator.h"
#include "game/ai/brain/AIBrain.h"
#include "game/ai/brain/AISyncAnimation.h"
#include "game/ai/goals/AvoidPlayer.h"
#include "game/ai/goals/KillPlayer.h"
#include "game/ai/goals/SatisfyHunger.h"
#include "game/core/GameLayers.h"
#include "game/multiplayer/CreaturePoseStream.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

using namespace Emberwild::AI;

// Filled by position in the calls below, so reordering the fields would silently swap values.
// Speeds are in metres per second, distances in metres, the angle in degrees and `hungerAfter` in
// seconds.
struct Body {
    float walk, run, stop;
    int viewAngle, hearRange;
    float hungerAfter;
};

// Plain pointers to components attached to the creature's root; nothing here is owned.
struct Mind {
    AISettings* settings;
    AIBrain* brain;
    CreaturePoseStream* poses;
};

// What the others hear the creature say: every clip of these players, in this order on every device.
void Voices(const Mind& mind, std::initializer_list<const SoundPlayer*> players) {
    // The clips are copied at once, so the players must already have their sounds, while the
    // pointers are needed only during the call.
    for (const SoundPlayer* player : players)
        mind.poses->voices.insert(mind.poses->voices.end(), player->m_Sounds.begin(), player->m_Sounds.end());
}

Mind AddMind(GameObject& root, Animator& animator, Transform& eyes, const Body& body) {
    auto* agent = root.AddComponent<NavMeshAgent>();
    agent->SetSpeed(body.walk);
    agent->SetAngularSpeed(360.0f);
    agent->SetAcceleration(12.0f);
    agent->SetStoppingDistance(body.stop);
    agent->radius = 0.5f;
    // Kept off here so that creatures run by another device are not steered locally as well.
    agent->SetEnabled(false); // the device that runs the creature switches it on
    auto* settings = root.AddComponent<AISettings>();
    settings->m_Agent = agent;
    // AddMind adds no audio source of its own; the body has to bring one before its mind is added.
    settings->m_AudioSource = root.GetComponent<AudioSource>();
    settings->m_Movement.m_WalkSpeed = body.walk;
    settings->m_Movement.m_RunSpeed = body.run;
    EntityDetection& sight = settings->m_Detection;
    sight.m_TargetSearchDelay = 0.25f;
    sight.m_Eyes = &eyes;
    sight.m_ViewRadius = 20;
    sight.m_ViewAngle = body.viewAngle;
    sight.m_HearRange = body.hearRange;
    // Masks hold one bit per layer: the shift selects the players' layer, and the plain 1 below
    // selects layer 0.
    sight.m_SpotMask = 1 << GameLayers::Player;
    sight.m_ObstacleMask = 1; // the ground, trees and rocks
    settings->m_Vitals.m_HungerRegenerationTime = body.hungerAfter;
    auto* brain = root.AddComponent<AIBrain>();
    brain->m_MinPlanInterval = 0.5f;
    brain->m_MinGoalPriorityCheckInterval = 0.5f;
    brain->m_Settings = settings;
    // Settings and brain point at each other, so this link has to wait until both exist.
    settings->m_Brain = brain;
    // This goes on the animator's own object, where the receivers of its animation events are
    // sought, while the sync component and pose stream sit on the root.
    animator.gameObject().AddComponent<AIAnimator>()->m_Animator = &animator;
    root.AddComponent<AISyncAnimation>()->animator = &animator;
    auto* poses = root.AddComponent<CreaturePoseStream>();
    poses->animator = &animator;
    settings->m_PoseStream = poses;
    return {settings, brain, poses};
}

// G must derive from Goal. `x` is the low and `y` the high end of the priority range.
template <class G> std::unique_ptr<Goal> MakeGoal(float x, float y) {
    auto goal = std::make_unique<G>();
    goal->m_PriorityRange = {x, y};
    return goal;
}

// Returns the concrete type, not a base pointer, so callers can still reach m_Audio for Voices
// before handing the patrol over.
std::unique_ptr<Actions::Patrol> MakePatrol(int radius, Vector2 wait, float audioInterval, SoundPlayer audio) {
    auto patrol = std::make_unique<Actions::Patrol>();
    patrol->m_PointAmount = 4;
    patrol->m_PointMaxRadius = radius;
    patrol->m_PointSequence = Actions::PointOrder::Random;
    patrol->m_WaitTime = wait;
    patrol->m_AudioPlayInterval = audioInterval;
    patrol->m_Audio = std::move(audio);
    return patrol;
}

SoundPlayer Sounds(const std::string& name, CreatureSound kind) {
    SoundPlayer player;
    player.m_Sounds = CreatureClips(name, kind, 2);
    return player;
}

// The two actions belong together: one finds the food, the other eats it. Creatures with the
// SatisfyHunger goal need both.
void AddFeeding(AIBrain& brain, int radius) {
    auto food = std::make_unique<Actions::FindFood>();
    food->m_PointAmount = 3;
    food->m_PointMaxRadius = radius;
    brain.m_AvailableActions.push_back(std::move(food));
    auto eat = std::make_unique<Actions::Eat>();
    eat->m_EatTime = 6.0f;
    brain.m_AvailableActions.push_back(std::move(eat));
}

} // namespace

void AddCannibalMind(GameObject& root, Animator& animator, Transform& eyes) {
    const Mind mind = AddMind(root, animator, eyes, {1.8f, 6.0f, 1.2f, 120, 50, 180.0f});
    mind.settings->m_HitDamage = 25.0f;
    mind.settings->m_MaxAttackDistance = 2.0f;
    mind.settings->m_AttackSounds = Sounds("Cannibal", CreatureSound::Swing);
    mind.settings->m_HitSounds = Sounds("Cannibal", CreatureSound::Hit);
    AIBrain& brain = *mind.brain;
    // Hunger reaches at most 5 and killing up to 10, so an empty stomach cannot outbid a kill at
    // the top of its range.
    brain.m_AvailableGoals.push_back(MakeGoal<Goals::KillPlayer>(1, 10));
    brain.m_AvailableGoals.push_back(MakeGoal<Goals::SatisfyHunger>(0, 5));
    auto chase = std::make_unique<Actions::Chase>();
    chase->m_InitialScreamAudio = Sounds("Cannibal", CreatureSound::Scream);
    chase->m_ScreamingAudio = Sounds("Cannibal", CreatureSound::Growl);
    auto patrol = MakePatrol(15, {8, 15}, 6.0f, Sounds("Cannibal", CreatureSound::Growl));
    // Must come before the moves below: once moved from, `chase` and `patrol` are null and their
    // players can no longer be reached. The order of the list fixes the order of the clips.
    Voices(mind, {&chase->m_InitialScreamAudio, &chase->m_ScreamingAudio, &patrol->m_Audio});
    brain.m_AvailableActions.push_back(std::move(chase));
    auto attack = std::make_unique<Actions::Attack>();
    // The agent's stopping distance of 1.2 lies within this 1.5, and this within the reach of 2.0.
    // A creature that halts in front of its target is thus close enough to swing, and the target
    // can back off a little and still be hit.
    attack->m_MinAttackDistance = 1.5f;
    attack->m_AttackInterval = 0.8f;
    brain.m_AvailableActions.push_back(std::move(attack));
    AddFeeding(brain, 15);
    // The patrol is the fallback and is not among the available actions.
    brain.m_Fallback = std::move(patrol);
}

void AddDeerMind(GameObject& root, Animator& animator, Transform& eyes) {
    // Zero is the hearing range. No melee values are set, as the deer gets no attack action.
    const Mind mind = AddMind(root, animator, eyes, {1.5f, 6.5f, 0.5f, 240, 0, 60.0f});
    AIBrain& brain = *mind.brain;
    brain.m_AvailableGoals.push_back(MakeGoal<Goals::AvoidPlayer>(1, 12));
    brain.m_AvailableGoals.push_back(MakeGoal<Goals::SatisfyHunger>(0, 5));
    auto flee = std::make_unique<Actions::Flee>();
    flee->m_MinFleeDistance = 10.0f;
    flee->m_ScreamAudio = Sounds("Deer", CreatureSound::Bleat);
    auto patrol = MakePatrol(12, {4, 10}, 6.0f, Sounds("Deer", CreatureSound::Bleat));
    // As with the cannibal, the clips are collected before `flee` and `patrol` are moved away.
    Voices(mind, {&flee->m_ScreamAudio, &patrol->m_Audio});
    brain.m_AvailableActions.push_back(std::move(flee));
    AddFeeding(brain, 12);
    brain.m_Fallback = std::move(patrol);
}

} // namespace Emberwild::Content
