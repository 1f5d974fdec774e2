#include "HttpServer.h"

#include <malloc.h>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <thread>
#include <vector>

#include "AccessLog.h"
#include "HttpConnection.h"
#include "Log.h"

namespace graz::server {
namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;
using error_code = boost::system::error_code;

constexpr auto kAcceptRetry = std::chrono::milliseconds(100);
constexpr auto kStopPoll = std::chrono::milliseconds(20);
constexpr auto kTrimInterval = std::chrono::seconds(5);

const char kTooManyConnections[] =
    "HTTP/1.1 503 Service Unavailable\r\n"
    "Content-Type: application/json; charset=utf-8\r\n"
    "Retry-After: 1\r\n"
    "Connection: close\r\n"
    "Content-Length: 35\r\n"
    "\r\n"
    "{\"detail\":\"too many connections\"}\r\n";

}  // namespace

// One I/O context per thread, each connection on one of them: no locks or
// wake-ups between I/O threads on the request path.
struct HttpServer::Impl {
    Impl(const Settings& s, ApiService& api, std::function<bool()> storeAnswers)
        : frontend(s, api, std::move(storeAnswers)),
          ios(static_cast<size_t>(s.ioThreads)),
          acceptor(ios[0]),
          retryTimer(ios[0]),
          stopTimer(ios[0]),
          trimTimer(ios[0]) {
        for (auto& io : ios) guards.emplace_back(io.get_executor());
    }

    void accept() {
        net::io_context& target = ios[nextIo++ % ios.size()];
        acceptor.async_accept(target, [this](error_code ec, tcp::socket socket) {
            if (ec) {
                if (frontend.stopping) return;
                // Out of descriptors, most likely: try again shortly.
                logLine("accept failed: %s", ec.message().c_str());
                retryTimer.expires_after(kAcceptRetry);
                retryTimer.async_wait([this](error_code e) {
                    if (!e) accept();
                });
                return;
            }
            admit(std::move(socket));  // made before a stop began: it is served too
            if (!frontend.stopping) accept();
        });
    }

    void admit(tcp::socket socket) {
        error_code ec;
        auto peer = socket.remote_endpoint(ec);
        if (frontend.metrics.openConnections() >= frontend.settings.maxConnections) {
            frontend.metrics.connectionRefused();
            const std::string client = ec ? "-" : addressText(peer.address());
            logAccess({.client = client, .status = 503, .note = "over max_connections"});
            return refuse(std::move(socket));
        }
        if (ec) return;  // gone already
        // A trusted proxy carries many clients; max_connections bounds it.
        const bool counted = !frontend.proxies.trusts(peer.address());
        if (counted && !frontend.perAddress.add(peer.address())) {
            frontend.metrics.connectionRefusedPerAddress();
            if (std::uint64_t n = frontend.perAddress.refusalToLog(
                    peer.address(), std::chrono::steady_clock::now())) {
                const std::string client = addressText(peer.address());
                const std::string note =
                    "over max_connections_per_address (" + std::to_string(n) + " refused)";
                logAccess({.client = client, .status = 503, .note = note});
            }
            return refuse(std::move(socket));
        }
        std::make_shared<HttpConnection>(std::move(socket), frontend, peer.address(), counted)
            ->start();
    }

    // Connections the kernel has completed wait in the backlog, where closing
    // the listener would reset them after their client has sent a request:
    // take them in before closing it.
    void acceptBacklog() {
        error_code ec;
        acceptor.non_blocking(true, ec);
        while (!ec) {
            tcp::socket socket(ios[nextIo++ % ios.size()]);
            acceptor.accept(socket, ec);
            if (!ec) admit(std::move(socket));
        }
    }

    // A full server says so at once instead of leaving the client waiting;
    // nothing the client sent is read.
    static void refuse(tcp::socket socket) {
        error_code ec;
        socket.non_blocking(true, ec);
        socket.write_some(net::buffer(kTooManyConnections, sizeof kTooManyConnections - 1), ec);
        socket.shutdown(tcp::socket::shutdown_both, ec);
        socket.close(ec);
    }

    void beginStop() {
        if (frontend.stopping.exchange(true)) return;
        acceptBacklog();
        error_code ec;
        acceptor.close(ec);
        retryTimer.cancel();
        trimTimer.cancel();
        stopDeadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(frontend.settings.drainSeconds);
        waitForConnections();
    }

    // Freed buffers of closed connections go back to the system, so that a
    // burst of clients does not leave the idle server holding its peak.
    void trimMemoryLater() {
        trimTimer.expires_after(kTrimInterval);
        trimTimer.async_wait([this](error_code ec) {
            if (ec || frontend.stopping) return;
            std::uint64_t closed = frontend.metrics.closedConnections();
            if (closed != closedAtTrim) malloc_trim(0);
            closedAtTrim = closed;
            trimMemoryLater();
        });
    }

    void waitForConnections() {
        // Checked every kStopPoll until no connection is left or the deadline has passed.
        if (frontend.metrics.openConnections() == 0 ||
            std::chrono::steady_clock::now() >= stopDeadline) {
            // stop() makes run() return in every thread despite the work guards; handlers still
            // queued are not run.
            for (auto& io : ios) io.stop();
            return;
        }
        stopTimer.expires_after(kStopPoll);
        stopTimer.async_wait([this](error_code) { waitForConnections(); });
    }

    // The front end outlives the I/O contexts, whose destructors free the
    // connections still queued in them.
    HttpFrontend frontend;
    std::vector<net::io_context> ios;
    std::vector<net::executor_work_guard<net::io_context::executor_type>> guards;
    size_t nextIo = 0;
    tcp::acceptor acceptor;
    net::steady_timer retryTimer, stopTimer, trimTimer;
    std::uint64_t closedAtTrim = 0;
    std::chrono::steady_clock::time_point stopDeadline;
};

HttpServer::HttpServer(const Settings& settings, ApiService& api,
                       std::function<bool()> storeAnswers)
    : impl_(std::make_unique<Impl>(settings, api, std::move(storeAnswers))) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
HttpServer::~HttpServer() = default;

int HttpServer::bind() {
    const Settings& s = impl_->frontend.settings;
    error_code ec;
    auto address = net::ip::make_address(s.listenAddress, ec);
    tcp::endpoint endpoint(address, static_cast<unsigned short>(s.port));
    tcp::acceptor& a = impl_->acceptor;
    // Each step runs only if the ones before it succeeded, so ec holds the first error for the log
    // line.
    if (!ec) a.open(endpoint.protocol(), ec);
    if (!ec) a.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(endpoint, ec);
    if (!ec) a.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        logLine("cannot listen on %s:%lld: %s", s.listenAddress.c_str(),
                static_cast<long long>(s.port), ec.message().c_str());
        return -1;
    }
    // Read back from the socket, so a configured port of 0 yields the one the system picked.
    return a.local_endpoint().port();
}

bool HttpServer::run() {
    if (!impl_->acceptor.is_open()) return false;
    net::post(impl_->ios[0], [this] {
        impl_->accept();
        impl_->trimMemoryLater();
    });
    std::vector<std::thread> threads;
    for (size_t i = 1; i < impl_->ios.size(); ++i)
        threads.emplace_back([this, i] { impl_->ios[i].run(); });
    impl_->ios[0].run();
    for (auto& t : threads) t.join();
    // Queued requests are dropped; running ones finish before the pools go.
    impl_->frontend.hashing.stop();
    impl_->frontend.requests.stop();
    return true;
}

void HttpServer::stop() {
    // Only queues the work and returns at once; run() returns later, when the connections are done
    // or the deadline has passed.
    net::post(impl_->ios[0], [this] { impl_->beginStop(); });
}

}  // namespace graz::server
