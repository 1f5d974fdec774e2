#include "PanelFixture.h"

#include <filesystem>
#include <fstream>

#include "AchievementManager.h"
#include "BossLayer.h"
#include "DataKeeper.h"
#include "EquipmentLayer.h"
#include "GameController.h"
#include "GameSettings.h"
#include "GameUtility.h"
#include "HxAlertView.h"
#include "HxHostLauncher.h"
#include "MainScene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"

namespace {

test::Driver::Options gameOptions(engine::LanguageType language) {
    test::Driver::Options options;
    options.resourceRoot = GRAZ_RESOURCE_DIR;
    options.language = language;
    return options;
}

}  // namespace

PanelTest::PanelTest(engine::LanguageType language) : driver(gameOptions(language)) {
    GameSettings settings;
    settings.valueKey = "0123456789abcdef0123456789ABCDEF";
    settings.webPageUrl = kWebPage;
    settings.androidReviewUrl = kAndroidReview;
    settings.iosReviewUrl = "http://127.0.0.1:1/review/ios";
    GameSettings::install(settings);
    HxHostLauncher::install(&host);
    overrideDir_ = (driver.writableDir() / "overrides").string();
    std::filesystem::create_directories(overrideDir_);
    engine::FileUtils::getInstance().setSearchPaths(
        {overrideDir_, "HD", "HD/Data", "HD/Effect", "HD/Font", "HD/Image", "HD/Sound"});
    engine::Director::getInstance().setContentScaleFactor(2.f);
    EXPECT_TRUE(GameController::sharedInstance()->initData());
    keeper = DataKeeper::getInstance();
    keeper->fetch();
    AchievementManager::getInstance()->fetch();
    keeper->setTutorial(5);
    // Back from a short break, so entering the field pays nothing for the past.
    keeper->setAppBGTime(static_cast<long>(driver.now()));
    host.recordCrypto = false;
}

PanelTest::~PanelTest() {
    engine::Director::getInstance().setContentScaleFactor(1.f);
    HxHostLauncher::uninstall();
}

void PanelTest::overrideResource(const std::string& name, const std::string& contents) {
    std::ofstream(overrideDir_ + "/" + name, std::ios::binary) << contents;
}

MainScene* PanelTest::startMainScene() {
    driver.runScene(MainScene::scene());
    driver.stepFrames(2);
    return dynamic_cast<MainScene*>(runningLayer());
}

engine::Node* PanelTest::runningLayer() const {
    return GameUtility::getRunningScene();
}

EquipmentLayer* PanelTest::equipmentLayer() {
    engine::Node* main = runningLayer();
    return main ? dynamic_cast<EquipmentLayer*>(main->getChildByTag(MainScene::kTagEquipmentLayer))
                : nullptr;
}

BossLayer* PanelTest::bossLayer() {
    engine::Node* main = runningLayer();
    return main ? dynamic_cast<BossLayer*>(main->getChildByTag(MainScene::kTagBossLayer)) : nullptr;
}

void PanelTest::pressMainButton(int tag) {
    engine::Node* main = runningLayer();
    engine::Node* menu = main ? main->getChildByTag(MainScene::kTagMainMenu) : nullptr;
    ASSERT_NE(menu, nullptr);
    tapNode(menu->getChildByTag(tag));
}

void PanelTest::tapNode(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Size s = node->getContentSize();
    driver.tap(node->convertToWorldSpace({s.width * 0.5f, s.height * 0.5f}));
    driver.stepFrames(1);
}

HxAlertView* PanelTest::alertOn(engine::Node* layer) {
    if (!layer) return nullptr;
    for (engine::Node* child : layer->getChildren())
        if (auto* view = dynamic_cast<HxAlertView*>(child); view && view->isVisible()) return view;
    return nullptr;
}

std::string PanelTest::alertText(engine::Node* layer) {
    HxAlertView* view = alertOn(layer);
    engine::Node* panel = view ? view->getChildByTag(HxAlertView::kPanelTag) : nullptr;
    if (!panel) return "";
    for (engine::Node* child : panel->getChildren())
        if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) return label->getString();
    return "";
}

void PanelTest::pressAlert(engine::Node* layer, bool ok) {
    HxAlertView* view = alertOn(layer);
    ASSERT_NE(view, nullptr) << "no alert shown";
    driver.step(0.5);  // the panel's pop-in
    engine::Node* menu =
        view->getChildByTag(HxAlertView::kPanelTag)->getChildByTag(HxAlertView::kMenuTag);
    const auto& buttons = menu->getChildren();
    ASSERT_FALSE(buttons.empty());
    // OK is added last; CANCEL, when there is one, first.
    tapNode(ok ? buttons.back() : buttons.front());
    driver.stepFrames(2);
}

std::size_t PanelTest::played(const std::string& file) {
    return driver.audio().count("playEffect " + file);
}

bool PanelTest::tracked(const std::string& category, const std::string& label) const {
    for (const host::HostCall& call : host.callsNamed("trackLog"))
        if (call.args == std::vector<std::string>{category, label}) return true;
    return false;
}

void PanelTest::expectNothingMissing() const {
    for (const std::string& line : driver.logLines()) {
        for (const char* sign : {"not found", "no glyph", "enum invalid"})
            if (line.find(sign) != std::string::npos) ADD_FAILURE() << line;
    }
}

void PanelTest::saveScreen(const std::string& name) {
    std::filesystem::create_directories(GRAZ_SCREEN_DIR);
    EXPECT_TRUE(driver.saveScreenshot(std::string(GRAZ_SCREEN_DIR) + "/" + name + ".png"));
}
