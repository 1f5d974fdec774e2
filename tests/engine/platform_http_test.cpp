#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/HttpClient.h"
#include "engine/scene/Director.h"

namespace {

using engine::HttpClient;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;

struct Delivery {
    std::string tag;
    bool succeeded = false;
    long status = 0;
    std::string error;
    std::string body;
    bool onMainThread = false;
    bool insideMainLoop = false;
    std::string date;  // the answer's "Date" header
};

// Every answer of the loopback server: the name in lower case, spaces around the value.
constexpr const char* kServerDate = "Sun, 03 Jan 2027 14:05:00 GMT";

// Tells whether it is still alive.
class Probe : public engine::Ref {
  public:
    // The flag belongs to the test and must outlive this object, whose destructor writes to it.
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { *destroyed_ = true; }

  private:
    bool* destroyed_;
};

// Holds /slow requests until released, so no test waits on a real timeout
// longer than it asks for.
struct SlowGate {
    // Guards the three flags below, which the server thread and the test thread both use.
    std::mutex mutex;
    std::condition_variable cv;
    // Set by the server once it is handling the request, which proves that the transfer is in
    // flight.
    bool entered = false;
    // Set by the test to let the waiting handler go on.
    bool released = false;
    // Set by the server after its wait; while it is false, the client cannot have received the
    // answer.
    bool finished = false;
};

// A one-connection-at-a-time HTTP/1.1 server on 127.0.0.1, enough for a
// client that sends one request at a time.
class LoopbackServer {
  public:
    struct Request {
        std::string method;
        std::string path;
        std::string body;
        std::map<std::string, std::string> headers;  // names in lower case
    };
    struct Reply {
        int status = 200;
        std::string body;
        bool announceLength = true;  // else the body ends with the connection
    };
    using Handler = std::function<Reply(const Request&)>;

    // Port 0 asks the system for a free port, which getsockname then reads back. If binding or
    // listening fails, port_ stays 0 and no thread starts; SetUp checks for that.
    explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = loopback(0);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 8) != 0) {
            return;
        }
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, because serve uses the listening socket at once.
        thread_ = std::thread([this] { serve(); });
    }
    // The join must come before the close, or the loop could still poll a descriptor that is no
    // longer open. It takes up to one 20 ms poll, or longer if a handler is busy.
    ~LoopbackServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }
    int port() const { return port_; }

    // Address and port have to be in network byte order, hence htonl and htons. Static so that
    // closedPort can use it without a server.
    static sockaddr_in loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        return address;
    }

  private:
    void serve() {
        while (!stop_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0) continue;
            int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            Request request;
            if (readRequest(connection, request)) {
                Reply reply = handler_(request);
                std::string length =
                    reply.announceLength
                        ? "Content-Length: " + std::to_string(reply.body.size()) + "\r\n"
                        : "";
                std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\n" + length +
                                   "Connection: close\r\ndate:  " + kServerDate + " \r\n\r\n" +
                                   reply.body;
                ::send(connection, text.data(), text.size(), MSG_NOSIGNAL);
            }
            ::close(connection);
        }
    }

    // Reads up to the blank line that ends the headers, then as many body bytes as Content-Length
    // announces. Gives false if the client closes or stays silent before the request is complete.
    bool readRequest(int connection, Request& request) {
        std::string data;
        std::size_t headerEnd;
        // Searches all the data after each read, since the four-byte end mark may arrive split
        // over two reads.
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            if (!receive(connection, data)) return false;
        }
        std::istringstream head(data.substr(0, headerEnd));
        std::string line;
        std::getline(head, line);
        // Takes the first two words of the request line, for example "GET" and "/echo"; the
        // protocol version is ignored.
        std::istringstream(line) >> request.method >> request.path;
        while (std::getline(head, line)) {
            // Splits at the first colon only, so a value such as a host with a port stays whole.
            auto colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string name = line.substr(0, colon);
            // Header names are case-insensitive, so they are stored in one form for lookup. The
            // cast matters because tolower is undefined for negative char values.
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            // getline leaves the carriage return on each line but the last, whose line end was cut
            // off with the blank line.
            if (!value.empty() && value.back() == '\r') value.pop_back();
            request.headers[name] = value;
        }
        // Without the header, as for a plain GET, the body counts as empty.
        std::size_t length = request.headers.count("content-length")
                                 ? std::stoul(request.headers["content-length"])
                                 : 0;
        // The 4 is the length of the blank-line mark. With headers ending at offset 100 and a
        // 9-byte body, 113 bytes are needed, some of which may have arrived with the headers.
        while (data.size() < headerEnd + 4 + length) {
            if (!receive(connection, data)) return false;
        }
        request.body = data.substr(headerEnd + 4, length);
        return true;
    }

    // Appends one chunk of at most 4096 bytes. A silence of two seconds, a closed connection and
    // an error all give false, so a stuck client cannot block the server thread for good.
    bool receive(int connection, std::string& data) {
        pollfd readable{connection, POLLIN, 0};
        if (::poll(&readable, 1, 2000) <= 0) return false;
        char buffer[4096];
        ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = LoopbackServer::loopback(0);
    socklen_t length = sizeof address;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(fd);
    EXPECT_TRUE(bound) << "no free loopback port";
    return ntohs(address.sin_port);
}

class HttpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server_ = std::make_unique<LoopbackServer>(
            [this](const LoopbackServer::Request& request) { return handle(request); });
        port_ = server_->port();
        // A port of 0 means the server could not start; stopping here avoids requests that nobody
        // would answer.
        ASSERT_GT(port_, 0);
        client_ = std::make_unique<HttpClient>();
    }

    // Chooses the reply by path and runs on the server thread.
    LoopbackServer::Reply handle(const LoopbackServer::Request& request) {
        if (request.path.rfind("/seq/", 0) == 0) {
            // The pause is 40, 30, 20 and 10 ms for n from 0 to 3.
            int n = std::stoi(request.path.substr(5));
            // Earlier requests take longer; the order must hold anyway.
            std::this_thread::sleep_for(std::chrono::milliseconds(40 - 10 * n));
            record(request.path);
            return {200, request.path.substr(5)};
        }
        if (request.path == "/echo") {
            record(request.path);
            // A missing header becomes an empty string, so the reply then ends with a space.
            auto header = request.headers.find("x-test");
            return {200, request.method + " " + request.body + " " +
                             (header == request.headers.end() ? "" : header->second)};
        }
        // Replies with as many x characters as the path asks for: "/announced/1001" gives 1001
        // bytes with a Content-Length, "/unannounced/1001" the same bytes without one.
        for (const char* sized : {"/announced/", "/unannounced/"}) {
            const std::string prefix = sized;
            if (request.path.rfind(prefix, 0) == 0)
                return {200, std::string(std::stoul(request.path.substr(prefix.size())), 'x'),
                        prefix == "/announced/"};
        }
        if (request.path == "/slow") {
            std::unique_lock lock(gate_.mutex);
            // Announced before waiting, so a test can tell that the request has arrived. Waiting
            // gives the mutex up, which lets the test take it to read or set the flags.
            gate_.entered = true;
            gate_.cv.notify_all();
            // Ends after five seconds even if no test opens the gate, so the server thread cannot
            // hang for ever.
            gate_.cv.wait_for(lock, std::chrono::seconds(5), [this] { return gate_.released; });
            gate_.finished = true;
            return {200, "late"};
        }
        return {404, "not here"};
    }

    void record(const std::string& path) {
        std::lock_guard lock(serverMutex_);
        serverSaw_.push_back(path);
    }

    void TearDown() override {
        // The client goes first, while the server still runs. The gate must then open before the
        // server is destroyed, since its destructor joins a thread that may be waiting there for
        // up to five seconds.
        client_.reset();
        {
            std::lock_guard lock(gate_.mutex);
            gate_.released = true;
        }
        gate_.cv.notify_all();
        server_.reset();
        engine::Director::getInstance().reset();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    HttpRequest* makeRequest(const std::string& fullUrl, HttpMethod method,
                             const std::string& tag) {
        HttpRequest* request = HttpRequest::create();
        request->setUrl(fullUrl);
        request->setMethod(method);
        request->setTag(tag);
        const std::thread::id mainThread = std::this_thread::get_id();
        request->setCallback([this, mainThread](HttpClient* client, HttpResponse* response) {
            EXPECT_EQ(client, client_.get());
            deliveries_.push_back({response->getHttpRequest()->getTag(), response->isSucceed(),
                                   response->getResponseCode(), response->getErrorBuffer(),
                                   response->getResponseData(),
                                   std::this_thread::get_id() == mainThread, insideMainLoop_,
                                   response->getResponseHeader("Date")});
        });
        return request;
    }

    void send(const std::string& path, HttpMethod method = HttpMethod::Get,
              const std::string& tag = "") {
        client_->send(makeRequest(url(path), method, tag));
    }

    // Runs frames until `count` callbacks came, for at most five seconds.
    void runFramesUntil(std::size_t count) {
        // The deadline turns a lost callback into a failed check instead of an endless loop.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (deliveries_.size() < count && std::chrono::steady_clock::now() < deadline) {
            // Raised only around mainLoop, so a callback made at any other moment is recorded as
            // outside it.
            insideMainLoop_ = true;
            engine::Director::getInstance().mainLoop(1.f / 60.f);
            insideMainLoop_ = false;
            // Leaves time for the transfers, which go on while no frame is running.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Checks for equality, so a surplus callback in the last frame fails as well.
        ASSERT_EQ(deliveries_.size(), count);
    }

    std::size_t serverCount() {
        std::lock_guard lock(serverMutex_);
        return serverSaw_.size();
    }

    std::unique_ptr<LoopbackServer> server_;
    int port_ = 0;
    std::mutex serverMutex_;
    std::vector<std::string> serverSaw_;
    SlowGate gate_;
    std::unique_ptr<HttpClient> client_;
    // Needs no mutex, because callbacks are expected on the test's own thread.
    std::vector<Delivery> deliveries_;
    bool insideMainLoop_ = false;
};

TEST_F(HttpTest, RequestsCompleteInOrderAndCallBackOnlyInsideTheMainLoop) {
    for (int i = 0; i < 4; ++i)
        send("/seq/" + std::to_string(i), HttpMethod::Get, "t" + std::to_string(i));

    // All four answered by the server, yet nothing is delivered outside a frame.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits without running a single frame, so the transfers must progress independently of the
    // main loop.
    while (serverCount() < 4 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The server records a request before it sends the reply; the pause lets the last reply reach
    // the client too.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(deliveries_.empty());

    runFramesUntil(4);
    EXPECT_EQ(serverSaw_, (std::vector<std::string>{"/seq/0", "/seq/1", "/seq/2", "/seq/3"}));
    for (int i = 0; i < 4; ++i) {
        const Delivery& d = deliveries_[i];
        EXPECT_EQ(d.tag, "t" + std::to_string(i));
        EXPECT_EQ(d.body, std::to_string(i));
        EXPECT_TRUE(d.succeeded);
        EXPECT_EQ(d.status, 200);
        EXPECT_TRUE(d.error.empty());
        EXPECT_TRUE(d.onMainThread);
        EXPECT_TRUE(d.insideMainLoop);
    }
}

TEST_F(HttpTest, MethodHeadersAndBodyReachTheServer) {
    struct Case {
        HttpMethod method;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {HttpMethod::Get, "GET  yes"},  // a GET carries no body
        {HttpMethod::Post, "POST a=1&b=x&y yes"},
        {HttpMethod::Put, "PUT a=1&b=x&y yes"},
        {HttpMethod::Delete, "DELETE a=1&b=x&y yes"},
    };
    for (const Case& c : cases) {
        HttpRequest* request = makeRequest(url("/echo"), c.method, "");
        request->setHeaders({"X-Test: yes"});
        request->setBody("a=1&b=x&y");
        client_->send(request);
    }
    runFramesUntil(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_TRUE(deliveries_[i].succeeded);
        EXPECT_EQ(deliveries_[i].body, cases[i].expected);
        EXPECT_EQ(deliveries_[i].date, kServerDate);
    }
}

TEST_F(HttpTest, FailuresAreNotSucceeded) {
    send("/missing", HttpMethod::Get, "404");
    client_->send(makeRequest("http://127.0.0.1:" + std::to_string(closedPort()) + "/echo",
                              HttpMethod::Get, "closed"));
    send("/echo", HttpMethod::Unknown, "unknown");
    runFramesUntil(3);

    EXPECT_FALSE(deliveries_[0].succeeded);
    EXPECT_EQ(deliveries_[0].status, 404);
    EXPECT_EQ(deliveries_[0].date, kServerDate) << "a failed answer still tells the time";

    EXPECT_FALSE(deliveries_[1].succeeded);
    EXPECT_EQ(deliveries_[1].status, 0);
    EXPECT_FALSE(deliveries_[1].error.empty());
    EXPECT_EQ(deliveries_[1].date, "") << "no answer, no headers";

    EXPECT_FALSE(deliveries_[2].succeeded);
    EXPECT_FALSE(deliveries_[2].error.empty());
}

TEST_F(HttpTest, ReadTimeoutEndsASilentTransfer) {
    // One second is well below the five the gate would hold the request, so the client's own limit
    // ends the transfer.
    client_->setTimeoutForRead(1);
    send("/slow", HttpMethod::Get, "slow");
    runFramesUntil(1);
    EXPECT_FALSE(deliveries_[0].succeeded);
    EXPECT_FALSE(deliveries_[0].error.empty());
    std::lock_guard lock(gate_.mutex);
    EXPECT_FALSE(gate_.finished) << "the client gave up before the server answered";
}

TEST_F(HttpTest, BodyPastTheLimitEndsAsNotSucceededWithTheReason) {
    client_->setMaxResponseBytes(1000);
    // The limit itself still fits: 1000 bytes pass and 1001 do not. Without an announced length,
    // the client can only notice the excess while the body arrives.
    const struct {
        const char* path;
        bool fits;
    } cases[] = {{"/announced/1000", true},
                 {"/announced/1001", false},
                 {"/unannounced/1000", true},
                 {"/unannounced/200000", false}};
    for (const auto& c : cases) send(c.path, HttpMethod::Get, c.path);
    runFramesUntil(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].path);
        const Delivery& d = deliveries_[i];
        EXPECT_EQ(d.succeeded, cases[i].fits);
        // A body over the limit is dropped completely, not cut to the first 1000 bytes.
        EXPECT_EQ(d.body.size(), cases[i].fits ? 1000u : 0u);
        EXPECT_EQ(d.error, cases[i].fits ? "" : "response body larger than 1000 bytes");
    }
}

TEST_F(HttpTest, TargetLivesUntilItsCallbackHasRun) {
    bool destroyed = false;
    auto* target = new Probe(&destroyed);
    HttpRequest* request = makeRequest(url("/echo"), HttpMethod::Get, "");
    request->setTarget(target);
    // Replaces the callback set by makeRequest, as this one has to look at the target while it
    // runs.
    request->setCallback([&](HttpClient*, HttpResponse* response) {
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(response->getHttpRequest()->getTarget(), target);
        // Its content does not matter; the entry only lets runFramesUntil count the callback.
        deliveries_.push_back({});
    });
    // Gives up the reference from new, so from here on the request alone keeps the target alive.
    target->release();
    client_->send(request);
    engine::Director::getInstance().mainLoop(0.f);  // drains the pool: the client holds it now
    // A quick answer may already be delivered in that frame; only then may it go.
    EXPECT_TRUE(!destroyed || !deliveries_.empty());

    runFramesUntil(1);
    EXPECT_TRUE(destroyed);
}

TEST_F(HttpTest, DestroyingTheClientAbortsTheTransferInFlight) {
    send("/slow", HttpMethod::Get, "slow");
    send("/echo", HttpMethod::Get, "queued");
    {
        // Waits until the server is holding the first request, so that the reset below really
        // meets a running transfer. The predicate also covers the case that the flag was set
        // before the wait began.
        std::unique_lock lock(gate_.mutex);
        ASSERT_TRUE(
            gate_.cv.wait_for(lock, std::chrono::seconds(5), [this] { return gate_.entered; }));
    }
    client_.reset();
    {
        std::lock_guard lock(gate_.mutex);
        EXPECT_FALSE(gate_.finished) << "the destructor waited for the server";
    }
    // Runs a frame after the client is gone, which would bring out any callback still waiting for
    // the main loop.
    engine::Director::getInstance().mainLoop(1.f / 60.f);
    EXPECT_TRUE(deliveries_.empty()) << "dropped requests are not called back";
}

TEST_F(HttpTest, CancelAllDropsQueuedInFlightAndFinishedRequests) {
    send("/echo", HttpMethod::Get, "finished");  // answered, but no frame runs before the cancel
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits without running frames, so the first request cannot be delivered before the cancel.
    while (serverCount() < 1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    send("/slow", HttpMethod::Get, "in flight");
    bool destroyed = false;
    auto* target = new Probe(&destroyed);
    HttpRequest* queued = makeRequest(url("/echo"), HttpMethod::Get, "queued");
    queued->setTarget(target);
    // Leaves the queued request as the target's only owner, so the target's end shows that the
    // request was let go.
    target->release();
    client_->send(queued);
    {
        // The server takes one connection at a time, so once it has entered the slow request, the
        // exchange before it is over and the third request is still queued.
        std::unique_lock lock(gate_.mutex);
        ASSERT_TRUE(
            gate_.cv.wait_for(lock, std::chrono::seconds(5), [this] { return gate_.entered; }));
    }

    client_->cancelAll();
    // Would deliver anything still pending, and drains the pool, which may hold a last reference
    // to the queued request.
    engine::Director::getInstance().mainLoop(0.f);
    EXPECT_TRUE(destroyed) << "a cancelled request lets go of its target";

    {
        std::lock_guard lock(gate_.mutex);
        // The cancel ended the client's side only; the server thread still waits at the gate and
        // could not answer the next request.
        gate_.released = true;  // the one-at-a-time server may go on
    }
    gate_.cv.notify_all();
    send("/echo", HttpMethod::Get, "after");
    runFramesUntil(1);
    EXPECT_EQ(deliveries_[0].tag, "after") << "nothing sent before the cancel is called back";
}

TEST_F(HttpTest, SharedClientDeliversToo) {
    // Leaves the shared instance as the only client. The callback and loop are written out here
    // because makeRequest expects client_ as the sender.
    client_.reset();
    bool called = false;
    HttpRequest* request = HttpRequest::create();
    request->setUrl(url("/echo"));
    request->setMethod(HttpMethod::Post);
    request->setBody("shared");
    request->setCallback([&](HttpClient* client, HttpResponse* response) {
        EXPECT_EQ(client, &HttpClient::getInstance());
        // The trailing space comes before the value of X-Test, which this request does not send.
        EXPECT_EQ(response->getResponseData(), "POST shared ");
        called = true;
    });
    HttpClient::getInstance().send(request);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!called && std::chrono::steady_clock::now() < deadline) {
        engine::Director::getInstance().mainLoop(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(called);
}

}  // namespace
