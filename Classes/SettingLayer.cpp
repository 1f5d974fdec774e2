/*
 * Builds the settings menu as a layer and leads from it to the other menu screens. After init has
 * laid down panel, title, grid and hero, the grid is disposable: installBtn drops it and builds it
 * anew from the stored values. A press runs through pressBtn and addLayer, which attaches the new
 * screen under kTagScreen and locks the grid. That child doubles as the record of an open screen,
 * and installBtn checks it to keep a rebuilt grid locked. Closing hands input back to the main
 * scene before the layer removes itself.
 */
#include "SettingLayer.h"

#include "AchievementLayer.h"
#include "AchievementManager.h"
#include "AppToAppLayer.h"
#include "DataKeeper.h"
#include "GameConstants.h"
#include "GameUtility.h"
#include "LocalizedString.h"
#include "MagicLayer.h"
#include "MainScene.h"
#include "MenuBtn.h"
#include "MenuScreenParts.h"
#include "MonsterLayer.h"
#include "Player.h"
#include "PurchaseLayer.h"
#include "SettingOtherLayer.h"
#include "SettingScoreLayer.h"
#include "engine/base/Log.h"
#include "engine/platform/Audio.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemToggle.h"
#include "framework/HxAPIManager.h"
#include "framework/HxTrackerLauncher.h"
#include "records/ServerTables.h"

using namespace menu_screen;

namespace {

constexpr float kPanelBottom = 50.f;
constexpr float kGridLeft = 4.f;
constexpr float kHeroFromTop = 0.38f;

// A new screen button needs an entry here, a Look in addGridButtons and a case in both pressBtn
// and createScreen; without the entry here it lands at (0, 0).
struct GridButton {
    int tag;
    int column;
    float fromTop;  // of the window height, to the button's bottom edge
};

// The outer columns sit lower than the inner ones in the top row and higher
// in the bottom row.
constexpr GridButton kLayout[] = {
    {SettingLayer::kTagOtherBtn, 0, 0.23f},       {SettingLayer::kTagScoreBtn, 1, 0.17f},
    {SettingLayer::kTagSoundSwitch, 2, 0.17f},    {SettingLayer::kTagAchievementBtn, 3, 0.23f},
    {SettingLayer::kTagJewelBtn, 0, 0.52f},       {SettingLayer::kTagMagicBtn, 1, 0.58f},
    {SettingLayer::kTagPictureBookBtn, 2, 0.58f}, {SettingLayer::kTagTreasureBtn, 3, 0.52f},
};

// Gives the button's lower left corner. With a cell picture 80 wide and a window 500 high, the
// magic button (column 1, 0.58) gets x = 80 + 4 = 84 and y = 500 - 290 = 210.
engine::Vec2 gridPosition(int tag) {
    const float b = pictureSize(kCellPicture).width;
    const engine::Size window = win();
    for (const GridButton& button : kLayout)
        if (button.tag == tag)
            return {button.column * b + kGridLeft, window.height - window.height * button.fromTop};
    return {};
}

void placeInGrid(engine::Node* grid, engine::MenuItem* item, int tag) {
    // A button that could not be made leaves its cell empty; the others keep their places.
    if (!item) return;
    item->setAnchorPoint({0, 0});
    item->setPosition(gridPosition(tag));
    grid->addChild(item, 2, tag);
}

MainScene* mainScene() {
    return dynamic_cast<MainScene*>(GameUtility::getRunningScene());
}

}  // namespace

bool SettingLayer::init() {
    if (!Layer::init()) return false;
    const float panelHeight = pictureSize("Background_Menu.png").height;
    setContentSize({win().width, panelHeight});
    addPanel(this, "Background_Menu.png", kPanelBottom + panelHeight * 0.5f, 1, kTagPanel);
    addTitle(this, "MENU_MENU", 2, kTagTitle);
    installBtn();
    installCharacter();
    return true;
}

void SettingLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    HxAPIManager::sharedInstance()->getAppToApp();
    HxAPIManager::sharedInstance()->getInvitation();
    HxTrackerLauncher::trackLog("ContentView", "View_SettingLayer");
}

// Can be called repeatedly: the old grid goes first, so that lookups by kTagGridMenu find the new
// one.
void SettingLayer::installBtn() {
    removeChildByTag(kTagGridMenu);
    engine::Menu* grid = engine::Menu::create();
    grid->setPosition(0, 0);
    addGridButtons(grid);
    addSoundSwitch(grid);
    // Needs the buttons in place, since addBadges finds them by tag.
    addBadges(grid);
    if (auto* close = createCloseItem([this](engine::MenuItem* i) { pressBackBtn(i); }))
        grid->addChild(close, 2, kTagCloseBtn);
    addChild(grid, 2, kTagGridMenu);
    // The lock was on the menu just replaced, so it has to be set again. This must follow
    // addChild, because setControll finds the menu by its tag.
    if (getChildByTag(kTagScreen)) setControll(false);
}

void SettingLayer::addGridButtons(engine::Node* grid) {
    DataKeeper* keeper = DataKeeper::getInstance();
    struct Look {
        int tag;
        std::string icon;
        std::string caption;
        float scale;
    };
    // Built on each call, so a rebuild shows the current values: 12 jewels give "12" plus the
    // suffix for that count, and magic 3 loads EffectBtnImage_3.png.
    const Look looks[] = {
        {kTagOtherBtn, "Icon_Other.png", LocalizedString("MENU_OTHER"), 1.f},
        {kTagScoreBtn, "Icon_Gamecenter.png", LocalizedString("MENU_SCORE"), 1.f},
        {kTagAchievementBtn, "Icon_Achievement.png", LocalizedString("MENU_ACHIEVEMENT"), 1.f},
        {kTagJewelBtn, "Icon_Jewel.png",
         format("%lld%s", keeper->getJewel(),
                LocalizedCountString("MENU_JEWEL_SUFFIX", keeper->getJewel())),
         0.7f},
        {kTagMagicBtn, format("EffectBtnImage_%lld.png", keeper->getMagic()),
         LocalizedString("MENU_MAGIC"), 0.8f},
        {kTagPictureBookBtn, "Icon_Menu_PictuerBook.png", LocalizedString("MENU_PICTURE_BOOK"),
         0.8f},
        {kTagTreasureBtn, "Icon_Treasure.png", LocalizedString("MENU_TREASURE"), 1.f},
    };
    auto press = [this](engine::MenuItem* item) { pressBtn(item); };
    for (const Look& look : looks)
        placeInGrid(grid, MenuBtn::create(press, look.icon, look.caption, look.scale), look.tag);
}

void SettingLayer::addSoundSwitch(engine::Node* grid) {
    MenuBtn* off =
        MenuBtn::create({}, "Icon_Sound_Off.png", LocalizedString("MENU_SOUND_OFF"), 1.f);
    MenuBtn* on = MenuBtn::create({}, "Icon_Sound_On.png", LocalizedString("MENU_SOUND_ON"), 1.f);
    if (!off || !on) return;
    off->setTag(kTagSoundOffBtn);
    on->setTag(kTagSoundOnBtn);
    // The order matters: index 0 is off and index 1 is on, both for the stored value below and in
    // pressSoundBtn.
    auto* sound = engine::MenuItemToggle::create(
        {off, on}, [this](engine::MenuItem* item) { pressSoundBtn(item); });
    sound->setSelectedIndex(DataKeeper::getInstance()->getSound() != 0 ? 1 : 0);
    placeInGrid(grid, sound, kTagSoundSwitch);
}

void SettingLayer::addBadges(engine::Node* grid) {
    if (auto* achievements = dynamic_cast<MenuBtn*>(grid->getChildByTag(kTagAchievementBtn))) {
        // clearCheck runs once per rebuild and its result is the number of addBadge calls: 3 gives
        // three, 0 none.
        for (int i = 0, n = AchievementManager::getInstance()->clearCheck(); i < n; ++i)
            achievements->addBadge();
    }
    auto* treasure = dynamic_cast<MenuBtn*>(grid->getChildByTag(kTagTreasureBtn));
    if (treasure && !PresentManager::create()->getPresents().empty()) treasure->addBadge();
}

// Called from init and not from installBtn, so the hero outlives a rebuild of the grid. It adds
// without removing, so a second call would put two heroes under kTagPlayer.
void SettingLayer::installCharacter() {
    Player* hero = Player::create(0, kPlayerDirection0, true);
    if (!hero) return;
    hero->setPosition(win().width * 0.5f, win().height - win().height * kHeroFromTop);
    addChild(hero, 2, kTagPlayer);
}

void SettingLayer::setControll(bool enabled) {
    setMenuEnabled(this, kTagGridMenu, enabled);
}

engine::Node* SettingLayer::createScreen(int tag) {
    switch (tag) {
        case kTagOtherBtn:
            return SettingOtherLayer::create();
        case kTagScoreBtn:
            return SettingScoreLayer::create();
        case kTagAchievementBtn:
            return AchievementLayer::create();
        case kTagJewelBtn:
            return PurchaseLayer::create();
        case kTagMagicBtn:
            return MagicLayer::create();
        case kTagPictureBookBtn:
            return MonsterLayer::create();
        case kTagTreasureBtn:
            return AppToAppLayer::create();
        default:
            return nullptr;
    }
}

void SettingLayer::addLayer(int tag) {
    // Made before the grid is locked: if this fails, the menu stays usable.
    engine::Node* screen = createScreen(tag);
    if (!screen) {
        engine::log("settings: the screen of button %d could not be made", tag);
        return;
    }
    setControll(false);
    // Has to be a direct child, since setting_list::closeScreen unlocks the grid through the
    // screen's parent.
    addChild(screen, 3, kTagScreen);
}

void SettingLayer::pressBtn(engine::MenuItem* item) {
    playEffect(kButtonSound);
    // The badge goes on the press itself, even if no screen opens; the next installBtn brings it
    // back if there is still something to show.
    if (auto* button = dynamic_cast<MenuBtn*>(item)) button->removeBadge();
    switch (item->getTag()) {
        case kTagTreasureBtn:
        case kTagJewelBtn:
        case kTagScoreBtn:
        case kTagAchievementBtn:
        case kTagOtherBtn:
        case kTagMagicBtn:
        case kTagPictureBookBtn:
            addLayer(item->getTag());
            break;
        default:
            break;
    }
}

void SettingLayer::pressSoundBtn(engine::MenuItem* item) {
    auto* toggle = dynamic_cast<engine::MenuItemToggle*>(item);
    if (!toggle) return;
    const float volume = toggle->getSelectedIndex() != 0 ? 1.f : 0.f;
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.setEffectsVolume(volume);
    audio.setBackgroundMusicVolume(volume);
    // Played after the volumes are set, so the click already follows the new state.
    playEffect(kButtonSound);
    DataKeeper::getInstance()->setSound(volume != 0.f ? 1 : 0);
    HxTrackerLauncher::trackLog("Event", "View_SoundSwitch");
}

void SettingLayer::pressBackBtn(engine::MenuItem*) {
    playEffect(kButtonSound);
    if (MainScene* main = mainScene()) {
        main->setTouchEnabled(true);
        main->setBtnEnabled(true);
        main->updateExp();
        main->updateJewel();
    }
    HxTrackerLauncher::trackLog("ContentView", "View_MainScene");
    // Comes last, because the removal can release this layer and its members with it.
    removeFromParent();
}
