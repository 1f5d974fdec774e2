// The server's log: one line per event on stderr, with a UTC time stamp.
// Callers never pass tokens, passwords or keys; the access log writes only
// method, path, status, size and duration.
#pragma once

namespace graz::server {

void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace graz::server
