// The three lists the server keeps for the player, filling the local tables:
// partner-app offers (with their icons), presents and invitations.
#include <gtest/gtest.h>

#include <filesystem>

#include "LoopbackHttpServer.h"
#include "RgbaPng.h"
#include "ServerClientTest.h"
#include "framework/GameSettings.h"
#include "framework/HxJSON.h"
#include "framework/HxNetworking.h"
#include "records/ServerTables.h"

namespace {

// Uses two servers at once: the real one answers the list requests, and the loopback one hands out
// icons and counts how often each was fetched.
class ApiListsTest : public ServerClientTest {
  protected:
    void putOffer(const std::string& key, int num, const std::string& iconPath) {
        ASSERT_EQ(
            server.admin("put-offer " + key + " " + std::to_string(num) + " 1 パズル com.example." +
                         key + " 12345 " + key + ":// " + web.url(iconPath)),
            0);
    }
    // getAppToApp() is called without a callback, so a later request is used to tell when the list
    // has been answered. Icons may still be on their way then, which is why tests wait for
    // iconSaved() separately.
    void refreshOffers() {
        api().getAppToApp();
        drainRequests();
    }
    // The name is joined on without a separator, so the writable path has to end with one.
    bool iconSaved(const std::string& key) const {
        return std::filesystem::exists(engine::FileUtils::getInstance().getWritablePath() +
                                       "AppToAppIcon_" + key + ".png");
    }
    // Whether a line "<handler> error : <text> <status>" was logged.
    bool loggedFailure(const std::string& handler, long status) const {
        // The length check keeps head and tail from sharing a character. "responsePresent error :
        // 401" has 27 characters, while head (24) and tail (4) need 28, so a line without any text
        // between them does not count.
        const std::string head = handler + " error : ", tail = " " + std::to_string(status);
        for (const std::string& line : driver->logLines())
            if (line.rfind(head, 0) == 0 && line.size() >= head.size() + tail.size() &&
                line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        return false;
    }

    LoopbackHttpServer web;  // the partner apps' icons
};

TEST_F(ApiListsTest, OffersAreStoredOnceAndTheirIconsFetched) {
    signUp();
    web.serve("/puzzle.png", rgbaPng(2, 2, 10, 20, 30, 255), "image/png");
    web.serve("/racing.png", rgbaPng(2, 2, 30, 20, 10, 255), "image/png");
    putOffer("puzzle", 30, "/puzzle.png");
    refreshOffers();
    ASSERT_TRUE(driver->waitFor([&] { return iconSaved("puzzle"); }));

    auto rows = AppToAppManager::create()->selectAll();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->getName(), "puzzle");
    EXPECT_EQ(rows[0]->getJaName(), "パズル");
    EXPECT_EQ(rows[0]->getPacakgeName(), "com.example.puzzle");
    EXPECT_EQ(rows[0]->getAppId(), "12345");
    EXPECT_EQ(rows[0]->getUrlScheme(), "puzzle://");
    EXPECT_EQ(rows[0]->getIconUrl(), web.url("/puzzle.png"));
    EXPECT_EQ(rows[0]->getPresentNum(), 30);
    EXPECT_EQ(rows[0]->getPresentType(), 1);
    EXPECT_EQ(rows[0]->getIsGot(), 0);

    // A stored name is skipped even when the offer changed; a new one is added.
    putOffer("puzzle", 99, "/racing.png");
    // The changed puzzle offer points at the racing icon as well. Had it been taken over,
    // /racing.png would be fetched twice, so the single hit below also proves the skip.
    putOffer("racing", 10, "/racing.png");
    refreshOffers();
    refreshOffers();
    ASSERT_TRUE(driver->waitFor([&] { return iconSaved("racing"); }));
    rows = AppToAppManager::create()->selectAll();
    ASSERT_EQ(rows.size(), 2u);
    // The order of the rows is not assumed, so the puzzle row is looked up by name.
    AppToApp* puzzle = rows[0]->getName() == "puzzle" ? rows[0].get() : rows[1].get();
    EXPECT_EQ(puzzle->getPresentNum(), 30);
    EXPECT_EQ(web.hits("/puzzle.png"), 1);
    EXPECT_EQ(web.hits("/racing.png"), 1);
}

// An empty list is a proper answer and must clear the table, unlike a failed request, which leaves
// it alone.
TEST_F(ApiListsTest, PresentTableEmptiesWhenTheServerListDoes) {
    std::string userId = signUp();
    ASSERT_EQ(server.admin("grant-present " + userId + " 3"), 0);
    ASSERT_EQ(server.admin("grant-present " + userId + " 4"), 0);
    refreshPresents();
    auto presents = PresentManager::create()->selectAll();
    ASSERT_EQ(presents.size(), 2u);
    // Walks the rows read before the first claim, so the loop does not depend on what claiming
    // does to the table.
    for (const auto& present : presents) {
        Answer claimed;
        api().postPresent(present->getPresentId(), nullptr, into(claimed));
        wait(claimed);
        ASSERT_TRUE(claimed.succeeded) << claimed.body;
    }
    refreshPresents();
    EXPECT_TRUE(PresentManager::create()->selectAll().empty());
}

TEST_F(ApiListsTest, FailedListRequestsLeaveTheTablesAlone) {
    std::string userId = signUp();
    ASSERT_EQ(server.admin("grant-present " + userId + " 3"), 0);
    web.serve("/puzzle.png", rgbaPng(2, 2, 10, 20, 30, 255), "image/png");
    putOffer("puzzle", 30, "/puzzle.png");
    refreshPresents();
    refreshOffers();
    // Written straight into the local table, since no second player enters an invitation here.
    // Each of the three tables then holds one row that a wrong wipe would remove.
    HxJSON* invitation = HxJSON::createWithChar(R"({"id":7,"num":2,"target_user_id":"X"})");
    ASSERT_TRUE(InvitationManager::create()->save(Invitation::createWithJson(invitation)));
    auto counts = [] {
        return std::vector<size_t>{PresentManager::create()->selectAll().size(),
                                   InvitationManager::create()->selectAll().size(),
                                   AppToAppManager::create()->selectAll().size()};
    };
    const std::vector<size_t> before = counts();
    ASSERT_EQ(before, (std::vector<size_t>{1, 1, 1}));

    // The temporary server is stopped at the end of this statement, which leaves a port number
    // where nothing listens any more.
    int closedPort = LoopbackHttpServer().port();
    // The order counts: the base URL is not put back, so the unreachable server has to come last.
    // Status 0 stands for a request that got no HTTP answer.
    const std::pair<const char*, long> failures[] = {{"a token the server never issued", 401},
                                                     {"a server that is not there", 0}};
    for (const auto& [what, status] : failures) {
        SCOPED_TRACE(what);
        // The user id stays right and only the token is wrong, so the refusal is about the token.
        if (status == 401) HxServerAccount::store(userId, "not-the-token");
        if (status == 0) {
            GameSettings settings = GameSettings::getInstance();
            settings.serverBaseUrl = "http://127.0.0.1:" + std::to_string(closedPort) + "/";
            GameSettings::install(settings);
        }
        // Without this, lines logged in the first round could satisfy the checks of the second.
        driver->clearLog();
        // The server's list now differs from the table, so a refresh that got through by mistake
        // would show in the counts. The admin command still works in the second round because only
        // the client's base URL has changed.
        ASSERT_EQ(server.admin("grant-present " + userId + " 5"), 0);
        api().getAppToApp();
        api().getInvitation();
        api().getPresent();
        // This request fails too, but its callback still sets done, so the wait ends once the
        // three before it have been handled.
        drainRequests();
        EXPECT_TRUE(loggedFailure("responseAppToApp", status));
        EXPECT_TRUE(loggedFailure("responseInvitation", status));
        EXPECT_TRUE(loggedFailure("responsePresent", status));
        EXPECT_EQ(counts(), before);
    }
}

// Answers the server does not give, from a stand-in at the base URL.
class ApiAnswersTest : public GameSession {
  protected:
    ApiAnswersTest() {
        GameSettings settings = GameSettings::getInstance();
        settings.serverBaseUrl = web.url("/");
        GameSettings::install(settings);
    }
    static HxAPIManager& api() { return *HxAPIManager::sharedInstance(); }
    void wait(const Answer& answer) {
        ASSERT_TRUE(driver->waitFor([&] { return answer.done; }));
    }

    LoopbackHttpServer web;
};

TEST_F(ApiAnswersTest, WithoutAnAccountOnlyTheAccountIsAskedFor) {
    bool calledBack = false;
    // Shared by all calls that take a callback; a single run of it fails the test.
    auto never = [&](engine::HttpClient*, engine::HttpResponse*) { calledBack = true; };
    api().getAppToApp();
    api().postAppToApp("puzzle", nullptr, never);
    api().getInvitation();
    api().postInvitation("ABCD2345", true, nullptr, never);
    api().getPresent();
    api().getPresent(nullptr, never);
    api().postPresent("1", nullptr, never);
    api().postAccountStore("{}", nullptr, never);
    api().postAccountRestore("ABCD2345", "pw", nullptr, never);
    driver->step(0.5);
    EXPECT_FALSE(calledBack);
    // Three of the calls above have no callback, so the hit counts are what shows that they sent
    // nothing.
    for (const char* path : {"/app/app2app", "/app/invitation", "/app/present",
                             "/account/data/store", "/account/data/restore"})
        EXPECT_EQ(web.hits(path), 0) << path;

    Answer created;
    api().createUser(nullptr, answerInto(created));
    wait(created);
    EXPECT_EQ(web.hits("/account/user"), 1);
    EXPECT_EQ(web.lastBody("/account/user"), "lang=en&");
}

TEST_F(ApiAnswersTest, AccountAnswerWithoutUserStoresAnEmptyId) {
    web.serve("/account/user", R"({"detail":"no user here"})");
    HxServerAccount::store("ABCD2345", "old-token");
    Answer answer;
    // Sent through HxNetworking directly, because createUser would find the stored account and
    // answer without a request.
    HxNetworking::create()->request("account/user", kHttpRequestPost, nullptr, nullptr,
                                    answerInto(answer));
    wait(answer);
    api().responseCreateUser(nullptr, answer.response.get());
    EXPECT_EQ(HxServerAccount::getUserId(), "");
    EXPECT_EQ(HxServerAccount::getToken(), "");

    // So the next start asks for a new account.
    Answer again;
    // An empty id counts as no account, so createUser really sends this time. Together with the
    // direct request above that makes two hits.
    api().createUser(nullptr, answerInto(again));
    wait(again);
    ASSERT_NE(again.response, nullptr);
    EXPECT_EQ(web.hits("/account/user"), 2);
}

TEST_F(ApiAnswersTest, PresentListWithoutItsKeyEmptiesTheTableButNoObjectKeepsIt) {
    HxServerAccount::store("ABCD2345", "token");
    // Fetches and applies the list in two steps, as the fixture's wait() returns once the answer
    // is in and responsePresent then updates the table.
    auto refresh = [&] {
        Answer answer;
        api().getPresent(nullptr, answerInto(answer));
        wait(answer);
        api().responsePresent(nullptr, answer.response.get());
    };
    web.serve("/app/present",
              R"({"presents":[{"id":1,"num":3},{"id":2,"num":4},{"id":1,"num":3}]})");
    refresh();
    EXPECT_EQ(PresentManager::create()->selectAll().size(), 2u);  // a listed twice id once
    // An empty list and an object without the key are treated alike. The table is filled with one
    // row before each, so that emptying it can be seen.
    for (const char* empty : {R"({"presents":[]})", "{}"}) {
        SCOPED_TRACE(empty);
        web.serve("/app/present", R"({"presents":[{"id":1,"num":3}]})");
        refresh();
        ASSERT_EQ(PresentManager::create()->selectAll().size(), 1u);
        web.serve("/app/present", empty);
        refresh();
        EXPECT_TRUE(PresentManager::create()->selectAll().empty());
    }
    // A body that is no object at all is not the server's list: kept.
    web.serve("/app/present", R"({"presents":[{"id":1,"num":3}]})");
    refresh();
    // Served with status 200, so it is the unreadable body and not a failed request that leaves
    // the row in place.
    web.serve("/app/present", "not json");
    refresh();
    EXPECT_EQ(PresentManager::create()->selectAll().size(), 1u);
}

}  // namespace
