// Counters for GET /metrics, kept as atomics so that counting costs no lock
// on the request path. Rendered in the Prometheus text format.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace graz::server {

class Metrics {
  public:
    // The answered request's path (without the leading "/"), method, status and
    // the time from its first byte to its answer being written.
    void countRequest(std::string_view path, std::string_view method, int status, double seconds);
    void connectionOpened() { ++openConnections_; }
    void connectionClosed() {
        --openConnections_;
        ++closedConnections_;
    }
    void connectionRefused() { ++refusedConnections_; }
    void connectionRefusedPerAddress() { ++refusedPerAddress_; }
    long long openConnections() const { return openConnections_.load(); }
    std::uint64_t closedConnections() const { return closedConnections_.load(); }

    std::string render() const;

  private:
    static constexpr size_t kEndpoints = 10;  // the API's paths, then "other"
    static constexpr size_t kMethods = 3;     // GET, POST, other
    static constexpr int kFirstStatus = 100, kStatuses = 500;
    static constexpr std::array<double, 14> kBuckets = {
        0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10};

    struct Latency {
        std::array<std::atomic<std::uint64_t>, kBuckets.size() + 1> buckets{};  // last: +Inf
        std::atomic<std::uint64_t> microseconds{0};
    };

    std::array<std::array<std::array<std::atomic<std::uint64_t>, kStatuses>, kMethods>, kEndpoints>
        requests_{};
    std::array<Latency, kEndpoints> latency_{};
    std::atomic<long long> openConnections_{0};
    std::atomic<std::uint64_t> closedConnections_{0};
    std::atomic<std::uint64_t> refusedConnections_{0};
    std::atomic<std::uint64_t> refusedPerAddress_{0};
};

// Store failures (a query or transaction that failed), counted wherever the
// store logs them.
void countStoreError();
std::uint64_t storeErrors();

}  // namespace graz::server
