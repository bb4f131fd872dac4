/*
 * Counts requests, latencies, connections and refusals, and prints them as text for a scrape.
 * Request updates several related figures under the mutex, while connection and refusal counts are
 * atomics that need no lock. Text writes the guarded figures first, then the atomics, then
 * whatever the added sources return.
 */
#include "backend/server/BackendMetrics.h"

#include <cstdio>

namespace Backend {
namespace {

// 17 significant digits let a double be read back exactly, at the price of output such as
// 0.10000000000000001 for 0.1. The longest result fits the 32 bytes.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Must be written once per metric, ahead of its samples.
void Header(std::string& out, const char* name, const char* type, const char* help) {
    out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
}

} // namespace

// The names become label values. WriteConnections casts 0 to kCauseCount - 1 into Cause, so the
// enumerators must stay consecutive from 0 and match that count.
const char* BackendMetrics::CauseName(Cause cause) {
    switch (cause) {
    case Cause::HeadDeadline: return "head_deadline";
    case Cause::BodyDeadline: return "body_deadline";
    case Cause::KeepAliveIdle: return "keep_alive_idle";
    case Cause::AddressLimit: return "address_limit";
    case Cause::ServerLimit: return "server_limit";
    case Cause::BodyTooLarge: return "body_too_large";
    case Cause::Malformed: return "malformed";
    }
    return "unknown";
}

void BackendMetrics::Request(const std::string& route, int status, double seconds) {
    std::lock_guard lock(mutex_);
    ++requests_[{route, status}];
    // Buckets are cumulative, as the format requires: 0.03 seconds raises the 0.05 bucket and the
    // six above it. A request of 20 seconds raises none and shows only in the total count.
    for (std::size_t i = 0; i < kBuckets.size(); ++i) {
        if (seconds <= kBuckets[i]) ++latencyBuckets_[i];
    }
    ++latencyCount_;
    latencySum_ += seconds;
    // Logins and tokens are derived from route and status, so these literals must match the API's
    // paths.
    if (status == 200 && route == "/client/login_custom_id") ++logins_;
    if (status == 200 && route == "/client/multiplayer_token") ++tokens_;
}

void BackendMetrics::AddSource(Source source) {
    std::lock_guard lock(mutex_);
    sources_.push_back(std::move(source));
}

std::string BackendMetrics::Text() const {
    std::string out;
    std::vector<Source> sources;
    {
        std::lock_guard lock(mutex_);
        WriteRequests(out);
        WriteLatency(out);
        // Copying the list lets the sources be called after the lock is released, even if
        // AddSource runs meanwhile.
        sources = sources_;
    }
    WriteConnections(out);
    // Outside the lock: a source may take its own service's lock.
    for (const Source& source : sources) out += source();
    return out;
}

void BackendMetrics::WriteRequests(std::string& out) const {
    Header(out, "emberwild_backend_requests_total", "counter", "Requests answered, by route and status.");
    for (const auto& [key, count] : requests_) {
        // The route goes into the label unescaped, so it must come from a fixed set of names
        // without quotes or backslashes. Each new route and status pair adds a line for the life
        // of the process.
        out += "emberwild_backend_requests_total{route=\"" + key.first + "\",status=\"" + std::to_string(key.second) +
               "\"} " + std::to_string(count) + "\n";
    }
    Header(out, "emberwild_backend_logins_total", "counter", "Successful logins.");
    out += "emberwild_backend_logins_total " + std::to_string(logins_) + "\n";
    Header(out, "emberwild_backend_tokens_issued_total", "counter", "Multiplayer tokens issued.");
    out += "emberwild_backend_tokens_issued_total " + std::to_string(tokens_) + "\n";
}

void BackendMetrics::WriteLatency(std::string& out) const {
    const char* name = "emberwild_backend_request_duration_seconds";
    Header(out, name, "histogram", "Time from a request's complete arrival to its reply being sent.");
    for (std::size_t i = 0; i < kBuckets.size(); ++i) {
        out += std::string(name) + "_bucket{le=\"" + Number(kBuckets[i]) + "\"} " + std::to_string(latencyBuckets_[i]) +
               "\n";
    }
    // The +Inf bucket covers all requests and so equals _count below.
    out += std::string(name) + "_bucket{le=\"+Inf\"} " + std::to_string(latencyCount_) + "\n";
    out += std::string(name) + "_sum " + Number(latencySum_) + "\n";
    out += std::string(name) + "_count " + std::to_string(latencyCount_) + "\n";
}

void BackendMetrics::WriteConnections(std::string& out) const {
    Header(out, "emberwild_backend_open_connections", "gauge", "HTTP connections open now.");
    out += "emberwild_backend_open_connections " + std::to_string(openConnections_.load()) + "\n";
    Header(out, "emberwild_backend_refusals_total", "counter",
           "Connections closed or requests refused by the transport, by cause.");
    // Causes that have not occurred are printed as 0, so each series exists from the first scrape.
    for (std::size_t i = 0; i < kCauseCount; ++i) {
        out += std::string("emberwild_backend_refusals_total{cause=\"") + CauseName(static_cast<Cause>(i)) + "\"} " +
               std::to_string(refusals_[i].load()) + "\n";
    }
}

} // namespace Backend
