// A closed-loop HTTP load generator for 127.0.0.1, the same for the game
// server and for a plain web server, so their figures compare: N keep-alive
// connections, each sending one request and waiting for its answer, spread
// over a few I/O threads. Bounded in connections and time.
//
//   server_http_load run PORT CONNECTIONS SECONDS METHOD PATH [--header "Name: value"]... [--body
//   B]
//     prints: connections=N requests=R seconds=S rps=X p50_ms=A p99_ms=B errors=E
//   server_http_load hold PORT CONNECTIONS SECONDS PATH [--header ...]...
//     one request per connection, then keeps them open and idle;
//     prints: held=N still_open=M
//   server_http_load endless-head PORT SECONDS
//     one connection at a time sending header lines without end;
//     prints: connections=N megabytes_sent=M refused_431=K
//   server_http_load big-bodies PORT CONNECTIONS
//     each connection announces a 1 MiB body and sends 64 KiB of it in four
//     pieces, then all close; prints: connections=N refused_503=K
#include <utility>  // before Asio, whose 1.74 headers use std::exchange without it

#include <sys/resource.h>
#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// Each thread runs its own io_context, and connections are dealt out by index modulo this number,
// so 10 connections split 3, 3, 2, 2.
constexpr int kThreads = 4;

struct Options {
    int port = 0, connections = 1;
    double seconds = 1;
    std::string method = "GET", path = "/", body;
    std::vector<std::string> headers;
};

// Builds the one request text that every client sends over and over. A POST gets a Content-Length
// even when its body is empty (then 0), and other methods get the body headers only if a body was
// given. Extra headers go in verbatim, so each must already read "Name: value".
std::string requestText(const Options& o) {
    std::string r = o.method + " " + o.path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const std::string& h : o.headers) r += h + "\r\n";
    if (!o.body.empty() || o.method == "POST")
        r += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
             std::to_string(o.body.size()) + "\r\n";
    return r + "\r\n" + o.body;
}

// One instance per I/O thread, written only by the clients on that thread's io_context, so it
// needs no lock. The instances are added up after the threads have joined.
struct Stats {
    std::vector<double> latenciesMs;
    long errors = 0;
};

// One connection, driven as a chain: connect, send, receive, received, then send again or sit idle
// when holding. Each handler captures a shared_ptr to the client, so the pending operation keeps
// it alive, and it goes away once nothing is pending. It must therefore be owned by a shared_ptr
// before start() is called. The options, request text and counters are held by reference and must
// outlast the I/O.
class Client : public std::enable_shared_from_this<Client> {
  public:
    Client(net::io_context& io, const Options& o, const std::string& request, Clock::time_point end,
           Stats& stats, bool hold, std::atomic<int>& open)
        : socket_(io),
          o_(o),
          request_(request),
          end_(end),
          stats_(stats),
          hold_(hold),
          open_(open) {}

    void start() {
        socket_.async_connect(
            {net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(o_.port)},
            [self = shared_from_this()](beast::error_code ec) {
                if (ec) return self->fail();
                // Turns off Nagle's algorithm, which could hold back small writes and add its
                // delay to the measured latency.
                self->socket_.set_option(tcp::no_delay(true));
                ++self->open_;
                self->send();
            });
    }

  private:
    void send() {
        // The deadline is checked only here, between requests, so a request already sent is still
        // awaited and counted.
        if (Clock::now() >= end_) return close();
        // Taken before the write, so the latency covers sending, the server's work and reading the
        // whole response.
        sent_ = Clock::now();
        net::async_write(socket_, net::buffer(request_),
                         [self = shared_from_this()](beast::error_code ec, size_t) {
                             if (ec) return self->fail();
                             self->receive();
                         });
    }

    void receive() {
        // A response parser handles a single message, so each response needs a new one. The buffer
        // stays, as it may already hold bytes read past the previous message.
        parser_.emplace();
        // A body over 1 MiB ends the read with an error.
        parser_->body_limit(1 << 20);
        http::async_read(socket_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, size_t) {
                             if (ec) return self->fail();
                             self->received();
                         });
    }

    void received() {
        auto& res = parser_->get();
        // Integer division keeps the status class: 204 gives 2, 404 gives 4 and counts as an
        // error. The response still adds a latency sample in a run.
        if (res.result_int() / 100 != 2) ++stats_.errors;
        if (!hold_)
            stats_.latenciesMs.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - sent_).count());
        // The loop depends on reusing the connection, so a server that ends keep-alive counts as
        // an error even after a good status.
        if (!res.keep_alive()) return fail();
        if (!hold_) return send();
        // Idle from now on: a read that ends only when the server closes.
        socket_.async_wait(tcp::socket::wait_read,
                           [self = shared_from_this()](beast::error_code) { --self->open_; });
    }

    void fail() {
        ++stats_.errors;
        close();
    }
    void close() {
        beast::error_code ec;
        if (socket_.is_open()) {
            socket_.close(ec);
            --open_;
        }
    }

    tcp::socket socket_;
    const Options& o_;
    const std::string& request_;
    Clock::time_point end_, sent_;
    Stats& stats_;
    bool hold_;
    std::atomic<int>& open_;
    beast::flat_buffer buffer_;
    std::optional<http::response_parser<http::string_body>> parser_;
};

int runClients(const Options& o, bool hold) {
    std::string request = requestText(o);
    auto begin = Clock::now();
    auto end = begin + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(o.seconds));
    std::vector<net::io_context> ios(kThreads);
    std::vector<Stats> stats(kThreads);
    std::atomic<int> open{0};
    for (int i = 0; i < o.connections; ++i)
        std::make_shared<Client>(ios[i % kThreads], o, request, end, stats[i % kThreads], hold,
                                 open)
            ->start();
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            if (!hold) return void(ios[t].run());
            ios[t].run_until(end);
        });
    for (auto& t : threads) t.join();
    double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();

    std::vector<double> all;
    long errors = 0;
    for (auto& s : stats) {
        all.insert(all.end(), s.latenciesMs.begin(), s.latenciesMs.end());
        errors += s.errors;
    }
    if (hold) {
        std::printf("held=%d still_open=%d errors=%ld\n", o.connections, open.load(), errors);
        return open.load() == o.connections ? 0 : 1;
    }
    std::sort(all.begin(), all.end());
    auto pct = [&](double p) {
        return all.empty() ? 0.0
                           : all[static_cast<size_t>(p * static_cast<double>(all.size() - 1))];
    };
    std::printf(
        "connections=%d requests=%zu seconds=%.2f rps=%.0f p50_ms=%.3f p99_ms=%.3f errors=%ld\n",
        o.connections, all.size(), elapsed, static_cast<double>(all.size()) / elapsed, pct(0.5),
        pct(0.99), errors);
    return errors == 0 ? 0 : 1;
}

// Blocking and simple: one connection at a time writes header lines until
// the server refuses or closes, then the next one starts.
int endlessHead(const Options& o) {
    net::io_context io;
    auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(o.seconds));
    std::string lines;
    while (lines.size() < std::size_t{64} * 1024)
        lines += "X-Filler: " + std::string(54, 'a') + "\r\n";
    long connections = 0, refused = 0;
    double sent = 0;
    while (Clock::now() < end) {
        tcp::socket s(io);
        beast::error_code ec;
        s.connect({net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(o.port)}, ec);
        if (ec) break;
        ++connections;
        std::string start = "GET /app/present HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        net::write(s, net::buffer(start), ec);
        while (!ec && Clock::now() < end)
            sent += static_cast<double>(net::write(s, net::buffer(lines), ec));
        char answer[512] = {};
        s.non_blocking(false);
        size_t n = s.read_some(net::buffer(answer, sizeof answer - 1), ec);
        if (std::string(answer, n).rfind("HTTP/1.1 431", 0) == 0) ++refused;
        s.close(ec);
    }
    std::printf("connections=%ld megabytes_sent=%.1f refused_431=%ld\n", connections, sent / 1e6,
                refused);
    return 0;
}

int bigBodies(const Options& o) {
    rlimit r{};  // a descriptor per connection
    getrlimit(RLIMIT_NOFILE, &r);
    r.rlim_cur = r.rlim_max;
    setrlimit(RLIMIT_NOFILE, &r);
    net::io_context io;
    const std::string head =
        "POST /account/data/store HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1048576\r\n\r\n";
    const std::string piece(16384, 'a');
    std::vector<tcp::socket> sockets;
    beast::error_code ec;
    for (int i = 0; i < o.connections; ++i) {
        tcp::socket s(io);
        s.connect({net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(o.port)}, ec);
        if (ec) break;
        net::write(s, net::buffer(head), ec);
        sockets.push_back(std::move(s));
    }
    for (int round = 0; round < 4; ++round)
        for (auto& s : sockets) net::write(s, net::buffer(piece), ec);
    std::this_thread::sleep_for(std::chrono::seconds(1));  // read and answered by now
    long refused = 0;
    for (auto& s : sockets) {
        char answer[64] = {};
        s.non_blocking(true);
        size_t n = s.read_some(net::buffer(answer, sizeof answer - 1), ec);
        if (std::string(answer, n).rfind("HTTP/1.1 503", 0) == 0) ++refused;
        s.close(ec);
    }
    std::printf("connections=%zu refused_503=%ld\n", sockets.size(), refused);
    return 0;
}

int parseAndRun(int argc, char** argv) {
    std::vector<std::string> a(argv + 1, argv + argc);
    auto usage = [&] {
        std::fprintf(
            stderr,
            "usage: %s run PORT CONNECTIONS SECONDS METHOD PATH [--header H]... [--body B]\n"
            "       %s hold PORT CONNECTIONS SECONDS PATH [--header H]...\n"
            "       %s endless-head PORT SECONDS\n"
            "       %s big-bodies PORT CONNECTIONS\n",
            argv[0], argv[0], argv[0], argv[0]);
        return 2;
    };
    if (a.size() < 3) return usage();
    Options o;
    o.port = std::stoi(a[1]);
    size_t next = 0;
    if (a[0] == "endless-head") {
        o.seconds = std::clamp(std::stod(a[2]), 0.1, 60.0);
        return endlessHead(o);
    }
    if (a[0] == "big-bodies") {
        o.connections = std::clamp(std::stoi(a[2]), 1, 5000);  // bounded by design
        return bigBodies(o);
    }
    bool hold = a[0] == "hold";
    if (a[0] == "run" && a.size() >= 6) {
        o.method = a[4];
        o.path = a[5];
        next = 6;
    } else if (hold && a.size() >= 5) {
        o.path = a[4];
        next = 5;
    } else {
        return usage();
    }
    o.connections = std::clamp(std::stoi(a[2]), 1, 5000);  // bounded by design
    o.seconds = std::clamp(std::stod(a[3]), 0.1, 60.0);
    for (size_t i = next; i + 1 < a.size(); i += 2) {
        if (a[i] == "--header")
            o.headers.push_back(a[i + 1]);
        else if (a[i] == "--body")
            o.body = a[i + 1];
        else
            return usage();
    }
    return runClients(o, hold);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return parseAndRun(argc, argv);
    } catch (const std::exception& e) {  // a number that does not parse
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 2;
    }
}
