// The desktop host's panels on a Japanese device, in the game's words: the
// pack's name and its yen price, the boards' names, the ads' captions. And
// the back key on the field: the exit ad covers the field until closed.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "LocalizedString.h"
#include "ScreensFixture.h"
#include "SettingLayer.h"
#include "SettingOtherLayer.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "framework/GameSettings.h"
#include "framework/HxHostLauncher.h"
#include "framework/HxHostTexts.h"
#include "host/desktop/AdOverlay.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/LeaderboardOverlay.h"
#include "host/desktop/StoreDialog.h"
#include "host/desktop/TopLayer.h"

namespace {

class DesktopHostJapaneseTest : public ScreensTest {
  protected:
    DesktopHostJapaneseTest() {
        // Before the first text is read: the language is fixed from then on.
        engine::Device::setCurrentLanguage(engine::LanguageType::Japanese);
        GameSettings settings = GameSettings::getInstance();
        for (int jewels : {1, 5, 15, 30, 50, 100, 250})
            settings.jewelPrices["ja"][jewels] = std::to_string(jewels * 160) + "円";
        GameSettings::install(settings);
    }
    // Teardown still calls the host: back to the recorder.
    ~DesktopHostJapaneseTest() override { HxHostLauncher::install(&host); }
    void SetUp() override {
        ScreensTest::SetUp();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::Layer::create());
        driver->runScene(scene);
        driver->stepFrames(1);
        desktop = std::make_unique<host::DesktopHost>(
            GameSettings::getInstance().productPrices("ja"), "LevelUp.fnt", HxHostTexts::text);
    }
    template <class Panel>
    static Panel* panel() {
        for (engine::Node* node : host::topLayer("test")->getChildren())
            if (auto* found = dynamic_cast<Panel*>(node)) return found;
        return nullptr;
    }
    // The panel's text and its buttons' captions.
    static std::vector<std::string> words(host::HostPanel* shown) {
        engine::Node* box = child(shown, host::HostPanel::kBoxTag);
        std::vector<std::string> found{labelText(box, host::HostPanel::kTextTag)};
        for (engine::Node* button : child(box, host::HostPanel::kMenuTag)->getChildren())
            found.push_back(labelTexts(button).empty() ? "" : labelTexts(button).front());
        return found;
    }

    std::unique_ptr<host::DesktopHost> desktop;
};

TEST_F(DesktopHostJapaneseTest, WallButtonShowsTheInterstitialUntilTheBackKey) {
    HxHostLauncher::install(desktop.get());
    auto* other = open<SettingOtherLayer>(SettingLayer::kTagOtherBtn);
    ASSERT_NE(other, nullptr);
    tap(item(child(other, SettingOtherLayer::kTagMenu), SettingOtherLayer::kTagWallBtn));
    auto* ad = panel<host::AdOverlay>();
    ASSERT_NE(ad, nullptr) << "the button did nothing visible";
    EXPECT_EQ(words(ad), (std::vector<std::string>{"広告", "閉じる"}));
    driver->stepFrames(1);
    saveScreen("desktop_interstitial_ja");
    driver->pressBack();
    EXPECT_EQ(panel<host::AdOverlay>(), nullptr);
    EXPECT_EQ(screen<SettingOtherLayer>(), other);  // the back key closed only the ad
}

TEST_F(DesktopHostJapaneseTest, StoreNamesThePackWithItsYenPrice) {
    desktop->purchaseItem(std::string(kProductPrefix) + "5");
    auto* dialog = panel<host::StoreDialog>();
    ASSERT_NE(dialog, nullptr);
    driver->stepFrames(1);
    saveScreen("desktop_store_dialog_ja");
    EXPECT_EQ(words(dialog), (std::vector<std::string>{"ジュエル5個を\n800円で購入しますか？",
                                                       "購入する", "キャンセル"}));
}

TEST_F(DesktopHostJapaneseTest, LeaderboardNamesTheBoards) {
    std::ofstream(engine::FileUtils::getInstance().getWritablePath() + "leaderboards.json")
        << R"({")" << kTotalExpBoard << R"(": "123456789012"})";
    desktop->showScore(kLevelBoard);
    auto* board = panel<host::LeaderboardOverlay>();
    ASSERT_NE(board, nullptr);
    driver->stepFrames(1);
    saveScreen("desktop_leaderboard_ja");
    const std::string level = LocalizedString("SETTING_SCORE_LEVEL");
    const std::string total = LocalizedString("SETTING_SCORE_TOTAL_EXP");
    EXPECT_EQ(words(board),
              (std::vector<std::string>{"ランキング\n\n" + level + ": まだ記録がありません\n" +
                                            total + ": 123456789012\n",
                                        "閉じる"}));
    EXPECT_EQ(level, "レベルランキング");
}

TEST_F(DesktopHostJapaneseTest, AdsSpeakJapanese) {
    desktop->showExitAd();
    ASSERT_NE(panel<host::AdOverlay>(), nullptr);
    EXPECT_EQ(words(panel<host::AdOverlay>()),
              (std::vector<std::string>{"おすすめアプリ\n（広告）", "閉じる"}));
    driver->pressBack();
    desktop->showInterstitial(true);
    ASSERT_NE(panel<host::AdOverlay>(), nullptr);
    EXPECT_EQ(words(panel<host::AdOverlay>()), (std::vector<std::string>{"広告", "閉じる"}));
}

}  // namespace
