// The scores and other-settings screens of the settings menu.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "DataKeeper.h"
#include "DataTakeoverLayer.h"
#include "EffectSwitchBtn.h"
#include "LocalizedString.h"
#include "ScreensFixture.h"
#include "SettingLayer.h"
#include "SettingOtherLayer.h"
#include "SettingScoreLayer.h"
#include "engine/platform/Device.h"
#include "engine/ui/Menu.h"

namespace {

// Opens the score and other-settings screens from the settings grid, taps their rows and reads
// what reached the recording host: posted scores, opened addresses and tracked events. Calls pile
// up in the host until clearCalls, so counts include earlier steps of the same test. LineRowTest
// builds on the same helpers and repeats one test for several languages and platforms.
class SettingListsTest : public ScreensTest {
  protected:
    // Used for the score screen as well, so that screen's menu has to carry the same tag value as
    // SettingOtherLayer's.
    engine::Node* menuOf(engine::Node* screen) {
        return child(screen, SettingOtherLayer::kTagMenu);
    }
    // The opened addresses in the order of the calls, without their other arguments.
    std::vector<std::string> urls() const {
        std::vector<std::string> opened;
        for (const auto& call : host.callsNamed("openURL")) opened.push_back(call.args[0]);
        return opened;
    }
};

TEST_F(SettingListsTest, ScoresArePostedOnEveryOpeningAndEachBoardShows) {
    DataKeeper::getInstance()->setLevel(12);
    // The total is passed as a string, and this one is too large for 32 bits; it has to arrive
    // digit for digit.
    DataKeeper::getInstance()->setTotalExp("123456789012");
    // The scores are posted by opening the screen; no button is pressed before the calls are read.
    SettingScoreLayer* scores = open<SettingScoreLayer>(SettingLayer::kTagScoreBtn);
    const std::vector<host::HostCall> posted = host.callsNamed("postScore");
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].args, (std::vector<std::string>{"12", kLevelBoard}));
    EXPECT_EQ(posted[1].args, (std::vector<std::string>{"123456789012", kTotalExpBoard}));
    EXPECT_EQ(tracked("ContentView").back(), "View_SettingScoreLayer");
    saveScreen("setting_score");

    tap(item(menuOf(scores), SettingScoreLayer::kTagLevelBtn));
    tap(item(menuOf(scores), SettingScoreLayer::kTagTotalExpBtn));
    const std::vector<host::HostCall> shown = host.callsNamed("showScore");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].args[0], kLevelBoard);
    EXPECT_EQ(shown[1].args[0], kTotalExpBoard);
    EXPECT_EQ(events(), (std::vector<std::string>{"View_GoldScore", "View_LevelScore"}));

    tap(item(menuOf(scores), SettingScoreLayer::kTagBackBtn));
    EXPECT_EQ(child(settings, SettingLayer::kTagScreen), nullptr);
    EXPECT_TRUE(
        dynamic_cast<engine::Menu*>(child(settings, SettingLayer::kTagGridMenu))->isEnabled());
    // The host still holds the first two posts, so posting both again makes 4.
    tap(gridItem(SettingLayer::kTagScoreBtn));
    EXPECT_EQ(host.callsNamed("postScore").size(), 4u);
}

// lineShown is the expected result. The screenshot name also gives the test its name and its
// printed form.
struct LineCase {
    engine::LanguageType language;
    engine::Platform platform;
    bool lineShown;
    const char* screenshot;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.screenshot;
}

class LineRowTest : public SettingListsTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineRowTest, LineRowOnlyForJapaneseOnIphoneAndIpad) {
    const LineCase& c = GetParam();
    // Before the first text is looked up, so the texts follow the language.
    engine::Device::setCurrentLanguage(c.language);
    // Set before the screen opens as well, since the rows are checked as they were first built.
    engine::Device::setTargetPlatform(c.platform);
    SettingOtherLayer* other = open<SettingOtherLayer>(SettingLayer::kTagOtherBtn);
    engine::Node* menu = menuOf(other);
    engine::MenuItem* line = item(menu, SettingOtherLayer::kTagLineBtn);
    engine::MenuItem* back = item(menu, SettingOtherLayer::kTagBackBtn);
    engine::MenuItem* data = item(menu, SettingOtherLayer::kTagDataBtn);
    ASSERT_TRUE(line && back && data);
    EXPECT_EQ(line->isEnabled(), c.lineShown);
    // A row that is not shown still sits in the menu, disabled and fully transparent, so item()
    // finds it in each case.
    EXPECT_EQ(line->getOpacity(), c.lineShown ? 255 : 0);
    // The back button hangs below the last shown row (LINE, else the
    // welcome-back row below the data takeover).
    engine::MenuItem* last = c.lineShown ? line : item(menu, SettingOtherLayer::kTagAwayBtn);
    ASSERT_TRUE(last);
    // y grows upwards, so a lower row has the smaller value.
    EXPECT_LT(last->getPosition().y, data->getPosition().y);
    // The height as drawn, scale included. The row's position is its middle: at y 300 with a
    // height of 80 and a scale of 0.5 this gives 40, and the bottom edge lies at 280.
    const float c1 = last->getContentSize().height * last->getScaleY();
    const float lastRowBottom = last->getPosition().y - c1 * 0.5f;
    EXPECT_FLOAT_EQ(back->getPosition().y, lastRowBottom);
    EXPECT_EQ(labelText(back, 5), LocalizedString("MENU_BACK"));
    saveScreen(c.screenshot);

    // Tapped in the hidden cases too, where it has to open nothing and track nothing.
    tap(line);
    if (c.lineShown) {
        ASSERT_EQ(urls().size(), 1u);
        // The message is percent-encoded as a whole, so even the address inside it has %3A for its
        // colon and %2F for its slashes.
        EXPECT_EQ(urls()[0],
                  "line://msg/text/"
                  "Play%20Grazmoor%21%20http%3A%2F%2F127.0.0.1%3A1%2Fgrazmoor");
        EXPECT_EQ(events(), std::vector<std::string>{"PostLine"});
    } else {
        EXPECT_TRUE(urls().empty());
        EXPECT_TRUE(events().empty());
    }
}

// Both languages are paired with both platforms, and only Japanese on the iPhone expects the row.
INSTANTIATE_TEST_SUITE_P(
    LanguagesAndPlatforms, LineRowTest,
    ::testing::Values(LineCase{engine::LanguageType::English, engine::Platform::Android, false,
                               "setting_other_en_android"},
                      LineCase{engine::LanguageType::English, engine::Platform::IPhone, false,
                               "setting_other_en_iphone"},
                      LineCase{engine::LanguageType::Japanese, engine::Platform::Android, false,
                               "setting_other_ja_android"},
                      LineCase{engine::LanguageType::Japanese, engine::Platform::IPhone, true,
                               "setting_other_ja_iphone"}),
    // Named after the screenshot, e.g. "ja_iphone", so test names stay stable.
    [](const ::testing::TestParamInfo<LineCase>& info) {
        // Cuts off the 14 characters of the prefix, so every screenshot name has to begin with it.
        // What is left must be unique and made of letters, digits and underscores, as GoogleTest
        // requires of test names.
        return std::string(info.param.screenshot).substr(std::string("setting_other_").size());
    });

TEST_F(SettingListsTest, EffectButtonCyclesOffOnAutoAndStoresEach) {
    // Starting from off makes the cycle predictable: three taps store 1, 2 and 0, and the label
    // ends on off again.
    DataKeeper::getInstance()->setEffect(kEffectSettingOff);
    SettingOtherLayer* other = open<SettingOtherLayer>(SettingLayer::kTagOtherBtn);
    auto* effect =
        dynamic_cast<EffectSwitchBtn*>(item(menuOf(other), SettingOtherLayer::kTagEffectBtn));
    ASSERT_NE(effect, nullptr);
    std::vector<long long> stored;
    for (int i = 0; i < 3; ++i) {
        tap(effect);
        // Read after each tap, which shows that the choice is stored at once and not when the
        // screen closes.
        stored.push_back(DataKeeper::getInstance()->getEffect());
    }
    EXPECT_EQ(stored, (std::vector<long long>{1, 2, 0}));
    EXPECT_EQ(labelText(effect, EffectSwitchBtn::kTagLabel),
              LocalizedString("MENU_SETTING_EFFECT_OFF"));
    EXPECT_EQ(events(), (std::vector<std::string>(3, "EffectSwitch")));
}

TEST_F(SettingListsTest, LinkRowsOpenTheirAddresses) {
    // The space and the plus sign both need escaping in the mail subject; they come out as %20 and
    // %2B.
    host.appVersion = "1.2 beta+3";
    SettingOtherLayer* other = open<SettingOtherLayer>(SettingLayer::kTagOtherBtn);
    // Drops the sounds made while opening the screen, so the four counted below belong to the four
    // taps.
    driver->audio().clearEvents();
    for (int tag : {SettingOtherLayer::kTagWebBtn, SettingOtherLayer::kTagWallBtn,
                    SettingOtherLayer::kTagReviewBtn, SettingOtherLayer::kTagBugBtn})
        tap(item(menuOf(other), tag));
    // Four taps give three addresses, because the wall row shows an interstitial instead of
    // opening one.
    EXPECT_EQ(urls(), (std::vector<std::string>{
                          "http://127.0.0.1:1/apps?la=en", "http://127.0.0.1:1/review/android",
                          "mailto:support@example.com?subject=Android%20ver%201.2%20beta%2B3%"
                          "20Grazmoor"}));
    EXPECT_EQ(host.callsNamed("showInterstitial").size(), 1u);
    // The wall row alone accounts for three of the six: the button event and two for the ad view.
    EXPECT_EQ(events(), (std::vector<std::string>{"HalvexApps", "ShowInterstitialButton",
                                                  "AdViewing_Interstitial", "AdViewing_All",
                                                  "Review", "BugReport"}));
    EXPECT_EQ(played("System_BtnPush.wav"), 4u);
}

TEST_F(SettingListsTest, DataTakeoverOpensOverTheLockedList) {
    SettingOtherLayer* other = open<SettingOtherLayer>(SettingLayer::kTagOtherBtn);
    tap(item(menuOf(other), SettingOtherLayer::kTagDataBtn));
    auto* takeover =
        dynamic_cast<DataTakeoverLayer*>(child(other, SettingOtherLayer::kTagDataTakeover));
    ASSERT_NE(takeover, nullptr);
    EXPECT_EQ(takeover->getZOrder(), 2);
    // The list below is locked for as long as the takeover layer lies over it.
    EXPECT_FALSE(dynamic_cast<engine::Menu*>(menuOf(other))->isEnabled());
    tap(firstChild(child(takeover, DataTakeoverLayer::kTagCloseMenu)));
    EXPECT_EQ(child(other, SettingOtherLayer::kTagDataTakeover), nullptr);
    EXPECT_TRUE(dynamic_cast<engine::Menu*>(menuOf(other))->isEnabled());
    // Giving the list back enables every row, yet the hidden LINE row stays
    // out of reach.
    host.clearCalls();
    // The recorded calls have just been cleared, so an event could only come from this tap.
    tap(item(menuOf(other), SettingOtherLayer::kTagLineBtn));
    EXPECT_TRUE(events().empty());
}

}  // namespace
