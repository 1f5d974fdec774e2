// The HTTP front end as hostile clients and an operator see it: bounded
// heads and bodies, slow and stuck clients, pipelining, the connection bound,
// stopping, proxies, the access log and the metrics. The front end is the
// same for both stores, so these run on SQLite, but for the pools' test.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "SampleSave.h"
#include "ServerTestBase.h"

namespace graz::server::test {
namespace {

using graz::testing::ApiClient;
using graz::testing::parseJson;
using graz::testing::ServerOptions;
using graz::testing::ServerProcess;
using Clock = std::chrono::steady_clock;

// A plain socket, for what no well-behaved client library would send.
class RawClient {
  public:
    // `from`: the loopback address to connect from (127.0.0.1 when null).
    explicit RawClient(int port, int readTimeoutMs = 5000, const char* from = nullptr) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0) return;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        if (from) {
            inet_pton(AF_INET, from, &addr.sin_addr);
            if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return;
        }
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval tv{readTimeoutMs / 1000, static_cast<suseconds_t>(readTimeoutMs % 1000) * 1000};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~RawClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool connected() const { return connected_; }
    int fd() const { return fd_; }

    bool send(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    // Everything until the server closes or the read times out.
    std::string readAll() {
        std::string out;
        char buf[65536];
        while (true) {
            ssize_t n = recv(fd_, buf, sizeof buf, 0);
            closed_ = n == 0;
            if (n <= 0) return out;
            out.append(buf, static_cast<size_t>(n));
        }
    }
    // Whether the last readAll ended with the server closing (not a time-out).
    bool closedByServer() const { return closed_; }
    // Whether the server has closed (or reset) the connection, without waiting.
    bool goneAway() {
        char c;
        ssize_t n = recv(fd_, &c, 1, MSG_DONTWAIT | MSG_PEEK);
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }

  private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
};

// The status codes of every answer in `text`, one after another ("200404").
std::string statuses(const std::string& text) {
    std::string out;
    for (size_t at = text.find("HTTP/1."); at != std::string::npos;
         at = text.find("HTTP/1.", at + 1))
        out += text.substr(at + 9, 3);
    return out;
}

// Tests that hold thousands of connections need as many descriptors.
void raiseDescriptorLimit() {
    rlimit r{};
    getrlimit(RLIMIT_NOFILE, &r);
    r.rlim_cur = r.rlim_max;
    setrlimit(RLIMIT_NOFILE, &r);
}

size_t descriptorLimit() {
    rlimit r{};
    getrlimit(RLIMIT_NOFILE, &r);
    return r.rlim_cur;
}

// A figure of /proc/PID/status in KiB ("VmHWM", "VmRSS").
long procStatusKib(pid_t pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    return -1;
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::string get(const std::string& path, const std::string& extra = "") {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

ServerOptions withFlags(std::vector<std::string> flags) {
    ServerOptions o;
    o.extraArgs.insert(o.extraArgs.end(), flags.begin(), flags.end());
    return o;
}

bool healthy(const ServerProcess& server) {
    ApiClient api(server);
    auto res = api.get("healthz", nullptr);
    return res && res->status == 200;
}

TEST(FrontEnd, HugeHeadsAndBodiesAreRefusedAtOnceWhileOthersAreServed) {
    ServerProcess server;
    ASSERT_TRUE(server.start());
    // A head without end: refused once it passes the bound, long before the
    // client is done sending (it gives up after 64 MB).
    std::string answer;
    std::thread endless([&] {
        RawClient c(server.port());
        std::string lines;
        while (lines.size() < (1 << 20)) lines += "X-Filler: " + std::string(100, 'a') + "\r\n";
        c.send("GET /app/present HTTP/1.1\r\nHost: x\r\n");
        for (int i = 0; i < 64 && c.send(lines); ++i) {
        }
        answer = c.readAll();
    });
    EXPECT_TRUE(healthy(server));  // meanwhile

    std::string manyLines;
    for (int i = 0; i < 100; ++i) manyLines += "X-" + std::to_string(i) + ": 1\r\n";
    struct Case {
        const char* name;
        std::string request;
        const char* status;
    } cases[] = {
        {"too many header lines", get("/healthz", manyLines), "HTTP/1.1 431"},
        {"body larger than allowed, announced",
         "POST /account/data/store HTTP/1.1\r\nHost: x\r\nContent-Length: 100000000\r\n\r\n",
         "HTTP/1.1 413"},
        {"chunked body growing past the bound",
         "POST /account/user HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
         "100000\r\n" +
             std::string(0x100000, 'a') + "\r\n100000\r\n" + std::string(0x100000, 'a') + "\r\n",
         "HTTP/1.1 413"},
        {"malformed request line", "GET\x01/ HTTP/1.1\r\n\r\n", "HTTP/1.1 400"},
    };
    for (const Case& c : cases) {
        RawClient client(server.port());
        client.send(c.request);  // the announced body never comes: the answer may not wait for it
        std::string got = client.readAll();
        EXPECT_EQ(got.rfind(c.status, 0), 0u) << c.name << ": " << got.substr(0, 200);
        EXPECT_NE(got.find("\"detail\""), std::string::npos) << c.name;
        EXPECT_NE(got.find("Connection: close"), std::string::npos) << c.name;
    }
    endless.join();
    EXPECT_EQ(answer.rfind("HTTP/1.1 431", 0), 0u) << answer.substr(0, 200);
    EXPECT_TRUE(healthy(server));
    std::string log = server.logText();
    EXPECT_NE(log.find(R"("method":"GET","path":"/app/present","status":431,)"), std::string::npos)
        << log;
    EXPECT_NE(log.find(R"("method":"POST","path":"/account/data/store","status":413,)"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(R"("client":"127.0.0.1")"), std::string::npos) << log;
}

TEST(FrontEnd, PipelinedRequestsAreAllAnsweredInOrder) {
    ServerProcess server;
    ASSERT_TRUE(server.start());
    std::string batch, expected;
    for (int i = 0; i < 51; ++i) {
        bool known = i % 3 != 0;
        batch += get(known ? "/healthz" : "/nowhere/" + std::to_string(i));
        expected += known ? "200" : "404";
    }
    batch += "GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    expected += "200";
    RawClient c(server.port());
    ASSERT_TRUE(c.send(batch));
    EXPECT_EQ(statuses(c.readAll()), expected);

    RawClient head(server.port());  // a HEAD answer has no body, or the next one would be lost
    ASSERT_TRUE(head.send("HEAD /nowhere HTTP/1.1\r\nHost: x\r\n\r\n" +
                          get("/healthz", "Connection: close\r\n")));
    std::string both = head.readAll();
    EXPECT_EQ(both.rfind("HTTP/1.1 404", 0), 0u) << both;
    EXPECT_EQ(both.substr(both.find("\r\n\r\n") + 4, 12), "HTTP/1.1 200") << both;
}

TEST(FrontEnd, AmbiguousFramingIsRefusedAndNoBodyIsEverAnsweredAsARequest) {
    ServerProcess server;
    ASSERT_TRUE(server.start());
    const std::string auth = "APIKEY: " + server.apiKey() + "\r\nAPPID: Grazmoor\r\n";
    const std::string user = "POST /account/user HTTP/1.1\r\nHost: x\r\n" + auth;
    const std::string smuggled = get("/healthz");
    const std::string close = "Connection: close\r\n";
    auto longLine = [](size_t lineBytes) {  // "X-Long: aaa…" of that many bytes, CRLF not counted
        return "X-Long: " + std::string(lineBytes - 8, 'a') + "\r\n";
    };
    // A head of exactly max_head_bytes (8192) is read; one byte more is not.
    const std::string headStart = "GET /healthz HTTP/1.1\r\nHost: x\r\n" + close;
    const size_t fullHeadLine = 8192 - headStart.size() - 4;
    struct Case {
        const char* name;
        std::string request;
        std::string statuses;  // of every answer, in order
        bool halfClose = false;
    } cases[] = {
        {"identity coding", user + "Transfer-Encoding: identity\r\n\r\n" + smuggled, "400"},
        {"gzip alone", user + "Transfer-Encoding: gzip\r\n\r\n" + smuggled, "400"},
        {"xchunked", user + "Transfer-Encoding: xchunked\r\n\r\n" + smuggled, "400"},
        {"chunked not last", user + "Transfer-Encoding: chunked, identity\r\n\r\n" + smuggled,
         "400"},
        {"chunked not last, over two lines",
         user + "Transfer-Encoding: chunked\r\nTransfer-Encoding: identity\r\n\r\n" + smuggled,
         "400"},
        {"a coding before chunked", user + "Transfer-Encoding: gzip, chunked\r\n\r\n" + smuggled,
         "501"},
        {"chunked in HTTP/1.0",
         "POST /account/user HTTP/1.0\r\nHost: x\r\n" + auth +
             "Transfer-Encoding: chunked\r\n\r\n7\r\nlang=ja\r\n0\r\n\r\n" + smuggled,
         "400"},
        {"two lengths", user + "Content-Length: 7\r\nContent-Length: 8\r\n\r\nlang=ja&" + smuggled,
         "400"},
        {"one length twice", user + close + "Content-Length: 7\r\nContent-Length: 7\r\n\r\nlang=ja",
         "200"},
        {"HTTP/1.1 without Host", "GET /healthz HTTP/1.1\r\n\r\n", "400"},
        {"HTTP/1.0 without Host", "GET /healthz HTTP/1.0\r\n\r\n", "200"},
        {"two Hosts", "GET /healthz HTTP/1.1\r\nHost: x\r\nHost: y\r\n\r\n", "400"},
        {"a port of letters", "GET /healthz HTTP/1.1\r\nHost: x:http\r\n\r\n", "400"},
        {"a port of digits", "GET /healthz HTTP/1.1\r\nHost: [::1]:8080\r\n" + close + "\r\n",
         "200"},
        {"two API keys", user + "APIKEY: other\r\nContent-Length: 7\r\n\r\nlang=ja", "400"},
        {"the same API key twice", user + close + auth + "Content-Length: 7\r\n\r\nlang=ja", "200"},
        {"two user ids", get("/app/present", auth + "USERID: A\r\nUSERID: B\r\n"), "400"},
        {"a tab in a token", get("/app/present", auth + "TOKEN: a\tb\r\n"), "400"},
        {"a NUL in a user id", get("/app/present", auth + std::string("USERID: A\0B\r\n", 13)),
         "400"},
        {"a header line of 8191 bytes", get("/healthz", longLine(8191)), "431"},
        {"a head of max_head_bytes", headStart + longLine(fullHeadLine) + "\r\n", "200"},
        {"a head one byte longer", headStart + longLine(fullHeadLine + 1) + "\r\n", "431"},
        {"an empty chunk in the middle ends the body",
         user + "Transfer-Encoding: chunked\r\n\r\n7\r\nlang=ja\r\n0\r\n\r\n4\r\n&a=1\r\n0\r\n\r\n",
         "200400"},
        {"chunks after the last chunk",
         user + "Transfer-Encoding: chunked\r\n\r\n7\r\nlang=ja\r\n0\r\n4\r\n&a=1\r\n0\r\n\r\n",
         "400"},
        {"a body after Content-Length 0", user + "Content-Length: 0\r\n\r\nlang=ja&" + smuggled,
         "200400"},
        {"half-closed after the request", get("/healthz"), "200", true},
        {"half-closed in the body", user + "Content-Length: 50\r\n\r\nlang=", "", true},
    };
    for (const Case& c : cases) {
        RawClient client(server.port());
        ASSERT_TRUE(client.send(c.request)) << c.name;
        if (c.halfClose) shutdown(client.fd(), SHUT_WR);
        std::string got = client.readAll();
        EXPECT_EQ(statuses(got), c.statuses) << c.name << ": " << got.substr(0, 300);
        EXPECT_TRUE(client.closedByServer()) << c.name;
    }
    EXPECT_TRUE(healthy(server));
}

TEST(FrontEnd, OneAddressCannotTakeTheConnectionsOfOthers) {
    raiseDescriptorLimit();
    // Without a share per address, 3,000 connections from one address would
    // hold every one of the 1,000 the server allows.
    const size_t attackers = std::min<size_t>(3000, descriptorLimit() / 2);
    ServerProcess server(withFlags({"--max-connections", "1000", "--keep-alive-seconds", "10",
                                    "--request-seconds", "20", "--metrics-key", "M-key"}));
    ASSERT_TRUE(server.start());
    std::atomic<bool> done{false};
    std::atomic<size_t> opened{0};
    std::thread attack([&] {
        std::vector<std::unique_ptr<RawClient>> held;
        auto open = [&] {
            auto c = std::make_unique<RawClient>(server.port(), 200, "127.0.0.2");
            c->send("GET /healthz HTTP/1.1\r\n");  // and never the rest
            return c;
        };
        while (held.size() < attackers && !done) {
            held.push_back(open());
            ++opened;
        }
        while (!done) {  // each one refused comes back at once
            for (auto& c : held)
                if (!done && c->goneAway()) c = open();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    while (opened < attackers) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto start = Clock::now();
    int answered = 0;
    constexpr int kRequests = 200;
    for (int i = 0; i < kRequests; ++i) {
        RawClient c(server.port(), 2000, "127.0.0.1");
        c.send(get("/healthz", "Connection: close\r\n"));
        answered += c.readAll().rfind("HTTP/1.1 200", 0) == 0;
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    RawClient m(server.port());
    m.send(get("/metrics", "Authorization: Bearer M-key\r\nConnection: close\r\n"));
    std::string metrics = m.readAll();
    done = true;
    attack.join();
    EXPECT_GE(answered, kRequests * 99 / 100);
    size_t refused = metrics.find("\ngrazmoor_http_refused_per_address_total ");
    ASSERT_NE(refused, std::string::npos) << metrics;
    EXPECT_GE(std::stoul(metrics.substr(refused + 41)), attackers - 64);
    // One log line a second at most, however many are refused.
    size_t lines =
        count(server.logText(),
              R"("client":"127.0.0.2","user":"","note":"over max_connections_per_address)");
    EXPECT_GE(lines, 1u);
    EXPECT_LE(lines, static_cast<size_t>(seconds) + 3);
}

TEST(FrontEnd, BodiesTakeMemoryOnlyAsTheyArriveWithinTheSharedBudget) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer's shadow memory is several times the server's own";
#endif
    // AddressSanitizer keeps freed blocks in quarantine (256 MB) on purpose;
    // the bound is for the server's own memory.
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    setenv("ASAN_OPTIONS",
           (asan + ":quarantine_size_mb=0:allocator_release_to_os_interval_ms=10").c_str(), 1);
    raiseDescriptorLimit();
    const size_t clients = std::min<size_t>(4000, descriptorLimit() / 2 - 100);
    ServerProcess server(withFlags({"--max-connections", "5000", "--max-connections-per-address",
                                    "5000", "--request-seconds", "60"}));
    bool started = server.start();
    setenv("ASAN_OPTIONS", asan.c_str(), 1);
    ASSERT_TRUE(started);
    // Each announces the largest body allowed and sends it a piece at a time:
    // 256 MB together, or 4 GB if the announced sizes were taken.
    const std::string head =
        "POST /account/data/store HTTP/1.1\r\nHost: x\r\nContent-Length: 1048576\r\n\r\n";
    const std::string piece(16384, 'a');
    const std::string firstPiece = head + "data=" + piece;
    std::vector<std::unique_ptr<RawClient>> trickling;
    for (size_t i = 0; i < clients; ++i) {
        trickling.push_back(std::make_unique<RawClient>(server.port(), 5000));
        trickling.back()->send(firstPiece);
    }
    for (int round = 0; round < 3; ++round)
        for (auto& c : trickling) c->send(piece);
    ASSERT_TRUE(healthy(server));  // read in order: the pieces came before this
    long peakKib = procStatusKib(server.pid(), "VmHWM");
    std::printf("%zu bodies of 64 KiB: peak %ld KiB\n", clients, peakKib);
    EXPECT_LT(peakKib, 300 * 1024);
    // Past 64 MiB the rest were told to come back later.
    EXPECT_GT(count(server.logText(), R"("path":"/account/data/store","status":503,)"),
              clients / 2);
}

TEST(FrontEnd, BodiesBeyondTheSharedBudgetAreToldToComeBack) {
    ServerProcess server(withFlags({"--max-body-bytes", "262144", "--max-buffered-body-bytes",
                                    "1048576", "--request-seconds", "30"}));
    ASSERT_TRUE(server.start());
    const std::string head =
        "POST /account/data/store HTTP/1.1\r\nHost: x\r\nContent-Length: 262144\r\n\r\n";
    const std::string part = "data=" + std::string(250000, 'a');
    std::vector<std::unique_ptr<RawClient>> holding;
    for (int i = 0; i < 4; ++i) {  // 1,000,020 of 1,048,576 bytes held
        holding.push_back(std::make_unique<RawClient>(server.port()));
        ASSERT_TRUE(holding.back()->send(head + part));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    RawClient over(server.port());
    over.send(head + part);
    std::string refusal = over.readAll();
    EXPECT_EQ(refusal.rfind("HTTP/1.1 503", 0), 0u) << refusal.substr(0, 200);
    EXPECT_NE(refusal.find("Retry-After: 1"), std::string::npos);
    ApiClient api(server);  // a small body still fits beside them
    auto small = api.createUser();
    EXPECT_TRUE(small);

    holding.clear();  // their bytes go back to the budget
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    RawClient after(server.port());
    after.send(head + part + std::string(262144 - part.size(), 'a'));
    std::string answer = after.readAll();
    EXPECT_EQ(statuses(answer), "403") << answer.substr(0, 200);  // read whole; no API key
}

TEST(FrontEnd, AClientWaitingForContinueIsToldToSendItsBody) {
    ServerProcess server;
    ASSERT_TRUE(server.start());
    RawClient c(server.port(), 2000);
    ASSERT_TRUE(c.send("POST /account/user HTTP/1.1\r\nHost: x\r\nAPIKEY: " + server.apiKey() +
                       "\r\nAPPID: Grazmoor\r\nExpect: 100-continue\r\nContent-Length: 7\r\n"
                       "Connection: close\r\n"
                       "Content-Type: application/x-www-form-urlencoded\r\n\r\n"));
    char buf[64] = {};
    ASSERT_GT(recv(c.fd(), buf, sizeof buf - 1, 0), 0);
    EXPECT_EQ(std::string(buf), "HTTP/1.1 100 Continue\r\n\r\n");
    ASSERT_TRUE(c.send("lang=ja"));
    std::string answer = c.readAll();
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    EXPECT_NE(answer.find("\"user_id\""), std::string::npos);
}

TEST(FrontEnd, SlowAndIdleClientsAreCutOffAndNeverHoldOthersUp) {
    ServerProcess server(withFlags({"--request-seconds", "2", "--keep-alive-seconds", "1",
                                    "--threads", "4", "--io-threads", "1"}));
    ASSERT_TRUE(server.start());
    // Many more trickling clients than request threads, each a header line at a time.
    std::atomic<bool> done{false};
    std::atomic<int> cutOff{0};
    std::vector<std::thread> slow;
    slow.reserve(40);
    for (int i = 0; i < 40; ++i)
        slow.emplace_back([&] {
            RawClient c(server.port(), 300);
            c.send("GET /healthz HTTP/1.1\r\n");
            auto start = Clock::now();
            while (!done && Clock::now() - start < std::chrono::seconds(8)) {
                if (!c.send("X-Slow: 1\r\n") || (c.readAll(), c.closedByServer())) {
                    ++cutOff;
                    return;
                }
            }
        });
    ApiClient api(server);
    auto a = api.createUser();
    ASSERT_TRUE(a);
    for (int i = 0; i < 20; ++i) {  // answered, each within a generous bound
        auto start = Clock::now();
        auto res = api.get("app/present", &*a);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    }
    for (auto& t : slow) t.join();
    done = true;
    EXPECT_EQ(cutOff.load(), 40);  // by the whole-request deadline

    RawClient idle(server.port());
    ASSERT_TRUE(idle.send(get("/healthz")));
    EXPECT_EQ(idle.readAll().rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_TRUE(idle.closedByServer());  // after keep_alive_seconds, well before the read gives up
}

TEST(FrontEnd, ConnectionsBeyondTheBoundAreRefusedClearly) {
    ServerProcess server(withFlags({"--max-connections", "4", "--keep-alive-seconds", "10"}));
    ASSERT_TRUE(server.start());
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawClient>(server.port()));
        ASSERT_TRUE(held.back()->send(get("/healthz")));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // all four accepted
    RawClient extra(server.port());
    std::string refusal = extra.readAll();
    EXPECT_EQ(refusal.rfind("HTTP/1.1 503", 0), 0u) << refusal;
    EXPECT_NE(refusal.find("Retry-After: 1"), std::string::npos);
    held.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(healthy(server));
    EXPECT_NE(server.logText().find(R"("status":503,"bytes":0,"client":"127.0.0.1","user":"",)"
                                    R"("note":"over max_connections"})"),
              std::string::npos)
        << server.logText();
}

TEST(FrontEnd, SigtermStopsWithinTheDrainTimeWhateverTheClientsDo) {
    ServerProcess server(withFlags(
        {"--keep-alive-seconds", "2", "--drain-seconds", "2", "--request-seconds", "60"}));
    ASSERT_TRUE(server.start());
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 3; ++i) {  // stuck in the middle of a head
        clients.push_back(std::make_unique<RawClient>(server.port()));
        clients.back()->send("GET /healthz HTTP/1.1\r\nX-Half: ");
    }
    for (int i = 0; i < 3; ++i) {  // idle between requests
        clients.push_back(std::make_unique<RawClient>(server.port()));
        clients.back()->send(get("/healthz"));
    }
    for (int i = 0; i < 3; ++i) {  // a body that never comes
        clients.push_back(std::make_unique<RawClient>(server.port()));
        clients.back()->send(
            "POST /account/user HTTP/1.1\r\nHost: x\r\nContent-Length: 50\r\n\r\nlang=");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto start = Clock::now();
    EXPECT_TRUE(server.stop());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));  // drain_seconds + 1
}

// On SQLite a read is answered on the I/O thread, on PostgreSQL on the
// request pool: neither waits behind the Argon2 pool.
class FrontEndOnStore : public ::testing::TestWithParam<std::string> {
  protected:
    TestStore db_{GetParam()};
};

TEST_P(FrontEndOnStore, ArgonWorkIsQueuedApartFromReadsAndItsQueueIsBounded) {
    GRAZ_SKIP_UNLESS_AVAILABLE(db_);
    ServerOptions options = optionsFor(db_);
    for (const char* flag :
         {"--argon2-mem-kib", "65536", "--argon2-parallel", "1", "--argon2-queue", "3"})
        options.extraArgs.push_back(flag);
    ServerProcess server(options);
    ASSERT_TRUE(server.start()) << server.logText();
    ApiClient api(server);
    auto a = api.createUser();
    ASSERT_TRUE(a);
    constexpr int kStores = 12;
    std::atomic<int> stored{0}, busy{0};
    std::vector<std::thread> stores;
    stores.reserve(kStores);
    for (int i = 0; i < kStores; ++i)
        stores.emplace_back([&] {
            ApiClient own(server);
            auto res = own.post("account/data/store", &*a, {{"data", graz::testing::sampleSave()}});
            if (res && res->status == 200) ++stored;
            if (res && res->status == 429 && res->get_header_value("Retry-After") == "1") ++busy;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto res = api.get("app/present", &*a);
    int storedWhenRead = stored.load();
    for (auto& t : stores) t.join();
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_LT(storedWhenRead, stored.load());  // the read did not wait behind the hashes
    EXPECT_EQ(stored + busy, kStores);
    // One hashing and one waiting (an address may hold half the queue): the
    // rest are told to come back.
    EXPECT_GT(busy.load(), 0);
    EXPECT_GE(stored.load(), 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, FrontEndOnStore, kBackends,
                         [](const auto& info) { return info.param; });

TEST(FrontEnd, ProxiesTheLogAndTheMetricsTellTheOperatorWhatHappened) {
    ServerProcess server(withFlags({"--trusted-proxies", "127.0.0.1", "--metrics-key", "M-key"}));
    ASSERT_TRUE(server.start());
    ApiClient api(server);
    auto a = api.createUser();
    ASSERT_TRUE(a);
    std::string auth = "APIKEY: " + server.apiKey() +
                       "\r\nAPPID: Grazmoor\r\nUSERID: " + a->userId + "\r\nTOKEN: " + a->token +
                       "\r\n";
    RawClient c(server.port());
    c.send(
        get("/app/present?token=" + a->token, auth + "X-Forwarded-For: 6.6.6.6, 198.51.100.4\r\n"));
    c.send(get("/app/pre%0Asent", auth));
    c.send(get("/metrics", "APIKEY: " + server.apiKey() + "\r\n"));  // not the metrics key
    c.send(get("/metrics", "Authorization: Bearer M-key\r\nConnection: close\r\n"));
    std::string got = c.readAll();
    ASSERT_EQ(count(got, "HTTP/1.1 "), 4u) << got;
    EXPECT_NE(got.find("HTTP/1.1 403"), std::string::npos);
    std::string metrics = got.substr(got.rfind("HTTP/1.1 200"));
    EXPECT_NE(metrics.find("grazmoor_http_requests_total{endpoint=\"app/present\",method=\"GET\","
                           "status=\"200\"} 1\n"),
              std::string::npos)
        << metrics;
    size_t gauge = metrics.find("\ngrazmoor_http_open_connections ");
    ASSERT_NE(gauge, std::string::npos);
    EXPECT_GE(std::stoi(metrics.substr(gauge + 32)), 1);  // this one, and the API client's

    std::string log = server.logText();
    EXPECT_NE(log.find(R"("method":"GET","path":"/app/present","status":200,)"), std::string::npos)
        << log;
    EXPECT_NE(log.find(R"("client":"198.51.100.4","user":")" + a->userId + "\""), std::string::npos)
        << log;
    EXPECT_NE(log.find(R"("path":"/app/pre%0Asent","status":404,)"), std::string::npos) << log;
    EXPECT_NE(log.find(R"("method":"POST","path":"/account/user","status":200,"bytes":106,)"
                       R"("client":"127.0.0.1","user":")" +
                       a->userId),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find(a->token), std::string::npos);
    EXPECT_EQ(log.find("6.6.6.6"), std::string::npos);
    EXPECT_EQ(log.find("M-key"), std::string::npos);
}

TEST(FrontEnd, EveryAnswerCarriesTheServersTimeInItsDateHeader) {
    ServerProcess server;
    ASSERT_TRUE(server.start());
    RawClient c(server.port());
    ASSERT_TRUE(c.send(get("/healthz") + get("/nowhere", "Connection: close\r\n")));
    std::string both = c.readAll();
    ASSERT_EQ(count(both, "HTTP/1.1 "), 2u) << both;
    for (size_t at = both.find("\r\nDate: "); at != std::string::npos;
         at = both.find("\r\nDate: ", at + 1)) {
        std::string value = both.substr(at + 8, both.find("\r\n", at + 2) - at - 8);
        std::tm t{};
        const char* end = strptime(value.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &t);
        ASSERT_TRUE(end && *end == '\0') << value;
        EXPECT_LE(std::llabs(static_cast<long long>(timegm(&t) - std::time(nullptr))), 5) << value;
    }
    EXPECT_EQ(count(both, "\r\nDate: "), 2u) << both;
}

TEST(FrontEnd, ASettingOutOfRangeStopsTheStartAndNamesIt) {
    ServerProcess server(withFlags({"--keep-alive-seconds", "-1"}));
    EXPECT_FALSE(server.start());
    EXPECT_NE(server.logText().find("keep_alive_seconds must be between 1 and 300 (is -1)"),
              std::string::npos)
        << server.logText();
}

// A load balancer takes a stopping server out by /readyz and by its refused
// connections; what it already sent is answered.
TEST(FrontEnd, SigtermAnswersOpenRequestsWhileReadyzSaysStopping) {
    ServerProcess server(withFlags({"--keep-alive-seconds", "5", "--drain-seconds", "20"}));
    ASSERT_TRUE(server.start());
    RawClient probe(server.port());
    ASSERT_TRUE(probe.send(get("/readyz")));
    std::string ready;
    char buf[4096];
    while (ready.find("ready") == std::string::npos) {
        ssize_t n = recv(probe.fd(), buf, sizeof buf, 0);
        if (n <= 0) break;
        ready.append(buf, static_cast<size_t>(n));
    }
    EXPECT_EQ(ready.rfind("HTTP/1.1 200", 0), 0u) << ready;
    // A request whose body is still on its way when the signal comes.
    RawClient open(server.port());
    std::string head = "POST /account/user HTTP/1.1\r\nHost: x\r\nAPIKEY: " + server.apiKey() +
                       "\r\nAPPID: Grazmoor\r\nContent-Length: 7\r\n\r\nlang=";
    ASSERT_TRUE(open.send(head));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    auto start = Clock::now();
    server.signal(SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(probe.send(get("/readyz", "Connection: close\r\n")));
    std::string stopping = probe.readAll();
    EXPECT_EQ(stopping.rfind("HTTP/1.1 503", 0), 0u) << stopping;
    EXPECT_NE(stopping.find(R"({"status":"stopping"})"), std::string::npos) << stopping;
    EXPECT_FALSE(RawClient(server.port()).connected());  // the next one goes elsewhere

    ASSERT_TRUE(open.send("ja"));
    std::string answered = open.readAll();
    EXPECT_EQ(answered.rfind("HTTP/1.1 200", 0), 0u) << answered;
    EXPECT_NE(answered.find("Connection: close"), std::string::npos) << answered;
    EXPECT_NE(answered.find("\"user_id\""), std::string::npos) << answered;
    EXPECT_TRUE(open.closedByServer());
    EXPECT_TRUE(server.waitForExit());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));  // not the whole drain time
}

TEST(FrontEnd, HealthzNeedsNoStoreAndMetricsOnlyItsOwnKey) {
    ServerProcess plain;
    ASSERT_TRUE(plain.start());
    ApiClient api(plain);
    auto health = api.get("healthz", nullptr);
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(health->body, R"({"status":"ok"})");
    // No metrics key: no /metrics at all, not even for the game's own key.
    httplib::Client c("127.0.0.1", plain.port());
    auto metrics = c.Get("/metrics", {{"Authorization", "Bearer " + plain.apiKey()}});
    ASSERT_TRUE(metrics);
    EXPECT_EQ(metrics->status, 404);

    ServerProcess same(withFlags({"--metrics-key", ServerOptions().apiKey}));
    EXPECT_FALSE(same.start());
    EXPECT_NE(same.logText().find("metrics_key must not be the api_key"), std::string::npos)
        << same.logText();
}

TEST(FrontEnd, EveryLogLineIsJsonWithARequestIdAndTheFieldsAfterALongPath) {
    ServerProcess server(withFlags({"--trusted-proxies", "127.0.0.1"}));
    ASSERT_TRUE(server.start());
    httplib::Client c("127.0.0.1", server.port());
    auto fromProxy = c.Get("/healthz", {{"X-Request-Id", "lb-7f3a.1"}});
    auto forged = c.Get("/healthz", {{"X-Request-Id", "a\"b"}});
    std::string longPath = "/app/" + std::string(5000, 'p');
    auto longOne = c.Get(longPath);
    ASSERT_TRUE(fromProxy && forged && longOne);
    EXPECT_EQ(fromProxy->get_header_value("X-Request-Id"), "lb-7f3a.1");
    std::string made = forged->get_header_value("X-Request-Id");
    EXPECT_EQ(made.size(), 32u) << made;
    EXPECT_EQ(made.find_first_not_of("0123456789abcdef"), std::string::npos) << made;
    EXPECT_EQ(longOne->status, 404);

    std::string log = server.logText();
    std::istringstream lines(log);
    int accessLines = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] != '{') continue;
        ++accessLines;
        EXPECT_TRUE(parseJson(line).is<picojson::object>()) << line;
    }
    EXPECT_GE(accessLines, 4);  // start-up's /healthz and the three above
    EXPECT_NE(log.find(R"("request_id":"lb-7f3a.1","method":"GET","path":"/healthz","status":200)"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(R"("request_id":")" + made + "\""), std::string::npos) << log;
    size_t cut = log.find("/app/ppp");
    ASSERT_NE(cut, std::string::npos) << log;
    std::string line = log.substr(cut, log.find('\n', cut) - cut);
    EXPECT_LT(line.size(), 400u) << line;
    EXPECT_NE(line.find("p\u2026(+4749 bytes)\",\"status\":404,"), std::string::npos) << line;
    EXPECT_NE(line.find(R"("client":"127.0.0.1","user":"")"), std::string::npos) << line;
}

}  // namespace
}  // namespace graz::server::test
