// The desktop host's store dialog, leaderboard overlay and ad panels, in
// their own English words (no texts given).
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "ScreensFixture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "host/desktop/AdOverlay.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/LeaderboardOverlay.h"
#include "host/desktop/StoreDialog.h"
#include "host/desktop/TopLayer.h"

namespace {

class BackCounter : public engine::Layer {
  public:
    bool init(int* backs) {
        if (!Layer::init()) return false;
        backs_ = backs;
        setKeypadEnabled(true);
        return true;
    }
    void keyBackClicked() override { ++*backs_; }

  private:
    int* backs_ = nullptr;
};

class DesktopStoreTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        engine::Scene* scene = engine::Scene::create();
        // A button under the panels, to see that they keep touches from it.
        auto* under = engine::MenuItem::create([this](engine::MenuItem*) { ++pressesUnder; });
        under->setContentSize({320, 568});
        under->setPosition(160, 284);
        // A layer under the panels that counts the back keys it gets.
        auto* top = engine::createAutoreleased<BackCounter>(&backsUnder);
        top->addChild(engine::Menu::create({under}));
        scene->addChild(top);
        driver->runScene(scene);
        driver->stepFrames(1);
    }
    static engine::Node* button(host::HostPanel* panel, int tag) {
        return child(child(child(panel, host::HostPanel::kBoxTag), host::HostPanel::kMenuTag), tag);
    }
    // Host panels up over the top layer.
    static std::size_t panels() {
        std::size_t count = 0;
        for (engine::Node* node : host::topLayer("test")->getChildren())
            if (dynamic_cast<host::HostPanel*>(node)) ++count;
        return count;
    }

    int pressesUnder = 0;
    int backsUnder = 0;
};

TEST_F(DesktopStoreTest, DialogReportsBuyOrCancelOnceAndKeepsTouchesFromTheGame) {
    for (bool buy : {true, false}) {
        SCOPED_TRACE(buy ? "buy" : "cancel");
        std::vector<bool> answers;
        host::StoreDialog* dialog =
            host::StoreDialog::show("test.grazmoor.jewel.30", "$30", {}, "LevelUp.fnt",
                                    [&answers](bool bought) { answers.push_back(bought); });
        ASSERT_NE(dialog, nullptr);
        driver->stepFrames(1);
        if (buy) saveScreen("desktop_store_dialog");
        tap(child(dialog, host::HostPanel::kBoxTag));  // the text: nothing happens
        EXPECT_TRUE(answers.empty());
        tap(button(dialog,
                   buy ? host::StoreDialog::kBuyButtonTag : host::StoreDialog::kCancelButtonTag));
        EXPECT_EQ(answers, std::vector<bool>{buy});
        EXPECT_EQ(panels(), 0u);  // the dialog is gone
        driver->stepFrames(2);
        EXPECT_EQ(answers.size(), 1u);
    }
    EXPECT_EQ(pressesUnder, 0);
}

TEST_F(DesktopStoreTest, SceneLeavingUnderTheDialogCountsAsNotBought) {
    std::optional<bool> answer;
    host::StoreDialog::show("p", "$1", {}, "LevelUp.fnt",
                            [&answer](bool bought) { answer = bought; });
    driver->runScene(engine::Scene::create());
    EXPECT_FALSE(answer.has_value());  // answers come in a later frame
    driver->stepFrames(2);
    EXPECT_EQ(answer, std::optional<bool>(false));
}

TEST_F(DesktopStoreTest, LeaderboardShowsTheAskedBoardFirstThenTheOthers) {
    const std::string path = (driver->writableDir() / "leaderboards.json").string();
    EXPECT_EQ(host::LeaderboardOverlay::entriesText("level", path, {}),
              "Leaderboard\n\nlevel: No scores yet\n");
    std::ofstream(path) << R"({"total": "123456789012", "level": "17"})";
    EXPECT_EQ(host::LeaderboardOverlay::entriesText("total", path, {}),
              "Leaderboard\n\ntotal: 123456789012\nlevel: 17\n");

    for (bool byBackKey : {false, true}) {
        host::LeaderboardOverlay* overlay =
            host::LeaderboardOverlay::show("level", path, {}, "LevelUp.fnt");
        ASSERT_NE(overlay, nullptr);
        driver->stepFrames(1);
        saveScreen("desktop_leaderboard");
        if (byBackKey) {
            driver->pressBack();
        } else {
            tap(button(overlay, host::LeaderboardOverlay::kCloseButtonTag));
        }
        EXPECT_EQ(panels(), 0u);
    }
    EXPECT_EQ(pressesUnder, 0);
    EXPECT_EQ(backsUnder, 0);
}

TEST_F(DesktopStoreTest, AdsAreClosablePanelsOneAtATime) {
    host::DesktopHost desktop;
    struct Case {
        const char* name;
        std::function<void()> show;
        const char* text;
        bool byBackKey;
    };
    const Case cases[] = {
        {"exit ad", [&] { desktop.showExitAd(); }, "Recommended apps\n(advertisement)", true},
        {"interstitial", [&] { desktop.showInterstitial(true); }, "Advertisement", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        c.show();  // one at a time
        ASSERT_EQ(panels(), 1u);
        auto* ad = dynamic_cast<host::AdOverlay*>(host::topLayer("test")->getChildren().back());
        ASSERT_NE(ad, nullptr);
        driver->stepFrames(1);
        saveScreen(std::string("desktop_") + (c.byBackKey ? "exit_ad" : "interstitial"));
        EXPECT_EQ(labelText(child(ad, host::HostPanel::kBoxTag), host::HostPanel::kTextTag),
                  c.text);
        driver->tap({160, 284});  // the button under it is not pressed
        if (c.byBackKey) {
            driver->pressBack();
        } else {
            tap(button(ad, host::AdOverlay::kCloseButtonTag));
        }
        EXPECT_EQ(panels(), 0u);
    }
    desktop.showInterstitial(true);
    desktop.showInterstitial(false);  // taken back by the game
    EXPECT_EQ(panels(), 0u);
    EXPECT_EQ(pressesUnder, 0);
    EXPECT_EQ(backsUnder, 0);
}

}  // namespace
