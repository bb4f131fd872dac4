/*
 * Tracks open connections in arrival order and picks one to close when a limit is reached.
 * MakeRoom is to be called before Add; the Ticket from Add is a list iterator that stays valid
 * until Remove takes it, once.
 */
#include "backend/server/ConnectionRegistry.h"

namespace Backend {

ConnectionRegistry::ConnectionRegistry(Limits limits) : limits_(limits) {}

ConnectionRegistry::Verdict ConnectionRegistry::MakeRoom(const std::string& address) {
    if (limits_.perAddress > 0 && CountFor(address) >= limits_.perAddress && !EvictOne(&address, Limit::Address)) {
        return Verdict::AddressFull;
    }
    // An eviction for the address has already lowered the total, so this check often needs no
    // second one.
    if (Count() >= limits_.total && !EvictOne(nullptr, Limit::Total)) return Verdict::ServerFull;
    return Verdict::Admitted;
}

ConnectionRegistry::Ticket ConnectionRegistry::Add(std::string address, std::weak_ptr<Member> member) {
    ++perAddress_[address];
    return entries_.insert(entries_.end(), Entry{std::move(address), std::move(member)});
}

void ConnectionRegistry::Remove(Ticket ticket) {
    const auto count = perAddress_.find(ticket->address);
    // Dropping a count at zero keeps the map from growing with each address ever seen.
    if (count != perAddress_.end() && --count->second == 0) perAddress_.erase(count);
    entries_.erase(ticket);
}

std::size_t ConnectionRegistry::CountFor(const std::string& address) const {
    const auto count = perAddress_.find(address);
    return count == perAddress_.end() ? 0 : count->second;
}

bool ConnectionRegistry::EvictOne(const std::string* address, Limit limit) {
    std::shared_ptr<Member> idle;
    std::shared_ptr<Member> reading;
    for (const Entry& entry : entries_) {
        if (address != nullptr && entry.address != *address) continue;
        // The shared_ptr keeps the victim alive while it leaves the registry during Evict. That
        // call comes after the loop because it erases from entries_.
        auto member = entry.member.lock();
        if (!member) continue;
        if (member->IsIdle()) {
            idle = std::move(member);
            break;
        }
        if (!reading && member->IsReadingHead()) reading = std::move(member);
    }
    const auto& victim = idle ? idle : reading;
    if (!victim) return false;
    victim->Evict(limit);
    return true;
}

} // namespace Backend
