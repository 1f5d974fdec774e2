// The application object: first scene per platform, and what going to the
// background and back does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DataKeeper.h"
#include "GameApplication.h"
#include "GameController.h"
#include "GameSession.h"
#include "MainScene.h"
#include "SplashScene.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "framework/GameSettings.h"

namespace {

// Drives the whole application through launches, frame steps and trips to the background, then
// judges it by the layer on top of the running scene, the calls the host received and the database
// file. The fixture sets up two score boards and a cleared data-ready flag; each test launches the
// app itself, because some must prepare a save or a platform first. Time passes only through the
// driver's steps, so the splash can be caught before and after it ends.
class AppLifecycleTest : public GameSession {
  protected:
    AppLifecycleTest() {
        // This is a copy: the two board ids take effect only once install() hands it back.
        GameSettings settings = GameSettings::getInstance();
        settings.levelBoardId = "board.level";
        settings.totalExpBoardId = "board.exp";
        GameSettings::install(settings);
        // The flag is static and outlives a test, so it is cleared here and again in the
        // destructor; otherwise a launch could begin with data marked ready by the test before.
        GameApplication::setDataReady(false);
    }
    ~AppLifecycleTest() override { GameApplication::setDataReady(false); }

    engine::Node* top() const {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        auto& children = scene->getTargetScene()->getChildren();
        // An empty scene gives null, which the casts in the tests turn into a failed expectation
        // instead of a crash.
        return children.empty() ? nullptr : children.back();
    }
    bool databaseExists() const { return std::filesystem::exists(databasePath()); }

    GameApplication app;
};

TEST_F(AppLifecycleTest, AndroidShowsTheSplashThenTheFieldAfterHalfASecond) {
    driver->launch(app);
    driver->stepFrames(1);
    ASSERT_NE(dynamic_cast<SplashScene*>(top()), nullptr);
    EXPECT_NE(top()->getChildByTag(SplashScene::kTagSplash), nullptr);
    // One frame plus 0.45 s stays short of the half second; the next 0.1 s crosses it.
    driver->step(0.45);
    EXPECT_NE(dynamic_cast<SplashScene*>(top()), nullptr);
    driver->step(0.1);
    EXPECT_NE(dynamic_cast<MainScene*>(top()), nullptr);
    EXPECT_TRUE(GameApplication::isDataReady());
}

TEST_F(AppLifecycleTest, GoingAwayDuringTheSplashTouchesNoDataAndTheImportStillRuns) {
    driver->launch(app);
    driver->step(0.2);
    driver->enterBackground();
    EXPECT_FALSE(databaseExists());
    EXPECT_TRUE(host.callsNamed("postScore").empty());
    driver->enterForeground();
    // With the 0.2 s before the break this makes 0.7 s, enough for the splash to end whether or
    // not its timer kept its progress.
    driver->step(0.5);
    ASSERT_NE(dynamic_cast<MainScene*>(top()), nullptr);
    // Imported from the CSV files, not defaults written by an early save.
    EXPECT_EQ(DataKeeper::getInstance()->getMonsterMasters().size(), 30u);
    EXPECT_EQ(DataKeeper::getInstance()->getHeart(), 3);
}

TEST_F(AppLifecycleTest, IphoneGoesStraightToTheField) {
    engine::Device::setTargetPlatform(engine::Platform::IPhone);
    driver->launch(app);
    driver->stepFrames(1);
    EXPECT_NE(dynamic_cast<MainScene*>(top()), nullptr);
    // Nothing above returns early, since the checks are EXPECTs, so later tests get Android back
    // even when one fails.
    engine::Device::setTargetPlatform(engine::Platform::Android);
}

TEST_F(AppLifecycleTest, BackgroundOnTheFieldStoresItsEarningsPostsScoresAndSaves) {
    driver->launch(app);
    driver->step(1.0);
    auto* field = dynamic_cast<MainScene*>(top());
    ASSERT_NE(field, nullptr);
    field->adventCheckWithStr("1");  // one monster of the first kind
    DataKeeper::getInstance()->setJewel(9);
    driver->enterBackground();
    EXPECT_FALSE(engine::Director::getInstance().isAnimating());
    EXPECT_EQ(host.callsNamed("postScore").size(), 2u);
    // Reloading replaces the values in memory, so the checks below cannot pass on the 9 that
    // setJewel() left there.
    DataKeeper::getInstance()->fetch();  // what reached the database
    EXPECT_EQ(DataKeeper::getInstance()->getFieldEarn(), "1");
    EXPECT_EQ(DataKeeper::getInstance()->getJewel(), 9);
    EXPECT_EQ(DataKeeper::getInstance()->getAppBGTime(), driver->now());
    driver->enterForeground();
    EXPECT_TRUE(engine::Director::getInstance().isAnimating());
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_F(AppLifecycleTest, ASaveWrittenUnderAnotherKeyIsShownAsUnreadableAndLeftAlone) {
    ASSERT_TRUE(GameController::sharedInstance()->initData());  // a game saved under the old key
    DataKeeper::getInstance()->setJewel(250);
    ASSERT_TRUE(DataKeeper::getInstance()->save());
    // Taken before the key changes, so the last check covers the launch and the trip to the
    // background together.
    const std::string before = fileBytes(databasePath());

    useValueKey("ffffffffffffffffffffffffffffffff");  // the settings changed
    driver->launch(app);
    driver->step(1.0);
    EXPECT_EQ(dynamic_cast<MainScene*>(top()), nullptr);
    EXPECT_TRUE(driver->logged("Your saved game cannot be read"));
    driver->enterBackground();  // going away must not save zeros over it
    driver->enterForeground();
    EXPECT_EQ(fileBytes(databasePath()), before);
}

}  // namespace
