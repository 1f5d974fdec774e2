// The form decoder, the settings loader (and a hash they cannot make), the
// proxy list, log escaping, metrics and the attempt limiter.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include <thread>

#include "AccessLog.h"
#include "ApiService.h"
#include "FairGate.h"
#include "FormDecoder.h"
#include "Log.h"
#include "Metrics.h"
#include "ProxyList.h"
#include "ReadinessProbe.h"
#include "RequestId.h"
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
    char path[] = "/tmp/graz-settings-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::string json = R"({"port": 9000, "api_key": "fromfile", "access_log": false})";
    ASSERT_EQ(write(fd, json.data(), json.size()), static_cast<ssize_t>(json.size()));
    close(fd);

    Settings s;
    EXPECT_EQ(loadSettings(s, {"--api-key=fromflag", "--config", path, "--threads", "3"}), "");
    EXPECT_EQ(s.port, 9000);
    EXPECT_EQ(s.apiKey, "fromflag");
    EXPECT_EQ(s.threads, 3);
    EXPECT_FALSE(s.accessLog);
    EXPECT_EQ(validateSettings(s), "");
    unlink(path);
}

TEST(Settings, TheEnvironmentSitsBetweenTheFileAndTheFlags) {
    char path[] = "/tmp/graz-settings-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::string json = R"({"port": 9000, "threads": 4, "store": "sqlite"})";
    ASSERT_EQ(write(fd, json.data(), json.size()), static_cast<ssize_t>(json.size()));
    close(fd);
    const char* env[] = {"GRAZMOOR_THREADS=5",
                         "GRAZMOOR_PORT=9001",
                         "GRAZMOOR_STORE=postgres",
                         "GRAZMOOR_POSTGRES=host=127.0.0.1 password=pw=with=equals",
                         "GRAZMOOR_API_KEY=fromenv",
                         "GRAZMOOR_ACCESS_LOG=false",
                         "GRAZMOOR_METRICS_KEY=",
                         "OTHER_PORT=1",
                         nullptr};
    Settings s;
    s.metricsKey = "default";
    EXPECT_EQ(loadSettings(s, {"--config", path, "--port", "9002"}, nullptr, env), "");
    EXPECT_EQ(s.threads, 5);  // the environment over the file
    EXPECT_EQ(s.port, 9002);  // a flag over both
    EXPECT_EQ(s.store, "postgres");
    EXPECT_EQ(s.postgres, "host=127.0.0.1 password=pw=with=equals");
    EXPECT_EQ(s.apiKey, "fromenv");
    EXPECT_FALSE(s.accessLog);
    EXPECT_EQ(s.metricsKey, "");  // set to empty, not ignored
    unlink(path);

    struct Case {
        const char* entry;
        const char* expected;
    } cases[] = {
        {"GRAZMOOR_PROT=1", "unknown setting in the environment: GRAZMOOR_PROT"},
        {"GRAZMOOR_PORT=eighty", "GRAZMOOR_PORT: port: not an integer"},
        {"GRAZMOOR_ACCESS_LOG=1", "GRAZMOOR_ACCESS_LOG: access_log: not true or false"},
    };
    for (const Case& c : cases) {
        const char* one[] = {c.entry, nullptr};
        Settings t;
        EXPECT_EQ(loadSettings(t, {}, nullptr, one), c.expected);
    }
}

TEST(Settings, EverySettingHasItsEnvironmentVariable) {
    // Every flag the help lists, set through its variable to the value it has.
    Settings defaults;
    std::istringstream lines(describeSettings(defaults));
    std::vector<std::string> entries;
    for (std::string line; std::getline(lines, line);) {
        size_t space = line.find(' ', 4);
        std::string name = line.substr(4, space - 4), value = line.substr(space + 1);
        for (char& c : name) c = c == '-' ? '_' : static_cast<char>(std::toupper(c));
        entries.push_back("GRAZMOOR_" + name.append("=").append(value));
    }
    ASSERT_GT(entries.size(), 40u);
    std::vector<const char*> env;
    env.reserve(entries.size() + 1);
    for (const auto& e : entries) env.push_back(e.c_str());
    env.push_back(nullptr);
    Settings s;
    EXPECT_EQ(loadSettings(s, {}, nullptr, env.data()), "");
    EXPECT_EQ(describeSettings(s), describeSettings(defaults));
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

TEST(Settings, DescriptionListsFlagsButHidesTheSecrets) {
    Settings s;
    s.apiKey = "VerySecretKey016";
    s.metricsKey = "MetricsSecret";
    s.postgres = "postgresql://u:DbSecret@127.0.0.1/db";
    std::string text = describeSettings(s);
    EXPECT_NE(text.find("  --max-body-bytes 1048576\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  --api-key (set)\n"), std::string::npos) << text;
    for (const char* secret : {"VerySecretKey016", "MetricsSecret", "DbSecret"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

TEST(Settings, ReportsWhatIsWrong) {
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
    EXPECT_EQ(applySettingsJson(s, R"({"port": 1e999})"),
              "settings are not JSON: number out of range");
    EXPECT_EQ(validateSettings(s), "api_key is not set");
    s.apiKey = "k";
    s.metricsKey = "k";
    EXPECT_EQ(validateSettings(s), "metrics_key must not be the api_key");
    s.metricsKey.clear();
    s.store = "postgres";
    EXPECT_EQ(validateSettings(s), "postgres connection string is not set");
}

TEST(Settings, EveryIntegerHasARangeAndOneOutsideItNamesTheSetting) {
    Settings s;
    s.apiKey = "k";
    EXPECT_EQ(validateSettings(s), "");  // the defaults; also fails for a setting without a range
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
        Settings t = s;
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
    s.argon2MemKib = 5'000'000'000;
    ApiService api(s, *store);
    ApiRequest create{
        "POST", "/account/user", {{"apikey", "k"}, {"appid", "Grazmoor"}}, "", "1.2.3.4"};
    ApiResponse user = api.handle(create);
    ASSERT_EQ(user.status, 200);
    std::string id = user.userId;
    std::string token = user.body.substr(user.body.find("\"token\":\"") + 9, 64);
    ApiRequest save{"POST",
                    "/account/data/store",
                    {{"apikey", "k"}, {"appid", "Grazmoor"}, {"userid", id}, {"token", token}},
                    graz::testing::formEncode({{"data", graz::testing::sampleSave()}}),
                    "1.2.3.4"};
    ApiResponse stored = api.handle(save);
    EXPECT_EQ(stored.status, 500) << stored.body;
    EXPECT_EQ(stored.retryAfter, 0);
    EXPECT_EQ(stored.userId, id);  // named in the access log
}

TEST(ProxyList, OnlyTrustedHopsNameTheClient) {
    ProxyList proxies;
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
    ProxyList none;
    EXPECT_EQ(none.clientAddress(addr("10.1.2.3"), {"198.51.100.1"}), "10.1.2.3");
}

TEST(Log, EscapingLeavesNoWayToForgeALine) {
    EXPECT_EQ(escapeForLog("/app/present"), "/app/present");
    EXPECT_EQ(escapeForLog("/a\n2026 access GET / 200\r\x7f\"\\ \xe6"),
              "/a\\x0a2026\\x20access\\x20GET\\x20/\\x20200\\x0d\\x7f\\x22\\x5c\\x20\\xe6");
}

TEST(AccessLog, ALineIsOneJsonObjectAndALongTextIsCutWithAMarker) {
    EXPECT_EQ(shortenedForLog("/app/present", 12), "/app/present");
    EXPECT_EQ(shortenedForLog("/app/present", 4), "/app\u2026(+8 bytes)");
    EXPECT_EQ(shortenedForLog("ab\ncd", 5), "ab\u2026(+3 bytes)");  // never half an escape
    EXPECT_EQ(shortenedForLog("ab\ncd", 6), "ab\\x0a\u2026(+2 bytes)");

    std::string path = "/a\"b\\c\n" + std::string(1000, 'x');
    std::string line = accessLogLine({.requestId = "id-1",
                                      .method = "GET",
                                      .path = path,
                                      .client = "198.51.100.4",
                                      .userId = "ABCD2345",
                                      .status = 404,
                                      .bytes = 57,
                                      .milliseconds = 1.25},
                                     "2027-01-03T10:00:00.000Z");
    picojson::value v = graz::testing::parseJson(line);
    ASSERT_TRUE(v.is<picojson::object>()) << line;
    EXPECT_EQ(v.get("time").to_str(), "2027-01-03T10:00:00.000Z");
    EXPECT_EQ(v.get("request_id").to_str(), "id-1");
    EXPECT_EQ(v.get("path").to_str(), shortenedForLog(path, 256));
    EXPECT_EQ(v.get("path").to_str().rfind("/a\\x22b\\x5cc\\x0axxx", 0), 0u);
    EXPECT_NE(v.get("path").to_str().find("\u2026(+"), std::string::npos);
    EXPECT_EQ(v.get("status").get<std::int64_t>(), 404);
    EXPECT_EQ(v.get("bytes").get<std::int64_t>(), 57);
    EXPECT_EQ(v.get("client").to_str(), "198.51.100.4");
    EXPECT_EQ(v.get("user").to_str(), "ABCD2345");
    EXPECT_DOUBLE_EQ(v.get("ms").get<double>(), 1.25);
    EXPECT_FALSE(v.contains("note"));
    EXPECT_EQ(line.find('\n'), std::string::npos);

    picojson::value refused = graz::testing::parseJson(
        accessLogLine({.client = "127.0.0.1", .status = 503, .note = "over max_connections"}, "t"));
    EXPECT_EQ(refused.get("note").to_str(), "over max_connections");
    EXPECT_FALSE(refused.contains("ms"));
}

TEST(RequestId, OnlyATrustedProxysPlainIdIsTaken) {
    EXPECT_EQ(requestIdFor("lb-7f3a_9.x", true), "lb-7f3a_9.x");
    std::string a = newRequestId(), b = newRequestId();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.substr(0, 16), b.substr(0, 16));  // this process's half
    for (const std::string& incoming :
         {std::string("lb-1"), std::string("a b"), std::string("a\"b"), std::string(""),
          std::string(65, 'a')}) {
        bool trusted = incoming != "lb-1";  // "lb-1" from a client that is not a proxy
        std::string got = requestIdFor(incoming, trusted);
        EXPECT_NE(got, incoming);
        EXPECT_EQ(got.size(), 32u) << incoming;
    }
}

TEST(ReadinessProbe, TheStoreIsReadyOnlyWhileItAnswersWithinTheDeadline) {
    std::atomic<int> mode{0};  // 0 answers, 1 fails, 2 hangs until told
    std::atomic<bool> release{false};
    ReadinessProbe probe(
        [&] {
            if (mode == 2)
                while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return mode == 0;
        },
        std::chrono::milliseconds(10), std::chrono::milliseconds(150));
    auto waitFor = [&probe](bool wanted) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (probe.storeAnswers() != wanted && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return probe.storeAnswers() == wanted;
    };
    EXPECT_TRUE(waitFor(true));
    mode = 1;
    EXPECT_TRUE(waitFor(false));
    mode = 0;
    EXPECT_TRUE(waitFor(true));
    mode = 2;  // a ping that never returns must not keep it ready
    EXPECT_TRUE(waitFor(false));
    mode = 0;
    release = true;
    EXPECT_TRUE(waitFor(true));
}

TEST(Metrics, CountsByEndpointMethodAndStatusWithAFixedSetOfLabels) {
    Metrics m;
    m.countRequest("/app/present", "GET", 200, 0.0007);
    m.countRequest("/app/present", "GET", 200, 0.2);
    m.countRequest("/made/up/path/123", "DELETE", 404, 0.001);
    m.connectionOpened();
    std::string text = m.render();
    EXPECT_NE(text.find("grazmoor_http_requests_total{endpoint=\"app/present\",method=\"GET\","
                        "status=\"200\"} 2\n"),
              std::string::npos)
        << text;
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
    FairGate gate(1);
    ASSERT_TRUE(gate.enter(0ms));
    bool gaveUp = true, later = false;
    std::thread first([&] { gaveUp = !gate.enter(50ms); });
    std::this_thread::sleep_for(10ms);  // so the second one queues behind the first
    std::thread second([&] { later = gate.enter(5s); });
    first.join();
    gate.leave();
    second.join();
    EXPECT_TRUE(gaveUp);
    EXPECT_TRUE(later);
    gate.leave();
    EXPECT_TRUE(gate.enter(0ms));
}

}  // namespace
}  // namespace graz::server
