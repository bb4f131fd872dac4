/*
 * Carries a player's weapon state, shots and hit effects from the owner's copy to the other
 * clients' copies. On the sending side, EquipWeapon, SetAim, FireAnim and SendEffect pass a method
 * name and arguments to Send. On the receiving side, the handlers registered by Bind check sender
 * and arguments before they touch the animator, the models or the surface effects. WeaponID links
 * the steps: equipping sets it, and ChangeWeapon and FireAnimRPC later use it to pick the model.
 * Nothing is received until Bind has found the network view.
 */
#include "game/multiplayer/PlayerWeapon.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/GameController.h"
#include "game/multiplayer/NetworkService.h"
#include "game/multiplayer/RpcArgs.h"
#include "game/player/SurfaceDatabase.h"

namespace Emberwild {
namespace {

// SendEffect and Bind both take the call name from here, so the name sent and the name registered
// for an effect can't drift apart.
const char* EffectMethod(PlayerWeapon::Effect effect) {
    switch (effect) {
    case PlayerWeapon::Effect::Bullet: return "BulletFxRPC";
    case PlayerWeapon::Effect::Hit: return "HitFxRPC";
    case PlayerWeapon::Effect::Chop: return "ChopFxRPC";
    }
    return "";
}

} // namespace

Net::NetworkView* PlayerWeapon::View() const {
    const NetworkObject* identity = GetComponent<NetworkObject>();
    return identity ? identity->View() : nullptr;
}

// Without a view or a client the call is dropped silently. The target is Others, so the sender's
// own copy gets nothing back and callers such as EquipWeapon must set their local state
// themselves.
void PlayerWeapon::Send(const char* method, Net::Values args) {
    Net::NetworkView* view = View();
    Net::NetworkClient* client = NetworkService::Client();
    if (view && client) client->Rpc(view->Id(), method, Net::RpcTarget::Others, std::move(args));
}

void PlayerWeapon::EquipWeapon(int i) {
    Send("EquipWeaponRPC", {Net::Value(std::int32_t{i})});
    WeaponID = i;
}

void PlayerWeapon::EquipWeaponRPC(int i) {
    // The animator's parameter is shifted by one: empty hands (-1) become 0 and the weapon at
    // index 0 becomes 1.
    if (animator) animator->SetInteger("Weapon", i + 1);
    // Putting the weapon away hides its model here, while WeaponID still holds the old index; the
    // assignment below must stay last. For a switch to another weapon the models change in
    // ChangeWeapon.
    if (i == -1 && WeaponID >= 0 && WeaponID < static_cast<int>(weapons.size()))
        if (const Engine::Ref<WeaponBase>& held = weapons[static_cast<std::size_t>(WeaponID)])
            held->gameObject().SetActive(false);
    WeaponID = i;
}

void PlayerWeapon::ChangeWeapon() {
    // With WeaponID at -1 no index matches, so every model is hidden.
    for (std::size_t k = 0; k < weapons.size(); ++k)
        if (weapons[k]) weapons[k]->gameObject().SetActive(static_cast<int>(k) == WeaponID);
}

void PlayerWeapon::FireAnim() { Send("FireAnimRPC", {}); }

void PlayerWeapon::FireAnimRPC() {
    // WeaponID starts at -1, so a shot can arrive before any weapon is equipped; it is ignored.
    if (WeaponID < 0 || WeaponID >= static_cast<int>(weapons.size())) return;
    if (animator) animator->SetTrigger("Fire");
    if (const Engine::Ref<WeaponBase>& held = weapons[static_cast<std::size_t>(WeaponID)]) held->ShotEffects();
}

void PlayerWeapon::SetAim(bool enable) {
    Aim = enable;
    Send("SetAimRPC", {Net::Value(enable)});
}

void PlayerWeapon::SetAimRPC(bool enable) {
    if (WeaponID == -1) return;
    Aim = enable;
    if (animator) animator->SetBool("Aim", enable);
}

void PlayerWeapon::SendEffect(Effect effect, Engine::Vector3 point, Engine::Quaternion rotation, int surfaceIndex) {
    // Order and types must match the ReadRpcArgs call in BindEffect: point, rotation, then a
    // 32-bit integer.
    Send(EffectMethod(effect), {Net::Value(point), Net::Value(rotation), Net::Value(std::int32_t{surfaceIndex})});
}

void PlayerWeapon::BulletFxRPC(Engine::Vector3 point, Engine::Quaternion rotation, int surfaceIndex) {
    ShowEffect(Effect::Bullet, point, rotation, surfaceIndex);
}

void PlayerWeapon::HitFxRPC(Engine::Vector3 point, Engine::Quaternion rotation, int surfaceIndex) {
    ShowEffect(Effect::Hit, point, rotation, surfaceIndex);
}

void PlayerWeapon::ChopFxRPC(Engine::Vector3 point, Engine::Quaternion rotation, int surfaceIndex) {
    ShowEffect(Effect::Chop, point, rotation, surfaceIndex);
}

void PlayerWeapon::ShowEffect(Effect effect, Engine::Vector3 point, Engine::Quaternion rotation, int surfaceIndex) {
    const SurfaceDatabase* database = GameController::SurfaceDatabase.get();
    const SurfaceData* surface = database ? database->SurfaceAt(surfaceIndex) : nullptr;
    // A missing database or an index with no surface shows nothing and logs no warning.
    if (!surface) return;
    switch (effect) {
    case Effect::Bullet:
        surface->CreateBulletImpactFX(point, rotation);
        surface->PlaySound(ItemSelectionMethod::Randomly, SoundType::BulletImpact, 1.0f, point);
        break;
    case Effect::Hit:
        surface->CreateHitFX(point, rotation);
        surface->PlaySound(ItemSelectionMethod::Randomly, SoundType::Hit, 1.0f, point);
        break;
    case Effect::Chop:
        surface->CreateChopFX(point, rotation);
        surface->PlaySound(ItemSelectionMethod::Randomly, SoundType::Chop, 1.0f, point);
        break;
    }
}

// Start and OnNetworkInstantiate both try to bind, so it doesn't matter which one first finds the
// view.
void PlayerWeapon::Start() { Bind(); }
void PlayerWeapon::OnNetworkInstantiate(const Net::InstantiationInfo&) { Bind(); }

bool PlayerWeapon::FromOwner(const char* method, const Net::RpcInfo& info) const {
    const Net::NetworkView* view = View();
    // With no view there is no authority to compare the sender with, so the call is refused.
    if (view && info.sender == AuthorityOf(*view)) return true;
    return RefuseRpc(method, info, "only the player's owner drives its weapon");
}

// A sliding second of real time: the count never grows with the frame rate.
bool PlayerWeapon::WithinBudget(const char* method, const Net::RpcInfo& info) {
    // Times are appended in order, so the oldest is in front and only the front needs dropping.
    // With 30 effects stored and the oldest at 10.0, a call at 10.9 is refused, while one at 11.0
    // drops that entry and passes. The three effect kinds share this one budget.
    const float now = Engine::Time::realtimeSinceStartup();
    while (!m_RecentEffects.empty() && now - m_RecentEffects.front() >= 1.0f) m_RecentEffects.pop_front();
    if (static_cast<int>(m_RecentEffects.size()) >= kMaxEffectsPerSecond)
        return RefuseRpc(method, info, "more than 30 effects in a second");
    // Only accepted calls are recorded, so refused ones don't prolong the wait.
    m_RecentEffects.push_back(now);
    return true;
}

void PlayerWeapon::Bind() {
    Net::NetworkView* view = View();
    // The flag is set only once a view exists, so an attempt made too early can be repeated, while
    // a later one doesn't register the handlers twice.
    if (!view || m_Bound) return;
    m_Bound = true;
    // The handlers hold a Ref instead of a bare this, so each can test whether the component still
    // exists before using it.
    const Engine::Ref<PlayerWeapon> self(this);
    view->RegisterRpc("EquipWeaponRPC", [self](const Net::Values& args, const Net::RpcInfo& info) {
        if (!self || !self->FromOwner("EquipWeaponRPC", info)) return;
        const auto read = ReadRpcArgs<std::int32_t>(args);
        const int count = static_cast<int>(self->weapons.size());
        // With three weapons the accepted indexes are -1, 0, 1 and 2.
        if (!read || std::get<0>(*read) < -1 || std::get<0>(*read) >= count)
            return void(
                RefuseRpc("EquipWeaponRPC", info, "expected a weapon index within -1.." + std::to_string(count - 1)));
        self->EquipWeaponRPC(std::get<0>(*read));
    });
    view->RegisterRpc("FireAnimRPC", [self](const Net::Values& args, const Net::RpcInfo& info) {
        if (!self || !self->FromOwner("FireAnimRPC", info)) return;
        // RefuseRpc returns false; the cast to void discards it, so the handler can warn and leave
        // in one statement.
        if (!args.empty()) return void(RefuseRpc("FireAnimRPC", info, "expected no arguments"));
        self->FireAnimRPC();
    });
    view->RegisterRpc("SetAimRPC", [self](const Net::Values& args, const Net::RpcInfo& info) {
        if (!self || !self->FromOwner("SetAimRPC", info)) return;
        const auto read = ReadRpcArgs<bool>(args);
        if (!read) return void(RefuseRpc("SetAimRPC", info, "expected one bool"));
        self->SetAimRPC(std::get<0>(*read));
    });
    for (const Effect effect : {Effect::Bullet, Effect::Hit, Effect::Chop})
        BindEffect(*view, EffectMethod(effect), effect);
}

void PlayerWeapon::BindEffect(Net::NetworkView& view, const char* method, Effect effect) {
    const Engine::Ref<PlayerWeapon> self(this);
    // The name is captured as a bare pointer, which stays valid because EffectMethod returns
    // string literals.
    view.RegisterRpc(method, [self, method, effect](const Net::Values& args, const Net::RpcInfo& info) {
        if (!self || !self->FromOwner(method, info)) return;
        const auto read = ReadRpcArgs<Engine::Vector3, Engine::Quaternion, std::int32_t>(args);
        if (!read) return void(RefuseRpc(method, info, "expected a point, a rotation and a surface index"));
        const auto& [point, rotation, index] = *read;
        const SurfaceDatabase* database = GameController::SurfaceDatabase.get();
        // Without a database the count is 0, so -1 is the only index that passes.
        const int surfaces = database ? static_cast<int>(database->m_Surfaces.size()) : 0;
        // Must come before the distance check: a comparison with NaN is false, so a NaN point
        // would not count as too far.
        if (!IsFinite(point) || !IsFinite(rotation)) return void(RefuseRpc(method, info, "a number is not finite"));
        if (index < -1 || index >= surfaces)
            return void(RefuseRpc(method, info, "the surface index is outside -1.." + std::to_string(surfaces - 1)));
        if ((point - self->transform().position()).Magnitude() > kMaxEffectDistance)
            return void(RefuseRpc(method, info, "the point is more than 200 units from the player"));
        // Checked last, so calls refused for bad arguments use up none of the budget.
        if (!self->WithinBudget(method, info)) return;
        self->ShowEffect(effect, point, rotation, index);
    });
}

} // namespace Emberwild
