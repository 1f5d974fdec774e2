// The HTTP front end on Boost.Beast: a few I/O threads serve every
// connection without blocking; requests run on a worker pool (SQLite reads on
// the I/O threads themselves), and those that run Argon2 on a pool of their
// own. Open connections are bounded, in all and per peer address (more get
// a 503 and are closed unread). One access log line per answer: method, path (no
// query), status, bytes, client address, user id and time; never headers or
// bodies, which hold tokens and passwords.
#pragma once

#include <memory>

#include "ApiService.h"
#include "Settings.h"

namespace graz::server {

class HttpServer {
  public:
    HttpServer(const Settings& settings, ApiService& api);
    ~HttpServer();

    // Binds the listening socket; returns the port, or -1 after a log line.
    int bind();
    // Serves until stop(); returns false when serving failed.
    bool run();
    // Safe from any thread. Stops accepting and closes idle connections at
    // once; requests in flight get up to keep_alive_seconds to be answered.
    void stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace graz::server
