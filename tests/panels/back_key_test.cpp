// The back key closes what is on top as its own close button does, with the
// same save; only on the bare field does it hand over to the exit ad.
#include "BossLayer.h"
#include "DataKeeper.h"
#include "EquipmentLayer.h"
#include "MainScene.h"
#include "PanelFixture.h"
#include "SettingLayer.h"
#include "ShopPanel.h"
#include "framework/HxAlertView.h"

namespace {

class BackKeyTest : public PanelTest {
  protected:
    void SetUp() override {
        main = startMainScene();
        ASSERT_NE(main, nullptr);
    }
    std::size_t exitAds() const { return host.callsNamed("showExitAd").size(); }
    SettingLayer* settings() const {
        return dynamic_cast<SettingLayer*>(main->getChildByTag(MainScene::kTagSettingLayer));
    }
    // Presses back and lets the closing run.
    void back() {
        driver->pressBack();
        driver->step(0.5);
    }

    MainScene* main = nullptr;
};

TEST_F(BackKeyTest, ClosesTheEquipmentPanelAndSavesAsItsCloseButtonDoes) {
    pressMainButton(MainScene::kTagEquipmentBtn);
    ASSERT_TRUE(equipmentLayer()->isVisible());
    keeper->setExp("4321");
    back();
    EXPECT_FALSE(equipmentLayer()->isVisible());
    EXPECT_EQ(exitAds(), 0u);
    EXPECT_TRUE(
        item(main->getChildByTag(MainScene::kTagMainMenu), MainScene::kTagBossBtn)->isEnabled())
        << "the field has its buttons back";
    keeper->setExp("0");
    keeper->fetch();
    EXPECT_EQ(keeper->getExp(), "4321") << "saved as the close button saves";
    back();
    EXPECT_EQ(exitAds(), 1u) << "on the bare field: the exit ad";
}

TEST_F(BackKeyTest, ClosesTheBossPanel) {
    pressMainButton(MainScene::kTagBossBtn);
    ASSERT_TRUE(bossLayer()->isVisible());
    back();
    EXPECT_FALSE(bossLayer()->isVisible());
    EXPECT_EQ(exitAds(), 0u);
}

TEST_F(BackKeyTest, ClosesTheTopScreenFirstThenTheSettingsMenu) {
    pressMainButton(MainScene::kTagMenuBtn);
    ASSERT_NE(settings(), nullptr);
    driver->step(0.5);
    for (int screen : {SettingLayer::kTagOtherBtn, SettingLayer::kTagJewelBtn,
                       SettingLayer::kTagAchievementBtn, SettingLayer::kTagMagicBtn}) {
        SCOPED_TRACE(screen);
        tap(item(child(settings(), SettingLayer::kTagGridMenu), screen));
        driver->step(0.5);
        ASSERT_NE(child(settings(), SettingLayer::kTagScreen), nullptr);
        back();
        EXPECT_EQ(child(settings(), SettingLayer::kTagScreen), nullptr) << "the screen closed";
        EXPECT_NE(settings(), nullptr) << "the menu stays";
    }
    back();
    EXPECT_EQ(settings(), nullptr);
    EXPECT_EQ(exitAds(), 0u);
}

TEST_F(BackKeyTest, AnAlertAnswersWithCancelOrItsOnlyButton) {
    keeper->setJewel(0);
    tap(item(main->getChildByTag(MainScene::kTagMainMenu), MainScene::kTagFeverBtn));
    ASSERT_TRUE(waitForAlert(main));  // one button: not enough jewels
    back();
    EXPECT_EQ(alert(main), nullptr);
    keeper->setJewel(3);
    tap(item(main->getChildByTag(MainScene::kTagMainMenu), MainScene::kTagFeverBtn));
    ASSERT_TRUE(waitForAlert(main));  // OK starts a fever, CANCEL does not
    back();
    EXPECT_EQ(alert(main), nullptr);
    EXPECT_FALSE(main->getIsFever());
    EXPECT_EQ(keeper->getJewel(), 3);
    EXPECT_EQ(exitAds(), 0u);
}

TEST_F(BackKeyTest, DoesNothingWhileThePanelsCloseButtonIsOff) {
    // The tutorial's first step lets only the list be touched.
    keeper->setTutorial(1);
    main = startMainScene();
    pressMainButton(MainScene::kTagEquipmentBtn);
    ASSERT_TRUE(equipmentLayer()->isVisible());
    back();
    EXPECT_TRUE(equipmentLayer()->isVisible());
    EXPECT_EQ(exitAds(), 0u);
}

}  // namespace
