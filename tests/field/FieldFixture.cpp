#include "FieldFixture.h"

#include "AchievementManager.h"
#include "DataKeeper.h"
#include "GameController.h"
#include "GameUtility.h"
#include "MainScene.h"
#include "Monster.h"
#include "engine/backends/headless/RecordingAudio.h"
#include "engine/ui/MenuItem.h"

FieldTest::FieldTest(engine::LanguageType language) : GameSession(language) {
    useSessionSettings();
}

// The driver goes first: its runner still holds the application.
FieldTest::~FieldTest() {
    driver.reset();
}

void FieldTest::importGameData() {
    if (imported_) return;
    imported_ = true;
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
    if (edit) edit(keeper);
    ASSERT_TRUE(keeper.save());
}

void FieldTest::start() {
    importGameData();
    driver->launch(app);
    for (int frame = 0; frame < 120 && !field(); ++frame) driver->stepFrames(1);
    ASSERT_NE(field(), nullptr) << "the main field is not up after the splash";
    driver->step(0.1);
    host.clearCalls();
}

MainScene* FieldTest::field() const {
    return dynamic_cast<MainScene*>(GameUtility::getRunningScene());
}

std::vector<Monster*> FieldTest::monsters() const {
    std::vector<Monster*> found;
    engine::Node* batch = child(field(), MainScene::kTagMonsterBatch);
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
    return item(child(field(), MainScene::kTagMainMenu), tag);
}

namespace {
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

bool FieldTest::musicIs(const std::string& file) {
    return driver->audio().currentMusic() == file && driver->audio().isBackgroundMusicPlaying();
}
