/*
 * Turns each typed call into a job, posts the jobs one at a time from a worker thread, and brings
 * the outcome back to the thread that calls Poll(). A job carries its path, JSON body, reply
 * reader and error callback. The worker never runs a caller's callback: Perform() returns a
 * closure, Deliver() stores it in done_, and Poll() runs it. Two mutexes guard the two queues
 * separately, while the session ticket needs none because only the worker touches it. Without a
 * title id or base URL no worker exists, and calls fail through the same done_ queue.
 */
#include "backend/client/BackendClient.h"

#include "backend/client/ResponseReaders.h"

#include <httplib.h>

#include <chrono>
#include <memory>

namespace Backend {
namespace {

using nlohmann::json;

// Keeps fractions of a second that a whole-second timeout would lose: 0.5 becomes 500000
// microseconds. Anything finer than a microsecond is cut off.
std::chrono::microseconds Seconds(double seconds) {
    return std::chrono::microseconds(static_cast<std::int64_t>(seconds * 1e6));
}

// The server's {"error", "message"} body, or the raw status when the body
// is not in that form (a proxy page, say).
BackendError ServerRefusal(const std::string& call, const httplib::Response& res) {
    // With exceptions turned off, unparsable text gives a discarded value, which is not an object,
    // so it falls through to the status-only error.
    const json body = json::parse(res.body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_string()) {
        const std::string message = body.contains("message") && body["message"].is_string() ? body["message"] : "";
        return BackendError::Make(call, res.status, body["error"], message);
    }
    return BackendError::Make(call, res.status, "http_error",
                              "The backend answered with status " + std::to_string(res.status) + ".");
}

} // namespace

// configured_ is computed from settings_, not from the moved-from parameter, so settings_ must
// stay declared before it in the class. The thread starts in the body, once the mutexes, queues
// and flags it uses exist.
BackendClient::BackendClient(BackendClientSettings settings)
    : settings_(std::move(settings)), configured_(!settings_.titleId.empty() && !settings_.baseUrl.empty()) {
    if (configured_) worker_ = std::thread([this] { WorkerLoop(); });
}

BackendClient::~BackendClient() {
    {
        // Setting the flag under the mutex keeps the worker from missing it between testing its
        // wait condition and going to sleep.
        std::lock_guard lock(jobsMutex_);
        stopping_ = true;
    }
    jobsReady_.notify_all();
    // An unconfigured client has no thread to join. Otherwise this blocks until the request in
    // flight ends, which can take as long as the timeouts allow.
    if (worker_.joinable()) worker_.join();
}

// Wraps a typed call in two closures so that Job needs no template. The outer one runs on the
// worker and converts the JSON, so a read that throws becomes a "bad_reply" error; the inner one
// holds the finished value and calls onSuccess later, from Poll().
template <class T, class Read>
void BackendClient::Send(const std::string& path, json body, OnSuccess<T> onSuccess, OnError onError, Read read) {
    Reader reader = [onSuccess = std::move(onSuccess), read](const json& reply) -> std::function<void()> {
        T value = read(reply);
        return [onSuccess, value = std::move(value)] {
            if (onSuccess) onSuccess(value);
        };
    };
    Enqueue(Job{path, std::move(body), std::move(reader), std::move(onError)});
}

void BackendClient::Enqueue(Job job) {
    // Counted before the job is queued, so Poll() cannot subtract a call that was not yet added.
    ++pending_;
    if (!configured_) {
        const BackendError error = BackendError::Make(job.path, 0, "not_configured", "TitleId not configured");
        // The error goes through done_ as well, so even here the callback runs in Poll() and not
        // inside the caller's own call.
        Deliver([onError = std::move(job.onError), error] {
            if (onError) onError(error);
        });
        return;
    }
    {
        std::lock_guard lock(jobsMutex_);
        jobs_.push_back(std::move(job));
    }
    jobsReady_.notify_one();
}

void BackendClient::Deliver(std::function<void()> delivery) {
    std::lock_guard lock(doneMutex_);
    done_.push_back(std::move(delivery));
}

std::size_t BackendClient::Poll() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(doneMutex_);
        // Taking the whole list at once lets the callbacks run without the lock. A callback may
        // therefore start new calls; their deliveries wait for a later Poll().
        ready.swap(done_);
    }
    for (auto& delivery : ready) {
        // Lowered before the callback runs, so a callback that reads PendingCount() does not find
        // its own call still counted.
        --pending_;
        delivery();
    }
    return ready.size();
}

void BackendClient::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(jobsMutex_);
            // The condition is tested again after every wake-up, which covers spurious ones.
            jobsReady_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Stopping wins over waiting jobs: those still queued are never sent.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // The queue lock is released by now, so other threads can add jobs while this request is
        // on the network.
        Deliver(Perform(job));
    }
}

// Carries out one job on the worker thread and returns the closure that reports its outcome. Setup
// failures, transport failures, refusals and unreadable replies all come back through fail, so the
// worker loop goes on with the next job.
std::function<void()> BackendClient::Perform(const Job& job) {
    const auto fail = [&job](BackendError error) -> std::function<void()> {
        // Captures copies because the closure outlives the job, which WorkerLoop() drops after
        // this call.
        return [onError = job.onError, error = std::move(error)] {
            if (onError) onError(error);
        };
    };
    std::unique_ptr<httplib::Client> client;
    try {
        client = std::make_unique<httplib::Client>(settings_.baseUrl);
    } catch (const std::exception& e) {
        // The library throws for an unsupported scheme; a bad setting must not
        // take the game down.
        return fail(BackendError::Make(job.path, 0, "invalid_base_url",
                                       "The backend URL is not usable: " + std::string(e.what())));
    }
    httplib::Client& http = *client;
    http.enable_server_certificate_verification(true);
    if (!settings_.caCertFile.empty()) http.set_ca_cert_path(settings_.caCertFile.c_str());
    http.set_connection_timeout(Seconds(settings_.connectTimeout));
    http.set_read_timeout(Seconds(settings_.readTimeout));
    http.set_write_timeout(Seconds(settings_.readTimeout));
    httplib::Headers headers;
    // Before the first login the ticket is empty and the header is left out.
    if (!sessionTicket_.empty()) headers.emplace("X-Session", sessionTicket_);

    const auto res = http.Post(job.path, headers, job.body.dump(), "application/json");
    // A false result means that no HTTP response arrived, hence status 0 in the error.
    if (!res) {
        return fail(BackendError::Make(job.path, 0, "transport_error",
                                       "Could not reach the backend (" + httplib::to_string(res.error()) + ")."));
    }
    // Any status below 400 goes on to be read as a reply; without the expected JSON it ends as
    // "bad_reply" below.
    if (res->status >= 400) return fail(ServerRefusal(job.path, *res));
    try {
        // Unlike in ServerRefusal, parsing may throw here, and the handler below turns that into
        // an error delivery.
        const json reply = json::parse(res->body);
        // The session is taken here, before the next call leaves this thread.
        if (job.path == "/client/login_custom_id") {
            sessionTicket_ = ReadStringField(reply, "session_ticket");
            // Set only after the ticket was read, since a missing one throws first. HasSession()
            // can turn true before the login callback has run in Poll().
            hasSession_ = true;
        }
        return job.read(reply);
    } catch (const std::exception& e) {
        return fail(
            BackendError::Make(job.path, res->status, "bad_reply", std::string("Unreadable reply: ") + e.what()));
    }
}

void BackendClient::LoginWithCustomId(const std::string& customId, bool createAccount, OnSuccess<LoginResult> onSuccess,
                                      OnError onError) {
    // LoginResult has no field for the ticket; Perform() reads it from the same reply and keeps it
    // inside the client.
    Send<LoginResult>("/client/login_custom_id", json{{"custom_id", customId}, {"create_account", createAccount}},
                      std::move(onSuccess), std::move(onError), ReadLoginResult);
}

void BackendClient::UpdateDisplayName(const std::string& displayName, OnSuccess<std::string> onSuccess,
                                      OnError onError) {
    Send<std::string>("/client/update_display_name", json{{"display_name", displayName}}, std::move(onSuccess),
                      std::move(onError), [](const json& reply) { return ReadStringField(reply, "display_name"); });
}

void BackendClient::GetMultiplayerToken(const std::string& applicationId, OnSuccess<std::string> onSuccess,
                                        OnError onError) {
    Send<std::string>("/client/multiplayer_token", json{{"application_id", applicationId}}, std::move(onSuccess),
                      std::move(onError), [](const json& reply) { return ReadStringField(reply, "token"); });
}

void BackendClient::GetUserInventory(OnSuccess<CurrencyMap> onSuccess, OnError onError) {
    // Takes no arguments, so it posts an empty JSON object.
    Send<CurrencyMap>("/client/inventory", json::object(), std::move(onSuccess), std::move(onError), ReadCurrencies);
}

void BackendClient::SubtractCurrency(const std::string& currencyCode, std::int64_t amount,
                                     OnSuccess<std::int64_t> onSuccess, OnError onError) {
    Send<std::int64_t>("/client/subtract_currency", json{{"currency", currencyCode}, {"amount", amount}},
                       std::move(onSuccess), std::move(onError),
                       [](const json& reply) { return ReadIntegerField(reply, "balance"); });
}

// An empty list is sent as [], which the request parser reads as a wish for all keys.
void BackendClient::GetTitleData(const std::vector<std::string>& keys, OnSuccess<DataMap> onSuccess, OnError onError) {
    Send<DataMap>("/client/title_data", json{{"keys", keys}}, std::move(onSuccess), std::move(onError), ReadData);
}

void BackendClient::GetReadOnlyData(const std::vector<std::string>& keys, OnSuccess<DataMap> onSuccess,
                                    OnError onError) {
    Send<DataMap>("/client/read_only_data", json{{"keys", keys}}, std::move(onSuccess), std::move(onError), ReadData);
}

// A ScriptError raised by the function arrives through onSuccess, inside the result. onError is
// left for calls that failed themselves, so callers have to look at both.
void BackendClient::ExecuteFunction(const std::string& functionName, const json& parameter,
                                    OnSuccess<ExecuteFunctionResult> onSuccess, OnError onError) {
    Send<ExecuteFunctionResult>("/client/execute_function",
                                json{{"function_name", functionName}, {"parameter", parameter}}, std::move(onSuccess),
                                std::move(onError), ReadExecuteFunctionResult);
}

} // namespace Backend
