#pragma once
// The game's account on the backend. Logs the device in silently once per
// run (creating the account on first use), keeps the display name and the
// coin balance ("GD") with a copy of both in the preference store for
// offline play, spends coins, and holds the room service's admission token,
// which it renews before it runs out. Persistent; made before the first scene.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

namespace Backend {
struct BackendError;
struct LoginResult;
} // namespace Backend

namespace Emberwild {

class PlayFabManager : public Engine::Component {
public:
    static constexpr const char* VirtualCurrencyCode = "GD";
    static constexpr const char* CurrencyCachePrefKey = "DONATE_COINS";
    static constexpr const char* NicknameCachePrefKey = "nickname";
    static constexpr const char* CustomIdPrefKey = "pf_custom_id";
    static constexpr std::int64_t kTokenRenewMargin = 5 * 60; // seconds before expiry

    static inline PlayFabManager* Instance = nullptr;
    // The platform's device identifier; tests stand in a device that reports "n/a".
    static inline std::function<std::string()> deviceIdSource;

    bool IsLoggedIn = false;
    std::string PlayFabId;
    std::string PhotonToken; // never logged or reported
    int CurrencyBalance = 0;
    std::string DisplayName;

    Engine::CallbackList<void()> OnLoggedIn;
    Engine::CallbackList<void(const std::string&)> OnLoginFailed;
    Engine::CallbackList<void()> OnPhotonTokenReady;
    Engine::CallbackList<void(int)> OnCurrencyUpdated;
    Engine::CallbackList<void(const std::string&)> OnDisplayNameUpdated;

    using NicknameResult = std::function<void(bool success, const std::string& text)>;
    using BalanceResult = std::function<void(int balance)>;
    using SpendResult = std::function<void(bool success, int balance)>;

    // Makes the persistent "PlayFabManager" object unless one exists.
    static void Bootstrap();

    bool HasPhotonToken() const { return !PhotonToken.empty(); }
    bool LoginInProgress() const { return _loginInProgress; }
    // The login ran to its end (success, failure or skipped) in this run.
    bool LoginEnded() const { return m_LoginEnded; }
    const std::string& LoginError() const { return m_LoginError; }

    void Login();
    std::string GetDeviceId();
    void ResolveDisplayName(const std::string* serverName);
    void SetNickname(const std::string& name, NicknameResult onResult = {});
    void ApplyNickname(const std::string& name);
    void SetCurrencyBalance(int balance);
    void RefreshCurrency(BalanceResult onDone = {});
    void SpendCurrency(int amount, SpendResult onResult = {});
    void RequestPhotonToken();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLoginSuccess(const Backend::LoginResult& result);
    void OnLoginError(const Backend::BackendError& error);
    void EndLogin(const std::string& error);
    void SetServiceNickname(const std::string& name) const;
    static std::string NewGuid();
    static std::string RandomSurvivorName();

    bool _loginInProgress = false;
    bool m_LoginEnded = false;
    std::string m_LoginError;
    bool m_TokenRequested = false;
    std::int64_t m_TokenExpiresAt = 0; // unix seconds, from the token's payload
};

} // namespace Emberwild
