/*
 * Runs the handlers the game has bound to a view. RPCs are looked up by name and a missing one is
 * logged, while the stream and instantiation handlers are optional and skipped without a word.
 */
#include "net/client/NetworkView.h"

#include "net/common/Log.h"

namespace Net {

bool NetworkView::InvokeRpc(const std::string& name, const Values& args, const RpcInfo& info) const {
    const auto it = rpcs_.find(name);
    if (it == rpcs_.end()) {
        LogWarning("RPC '" + name + "' is not bound on view " + std::to_string(id_) + "; dropped");
        return false;
    }
    it->second(args, info);
    return true;
}

void NetworkView::WriteStream(StreamWriter& writer) const {
    if (write_) write_(writer);
}

void NetworkView::ReadStream(const Values& values, const RpcInfo& info) const {
    if (!read_) return;
    StreamReader reader(values);
    read_(reader, info);
    // Checked after the handler returns: the reader latches its first fault, so one warning covers
    // the whole stream.
    if (reader.Failed())
        LogWarning("stream of view " + std::to_string(id_) + " from actor " + std::to_string(info.sender) + ": " +
                   reader.Error());
}

void NetworkView::NotifyInstantiated(const InstantiationInfo& info) const {
    if (instantiated_) instantiated_(info);
}

} // namespace Net
