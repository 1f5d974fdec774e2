/*
 * Prepares the shared director and game managers for a menu test and puts the settings menu on
 * screen. SetUp fixes the screen scale and size first, then loads the game data. showSettings
 * keeps the layer it shows in a field that gridItem searches, so it has to run before gridItem.
 */
#include "MenusFixture.h"

#include "AchievementManager.h"
#include "DataKeeper.h"
#include "GameController.h"
#include "MainScene.h"
#include "SettingLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"

void MenusTest::SetUp() {
    // As the game's launch sets them: the pictures are made at twice the points.
    engine::Director& director = engine::Director::getInstance();
    director.setContentScaleFactor(2.0f);
    director.setDesignResolutionSize(320, 568, engine::ResolutionPolicy::ExactFit);
    ASSERT_TRUE(GameController::sharedInstance()->initData());
    DataKeeper::getInstance()->fetch();
    AchievementManager::getInstance()->fetch();
}

SettingLayer* MenusTest::showSettings() {
    engine::Scene* scene = engine::Scene::create();
    settings = SettingLayer::create();
    scene->addChild(settings, 6, MainScene::kTagSettingLayer);
    driver->runScene(scene);
    driver->stepFrames(1);
    return settings;
}

engine::MenuItem* MenusTest::gridItem(int tag) const {
    return item(child(settings, SettingLayer::kTagGridMenu), tag);
}
