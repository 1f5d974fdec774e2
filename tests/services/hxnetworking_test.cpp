/*
 * Sends real HTTP requests through the networking layer to a server on the loopback address and
 * checks what arrives there. The server's handler copies each request into `seen` under a mutex,
 * while the test thread steps frames in waitFor until the completion callback sets a flag. The
 * tests read `seen` without the lock, so they do it after that wait, when the answer is already
 * back. The host and the settings must be installed before a request is made, and TearDown takes
 * both away again.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "TestDriver.h"
#include "engine/platform/UserDefault.h"
#include "framework/GameSettings.h"
#include "framework/HxHostLauncher.h"
#include "framework/HxNetworking.h"
#include "framework/HxServerAccount.h"
#include "host/recording/RecordingHost.h"

namespace {

// One request as the server received it. The strings are copies because the Request object does
// not outlive the handler.
struct Seen {
    std::string method, path, body, contentType, userId, token, apiKey, appId;
    // get_header_value gives "" for an absent header as well as an empty one; this flag tells them
    // apart.
    bool hasUserId = false;
};

class HxNetworkingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HxHostLauncher::install(&host);
        GameSettings settings;
        settings.valueKey = std::string(32, 'k');
        settings.apiKey = "0123456789abcdef";
        // The port has to be bound before the base URL is built from it. Listening starts later,
        // on the thread.
        port = server.bind_to_any_port("127.0.0.1");
        settings.serverBaseUrl = "http://127.0.0.1:" + std::to_string(port) + "/";
        GameSettings::install(settings);
        auto record = [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on a server thread, not on the one that runs the test.
            std::lock_guard<std::mutex> lock(mutex);
            Seen s{req.method,
                   req.path,
                   req.body,
                   req.get_header_value("Content-Type"),
                   req.get_header_value("USERID"),
                   req.get_header_value("TOKEN"),
                   req.get_header_value("APIKEY"),
                   req.get_header_value("APPID"),
                   req.has_header("USERID")};
            seen.push_back(s);
            res.set_content(R"({"ok":true})", "application/json");
        };
        // The patterns match any path, so a wrongly joined one is recorded and shows in the test
        // instead of ending as a 404.
        server.Get(".*", record);
        server.Post(".*", record);
        // listen_after_bind blocks until stop() is called, hence the thread. The wait for
        // is_running keeps a test from sending, and TearDown from stopping, before the server
        // listens.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // stop() makes the listening call return, so the join can finish; destroying a thread that
        // was not joined would end the process.
        server.stop();
        thread.join();
        HxHostLauncher::uninstall();
        // Default settings go back in, so this test's port and keys do not reach the next one.
        GameSettings::install({});
    }
    // Steps frames until `done` or about five seconds have passed.
    void waitFor(const bool& done) {
        // `done` refers to the caller's own flag, which the callback sets while frames are
        // stepped. A timeout returns quietly, so callers check the outcome themselves.
        for (int i = 0; i < 500 && !done; ++i) {
            driver.stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    test::Driver driver;
    host::RecordingHost host;
    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::vector<Seen> seen;
};

TEST_F(HxNetworkingTest, FormBodyKeepsOrderAndEncodesWhatWouldBreakIt) {
    HxParameters p;
    p.set("target_user_id", "123");
    p.set("is_input", "1");
    // Each pair ends in "&", the last one included.
    EXPECT_EQ(HxNetworking::createPostString(&p), "target_user_id=123&is_input=1&");
    p.set("target_user_id", "a&b=c+d ぷ");  // re-set keeps the first position
    // In the value "&" becomes %26, "=" %3D, "+" %2B and the space %20; the kana becomes its three
    // UTF-8 bytes.
    EXPECT_EQ(HxNetworking::createPostString(&p),
              "target_user_id=a%26b%3Dc%2Bd%20%E3%81%B7&is_input=1&");
    EXPECT_EQ(HxNetworking::createPostString(nullptr), "");
}

TEST_F(HxNetworkingTest, RequestJoinsThePathAndSendsTheIdentityHeaders) {
    bool done = false;
    bool succeeded = false;
    HxParameters p;
    p.set("password", "p&ss=w+rd");
    HxNetworking::create()->request("app/present", kHttpRequestPost, &p, nullptr,
                                    [&](engine::HttpClient*, engine::HttpResponse* r) {
                                        succeeded = r->isSucceed();
                                        done = true;
                                    });
    EXPECT_FALSE(done);  // never inside the call
    waitFor(done);
    ASSERT_TRUE(done);
    EXPECT_TRUE(succeeded);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/app/present");
    EXPECT_EQ(seen[0].apiKey, "0123456789abcdef");
    EXPECT_EQ(seen[0].appId, "Grazmoor");
    EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
    // With no account stored the header is left out altogether, not sent empty.
    EXPECT_FALSE(seen[0].hasUserId);
    EXPECT_EQ(seen[0].body, "password=p%26ss%3Dw%2Brd&");
}

TEST_F(HxNetworkingTest, StoredAccountAddsUserIdAndTokenButNeverLogsTheToken) {
    HxServerAccount::store("ABCD2345", "secret-token-value");
    // The stored form differs from the token, yet the header checked below carries the plain text,
    // so the request has to turn it back.
    EXPECT_NE(engine::UserDefault::getInstance().getStringForKey("TOKEN"), "secret-token-value");
    bool done = false;
    HxNetworking::create()->request(
        "app/present", kHttpRequestGet, nullptr, nullptr,
        [&](engine::HttpClient*, engine::HttpResponse*) { done = true; });
    waitFor(done);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].userId, "ABCD2345");
    EXPECT_EQ(seen[0].token, "secret-token-value");
    EXPECT_TRUE(driver.logged("userId: ABCD2345"));
    EXPECT_FALSE(driver.logged("secret-token-value"));
}

TEST_F(HxNetworkingTest, TokenGoesOnlyToTheGameServer) {
    HxServerAccount::store("ABCD2345", "secret-token-value");
    bool done = false;
    // The same listener under another name stands for an icon host.
    std::string elsewhere = "http://localhost:" + std::to_string(port) + "/icon.png";
    // requestURL takes a whole address. "localhost" reaches the same listener, but the host
    // differs from the one in serverBaseUrl, so the token stays behind while the user id still
    // goes out.
    HxNetworking::create()->requestURL(
        elsewhere, kHttpRequestGet, nullptr, nullptr,
        [&](engine::HttpClient*, engine::HttpResponse*) { done = true; });
    waitFor(done);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/icon.png");
    EXPECT_EQ(seen[0].userId, "ABCD2345");
    EXPECT_EQ(seen[0].token, "");
}

TEST_F(HxNetworkingTest, OutOfRangeKindIsLoggedAndSentAsGet) {
    EXPECT_EQ(HxNetworking::toRequestType(static_cast<HttpRequestType>(7)),
              engine::HttpMethod::Get);
    EXPECT_TRUE(driver.logged("HttpRequestType is failure"));
}

}  // namespace
