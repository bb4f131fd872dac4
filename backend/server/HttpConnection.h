#pragma once

#include "backend/server/HttpTransport.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Backend {

using PlainStream = boost::asio::ip::tcp::socket;
using TlsStream = boost::asio::ssl::stream<boost::asio::ip::tcp::socket>;

// One client connection: reads requests one after another, each within its
// deadlines, hands API calls to the store pool and writes the replies. Every
// member runs on the transport's I/O thread. Kept alive by its pending
// operations; the registry only holds a weak reference.
template <class Stream>
class HttpConnection final : public ConnectionRegistry::Member,
                             public std::enable_shared_from_this<HttpConnection<Stream>> {
public:
    template <class... StreamArgs>
    HttpConnection(HttpTransport& transport, std::string address, StreamArgs&&... streamArgs)
        : transport_(transport),
          address_(std::move(address)),
          stream_(std::forward<StreamArgs>(streamArgs)...),
          timer_(transport.io) {}

    // Joins the registry (room must have been made) and starts reading.
    void Start();

    bool IsIdle() const override { return phase_ == Phase::Idle || phase_ == Phase::Draining; }
    bool IsReadingHead() const override { return phase_ == Phase::Handshake || phase_ == Phase::Head; }
    void Evict(ConnectionRegistry::Limit limit) override;
    void Close() override;

private:
    using Clock = std::chrono::steady_clock;
    using Cause = BackendMetrics::Cause;
    using Request = boost::beast::http::request<boost::beast::http::string_body>;
    using Response = boost::beast::http::response<boost::beast::http::string_body>;
    enum class Phase { Handshake, Idle, Head, Body, Working, Writing, Draining, Closed };

    // A completion queued before Close() still runs: every handler checks.
    bool IsClosed() const { return phase_ == Phase::Closed; }
    boost::asio::ip::tcp::socket& Socket();
    void WaitForRequest();
    void ReadHead();
    void OnHead(boost::system::error_code error);
    void ReadBody();
    void OnReadError(boost::system::error_code error);
    void Dispatch();
    // Runs work on pool and replies on the I/O thread; *waiting (an I/O
    // thread counter, when given) drops when the reply is back.
    void RunOn(boost::asio::thread_pool& pool, std::function<ApiResponse()> work, std::string route,
               int* waiting = nullptr);
    void Reply(int status, std::string contentType, std::string body, std::string route);
    void ReplyJson(const ApiResponse& response, std::string route);
    void OnWritten(boost::system::error_code error);
    void FinishWriting();
    void Drain();
    void SetDeadline(Clock::time_point when, std::optional<Cause> cause);
    void OnDeadline();
    void Refuse(Cause cause, const std::string& reason);

    HttpTransport& transport_;
    std::string address_;
    Stream stream_;
    boost::asio::steady_timer timer_;
    std::uint64_t timerGeneration_ = 0;
    std::optional<Cause> deadlineCause_;
    ConnectionRegistry::Ticket ticket_{};
    Phase phase_ = Phase::Idle;
    Clock::time_point opened_{};
    Clock::time_point requestArrived_{};
    std::uint64_t served_ = 0;
    bool keepAlive_ = false;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    Request request_;
    std::optional<Response> response_;
    std::string route_;
    std::string scratch_; // the interim "100 Continue" and drained bytes
};

extern template class HttpConnection<PlainStream>;
extern template class HttpConnection<TlsStream>;

} // namespace Backend
