// The HTTP front end as hostile clients and an operator see it: bounded
// heads and bodies, slow and stuck clients, pipelining, the connection bound,
// stopping, proxies, the access log and the metrics. The front end is the
// same for both stores, so these run on SQLite, but for the pools' test.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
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
    // The timeout is split into seconds and microseconds: 300 ms gives {0, 300000}. It covers
    // sending as well as receiving, so a server that stops reading cannot hang a test. A failed
    // connect does not throw but is kept for `connected`.
    explicit RawClient(int port, int readTimeoutMs = 5000) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval tv{readTimeoutMs / 1000, (readTimeoutMs % 1000) * 1000};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~RawClient() {
        // The object owns its descriptor, so lists of clients hold unique_ptrs; a copy would close
        // the same descriptor a second time.
        if (fd_ >= 0) ::close(fd_);
    }
    bool connected() const { return connected_; }
    int fd() const { return fd_; }

    bool send(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            // The kernel may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
            // write to a closed connection into an error; without it SIGPIPE would end the whole
            // test process.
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
            // Zero is an orderly close by the server. A timeout and a reset both give -1 and so
            // count as not closed.
            closed_ = n == 0;
            if (n <= 0) return out;
            out.append(buf, static_cast<size_t>(n));
        }
    }
    // Whether the last readAll ended with the server closing (not a time-out).
    bool closedByServer() const { return closed_; }

  private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
};

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // Moves on by one character, so overlapping matches count too: "aa" is found twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// `extra` holds whole header lines, each with its own line end; the last one added here is the
// blank line that ends the head.
std::string get(const std::string& path, const std::string& extra = "") {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

ServerOptions withFlags(std::vector<std::string> flags) {
    ServerOptions o;
    // Appended to the arguments the options already have, so the defaults of a test server stay in
    // force.
    o.extraArgs.insert(o.extraArgs.end(), flags.begin(), flags.end());
    return o;
}

bool healthy(const ServerProcess& server) {
    // Opens a connection of its own, so this also fails when the server has no place left for one
    // more.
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
    // Runs beside the checks below to show that one endless head does not hold up the others.
    // `answer` is written in this thread and read only after the join.
    std::thread endless([&] {
        RawClient c(server.port());
        // Grows to about 1 MiB: each line is 112 bytes, so 9363 of them pass the mark.
        std::string lines;
        while (lines.size() < (1 << 20)) lines += "X-Filler: " + std::string(100, 'a') + "\r\n";
        c.send("GET /app/present HTTP/1.1\r\nHost: x\r\n");
        // Stops at the first failed send, which is how the client notices that the server has hung
        // up, or after 64 rounds.
        for (int i = 0; i < 64 && c.send(lines); ++i) {
        }
        answer = c.readAll();
    });
    EXPECT_TRUE(healthy(server));  // meanwhile

    std::string manyLines;
    // A hundred lines and the Host line come to less than 1 KiB, so it is their number that is
    // refused and not their size.
    for (int i = 0; i < 100; ++i) manyLines += "X-" + std::to_string(i) + ": 1\r\n";
    // The announced body can be refused from its head alone. The chunked one names no total: each
    // chunk is 0x100000 bytes, or 1 MiB, so the server finds out while it reads.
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
        // Searching backwards from position 0 can match only at the start, so this checks how the
        // answer begins.
        EXPECT_EQ(got.rfind(c.status, 0), 0u) << c.name << ": " << got.substr(0, 200);
        EXPECT_NE(got.find("\"detail\""), std::string::npos) << c.name;
        // The rest of a refused request is left unread, so the connection has to end; its bytes
        // could otherwise be taken for the next request.
        EXPECT_NE(got.find("Connection: close"), std::string::npos) << c.name;
    }
    endless.join();
    EXPECT_EQ(answer.rfind("HTTP/1.1 431", 0), 0u) << answer.substr(0, 200);
    EXPECT_TRUE(healthy(server));
    std::string log = server.logText();
    // Refused requests get an access line with their path and status too, although they did not
    // get as far as an endpoint.
    EXPECT_NE(log.find("access GET /app/present 431 "), std::string::npos) << log;
    EXPECT_NE(log.find("access POST /account/data/store 413 "), std::string::npos) << log;
    EXPECT_NE(log.find(" 127.0.0.1 "), std::string::npos) << log;
}

TEST(FrontEnd, PipelinedRequestsAreAllAnsweredInOrder) {
    ServerProcess server;
    ASSERT_TRUE(server.start());
    std::string batch, expected;
    for (int i = 0; i < 51; ++i) {
        // Every third path is unknown, so the statuses run 404, 200, 200 and so on, and an answer
        // that is lost or out of place changes the string.
        bool known = i % 3 != 0;
        batch += get(known ? "/healthz" : "/nowhere/" + std::to_string(i));
        expected += known ? "200" : "404";
    }
    // The last request asks for the close, so `readAll` ends with the 52nd answer and not with its
    // timeout.
    batch += "GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    expected += "200";
    RawClient c(server.port());
    ASSERT_TRUE(c.send(batch));
    std::string got = c.readAll(), statuses;
    for (size_t at = got.find("HTTP/1.1 "); at != std::string::npos;
         at = got.find("HTTP/1.1 ", at + 1))
        statuses += got.substr(at + 9, 3);
    EXPECT_EQ(statuses, expected);

    RawClient head(server.port());  // a HEAD answer has no body, or the next one would be lost
    ASSERT_TRUE(head.send("HEAD /nowhere HTTP/1.1\r\nHost: x\r\n\r\n" +
                          get("/healthz", "Connection: close\r\n")));
    std::string both = head.readAll();
    EXPECT_EQ(both.rfind("HTTP/1.1 404", 0), 0u) << both;
    // Skips the 4 characters of the blank line that ends the HEAD answer. The next status line
    // must start right there; a body sent by mistake would stand in its place.
    EXPECT_EQ(both.substr(both.find("\r\n\r\n") + 4, 12), "HTTP/1.1 200") << both;
}

TEST(FrontEnd, AClientWaitingForContinueIsToldToSendItsBody) {
    ServerProcess server;
    ASSERT_TRUE(server.start());
    RawClient c(server.port(), 2000);
    // The head goes out alone and promises 7 bytes, the length of "lang=ja". They are held back
    // until the interim answer has come, as a client that uses Expect does.
    ASSERT_TRUE(c.send("POST /account/user HTTP/1.1\r\nHost: x\r\nAPIKEY: " + server.apiKey() +
                       "\r\nAPPID: Grazmoor\r\nExpect: 100-continue\r\nContent-Length: 7\r\n"
                       "Connection: close\r\n"
                       "Content-Type: application/x-www-form-urlencoded\r\n\r\n"));
    char buf[64] = {};
    // One byte less than the zeroed buffer is read, so the text stays terminated. The comparison
    // below is exact, so no final answer may follow the interim one before the body is sent.
    ASSERT_GT(recv(c.fd(), buf, sizeof buf - 1, 0), 0);
    EXPECT_EQ(std::string(buf), "HTTP/1.1 100 Continue\r\n\r\n");
    ASSERT_TRUE(c.send("lang=ja"));
    std::string answer = c.readAll();
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    EXPECT_NE(answer.find("\"user_id\""), std::string::npos);
}

TEST(FrontEnd, SlowAndIdleClientsAreCutOffAndNeverHoldOthersUp) {
    // Four request threads and one I/O thread face 40 slow clients, so a thread held by each of
    // them would soon stop the server. A whole request gets 2 s, an idle connection 1 s.
    ServerProcess server(withFlags({"--request-seconds", "2", "--keep-alive-seconds", "1",
                                    "--threads", "4", "--io-threads", "1"}));
    ASSERT_TRUE(server.start());
    // Many more trickling clients than request threads, each a header line at a time.
    std::atomic<bool> done{false};
    std::atomic<int> cutOff{0};
    std::vector<std::thread> slow;
    for (int i = 0; i < 40; ++i)
        slow.emplace_back([&] {
            // The short read timeout is also the pause between two header lines, because `readAll`
            // waits this long when nothing comes.
            RawClient c(server.port(), 300);
            c.send("GET /healthz HTTP/1.1\r\n");
            auto start = Clock::now();
            // The 8 s are well beyond the 2 s deadline. A client that is not cut off leaves here
            // without being counted, so the test fails instead of hanging.
            while (!done && Clock::now() - start < std::chrono::seconds(8)) {
                // The cut can show in two ways: the server closes while this side is reading, or
                // the next line can no longer be sent.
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
        // Measured while the slow clients are connected. A server that waited for them would need
        // up to their 2 s deadline, twice this bound.
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    }
    for (auto& t : slow) t.join();
    done = true;
    EXPECT_EQ(cutOff.load(), 40);  // by the whole-request deadline

    RawClient idle(server.port());
    // Does not ask for the connection to be closed, so after the answer it stays open until the
    // server's own idle limit ends it.
    ASSERT_TRUE(idle.send(get("/healthz")));
    EXPECT_EQ(idle.readAll().rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_TRUE(idle.closedByServer());  // after keep_alive_seconds, well before the read gives up
}

TEST(FrontEnd, ConnectionsBeyondTheBoundAreRefusedClearly) {
    // The long keep-alive time holds the four connections open for the whole test; with a short
    // one they could free their places before the fifth arrives.
    ServerProcess server(withFlags({"--max-connections", "4", "--keep-alive-seconds", "10"}));
    ASSERT_TRUE(server.start());
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawClient>(server.port()));
        ASSERT_TRUE(held.back()->send(get("/healthz")));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // all four accepted
    // Sends nothing: the refusal is for the connection itself and does not wait for a request.
    RawClient extra(server.port());
    std::string refusal = extra.readAll();
    EXPECT_EQ(refusal.rfind("HTTP/1.1 503", 0), 0u) << refusal;
    EXPECT_NE(refusal.find("Retry-After: 1"), std::string::npos);
    // Destroying the clients closes their sockets. The pause after it gives the server time to
    // notice and free the places that `healthy` needs.
    held.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(healthy(server));
    EXPECT_NE(server.logText().find("503 0 127.0.0.1 over max_connections"), std::string::npos);
}

TEST(FrontEnd, SigtermStopsWithinTheKeepAliveTimeWhateverTheClientsDo) {
    // The request deadline is set to 60 s, so a stop that waited for the half-sent requests would
    // miss the 3 s bound by far.
    ServerProcess server(withFlags({"--keep-alive-seconds", "2", "--request-seconds", "60"}));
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
        clients.back()->send("POST /account/user HTTP/1.1\r\nContent-Length: 50\r\n\r\nlang=");
    }
    // Lets the server read what was sent, so that each client is really in its state when the
    // signal comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto start = Clock::now();
    EXPECT_TRUE(server.stop());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));  // keep_alive_seconds + 1
}

// On SQLite a read is answered on the I/O thread, on PostgreSQL on the
// request pool: neither waits behind the Argon2 pool.
class FrontEndOnStore : public ::testing::TestWithParam<std::string> {
  protected:
    // The parameter names the backend, and each test gets a store of its own.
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
    // Percent escapes stay as they were sent in the log, so the encoded newline cannot start a new
    // line there.
    c.send(get("/app/pre%0Asent", auth));
    c.send(get("/metrics", "APIKEY: " + server.apiKey() + "\r\n"));  // not the metrics key
    c.send(get("/metrics", "Authorization: Bearer M-key\r\nConnection: close\r\n"));
    std::string got = c.readAll();
    ASSERT_EQ(count(got, "HTTP/1.1 "), 4u) << got;
    EXPECT_NE(got.find("HTTP/1.1 403"), std::string::npos);
    // The metrics were asked for last, so the last 200 answer is theirs. This cuts off the three
    // answers before it.
    std::string metrics = got.substr(got.rfind("HTTP/1.1 200"));
    EXPECT_NE(metrics.find("grazmoor_http_requests_total{endpoint=\"app/present\",method=\"GET\","
                           "status=\"200\"} 1\n"),
              std::string::npos)
        << metrics;
    // The leading newline finds the sample itself and not a comment line that mentions the name.
    // The text searched for is 32 characters long, so the number starts at `gauge + 32`.
    size_t gauge = metrics.find("\ngrazmoor_http_open_connections ");
    ASSERT_NE(gauge, std::string::npos);
    EXPECT_GE(std::stoi(metrics.substr(gauge + 32)), 1);  // this one, and the API client's

    std::string log = server.logText();
    EXPECT_NE(log.find("access GET /app/present 200 "), std::string::npos) << log;
    EXPECT_NE(log.find(" 198.51.100.4 user=" + a->userId + " "), std::string::npos) << log;
    EXPECT_NE(log.find("access GET /app/pre%0Asent 404 "), std::string::npos) << log;
    // The account was created without a forwarded line, so the proxy's own address is logged as
    // the client.
    EXPECT_NE(log.find("access POST /account/user 200 106 127.0.0.1 user=" + a->userId),
              std::string::npos)
        << log;
    // What must stay out of the log: the token, which was sent in a header and in a query, the
    // invented address and the metrics key.
    EXPECT_EQ(log.find(a->token), std::string::npos);
    EXPECT_EQ(log.find("6.6.6.6"), std::string::npos);
    EXPECT_EQ(log.find("M-key"), std::string::npos);
}

TEST(FrontEnd, ASettingOutOfRangeStopsTheStartAndNamesIt) {
    ServerProcess server(withFlags({"--keep-alive-seconds", "-1"}));
    EXPECT_FALSE(server.start());
    // The log is read although the start failed, since that is where an operator finds which
    // setting stopped it.
    EXPECT_NE(server.logText().find("keep_alive_seconds must be between 1 and 300 (is -1)"),
              std::string::npos)
        << server.logText();
}

}  // namespace
}  // namespace graz::server::test
