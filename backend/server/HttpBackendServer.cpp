/*
 * Listens for clients, admits or turns away each one, and shuts the server down in order. The
 * public methods forward to Io, which owns the event loop, the thread pools and the transport
 * state that the connections share. Bind comes before Run, because it loads the certificate and
 * opens the acceptor. Each accepted socket passes the registry's limits and becomes a plain or TLS
 * connection object. Stop only posts a request, so the acceptor, the timers and the stopping flag
 * are touched on the I/O thread and need no lock. The loop may end once stopping is set and the
 * registry is empty.
 */
#include "backend/server/HttpBackendServer.h"

#include "backend/server/BackendLog.h"
#include "backend/server/HttpConnection.h"
#include "backend/server/HttpTransport.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <sys/resource.h>

#include <stdexcept>

namespace Backend {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;

// A connection limit above the open-files limit would turn into failed
// accepts; the soft limit may be raised to the hard one without privileges.
void RaiseOpenFilesLimit() {
    // Best effort: when the limit cannot be read, or already equals the hard one, it stays as it
    // is and the server starts anyway.
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

// The values are matched by position, so their order must follow the fields of Deadlines.
HttpTransport::Deadlines DeadlinesOf(const HttpBackendServer::Settings& settings) {
    return {settings.headTimeout, settings.bodyTimeout, settings.keepAliveTimeout};
}

} // namespace

class HttpBackendServer::Io {
public:
    // A workerThreads of 0 still gives one store thread. The transport is filled by position; its
    // last entry is the callback a closing connection runs, which is how the last one to leave
    // lets the loop end.
    Io(BackendApi& api, BackendMetrics& metrics, const Settings& settings)
        : storeWork_(std::max<std::size_t>(1, settings.workerThreads)),
          probeWork_(1),
          acceptor_(io_),
          retryTimer_(io_),
          graceTimer_(io_),
          work_(io_.get_executor()),
          grace_(settings.shutdownGrace),
          transport_{api,
                     metrics,
                     io_,
                     storeWork_,
                     probeWork_,
                     DeadlinesOf(settings),
                     settings.maxBodyBytes,
                     ConnectionRegistry({settings.maxConnections, settings.maxConnectionsPerAddress}),
                     RefusalLog(),
                     settings.serviceProblem,
                     0,
                     settings.serveApi,
                     settings.serveMetrics,
                     false,
                     [this] { FinishIfDrained(); }} {}

    // Waits for the pool jobs before any member is destroyed, since a finishing job still posts
    // its response to io_.
    ~Io() {
        storeWork_.join();
        probeWork_.join();
    }

    void LoadTls(const std::string& certFile, const std::string& keyFile);
    int Bind(const std::string& address, int port);
    void Run();
    // Posting moves the shutdown onto the I/O thread. Before Run() the request simply stays queued
    // until the loop starts.
    void Stop() {
        asio::post(io_, [this] { BeginStop(); });
    }

private:
    void Accept();
    void Admit(tcp::socket socket);
    void BeginStop();
    void FinishIfDrained();

    // The hint of 1 says that a single thread runs the loop. Declared first, and so destroyed
    // last, because the acceptor, the timers and the work guard refer to it.
    asio::io_context io_{1};
    asio::thread_pool storeWork_;
    asio::thread_pool probeWork_;
    tcp::acceptor acceptor_;
    asio::steady_timer retryTimer_;
    asio::steady_timer graceTimer_;
    // Keeps io_.run() from returning when no asynchronous operation is pending; FinishIfDrained
    // releases it.
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::chrono::seconds grace_;
    // Empty means plain HTTP; Admit picks the connection type by it.
    std::optional<asio::ssl::context> tls_;
    HttpTransport transport_;
};

// Accepts TLS 1.2 and later only. Throws std::runtime_error naming the file that could not be
// loaded.
void HttpBackendServer::Io::LoadTls(const std::string& certFile, const std::string& keyFile) {
    tls_.emplace(asio::ssl::context::tls_server);
    tls_->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                      asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
    error_code error;
    tls_->use_certificate_chain_file(certFile, error);
    if (error) throw std::runtime_error("cannot load tls_cert_file " + certFile + ": " + error.message());
    // Loaded after the certificate, so that OpenSSL can compare the two and a key that does not
    // belong to it fails here.
    tls_->use_private_key_file(keyFile, asio::ssl::context::pem, error);
    if (error) throw std::runtime_error("cannot load tls_key_file " + keyFile + ": " + error.message());
}

// Only the first resolved endpoint is used. Each step runs only if the one before succeeded, so
// the single check at the end reports the first failure.
int HttpBackendServer::Io::Bind(const std::string& address, int port) {
    const std::string where = address + ":" + std::to_string(port);
    error_code error;
    tcp::resolver resolver(io_);
    const auto endpoints = resolver.resolve(address, std::to_string(port), tcp::resolver::passive, error);
    if (error || endpoints.empty()) throw std::runtime_error("cannot listen on " + where + ": " + error.message());
    const tcp::endpoint endpoint = endpoints.begin()->endpoint();
    acceptor_.open(endpoint.protocol(), error);
    if (!error) acceptor_.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor_.bind(endpoint, error);
    if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
    if (error) throw std::runtime_error("cannot listen on " + where + ": " + error.message());
    RaiseOpenFilesLimit();
    // Relies on LoadTls having run already; otherwise an HTTPS server would be announced as plain
    // HTTP.
    if (!tls_ && !endpoint.address().is_loopback()) {
        Log(LogLevel::Warning, "serving plain HTTP on " + where +
                                   ": logins and session tickets cross the network readable; set tls_cert_file "
                                   "and tls_key_file, or serve it on loopback behind a TLS reverse proxy");
    }
    // With port 0 the system picks a free port, so the real number is read back from the socket.
    return acceptor_.local_endpoint().port();
}

void HttpBackendServer::Io::Run() {
    // Posted, so a stop requested earlier is handled first and Accept then finds stopping set.
    asio::post(io_, [this] { Accept(); });
    io_.run();
}

void HttpBackendServer::Io::Accept() {
    if (transport_.stopping || !acceptor_.is_open()) return;
    acceptor_.async_accept([this](error_code error, tcp::socket socket) {
        // The second test catches an accept that had already completed when BeginStop closed the
        // acceptor; its socket is dropped.
        if (error == asio::error::operation_aborted || !acceptor_.is_open()) return;
        if (!error) {
            Admit(std::move(socket));
            return Accept();
        }
        // Out of file descriptors or a transient fault: wait a moment rather
        // than spin on a listening socket that keeps failing.
        transport_.refusals.Note("(accept)", "cannot accept connections: " + error.message());
        retryTimer_.expires_after(std::chrono::milliseconds(100));
        retryTimer_.async_wait([this](error_code e) {
            // BeginStop cancels this wait, which arrives here as an error. A wait that had already
            // expired is stopped by the checks at the top of Accept.
            if (!e) Accept();
        });
    });
}

void HttpBackendServer::Io::Admit(tcp::socket socket) {
    error_code error;
    // A peer that has already gone has no remote address; it is dropped without being counted as
    // refused.
    const auto peer = socket.remote_endpoint(error);
    if (error) return;
    const std::string address = peer.address().to_string();
    // In both refusing cases the return destroys the socket, so the client sees the connection
    // close without an HTTP reply.
    switch (transport_.registry.MakeRoom(address)) {
    case ConnectionRegistry::Verdict::Admitted: break;
    case ConnectionRegistry::Verdict::AddressFull:
        transport_.metrics.Refused(BackendMetrics::Cause::AddressLimit);
        transport_.refusals.Note(address, "too many connections from this address, all busy");
        return;
    case ConnectionRegistry::Verdict::ServerFull:
        transport_.metrics.Refused(BackendMetrics::Cause::ServerLimit);
        transport_.refusals.Note(address, "the server is full and every connection busy");
        return;
    }
    // Nothing here keeps the object: its own pending handlers hold it, and the registry is given
    // only a weak reference.
    if (tls_) {
        std::make_shared<HttpConnection<TlsStream>>(transport_, address, std::move(socket), *tls_)->Start();
    } else {
        std::make_shared<HttpConnection<PlainStream>>(transport_, address, std::move(socket))->Start();
    }
}

void HttpBackendServer::Io::BeginStop() {
    // A second stop, such as the destructor's after an explicit Stop(), must not start the grace
    // period again.
    if (transport_.stopping) return;
    transport_.stopping = true;
    error_code ignored;
    acceptor_.close(ignored);
    retryTimer_.cancel();
    // Close() removes the connection from the registry, so the loop walks a snapshot. Connections
    // that are idle or still reading a head have no complete request to answer and can go at once.
    for (const auto& entry : transport_.registry.Snapshot()) {
        const auto member = entry.member.lock();
        if (member && (member->IsIdle() || member->IsReadingHead())) member->Close();
    }
    // Requests in flight answer with "Connection: close"; what is still open
    // when the grace period ends is cut.
    graceTimer_.expires_after(grace_);
    graceTimer_.async_wait([this](error_code error) {
        // Cancelled by FinishIfDrained: every connection left before the grace period was over.
        if (error) return;
        for (const auto& entry : transport_.registry.Snapshot()) {
            if (const auto member = entry.member.lock()) member->Close();
        }
        FinishIfDrained();
    });
    // Needed when no connection was open, and also when the loop above closed the last one: that
    // happened before the timer was armed, so without this call the timer would hold the loop for
    // the whole grace period.
    FinishIfDrained();
}

// Runs after every closed connection but has no effect until a stop has begun. Repeated calls do
// no harm.
void HttpBackendServer::Io::FinishIfDrained() {
    if (!transport_.stopping || transport_.registry.Count() > 0) return;
    graceTimer_.cancel();
    work_.reset();
}

HttpBackendServer::Settings HttpBackendServer::FromConfig(const BackendConfig& config, std::string bindAddress,
                                                          int port) {
    Settings settings;
    settings.bindAddress = std::move(bindAddress);
    settings.port = port;
    settings.maxBodyBytes = static_cast<std::size_t>(config.maxBodyBytes);
    settings.workerThreads = static_cast<std::size_t>(config.workerThreads);
    settings.headTimeout = std::chrono::seconds(config.requestHeadTimeoutSeconds);
    settings.bodyTimeout = std::chrono::seconds(config.requestBodyTimeoutSeconds);
    settings.keepAliveTimeout = std::chrono::seconds(config.keepAliveTimeoutSeconds);
    settings.maxConnections = static_cast<std::size_t>(config.maxConnections);
    settings.maxConnectionsPerAddress = static_cast<std::size_t>(config.maxConnectionsPerAddress);
    settings.shutdownGrace = std::chrono::seconds(config.shutdownGraceSeconds);
    settings.tlsCertFile = config.tlsCertFile;
    settings.tlsKeyFile = config.tlsKeyFile;
    // A negative metrics port means the metrics have none of their own: -1 leaves /metrics on this
    // port, 9000 takes it off.
    settings.serveMetrics = config.metricsPort < 0;
    return settings;
}

HttpBackendServer::Settings HttpBackendServer::ForMetrics(const BackendConfig& config) {
    Settings settings = FromConfig(config, config.metricsBind, static_cast<int>(config.metricsPort));
    settings.workerThreads = 1;
    settings.tlsCertFile.reset();
    settings.tlsKeyFile.reset();
    settings.serveApi = false;
    // FromConfig has switched this off when metricsPort is 0 or more, so it must be set again.
    settings.serveMetrics = true;
    return settings;
}

// Io keeps using *metrics_, so metrics_ is declared before io_: it is built first and destroyed
// after it.
HttpBackendServer::HttpBackendServer(BackendApi& api, Settings settings, std::shared_ptr<BackendMetrics> metrics)
    : settings_(std::move(settings)),
      metrics_(metrics ? std::move(metrics) : std::make_shared<BackendMetrics>()),
      io_(std::make_unique<Io>(api, *metrics_, settings_)) {}

// Stop() does not wait, so Run() must have returned before the server is destroyed.
HttpBackendServer::~HttpBackendServer() { Stop(); }

// One TLS file without the other is an error rather than a silent fall back to plain HTTP. The
// certificate is loaded before the socket opens, so a bad file leaves no port bound.
int HttpBackendServer::Bind() {
    if (settings_.tlsCertFile.has_value() != settings_.tlsKeyFile.has_value()) {
        throw std::runtime_error("HTTPS needs both tls_cert_file and tls_key_file");
    }
    if (settings_.tlsCertFile) io_->LoadTls(*settings_.tlsCertFile, *settings_.tlsKeyFile);
    return io_->Bind(settings_.bindAddress, settings_.port);
}

void HttpBackendServer::Run() {
    // A stop that arrives just after this test is not lost: it is queued in the loop, which
    // handles it once it runs.
    if (!stopRequested_) io_->Run();
}

void HttpBackendServer::Stop() {
    stopRequested_ = true;
    io_->Stop();
}

} // namespace Backend
