// grazmoor-admin run as the operator would, on a running server's store.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "SampleSave.h"
#include "Secrets.h"
#include "ServerTestBase.h"

namespace graz::server::test {
namespace {

using graz::testing::ApiClient;
using graz::testing::parseJson;

struct AdminRun {
    int status;
    std::string out, err;
};

class AdminTest : public ServerTest {
  protected:
    std::string storeFlags() const {
        return db_.isPostgres() ? "--store postgres --postgres '" + db_.postgresConnection() + "'"
                                : "--sqlite-path '" + server_->sqlitePath() + "'";
    }
    AdminRun admin(const std::string& args, const std::string& flags = "") const {
        std::string errFile = server_->dataDir() + "/admin.err";
        std::string cmd = std::string(GRAZ_ADMIN_BINARY) + " " +
                          (flags.empty() ? storeFlags() : flags) + " " + args + " 2>" + errFile;
        FILE* p = popen(cmd.c_str(), "r");
        AdminRun run{-1, "", ""};
        char buf[512];
        while (p && fgets(buf, sizeof buf, p)) run.out += buf;
        if (p) run.status = WEXITSTATUS(pclose(p));
        FILE* e = fopen(errFile.c_str(), "r");
        while (e && fgets(buf, sizeof buf, e)) run.err += buf;
        if (e) fclose(e);
        return run;
    }
};

TEST_P(AdminTest, RefusesBadInputAndChangesNothing) {
    ApiClient api(*server_);
    auto a = api.createUser();
    ASSERT_TRUE(a);
    const std::string id = a->userId;
    const std::string refused[] = {
        "grant-present " + id + " 0",
        "grant-present " + id + " -5",
        "grant-present " + id + " 1000001",
        "grant-present all 99999999999999999999",
        "grant-present " + id + " 5 7",
        "put-offer '' 5 1 名前 com.p 1 p:// http://i/p.png",
        "put-offer k -1 1 名前 com.p 1 p:// http://i/p.png",
        "put-offer k 5 9 名前 com.p 1 p:// http://i/p.png",
        "put-offer k 5 1 名前 com.p 1 p:// file:///etc/passwd",
        "put-offer k 5 1 名前 com.p 1 p:// 'javascript:alert(1)'",
        "put-offer k 5 1 名前 com.p 1 p:// http://i/p.png 2",
        "put-offer k 5 1 '\xff' com.p 1 p:// http://i/p.png",
    };
    for (const std::string& args : refused) {
        AdminRun run = admin(args);
        EXPECT_EQ(run.status, 2) << args << "\n" << run.out;
        EXPECT_NE(run.out.find("refused"), std::string::npos) << args << "\n" << run.out;
    }
    auto presents = api.get("app/present", &*a);
    ASSERT_TRUE(presents);
    EXPECT_EQ(parseJson(presents->body).get("presents").get<picojson::array>().size(), 0u);
    auto offers = api.get("app/app2app", &*a);
    ASSERT_TRUE(offers);
    EXPECT_EQ(parseJson(offers->body).get("app2app2").get<picojson::array>().size(), 0u);

    AdminRun ok = admin("put-offer k 5 1 名前 com.p 1 p:// https://i/p.png 0");
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_NE(ok.err.find("admin put-offer k num=5 active=0: done"), std::string::npos) << ok.err;
}

TEST_P(AdminTest, AMistypedStorePathIsRefusedUnlessCreating) {
    if (db_.isPostgres()) GTEST_SKIP() << "a path only names a SQLite store";
    std::string missing = server_->dataDir() + "/mistyped.db";
    AdminRun run = admin("accounts", "--sqlite-path '" + missing + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no store at"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(missing));
    AdminRun created = admin("--create accounts", "--sqlite-path '" + missing + "'");
    EXPECT_EQ(created.status, 0) << created.err;
    EXPECT_TRUE(std::filesystem::exists(missing));
}

TEST_P(AdminTest, ReissuedPasswordIsShownOnceAndRestoresTheNewestSave) {
    ApiClient api(*server_);
    auto a = api.createUser(), b = api.createUser();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(admin("reissue-password " + a->userId).status, 1) << "no save yet";
    auto stored = api.post("account/data/store", &*a, {{"data", graz::testing::sampleSave(3)}});
    ASSERT_TRUE(stored && stored->status == 200);
    std::string lost = parseJson(stored->body).get("user").get("password").to_str();

    AdminRun run = admin("reissue-password " + a->userId);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_EQ(run.out.rfind("password ", 0), 0u) << run.out;
    std::string password = run.out.substr(9, run.out.find('\n') - 9);
    EXPECT_EQ(password.size(), kPasswordLength);
    EXPECT_NE(run.err.find("admin reissue-password " + a->userId + ": done"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find(password), std::string::npos) << "never in the log";

    auto old = api.post("account/data/restore", &*b, {{"user_id", a->userId}, {"password", lost}});
    ASSERT_TRUE(old);
    EXPECT_EQ(old->status, 401);
    auto restored =
        api.post("account/data/restore", &*b, {{"user_id", a->userId}, {"password", password}});
    ASSERT_TRUE(restored);
    ASSERT_EQ(restored->status, 200) << restored->body;
    EXPECT_EQ(parseJson(restored->body).get("data").serialize(), graz::testing::sampleSave(3));
}

TEST_P(AdminTest, ExportHoldsTheAccountsRowsAndSaves) {
    ApiClient api(*server_);
    auto a = api.createUser("ja");
    ASSERT_TRUE(a);
    ASSERT_EQ(admin("grant-present " + a->userId + " 25 1").status, 0);
    ASSERT_EQ(admin("grant-present " + a->userId + " 4").status, 0);
    auto list = api.get("app/present", &*a);
    ASSERT_TRUE(list);
    std::string first = parseJson(list->body).get("presents").get(0).get("id").to_str();
    ASSERT_TRUE(api.post("app/present", &*a, {{"present_id", first}}));
    ASSERT_TRUE(api.post("account/data/store", &*a, {{"data", graz::testing::sampleSave(1)}}));
    ASSERT_TRUE(api.post("account/data/store", &*a, {{"data", graz::testing::sampleSave(2)}}));

    AdminRun run = admin("export " + a->userId);
    ASSERT_EQ(run.status, 0) << run.err;
    picojson::value v;
    ASSERT_EQ(picojson::parse(v, run.out), "") << run.out;
    EXPECT_EQ(v.get("user_id").to_str(), a->userId);
    EXPECT_EQ(v.get("lang").to_str(), "ja");
    const auto& presents = v.get("presents").get<picojson::array>();
    ASSERT_EQ(presents.size(), 2u);
    EXPECT_EQ(presents[0].get("num").get<std::int64_t>(), 25);
    EXPECT_TRUE(presents[0].get("claimed").get<bool>());
    EXPECT_FALSE(presents[1].get("claimed").get<bool>());
    const auto& saves = v.get("saves").get<picojson::array>();
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].get("data").serialize(), graz::testing::sampleSave(2));  // newest first
    EXPECT_EQ(saves[1].get("data").serialize(), graz::testing::sampleSave(1));
    EXPECT_EQ(run.out.find(a->token), std::string::npos);
    EXPECT_EQ(admin("export ZZZZZZZZ").status, 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, AdminTest, kBackends,
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace graz::server::test
