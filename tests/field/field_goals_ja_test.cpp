// The fever banner, the jewel button's caption and the earnings line on a
// Japanese device (a process of its own: texts are read once per process).
#include "DataKeeper.h"
#include "FeverBanner.h"
#include "FieldFixture.h"
#include "Geometry.h"
#include "MainScene.h"
#include "StateBox.h"

namespace {

class FieldGoalsJapaneseTest : public FieldTest {
  protected:
    FieldGoalsJapaneseTest() : FieldTest(engine::LanguageType::Japanese) {}
};

TEST_F(FieldGoalsJapaneseTest, FeverBannerCaptionAndEarningsInJapaneseInsideTheirPlaces) {
    savedGame([](DataKeeper& k) {
        k.setJewel(1);
        k.setTotalEarn("1234");
    });
    start();
    engine::Node* box = field()->getChildByTag(MainScene::kTagStateBox);
    engine::Node* strip = child(box, StateBox::kEarnStripTag);
    EXPECT_EQ(labelText(strip, StateBox::kEarnTag), "+1,234／5秒");
    EXPECT_EQ(test::labelsOutside(strip, test::worldBox(strip)), std::vector<std::string>{});
    EXPECT_EQ(labelText(mainButton(MainScene::kTagFeverBtn), MainScene::kTagFeverCaption),
              "フィーバー");

    tap(mainButton(MainScene::kTagFeverBtn));
    answer(true);
    engine::Node* banner = field()->getChildByTag(MainScene::kTagFeverBanner);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(labelText(banner, FeverBanner::kTagLabel), "フィーバー中！ 残り30秒");
    EXPECT_EQ(test::labelsOutside(banner, test::worldBox(banner)), std::vector<std::string>{});
    EXPECT_EQ(test::labelsOutside(field(), engine::Rect(0, 0, 320, 568)),
              std::vector<std::string>{});
    saveScreen("field_fever_ja");
}

}  // namespace
