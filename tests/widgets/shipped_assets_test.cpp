// Every widget and field picture builds from the generated asset pack, so a
// picture, frame or font name that the pack does not have shows up here.
#include <gtest/gtest.h>

#include <string>

#include "Badge.h"
#include "BigMonster.h"
#include "DataKeeper.h"
#include "FeverBtn.h"
#include "HeartMeter.h"
#include "MainMenuBtn.h"
#include "Monster.h"
#include "NumLbl.h"
#include "Player.h"
#include "PresentBox.h"
#include "StarMeter.h"
#include "StateBox.h"
#include "StatusMeter.h"
#include "TestDriver.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "framework/GameSettings.h"
#include "framework/HxAlertView.h"
#include "framework/HxHostLauncher.h"
#include "host/recording/RecordingHost.h"

namespace {

// GRAZ_RESOURCE_DIR has to be defined by the build as the root of the asset pack. The search paths
// set later are relative to it.
test::Driver::Options shippedResources() {
    test::Driver::Options options;
    options.resourceRoot = GRAZ_RESOURCE_DIR;
    return options;
}

// Sets up a scene like the widget tests do, but over the real pack, and keeps the log empty until
// the test body starts so that later log lines can be counted as failures.
class ShippedAssetsTest : public ::testing::Test {
  protected:
    ShippedAssetsTest() {
        GameSettings settings;
        settings.valueKey = "0123456789abcdef0123456789ABCDEF";
        GameSettings::install(settings);
        HxHostLauncher::install(&host);
        engine::FileUtils::getInstance().setSearchPaths(
            {"HD", "HD/Data", "HD/Effect", "HD/Font", "HD/Image", "HD/Sound"});
        // At factor 2, two picture pixels make one point. It is set before the sheets are loaded
        // and the widgets built, as both turn pixel sizes into points.
        engine::Director::getInstance().setContentScaleFactor(2.f);
        auto& frames = engine::SpriteFrameCache::getInstance();
        // A sheet that fails to load is reported here by itself, ahead of the many missing frames
        // it would cause.
        EXPECT_TRUE(frames.addSpriteFramesWithFile("Monster.plist"));
        EXPECT_TRUE(frames.addSpriteFramesWithFile("Player.plist"));
        auto* scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        driver.runScene(scene);
        driver.stepFrames(1);
        DataKeeper::getInstance();  // its first fetch logs on its own account
        driver.clearLog();
    }
    ~ShippedAssetsTest() override {
        // The Director is shared by the whole process, so the factor goes back to 1 for tests that
        // count one pixel as one point.
        engine::Director::getInstance().setContentScaleFactor(1.f);
        // Withdraws the pointer to host before the member is destroyed.
        HxHostLauncher::uninstall();
    }
    // Returns void so that ASSERT_NE can be used. A null node ends only this call, not the test,
    // so the widgets after it are still tried.
    template <class T>
    void place(T* node) {
        ASSERT_NE(node, nullptr);
        layer->addChild(node);
    }

    test::Driver driver{shippedResources()};
    host::RecordingHost host;
    engine::Layer* layer = nullptr;
};

TEST_F(ShippedAssetsTest, EveryWidgetBuildsFromThePackWithoutAMissingFile) {
    // One master is enough for all kinds: its id is changed before each monster is created from
    // it.
    engine::RefPtr<MonsterMaster> master(MonsterMaster::create());
    for (int kind = 1; kind <= 30; ++kind) {
        master->setId(kind);
        place(Monster::create(master.get()));
    }
    place(BigMonster::create());
    // Covers the four directions 0 to 3. Starting the fever and then the level-up also brings in
    // the frames those animations use, beyond the one a hero shows at rest.
    for (int direction = 0; direction < 4; ++direction) {
        Player* hero = Player::create(0, static_cast<PlayerDirection>(direction), true);
        place(hero);
        hero->feverStart();
        hero->levelUp();
    }
    PresentBox* box = PresentBox::create();
    place(box);
    // Started so that the box's actions run during the step below as well.
    box->animateStart();
    place(NumLbl::create());
    place(StateBox::create(kStateBoxVerExp));
    for (const char* icon :
         {"Icon_MainMenu_Equipment.png", "Icon_MainMenu_Boss.png", "Icon_MainMenu_Menu.png"}) {
        MainMenuBtn* button = MainMenuBtn::create(icon, "MONSTER", {});
        place(button);
        button->setBadge(2);
    }
    place(Badge::create(1));
    place(FeverBtn::create({}));
    place(HeartMeter::create());
    place(StarMeter::create(3));
    for (kMeterVers ver : {kMeterVerBossHp, kMeterVerHeroHp, kMeterVerAchievement}) {
        place(StatusMeter::create(ver, 10, 5));
    }
    HxAlertView::showAlert(nullptr, nullptr, layer, "OK?", kHxAlertOkCancel);
    // Two seconds let the level-up shows end and their loops resume, so problems that appear only
    // while the actions run reach the log too.
    driver.step(2.0);
    // Any line logged since the constructor cleared the log fails the test. ADD_FAILURE does not
    // stop the loop, so one run lists all the lines at once.
    for (const std::string& line : driver.logLines()) ADD_FAILURE() << line;
}

}  // namespace
