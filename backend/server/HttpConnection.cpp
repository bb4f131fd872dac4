/*
 * Takes one client connection through its life: an optional TLS handshake, then head, body, work
 * and reply for each request, and finally a short drain and close. Each step starts an
 * asynchronous operation whose handler holds a shared_ptr to the connection, which keeps it alive,
 * and phase_ tells a late handler that it was closed meanwhile. Handlers run on the I/O thread;
 * only the work of a request runs on a pool, which posts the response back. A single timer, set
 * anew from step to step, limits how long the client may take. A kept-alive connection returns to
 * WaitForRequest after its reply.
 */
#include "backend/server/HttpConnection.h"

#include "backend/server/HttpRoutes.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

namespace Backend {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;

constexpr std::size_t kReadChunk = 4096;
// 16384 bytes. A longer head fails in the parser with an HTTP error, which OnReadError answers
// with 400.
constexpr std::uint32_t kHeaderLimit = 16 * 1024;
// After a refusal the client may still be sending; reading what it sends for
// a moment lets it see the reply instead of a reset.
constexpr auto kDrainTime = std::chrono::seconds(1);

// Beast's HTTP errors share one category, so comparing with that of a single member covers them
// all. The two exceptions mean that the client ended the stream, which leaves no request to
// answer.
bool IsHttpParseError(const error_code& error) {
    return error.category() == http::make_error_code(http::error::bad_target).category() &&
           error != http::error::end_of_stream && error != http::error::partial_message;
}

} // namespace

// Under TLS this is the TCP socket below the encryption, so options, shutdown and draining act on
// the raw connection.
template <class Stream> asio::ip::tcp::socket& HttpConnection<Stream>::Socket() {
    if constexpr (std::is_same_v<Stream, TlsStream>) {
        return stream_.next_layer();
    } else {
        return stream_;
    }
}

// The object must already be owned by a shared_ptr, or weak_from_this() gives the registry an
// empty reference. Close() later uses the ticket to remove the entry.
template <class Stream> void HttpConnection<Stream>::Start() {
    opened_ = Clock::now();
    ticket_ = transport_.registry.Add(address_, this->weak_from_this());
    transport_.metrics.ConnectionOpened();
    error_code ignored;
    Socket().set_option(asio::ip::tcp::no_delay(true), ignored);
    if constexpr (std::is_same_v<Stream, TlsStream>) {
        phase_ = Phase::Handshake;
        // The handshake and the first head share one deadline counted from opened_: with 10 s
        // allowed, a handshake of 4 s leaves 6 s for the head.
        SetDeadline(opened_ + transport_.deadlines.head, Cause::HeadDeadline);
        stream_.async_handshake(asio::ssl::stream_base::server, [self = this->shared_from_this()](error_code error) {
            if (error || self->IsClosed()) return self->Close();
            self->WaitForRequest();
        });
    } else {
        WaitForRequest();
    }
}

template <class Stream> void HttpConnection<Stream>::WaitForRequest() {
    phase_ = Phase::Idle;
    // A new connection has the head deadline from its start; a kept-alive
    // one may rest for the keep-alive time before its next request begins.
    if (served_ == 0) {
        SetDeadline(opened_ + transport_.deadlines.head, Cause::HeadDeadline);
    } else {
        SetDeadline(Clock::now() + transport_.deadlines.keepAlive, Cause::KeepAliveIdle);
    }
    // A client may send its next request without waiting for the reply, so its first bytes can
    // already be here; waiting for more could then stall until the deadline.
    if (buffer_.size() > 0) return ReadHead();
    // The first bytes are read apart from the parser, so the phase shows whether a request has
    // begun; shutdown and the choice of deadline depend on that.
    stream_.async_read_some(buffer_.prepare(kReadChunk),
                            [self = this->shared_from_this()](error_code error, std::size_t bytes) {
                                if (error || self->IsClosed()) return self->Close();
                                self->buffer_.commit(bytes);
                                self->ReadHead();
                            });
}

template <class Stream> void HttpConnection<Stream>::ReadHead() {
    // The first request keeps the deadline set from opened_; a later one gets the full head time
    // from its first bytes.
    if (served_ > 0) SetDeadline(Clock::now() + transport_.deadlines.head, Cause::HeadDeadline);
    phase_ = Phase::Head;
    // A parser reads one message only, so each request needs a new one, with its limits set again.
    parser_.emplace();
    parser_->body_limit(transport_.maxBodyBytes);
    parser_->header_limit(kHeaderLimit);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = this->shared_from_this()](error_code error, std::size_t) { self->OnHead(error); });
}

template <class Stream> void HttpConnection<Stream>::OnHead(error_code error) {
    if (IsClosed()) return;
    if (error) return OnReadError(error);
    // Such a client holds its body back until it is told to go on. A missing header reads as empty
    // and goes straight to the body.
    if (!boost::beast::iequals(parser_->get()[http::field::expect], "100-continue")) return ReadBody();
    // Kept in a member because the buffer must outlive this function, until the write completes.
    scratch_ = "HTTP/1.1 100 Continue\r\n\r\n";
    asio::async_write(stream_, asio::buffer(scratch_), [self = this->shared_from_this()](error_code e, std::size_t) {
        if (e || self->IsClosed()) return self->Close();
        self->ReadBody();
    });
}

template <class Stream> void HttpConnection<Stream>::ReadBody() {
    phase_ = Phase::Body;
    SetDeadline(Clock::now() + transport_.deadlines.body, Cause::BodyDeadline);
    // A request without a body, such as a plain GET, is complete after its head.
    if (parser_->is_done()) return Dispatch();
    http::async_read(stream_, buffer_, *parser_, [self = this->shared_from_this()](error_code error, std::size_t) {
        if (self->IsClosed()) return;
        if (error) return self->OnReadError(error);
        self->Dispatch();
    });
}

template <class Stream> void HttpConnection<Stream>::OnReadError(error_code error) {
    if (phase_ == Phase::Closed) return;
    // After a failed read the start of the next request in the stream is unknown, so the
    // connection cannot be used again.
    keepAlive_ = false;
    if (error == http::error::body_limit) {
        Refuse(Cause::BodyTooLarge, "body larger than " + std::to_string(transport_.maxBodyBytes) + " bytes");
        // The path has not been classified at this point, so the metrics count the reply under a
        // fixed route name.
        return ReplyJson(Refusal(413), "other");
    }
    if (IsHttpParseError(error)) {
        Refuse(Cause::Malformed, "unreadable request (" + error.message() + ")");
        return ReplyJson(Refusal(400), "other");
    }
    Close();
}

template <class Stream> void HttpConnection<Stream>::Dispatch() {
    phase_ = Phase::Working;
    SetDeadline(Clock::time_point::max(), std::nullopt); // store work cannot be cut short
    requestArrived_ = Clock::now();
    request_ = parser_->release();
    // Taken over from the client's version and Connection header; Reply may still turn it off.
    keepAlive_ = request_.keep_alive();
    const std::string path(PathOf(request_.target()));
    RouteKind kind = ClassifyRoute(request_.method_string(), path);
    // A route switched off on this port answers like an unknown path, in the reply and in the
    // metrics.
    if ((kind == RouteKind::Api && !transport_.serveApi) || (kind == RouteKind::Metrics && !transport_.serveMetrics)) {
        kind = RouteKind::NotFound;
    }
    std::string route = MetricsRoute(kind, path);
    switch (kind) {
    case RouteKind::Health:
        // A store that hangs must not pile health checks up behind it.
        if (transport_.probesWaiting >= HttpTransport::kMaxProbesWaiting) {
            return ReplyJson(ApiResponse::Error(503, "unavailable", "the store is slow to answer"), std::move(route));
        }
        // Changed on the I/O thread only, here and in RunOn, so a plain int is enough.
        ++transport_.probesWaiting;
        return RunOn(
            transport_.probeWork,
            [&api = transport_.api, problem = transport_.serviceProblem] {
                return api.CheckHealth(problem ? problem() : std::string());
            },
            std::move(route), &transport_.probesWaiting);
    case RouteKind::Metrics:
        return Reply(200, "text/plain; version=0.0.4", transport_.metrics.Text(), std::move(route));
    case RouteKind::Api:
        // The job gets its own strings because it runs on another thread and may outlast this
        // request's buffers. The body is moved, so request_ no longer has it afterwards; Reply
        // needs only the version.
        return RunOn(
            transport_.storeWork,
            [&api = transport_.api, method = std::string(request_.method_string()), path,
             session = std::string(request_["X-Session"]),
             body = std::move(request_.body())] { return api.Handle(method, path, session, body); },
            std::move(route));
    case RouteKind::NotFound: return ReplyJson(Refusal(404), std::move(route));
    }
}

template <class Stream>
void HttpConnection<Stream>::RunOn(asio::thread_pool& pool, std::function<ApiResponse()> work, std::string route,
                                   int* waiting) {
    // Two hops: the work runs on the pool, then the response is posted to the I/O thread, the only
    // one that may touch the stream and the phase. Holding self keeps the connection alive even if
    // it is closed meanwhile.
    asio::post(pool,
               [self = this->shared_from_this(), work = std::move(work), route = std::move(route), waiting]() mutable {
                   ApiResponse response = work();
                   asio::post(self->transport_.io,
                              [self, response = std::move(response), route = std::move(route), waiting]() mutable {
                                  // Done before the reply and whether or not the connection is
                                  // still open, so a client that left also frees its place in the
                                  // count.
                                  if (waiting != nullptr) --*waiting;
                                  self->ReplyJson(response, std::move(route));
                              });
               });
}

template <class Stream> void HttpConnection<Stream>::ReplyJson(const ApiResponse& response, std::string route) {
    Reply(response.status, "application/json", JsonText(response), std::move(route));
}

template <class Stream>
void HttpConnection<Stream>::Reply(int status, std::string contentType, std::string body, std::string route) {
    // The connection may have been closed while the work ran; the response is then dropped.
    if (phase_ == Phase::Closed) return;
    // A refusal during reading never reached Dispatch, so its time is counted from here.
    if (phase_ != Phase::Working) requestArrived_ = Clock::now();
    phase_ = Phase::Writing;
    SetDeadline(Clock::now() + transport_.deadlines.body, Cause::BodyDeadline);
    response_.emplace(static_cast<http::status>(status), request_.version() == 10 ? 10 : 11);
    response_->set(http::field::content_type, contentType);
    // During a stop this turns into "Connection: close", which lets the connection count fall to
    // zero.
    response_->keep_alive(keepAlive_ && !transport_.stopping);
    response_->body() = std::move(body);
    // Sets Content-Length from the body, so it must come after the body is in place.
    response_->prepare_payload();
    route_ = std::move(route);
    http::async_write(stream_, *response_,
                      [self = this->shared_from_this()](error_code error, std::size_t) { self->OnWritten(error); });
}

template <class Stream> void HttpConnection<Stream>::OnWritten(error_code error) {
    // A reply that could not be written in full is not counted as a request.
    if (error || IsClosed()) return Close();
    const double seconds = std::chrono::duration<double>(Clock::now() - requestArrived_).count();
    transport_.metrics.Request(route_, response_->result_int(), seconds);
    ++served_;
    // Read before the reset, which destroys the response.
    const bool again = response_->keep_alive();
    response_.reset();
    if (again) return WaitForRequest();
    FinishWriting();
}

// Closes only the sending side: the client sees the end of the reply while its own remaining bytes
// are still read. The deadline has no cause, so its expiry is not counted as a refusal.
template <class Stream> void HttpConnection<Stream>::FinishWriting() {
    error_code ignored;
    Socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    phase_ = Phase::Draining;
    SetDeadline(Clock::now() + kDrainTime, std::nullopt);
    Drain();
}

// Discards whatever arrives until the client closes or the deadline strikes. The deadline is not
// renewed for each read, so a client that keeps sending is cut off as well.
template <class Stream> void HttpConnection<Stream>::Drain() {
    scratch_.resize(kReadChunk);
    Socket().async_read_some(asio::buffer(scratch_), [self = this->shared_from_this()](error_code error, std::size_t) {
        if (error || self->IsClosed()) return self->Close();
        self->Drain();
    });
}

// Replaces the previous deadline. Moving the expiry cancels the old wait, but its handler may
// already be queued without an error; the generation catches that. A handler armed as number 7
// sees 8 on the timer and does nothing.
template <class Stream> void HttpConnection<Stream>::SetDeadline(Clock::time_point when, std::optional<Cause> cause) {
    deadlineCause_ = cause;
    const std::uint64_t generation = ++timerGeneration_;
    timer_.expires_at(when);
    // A weak reference, so that a waiting timer alone does not keep the connection alive.
    timer_.async_wait([weak = this->weak_from_this(), generation](error_code error) {
        const auto self = weak.lock();
        if (!self || error || generation != self->timerGeneration_ || self->IsClosed()) return;
        self->OnDeadline();
    });
}

template <class Stream> void HttpConnection<Stream>::OnDeadline() {
    // An idle kept-alive connection running out of time is normal: it is counted but not noted in
    // the refusal log. A deadline without a cause is neither.
    if (deadlineCause_ && *deadlineCause_ != Cause::KeepAliveIdle) {
        const bool head = *deadlineCause_ == Cause::HeadDeadline;
        Refuse(*deadlineCause_,
               std::string(head ? "request head" : "request body or reply") + " not done within " +
                   std::to_string((head ? transport_.deadlines.head : transport_.deadlines.body).count()) + " s");
    } else if (deadlineCause_) {
        transport_.metrics.Refused(*deadlineCause_);
    }
    Close();
}

// Only records the refusal; the caller still has to answer or close.
template <class Stream> void HttpConnection<Stream>::Refuse(Cause cause, const std::string& reason) {
    transport_.metrics.Refused(cause);
    transport_.refusals.Note(address_, reason);
}

// Closes without a reply, since a connection chosen for being idle has no request to answer.
template <class Stream> void HttpConnection<Stream>::Evict(ConnectionRegistry::Limit limit) {
    const bool perAddress = limit == ConnectionRegistry::Limit::Address;
    Refuse(perAddress ? Cause::AddressLimit : Cause::ServerLimit,
           perAddress ? "too many connections from this address, the oldest idle one closed"
                      : "the server is full, the oldest idle connection closed");
    Close();
}

template <class Stream> void HttpConnection<Stream>::Close() {
    // Several handlers may end up here for the same connection. Only the first call counts,
    // otherwise the open-connection figure would drop twice.
    if (phase_ == Phase::Closed) return;
    phase_ = Phase::Closed;
    timer_.cancel();
    error_code ignored;
    Socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    // Pending operations now complete with an error, and their handlers find the phase Closed.
    Socket().close(ignored);
    // Must precede connectionGone, which checks whether the registry is empty; with this entry
    // still in it, the last connection would never let the server finish stopping.
    transport_.registry.Remove(ticket_);
    transport_.metrics.ConnectionClosed();
    if (transport_.connectionGone) transport_.connectionGone();
}

// The member functions are defined in this source file, so each stream type in use has to be
// instantiated here, or other files fail to link.
template class HttpConnection<PlainStream>;
template class HttpConnection<TlsStream>;

} // namespace Backend
