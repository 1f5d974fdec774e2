// On a Japanese device the rows and the battle's messages use the Japanese
// names, and every one of them has its glyphs in the font.
#include "BossBtn.h"
#include "BossLayer.h"
#include "BossScene.h"
#include "DataKeeper.h"
#include "EquipmentBtn.h"
#include "EquipmentLayer.h"
#include "MainScene.h"
#include "PanelFixture.h"
#include "ShopPanel.h"
#include "engine/render/LabelBMFont.h"

namespace {

// Starts the panels with Japanese as the device language and compares the text of drawn labels
// with literal Japanese names. The keeper's state is changed before the main scene starts, so the
// rows are built from it. The test then fights one battle to its end, answers the share question
// and reads the text the host recorded for the tweet. The check for missing glyphs comes last,
// after both parts have shown their words.
class JapanesePanelsTest : public PanelTest {
  protected:
    JapanesePanelsTest() : PanelTest(engine::LanguageType::Japanese) {}

    static std::string text(engine::Node* row, int tag) {
        auto* label = dynamic_cast<engine::LabelBMFont*>(
            row->getChildByTag(EquipmentBtn::kTagContainer)->getChildByTag(tag));
        // A child that is absent or is no bitmap label gives an empty string, so the comparison
        // fails instead of crashing.
        return label ? label->getString() : "";
    }
    static engine::Node* rowOf(engine::Node* panel, int tag) {
        auto* list = static_cast<ScrollViewEx*>(panel->getChildByTag(shop_panel::kTagScrollView));
        return list->getMenu()->getChildByTag(tag);
    }
};

TEST_F(JapanesePanelsTest, RowsAndBattleUseTheJapaneseNames) {
    for (int id = 1; id <= 30; ++id) {
        keeper->getMonsterData(id)->setHidden(0);
        keeper->setMonsterData(keeper->getMonsterData(id));
    }
    keeper->setBossClear(19);
    ASSERT_NE(startMainScene(), nullptr);
    engine::Node* equipment = equipmentLayer();
    EXPECT_EQ(text(rowOf(equipment, 0), EquipmentBtn::kTagName), "ピップ");
    engine::Node* bosses = bossLayer();
    EXPECT_EQ(text(rowOf(bosses, 1), BossBtn::kTagTitle), "池のいじめっ子");

    keeper->setLevel(100);
    driver->runScene(BossScene::scene(14));
    driver->stepFrames(1);
    auto* battle = dynamic_cast<BossScene*>(runningLayer());
    ASSERT_NE(battle, nullptr);
    driver->step(0.9);
    while (battle->getBossHP() > 0) driver->tap({100, 200});
    driver->step(2.1);
    answer(true);  // share
    const auto tweets = host.callsNamed("tweet");
    ASSERT_EQ(tweets.size(), 1u);
    // The name stands inside a longer sentence, so the test searches for it and does not compare
    // the whole tweet.
    EXPECT_NE(tweets[0].args[0].find("潮のリヴァイアサン"), std::string::npos) << tweets[0].args[0];
    EXPECT_NE(tweets[0].args[1].find("la=ja"), std::string::npos);
    expectNothingMissing();
}

}  // namespace
