/*
 * Keeps players, sessions, balances, shared and per-player data, and feedback in one SQLite file.
 * Public operations lock the mutex, prepare a statement on the single connection, bind the
 * arguments and turn rows into records. Operations that read before they write, such as login and
 * balance changes, also open a transaction, so another process cannot write between the two steps.
 * The lock is declared before the transaction, so a rollback finishes while the mutex is still
 * held. SQLite errors leave as exceptions.
 */
#include "backend/store/SqliteStore.h"

#include "backend/store/StoreValues.h"

#include "backend/auth/Crypto.h"
#include "backend/store/SqliteSchema.h"
#include "backend/store/SqliteStatement.h"

#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <limits>
#include <stdexcept>

namespace Backend {
namespace {

using Lock = std::lock_guard<std::mutex>;

// Reads by position, so queries feeding it must select id, custom_id, display_name and created_at
// in that order.
PlayerRecord ReadPlayer(const SqliteStatement& row) {
    return PlayerRecord{row.Text(0), row.Text(1), row.OptionalText(2), row.Int(3)};
}

// Depends on the column order of the SELECT in ListFeedback; resolved is stored as an integer and
// any nonzero value reads as true.
FeedbackRecord ReadFeedback(const SqliteStatement& row) {
    return FeedbackRecord{row.Text(0), row.Text(1), row.Text(2), row.Text(3), row.Text(4),
                          row.Text(5), row.Text(6), row.Text(7), row.Text(8), row.Int(9) != 0};
}

// Reads key/value rows of a fixed query, keeping only the asked keys.
StringMap ReadPairs(SqliteStatement& statement, const std::vector<std::string>& keys) {
    StringMap all;
    while (statement.Step()) all.emplace(statement.Text(0), statement.Text(1));
    // An empty key list means everything. Otherwise a key without a row is simply left out, and a
    // repeated key yields one entry.
    if (keys.empty()) return all;
    StringMap picked;
    for (const auto& key : keys) {
        if (auto it = all.find(key); it != all.end()) picked.insert(*it);
    }
    return picked;
}

} // namespace

// Migration runs here, so later methods can assume that the tables exist.
SqliteStore::SqliteStore(const std::string& path) : connection_(path) { MigrateSqliteSchema(connection_); }

std::string SqliteStore::PathInDataFolder(const std::string& dataFolder) {
    return (std::filesystem::path(dataFolder) / kFileName).string();
}

// The caller must already hold mutex_. The SQL needs one placeholder and the column order
// ReadPlayer expects.
std::optional<PlayerRecord> SqliteStore::FindPlayerBy(const char* sql, const std::string& value) {
    SqliteStatement statement(connection_.Handle(), sql);
    statement.Bind(1, value);
    if (!statement.Step()) return std::nullopt;
    return ReadPlayer(statement);
}

std::optional<LoginOutcome> SqliteStore::LoginCustomId(const std::string& customId, bool createAccount) {
    static constexpr const char* kByCustomId =
        "SELECT id, custom_id, display_name, created_at FROM players WHERE custom_id = ?";
    Lock lock(mutex_);
    // The write lock is taken before the lookup, so two processes logging in with the same new
    // custom id cannot both find it missing and try to insert it.
    SqliteTransaction transaction(connection_);
    if (auto existing = FindPlayerBy(kByCustomId, customId)) {
        transaction.Commit();
        return LoginOutcome{*existing, false};
    }
    // Returning without Commit rolls back, which costs nothing as no row was written.
    if (!createAccount) return std::nullopt;
    PlayerRecord player{StoreValues::NewId(), customId, std::nullopt, StoreValues::NowSeconds()};
    SqliteStatement insert(connection_.Handle(),
                           "INSERT INTO players (id, custom_id, display_name, created_at) VALUES (?, ?, NULL, ?)");
    insert.Bind(1, player.id).Bind(2, player.customId).Bind(3, player.createdAt).Run();
    // The zero balance is created in the same transaction as the player, so a failure here leaves
    // neither row.
    SqliteStatement coins(connection_.Handle(), "INSERT INTO currencies (player_id, code, amount) VALUES (?, 'GD', 0)");
    coins.Bind(1, player.id).Run();
    transaction.Commit();
    return LoginOutcome{player, true};
}

std::optional<PlayerRecord> SqliteStore::FindPlayer(const std::string& playerId) {
    Lock lock(mutex_);
    return FindPlayerBy("SELECT id, custom_id, display_name, created_at FROM players WHERE id = ?", playerId);
}

std::vector<PlayerRecord> SqliteStore::ListPlayers() {
    Lock lock(mutex_);
    SqliteStatement statement(connection_.Handle(),
                              "SELECT id, custom_id, display_name, created_at FROM players ORDER BY created_at, id");
    std::vector<PlayerRecord> players;
    while (statement.Step()) players.push_back(ReadPlayer(statement));
    return players;
}

// An unknown player id matches no row and passes without an error.
void SqliteStore::SetDisplayName(const std::string& playerId, const std::string& displayName) {
    Lock lock(mutex_);
    SqliteStatement statement(connection_.Handle(), "UPDATE players SET display_name = ? WHERE id = ?");
    statement.Bind(1, displayName).Bind(2, playerId).Run();
}

void SqliteStore::CreateSession(const std::string& ticketHash, const std::string& playerId, std::int64_t expiresAt) {
    Lock lock(mutex_);
    SqliteTransaction transaction(connection_);
    // Expired sessions are useless but harmless; sweeping them now and then
    // keeps the table small without adding a delete to every login.
    if (sessionsCreated_++ % 256 == 0) {
        SqliteStatement purge(connection_.Handle(), "DELETE FROM sessions WHERE expires_at <= ?");
        purge.Bind(1, StoreValues::NowSeconds()).Run();
    }
    SqliteStatement insert(connection_.Handle(),
                           "INSERT INTO sessions (ticket_hash, player_id, expires_at) VALUES (?, ?, ?)");
    // The hash is bound as a blob because SQLite never treats text and a blob as equal;
    // SessionPlayer binds it the same way. An unknown player breaks the foreign key and throws.
    insert.BindBlob(1, ticketHash).Bind(2, playerId).Bind(3, expiresAt).Run();
    transaction.Commit();
}

std::optional<std::string> SqliteStore::SessionPlayer(const std::string& ticketHash, std::int64_t now) {
    Lock lock(mutex_);
    SqliteStatement statement(connection_.Handle(),
                              "SELECT player_id FROM sessions WHERE ticket_hash = ? AND expires_at > ?");
    // A session ends at its expiry second: with expires_at 100 it is found at 99 but not at 100,
    // matching the <= in the purge.
    statement.BindBlob(1, ticketHash).Bind(2, now);
    if (!statement.Step()) return std::nullopt;
    return statement.Text(0);
}

// The caller must hold mutex_, and a transaction too if it writes based on the result. A missing
// row counts as 0.
std::int64_t SqliteStore::Balance(const std::string& playerId, const std::string& code) {
    SqliteStatement statement(connection_.Handle(), "SELECT amount FROM currencies WHERE player_id = ? AND code = ?");
    statement.Bind(1, playerId).Bind(2, code);
    return statement.Step() ? statement.Int(0) : 0;
}

Currencies SqliteStore::GetCurrencies(const std::string& playerId) {
    Lock lock(mutex_);
    SqliteStatement statement(connection_.Handle(), "SELECT code, amount FROM currencies WHERE player_id = ?");
    statement.Bind(1, playerId);
    // GD is present in the result even when the player has no currency rows or does not exist.
    Currencies currencies{{"GD", 0}};
    while (statement.Step()) currencies[statement.Text(0)] = statement.Int(1);
    return currencies;
}

SubtractOutcome SqliteStore::SubtractCurrency(const std::string& playerId, const std::string& code,
                                              std::int64_t amount) {
    Lock lock(mutex_);
    SqliteTransaction transaction(connection_);
    const std::int64_t balance = Balance(playerId, code);
    // A zero or negative amount is refused with the same status as a shortfall. With a balance of
    // 50, asking for 80 returns InsufficientFunds and 50, while asking for 30 goes on and returns
    // Done and 20. Past this line the balance is positive, so the row to update exists.
    if (amount <= 0 || balance < amount) return SubtractOutcome{SubtractStatus::InsufficientFunds, balance};
    SqliteStatement update(connection_.Handle(),
                           "UPDATE currencies SET amount = amount - ? WHERE player_id = ? AND code = ?");
    update.Bind(1, amount).Bind(2, playerId).Bind(3, code).Run();
    transaction.Commit();
    return SubtractOutcome{SubtractStatus::Done, balance - amount};
}

std::int64_t SqliteStore::GrantCurrency(const std::string& playerId, const std::string& code, std::int64_t amount) {
    if (amount <= 0) throw std::invalid_argument("grant amount must be positive");
    Lock lock(mutex_);
    SqliteTransaction transaction(connection_);
    const std::int64_t balance = Balance(playerId, code);
    // Compares by subtraction because balance + amount could itself overflow. As amount is
    // positive, max - amount stays in range; with a balance of max - 5, granting 5 passes and
    // granting 6 throws.
    if (balance > std::numeric_limits<std::int64_t>::max() - amount)
        throw std::overflow_error("balance would overflow");
    SqliteStatement upsert(connection_.Handle(),
                           "INSERT INTO currencies (player_id, code, amount) VALUES (?, ?, ?) "
                           "ON CONFLICT (player_id, code) DO UPDATE SET amount = excluded.amount");
    // The new total is stored, not the increment: 40 plus a grant of 10 writes 50 whether or not
    // the row existed. This relies on the balance having been read in the same transaction.
    upsert.Bind(1, playerId).Bind(2, code).Bind(3, balance + amount).Run();
    transaction.Commit();
    return balance + amount;
}

StringMap SqliteStore::GetTitleData(const std::vector<std::string>& keys) {
    Lock lock(mutex_);
    SqliteStatement statement(connection_.Handle(), "SELECT key, value FROM title_data");
    return ReadPairs(statement, keys);
}

// Inserts the key or replaces its value, so repeating the call is harmless.
void SqliteStore::SetTitleData(const std::string& key, const std::string& value) {
    Lock lock(mutex_);
    SqliteStatement statement(connection_.Handle(), "INSERT INTO title_data (key, value) VALUES (?, ?) "
                                                    "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    statement.Bind(1, key).Bind(2, value).Run();
}

StringMap SqliteStore::GetReadOnlyData(const std::string& playerId, const std::vector<std::string>& keys) {
    Lock lock(mutex_);
    SqliteStatement statement(connection_.Handle(), "SELECT key, value FROM read_only_data WHERE player_id = ?");
    statement.Bind(1, playerId);
    return ReadPairs(statement, keys);
}

// Replaces the value for an existing player and key pair. The foreign key makes a write for an
// unknown player throw.
void SqliteStore::SetReadOnlyData(const std::string& playerId, const std::string& key, const std::string& value) {
    Lock lock(mutex_);
    SqliteStatement statement(connection_.Handle(),
                              "INSERT INTO read_only_data (player_id, key, value) VALUES (?, ?, ?) "
                              "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value");
    statement.Bind(1, playerId).Bind(2, key).Bind(3, value).Run();
}

FeedbackRecord SqliteStore::AddFeedback(FeedbackRecord record) {
    // The id, timestamp and resolved flag given by the caller are overwritten, and the returned
    // record carries the new values. The feedback table has no foreign key on player_id, so the
    // player need not exist.
    record.id = StoreValues::NewId();
    record.ts = StoreValues::UtcTimestamp();
    record.resolved = false;
    Lock lock(mutex_);
    SqliteStatement insert(connection_.Handle(),
                           "INSERT INTO feedback (id, player_id, nickname, category, message, version, platform, "
                           "device, ts, resolved) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
    insert.Bind(1, record.id).Bind(2, record.playerId).Bind(3, record.nickname).Bind(4, record.category);
    insert.Bind(5, record.message).Bind(6, record.version).Bind(7, record.platform).Bind(8, record.device);
    insert.Bind(9, record.ts).Run();
    return record;
}

std::vector<FeedbackRecord> SqliteStore::ListFeedback() {
    Lock lock(mutex_);
    // seq grows with each insert, so items come back in the order they were added, even when
    // timestamps are equal.
    SqliteStatement statement(connection_.Handle(),
                              "SELECT id, player_id, nickname, category, message, version, platform, device, ts, "
                              "resolved FROM feedback ORDER BY seq");
    std::vector<FeedbackRecord> items;
    while (statement.Step()) items.push_back(ReadFeedback(statement));
    return items;
}

bool SqliteStore::ResolveFeedback(const std::string& id) {
    Lock lock(mutex_);
    SqliteStatement statement(connection_.Handle(), "UPDATE feedback SET resolved = 1 WHERE id = ?");
    statement.Bind(1, id).Run();
    // SQLite counts matched rows, so resolving an already resolved item still returns true; false
    // means that the id was not found.
    return statement.Changes() > 0;
}

bool SqliteStore::DeleteFeedback(const std::string& id) {
    Lock lock(mutex_);
    SqliteStatement statement(connection_.Handle(), "DELETE FROM feedback WHERE id = ?");
    statement.Bind(1, id).Run();
    return statement.Changes() > 0;
}

void SqliteStore::Ping() {
    Lock lock(mutex_);
    // Touches a real table, so an unreadable store throws, while an empty players table still
    // passes.
    SqliteStatement(connection_.Handle(), "SELECT 1 FROM players LIMIT 1").Run();
}

} // namespace Backend
