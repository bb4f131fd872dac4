#pragma once

#include "backend/client/BackendError.h"
#include "backend/client/BackendResults.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Backend {

struct BackendClientSettings {
    std::string titleId;         // empty: offline, every call fails with "not_configured"
    std::string baseUrl;         // e.g. "http://127.0.0.1:8080" or "https://games.example.org"
    double connectTimeout = 5.0; // seconds
    double readTimeout = 10.0;   // seconds, also used for writes
    // For https: a PEM file of the authorities to trust instead of the
    // system's store (a private CA). The certificate and its host name are
    // always verified; a failure is a transport_error.
    std::string caCertFile;
};

// The game's side of the backend. Calls return at once: one worker thread
// sends them in order, and the callbacks run inside Poll(), on the thread
// that calls it (the game's main thread, once per frame). Exactly one of a
// call's two callbacks runs; an empty callback is allowed. The session from
// a successful login is kept and sent with every later call.
class BackendClient {
public:
    template <class T> using OnSuccess = std::function<void(const T&)>;
    using OnError = std::function<void(const BackendError&)>;

    explicit BackendClient(BackendClientSettings settings);
    // Stops the worker after the call in flight; undelivered callbacks are dropped.
    ~BackendClient();
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    bool IsConfigured() const { return configured_; }
    bool HasSession() const { return hasSession_; }

    void LoginWithCustomId(const std::string& customId, bool createAccount, OnSuccess<LoginResult> onSuccess,
                           OnError onError);
    void UpdateDisplayName(const std::string& displayName, OnSuccess<std::string> onSuccess, OnError onError);
    void GetMultiplayerToken(const std::string& applicationId, OnSuccess<std::string> onSuccess, OnError onError);
    void GetUserInventory(OnSuccess<CurrencyMap> onSuccess, OnError onError);
    // Reports the new balance.
    void SubtractCurrency(const std::string& currencyCode, std::int64_t amount, OnSuccess<std::int64_t> onSuccess,
                          OnError onError);
    void GetTitleData(const std::vector<std::string>& keys, OnSuccess<DataMap> onSuccess, OnError onError);
    void GetReadOnlyData(const std::vector<std::string>& keys, OnSuccess<DataMap> onSuccess, OnError onError);
    void ExecuteFunction(const std::string& functionName, const nlohmann::json& parameter,
                         OnSuccess<ExecuteFunctionResult> onSuccess, OnError onError);

    // Runs the callbacks of finished calls; returns how many ran.
    std::size_t Poll();
    // Calls sent but whose callbacks have not run yet.
    std::size_t PendingCount() const { return pending_; }

private:
    using Reader = std::function<std::function<void()>(const nlohmann::json& reply)>;
    struct Job {
        std::string path;
        nlohmann::json body;
        Reader read; // turns the reply into the success delivery; may throw
        OnError onError;
    };

    template <class T, class Read>
    void Send(const std::string& path, nlohmann::json body, OnSuccess<T> onSuccess, OnError onError, Read read);
    void Enqueue(Job job);
    void Deliver(std::function<void()> delivery);
    void WorkerLoop();
    std::function<void()> Perform(const Job& job);

    const BackendClientSettings settings_;
    const bool configured_;
    std::atomic<bool> hasSession_{false};
    std::atomic<std::size_t> pending_{0};
    std::string sessionTicket_; // worker thread only

    std::mutex jobsMutex_;
    std::condition_variable jobsReady_;
    std::deque<Job> jobs_;
    bool stopping_ = false;

    std::mutex doneMutex_;
    std::vector<std::function<void()>> done_;

    std::thread worker_;
};

} // namespace Backend
