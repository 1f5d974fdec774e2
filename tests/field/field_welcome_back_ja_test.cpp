// The welcome-back note on a Japanese device (a process of its own: the
// localized texts are read once per process).
#include "AwayBanner.h"
#include "DataKeeper.h"
#include "FieldFixture.h"
#include "MainScene.h"
#include "engine/render/LabelBMFont.h"

namespace {

class WelcomeBackJapaneseTest : public FieldTest {
  protected:
    WelcomeBackJapaneseTest() : FieldTest(engine::LanguageType::Japanese) {}
};

TEST_F(WelcomeBackJapaneseTest, TheNoteIsInTheDeviceLanguage) {
    savedGame([this](DataKeeper& keeper) {
        keeper.setTotalEarn("1234");
        keeper.setAppBGTime(static_cast<long>(driver->now() - (3 * 86400 + 5 * 3600 + 7 * 60)));
        keeper.setHeart(2);
        keeper.setRecoverTime(keeper.getAppBGTime());
    });
    start();
    engine::Node* banner = field()->getChildByTag(MainScene::kTagAwayBanner);
    ASSERT_NE(banner, nullptr);
    auto* label = dynamic_cast<engine::LabelBMFont*>(banner->getChildByTag(AwayBanner::kTagLabel));
    ASSERT_NE(label, nullptr);
    // 55,524 ticks of 1,234; one heart was missing.
    EXPECT_EQ(label->getString(),
              "留守 3日5時間：68,516,616ゴールド分のモンスターがやってきた、ハート1個回復");
}

}  // namespace
