#include "SplashScene.h"

#include "GameApplication.h"
#include "GameConstants.h"
#include "GameController.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "framework/HxAlertView.h"
#include "records/ServerAccountRecord.h"

namespace {

// A scene that only shows `text`: the game does not start.
engine::Scene* messageScene(const std::string& text) {
    engine::Scene* scene = engine::Scene::create();
    engine::log("%s", text.c_str());
    engine::Size win = engine::Director::getInstance().getWinSize();
    if (auto* label = engine::LabelBMFont::create(text, kMainFont, win.width * 0.9f,
                                                  engine::TextAlignment::Center)) {
        label->setPosition(win.width * 0.5f, win.height * 0.5f);
        scene->addChild(label);
    }
    return scene;
}

}  // namespace

engine::Scene* SplashScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (SplashScene* layer = SplashScene::create()) scene->addChild(layer);
    return scene;
}

engine::Scene* SplashScene::loadDataAndGetMainScene() {
    GameController* controller = GameController::sharedInstance();
    if (!controller->initData()) {
        const std::string& failure = controller->startFailure();
        return messageScene(failure.empty() ? LocalizedString("DATA_UNREADABLE_ALERT", "")
                                            : failure);
    }
    ServerAccountRecord::keepWithRecords();
    GameApplication::setDataReady(true);
    engine::Scene* scene = MainScene::scene();
    std::string notice = controller->takeStartNotice();
    auto* field = scene->getChildren().empty()
                      ? nullptr
                      : dynamic_cast<engine::Layer*>(scene->getChildren().front());
    if (!notice.empty()) {
        engine::log("%s", notice.c_str());
        HxAlertView::showAlert(nullptr, nullptr, field, notice.c_str(), kHxAlertOkOnly);
    }
    return scene;
}

bool SplashScene::init() {
    if (!Layer::init()) return false;
    bool japanese = engine::Device::getCurrentLanguage() == engine::LanguageType::Japanese;
    if (auto* splash = engine::Sprite::create(japanese ? "Splash_ja.png" : "Splash_en.png")) {
        engine::Size win = engine::Director::getInstance().getWinSize();
        splash->setPosition(win.width * 0.5f, win.height * 0.5f);
        addChild(splash, 1, kTagSplash);
    }
    return true;
}

void SplashScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // The layer runs the delay itself, and only after the transition ends, so the 0.5 s are not
    // used up while the scene is still coming in.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       engine::CallFunc::create([this] { nextScene(); })));
}

void SplashScene::nextScene() {
    engine::Director::getInstance().replaceScene(loadDataAndGetMainScene());
}
