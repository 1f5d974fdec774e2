// The server as a process on 127.0.0.1: what crosses the wire, limits,
// restarts and the admin command.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "Messages.h"
#include "SampleSave.h"
#include "ServerTestBase.h"

namespace graz::server::test {
namespace {

using graz::testing::ApiClient;
using graz::testing::parseJson;

TEST_P(ServerTest, FormValuesWithReservedCharactersAndJapaneseArriveIntact) {
    ApiClient api(*server_);
    auto a = api.createUser("ja"), b = api.createUser("en");
    ASSERT_TRUE(a && b);
    std::string tricky = "a&b=c+d %41 日本語テキスト";
    picojson::value save;
    picojson::parse(save, graz::testing::sampleSave());
    save.get<picojson::object>()["Name"] = picojson::value(tricky);
    auto stored = api.post("account/data/store", &*a, {{"data", save.serialize()}});
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->status, 200) << stored->body;
    std::string password = parseJson(stored->body).get("user").get("password").to_str();

    auto restored =
        api.post("account/data/restore", &*b, {{"user_id", a->userId}, {"password", password}});
    ASSERT_TRUE(restored);
    ASSERT_EQ(restored->status, 200) << restored->body;
    EXPECT_EQ(parseJson(restored->body).get("data").get("Name").to_str(), tricky);

    graz::testing::Account moved{a->userId,
                                 parseJson(restored->body).get("user").get("token").to_str()};
    auto newDevice = api.get("app/present", &moved);
    ASSERT_TRUE(newDevice);
    EXPECT_EQ(newDevice->status, 200);
    auto oldDevice = api.get("app/present", &*a);
    ASSERT_TRUE(oldDevice);
    EXPECT_EQ(oldDevice->status, 401);  // the token moved to the restoring device
}

TEST_P(ServerTest, LimitsAndMalformedRequestsAreRefusedWithADetailAndTheServerGoesOn) {
    ApiClient api(*server_);
    auto a = api.createUser("ja");
    ASSERT_TRUE(a);
    std::string huge = "data=" + std::string((1 << 20) + 10, 'x');
    struct Case {
        const char* name;
        httplib::Result res;
        int status;
    };
    httplib::Client raw("127.0.0.1", server_->port());
    Case cases[] = {
        {"oversized body", api.postRaw("account/data/store", &*a, huge), 413},
        {"binary garbage", api.postRaw("app/present", &*a, std::string("\xff%\x00%zz", 6)), 400},
        {"unknown path", api.get("no/such/path", &*a), 404},
        {"unknown method", raw.Delete("/app/present"), 404},
        {"japanese detail", api.post("app/present", &*a, {{"present_id", "777"}}), 404},
    };
    for (Case& c : cases) {
        ASSERT_TRUE(c.res) << c.name;
        EXPECT_EQ(c.res->status, c.status) << c.name;
        EXPECT_FALSE(parseJson(c.res->body).get("detail").to_str().empty()) << c.name;
    }
    EXPECT_EQ(parseJson(cases[4].res->body).get("detail").to_str(),
              messageText(Message::PresentNotFound, "ja"));
    auto health = api.get("healthz", nullptr);
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

TEST_P(ServerTest, RestoreGuessingGetsRetryAfter) {
    ApiClient api(*server_);
    auto a = api.createUser(), b = api.createUser();
    ASSERT_TRUE(a && b);
    auto guess = [&] {
        return api.post("account/data/restore", &*b, {{"user_id", a->userId}, {"password", "X"}});
    };
    // The wait grows from one second, so a run of guesses soon meets it.
    int status = 0;
    std::string retryAfter;
    for (int i = 0; i < 30 && status != 429; ++i) {
        auto res = guess();
        ASSERT_TRUE(res);
        status = res->status;
        retryAfter = res->get_header_value("Retry-After");
    }
    EXPECT_EQ(status, 429);
    EXPECT_GT(std::stoll(retryAfter), 0);
}

TEST_P(ServerTest, AccountsSurviveARestartAndSigtermStopsCleanlyWithoutLoggingSecrets) {
    ApiClient before(*server_);
    auto a = before.createUser();
    ASSERT_TRUE(a);
    auto stored = before.post("account/data/store", &*a, {{"data", graz::testing::sampleSave()}});
    ASSERT_TRUE(stored && stored->status == 200);
    std::string password = parseJson(stored->body).get("user").get("password").to_str();

    EXPECT_TRUE(server_->stop());
    ASSERT_TRUE(server_->start()) << server_->logText();
    ApiClient after(*server_);
    auto res = after.get("app/present", &*a);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    std::string log = server_->logText();
    EXPECT_NE(log.find("stopping on signal 15"), std::string::npos) << log;
    EXPECT_NE(log.find(R"("method":"POST","path":"/account/data/store","status":200,)"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find(a->token), std::string::npos);
    EXPECT_EQ(log.find(password), std::string::npos);
    EXPECT_EQ(log.find(server_->apiKey()), std::string::npos);
}

TEST_P(ServerTest, FiftyParallelClaimsOfOnePresentSucceedOnce) {
    ApiClient api(*server_);
    auto a = api.createUser();
    ASSERT_TRUE(a);
    auto store = openStore();
    ASSERT_TRUE(store);
    ASSERT_EQ(store->grantPresent(a->userId, 1, 5, 1), Result::Ok);
    std::vector<PresentRow> rows;
    ASSERT_EQ(store->unclaimedPresents(a->userId, &rows), Result::Ok);
    std::string id = std::to_string(rows.at(0).id);

    // Every one is answered 200; exactly one of them records the claim.
    std::vector<std::string> answers(50);
    std::vector<std::thread> threads;
    threads.reserve(50);
    for (int i = 0; i < 50; ++i)
        threads.emplace_back([&, i] {
            ApiClient own(*server_);
            auto res = own.post("app/present", &*a, {{"present_id", id}});
            if (!res)
                answers[i] = httplib::to_string(res.error());
            else if (res->status != 200)
                answers[i] = std::to_string(res->status);
            else
                answers[i] =
                    parseJson(res->body).get("already_claimed").get<bool>() ? "again" : "first";
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(std::count(answers.begin(), answers.end(), "first"), 1);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), "again"), 49)
        << ::testing::PrintToString(answers) << server_->logText();
}

// The admin command, run as the operator would, on the running server's store.
TEST_P(ServerTest, AdminCommandGrantsShowsAndRollsBack) {
    ApiClient api(*server_);
    auto a = api.createUser();
    ASSERT_TRUE(a);
    std::string storeFlags = db_.isPostgres()
                                 ? "--store postgres --postgres '" + db_.postgresConnection() + "'"
                                 : "--sqlite-path '" + server_->sqlitePath() + "'";
    auto admin = [&](const std::string& args, std::string* out) {
        std::string cmd = std::string(GRAZ_ADMIN_BINARY) + " " + storeFlags + " " + args + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        char buf[512];
        out->clear();
        while (p && fgets(buf, sizeof buf, p)) *out += buf;
        return p ? WEXITSTATUS(pclose(p)) : -1;
    };
    std::string out;
    EXPECT_EQ(admin("grant-present " + a->userId + " 25 1", &out), 0) << out;
    EXPECT_EQ(admin("grant-present all 3", &out), 0) << out;
    EXPECT_EQ(admin("grant-present ZZZZZZZZ 3", &out), 1) << out;
    EXPECT_EQ(admin("put-offer partner 9 1 名前 com.p 123 p:// http://icon", &out), 0) << out;
    EXPECT_EQ(admin("bogus", &out), 2);

    auto presents = api.get("app/present", &*a);
    ASSERT_TRUE(presents);
    EXPECT_EQ(parseJson(presents->body).get("presents").get<picojson::array>().size(), 2u);
    auto offers = api.get("app/app2app", &*a);
    ASSERT_TRUE(offers);
    EXPECT_EQ(parseJson(offers->body).get("app2app2").get(0).get("num").get<std::int64_t>(), 9);

    ASSERT_TRUE(api.post("account/data/store", &*a, {{"data", graz::testing::sampleSave(1)}}));
    auto second = api.post("account/data/store", &*a, {{"data", graz::testing::sampleSave(2)}});
    ASSERT_TRUE(second);
    std::string password = parseJson(second->body).get("user").get("password").to_str();
    EXPECT_EQ(admin("accounts", &out), 0);
    EXPECT_NE(out.find(a->userId), std::string::npos);
    EXPECT_EQ(admin("show " + a->userId, &out), 0);
    EXPECT_NE(out.find("present"), std::string::npos) << out;
    EXPECT_NE(out.find("offer partner"), std::string::npos) << out;
    size_t last = out.rfind("save ");
    ASSERT_NE(last, std::string::npos) << out;
    std::string firstSaveId = out.substr(last + 5, out.find(' ', last + 5) - last - 5);
    EXPECT_EQ(admin("rollback-save " + a->userId + " " + firstSaveId, &out), 0) << out;

    auto b = api.createUser();
    ASSERT_TRUE(b);
    auto restored =
        api.post("account/data/restore", &*b, {{"user_id", a->userId}, {"password", password}});
    ASSERT_TRUE(restored);
    ASSERT_EQ(restored->status, 200) << restored->body;
    EXPECT_EQ(parseJson(restored->body).get("data").serialize(), graz::testing::sampleSave(1));
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerTest, kBackends,
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace graz::server::test
