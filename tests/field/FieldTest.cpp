#include "FieldTest.h"

#include "AchievementManager.h"
#include "DataKeeper.h"
#include "GameController.h"
#include "GameSettings.h"
#include "GameUtility.h"
#include "HxAlertView.h"
#include "HxHostLauncher.h"
#include "MainScene.h"
#include "Monster.h"
#include "engine/backends/headless/RecordingAudio.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/LabelBMFont.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

test::Driver::Options optionsFor(engine::LanguageType language) {
    test::Driver::Options options;
    options.language = language;
    options.resourceRoot = GRAZ_RESOURCE_DIR;
    return options;
}

void installSettings() {
    GameSettings settings;
    settings.valueKey = "0123456789abcdef0123456789ABCDEF";
    settings.apiKey = "0123456789abcdef";
    // Nothing listens there: a server call fails at once, on loopback.
    settings.serverBaseUrl = "http://127.0.0.1:9/";
    settings.sharePageUrl = "https://share.example.com";
    settings.levelBoardId = "level";
    settings.totalExpBoardId = "totalexp";
    GameSettings::install(settings);
}

}  // namespace

FieldTest::FieldTest(engine::LanguageType language)
    : driver(std::make_unique<test::Driver>(optionsFor(language))) {
    installSettings();
    HxHostLauncher::install(&host);
}

FieldTest::~FieldTest() {
    driver.reset();
    HxHostLauncher::uninstall();
}

void FieldTest::importGameData() {
    if (imported_) return;
    imported_ = true;
    engine::FileUtils::getInstance().setSearchPaths(
        {"HD", "HD/Data", "HD/Effect", "HD/Font", "HD/Image", "HD/Sound"});
    ASSERT_TRUE(GameController::sharedInstance()->initData());
    // The player state lives for the process; this test has a new database.
    DataKeeper::getInstance()->fetch();
    AchievementManager::getInstance()->fetch();
}

void FieldTest::savedGame(const std::function<void(DataKeeper&)>& edit) {
    importGameData();
    DataKeeper& keeper = *DataKeeper::getInstance();
    keeper.setTutorial(5);
    keeper.setAppBGTime(static_cast<long>(driver->now()));
    // Runs after the defaults, so a test can override the tutorial step or the time, and before
    // the save that stores the result.
    if (edit) edit(keeper);
    ASSERT_TRUE(keeper.save());
}

void FieldTest::start() {
    importGameData();
    driver->launch(app);
    // Stops at the first frame that has a field and gives up after 120.
    for (int frame = 0; frame < 120 && !field(); ++frame) driver->stepFrames(1);
    ASSERT_NE(field(), nullptr) << "the main field is not up after the splash";
    driver->step(0.1);
    // Forgets the host calls made during launch, so a test sees only its own.
    host.clearCalls();
}

MainScene* FieldTest::field() const {
    // Gives null while some other scene is running, which start uses as its sign to wait.
    return dynamic_cast<MainScene*>(GameUtility::getRunningScene());
}

std::vector<Monster*> FieldTest::monsters() const {
    std::vector<Monster*> found;
    engine::Node* batch = field() ? field()->getChildByTag(MainScene::kTagMonsterBatch) : nullptr;
    if (!batch) return found;
    for (engine::Node* child : batch->getChildren())
        if (auto* monster = dynamic_cast<Monster*>(child)) found.push_back(monster);
    return found;
}

int FieldTest::countKind(int id) const {
    int count = 0;
    for (Monster* monster : monsters())
        if (monster->getId() == id && monster->getTag() != MainScene::kTagBigMonster) ++count;
    return count;
}

engine::MenuItem* FieldTest::mainButton(int tag) const {
    engine::Node* menu = field() ? field()->getChildByTag(MainScene::kTagMainMenu) : nullptr;
    return menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
}

namespace {
// One list for both checks below, which are not opposites: with some buttons enabled, the first is
// false and the second true. Both need the field's menu to be up.
constexpr int kMainButtons[] = {MainScene::kTagEquipmentBtn, MainScene::kTagBossBtn,
                                MainScene::kTagMenuBtn, MainScene::kTagTweetBtn,
                                MainScene::kTagFeverBtn};
}  // namespace

bool FieldTest::allMainButtonsEnabled() const {
    for (int tag : kMainButtons)
        if (!mainButton(tag)->isEnabled()) return false;
    return true;
}

bool FieldTest::anyMainButtonEnabled() const {
    for (int tag : kMainButtons)
        if (mainButton(tag)->isEnabled()) return true;
    return false;
}

engine::Vec2 FieldTest::centreOf(engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
}

void FieldTest::tapNode(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    driver->tap(centreOf(node));
}

HxAlertView* FieldTest::alert() const {
    if (!field()) return nullptr;
    for (engine::Node* child : field()->getChildren())
        if (auto* view = dynamic_cast<HxAlertView*>(child); view && view->isVisible()) return view;
    return nullptr;
}

std::string FieldTest::alertText() const {
    HxAlertView* view = alert();
    engine::Node* panel = view ? view->getChildByTag(HxAlertView::kPanelTag) : nullptr;
    if (!panel) return "";
    for (engine::Node* child : panel->getChildren())
        if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) return label->getString();
    return "";
}

void FieldTest::answerAlert(bool ok) {
    HxAlertView* view = alert();
    ASSERT_NE(view, nullptr) << "no alert to answer";
    driver->step(0.5);  // the panel's pop-in
    engine::Node* menu =
        view->getChildByTag(HxAlertView::kPanelTag)->getChildByTag(HxAlertView::kMenuTag);
    // Two buttons: CANCEL first, OK last; one button: OK.
    const auto& items = menu->getChildren();
    ASSERT_FALSE(items.empty());
    engine::Node* button = ok ? items.back() : items.front();
    if (!ok) {
        ASSERT_EQ(items.size(), 2u) << "a one-button alert has no CANCEL";
    }
    tapNode(button);
    driver->stepFrames(2);
}

std::vector<std::string> FieldTest::tracked(const std::string& category) const {
    std::vector<std::string> labels;
    for (const host::HostCall& call : host.callsNamed("trackLog"))
        if (call.args.at(0) == category) labels.push_back(call.args.at(1));
    return labels;
}

bool FieldTest::musicIs(const std::string& file) {
    // The right track must be both selected and actually playing.
    return driver->audio().currentMusic() == file && driver->audio().isBackgroundMusicPlaying();
}
