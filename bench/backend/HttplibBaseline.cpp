/*
 * Serves the shared BackendApi through cpp-httplib on a loopback port chosen by the system. The
 * constructor binds, records the port and then starts the listening thread, so Port is valid once
 * construction ends. The api is held by reference and must outlive this object.
 */
#include "bench/backend/HttplibBaseline.h"

#include "backend/server/HttpRoutes.h"

#include <httplib.h>

#include <sys/socket.h>

namespace BackendBench {

HttplibBaseline::HttplibBaseline(Backend::BackendApi& api, std::size_t workerThreads)
    : server_(std::make_unique<httplib::Server>()) {
    server_->new_task_queue = [workerThreads] { return new httplib::ThreadPool(workerThreads); };
    int listening = -1;
    // The callback writes to a local variable, so the bind that triggers it has to happen within
    // this constructor.
    server_->set_socket_options([&listening](socket_t socket) {
        int on = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        listening = socket;
    });
    const auto handle = [&api](const httplib::Request& req, httplib::Response& res) {
        const Backend::ApiResponse response =
            api.Handle(req.method, req.path, req.get_header_value("X-Session"), req.body);
        res.status = response.status;
        res.set_content(Backend::JsonText(response), "application/json");
    };
    server_->Get("/healthz", handle);
    server_->Post(R"(/client/[a-z_]+)", handle);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (listening >= 0) ::listen(listening, SOMAXCONN); // as the old server widened its backlog
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

HttplibBaseline::~HttplibBaseline() {
    while (!server_->is_running()) std::this_thread::yield();
    // Stopping comes after the wait above so that it reaches a running accept loop; the join then
    // lets the thread finish before its members are destroyed.
    server_->stop();
    thread_.join();
}

} // namespace BackendBench
