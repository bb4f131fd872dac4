#include "backend/server/HttpBackendServer.h"

#include "backend/server/BackendLog.h"

#include <httplib.h>

#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace Backend {
namespace {

void WriteJson(httplib::Response& res, const ApiResponse& response) {
    res.status = response.status;
    // Stored texts are passed on as typed; replace keeps a bad byte in a value
    // written by the admin tool from failing the whole reply.
    res.set_content(response.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

} // namespace

HttpBackendServer::HttpBackendServer(BackendApi& api, Settings settings)
    : api_(api), settings_(std::move(settings)), server_(std::make_unique<httplib::Server>()) {
    InstallRoutes();
}

HttpBackendServer::~HttpBackendServer() { Stop(); }

void HttpBackendServer::InstallRoutes() {
    const std::size_t threads = settings_.workerThreads;
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server_->set_payload_max_length(settings_.maxBodyBytes);
    // Remembered so Bind() can widen the library's short listen backlog.
    server_->set_socket_options([this](socket_t socket) {
        int on = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        listenSocket_ = socket;
    });
    server_->set_read_timeout(settings_.ioTimeoutSeconds, 0);
    server_->set_write_timeout(settings_.ioTimeoutSeconds, 0);

    const auto handle = [this](const httplib::Request& req, httplib::Response& res) {
        WriteJson(res, api_.Handle(req.method, req.path, req.get_header_value("X-Session"), req.body));
    };
    server_->Get("/healthz", handle);
    server_->Post(R"(/client/[a-z_]+)", handle);

    // Only replies the routes above did not write (unknown path, oversized or
    // unreadable request) get the JSON error form here.
    server_->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request& req,
                                                                       httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        const std::string code = res.status == 413 ? "body_too_large" : res.status == 404 ? "not_found" : "bad_request";
        Log(LogLevel::Warning, req.method + " " + req.path + " refused (" + std::to_string(res.status) + "): " + code);
        WriteJson(res, ApiResponse::Error(res.status, code, "The request was refused."));
        return httplib::Server::HandlerResponse::Handled;
    }));
    server_->set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
        std::string what = "unknown exception";
        try {
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {}
        Log(LogLevel::Error, req.method + " " + req.path + " failed: " + what);
        WriteJson(res, ApiResponse::Error(500, "internal", "The request could not be completed."));
    });
}

int HttpBackendServer::Bind() {
    errno = 0;
    const int port = settings_.port == 0
                         ? server_->bind_to_any_port(settings_.bindAddress)
                         : (server_->bind_to_port(settings_.bindAddress, settings_.port) ? settings_.port : -1);
    if (port <= 0) {
        const int error = errno; // left by the failed bind or address lookup
        throw std::runtime_error("cannot listen on " + settings_.bindAddress + ":" + std::to_string(settings_.port) +
                                 (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
    }
    // The library listens with a backlog of 5; a crowd of clients connecting
    // at once then sees resets. Listening again on the bound socket raises it.
    if (listenSocket_ >= 0) ::listen(listenSocket_, SOMAXCONN);
    return port;
}

void HttpBackendServer::Run() {
    running_ = true;
    if (!stopRequested_) server_->listen_after_bind();
    running_ = false;
}

void HttpBackendServer::Stop() {
    stopRequested_ = true;
    // The library ignores stop() until its accept loop is up; wait for it when
    // Run() is already on its way there.
    while (running_ && !server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server_->stop();
}

} // namespace Backend
