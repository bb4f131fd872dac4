#pragma once

#include "backend/server/BackendApi.h"
#include "backend/server/BackendMetrics.h"
#include "backend/server/ConnectionRegistry.h"
#include "backend/server/RefusalLog.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/thread_pool.hpp>

#include <chrono>
#include <functional>
#include <string>

namespace Backend {

// What every connection of one HttpBackendServer shares. Lives on the I/O
// thread: only the pools' jobs run elsewhere, and they post back.
struct HttpTransport {
    struct Deadlines {
        std::chrono::seconds head{10};      // TLS handshake, request line and headers
        std::chrono::seconds body{30};      // the body, and later the reply's sending
        std::chrono::seconds keepAlive{15}; // between requests on one connection
    };

    BackendApi& api;
    BackendMetrics& metrics;
    boost::asio::io_context& io;
    boost::asio::thread_pool& storeWork; // API calls: the store may be slow
    boost::asio::thread_pool& probeWork; // /healthz: never waits behind store work
    Deadlines deadlines;
    std::size_t maxBodyBytes;
    ConnectionRegistry registry;
    RefusalLog refusals;
    std::function<std::string()> serviceProblem; // empty text: every service runs
    int probesWaiting = 0;                       // /healthz queued on probeWork, at most kMaxProbesWaiting
    static constexpr int kMaxProbesWaiting = 4;
    bool serveApi = true;
    bool serveMetrics = true;
    bool stopping = false;
    std::function<void()> connectionGone; // called after each connection left the registry
};

} // namespace Backend
