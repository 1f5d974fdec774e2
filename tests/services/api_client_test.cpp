// The game's API client against a real server process on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "DataKeeper.h"
#include "GameController.h"
#include "GameDataConverter.h"
#include "GameSettings.h"
#include "GameTestSupport.h"
#include "HxAPIManager.h"
#include "HxJSON.h"
#include "HxServerAccount.h"
#include "ServerProcess.h"
#include "ServerTables.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

struct Answer {
    bool done = false;
    bool succeeded = false;
    long status = 0;
    std::string body;
    engine::RefPtr<engine::HttpResponse> response;
};

class ApiClientTest : public GameTest {
  protected:
    ApiClientTest() {
        host.recordCrypto = false;
        if (!server.start()) return;
        GameSettings settings = GameSettings::getInstance();
        settings.serverBaseUrl = server.baseUrl();
        settings.apiKey = server.apiKey();
        GameSettings::install(settings);
        started = true;
    }

    void SetUp() override {
        ASSERT_TRUE(started) << server.logText();
        newInstall("a");
    }

    // Switches to a fresh install in its own folder (the other keeps its files).
    void newInstall(const std::string& name) {
        auto dir = driver->writableDir() / name;
        std::filesystem::create_directories(dir);
        useInstall(dir.string());
        ASSERT_TRUE(GameController::sharedInstance()->initData());
        DataKeeper::getInstance()->fetch();
    }
    void useInstall(const std::string& dir) {
        engine::FileUtils::getInstance().setWritablePath(dir);
        engine::UserDefault::getInstance().reload();
        DataKeeper::getInstance()->fetch();
    }

    engine::HttpCallback into(Answer& answer) {
        return [&answer](engine::HttpClient*, engine::HttpResponse* r) {
            answer.done = true;
            answer.response = r;
            if (!r) return;
            answer.succeeded = r->isSucceed();
            answer.status = r->getResponseCode();
            answer.body = r->getResponseData();
        };
    }
    // Steps frames until the answer came, for about ten seconds at most.
    void wait(const Answer& answer) {
        for (int i = 0; i < 1000 && !answer.done; ++i) {
            driver->stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(answer.done) << "no answer from the server";
    }
    // Creates this install's account and stores it.
    std::string signUp() {
        Answer answer;
        api().createUser(nullptr, into(answer));
        wait(answer);
        api().responseCreateUser(nullptr, answer.response.get());
        return HxServerAccount::getUserId();
    }
    void refreshPresents() {
        Answer answer;
        api().getPresent(nullptr, into(answer));
        wait(answer);
        api().responsePresent(nullptr, answer.response.get());
    }
    int admin(const std::string& args) {
        std::string command = std::string(GRAZ_ADMIN_BINARY) + " --sqlite-path " +
                              server.sqlitePath() + " " + args + " >/dev/null 2>&1";
        return std::system(command.c_str());
    }
    static HxAPIManager& api() { return *HxAPIManager::sharedInstance(); }

    graz::testing::ServerProcess server;
    bool started = false;
};

TEST_F(ApiClientTest, NewInstallGetsItsAccountThenItsPresents) {
    std::string userId = signUp();
    ASSERT_EQ(userId.size(), 8u);
    EXPECT_FALSE(HxServerAccount::getToken().empty());

    ASSERT_EQ(admin("grant-present " + userId + " 5"), 0);
    refreshPresents();
    auto presents = PresentManager::create()->getPresents();
    ASSERT_EQ(presents.size(), 1u);
    EXPECT_EQ(presents[0]->getPresentNum(), 5);

    // A stored account answers at once, without a request.
    bool calledBack = false;
    api().createUser(nullptr, [&](engine::HttpClient* c, engine::HttpResponse* r) {
        calledBack = c == nullptr && r == nullptr;
    });
    EXPECT_TRUE(calledBack);
}

TEST_F(ApiClientTest, WithoutAnAccountNothingIsSent) {
    bool calledBack = false;
    api().getPresent(nullptr,
                     [&](engine::HttpClient*, engine::HttpResponse*) { calledBack = true; });
    api().postAccountRestore(
        "ABCDEFGH", "x", nullptr,
        [&](engine::HttpClient*, engine::HttpResponse*) { calledBack = true; });
    driver->step(0.5);
    EXPECT_FALSE(calledBack);
}

TEST_F(ApiClientTest, PresentTableMirrorsTheServerAndAClaimPaysOnce) {
    std::string userId = signUp();
    ASSERT_EQ(admin("grant-present " + userId + " 3"), 0);
    ASSERT_EQ(admin("grant-present " + userId + " 7"), 0);
    refreshPresents();
    refreshPresents();  // never duplicated
    auto presents = PresentManager::create()->getPresents();
    ASSERT_EQ(presents.size(), 2u);

    std::string claimed = presents[0]->getPresentId();
    Answer first, second;
    api().postPresent(claimed, nullptr, into(first));
    api().postPresent(claimed, nullptr, into(second));
    wait(first);
    wait(second);
    EXPECT_TRUE(first.succeeded);
    EXPECT_FALSE(second.succeeded);
    EXPECT_NE(HxJSON::createWithChar(second.body.c_str())->getString("detail"), "");

    refreshPresents();
    EXPECT_EQ(PresentManager::create()->getPresents().size(), 1u);
}

TEST_F(ApiClientTest, InvitationRoundTripBetweenTwoInstalls) {
    std::string inviter = signUp();
    std::string inviterDir = engine::FileUtils::getInstance().getWritablePath();
    newInstall("b");
    std::string invitee = signUp();

    Answer entered;
    api().postInvitation(inviter, true, nullptr, into(entered));
    wait(entered);
    ASSERT_TRUE(entered.succeeded) << entered.body;
    EXPECT_GT(HxJSON::createWithChar(entered.body.c_str())->getJSON("invitation")->getInt("num"),
              0);

    Answer again;
    api().postInvitation(inviter, true, nullptr, into(again));
    wait(again);
    EXPECT_FALSE(again.succeeded);  // one id per player

    useInstall(inviterDir);
    for (int i = 0; i < 2; ++i) {
        Answer list;
        api().getInvitation();
        api().getPresent(nullptr, into(list));  // answered after the list: same worker
        wait(list);
    }
    auto rows = InvitationManager::create()->getInvitations();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->getTargetUserId(), invitee);
}

TEST_F(ApiClientTest, DataTakeoverMovesEveryValueAndRetiresTheOldDevice) {
    signUp();
    DataKeeper* keeper = DataKeeper::getInstance();
    keeper->setJewel(42);
    keeper->setLevel(17);
    keeper->setExp("123456789012345678901234567890");
    keeper->setLastLogInTime(1798000000);
    ASSERT_TRUE(keeper->save());
    MonsterData* kind3 = keeper->getMonsterData(3);
    kind3->setLevel(4);
    kind3->setHidden(0);
    keeper->setMonsterData(kind3);
    std::string saved = GameDataConverter::playerDataToJsonStr();

    Answer stored;
    api().postAccountStore(saved, nullptr, into(stored));
    wait(stored);
    ASSERT_TRUE(stored.succeeded) << stored.body;
    HxJSON* user = HxJSON::createWithChar(stored.body.c_str())->getJSON("user");
    std::string id = user->getString("user_id"), password = user->getString("password");
    ASSERT_FALSE(password.empty());
    std::string oldDir = engine::FileUtils::getInstance().getWritablePath();

    newInstall("b");
    signUp();
    Answer wrong;
    api().postAccountRestore(id, password + "x", nullptr, into(wrong));
    wait(wrong);
    EXPECT_FALSE(wrong.succeeded);
    EXPECT_NE(HxJSON::createWithChar(wrong.body.c_str())->getString("detail"), "");
    EXPECT_EQ(DataKeeper::getInstance()->getJewel(), 0);

    Answer restored;
    api().postAccountRestore(id, password, nullptr, into(restored));
    wait(restored);
    ASSERT_TRUE(restored.succeeded) << restored.body;
    HxJSON* document = HxJSON::createWithChar(restored.body.c_str());
    ASSERT_TRUE(GameDataConverter::playerDataLoadWithJson(document->getJSON("data")));
    api().responseCreateUser(nullptr, restored.response.get());
    keeper = DataKeeper::getInstance();
    EXPECT_EQ(keeper->getJewel(), 42);
    EXPECT_EQ(keeper->getLevel(), 17);
    EXPECT_EQ(keeper->getExp(), "123456789012345678901234567890");
    EXPECT_EQ(keeper->getLastLogInTime(), 1798000000);
    EXPECT_EQ(keeper->getMonsterData(3)->getLevel(), 4);
    EXPECT_EQ(HxServerAccount::getUserId(), id);
    EXPECT_EQ(GameDataConverter::playerDataToJsonStr(), saved);

    // The old device's token no longer opens the account.
    useInstall(oldDir);
    Answer stale;
    api().getPresent(nullptr, into(stale));
    wait(stale);
    EXPECT_EQ(stale.status, 401);
}

TEST_F(ApiClientTest, GuessingPasswordsIsStopped) {
    std::string victim = signUp();
    newInstall("b");
    signUp();
    long last = 0;
    for (int i = 0; i < 8 && last != 429; ++i) {
        Answer guess;
        api().postAccountRestore(victim, "guess" + std::to_string(i), nullptr, into(guess));
        wait(guess);
        last = guess.status;
    }
    EXPECT_EQ(last, 429);
}

}  // namespace
