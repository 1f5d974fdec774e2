#include "AddressLimit.h"

#include <functional>
#include <utility>

namespace graz::server {
namespace {

constexpr auto kLogInterval = std::chrono::seconds(1);
constexpr size_t kRefusalsKept = 4096;  // addresses remembered for the log's pacing

}  // namespace

size_t AddressLimit::Hash::operator()(const boost::asio::ip::address& a) const {
    if (a.is_v4()) return std::hash<std::uint32_t>()(a.to_v4().to_uint());
    auto bytes = a.to_v6().to_bytes();
    size_t h = 0;
    for (unsigned char b : bytes) h = h * 131 + b;
    return h;
}

bool AddressLimit::add(const boost::asio::ip::address& peer) {
    std::lock_guard lock(mutex_);
    std::int64_t& n = open_[peer];
    if (n >= perAddress_) return false;
    ++n;
    return true;
}

void AddressLimit::remove(const boost::asio::ip::address& peer) {
    std::lock_guard lock(mutex_);
    auto it = open_.find(peer);
    if (it == open_.end()) return;
    if (--it->second <= 0) open_.erase(it);
}

std::uint64_t AddressLimit::refusalToLog(const boost::asio::ip::address& peer,
                                         Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (refusals_.size() >= kRefusalsKept && now - pruned_ >= kLogInterval) {
        pruned_ = now;  // forget addresses whose last line is old
        for (auto it = refusals_.begin(); it != refusals_.end();)
            it = now - it->second.logged >= kLogInterval ? refusals_.erase(it) : std::next(it);
    }
    auto [it, fresh] = refusals_.try_emplace(peer);
    Refusals& r = it->second;
    ++r.unlogged;
    if (!fresh && now - r.logged < kLogInterval) return 0;
    r.logged = now;
    return std::exchange(r.unlogged, 0);
}

}  // namespace graz::server
