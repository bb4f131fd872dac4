/*
 * Two switch tables: one turns a disconnect cause into fixed text, the other folds the protocol's
 * refusal code into a client cause. Neither switch has a default label, so a value outside the
 * listed cases leaves the switch and gets the fallback after it.
 */
#include "net/client/DisconnectCause.h"

namespace Net {

const char* DisconnectCauseName(DisconnectCause cause) {
    switch (cause) {
    case DisconnectCause::None: return "None";
    case DisconnectCause::DisconnectByClient: return "DisconnectByClient";
    case DisconnectCause::ConnectFailed: return "ConnectFailed";
    case DisconnectCause::ConnectionLost: return "ConnectionLost";
    case DisconnectCause::AuthenticationFailed: return "AuthenticationFailed";
    case DisconnectCause::ProtocolMismatch: return "ProtocolMismatch";
    case DisconnectCause::ServerFull: return "ServerFull";
    case DisconnectCause::LimitExceeded: return "LimitExceeded";
    case DisconnectCause::ServerShutdown: return "ServerShutdown";
    case DisconnectCause::OfflineModeEnded: return "OfflineModeEnded";
    }
    return "Unknown";
}

DisconnectCause CauseOf(RefuseCode code) {
    switch (code) {
    // No refusal code means the link simply dropped, so this is ConnectionLost and not
    // DisconnectCause::None.
    case RefuseCode::None: return DisconnectCause::ConnectionLost;
    case RefuseCode::ProtocolMismatch: return DisconnectCause::ProtocolMismatch;
    case RefuseCode::AuthenticationFailed: return DisconnectCause::AuthenticationFailed;
    case RefuseCode::ServerFull: return DisconnectCause::ServerFull;
    // Malformed shares LimitExceeded, so the cause alone cannot tell the two apart.
    case RefuseCode::LimitExceeded:
    case RefuseCode::Malformed: return DisconnectCause::LimitExceeded;
    case RefuseCode::ServerShutdown: return DisconnectCause::ServerShutdown;
    }
    return DisconnectCause::ConnectionLost;
}

} // namespace Net
