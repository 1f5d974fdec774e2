// The very first start in Japanese: five prologue pictures, each until it is
// tapped, then the first tutorial alert. Its own program, because the text
// language is fixed for the process by the first text looked up.
#include "DataKeeper.h"
#include "FieldFixture.h"
#include "Geometry.h"
#include "MainScene.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "framework/HxAlertView.h"

namespace {

class FirstStartJapaneseTest : public FieldTest {
  protected:
    FirstStartJapaneseTest() : FieldTest(engine::LanguageType::Japanese) {}
};

TEST_F(FirstStartJapaneseTest, FiveProloguePicturesThenTheFirstAlert) {
    start();
    const engine::Size win = engine::Director::getInstance().getWinSize();
    for (int picture = 0; picture < 5; ++picture) {
        SCOPED_TRACE(picture);
        EXPECT_EQ(alert(), nullptr);
        EXPECT_EQ(field()->getPretutorialIdx(), picture);
        auto* menu = dynamic_cast<engine::Menu*>(field()->getChildByTag(MainScene::kTagTutorial));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getZOrder(), 7);
        EXPECT_EQ(menu->getPosition(), engine::Vec2(win.width * 0.5f, win.height * 0.5f));
        EXPECT_TRUE(tracked("Event").empty());
        driver->audio().clearEvents();
        driver->tap({20, 500});  // anywhere on the picture
        EXPECT_EQ(driver->audio().count("playEffect System_BtnPush.wav"), 1u);
    }
    EXPECT_EQ(field()->getChildByTag(MainScene::kTagTutorial), nullptr);
    EXPECT_EQ(tracked("Event"), std::vector<std::string>{"Prologue"});
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(DataKeeper::getInstance()->getTutorial(), 0) << "step 1 comes with the alert's OK";
    EXPECT_TRUE(monsters().empty());

    // The message wraps by the Japanese rule and stays on its panel.
    driver->step(0.5);
    engine::Node* panel = alert()->getChildByTag(HxAlertView::kPanelTag);
    engine::LabelBMFont* message = nullptr;
    for (engine::Node* node : panel->getChildren())
        if (auto* label = dynamic_cast<engine::LabelBMFont*>(node); label && !message)
            message = label;
    ASSERT_NE(message, nullptr);
    EXPECT_GT(message->getLines().size(), 1u);
    const std::u32string closing = U"。、！？」』）ーッャュョァィゥェォっゃゅょぁぃぅぇぉ";
    for (const std::string& line : message->getLines()) {
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(closing.find(engine::decodeUtf8(line).front()), std::u32string::npos) << line;
    }
    EXPECT_EQ(test::labelsOutside(panel, test::worldBox(panel)), std::vector<std::string>{});
}

TEST_F(FirstStartJapaneseTest, MainButtonsSitFiftyPointsUp) {
    start();
    engine::Node* menu = field()->getChildByTag(MainScene::kTagMainMenu);
    for (int tag : {MainScene::kTagEquipmentBtn, MainScene::kTagBossBtn, MainScene::kTagMenuBtn})
        EXPECT_FLOAT_EQ(menu->getChildByTag(tag)->getPosition().y, 50.f) << tag;
}

}  // namespace
