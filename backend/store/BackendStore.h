#pragma once

#include "backend/store/StoreRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace Backend {

// Everything the service keeps. Each mutating call is one transaction: it
// happens completely or not at all. Implementations are safe to call from
// several request threads at once.
class BackendStore {
public:
    virtual ~BackendStore() = default;

    // Nothing when the custom id is unknown and createAccount is false.
    virtual std::optional<LoginOutcome> LoginCustomId(const std::string& customId, bool createAccount) = 0;
    virtual std::optional<PlayerRecord> FindPlayer(const std::string& playerId) = 0;
    virtual std::vector<PlayerRecord> ListPlayers() = 0;
    virtual void SetDisplayName(const std::string& playerId, const std::string& displayName) = 0;

    // Sessions are looked up by the SHA-256 of the ticket, never the ticket.
    virtual void CreateSession(const std::string& ticketHash, const std::string& playerId, std::int64_t expiresAt) = 0;
    virtual std::optional<std::string> SessionPlayer(const std::string& ticketHash, std::int64_t now) = 0;

    virtual Currencies GetCurrencies(const std::string& playerId) = 0;
    // amount > 0; the balance never drops below zero.
    virtual SubtractOutcome SubtractCurrency(const std::string& playerId, const std::string& code,
                                             std::int64_t amount) = 0;
    // amount > 0; throws std::overflow_error when the balance would overflow.
    virtual std::int64_t GrantCurrency(const std::string& playerId, const std::string& code, std::int64_t amount) = 0;

    // Missing keys are absent from the result; an empty key list reads all.
    virtual StringMap GetTitleData(const std::vector<std::string>& keys) = 0;
    virtual void SetTitleData(const std::string& key, const std::string& value) = 0;
    virtual StringMap GetReadOnlyData(const std::string& playerId, const std::vector<std::string>& keys) = 0;
    virtual void SetReadOnlyData(const std::string& playerId, const std::string& key, const std::string& value) = 0;

    // The record's id and ts are assigned by the store and returned.
    virtual FeedbackRecord AddFeedback(FeedbackRecord record) = 0;
    virtual std::vector<FeedbackRecord> ListFeedback() = 0;  // oldest first
    virtual bool ResolveFeedback(const std::string& id) = 0; // false when no such entry
    virtual bool DeleteFeedback(const std::string& id) = 0;  // false when no such entry

    // A trivial query for the health check; throws when the store cannot answer.
    virtual void Ping() = 0;
};

} // namespace Backend
