/*
 * Runs a Net::RoomServer on a background thread and writes its figures as Prometheus text. Start
 * opens the server on the caller's thread and launches the loop only if that worked; Stop raises
 * the flag the loop was given and waits for the thread. running_ is written on both threads and is
 * atomic, so a health check elsewhere can see that the loop has ended by itself.
 */
#include "apps/emberwild-server/RoomServiceRunner.h"

#include <cstdio>
#include <string>

#include "net/common/Log.h"

namespace Emberwild::Server {

RoomServiceRunner::RoomServiceRunner(Net::ServerSettings settings) : settings_(std::move(settings)) {}

RoomServiceRunner::~RoomServiceRunner() { Stop(); }

bool RoomServiceRunner::Start() {
    server_ = std::make_unique<Net::RoomServer>(settings_);
    // On failure no thread is started and running_ stays false, so a later Stop has nothing to
    // join.
    if (!server_->Start()) return false;
    std::printf("rooms: listening on %s:%u\n", settings_.bindAddress.c_str(), static_cast<unsigned>(server_->Port()));
    // stdout is buffered in full when it is a pipe, so without the flush a parent process could
    // wait for the port line indefinitely.
    std::fflush(stdout);
    Net::kRoomsLog.Info("listening on " + settings_.bindAddress + ":" + std::to_string(server_->Port()));
    // Set before the thread exists; set afterwards, it could overwrite the false of a loop that
    // ended at once and report a dead service as running.
    running_ = true;
    thread_ = std::thread([this] {
        server_->Run(stop_);
        running_ = false;
    });
    return true;
}

namespace {

// Appends one metric as its HELP, TYPE and value lines; a gauge emberwild_rooms_open of 3 ends in
// the line "emberwild_rooms_open 3".
void Metric(std::string& out, const char* name, const char* type, const char* help, std::uint64_t value) {
    out.append("# HELP ").append(name).append(" ").append(help).append("\n");
    out.append("# TYPE ").append(name).append(" ").append(type).append("\n");
    out.append(name).append(" ").append(std::to_string(value)).append("\n");
}

// Each figure is read by itself and orders no other memory, so relaxed is enough. The figures of
// one scrape may therefore come from slightly different moments.
std::uint64_t Read(const std::atomic<std::uint64_t>& figure) { return figure.load(std::memory_order_relaxed); }

} // namespace

std::string RoomServiceRunner::MetricsText() const {
    // Before Start there is no server to ask, and the text is empty.
    if (!server_) return {};
    const Net::RoomServerStats& stats = server_->Stats();
    std::string out;
    Metric(out, "emberwild_rooms_connected_peers", "gauge", "Room service connections, with or without a hello.",
           Read(stats.connectedPeers));
    Metric(out, "emberwild_rooms_open", "gauge", "Rooms open now.", Read(stats.rooms));
    Metric(out, "emberwild_rooms_players", "gauge", "Players in a room now.", Read(stats.players));
    Metric(out, "emberwild_rooms_messages_received_total", "counter", "Messages received from clients.",
           Read(stats.messagesIn));
    Metric(out, "emberwild_rooms_messages_sent_total", "counter", "Messages sent to clients, one per receiver.",
           Read(stats.messagesOut));
    Metric(out, "emberwild_rooms_received_bytes_total", "counter", "Bytes received from clients.", Read(stats.bytesIn));
    Metric(out, "emberwild_rooms_sent_bytes_total", "counter", "Bytes sent to clients.", Read(stats.bytesOut));
    Metric(out, "emberwild_rooms_largest_send_queue_bytes", "gauge", "Bytes queued for the most backlogged connection.",
           Read(stats.largestSendQueue));
    // Metric does not fit here: the format wants HELP and TYPE once per name, followed by one line
    // for each cause.
    out.append("# HELP emberwild_rooms_cut_offs_total Connections the room service cut off, by cause.\n");
    out.append("# TYPE emberwild_rooms_cut_offs_total counter\n");
    // The index is the numeric value of the refuse code; code 0 is left out of the report.
    for (std::size_t i = 1; i < Net::RoomServerStats::kRefuseCodes; ++i)
        out.append("emberwild_rooms_cut_offs_total{cause=\"")
            .append(Net::RefuseCodeLabel(static_cast<Net::RefuseCode>(i)))
            .append("\"} ")
            .append(std::to_string(Read(stats.cutOffs[i])))
            .append("\n");
    return out;
}

void RoomServiceRunner::Stop() {
    // The flag is never lowered again, so a runner serves once; to serve again, make a new one.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

} // namespace Emberwild::Server
