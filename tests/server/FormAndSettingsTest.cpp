// The form decoder, the settings loader and the attempt limiter.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include <thread>

#include "FairGate.h"
#include "FormDecoder.h"
#include "Settings.h"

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
        {"%6B%65%79=%00", {{"key", std::string(1, '\0')}}},
    };
    for (const Case& c : cases) {
        auto got = decodeForm(c.body);
        ASSERT_TRUE(got) << c.body;
        EXPECT_EQ(*got, c.fields) << c.body;
    }
}

TEST(FormDecoder, RefusesBadEscapesAndRepeatedKeys) {
    for (const char* body : {"a=%", "a=%4", "a=%G1", "%=1", "a=1&a=2", "a=1&%61=2"})
        EXPECT_FALSE(decodeForm(body)) << body;
}

TEST(FormDecoder, EncodeThenDecodeGivesEveryByteBack) {
    std::string all;
    for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
    auto got = decodeForm("v=" + encodeFormValue(all));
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

TEST(Settings, DescriptionListsFlagsButHidesTheApiKey) {
    Settings s;
    s.apiKey = "VerySecretKey016";
    std::string text = describeSettings(s);
    EXPECT_NE(text.find("  --max-body-bytes 1048576\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  --api-key (set)\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(s.apiKey), std::string::npos);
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
    s.store = "postgres";
    EXPECT_EQ(validateSettings(s), "postgres connection string is not set");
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
