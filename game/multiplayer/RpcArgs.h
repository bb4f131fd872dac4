#pragma once
// Reading and refusing received calls. Every value from another client is
// checked before use: ReadRpcArgs takes exactly the expected count and
// types, and RefuseRpc is the one warning a refused call leaves, naming the
// call and its sender.
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "net/client/RpcInfo.h"

namespace Emberwild {

namespace Detail {
template <class T> bool ReadOne(const Net::Value& value, T& out) {
    const T* typed = value.Get<T>();
    if (!typed) return false;
    out = *typed;
    return true;
}
} // namespace Detail

// The arguments as a tuple, or none when the count or a type differs.
template <class... T> std::optional<std::tuple<T...>> ReadRpcArgs(const Net::Values& args) {
    if (args.size() != sizeof...(T)) return std::nullopt;
    std::tuple<T...> out;
    bool ok = true;
    std::size_t i = 0;
    std::apply([&](auto&... field) { ((ok = ok && Detail::ReadOne(args[i++], field)), ...); }, out);
    if (!ok) return std::nullopt;
    return out;
}

bool IsFinite(const Engine::Vector3& v);
bool IsFinite(const Engine::Quaternion& q);
inline bool IsFinite(float f) { return std::isfinite(f); }

// "[RPC] - Refused "<call>" from actor <n>: <why>" as a warning; returns false.
bool RefuseRpc(const std::string& call, const Net::RpcInfo& info, const std::string& why);

} // namespace Emberwild
