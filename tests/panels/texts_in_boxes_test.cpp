// Every text inside its box, in every language, with the longest texts each
// place can show: alerts grow to their message and keep it off their
// buttons, the settings grid's captions stay inside their cells' frames, the
// takeover screen's caution stays on screen above its button, the boss,
// monster, achievement and treasure lists have a frame over their cut rows,
// every settings screen keeps its labels on their buttons, and odd input (a
// text with no break, a 19-digit jewel count, a 300-digit price, a
// 60-character boss name) stays inside too. Screenshots go to build/.../screens/.
#include <string>
#include <vector>

#include "AchievementLayer.h"
#include "AppToAppLayer.h"
#include "BossBtn.h"
#include "BossLayer.h"
#include "DataKeeper.h"
#include "DataTakeoverLayer.h"
#include "EquipmentBtn.h"
#include "EquipmentLayer.h"
#include "Geometry.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "MenuBtn.h"
#include "PanelFixture.h"
#include "SettingLayer.h"
#include "ShopPanel.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemToggle.h"
#include "framework/HxAlertView.h"

namespace {

using engine::LanguageType;

const std::string kSixty = "Bartholomew the Unbreakable Ironclad Guardian of Mount Zephyr";
const std::string kUnbreakable(120, 'W');  // far more than three lines, no break

std::string name(LanguageType language) {
    static const char* const codes[] = {"en", "zh", "fr", "it", "de", "es", "nl",
                                        "ru", "ko", "ja", "hu", "pt", "ar", "other"};
    return codes[static_cast<int>(language)];
}

class TextsInBoxesTest : public PanelTest, public ::testing::WithParamInterface<LanguageType> {
  protected:
    TextsInBoxesTest() : PanelTest(GetParam()) {}

    void SetUp() override {
        PanelTest::SetUp();
        overrideResource("BossTitle.csv", bossTitles());
        main = startMainScene();
        ASSERT_NE(main, nullptr);
    }

    // The shipped titles with boss 1's replaced by 60 characters.
    std::string bossTitles() {
        auto text = engine::FileUtils::getInstance().getContents("BossTitle.csv");
        std::string rest = text ? text->substr(text->find('\n')) : "\n";
        return "1," + kSixty + "," + kSixty + rest;
    }

    engine::Rect window() const {
        const engine::Size w = engine::Director::getInstance().getWinSize();
        return {0, 0, w.width, w.height};
    }

    // Shows `text` in an alert of `type`, checks it and returns its panel.
    engine::Node* expectAlertHolds(const std::string& text, int type) {
        HxAlertView::showAlert(nullptr, nullptr, main, text.c_str(), type);
        driver->step(0.5);
        HxAlertView* view = alert();
        EXPECT_NE(view, nullptr);
        if (!view) return nullptr;
        engine::Node* panel = view->getChildByTag(HxAlertView::kPanelTag);
        const engine::Rect box = test::worldBox(panel);
        EXPECT_TRUE(test::inside(box, window())) << test::describe(box);
        engine::Node* menu = panel->getChildByTag(HxAlertView::kMenuTag);
        float buttonsTop = 0;
        for (engine::Node* button : menu->getChildren())
            buttonsTop = std::max(buttonsTop, test::worldBox(button).maxY());
        for (engine::Node* node : panel->getChildren()) {
            auto* message = dynamic_cast<engine::LabelBMFont*>(node);
            if (!message) continue;
            const engine::Rect ink = test::inkBox(message);
            EXPECT_TRUE(test::inside(ink, box))
                << test::describe(ink) << " in " << test::describe(box);
            EXPECT_GE(ink.minY(), buttonsTop) << "the message runs into the buttons: " << text;
        }
        return panel;
    }

    void closeAlert() {
        if (HxAlertView* view = alert()) view->removeFromParent();
        driver->stepFrames(1);
    }

    MainScene* main = nullptr;
};

TEST_P(TextsInBoxesTest, AlertsGrowToTheLongestTextsAndKeepThemOffTheirButtons) {
    std::string longest;
    auto localized = engine::FileUtils::getInstance().getContents(
        GetParam() == LanguageType::Japanese ? "Localized_ja" : "Localized_en");
    ASSERT_TRUE(localized);
    for (const auto& [key, text] : parseLocalizedText(*localized))
        if (text.size() > longest.size()) longest = text;
    const std::vector<std::string> texts = {
        LocalizedString("ACCOUNT_MOVED_ALERT"), longest, kUnbreakable,
        std::string(LocalizedString("MOVIE_PRESENT_ALERT_PRE")) + " 2,000 " +
            LocalizedString("MOVIE_PRESENT_ALERT_SU")};
    for (const std::string& text : texts)
        for (int type : {kHxAlertOkCancel, kHxAlertOkOnly}) {
            expectAlertHolds(text, type);
            if (text == texts[0] && type == kHxAlertOkCancel)
                saveScreen("alert_account_moved_" + name(GetParam()));
            if (text == texts[3] && type == kHxAlertOkCancel)
                saveScreen("alert_movie_offer_" + name(GetParam()));
            if (text == kUnbreakable && type == kHxAlertOkOnly)
                saveScreen("alert_unbreakable_" + name(GetParam()));
            closeAlert();
        }
}

TEST_P(TextsInBoxesTest, SettingsCaptionsStayInsideTheirCellsFrames) {
    DataKeeper::getInstance()->setJewel(9223372036854775807LL);  // 19 digits
    auto* settings = SettingLayer::create();
    main->addChild(settings, 10);
    driver->stepFrames(2);
    saveScreen("settings_captions_" + name(GetParam()));
    auto* grid = settings->getChildByTag(SettingLayer::kTagGridMenu);
    ASSERT_NE(grid, nullptr);
    int cells = 0;
    for (engine::Node* item : grid->getChildren()) {
        std::vector<engine::Node*> looks{item};
        if (auto* toggle = dynamic_cast<engine::MenuItemToggle*>(item)) {
            looks.clear();
            for (const auto& look : toggle->getSubItems()) looks.push_back(look.get());
        }
        for (engine::Node* look : looks) {
            auto* cell = dynamic_cast<MenuBtn*>(look);
            if (!cell) continue;
            ++cells;
            // The cell's drawn frame is 2 points wide.
            engine::Rect box = test::worldBox(cell);
            box = {box.minX() + 2, box.minY() + 2, box.size.width - 4, box.size.height - 4};
            EXPECT_EQ(test::labelsOutside(cell, box), std::vector<std::string>{});
        }
    }
    EXPECT_EQ(cells, 9);
}

TEST_P(TextsInBoxesTest, TakeoverCautionStaysOnScreenAboveItsButton) {
    auto* takeover = DataTakeoverLayer::create();
    main->addChild(takeover, 10);
    driver->stepFrames(2);
    takeover->pressLoadBtn();
    driver->stepFrames(1);
    saveScreen("takeover_load_" + name(GetParam()));
    const std::string caution = LocalizedString("DATA_TAKEOVER_CAUTION_LOAD");
    bool seen = false;
    for (engine::Node* node : takeover->getChildren()) {
        auto* label = dynamic_cast<engine::LabelBMFont*>(node);
        if (!label || label->getString() != caution) continue;
        seen = true;
        const engine::Rect ink = test::inkBox(label);
        // Between the send button (y 150 to 190) and the password box (from y 354).
        EXPECT_TRUE(test::inside(ink, {0, 190, window().size.width, 164})) << test::describe(ink);
    }
    EXPECT_TRUE(seen);
}

TEST_P(TextsInBoxesTest, ListRowsHoldLongNamesAndPricesUnderAFrame) {
    pressMainButton(MainScene::kTagBossBtn);
    BossLayer* bosses = bossLayer();
    ASSERT_NE(bosses->getChildByTag(shop_panel::kTagListFrame), nullptr);
    auto* list = static_cast<ScrollViewEx*>(bosses->getChildByTag(shop_panel::kTagScrollView));
    auto* first = dynamic_cast<BossBtn*>(list->getMenu()->getChildByTag(1));
    ASSERT_NE(first, nullptr);
    saveScreen("boss_list_" + name(GetParam()));
    EXPECT_EQ(test::labelsOutside(first, test::worldBox(first)), std::vector<std::string>{});
    bosses->close();
    driver->stepFrames(1);

    pressMainButton(MainScene::kTagEquipmentBtn);
    EquipmentLayer* equipment = equipmentLayer();
    ASSERT_NE(equipment->getChildByTag(shop_panel::kTagListFrame), nullptr);
    auto* rows = static_cast<ScrollViewEx*>(equipment->getChildByTag(shop_panel::kTagScrollView));
    auto* row = dynamic_cast<EquipmentBtn*>(rows->getMenu()->getChildByTag(1));
    ASSERT_NE(row, nullptr);
    auto* price = dynamic_cast<engine::LabelBMFont*>(
        row->getChildByTag(EquipmentBtn::kTagContainer)->getChildByTag(EquipmentBtn::kTagPrice));
    ASSERT_NE(price, nullptr);
    price->setString(std::string(300, '9'));
    driver->stepFrames(1);
    saveScreen("monster_list_" + name(GetParam()));
    EXPECT_EQ(test::labelsOutside(row, test::worldBox(row)), std::vector<std::string>{});
}

// Each label inside the button or row it sits on, on every screen the
// settings menu opens.
std::vector<std::string> labelsOutsideTheirButtons(engine::Node* node) {
    std::vector<std::string> out;
    if (dynamic_cast<engine::MenuItem*>(node)) {
        std::vector<std::string> here = test::labelsOutside(node, test::worldBox(node));
        out.insert(out.end(), here.begin(), here.end());
    }
    for (engine::Node* child : node->getChildren()) {
        std::vector<std::string> below = labelsOutsideTheirButtons(child);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

TEST_P(TextsInBoxesTest, EverySettingsScreenKeepsItsTextsOnTheirButtons) {
    DataKeeper::getInstance()->setJewel(9223372036854775807LL);
    const std::pair<int, const char*> screens[] = {
        {SettingLayer::kTagOtherBtn, "other"},
        {SettingLayer::kTagScoreBtn, "score"},
        {SettingLayer::kTagAchievementBtn, "achievements"},
        {SettingLayer::kTagJewelBtn, "shop"},
        {SettingLayer::kTagMagicBtn, "magic"},
        {SettingLayer::kTagPictureBookBtn, "book"},
        {SettingLayer::kTagTreasureBtn, "treasure"}};
    for (const auto& [tag, screenName] : screens) {
        auto* settings = SettingLayer::create();
        main->addChild(settings, 10);
        driver->stepFrames(2);
        settings->addLayer(tag);
        driver->step(0.5);
        engine::Node* screen = settings->getChildByTag(SettingLayer::kTagScreen);
        ASSERT_NE(screen, nullptr) << screenName;
        saveScreen(std::string("screen_") + screenName + "_" + name(GetParam()));
        EXPECT_EQ(labelsOutsideTheirButtons(screen), std::vector<std::string>{}) << screenName;
        if (tag == SettingLayer::kTagAchievementBtn) {
            EXPECT_NE(screen->getChildByTag(AchievementLayer::kTagListFrame), nullptr);
        }
        if (tag == SettingLayer::kTagTreasureBtn) {
            EXPECT_NE(child(screen->getChildByTag(AppToAppLayer::kTagPanel),
                            AppToAppLayer::kTagListFrame),
                      nullptr);
        }
        settings->removeFromParent();
        driver->stepFrames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryLanguage, TextsInBoxesTest,
    ::testing::Values(LanguageType::English, LanguageType::Japanese, LanguageType::Chinese,
                      LanguageType::French, LanguageType::Italian, LanguageType::German,
                      LanguageType::Spanish, LanguageType::Dutch, LanguageType::Russian,
                      LanguageType::Korean, LanguageType::Hungarian, LanguageType::Portuguese,
                      LanguageType::Arabic, LanguageType::Other),
    [](const ::testing::TestParamInfo<LanguageType>& info) { return "lang" + name(info.param); });

}  // namespace
