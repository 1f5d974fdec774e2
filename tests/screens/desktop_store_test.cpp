// The desktop host's store dialog and leaderboard overlay.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "ScreensFixture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "host/desktop/LeaderboardOverlay.h"
#include "host/desktop/StoreDialog.h"

namespace {

class DesktopStoreTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        engine::Scene* scene = engine::Scene::create();
        // A button under the panels, to see that they keep touches from it.
        auto* under = engine::MenuItem::create([this](engine::MenuItem*) { ++pressesUnder; });
        under->setContentSize({320, 568});
        under->setPosition(160, 284);
        scene->addChild(engine::Menu::create({under}));
        driver->runScene(scene);
        driver->stepFrames(1);
    }
    static engine::Node* button(host::HostPanel* panel, int tag) {
        return child(child(child(panel, host::HostPanel::kBoxTag), host::HostPanel::kMenuTag), tag);
    }
    static engine::Node* scene() {
        return engine::Director::getInstance().getRunningScene()->getTargetScene();
    }

    int pressesUnder = 0;
};

TEST_F(DesktopStoreTest, DialogReportsBuyOrCancelOnceAndKeepsTouchesFromTheGame) {
    for (bool buy : {true, false}) {
        SCOPED_TRACE(buy ? "buy" : "cancel");
        std::vector<bool> answers;
        host::StoreDialog* dialog =
            host::StoreDialog::show("test.grazmoor.jewel.30", "$30", "LevelUp.fnt",
                                    [&answers](bool bought) { answers.push_back(bought); });
        ASSERT_NE(dialog, nullptr);
        driver->stepFrames(1);
        if (buy) saveScreen("desktop_store_dialog");
        tapNode(child(dialog, host::HostPanel::kBoxTag));  // the text: nothing happens
        EXPECT_TRUE(answers.empty());
        tapNode(button(
            dialog, buy ? host::StoreDialog::kBuyButtonTag : host::StoreDialog::kCancelButtonTag));
        EXPECT_EQ(answers, std::vector<bool>{buy});
        EXPECT_EQ(scene()->getChildrenCount(), 1u);  // the dialog is gone
        driver->stepFrames(2);
        EXPECT_EQ(answers.size(), 1u);
    }
    EXPECT_EQ(pressesUnder, 0);
}

TEST_F(DesktopStoreTest, SceneLeavingUnderTheDialogCountsAsNotBought) {
    std::optional<bool> answer;
    host::StoreDialog::show("p", "$1", "LevelUp.fnt", [&answer](bool bought) { answer = bought; });
    driver->runScene(engine::Scene::create());
    EXPECT_FALSE(answer.has_value());  // answers come in a later frame
    driver->stepFrames(2);
    EXPECT_EQ(answer, std::optional<bool>(false));
}

TEST_F(DesktopStoreTest, LeaderboardShowsTheAskedBoardFirstThenTheOthers) {
    const std::string path = (driver->writableDir() / "leaderboards.json").string();
    EXPECT_EQ(host::LeaderboardOverlay::entriesText("level", path),
              "Leaderboard\n\nlevel: No scores yet\n");
    std::ofstream(path) << R"({"total": "123456789012", "level": "17"})";
    EXPECT_EQ(host::LeaderboardOverlay::entriesText("total", path),
              "Leaderboard\n\ntotal: 123456789012\nlevel: 17\n");

    host::LeaderboardOverlay* overlay =
        host::LeaderboardOverlay::show("level", path, "LevelUp.fnt");
    ASSERT_NE(overlay, nullptr);
    driver->stepFrames(1);
    saveScreen("desktop_leaderboard");
    tapNode(button(overlay, host::LeaderboardOverlay::kCloseButtonTag));
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    EXPECT_EQ(pressesUnder, 0);
}

}  // namespace
