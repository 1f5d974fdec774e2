/*
 * Builds one pressable row for an achievement and rebuilds it after a claim. The init step sets up
 * the picture and an empty container, then installInfo looks up the master and record by id and
 * fills the container with the help of addProgress and addReward. rewardGet pays the jewel, raises
 * the goal count in the record, empties the container and runs installInfo again, so the row
 * follows the record. The container has to exist before installInfo runs, because without it
 * nothing is drawn.
 */
#include "AchievementBtn.h"

#include "AchievementManager.h"
#include "DataKeeper.h"
#include "GameConstants.h"
#include "GameUtility.h"
#include "MenuScreenParts.h"
#include "ScaleLabelBMFont.h"
#include "StarMeter.h"
#include "StatusMeter.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"

using namespace menu_screen;

namespace {
constexpr const char* kRowPicture = "Box_AchievementBtn.png";
constexpr engine::Color3B kClearTint{241, 199, 80};

// The goal the row works towards after `goaled` claims; 0 for a count
// outside 0-3.
long long currentGoal(const AchievementMaster& master, long long goaled) {
    switch (goaled) {
        case 0:
            return master.getFirstGoal();
        case 1:
            return master.getSecondGoal();
        case 2:
        // Two claims leave the third goal open. After three claims none is left, but the row goes
        // on showing its progress against the third goal.
        case 3:
            return master.getThirdGoal();
        default:
            return 0;
    }
}
}  // namespace

AchievementBtn* AchievementBtn::create(engine::MenuCallback press, int id) {
    return engine::createAutoreleased<AchievementBtn>(std::move(press), id);
}

bool AchievementBtn::initWithTarget(engine::MenuCallback press, int id) {
    // The three states share one picture, so the pressed and the pressable look come only from the
    // opacity and tint set below.
    if (!MenuItemImage::init(kRowPicture, kRowPicture, kRowPicture, std::move(press))) return false;
    getSelectedImage()->setOpacity(kPressedOpacity);
    getNormalImage()->setColor(kClearTint);
    id_ = id;
    addChild(engine::Node::create(), 1, kTagContainer);
    installInfo();
    return true;
}

void AchievementBtn::installInfo() {
    // Start locked, so a row that returns early below or has not reached its goal cannot be
    // pressed, even if it was claimable before a rebuild.
    isClear_ = false;
    setEnabled(false);
    engine::Node* container = getChildByTag(kTagContainer);
    AchievementManager* achievements = AchievementManager::getInstance();
    AchievementMaster* master = achievements->getAchievementMaster(id_);
    AchievementRecord* record = achievements->getAchievementRecord(id_);
    if (!container || !master || !record) {
        engine::log("achievement %d has no master or record row", id_);
        return;
    }
    const long long progress = record->getRecord();
    goaledNum_ = record->getGoal();
    const long long goal = currentGoal(*master, goaledNum_);
    // With goals 10, 50 and 100 and one claim made, the goal is 50: progress 50 unlocks the row,
    // 49 does not. The count check is needed because after three claims the goal is still the
    // third one, which the progress may well meet.
    if (goaledNum_ != kGoalCount && progress >= goal) {
        isClear_ = true;
        setEnabled(true);
    }
    const engine::Size size = getContentSize();
    // Stays 0 when the box picture is missing; the description then starts at the row's left edge.
    float boxWidth = 0.f;
    if (auto* box = engine::Sprite::create(format("TreasureBox_%lld.png", goaledNum_))) {
        boxWidth = box->getContentSize().width;
        box->setPosition(boxWidth * 0.55f, size.height * 0.5f);
        container->addChild(box, 1, kTagTreasureBox);
    }
    const bool japanese = GameUtility::getCurrentLanguageStr() == "ja";
    const std::string text = japanese ? master->getJaDiscription() : master->getDiscription();
    if (auto* label = ScaleLabelBMFont::create(text, kMainFont, size.width * 0.77f, 0.9f)) {
        label->setAnchorPoint({0.f, 0.5f});
        label->setPosition(boxWidth * 1.2f, size.height * 0.75f);
        container->addChild(label, 1, kTagDescription);
    }
    addProgress(container, goal, progress);
    if (StarMeter* stars = StarMeter::create(static_cast<int>(goaledNum_))) {
        stars->setPosition(size.width * 0.66f, size.height * 0.3f);
        container->addChild(stars, 1, kTagStars);
    }
}

void AchievementBtn::addProgress(engine::Node* container, long long goal, long long progress) {
    const engine::Size size = getContentSize();
    StatusMeter* bar = StatusMeter::create(kMeterVerAchievement, goal, progress);
    // The bar's width also limits the progress text and the reward label, so both get a limit of 0
    // when there is no bar.
    float barWidth = 0.f;
    if (bar) {
        barWidth = bar->getContentSize().width;
        bar->setPosition(size.width * 0.35f, size.height * 0.34f);
        container->addChild(bar, 1, kTagProgressBar);
    }
    auto* text =
        ScaleLabelBMFont::create(format("%lld/%lld", progress, goal), kMainFont, barWidth, 0.7f);
    if (text) {
        text->setPosition(size.width * 0.35f, size.height * 0.28f);
        container->addChild(text, 1, kTagProgressText);
    }
    if (goaledNum_ != kGoalCount) addReward(container, barWidth);
}

void AchievementBtn::addReward(engine::Node* container, float limitWidth) {
    const engine::Size size = getContentSize();
    if (auto* jewel = engine::Sprite::create("Icon_Jewel.png")) {
        jewel->setScale(0.6f);
        jewel->setPosition(size.width * 0.87f, size.height * 0.3f);
        container->addChild(jewel, 1, kTagJewelIcon);
    }
    if (auto* reward = ScaleLabelBMFont::create("x1", kMainFont, limitWidth, 1.f)) {
        reward->setPosition(size.width * 0.95f, size.height * 0.3f);
        container->addChild(reward, 1, kTagReward);
    }
}

void AchievementBtn::rewardGet() {
    DataKeeper* keeper = DataKeeper::getInstance();
    keeper->setJewel(keeper->getJewel() + 1);
    AchievementRecord* record = AchievementManager::getInstance()->getAchievementRecord(id_);
    if (record) {
        // Raised before the rebuild, because installInfo takes the count from the record. The
        // progress is not reset, so a row already past its next goal is claimable again at once.
        record->setGoal(record->getGoal() + 1);
        AchievementManager::getInstance()->setAchievementRecord(record);
    }
    // installInfo only adds children; without this the old and new contents would lie on top of
    // each other.
    if (engine::Node* container = getChildByTag(kTagContainer)) container->removeAllChildren();
    installInfo();
}
