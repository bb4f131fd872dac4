/*
 * Declares a store that several threads can call through one shared connection. Public data
 * operations take the mutex themselves, while the private helpers expect it to be held already.
 * The connection opens during construction and the schema is migrated before the object can be
 * used, so a failure in either throws from the constructor.
 */
#pragma once

#include "backend/store/BackendStore.h"
#include "backend/store/SqliteConnection.h"

#include <functional>
#include <mutex>

namespace Backend {

// The default store: one SQLite file (kFileName inside the data folder).
// One connection serialised by a mutex; the file's own locking keeps other
// processes (the admin tool) consistent.
class SqliteStore final : public BackendStore {
public:
    static constexpr const char* kFileName = "backend.sqlite";

    // path: the file, or ":memory:". Creates and migrates the schema.
    explicit SqliteStore(const std::string& path);
    // Only builds the path; the folder is neither checked nor created.
    static std::string PathInDataFolder(const std::string& dataFolder);

    std::optional<LoginOutcome> LoginCustomId(const std::string& customId, bool createAccount) override;
    std::optional<PlayerRecord> FindPlayer(const std::string& playerId) override;
    std::vector<PlayerRecord> ListPlayers() override;
    void SetDisplayName(const std::string& playerId, const std::string& displayName) override;

    void CreateSession(const std::string& ticketHash, const std::string& playerId, std::int64_t expiresAt) override;
    std::optional<std::string> SessionPlayer(const std::string& ticketHash, std::int64_t now) override;

    Currencies GetCurrencies(const std::string& playerId) override;
    SubtractOutcome SubtractCurrency(const std::string& playerId, const std::string& code,
                                     std::int64_t amount) override;
    // Throws std::invalid_argument for an amount of zero or less and std::overflow_error when the
    // total would not fit; the balance then stays as it was.
    std::int64_t GrantCurrency(const std::string& playerId, const std::string& code, std::int64_t amount) override;

    StringMap GetTitleData(const std::vector<std::string>& keys) override;
    void SetTitleData(const std::string& key, const std::string& value) override;
    StringMap GetReadOnlyData(const std::string& playerId, const std::vector<std::string>& keys) override;
    void SetReadOnlyData(const std::string& playerId, const std::string& key, const std::string& value) override;

    FeedbackRecord AddFeedback(FeedbackRecord record) override;
    std::vector<FeedbackRecord> ListFeedback() override;
    bool ResolveFeedback(const std::string& id) override;
    bool DeleteFeedback(const std::string& id) override;
    void Ping() override;

private:
    // This and Balance must not lock: std::mutex is not recursive, and their callers already hold
    // it.
    std::optional<PlayerRecord> FindPlayerBy(const char* sql, const std::string& value);
    std::int64_t Balance(const std::string& playerId, const std::string& code);

    std::mutex mutex_;
    // Counts per process and starts again at zero, which makes the first session after a start
    // trigger a purge.
    std::uint64_t sessionsCreated_ = 0; // guarded by mutex_
    SqliteConnection connection_;
};

} // namespace Backend
