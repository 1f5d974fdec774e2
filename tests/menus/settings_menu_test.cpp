// The settings grid: captions and badges, the sound switch, the screens it
// opens and the cells whose screens do not exist yet, and the way back.
#include "AchievementLayer.h"
#include "AchievementManager.h"
#include "AppToAppLayer.h"
#include "Badge.h"
#include "DataKeeper.h"
#include "EffectSwitchBtn.h"
#include "Geometry.h"
#include "LabelIconBtn.h"
#include "LabelOnBtn.h"
#include "MagicLayer.h"
#include "MainScene.h"
#include "MenuBtn.h"
#include "MenusFixture.h"
#include "MonsterLayer.h"
#include "PurchaseLayer.h"
#include "ScaleLabelBMFont.h"
#include "SettingBtn.h"
#include "SettingLayer.h"
#include "SettingOtherLayer.h"
#include "SettingScoreLayer.h"
#include "engine/platform/Device.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemToggle.h"
#include "records/ServerTables.h"

namespace {

// Checks the settings grid as a whole: captions, badges, layout in two languages, the sound
// switch, the screens behind the buttons and the way back to the field. Tests store their data
// first and then call showSettings(), because the grid takes its captions and badges from that
// data when it is built. An open screen sits over the grid and locks it, and the lock must outlast
// a rebuild. badgeCount() gives 0 for a missing button as well as a missing badge, so a 0 alone
// does not prove that the button exists.
int badgeCount(engine::Node* button) {
    auto* badge =
        dynamic_cast<Badge*>(button ? button->getChildByTag(MenuBtn::kTagBadge) : nullptr);
    return badge ? badge->getCnt() : 0;
}

// Makes `count` achievements ready to claim their first goal.
void readyAchievements(int count) {
    AchievementManager* achievements = AchievementManager::getInstance();
    // Achievement ids start at 1. A record equal to the first goal is enough to count, so a count
    // of 3 gives a badge of 3.
    for (int id = 1; id <= count; ++id) {
        AchievementRecord* record = achievements->getAchievementRecord(id);
        record->setRecord(achievements->getAchievementMaster(id)->getFirstGoal());
    }
}

// TEST_F takes its suite name from the fixture class, so this empty subclass gives these tests a
// suite of their own.
class SettingsMenuTest : public MenusTest {};

TEST_F(SettingsMenuTest, GridShowsCaptionsAndBadges) {
    DataKeeper::getInstance()->setJewel(12);
    readyAchievements(3);
    showSettings();
    saveScreen("settings_menu");

    EXPECT_EQ(labelText(gridItem(SettingLayer::kTagJewelBtn), MenuBtn::kTagCaption), "12 jewels")
        << "count and suffix with no separator";
    EXPECT_EQ(labelText(gridItem(SettingLayer::kTagOtherBtn), MenuBtn::kTagCaption), "Other");
    engine::MenuItem* achievements = gridItem(SettingLayer::kTagAchievementBtn);
    EXPECT_EQ(badgeCount(achievements), 3) << "one badge counting three goals";
    EXPECT_EQ(badgeCount(gridItem(SettingLayer::kTagTreasureBtn)), 0) << "no presents";
    for (int tag : {3, 4, 7, 8, 10, 11, 12, 13, 14})
        EXPECT_NE(gridItem(tag), nullptr) << "grid item " << tag;
    EXPECT_NE(child(settings, SettingLayer::kTagPlayer), nullptr);
    EXPECT_EQ(tracked("ContentView"), std::vector<std::string>{"View_SettingLayer"});

    tap(achievements);
    // Read from the button that was pressed, before any rebuild, so the badge has to leave that
    // very node.
    EXPECT_EQ(badgeCount(achievements), 0) << "pressing takes the badge away";
    ASSERT_NE(screen<AchievementLayer>(), nullptr);
    EXPECT_EQ(driver->audio().count("playEffect System_BtnPush.wav"), 1u);
    auto* grid = static_cast<engine::Menu*>(child(settings, SettingLayer::kTagGridMenu));
    EXPECT_FALSE(grid->isEnabled());

    settings->installBtn();
    // installBtn() builds a new menu, so the earlier pointer must not be used any more and the
    // grid is looked up again.
    grid = static_cast<engine::Menu*>(child(settings, SettingLayer::kTagGridMenu));
    EXPECT_FALSE(grid->isEnabled()) << "a rebuilt grid stays locked under an open screen";
}

// Every caption and icon of the grid inside its cell, the switch's two looks too.
void expectGridInsideItsCells(engine::Node* grid) {
    int cells = 0;
    for (engine::Node* item : grid->getChildren()) {
        std::vector<engine::Node*> looks{item};
        // A toggle presents one look at a time, so both are taken from its sub-items; otherwise
        // the look not selected would go unmeasured. They replace the toggle itself in the list,
        // and the pointers are only borrowed.
        if (auto* toggle = dynamic_cast<engine::MenuItemToggle*>(item)) {
            looks = {};
            for (const auto& look : toggle->getSubItems()) looks.push_back(look.get());
        }
        for (engine::Node* look : looks) {
            auto* cell = dynamic_cast<MenuBtn*>(look);
            // Children that are not a MenuBtn are passed over and do not add to the count.
            if (!cell) continue;
            ++cells;
            const engine::Rect box = test::worldBox(cell);
            // Comparing with an empty list, not just its size, makes a failure print the labels
            // that stick out.
            EXPECT_EQ(test::labelsOutside(cell, box), std::vector<std::string>{});
            if (engine::Node* icon = cell->getChildByTag(MenuBtn::kTagIcon)) {
                EXPECT_TRUE(test::inside(test::worldBox(icon), box))
                    << test::describe(test::worldBox(icon)) << " in " << test::describe(box);
            }
        }
    }
    // 7 + 2 = 9. Without this count the check would pass on an empty grid, where the loops measure
    // nothing.
    EXPECT_EQ(cells, 9) << "seven buttons and the two looks of the sound switch";
}

TEST_F(SettingsMenuTest, GridCaptionsAndIconsStayInsideTheirCellsInEnglish) {
    // A seven-digit count makes the jewel caption long, which is the hard case for fitting it into
    // the cell.
    DataKeeper::getInstance()->setJewel(1234567);
    showSettings();
    expectGridInsideItsCells(child(settings, SettingLayer::kTagGridMenu));
}

TEST_F(SettingsMenuTest, GridCaptionsAndIconsStayInsideTheirCellsInJapanese) {
    engine::Device::setCurrentLanguage(engine::LanguageType::Japanese);
    DataKeeper::getInstance()->setJewel(1234567);
    showSettings();
    saveScreen("settings_menu_ja");
    // Makes sure the Japanese captions are really in use; otherwise the layout check would just
    // measure the English ones again.
    ASSERT_EQ(labelText(gridItem(SettingLayer::kTagPictureBookBtn), MenuBtn::kTagCaption),
              "モンスター図鑑");
    expectGridInsideItsCells(child(settings, SettingLayer::kTagGridMenu));
}

TEST_F(SettingsMenuTest, TreasureBadgeForAnUnclaimedPresent) {
    Present* present = Present::create();
    present->setPresentId("p1");
    present->setPresentNum(5);
    present->setPresentType(1);
    present->setIsGot(0);
    // The present has to be saved before the grid is built, since the badge is counted then.
    ASSERT_TRUE(PresentManager::create()->save(present));
    showSettings();
    EXPECT_EQ(badgeCount(gridItem(SettingLayer::kTagTreasureBtn)), 1);
}

TEST_F(SettingsMenuTest, SoundSwitchSetsVolumesAndIsRemembered) {
    DataKeeper::getInstance()->setSound(1);
    showSettings();
    auto* sound = dynamic_cast<engine::MenuItemToggle*>(gridItem(SettingLayer::kTagSoundSwitch));
    ASSERT_NE(sound, nullptr);
    // The index follows the stored value: sound 1 selects item 1, the "on" look.
    EXPECT_EQ(sound->getSelectedIndex(), 1u);
    EXPECT_EQ(sound->getSelectedItem()->getTag(), SettingLayer::kTagSoundOnBtn);

    tap(sound);
    EXPECT_EQ(DataKeeper::getInstance()->getSound(), 0);
    EXPECT_EQ(driver->audio().getEffectsVolume(), 0.f);
    EXPECT_EQ(driver->audio().getBackgroundMusicVolume(), 0.f);
    EXPECT_EQ(tracked("Event"), std::vector<std::string>{"View_SoundSwitch"});

    showSettings();
    // The second showSettings() made a new grid, so the switch must be fetched again; the old
    // pointer belongs to the earlier screen.
    sound = dynamic_cast<engine::MenuItemToggle*>(gridItem(SettingLayer::kTagSoundSwitch));
    EXPECT_EQ(sound->getSelectedItem()->getTag(), SettingLayer::kTagSoundOffBtn)
        << "the next opening shows the switch off";
    tap(sound);
    EXPECT_EQ(DataKeeper::getInstance()->getSound(), 1);
    EXPECT_EQ(driver->audio().getEffectsVolume(), 1.f);
    EXPECT_EQ(driver->audio().getBackgroundMusicVolume(), 1.f);
}

TEST_F(SettingsMenuTest, EveryButtonOpensItsScreenOverALockedGrid) {
    showSettings();
    using Is = bool (*)(engine::Node*);
    // Pairs each button's tag with a test for the type of screen it opens. The lambdas capture
    // nothing, which is what lets them convert to the plain function pointer Is, and !! turns the
    // cast's pointer into a bool.
    const std::pair<int, Is> screens[] = {
        {SettingLayer::kTagOtherBtn,
         [](engine::Node* n) { return !!dynamic_cast<SettingOtherLayer*>(n); }},
        {SettingLayer::kTagScoreBtn,
         [](engine::Node* n) { return !!dynamic_cast<SettingScoreLayer*>(n); }},
        {SettingLayer::kTagAchievementBtn,
         [](engine::Node* n) { return !!dynamic_cast<AchievementLayer*>(n); }},
        {SettingLayer::kTagJewelBtn,
         [](engine::Node* n) { return !!dynamic_cast<PurchaseLayer*>(n); }},
        {SettingLayer::kTagMagicBtn,
         [](engine::Node* n) { return !!dynamic_cast<MagicLayer*>(n); }},
        {SettingLayer::kTagPictureBookBtn,
         [](engine::Node* n) { return !!dynamic_cast<MonsterLayer*>(n); }},
        {SettingLayer::kTagTreasureBtn,
         [](engine::Node* n) { return !!dynamic_cast<AppToAppLayer*>(n); }},
    };
    for (const auto& [tag, isScreen] : screens) {
        // Each round starts with no recorded sounds, so the count of 1 belongs to this button
        // alone.
        driver->audio().clearEvents();
        tap(gridItem(tag));
        engine::Node* opened = child(settings, SettingLayer::kTagScreen);
        EXPECT_TRUE(opened && isScreen(opened)) << "button " << tag;
        // A screen that did not open yields 0 here, so the round reports a failure instead of
        // reading through null.
        EXPECT_EQ(opened ? opened->getZOrder() : 0, 3);
        EXPECT_EQ(driver->audio().count("playEffect System_BtnPush.wav"), 1u) << "button " << tag;
        auto* grid = static_cast<engine::Menu*>(child(settings, SettingLayer::kTagGridMenu));
        EXPECT_FALSE(grid->isEnabled()) << "button " << tag;
        tap(gridItem(SettingLayer::kTagMagicBtn));
        // Comparing pointers shows that the second tap neither replaced nor removed the open
        // screen.
        EXPECT_EQ(child(settings, SettingLayer::kTagScreen), opened)
            << "a locked grid opens nothing";
        settings->removeChildByTag(SettingLayer::kTagScreen);
        // Removing the screen by tag leaves the grid locked, so it is unlocked by hand; without
        // this the next button in the table would open nothing.
        settings->setControll(true);
    }
}

TEST_F(SettingsMenuTest, CloseGivesTheFieldItsInputBack) {
    // A real MainScene is the parent here, because closing has to act on the field below the menu.
    engine::Scene* scene = MainScene::scene();
    driver->runScene(scene);
    driver->stepFrames(2);
    auto* main = dynamic_cast<MainScene*>(scene->getChildren().back());
    ASSERT_NE(main, nullptr);
    // Input is switched off first, as it is under an open menu; if it were still on, finding it
    // enabled at the end would prove nothing.
    main->setTouchEnabled(false);
    main->setBtnEnabled(false);
    // Stored in the fixture's settings pointer so that gridItem() searches this layer.
    settings = SettingLayer::create();
    main->addChild(settings, 6, MainScene::kTagSettingLayer);
    driver->stepFrames(1);
    // Forgets the calls made while the scene and menu opened, so the list below holds only what
    // closing reports.
    host.clearCalls();

    tap(gridItem(SettingLayer::kTagCloseBtn));
    // The checks go through main from here on, since settings points to a layer that has left the
    // tree.
    EXPECT_EQ(main->getChildByTag(MainScene::kTagSettingLayer), nullptr);
    EXPECT_TRUE(main->isTouchEnabled());
    EXPECT_EQ(tracked("ContentView"), std::vector<std::string>{"View_MainScene"});
}

TEST_F(SettingsMenuTest, ListButtonsShowTheirTexts) {
    showSettings();
    EffectSwitchBtn* effect = EffectSwitchBtn::create({}, kEffectSettingOff);
    ASSERT_NE(effect, nullptr);
    const std::pair<effectSetting, const char*> texts[] = {
        {kEffectSettingOff, "Effects: Off"},
        {kEffectSettingOn, "Effects: On"},
        {kEffectSettingAuto, "Effects: Auto"},
    };
    for (const auto& [setting, text] : texts) {
        // The first entry repeats the setting the button was created with, so switching to the
        // current value must work too.
        effect->switchLbl(setting);
        EXPECT_EQ(effect->getEffectSettingNum(), setting);
        EXPECT_EQ(labelText(effect, EffectSwitchBtn::kTagLabel), text);
    }

    LabelOnBtn* labelled = LabelOnBtn::create("Box_CloseBtn.png", "Save", {});
    ASSERT_NE(labelled, nullptr);
    labelled->setString("Load");
    EXPECT_EQ(labelled->getlbl()->getString(), "Load");

    SettingBtn* withIcon = SettingBtn::create({}, "Mail", "Icon_Other.png");
    // An empty icon name means no icon: the row then has no icon child and its text is centred.
    SettingBtn* plain = SettingBtn::create({}, "Mail", "");
    ASSERT_NE(withIcon, nullptr);
    ASSERT_NE(plain, nullptr);
    engine::Node* iconText = withIcon->getChildByTag(SettingBtn::kTagLabel);
    EXPECT_EQ(iconText->getAnchorPoint().x, 0.f) << "beside an icon the text starts at the left";
    // The text starts a quarter of the way in, so on a row 200 wide it begins at 50.
    EXPECT_EQ(iconText->getPosition().x, withIcon->getContentSize().width * 0.25f);
    EXPECT_NE(withIcon->getChildByTag(SettingBtn::kTagIcon), nullptr);
    EXPECT_EQ(plain->getChildByTag(SettingBtn::kTagLabel)->getAnchorPoint().x, 0.5f);
    EXPECT_EQ(plain->getChildByTag(SettingBtn::kTagIcon), nullptr);

    // Forty wide letters, far more than the row can hold at full size.
    LabelIconBtn* row = LabelIconBtn::create({}, std::string(40, 'W'), "Icon_Treasure.png");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getAnchorPoint().y, 1.f) << "rows hang from their top edge";
    engine::Node* text = row->getChildByTag(LabelIconBtn::kTagLabel);
    // getContentSize() does not include the node's own scale, so the shown width is the product:
    // 800 at scale 0.25 is 200.
    EXPECT_NEAR(text->getContentSize().width * text->getScale(), 200.f, 0.5f)
        << "a long text shrinks to 200 points";
    engine::Node* icon = row->getChildByTag(LabelIconBtn::kTagIcon);
    // The icon's shown height is capped at 40; the extra 0.01 only absorbs float rounding.
    EXPECT_LE(icon->getContentSize().height * icon->getScale(), 40.f + 0.01f);
}

}  // namespace
