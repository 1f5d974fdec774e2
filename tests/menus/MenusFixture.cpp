#include "MenusFixture.h"

#include <filesystem>

#include "AchievementManager.h"
#include "DataKeeper.h"
#include "GameController.h"
#include "HxAlertView.h"
#include "SettingLayer.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"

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
    scene->addChild(settings, 6, 4);
    driver->runScene(scene);
    driver->stepFrames(1);
    return settings;
}

engine::MenuItem* MenusTest::gridItem(int tag) const {
    return dynamic_cast<engine::MenuItem*>(child(child(settings, SettingLayer::kTagGridMenu), tag));
}

engine::Node* MenusTest::child(engine::Node* parent, int tag) {
    return parent ? parent->getChildByTag(tag) : nullptr;
}

engine::Node* MenusTest::firstChild(engine::Node* parent) {
    return parent && !parent->getChildren().empty() ? parent->getChildren().front() : nullptr;
}

std::string MenusTest::labelText(engine::Node* parent, int tag) {
    auto* label = dynamic_cast<engine::LabelBMFont*>(child(parent, tag));
    return label ? label->getString() : "";
}

std::vector<std::string> MenusTest::labelTexts(engine::Node* parent) {
    std::vector<std::string> texts;
    if (!parent) return texts;
    for (engine::Node* node : parent->getChildren())
        if (auto* label = dynamic_cast<engine::LabelBMFont*>(node))
            texts.push_back(label->getString());
    return texts;
}

void MenusTest::tapNode(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Size size = node->getContentSize();
    driver->tap(node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f}));
    driver->stepFrames(1);
}

engine::Node* MenusTest::alertOver(engine::Layer* layer) const {
    for (engine::Node* node : layer->getChildren())
        if (dynamic_cast<HxAlertView*>(node) && node->isVisible()) return node;
    return nullptr;
}

std::string MenusTest::alertText(engine::Layer* layer) const {
    engine::Node* panel = child(alertOver(layer), HxAlertView::kPanelTag);
    std::vector<std::string> texts = labelTexts(panel);
    return texts.empty() ? "" : texts.front();
}

void MenusTest::answerAlert(engine::Layer* layer, bool ok) {
    engine::Node* menu =
        child(child(alertOver(layer), HxAlertView::kPanelTag), HxAlertView::kMenuTag);
    ASSERT_NE(menu, nullptr) << "no alert is up";
    const auto& buttons = menu->getChildren();
    ASSERT_FALSE(buttons.empty());
    // OK is the last button; CANCEL, when there is one, the first.
    tapNode(ok ? buttons.back() : buttons.front());
    driver->stepFrames(2);
}

std::vector<std::string> MenusTest::tracked(const std::string& category) const {
    std::vector<std::string> labels;
    for (const host::HostCall& call : host.callsNamed("trackLog"))
        if (call.args.size() == 2 && call.args[0] == category) labels.push_back(call.args[1]);
    return labels;
}

void MenusTest::saveScreen(const std::string& name) {
    std::filesystem::create_directories(MENUS_SCREEN_DIR);
    EXPECT_TRUE(driver->saveScreenshot(std::string(MENUS_SCREEN_DIR) + "/" + name + ".png"));
}
