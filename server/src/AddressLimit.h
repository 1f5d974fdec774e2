// Open connections per peer address, bounded by
// `max_connections_per_address`, so that one host cannot take every
// connection the server has. Counted at accept, where only the peer is known;
// trusted proxies (which carry many clients) are left to `max_connections`.
// Refusals are logged at most once a second per address.
#pragma once

#include <boost/asio/ip/address.hpp>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace graz::server {

class AddressLimit {
  public:
    using Clock = std::chrono::steady_clock;

    explicit AddressLimit(std::int64_t perAddress) : perAddress_(perAddress) {}

    // Counts a new connection from `peer`; false (nothing counted) when the
    // address has its share open already.
    bool add(const boost::asio::ip::address& peer);
    void remove(const boost::asio::ip::address& peer);
    // After a refusal: how many refusals of this address the log has not
    // told of yet, this one included, when a line is due now; else 0.
    std::uint64_t refusalToLog(const boost::asio::ip::address& peer, Clock::time_point now);

  private:
    struct Refusals {
        Clock::time_point logged;
        std::uint64_t unlogged = 0;
    };
    struct Hash {
        size_t operator()(const boost::asio::ip::address& a) const;
    };

    const std::int64_t perAddress_;
    std::mutex mutex_;
    std::unordered_map<boost::asio::ip::address, std::int64_t, Hash> open_;
    std::unordered_map<boost::asio::ip::address, Refusals, Hash> refusals_;
    Clock::time_point pruned_;
};

}  // namespace graz::server
