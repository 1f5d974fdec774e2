// The controller's reminder notification and background time stamp.
#include "DataKeeper.h"
#include "GameController.h"
#include "GameSession.h"
#include "GameUtility.h"
#include "engine/scene/Scene.h"

namespace {
// Checks what the controller asks of the host platform when the game goes to the background and
// comes back. The tests put levels, prices and earnings into the shared keeper, call the
// controller, and read the notification calls the fake host recorded. SetUp clears that record
// after the start, so calls made while starting are not counted. The last test uses the same
// fixture to check the lookup of the running scene's layer.
class ControllerTest : public GameSession {
  protected:
    void SetUp() override {
        ASSERT_TRUE(GameController::sharedInstance()->initData());
        keeper = DataKeeper::getInstance();
        keeper->fetch();
        host.clearCalls();
    }
    // Owns kinds 1 .. n-1, so kind n is the next one.
    void ownKindsBefore(int n) {
        for (int id = 1; id < n; ++id) keeper->getMonsterData(id)->setLevel(1);
    }
    std::vector<host::HostCall> reminders() { return host.callsNamed("pushCreate"); }
    DataKeeper* keeper = nullptr;
};

TEST_F(ControllerTest, ReminderWaitsForTheNextKindsPrice) {
    ownKindsBefore(2);
    keeper->getMonsterMaster(2)->setPrice("65");
    keeper->setTotalEarn("3");
    keeper->setExp("59");  // (65 - 59) / 3 x 5 = 10 s
    GameController::sharedInstance()->setLocalPush();
    ASSERT_EQ(reminders().size(), 1u);
    EXPECT_EQ(reminders()[0].args,
              (std::vector<std::string>{"1", "10", "A new monster is ready to join your field!"}));
    EXPECT_TRUE(driver->logged("10 afterTime localPush"));

    host.clearCalls();
    // The wait of 10 s above gives a reminder and this one of 5 s does not, so short waits are
    // dropped.
    keeper->setExp("60");  // (65 - 60) / 3 x 5 = 5 s
    GameController::sharedInstance()->setLocalPush();
    EXPECT_TRUE(reminders().empty());
    keeper->setExp("900");  // already affordable
    GameController::sharedInstance()->setLocalPush();
    EXPECT_TRUE(reminders().empty());
}

TEST_F(ControllerTest, NoReminderForTheTopKindOrWithoutEarnings) {
    // Kinds 1 to 29 are now owned, which leaves kind 30, the last imported one, as the next. It
    // gets no reminder although something is earned.
    ownKindsBefore(30);
    keeper->setTotalEarn("1");
    GameController::sharedInstance()->setLocalPush();
    EXPECT_TRUE(reminders().empty());

    ownKindsBefore(1);
    keeper->getMonsterData(1)->setLevel(0);
    keeper->setTotalEarn("0");
    GameController::sharedInstance()->setLocalPush();
    EXPECT_TRUE(reminders().empty()) << "nothing is earned, so no wait is known";
}

TEST_F(ControllerTest, HugeWaitIsCappedToThirtyTwoBits) {
    // The exact wait is 10^21 / 1 x 5 s, far beyond 32 bits. It must be capped at 2^31 - 1 before
    // it is narrowed, or the delay could come out negative or tiny.
    keeper->getMonsterMaster(1)->setPrice("1000000000000000000000");
    keeper->setTotalEarn("1");
    GameController::sharedInstance()->setLocalPush();
    ASSERT_EQ(reminders().size(), 1u);
    EXPECT_EQ(reminders()[0].args[1], "2147483647");
}

TEST_F(ControllerTest, StampsTheBackgroundTimeAndCancelsTheReminder) {
    GameController::sharedInstance()->setAppBgTime();
    EXPECT_EQ(keeper->getAppBGTime(), driver->now());
    GameController::sharedInstance()->removeLocalPush();
    ASSERT_EQ(host.callsNamed("pushKill").size(), 1u);
    // This is the id the reminder was created with, the first argument of pushCreate; the two must
    // stay equal for the cancel to reach it.
    EXPECT_EQ(host.callsNamed("pushKill")[0].args, std::vector<std::string>{"1"});
}
}  // namespace

namespace {
TEST_F(ControllerTest, RunningSceneGivesItsOwnLayer) {
    // No scene runs yet, and callers get null rather than a crash.
    EXPECT_EQ(GameUtility::getRunningScene(), nullptr);
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);
    driver->runScene(scene);
    EXPECT_EQ(GameUtility::getRunningScene(), layer);
}
}  // namespace
