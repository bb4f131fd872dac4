#pragma once

#include "backend/client/BackendClient.h"
#include "tests/backend/integration/TestProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace Backend::Testing {

template <class T> struct Outcome {
    std::optional<T> value;
    std::optional<BackendError> error;
};

// Starts a call through the client and polls until one of its callbacks ran
// (the polling thread is the "main thread" the callbacks must arrive on).
template <class T, class Start> Outcome<T> Await(BackendClient& client, Start start) {
    Outcome<T> outcome;
    bool done = false;
    const auto caller = std::this_thread::get_id();
    start(
        [&](const T& value) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            outcome.value = value;
            done = true;
        },
        [&](const BackendError& error) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            outcome.error = error;
            done = true;
        });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(done) << "no callback arrived";
    return outcome;
}

// One real server on a fresh data folder, plus helpers for its clients and
// the admin tool.
class ServiceFixture : public ::testing::Test {
protected:
    ServiceFixture();

    std::unique_ptr<BackendClient> NewClient() const;
    // A client logged in with customId; returns the player id through playerId.
    std::unique_ptr<BackendClient> LoggedInClient(const std::string& customId, std::string* playerId = nullptr) const;
    CommandResult Admin(const std::vector<std::string>& args) const;
    void RestartServer();
    std::string TokenSecret() const;

    TempFolder scratch_;
    std::filesystem::path data_;
    std::unique_ptr<ServerProcess> server_;
};

} // namespace Backend::Testing
