// The id that ties a request's access-log line to what the client, and the
// proxy in front, logged for it. Sent back as X-Request-Id.
#pragma once

#include <string>
#include <string_view>

namespace graz::server {

// 32 hex digits: this process's random half, then a count, so ids of
// several server processes never meet.
std::string newRequestId();

// The proxy's id when the peer is a trusted proxy and the id is plain
// (1-64 letters, digits, '-', '_', '.'); else a new one. An untrusted client
// could otherwise pass another request's id, or forge log text with one.
std::string requestIdFor(std::string_view incoming, bool fromTrustedProxy);

}  // namespace graz::server
