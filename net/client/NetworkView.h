#pragma once
// One networked identity: id, owner, the RPCs bound to it and its observed
// stream. The client owns views; the game binds handlers to them.
#include <functional>
#include <string>
#include <unordered_map>

#include "net/client/RpcInfo.h"
#include "net/client/StreamReader.h"
#include "net/client/StreamWriter.h"

namespace Net {

class NetworkView {
public:
    using RpcHandler = std::function<void(const Values& args, const RpcInfo& info)>;
    using StreamWrite = std::function<void(StreamWriter&)>;
    using StreamRead = std::function<void(StreamReader&, const RpcInfo& info)>;
    using InstantiatedHandler = std::function<void(const InstantiationInfo&)>;

    NetworkView(ViewId id, ActorNumber owner, bool isMine) : id_(id), owner_(owner), isMine_(isMine) {}

    ViewId Id() const { return id_; }
    // 0 for scene views, which the room's master drives.
    ActorNumber Owner() const { return owner_; }
    bool IsMine() const { return isMine_; }
    bool IsSceneView() const { return Net::IsSceneView(id_); }

    void RegisterRpc(const std::string& name, RpcHandler handler) { rpcs_[name] = std::move(handler); }
    void UnregisterRpc(const std::string& name) { rpcs_.erase(name); }
    // Writer runs on the owner at the send rate, reader on every other client.
    void SetObserver(StreamWrite write, StreamRead read) {
        write_ = std::move(write);
        read_ = std::move(read);
    }
    void SetInstantiatedHandler(InstantiatedHandler handler) { instantiated_ = std::move(handler); }

    // Used by the client.
    bool InvokeRpc(const std::string& name, const Values& args, const RpcInfo& info) const;
    bool HasStreamWriter() const { return static_cast<bool>(write_); }
    void WriteStream(StreamWriter& writer) const;
    void ReadStream(const Values& values, const RpcInfo& info) const;
    void NotifyInstantiated(const InstantiationInfo& info) const;
    void SetMine(bool mine) { isMine_ = mine; }

private:
    ViewId id_;
    ActorNumber owner_;
    bool isMine_;
    std::unordered_map<std::string, RpcHandler> rpcs_;
    StreamWrite write_;
    StreamRead read_;
    InstantiatedHandler instantiated_;
};

} // namespace Net
