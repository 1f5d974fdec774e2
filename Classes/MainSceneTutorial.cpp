// The first-start guide: the picture prologue, the alerts and arrows that
// lead to the first purchase and the first tap, and the starting reward.
#include <cstdio>

#include "DataKeeper.h"
#include "GameCalculator.h"
#include "GameConstants.h"
#include "LocalizedString.h"
#include "MainMenuBtn.h"
#include "MainScene.h"
#include "engine/actions/Action.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Device.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "framework/HxAlertView.h"
#include "framework/HxPushLauncher.h"
#include "framework/HxTrackerLauncher.h"

namespace {

// Number of the last picture file; pretutorial and pushPretutorial both compare against it.
constexpr int kLastProloguePicture = 4;

void playAlertSound() {
    engine::AudioEngine::getInstance().playEffect(kAlertSound);
}

}  // namespace

// Shows the picture for the current index as a button, then waits for the tap that calls
// pushPretutorial. English skips the pictures and goes straight to the first alert.
void MainScene::pretutorial() {
    if (engine::Device::getCurrentLanguage() == engine::LanguageType::English) {
        tutorialFirst();
        return;
    }
    // Takes away the previous picture before the next one is added under the same tag.
    removeChildByTag(kTagTutorial);
    if (pretutorialIdx_ > kLastProloguePicture) return;
    // Room for the longest int: 15 characters of prefix, 11 of number, 4 of extension and the
    // terminator make 31.
    char file[32];
    std::snprintf(file, sizeof file, "PreTutorialImg_%d.png", pretutorialIdx_);
    engine::Sprite* normal = engine::Sprite::create(file);
    engine::Sprite* selected = engine::Sprite::create(file);
    // Without its picture the prologue would block the field: skip it.
    if (!normal || !selected) {
        tutorialFirst();
        return;
    }
    auto* item = engine::MenuItemSprite::create(normal, selected, nullptr,
                                                [this](engine::MenuItem*) { pushPretutorial(); });
    engine::Menu* menu = engine::Menu::create({item});
    menu->setPosition(centre());
    addChild(menu, 7, kTagTutorial);
}

// Steps the prologue. With index 3 a tap raises it to 4 and shows picture 4; the next tap finds 4
// >= 4, logs the finished prologue and starts the guide.
void MainScene::pushPretutorial() {
    engine::AudioEngine::getInstance().playEffect(kButtonSound);
    if (pretutorialIdx_ >= kLastProloguePicture) {
        HxTrackerLauncher::trackLog("Event", "Prologue");
        removeChildByTag(kTagTutorial);
        tutorialFirst();
        return;
    }
    ++pretutorialIdx_;
    pretutorial();
}

void MainScene::tutorialFirst() {
    engine::AudioEngine::getInstance().playBackgroundMusic("BGM_0.mp3", true);
    tutorialFirstAlert();
}

void MainScene::tutorialFirstAlert() {
    playAlertSound();
    showAlert(LocalizedString("TUTORIAL_ALERT_FIRST"), &MainScene::tutorialFirstAlertAfter,
              kHxAlertOkOnly);
}

// Dims the field and leaves one lit button with an arrow on it. The overlay shares its tag with
// the prologue picture, so one removeChildByTag(kTagTutorial) clears whichever is up.
void MainScene::tutorialFirstAlertAfter() {
    const engine::Size w = win();
    auto* overlay = engine::LayerColor::create({0, 0, 0, 100}, w.width, w.height);
    overlay->setPosition(0, 0);
    addChild(overlay, 7, kTagTutorial);

    // The equipment button again, over the real one, as the only thing lit.
    const float y0 =
        engine::Device::getCurrentLanguage() == engine::LanguageType::Japanese ? 50.f : 0.f;
    MainMenuBtn* button = MainMenuBtn::create("Icon_MainMenu_Equipment.png", "MONSTER",
                                              [this](engine::MenuItem* item) { pressBtn(item); });
    // Without the button picture a third of the window stands in for its width, so the arrow still
    // gets a sensible place.
    const float width = button ? button->getContentSize().width : w.width / 3.f;
    if (button) {
        engine::Menu* menu = engine::Menu::create();
        menu->setPosition(0, 0);
        // With the anchor at the lower left corner, width * 2 puts the button in the third place
        // from the left. For a width of 107 it starts at 214.
        button->setAnchorPoint({0, 0});
        button->setPosition(width * 2, y0);
        menu->addChild(button, 3, kTagEquipmentBtn);
        overlay->addChild(menu, 5, kTagMainMenu);
    }
    // Half a button further right, so 267.5 for a width of 107. The arrow belongs to the scene,
    // not the overlay, and needs its own removeArrow.
    addArrow({width * 2 + width * 0.5f, y0 + 40}, kArrowUp);

    DataKeeper* keeper = DataKeeper::getInstance();
    keeper->setTutorial(1);
    // Sets the amount instead of adding to it, so repeating this step leaves 10, not 20.
    keeper->setExp("10");
    updateExp();
}

void MainScene::tutorialSecond() {
    tutorialSecondAlert();
}

void MainScene::tutorialSecondAlert() {
    playAlertSound();
    showAlert(LocalizedString("TUTORIAL_ALERT_SECOND"), &MainScene::tutorialSecondAlertAfter,
              kHxAlertOkOnly);
}

// Touch has to be on before the guide can ask for the first tap; the step is stored before the
// monster is called in.
void MainScene::tutorialSecondAlertAfter() {
    setTouchEnabled(true);
    DataKeeper::getInstance()->setTutorial(2);
    adventMonster("");
}

void MainScene::tutorialThird() {
    // Stored before the alert is confirmed. If the game stops in between, the saved 3 is what
    // feverCheck later recognises.
    DataKeeper::getInstance()->setTutorial(3);
    tutorialFourthAlert();
}

void MainScene::tutorialFourthAlert() {
    playAlertSound();
    showAlert(LocalizedString("TUTORIAL_ALERT_FOURTH"), &MainScene::tutorialFourthAlertAfter,
              kHxAlertOkOnly);
}

// Ends the guide and pays the starting reward: 5 jewels and 1000 exp on top of what is there.
// Storing 5 first means feverCheck no longer takes its tutorial branch, which would end the guide
// without this reward.
void MainScene::tutorialFourthAlertAfter() {
    DataKeeper* keeper = DataKeeper::getInstance();
    keeper->setTutorial(5);
    keeper->setJewel(keeper->getJewel() + 5);
    keeper->setExp(GameCalculator::stringSum(keeper->getExp(), "1000"));
    updateJewel();
    updateExp();
    // Buttons and touch are released before startAdvent, so the field can be played as soon as
    // monsters come.
    setBtnEnabled(true);
    setTouchEnabled(true);
    startAdvent();
    HxPushLauncher::registerUserNotification();
    HxTrackerLauncher::trackLog("SignUp", "SignUp");
}

void MainScene::addArrow(engine::Vec2 point, int direction) {
    engine::Sprite* arrow = engine::Sprite::create("Icon_Arrow.png");
    if (!arrow) return;
    arrow->setPosition(point);
    arrow->setScale(1.f);
    const bool vertical = direction == kArrowDown || direction == kArrowUp;
    // Degrees indexed by the direction itself, so the constants from kArrowDown to kArrowRight
    // must keep matching this order. The range test below keeps other values from reading outside
    // the table; they leave the arrow unturned.
    static constexpr float kTurn[] = {180.f, 0.f, 90.f, 270.f};
    if (direction >= kArrowDown && direction <= kArrowRight) arrow->setRotation(kTurn[direction]);
    // The arrow swings 10 points along its own axis and back by the exact opposite, half a second
    // each way, so endless repeats do not make it drift.
    const engine::Vec2 bob = vertical ? engine::Vec2(0, 10) : engine::Vec2(-10, 0);
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(0.5f, bob), engine::MoveBy::create(0.5f, {-bob.x, -bob.y}))));
    addChild(arrow, 8, kTagArrow);
}

void MainScene::removeArrow() {
    removeChildByTag(kTagArrow);
}
