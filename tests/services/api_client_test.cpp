// The game's API client against a real server process on loopback.
#include <gtest/gtest.h>

#include "DataKeeper.h"
#include "GameDataConverter.h"
#include "ServerClientTest.h"
#include "framework/HxJSON.h"
#include "records/ServerTables.h"

namespace {

using ApiClientTest = ServerClientTest;

// The present is granted through the server's admin command, not by the client, so it can reach
// the local table only through refreshPresents().
TEST_F(ApiClientTest, NewInstallGetsItsAccountThenItsPresents) {
    std::string userId = signUp();
    ASSERT_EQ(userId.size(), 8u);
    EXPECT_FALSE(HxServerAccount::getToken().empty());

    ASSERT_EQ(server.admin("grant-present " + userId + " 5"), 0);
    refreshPresents();
    auto presents = PresentManager::create()->getPresents();
    ASSERT_EQ(presents.size(), 1u);
    EXPECT_EQ(presents[0]->getPresentNum(), 5);

    // A stored account answers at once, without a request.
    bool calledBack = false;
    // The callback runs inside createUser, with null for both client and response, so it is
    // checked right after the call without stepping a frame. Code that handles this callback must
    // accept a null response.
    api().createUser(nullptr, [&](engine::HttpClient* c, engine::HttpResponse* r) {
        calledBack = c == nullptr && r == nullptr;
    });
    EXPECT_TRUE(calledBack);
}

// Without a stored account these calls are dropped silently: the callback is not run even to
// report a failure, so waiting for an answer here would time out.
TEST_F(ApiClientTest, WithoutAnAccountNothingIsSent) {
    bool calledBack = false;
    api().getPresent(nullptr,
                     [&](engine::HttpClient*, engine::HttpResponse*) { calledBack = true; });
    api().postAccountRestore(
        "ABCDEFGH", "x", nullptr,
        [&](engine::HttpClient*, engine::HttpResponse*) { calledBack = true; });
    // Callbacks arrive in later frames, so the flag means something only after some frames have
    // passed.
    driver->step(0.5);
    EXPECT_FALSE(calledBack);
}

TEST_F(ApiClientTest, PresentTableMirrorsTheServerAndAClaimPaysOnce) {
    std::string userId = signUp();
    ASSERT_EQ(server.admin("grant-present " + userId + " 3"), 0);
    ASSERT_EQ(server.admin("grant-present " + userId + " 7"), 0);
    refreshPresents();
    refreshPresents();  // never duplicated
    auto presents = PresentManager::create()->getPresents();
    ASSERT_EQ(presents.size(), 2u);

    std::string claimed = presents[0]->getPresentId();
    // Both claims are queued before either is answered, as with a retry. The callbacks write into
    // these objects by reference, so they must live until both waits are over.
    Answer first, second;
    api().postPresent(claimed, nullptr, into(first));
    api().postPresent(claimed, nullptr, into(second));
    wait(first);
    wait(second);
    EXPECT_TRUE(first.succeeded);
    EXPECT_FALSE(HxJSON::createWithChar(first.body.c_str())->getBool("already_claimed"));
    // The repeat (a retry after a lost answer) is told it was recorded already.
    EXPECT_TRUE(second.succeeded);
    EXPECT_TRUE(HxJSON::createWithChar(second.body.c_str())->getBool("already_claimed"));

    // Two presents were granted and one was claimed, so the refreshed table must shrink to one
    // row.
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

    // A retry after a lost answer is answered again, marked as a repeat.
    Answer again;
    api().postInvitation(inviter, true, nullptr, into(again));
    wait(again);
    ASSERT_TRUE(again.succeeded) << again.body;
    EXPECT_TRUE(HxJSON::createWithChar(again.body.c_str())->getBool("already_entered"));
    const std::string inviteeDir = engine::FileUtils::getInstance().getWritablePath();
    newInstall("c");
    const std::string third = signUp();
    useInstall(inviteeDir);
    Answer other;
    api().postInvitation(third, true, nullptr, into(other));
    wait(other);
    EXPECT_FALSE(other.succeeded);  // one id per player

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

// Plays a move between devices: install a stores its save and receives a password, install b
// restores with that id and password, and then a's old token is tried.
TEST_F(ApiClientTest, DataTakeoverMovesEveryValueAndRetiresTheOldDevice) {
    signUp();
    DataKeeper* keeper = DataKeeper::getInstance();
    keeper->setJewel(42);
    keeper->setLevel(17);
    // Thirty digits do not fit a 64-bit integer and would lose digits in a double, so this value
    // survives only if it stays text all the way.
    keeper->setExp("123456789012345678901234567890");
    keeper->setLastLogInTime(1798000000);
    ASSERT_TRUE(keeper->save());
    MonsterData* kind3 = keeper->getMonsterData(3);
    kind3->setLevel(4);
    kind3->setHidden(0);
    keeper->setMonsterData(kind3);
    // The whole document is compared with this text at the end, which also covers values that have
    // no check of their own.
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
    // A refused restore must leave install b as it was; its jewel count is still the 0 of a fresh
    // install, not the stored 42.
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
    // The restore request only delivers the answer. The test then applies it in two steps: the
    // save goes into DataKeeper here, and responseCreateUser stores the account, replacing the one
    // b signed up with.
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

    // Once the new device has used its token, the old one no longer opens the account.
    Answer fresh;
    api().getPresent(nullptr, into(fresh));
    wait(fresh);
    EXPECT_EQ(fresh.status, 200);
    // Brings back a's files and with them the token from before the move.
    useInstall(oldDir);
    Answer stale;
    api().getPresent(nullptr, into(stale));
    wait(stale);
    EXPECT_EQ(stale.status, 401);
}

// A second account does the guessing against the first one's id. The loop stops at the first 429,
// so the test does not fix the exact limit, only that it is reached within 12 wrong passwords.
TEST_F(ApiClientTest, GuessingPasswordsIsStopped) {
    std::string victim = signUp();
    newInstall("b");
    signUp();
    long last = 0;
    for (int i = 0; i < 12 && last != 429; ++i) {
        Answer guess;
        api().postAccountRestore(victim, "guess" + std::to_string(i), nullptr, into(guess));
        wait(guess);
        last = guess.status;
    }
    EXPECT_EQ(last, 429);
}

}  // namespace
