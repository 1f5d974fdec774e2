// The HTTP front end: a fixed pool of worker threads (cpp-httplib) that hands
// every request to ApiService, enforces the body limit, and writes one access
// log line per request (method, path, status, bytes, client address;
// never headers or bodies, which hold tokens and passwords).
#pragma once

#include <memory>

#include "ApiService.h"
#include "Settings.h"

namespace httplib {
class Server;
}

namespace graz::server {

class HttpServer {
  public:
    HttpServer(const Settings& settings, ApiService& api);
    ~HttpServer();

    // Binds the listening socket; returns the port, or -1 after a log line.
    int bind();
    // Serves until stop(); returns false when serving failed.
    bool run();
    // Safe from any thread; in-flight requests finish first.
    void stop();

  private:
    const Settings& settings_;
    ApiService& api_;
    std::unique_ptr<httplib::Server> server_;
};

}  // namespace graz::server
