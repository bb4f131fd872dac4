/*
 * The client's reasons for a connection ending, with a printable name for each and a mapping from
 * the protocol's refusal codes.
 */
#pragma once
#include <string>

#include "net/protocol/Protocol.h"

namespace Net {

enum class DisconnectCause {
    None,
    DisconnectByClient,
    ConnectFailed,
    ConnectionLost,
    AuthenticationFailed,
    ProtocolMismatch,
    ServerFull,
    LimitExceeded,
    ServerShutdown,
    OfflineModeEnded
};

const char* DisconnectCauseName(DisconnectCause cause);
DisconnectCause CauseOf(RefuseCode code);

} // namespace Net
