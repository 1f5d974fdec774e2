// The access log: one JSON object per line, so that a collector reads every
// field without a parser of our own. Text from the request is escaped as in
// every other log line (escapeForLog) and long texts are shortened with a
// marker, so a long path can never hide the status, the client or the user
// written after it. Never holds headers, query strings or bodies.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace graz::server {

struct AccessRecord {
    std::string_view requestId = {}, method = {}, path = {}, client = {}, userId = {};
    int status = 0;
    size_t bytes = 0;
    double milliseconds = -1;    // left out when negative (refused before a request)
    std::string_view note = {};  // why a connection was refused, when it was (plain ASCII)
};

// Escaped for the log; beyond `maxBytes` of escaped text the rest is left out
// and "…(+N bytes)" says how many bytes of `text` that was.
std::string shortenedForLog(std::string_view text, size_t maxBytes);

// The record's line (without the newline), with `time` (UTC, ISO 8601) first.
std::string accessLogLine(const AccessRecord& record, std::string_view time);

// Writes the record's line with the current time.
void logAccess(const AccessRecord& record);

}  // namespace graz::server
