/*
 * Runs the account from start to shutdown. Awake publishes the single instance and restores the
 * cached name and balance, Start logs in, and a successful login takes the balance, settles the
 * name and requests the multiplayer token that Update later renews. Backend answers arrive in
 * callbacks, which update the fields and the preference cache before telling the listeners.
 * Without a login or a client, names and spends change the local copy alone.
 */
#include "game/online/PlayFabManager.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "backend/client/BackendClient.h"
#include "base/codec/Base64Url.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/util/Random.h"
#include "game/multiplayer/MultiplayerConnector.h"
#include "game/multiplayer/NetworkService.h"
#include "game/online/BackendService.h"
#include "game/online/NicknameRules.h"

using namespace Engine;

namespace Emberwild {
namespace {

std::int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The expiry the token's payload states ("<player>|<application>|<expiry>"); 0 when unreadable.
std::int64_t TokenExpiry(const std::string& token) {
    // The payload is the Base64url text before the first dot. Decoded to "p1|app|1700000000", it
    // yields 1700000000, the digits after the last bar.
    const auto dot = token.find('.');
    const auto payload = Base::Base64Url::Decode(std::string_view(token).substr(0, dot));
    if (dot == std::string::npos || !payload) return 0;
    const auto bar = payload->rfind('|');
    if (bar == std::string::npos) return 0;
    // stoll throws when there are no digits or the number does not fit, and both cases count as
    // unreadable.
    try {
        return std::stoll(payload->substr(bar + 1));
    } catch (const std::exception&) {
        return 0;
    }
}

// Balances travel as 64-bit numbers but are kept as int: -5 becomes 0 and 3000000000 becomes
// 2147483647.
int Clamp(std::int64_t balance) { return static_cast<int>(std::clamp<std::int64_t>(balance, 0, INT32_MAX)); }

} // namespace

void PlayFabManager::Bootstrap() {
    if (Instance) return;
    GameObject* object = GameObject::Create("PlayFabManager");
    GameObject::DontDestroyOnLoad(object);
    object->AddComponent<PlayFabManager>();
}

void PlayFabManager::Awake() {
    // A second instance removes its whole object and leaves the published one, with its login and
    // token, in place.
    if (Instance && Instance != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    GameObject::DontDestroyOnLoad(&gameObject());
    CurrencyBalance = PlayerPrefs::GetInt(CurrencyCachePrefKey, 0);
    DisplayName = PlayerPrefs::GetString(NicknameCachePrefKey, "");
    // The room client gets the cached name before any login, so offline play has it too.
    if (!DisplayName.empty()) SetServiceNickname(DisplayName);
    // The source captures nothing and looks up Instance when it is called, so it holds no pointer
    // to a destroyed account. Without an account it gives a pair of empty strings.
    MultiplayerConnector::SetAccountTokenSource([] {
        const PlayFabManager* account = Instance;
        return account ? std::pair{account->PlayFabId, account->PhotonToken} : std::pair<std::string, std::string>{};
    });
}

void PlayFabManager::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here and must not clear the real instance
    // or its token source.
    if (Instance != this) return;
    Instance = nullptr;
    MultiplayerConnector::SetAccountTokenSource(nullptr);
}

void PlayFabManager::Start() { Login(); }

// A token taken an hour ago is renewed while it still works, so a connect never presents an expired one.
void PlayFabManager::Update() {
    // Login requests the first token, so this handles renewals alone. The request flag stops a new
    // request from going out on each frame while one is pending.
    if (!IsLoggedIn || m_TokenRequested || PhotonToken.empty()) return;
    // With the margin of 300 seconds, a token that expires at 10000 is renewed from 9700 on.
    if (m_TokenExpiresAt - UnixNow() <= kTokenRenewMargin) RequestPhotonToken();
}

void PlayFabManager::Login() {
    // Repeated calls do nothing while a login is running or after one has succeeded; after a
    // failure a new call tries again.
    if (IsLoggedIn || _loginInProgress) return;
    Backend::BackendClient* client = BackendService::Client();
    if (!client || BackendService::Current()->titleId().empty()) {
        Log::Warning("[PlayFab] TitleId is not set in PlayFabSharedSettings - skipping login. The game will run "
                     "offline only.");
        // The end state is recorded before the listeners run, so LoginEnded and LoginError already
        // answer correctly inside them.
        EndLogin("TitleId not configured");
        OnLoginFailed.Invoke(std::string("TitleId not configured"));
        return;
    }
    _loginInProgress = true;
    client->LoginWithCustomId(
        GetDeviceId(), true, [this](const Backend::LoginResult& result) { OnLoginSuccess(result); },
        [this](const Backend::BackendError& error) { OnLoginError(error); });
}

void PlayFabManager::EndLogin(const std::string& error) {
    _loginInProgress = false;
    m_LoginEnded = true;
    m_LoginError = error;
}

void PlayFabManager::OnLoginSuccess(const Backend::LoginResult& result) {
    EndLogin("");
    // Must be set before the steps below: SetNickname and RequestPhotonToken both look at it, and
    // without it the name would stay local and no token would be requested.
    IsLoggedIn = true;
    PlayFabId = result.playerId;
    Log::Info("[PlayFab] Logged in as " + PlayFabId + " (newlyCreated=" + (result.newlyCreated ? "True" : "False") +
              ").");
    // A result without this currency leaves the cached balance standing, whereas RefreshCurrency
    // takes a missing entry as 0.
    if (const auto gd = result.currencies.find(VirtualCurrencyCode); gd != result.currencies.end())
        SetCurrencyBalance(Clamp(gd->second));
    ResolveDisplayName(result.displayName ? &*result.displayName : nullptr);
    OnLoggedIn.Invoke();
    RequestPhotonToken();
}

void PlayFabManager::OnLoginError(const Backend::BackendError& error) {
    EndLogin(error.message);
    IsLoggedIn = false;
    Log::Warning("[PlayFab] Login failed: " + error.GenerateErrorReport() + ". Continuing offline.");
    OnLoginFailed.Invoke(error.message);
}

// The device's own identifier comes first. If it is empty or "n/a", a generated GUID takes its
// place and is saved at once, because the next run must present the same id to reach the same
// account.
std::string PlayFabManager::GetDeviceId() {
    std::string id = deviceIdSource ? deviceIdSource() : Application::deviceUniqueIdentifier();
    if (!id.empty() && id != "n/a") return id;
    id = PlayerPrefs::GetString(CustomIdPrefKey, "");
    if (id.empty()) {
        id = NewGuid();
        PlayerPrefs::SetString(CustomIdPrefKey, id);
        PlayerPrefs::Save();
    }
    return id;
}

// A name the server knows wins and is applied without being sent back. Otherwise the cached name,
// or a random one, goes through SetNickname, which registers it with the backend.
void PlayFabManager::ResolveDisplayName(const std::string* serverName) {
    if (serverName && !serverName->empty()) {
        ApplyNickname(*serverName);
        return;
    }
    std::string name = PlayerPrefs::GetString(NicknameCachePrefKey, "");
    // A cached name the rules refuse would leave the player nameless.
    if (name.empty() || !NicknameRules::Check(NicknameRules::Trim(name)).empty()) name = RandomSurvivorName();
    SetNickname(name);
}

// The callback receives true with the name now in use, or false with the reason. A name the rules
// refuse never reaches the backend.
void PlayFabManager::SetNickname(const std::string& name, NicknameResult onResult) {
    const std::string trimmed = NicknameRules::Trim(name);
    if (const std::string refusal = NicknameRules::Check(trimmed); !refusal.empty()) {
        if (onResult) onResult(false, refusal);
        return;
    }
    Backend::BackendClient* client = BackendService::Client();
    // Offline the name is accepted locally. It stays in the cache, from which ResolveDisplayName
    // sends it at a later login if the server has no name yet.
    if (!IsLoggedIn || !client) {
        ApplyNickname(trimmed);
        if (onResult) onResult(true, trimmed);
        return;
    }
    client->UpdateDisplayName(
        trimmed,
        [this, onResult](const std::string& stored) {
            // The name as the backend returned it is applied, so the local copy matches what is
            // stored there.
            ApplyNickname(stored);
            if (onResult) onResult(true, stored);
        },
        [onResult](const Backend::BackendError& error) {
            Log::Warning("[PlayFab] UpdateUserTitleDisplayName failed: " + error.GenerateErrorReport());
            if (onResult) onResult(false, error.message);
        });
}

// Accepted names end up here, whether local or from the server, so the field, the cache, the room
// client and the listeners agree.
void PlayFabManager::ApplyNickname(const std::string& name) {
    DisplayName = name;
    PlayerPrefs::SetString(NicknameCachePrefKey, name);
    PlayerPrefs::Save();
    SetServiceNickname(name);
    OnDisplayNameUpdated.Invoke(name);
}

void PlayFabManager::SetServiceNickname(const std::string& name) const {
    if (Net::NetworkClient* client = NetworkService::Client()) client->SetNickname(name);
}

// Expects a balance already brought into range. The field and the cache are written first, so a
// listener that reads either sees the new value.
void PlayFabManager::SetCurrencyBalance(int balance) {
    CurrencyBalance = balance;
    PlayerPrefs::SetInt(CurrencyCachePrefKey, balance);
    PlayerPrefs::Save();
    OnCurrencyUpdated.Invoke(balance);
}

// The callback gets the best known balance whatever happens: the fresh one on success, the
// unchanged one offline or on failure. It cannot tell these cases apart.
void PlayFabManager::RefreshCurrency(BalanceResult onDone) {
    Backend::BackendClient* client = BackendService::Client();
    if (!IsLoggedIn || !client) {
        if (onDone) onDone(CurrencyBalance);
        return;
    }
    client->GetUserInventory(
        [this, onDone](const Backend::CurrencyMap& currencies) {
            const auto gd = currencies.find(VirtualCurrencyCode);
            SetCurrencyBalance(gd == currencies.end() ? 0 : Clamp(gd->second));
            if (onDone) onDone(CurrencyBalance);
        },
        [this, onDone](const Backend::BackendError& error) {
            Log::Warning("[PlayFab] GetUserInventory failed: " + error.GenerateErrorReport());
            if (onDone) onDone(CurrencyBalance);
        });
}

void PlayFabManager::SpendCurrency(int amount, SpendResult onResult) {
    // Nothing to pay counts as a success, and a negative amount can therefore never add coins.
    if (amount <= 0) {
        if (onResult) onResult(true, CurrencyBalance);
        return;
    }
    Backend::BackendClient* client = BackendService::Client();
    if (!IsLoggedIn || !client) {
        // Offline the local balance decides: with 50 coins, a spend of 80 reports false and leaves
        // 50, while a spend of 30 leaves 20.
        const bool enough = CurrencyBalance >= amount;
        if (enough) SetCurrencyBalance(CurrencyBalance - amount);
        if (onResult) onResult(enough, CurrencyBalance);
        return;
    }
    client->SubtractCurrency(
        VirtualCurrencyCode, amount,
        [this, onResult](std::int64_t balance) {
            // The backend's remaining balance replaces the local one instead of subtracting here,
            // so changes made elsewhere are picked up as well.
            SetCurrencyBalance(Clamp(balance));
            if (onResult) onResult(true, CurrencyBalance);
        },
        [this, onResult](const Backend::BackendError& error) {
            Log::Warning("[PlayFab] SubtractUserVirtualCurrency failed: " + error.GenerateErrorReport());
            if (onResult) onResult(false, CurrencyBalance);
        });
}

void PlayFabManager::RequestPhotonToken() {
    Backend::BackendClient* client = BackendService::Client();
    if (!IsLoggedIn || !client) return;
    const Net::NetworkClient* network = NetworkService::Client();
    const std::string appId = network ? network->Settings().applicationId : std::string();
    if (appId.empty()) {
        Log::Warning("[PlayFab] Photon AppId (AppIdRealtime) is empty - cannot request Photon auth token.");
        return;
    }
    // Set before the call, since the callbacks clear it: set afterwards, it would stay on if an
    // answer came before the call returned.
    m_TokenRequested = true;
    client->GetMultiplayerToken(
        appId,
        [this](const std::string& token) {
            m_TokenRequested = false;
            PhotonToken = token;
            m_TokenExpiresAt = TokenExpiry(token);
            Log::Info("[PlayFab] Photon authentication token obtained.");
            // The token and its expiry are stored by now, so the connector and the listeners find
            // them complete.
            MultiplayerConnector::ApplyPlayFabAuth(PlayFabId, PhotonToken);
            OnPhotonTokenReady.Invoke();
        },
        [this](const Backend::BackendError& error) {
            m_TokenRequested = false;
            Log::Warning("[PlayFab] Failed to get Photon token: " + error.GenerateErrorReport());
        });
}

// A version-4 GUID from the system's random source (the game's seeded one repeats across devices).
std::string PlayFabManager::NewGuid() {
    std::random_device device;
    std::uniform_int_distribution<int> byte(0, 255);
    unsigned char b[16];
    for (unsigned char& v : b) v = static_cast<unsigned char>(byte(device));
    // The high half of byte 6 carries the version: 0xAB becomes 0x4B.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    // The top two bits of byte 8 must be 10, the standard variant: 0xFF becomes 0xBF.
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    // 32 hex digits, 4 hyphens and the terminating zero.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

std::string PlayFabManager::RandomSurvivorName() { return "Survivor" + std::to_string(Random::Range(1000, 9999)); }

} // namespace Emberwild
