#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace Backend {

// The open connections of the HTTP transport, oldest first, with a count per
// client address, and the choice of which one to close when a new one needs
// room. Used on the transport's I/O thread only.
class ConnectionRegistry {
public:
    struct Limits {
        std::size_t total = 4096;
        std::size_t perAddress = 64; // 0: no limit
    };

    enum class Limit { Address, Total };

    // What the registry needs of a connection.
    class Member {
    public:
        virtual ~Member() = default;
        // Nothing of a request has arrived: closing it loses the client nothing.
        virtual bool IsIdle() const = 0;
        // Still handshaking or receiving a request head: no work started yet.
        virtual bool IsReadingHead() const = 0;
        // Both close the connection now; it leaves the registry before
        // returning. Evict counts it as closed to make room under limit.
        virtual void Evict(Limit limit) = 0;
        virtual void Close() = 0;
    };

    struct Entry {
        std::string address;
        std::weak_ptr<Member> member;
    };
    using Ticket = std::list<Entry>::iterator;

    enum class Verdict { Admitted, AddressFull, ServerFull };

    explicit ConnectionRegistry(Limits limits);

    // Makes room for one more connection from address, closing the oldest
    // idle connection (else the oldest still reading its head) of that
    // address when its limit is reached, then of all when the total is. No
    // room when every candidate is busy with a request.
    Verdict MakeRoom(const std::string& address);
    Ticket Add(std::string address, std::weak_ptr<Member> member);
    void Remove(Ticket ticket);

    std::size_t Count() const { return entries_.size(); }
    std::size_t CountFor(const std::string& address) const;
    // A copy, so members may leave while the caller walks it.
    std::list<Entry> Snapshot() const { return entries_; }

private:
    bool EvictOne(const std::string* address, Limit limit);

    Limits limits_;
    std::list<Entry> entries_;
    std::unordered_map<std::string, std::size_t> perAddress_;
};

} // namespace Backend
