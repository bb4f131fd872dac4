#pragma once
// The yardstick the transport is measured against: the backend as it was
// served before, one cpp-httplib worker thread per connection, over the
// same BackendApi, in the same process.
#include "backend/server/BackendApi.h"

#include <memory>
#include <thread>

namespace httplib {
class Server;
}

namespace BackendBench {

class HttplibBaseline {
public:
    HttplibBaseline(Backend::BackendApi& api, std::size_t workerThreads);
    ~HttplibBaseline();
    int Port() const { return port_; }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

} // namespace BackendBench
