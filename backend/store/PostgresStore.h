#pragma once

#include "backend/store/BackendStore.h"
#include "backend/store/PostgresConnection.h"

#include <mutex>

namespace Backend {

// The store on a PostgreSQL database (the `postgres_url` setting), for a
// backend that outgrows one machine. Same contract as SqliteStore; several
// servers may share one database. The schema version lives in the table
// backend_schema; migration runs under an advisory lock.
class PostgresStore final : public BackendStore {
public:
    explicit PostgresStore(const std::string& url); // throws std::runtime_error

    std::optional<LoginOutcome> LoginCustomId(const std::string& customId, bool createAccount) override;
    std::optional<PlayerRecord> FindPlayer(const std::string& playerId) override;
    std::vector<PlayerRecord> ListPlayers() override;
    void SetDisplayName(const std::string& playerId, const std::string& displayName) override;

    void CreateSession(const std::string& ticketHash, const std::string& playerId, std::int64_t expiresAt) override;
    std::optional<std::string> SessionPlayer(const std::string& ticketHash, std::int64_t now) override;

    Currencies GetCurrencies(const std::string& playerId) override;
    SubtractOutcome SubtractCurrency(const std::string& playerId, const std::string& code,
                                     std::int64_t amount) override;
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
    void Migrate();
    std::optional<PlayerRecord> FindPlayerBy(const char* sql, const std::string& value);

    std::mutex mutex_;
    PostgresConnection connection_;
    std::uint64_t sessionsCreated_ = 0; // guarded by mutex_
};

} // namespace Backend
