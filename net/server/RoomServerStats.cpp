/*
 * Turns a refusal code into the fixed text that labels its cut-offs.
 */
#include "net/server/RoomServerStats.h"

namespace Net {

const char* RefuseCodeLabel(RefuseCode code) {
    switch (code) {
    case RefuseCode::None: return "none";
    case RefuseCode::ProtocolMismatch: return "protocol_mismatch";
    case RefuseCode::AuthenticationFailed: return "authentication_failed";
    case RefuseCode::ServerFull: return "server_full";
    case RefuseCode::LimitExceeded: return "limit_exceeded";
    case RefuseCode::Malformed: return "malformed";
    case RefuseCode::ServerShutdown: return "server_shutdown";
    }
    // Any value not listed above ends here, so the caller never gets a null pointer.
    return "other";
}

} // namespace Net
