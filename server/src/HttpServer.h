// The HTTP front end on Boost.Beast: a few I/O threads serve every
// connection without blocking; requests run on a worker pool (SQLite reads on
// the I/O threads themselves), and those that run Argon2 on a pool of their
// own. Open connections are bounded, in all and per peer address (more get
// a 503 and are closed unread). One access log line per answer (AccessLog.h);
// never headers or bodies, which hold tokens and passwords.
#pragma once

#include <functional>
#include <memory>

#include "ApiService.h"
#include "Settings.h"

namespace graz::server {

class HttpServer {
  public:
    // `storeAnswers` says whether the store answers, for GET /readyz.
    HttpServer(const Settings& settings, ApiService& api, std::function<bool()> storeAnswers);
    ~HttpServer();

    // Binds the listening socket; returns the port, or -1 after a log line.
    int bind();
    // Serves until stop(); returns false when serving failed.
    bool run();
    // Safe from any thread. A drain: /readyz answers 503 at once, the
    // connections already made are accepted and no new ones, open requests
    // are answered (with "Connection: close"), idle connections end at their
    // idle deadline; then run() returns, after drain_seconds at the latest.
    void stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace graz::server
