// The proxies whose X-Forwarded-For line is believed, and the client address
// that follows from it. Only a trusted peer's line counts, and only as far as
// the hops it names are trusted proxies too: the first untrusted hop from the
// right is the client (anything left of it could have been made up by that
// client).
#pragma once

#include <boost/asio/ip/address.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace graz::server {

class ProxyList {
  public:
    // "10.0.0.1, 192.168.0.0/16, ::1": addresses or networks, comma-separated.
    // Returns the reason when `text` is malformed (then `out` is left alone).
    static std::string parse(const std::string& text, ProxyList* out);

    bool trusts(const boost::asio::ip::address& a) const;
    // `peer` is the connection's address; `forwardedFor` the X-Forwarded-For
    // lines in the order received (empty when there were none).
    std::string clientAddress(const boost::asio::ip::address& peer,
                              const std::vector<std::string_view>& forwardedFor) const;

  private:
    struct Network {
        boost::asio::ip::address base;
        unsigned prefix;
    };
    std::vector<Network> networks_;
};

// The address as text, an IPv4 address mapped into IPv6 in its IPv4 form.
std::string addressText(const boost::asio::ip::address& a);

}  // namespace graz::server
