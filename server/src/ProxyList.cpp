/*
 * Parses the configured proxy networks and finds the client address behind them. Every address is
 * brought to one form first, with IPv4 mapped into IPv6 turned into plain IPv4, so that
 * comparisons do not depend on how the socket or the header spelled it.
 */
#include "ProxyList.h"

#include <charconv>

namespace graz::server {
namespace {

using boost::asio::ip::address;

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Empty parts are kept, so a trailing comma in the setting is reported as an error by parse(). The
// views point into the caller's text.
std::vector<std::string_view> splitCommas(std::string_view s) {
    std::vector<std::string_view> parts;
    while (true) {
        size_t comma = s.find(',');
        parts.push_back(trim(s.substr(0, comma)));
        if (comma == std::string_view::npos) return parts;
        s.remove_prefix(comma + 1);
    }
}

address unmapped(const address& a) {
    if (a.is_v6() && a.to_v6().is_v4_mapped())
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, a.to_v6());
    return a;
}

bool parseAddress(std::string_view text, address* out) {
    boost::system::error_code ec;
    address a = boost::asio::ip::make_address(std::string(text), ec);
    if (ec) return false;
    *out = unmapped(a);
    return true;
}

std::vector<unsigned char> bytesOf(const address& a) {
    if (a.is_v4()) {
        auto b = a.to_v4().to_bytes();
        return {b.begin(), b.end()};
    }
    auto b = a.to_v6().to_bytes();
    return {b.begin(), b.end()};
}

// With prefix 12 this compares all of byte 0 and the masks 0x80 to 0x10 of byte 1. Prefix 0
// matches every address of the same family. The prefix must not exceed the address length, which
// parse() ensures.
bool samePrefix(const address& a, const address& b, unsigned prefix) {
    if (a.is_v4() != b.is_v4()) return false;
    std::vector<unsigned char> x = bytesOf(a), y = bytesOf(b);
    for (unsigned bit = 0; bit < prefix; ++bit) {
        unsigned mask = 0x80u >> (bit % 8);
        if ((x[bit / 8] & mask) != (y[bit / 8] & mask)) return false;
    }
    return true;
}

}  // namespace

std::string addressText(const address& a) {
    return unmapped(a).to_string();
}

std::string ProxyList::parse(const std::string& text, ProxyList* out) {
    ProxyList list;
    if (trim(text).empty()) {
        if (out) *out = list;
        return {};
    }
    for (std::string_view part : splitCommas(text)) {
        std::string_view addr = part.substr(0, part.find('/'));
        Network n;
        if (!parseAddress(addr, &n.base)) return "not an address: " + std::string(part);
        // Taken after unmapping, so a mapped base is limited to an IPv4 prefix of 32.
        unsigned bits = n.base.is_v4() ? 32 : 128;
        n.prefix = bits;
        if (addr.size() < part.size()) {
            std::string_view len = part.substr(addr.size() + 1);
            auto [end, ec] = std::from_chars(len.data(), len.data() + len.size(), n.prefix);
            // Rejects an empty length, trailing characters and values too large for the family,
            // such as /33 for IPv4.
            if (ec != std::errc() || end != len.data() + len.size() || n.prefix > bits)
                return "not a network: " + std::string(part);
        }
        list.networks_.push_back(n);
    }
    // Assigned only once everything has parsed. A null out just validates the text.
    if (out) *out = list;
    return {};
}

bool ProxyList::trusts(const address& a) const {
    address plain = unmapped(a);
    for (const Network& n : networks_)
        if (samePrefix(plain, n.base, n.prefix)) return true;
    return false;
}

std::string ProxyList::clientAddress(const address& peer,
                                     const std::vector<std::string_view>& forwardedFor) const {
    address client = unmapped(peer);
    // An untrusted peer could have written anything in the header, so it is not read.
    if (!trusts(client)) return addressText(client);
    // Several header lines are joined in the order received, so the last entry is the nearest hop.
    std::vector<std::string_view> hops;
    for (std::string_view line : forwardedFor)
        for (std::string_view hop : splitCommas(line)) hops.push_back(hop);
    // Walk from the nearest hop outwards while the hops are proxies we trust.
    for (auto hop = hops.rbegin(); hop != hops.rend() && trusts(client); ++hop) {
        address a;
        if (!parseAddress(*hop, &a)) break;  // garbage: the last trusted hop sent it
        client = a;
    }
    return addressText(client);
}

}  // namespace graz::server
