/*
 * Prepares a session with its master data and saved state loaded, and gives panel tests their way
 * into the running main scene. The constructor fetches first and sets the tutorial and background
 * time afterwards, because a fetch reads the saved values back over those in memory.
 * startMainScene has to run before the panel getters and pressMainButton, which find their nodes
 * by tag under whatever layer is running.
 */
#include "PanelFixture.h"

#include "AchievementManager.h"
#include "BossLayer.h"
#include "DataKeeper.h"
#include "EquipmentLayer.h"
#include "GameController.h"
#include "GameUtility.h"
#include "MainScene.h"
#include "engine/scene/Director.h"

PanelTest::PanelTest(engine::LanguageType language) : GameSession(language) {
    useSessionSettings();
    // The Director is shared by the whole program, so the destructor puts the factor back to 1 for
    // later tests.
    engine::Director::getInstance().setContentScaleFactor(2.f);
    EXPECT_TRUE(GameController::sharedInstance()->initData());
    keeper = DataKeeper::getInstance();
    keeper->fetch();
    AchievementManager::getInstance()->fetch();
    keeper->setTutorial(5);
    // Back from a short break, so entering the field pays nothing for the past.
    keeper->setAppBGTime(static_cast<long>(driver->now()));
    host.recordCrypto = false;
}

PanelTest::~PanelTest() {
    engine::Director::getInstance().setContentScaleFactor(1.f);
}

MainScene* PanelTest::startMainScene() {
    driver->runScene(MainScene::scene());
    driver->stepFrames(2);
    // Null when the running layer is of another type, which callers check.
    return dynamic_cast<MainScene*>(runningLayer());
}

engine::Node* PanelTest::runningLayer() const {
    return GameUtility::getRunningScene();
}

EquipmentLayer* PanelTest::equipmentLayer() {
    return dynamic_cast<EquipmentLayer*>(child(runningLayer(), MainScene::kTagEquipmentLayer));
}

BossLayer* PanelTest::bossLayer() {
    return dynamic_cast<BossLayer*>(child(runningLayer(), MainScene::kTagBossLayer));
}

void PanelTest::pressMainButton(int tag) {
    engine::Node* menu = child(runningLayer(), MainScene::kTagMainMenu);
    ASSERT_NE(menu, nullptr);
    tap(menu->getChildByTag(tag));
}

void PanelTest::expectNothingMissing() const {
    for (const std::string& line : driver->logLines()) {
        for (const char* sign : {"not found", "no glyph", "enum invalid"})
            if (line.find(sign) != std::string::npos) ADD_FAILURE() << line;
    }
}
