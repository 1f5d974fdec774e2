#include "RequestId.h"

#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <random>

namespace graz::server {
namespace {

constexpr size_t kMaxIncoming = 64;

std::uint64_t processHalf() {
    static const std::uint64_t half = [] {
        std::random_device device;
        return (std::uint64_t{device()} << 32) ^ device();
    }();
    return half;
}

bool plain(std::string_view id) {
    if (id.empty() || id.size() > kMaxIncoming) return false;
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '-' && c != '_' && c != '.') return false;
    return true;
}

}  // namespace

std::string newRequestId() {
    static std::atomic<std::uint64_t> count{0};
    char id[33];
    std::snprintf(id, sizeof id, "%016llx%016llx", static_cast<unsigned long long>(processHalf()),
                  static_cast<unsigned long long>(++count));
    return id;
}

std::string requestIdFor(std::string_view incoming, bool fromTrustedProxy) {
    if (fromTrustedProxy && plain(incoming)) return std::string(incoming);
    return newRequestId();
}

}  // namespace graz::server
