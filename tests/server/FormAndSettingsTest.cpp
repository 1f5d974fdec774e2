// The form decoder, the settings loader (and a hash they cannot make), the
// proxy list, log escaping, metrics and the attempt limiter.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>

#include <thread>

#include "ApiService.h"
#include "FairGate.h"
#include "FormDecoder.h"
#include "Log.h"
#include "Metrics.h"
#include "ProxyList.h"
#include "SampleSave.h"
#include "ServerProcess.h"
#include "Settings.h"
#include "TestStores.h"

namespace graz::server {
namespace {

TEST(FormDecoder, DecodesWellFormedBodies) {
    struct Case {
        const char* body;
        FormFields fields;
    } cases[] = {
        {"", {}},
        {"target_user_id=123&is_input=1&", {{"target_user_id", "123"}, {"is_input", "1"}}},
        {"a=%26%3D%2B&b=x+y", {{"a", "&=+"}, {"b", "x y"}}},
        {"lang=%E6%97%A5%E6%9C%AC", {{"lang", "日本"}}},
        {"&&flag&empty=", {{"flag", ""}, {"empty", ""}}},
        {"k=a=b", {{"k", "a=b"}}},
        {"%6B%65%79=%C3%A9", {{"key", "\xC3\xA9"}}},
        {"data=%7B%0A%09%22a%22%3A1%0D%0A%7D", {{"data", "{\n\t\"a\":1\r\n}"}}},
    };
    for (const Case& c : cases) {
        auto got = decodeForm(c.body, {"data"});
        ASSERT_TRUE(got) << c.body;
        EXPECT_EQ(*got, c.fields) << c.body;
    }
}

TEST(FormDecoder, RefusesBadEscapesRepeatedKeysAndControlCharacters) {
    for (const char* body :
         {"a=%", "a=%4", "a=%G1", "%=1", "a=1&a=2", "a=1&%61=2", "id=ABC%00", "id=%00ABC",
          "data=%7B%00%7D", "id=A%0AB", "id=A%09B", "id=A%7F", "k%01=1", "da%0Ata=1", "lang=ja%1B"})
        EXPECT_FALSE(decodeForm(body, {"data"})) << body;
}

TEST(FormDecoder, EncodeThenDecodeGivesEveryByteBackButControlCharacters) {
    std::string all;
    for (int c = 0; c < 256; ++c)
        if (c >= 0x20 && c != 0x7f) all.push_back(static_cast<char>(c));
    auto got = decodeForm("v=" + encodeFormValue(all), {});
    ASSERT_TRUE(got);
    EXPECT_EQ(got->at("v"), all);
}

TEST(Settings, FlagsOverrideTheFileWhateverTheirOrder) {
    // mkstemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char path[] = "/tmp/graz-settings-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::string json = R"({"port": 9000, "api_key": "fromfile", "access_log": false})";
    ASSERT_EQ(write(fd, json.data(), json.size()), static_cast<ssize_t>(json.size()));
    close(fd);

    Settings s;
    // The key's flag stands before --config, so applying the arguments strictly from left to right
    // would let the file's "fromfile" win. Both spellings, "--flag=value" and "--flag value", are
    // used. An empty string means success.
    EXPECT_EQ(loadSettings(s, {"--api-key=fromflag", "--config", path, "--threads", "3"}), "");
    EXPECT_EQ(s.port, 9000);
    EXPECT_EQ(s.apiKey, "fromflag");
    EXPECT_EQ(s.threads, 3);
    EXPECT_FALSE(s.accessLog);
    EXPECT_EQ(validateSettings(s), "");
    unlink(path);
}

TEST(Settings, ThreadsAndConnectionsFollowTheCoresThisProcessMayUse) {
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    Settings s;
    s.apiKey = "k";
    EXPECT_EQ(s.ioThreads, CPU_COUNT(&set));
    EXPECT_EQ(validateSettings(s), "");  // on any number of cores
    EXPECT_EQ(dbConnectionsFor(s), s.threads + s.argon2Parallel + s.ioThreads);
    s.store = "postgres";
    EXPECT_EQ(dbConnectionsFor(s), 16);
    s.dbConnections = 40;
    EXPECT_EQ(dbConnectionsFor(s), 40);
    s.store = "sqlite";
    s.dbConnections = 3;
    EXPECT_NE(validateSettings(s).find("db_connections must be at least"), std::string::npos);
    s.dbConnections = 0;
    s.maxBufferedBodyBytes = s.maxBodyBytes - 1;
    EXPECT_EQ(validateSettings(s), "max_buffered_body_bytes must be at least max_body_bytes");
}

TEST(Settings, DescriptionListsFlagsButHidesTheApiKey) {
    Settings s;
    s.apiKey = "VerySecretKey016";
    std::string text = describeSettings(s);
    // The defaults are listed with their values, while the key is shown merely as set, so this
    // text can be printed without giving the key away.
    EXPECT_NE(text.find("  --max-body-bytes 1048576\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  --api-key (set)\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(s.apiKey), std::string::npos);
}

TEST(Settings, ReportsWhatIsWrong) {
    // Problems with a value name the setting with underscores, as in the JSON file, even when it
    // came from a flag: --access-log is reported as access_log. A number must be used up whole, so
    // "80x" is refused and not read as 80.
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    } cases[] = {
        {{"--no-such", "1"}, "unknown flag --no-such"},
        {{"--port", "80x"}, "port: not an integer"},
        {{"--access-log", "yes"}, "access_log: not true or false"},
        {{"--port"}, "flag --port needs a value"},
        {{"--config", "/nonexistent/server.json"},
         "cannot read settings file /nonexistent/server.json"},
    };
    for (const Case& c : cases) {
        Settings s;
        EXPECT_EQ(loadSettings(s, c.args), c.expected);
    }
    Settings s;
    EXPECT_EQ(applySettingsJson(s, R"({"port": "80"})"), "port: wrong kind of value");
    EXPECT_EQ(applySettingsJson(s, "[]"), "settings must be a JSON object");
    // 1e999 is beyond the largest double, about 1.8e308, so it fails while the JSON is parsed,
    // before its kind or range is looked at.
    EXPECT_EQ(applySettingsJson(s, R"({"port": 1e999})"),
              "settings are not JSON: number out of range");
    // One message is returned at a time and the missing key comes first; the missing connection
    // string is reported once a key is set.
    EXPECT_EQ(validateSettings(s), "api_key is not set");
    s.apiKey = "k";
    s.store = "postgres";
    EXPECT_EQ(validateSettings(s), "postgres connection string is not set");
}

TEST(Settings, EveryIntegerHasARangeAndOneOutsideItNamesTheSetting) {
    Settings s;
    s.apiKey = "k";
    EXPECT_EQ(validateSettings(s), "");  // the defaults; also fails for a setting without a range
    // In the case with two flags each value is within its own range, but 1048576 times 8 is
    // 8388608 KiB, over the joint bound of 4194304.
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    } cases[] = {
        {{"--argon2-mem-kib", "100000000"},
         "argon2_mem_kib must be between 8 and 1048576 (is 100000000)"},
        {{"--keep-alive-seconds", "-1"}, "keep_alive_seconds must be between 1 and 300 (is -1)"},
        {{"--password-days", "-5"}, "password_days must be between 1 and 3650 (is -5)"},
        {{"--port", "65536"}, "port must be between 0 and 65535 (is 65536)"},
        {{"--argon2-mem-kib", "1048576", "--argon2-parallel", "8"},
         "argon2_mem_kib times argon2_parallel must be at most 4194304 KiB"},
        {{"--trusted-proxies", "10.0.0.1, nonsense"}, "trusted_proxies: not an address: nonsense"},
        {{"--trusted-proxies", "10.0.0.0/33"}, "trusted_proxies: not a network: 10.0.0.0/33"},
    };
    for (const Case& c : cases) {
        // Each case starts from a copy with the defaults and a key, so one bad value cannot hide
        // the next.
        Settings t = s;
        // Loading accepts all of these values; ranges, products and proxy addresses are checked by
        // `validateSettings`, so a caller needs both steps.
        ASSERT_EQ(loadSettings(t, c.args), "");
        EXPECT_EQ(validateSettings(t), c.expected);
    }
}

// Argon2 limits libsodium refuses (beyond its largest work area, so nothing
// is allocated) make a store fail as a server error, not as "busy".
TEST(Settings, AHashThatFailsIsAServerErrorNeverBusy) {
    test::TestStore db("sqlite");
    auto store = db.open();
    ASSERT_TRUE(store);
    Settings s;
    s.apiKey = "k";
    s.argon2Ops = 1;
    // In KiB, so about 5.12e12 bytes. The range check would refuse it, but `validateSettings` is
    // not called here and the service gets the settings directly.
    s.argon2MemKib = 5'000'000'000;
    ApiService api(s, *store);
    // The service is called without HTTP in between, so the header names are given in lower case
    // here.
    ApiRequest create{
        "POST", "/account/user", {{"apikey", "k"}, {"appid", "Grazmoor"}}, "", "1.2.3.4"};
    ApiResponse user = api.handle(create);
    ASSERT_EQ(user.status, 200);
    std::string id = user.userId;
    // The marker `"token":"` is 9 characters long, so the 64 characters of the token start right
    // behind it.
    std::string token = user.body.substr(user.body.find("\"token\":\"") + 9, 64);
    ApiRequest save{"POST",
                    "/account/data/store",
                    {{"apikey", "k"}, {"appid", "Grazmoor"}, {"userid", id}, {"token", token}},
                    graz::testing::formEncode({{"data", graz::testing::sampleSave()}}),
                    "1.2.3.4"};
    ApiResponse stored = api.handle(save);
    EXPECT_EQ(stored.status, 500) << stored.body;
    // A zero means that the client is not told to come back, which would not help: the same limits
    // would fail again.
    EXPECT_EQ(stored.retryAfter, 0);
    EXPECT_EQ(stored.userId, id);  // named in the access log
}

TEST(ProxyList, OnlyTrustedHopsNameTheClient) {
    ProxyList proxies;
    // The list takes networks and single addresses, IPv4 and IPv6 mixed, with spaces after the
    // commas.
    ASSERT_EQ(ProxyList::parse("10.0.0.0/8, 192.168.1.5, ::1", &proxies), "");
    auto addr = [](const char* text) { return boost::asio::ip::make_address(text); };
    struct Case {
        const char* peer;
        std::vector<std::string_view> forwarded;
        const char* client;
    } cases[] = {
        {"203.0.113.7", {"198.51.100.1"}, "203.0.113.7"},  // an untrusted peer's line is ignored
        {"10.1.2.3", {}, "10.1.2.3"},                      // a proxy without the line
        {"10.1.2.3", {"198.51.100.1"}, "198.51.100.1"},    // behind one proxy
        {"10.1.2.3", {"6.6.6.6, 198.51.100.1, 192.168.1.5"}, "198.51.100.1"},  // made-up left part
        {"10.1.2.3", {"6.6.6.6", "198.51.100.1"}, "198.51.100.1"},  // several lines, in order
        {"10.1.2.3", {"garbage, 10.9.9.9"}, "10.9.9.9"},      // garbage: the proxy that sent it
        {"::ffff:10.1.2.3", {"2001:db8::1"}, "2001:db8::1"},  // mapped IPv4 peer
        {"::1", {"192.168.1.5"}, "192.168.1.5"},              // all trusted: the farthest
    };
    for (const Case& c : cases)
        EXPECT_EQ(proxies.clientAddress(addr(c.peer), c.forwarded), c.client) << c.peer;
    // An empty list trusts no peer, so the forwarded line is ignored even when it comes from an
    // address trusted above.
    ProxyList none;
    EXPECT_EQ(none.clientAddress(addr("10.1.2.3"), {"198.51.100.1"}), "10.1.2.3");
}

TEST(Log, EscapingLeavesNoWayToForgeALine) {
    EXPECT_EQ(escapeForLog("/app/present"), "/app/present");
    // Spaces are escaped as well, since they separate the fields of a log line. So is the
    // backslash, or a client that sends the four characters "\x0a" would look the same as one that
    // sends a newline.
    EXPECT_EQ(escapeForLog("/a\n2026 access GET / 200\r\x7f\"\\ \xe6"),
              "/a\\x0a2026\\x20access\\x20GET\\x20/\\x20200\\x0d\\x7f\\x22\\x5c\\x20\\xe6");
}

TEST(Metrics, CountsByEndpointMethodAndStatusWithAFixedSetOfLabels) {
    Metrics m;
    // The buckets are cumulative: 0.0007 s counts in both 0.001 and 0.25, while 0.2 s counts in
    // 0.25 alone. That gives the 1 and the 2 expected below.
    m.countRequest("/app/present", "GET", 200, 0.0007);
    m.countRequest("/app/present", "GET", 200, 0.2);
    m.countRequest("/made/up/path/123", "DELETE", 404, 0.001);
    m.connectionOpened();
    std::string text = m.render();
    EXPECT_NE(text.find("grazmoor_http_requests_total{endpoint=\"app/present\",method=\"GET\","
                        "status=\"200\"} 2\n"),
              std::string::npos)
        << text;
    // Unknown paths and methods share the label "other"; otherwise clients could add a new series
    // with every path they make up.
    EXPECT_NE(text.find("{endpoint=\"other\",method=\"other\",status=\"404\"} 1\n"),
              std::string::npos);
    EXPECT_EQ(text.find("made/up"), std::string::npos);
    EXPECT_NE(text.find("grazmoor_http_request_duration_seconds_bucket{endpoint=\"app/present\","
                        "le=\"0.001\"} 1\n"),
              std::string::npos);
    EXPECT_NE(text.find("grazmoor_http_request_duration_seconds_bucket{endpoint=\"app/present\","
                        "le=\"0.25\"} 2\n"),
              std::string::npos);
    EXPECT_NE(text.find("grazmoor_http_open_connections 1\n"), std::string::npos);
    EXPECT_NE(text.find("grazmoor_store_errors_total "), std::string::npos);
}

TEST(FairGate, AWaiterThatGivesUpDoesNotBlockTheOnesBehindIt) {
    using namespace std::chrono_literals;
    // With a single place, held by this thread from the next line on, both waiters have to queue.
    FairGate gate(1);
    ASSERT_TRUE(gate.enter(0ms));
    // Plain bools are enough: each is written by one thread and read after that thread has been
    // joined.
    bool gaveUp = true, later = false;
    std::thread first([&] { gaveUp = !gate.enter(50ms); });
    std::this_thread::sleep_for(10ms);  // so the second one queues behind the first
    std::thread second([&] { later = gate.enter(5s); });
    first.join();
    // The place is given back only after the first waiter has given up, so that one cannot get it
    // by chance; if it were still in the queue, the second would wait out its 5 s.
    gate.leave();
    second.join();
    EXPECT_TRUE(gaveUp);
    EXPECT_TRUE(later);
    gate.leave();
    // Gets in without waiting, which shows that the waiter that gave up holds no place.
    EXPECT_TRUE(gate.enter(0ms));
}

}  // namespace
}  // namespace graz::server
