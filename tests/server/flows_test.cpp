// Flows that must survive what a network does to them, on a real server
// process: answers lost on the way back, several server processes on one
// store, bytes that are not text.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "SampleSave.h"
#include "Secrets.h"
#include "ServerTestBase.h"

namespace graz::server::test {
namespace {

using graz::testing::Account;
using graz::testing::ApiClient;
using graz::testing::FormFields;
using graz::testing::parseJson;

// Sends one request and hangs up without reading the answer, as a phone
// losing its connection does.
bool sendAndHangUp(const graz::testing::ServerProcess& server, const std::string& path,
                   const Account& account, const FormFields& fields) {
    std::string body = graz::testing::formEncode(fields);
    std::string request =
        "POST /" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAPIKEY: " + server.apiKey() +
        "\r\nAPPID: Grazmoor\r\nUSERID: " + account.userId + "\r\nTOKEN: " + account.token +
        "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(server.port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool sent = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size());
    if (fd >= 0) close(fd);
    return sent;
}

// Polls until `done` holds, for at most ten seconds.
template <class F>
bool eventually(F done) {
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class FlowsTest : public ServerTest {};

TEST_P(FlowsTest, ARestoreWhoseAnswerWasLostIsAnsweredAgainAndRetiresTheOldDeviceLater) {
    ApiClient api(*server_);
    auto oldDevice = api.createUser(), newDevice = api.createUser();
    ASSERT_TRUE(oldDevice && newDevice);
    auto stored =
        api.post("account/data/store", &*oldDevice, {{"data", graz::testing::sampleSave(77)}});
    ASSERT_TRUE(stored && stored->status == 200);
    std::string password = parseJson(stored->body).get("user").get("password").to_str();
    FormFields restore = {{"user_id", oldDevice->userId}, {"password", password}};

    ASSERT_TRUE(sendAndHangUp(*server_, "account/data/restore", *newDevice, restore));
    auto store = openStore();
    PendingRestore lost;
    ASSERT_TRUE(eventually([&] {
        return store->pendingRestore(oldDevice->userId, &lost) == Result::Ok;
    })) << server_->logText();

    auto again = api.post("account/data/restore", &*newDevice, restore);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->status, 200) << again->body;
    EXPECT_EQ(parseJson(again->body).get("data").serialize(), graz::testing::sampleSave(77));
    Account moved{oldDevice->userId, parseJson(again->body).get("user").get("token").to_str()};
    EXPECT_EQ(tokenHash(moved.token), lost.newTokenHash) << "the token of the lost answer";

    auto before = api.get("app/present", &*oldDevice);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->status, 200) << "the old device works until the new one is used";
    auto first = api.get("app/present", &moved);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    auto after = api.get("app/present", &*oldDevice);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 401);
    auto usedUp = api.post("account/data/restore", &*newDevice, restore);
    ASSERT_TRUE(usedUp);
    EXPECT_EQ(usedUp->status, 401);
}

TEST_P(FlowsTest, AClaimWhoseAnswerWasLostIsAnsweredAgainWithItsReward) {
    ApiClient api(*server_);
    auto a = api.createUser();
    ASSERT_TRUE(a);
    auto store = openStore();
    ASSERT_EQ(store->grantPresent(a->userId, 1, 8, 1), Result::Ok);
    std::vector<PresentRow> rows;
    ASSERT_EQ(store->unclaimedPresents(a->userId, &rows), Result::Ok);
    std::string id = std::to_string(rows.at(0).id);

    ASSERT_TRUE(sendAndHangUp(*server_, "app/present", *a, {{"present_id", id}}));
    ASSERT_TRUE(eventually([&] {
        std::vector<PresentRow> all;
        return store->allPresents(a->userId, &all) == Result::Ok && all.size() == 1 &&
               all[0].claimed;
    }));
    auto again = api.post("app/present", &*a, {{"present_id", id}});
    ASSERT_TRUE(again);
    ASSERT_EQ(again->status, 200) << again->body;
    EXPECT_TRUE(parseJson(again->body).get("already_claimed").get<bool>());
    EXPECT_EQ(parseJson(again->body).get("num").get<std::int64_t>(), 8);
}

TEST_P(FlowsTest, TwoServerProcessesOnOneStoreShareTheLimits) {
    graz::testing::ServerOptions options = optionsFor(db_);
    options.extraArgs = {"--argon2-ops",
                         "1",
                         "--argon2-mem-kib",
                         "8",
                         "--accounts-per-address",
                         "3",
                         "--restore-max-failures-per-address",
                         "4"};
    graz::testing::ServerProcess one(options);
    ASSERT_TRUE(one.start()) << one.logText();
    if (!db_.isPostgres()) {  // the second one opens the first one's file
        options.extraArgs.push_back("--sqlite-path");
        options.extraArgs.push_back(one.sqlitePath());
    }
    graz::testing::ServerProcess two(options);
    ASSERT_TRUE(two.start()) << two.logText();
    ApiClient a(one), b(two);

    auto first = a.createUser(), second = b.createUser(), third = a.createUser();
    ASSERT_TRUE(first && second && third);
    for (ApiClient* client : {&a, &b}) {
        auto refused = client->post("account/user", nullptr, {{"lang", "en"}});
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 429);
        EXPECT_GT(std::stoll(refused->get_header_value("Retry-After")), 0);
    }

    FormFields guess = {{"user_id", "NOBODY22"}, {"password", "WRONG"}};
    for (ApiClient* client : {&a, &b, &a, &b}) {
        auto wrong = client->post("account/data/restore", &*first, guess);
        ASSERT_TRUE(wrong);
        EXPECT_EQ(wrong->status, 401);
    }
    for (ApiClient* client : {&a, &b}) {
        auto locked = client->post("account/data/restore", &*first, guess);
        ASSERT_TRUE(locked);
        EXPECT_EQ(locked->status, 429);
    }
}

TEST_P(FlowsTest, InvalidUtf8IsRefusedWith400AndNeverStored) {
    ApiClient api(*server_);
    auto a = api.createUser();
    ASSERT_TRUE(a);
    const std::string bad = "\xff\xfe";
    std::string badSave = graz::testing::sampleSave();
    badSave.insert(1, "\"Name\":\"" + bad + "\",");
    struct Case {
        const char* name;
        httplib::Result res;
    };
    Case cases[] = {
        {"present id", api.post("app/present", &*a, {{"present_id", bad}})},
        {"invitation id",
         api.post("app/invitation", &*a, {{"target_user_id", bad}, {"is_input", "1"}})},
        {"offer", api.post("app/app2app", &*a, {{"to_app_id", bad}})},
        {"restore", api.post("account/data/restore", &*a, {{"user_id", bad}, {"password", bad}})},
        {"save", api.post("account/data/store", &*a, {{"data", badSave}})},
    };
    for (Case& c : cases) {
        ASSERT_TRUE(c.res) << c.name;
        EXPECT_EQ(c.res->status, 400) << c.name << " " << c.res->body;
        EXPECT_FALSE(parseJson(c.res->body).get("detail").to_str().empty()) << c.name;
    }
    std::vector<SaveRow> saves;
    ASSERT_EQ(openStore()->saves(a->userId, &saves), Result::Ok);
    EXPECT_TRUE(saves.empty());
    auto health = api.get("healthz", nullptr);
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

// A NUL would cut the text short where C strings carry it (libpq), after
// the checks saw it whole: refused before any check, on both stores.
TEST_P(FlowsTest, ControlCharactersAreRefusedBeforeAnyCheck) {
    ApiClient api(*server_);
    auto a = api.createUser(), b = api.createUser();
    ASSERT_TRUE(a && b);
    const std::string nul(1, '\0');
    struct Case {
        const char* name;
        httplib::Result res;
    };
    Case cases[] = {
        {"own invitation id and a NUL",
         api.post("app/invitation", &*a, {{"target_user_id", a->userId + nul}, {"is_input", "1"}})},
        {"another's invitation id and a NUL",
         api.post("app/invitation", &*a, {{"target_user_id", b->userId + nul}, {"is_input", "1"}})},
        {"invitation id and a line break",
         api.post("app/invitation", &*a,
                  {{"target_user_id", b->userId + "\n"}, {"is_input", "1"}})},
        {"present id", api.post("app/present", &*a, {{"present_id", "1" + nul}})},
        {"language", api.post("account/user", nullptr, {{"lang", "ja" + nul}})},
        {"takeover id", api.post("account/data/restore", nullptr,
                                 {{"user_id", b->userId + "\x01"}, {"password", "x"}})},
    };
    for (Case& c : cases) {
        ASSERT_TRUE(c.res) << c.name;
        EXPECT_EQ(c.res->status, 400) << c.name << " " << c.res->body;
    }
    // Nothing was entered: the one invitation an account may enter is still open.
    auto entered =
        api.post("app/invitation", &*a, {{"target_user_id", b->userId}, {"is_input", "1"}});
    ASSERT_TRUE(entered);
    EXPECT_EQ(entered->status, 200) << entered->body;
    // A save is JSON text, whose line breaks and tabs are fine.
    std::string save = graz::testing::sampleSave();
    save.insert(1, "\n\t");
    auto stored = api.post("account/data/store", &*a, {{"data", save}});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, 200) << stored->body;
}

INSTANTIATE_TEST_SUITE_P(Backends, FlowsTest, kBackends,
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace graz::server::test
