#pragma once

#include "backend/server/BackendApi.h"
#include "backend/store/SqliteStore.h"

#include <gtest/gtest.h>

namespace Backend {

// A real service on an in-memory SQLite store, with a fixed clock.
class ApiFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t kNow = 1'800'000'000;

    ApiFixture() : store_(":memory:"), api_(store_, BackendConfig{}, "test-secret-0123456789", [] { return kNow; }) {}

    ApiResponse Call(const std::string& path, const nlohmann::json& body, const std::string& ticket) {
        return api_.Handle("POST", path, ticket, body.dump());
    }

    // Logs in (creating the account) and returns {player id, ticket}.
    std::pair<std::string, std::string> Login(const std::string& customId) {
        const ApiResponse reply =
            Call("/client/login_custom_id", {{"custom_id", customId}, {"create_account", true}}, "");
        EXPECT_EQ(reply.status, 200) << reply.body.dump();
        return {reply.body.value("player_id", ""), reply.body.value("session_ticket", "")};
    }

    SqliteStore store_;
    BackendApi api_;
};

} // namespace Backend
