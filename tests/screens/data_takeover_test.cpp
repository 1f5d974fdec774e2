// The data takeover screen against a real server on loopback.
#include <gtest/gtest.h>

#include <algorithm>

#include "DataKeeper.h"
#include "DataTakeoverLayer.h"
#include "GameUtility.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "ScreensFixture.h"
#include "SettingLayer.h"
#include "SettingOtherLayer.h"
#include "engine/render/LabelBMFont.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "framework/HxServerAccount.h"

namespace {

// Moves a player's progress between installs by pressing the real buttons of the takeover screen,
// with a real server answering. A save shows an ID and a password; typed into the load form of
// another install, they bring over the saved progress and the account. The helpers open the screen
// afresh from the settings menu each time, and after a load they leave the alert up for the test
// to read and answer. Installs "a" and "b" take turns as the current one, so the keeper and the
// account always speak for the install selected last.
class DataTakeoverTest : public ServerScreensTest {
  protected:
    // The settings menu, its other-settings screen and the takeover over it.
    DataTakeoverLayer* openTakeover() {
        // The screen below is kept in a field so that a test can remove the takeover from it while
        // a request is still running.
        other = open<SettingOtherLayer>(SettingLayer::kTagOtherBtn);
        tap(item(child(other, SettingOtherLayer::kTagMenu), SettingOtherLayer::kTagDataBtn));
        auto* takeover =
            dynamic_cast<DataTakeoverLayer*>(child(other, SettingOtherLayer::kTagDataTakeover));
        EXPECT_NE(takeover, nullptr);
        return takeover;
    }
    // Buttons are found by position, and the positions change meaning with the form: at first 0 is
    // save and 1 is load, while on the load form 0 sends. A missing menu or an index past its end
    // gives null.
    engine::MenuItem* button(DataTakeoverLayer* takeover, std::size_t index) {
        engine::Node* menu = child(takeover, DataTakeoverLayer::kTagMenu);
        return menu && index < menu->getChildrenCount()
                   ? dynamic_cast<engine::MenuItem*>(menu->getChildren()[index])
                   : nullptr;
    }
    static engine::EditBox* box(DataTakeoverLayer* takeover, int tag) {
        return dynamic_cast<engine::EditBox*>(child(takeover, tag));
    }
    // Saves through the screen; the ID and password it shows.
    std::pair<std::string, std::string> saveThroughScreen() {
        DataTakeoverLayer* takeover = openTakeover();
        tap(button(takeover, 0));
        answer(true);
        // The menu disappears when the save has gone through, so its absence is the signal to wait
        // for. If it stays, the alert's text is printed with the failure.
        EXPECT_TRUE(driver->waitFor([&] {
            return child(takeover, DataTakeoverLayer::kTagMenu) == nullptr;
        })) << alertText(takeover);
        saveScreen("data_takeover_saved");
        std::pair<std::string, std::string> shown;
        for (const std::string& text : labelTexts(takeover)) {
            // Searching backwards from position 0 can only match at the start, which makes this a
            // prefix test. "ID\n" is 3 characters long, so "ID\nABCD" gives "ABCD"; "Password\n"
            // is 9. A value that is not shown stays empty.
            if (text.rfind("ID\n", 0) == 0) shown.first = text.substr(3);
            if (text.rfind("Password\n", 0) == 0) shown.second = text.substr(9);
        }
        return shown;
    }
    // Opens the load form and sends `id` and `password`; the screen.
    DataTakeoverLayer* loadThroughScreen(const std::string& id, const std::string& password) {
        DataTakeoverLayer* takeover = openTakeover();
        tap(button(takeover, 1));
        // The boxes are looked up after the load button is pressed, since they belong to the form
        // it opens.
        box(takeover, DataTakeoverLayer::kTagIdBox)->setText(id);
        box(takeover, DataTakeoverLayer::kTagPasswordBox)->setText(password);
        tap(button(takeover, 0));
        // The alert is still up on return, whether it tells of success or failure. The controls
        // stay locked until the caller answers it.
        EXPECT_TRUE(waitForAlert(takeover)) << "no answer to the load";
        return takeover;
    }
    // Both locks must be open: touches on the layer itself and the menu's own switch. A missing
    // menu counts as off.
    bool controlsOn(DataTakeoverLayer* takeover) {
        auto* menu = dynamic_cast<engine::Menu*>(child(takeover, DataTakeoverLayer::kTagMenu));
        return takeover->isTouchEnabled() && menu && menu->isEnabled();
    }

    SettingOtherLayer* other = nullptr;
};

TEST_F(DataTakeoverTest, ProgressMovesBetweenTwoFreshInstallsThroughTheScreens) {
    signUp();
    DataKeeper::getInstance()->setJewel(42);
    DataKeeper::getInstance()->setLevel(17);
    ASSERT_TRUE(DataKeeper::getInstance()->save());
    const auto [id, password] = saveThroughScreen();
    // The ID shown for the takeover is the account's user id, which lets later checks compare the
    // two directly.
    ASSERT_EQ(id, HxServerAccount::getUserId());
    ASSERT_FALSE(password.empty());

    newInstall("b");
    signUp();
    // The second install starts with no jewels, so the 42 found after the load can only come from
    // the first one's save.
    ASSERT_EQ(DataKeeper::getInstance()->getJewel(), 0);
    DataTakeoverLayer* takeover = loadThroughScreen(id, password);
    driver->step(0.5);
    saveScreen("data_takeover_loaded");
    EXPECT_EQ(alertText(takeover), LocalizedString("DATA_TAKEOVER_SUCCESS"));
    EXPECT_EQ(DataKeeper::getInstance()->getJewel(), 42);
    // Install "b" had signed up for an account of its own; the load replaces it with the one that
    // was saved.
    EXPECT_EQ(HxServerAccount::getUserId(), id);
    // Only the alert's OK leaves for a new main scene.
    EXPECT_EQ(GameUtility::getRunningScene(), settings);
    answer(true);
    driver->step(1.0);
    EXPECT_NE(dynamic_cast<MainScene*>(GameUtility::getRunningScene()), nullptr);
    // Read again after the scene change, to see that the loaded level survives the start of the
    // new main scene.
    EXPECT_EQ(DataKeeper::getInstance()->getLevel(), 17);
}

TEST_F(DataTakeoverTest, OldDeviceIsToldTheDataMovedAndMayStartANewAccount) {
    const std::string oldId = signUp();
    DataKeeper::getInstance()->setJewel(42);
    ASSERT_TRUE(DataKeeper::getInstance()->save());
    const auto [id, password] = saveThroughScreen();
    newInstall("b");
    signUp();
    loadThroughScreen(id, password);
    // From here both installs hold the same user id, and only the token tells them apart.
    ASSERT_EQ(HxServerAccount::getUserId(), oldId);
    refreshLists();  // the new device's first call of its own

    useInstall("a");
    DataKeeper::getInstance()->setJewel(45);    // progress made here since the save
    DataKeeper::getInstance()->setTutorial(5);  // done: no tutorial alert on the field
    ASSERT_TRUE(DataKeeper::getInstance()->save());
    driver->runScene(MainScene::scene());
    driver->stepFrames(1);
    auto* field = dynamic_cast<MainScene*>(GameUtility::getRunningScene());
    ASSERT_NE(field, nullptr);
    // No button is pressed here: starting the main scene is enough to make the server's refusal
    // appear.
    ASSERT_TRUE(waitForAlert(field)) << "the refused token went unnoticed";
    driver->step(0.5);  // the alert pops in
    saveScreen("data_takeover_old_device");
    EXPECT_EQ(alertText(field), LocalizedString("ACCOUNT_MOVED_ALERT"));
    answer(false);  // not now
    EXPECT_EQ(HxServerAccount::getUserId(), oldId);
    EXPECT_TRUE(field->isTouchEnabled());

    // A restore's 401 usually means a wrong password; from this install it
    // is the same refusal, and says so.
    DataTakeoverLayer* load = loadThroughScreen(id, password);
    EXPECT_EQ(alertText(load), LocalizedString("ACCOUNT_MOVED_ALERT"));
    answer(false);
    EXPECT_TRUE(controlsOn(load));
    // The server holds the 42 saved earlier and this install has 45, so 45 shows that the refused
    // load wrote nothing.
    EXPECT_EQ(DataKeeper::getInstance()->getJewel(), 45);

    // Every screen that asks the server says the same; this time: yes.
    DataTakeoverLayer* takeover = openTakeover();
    tap(button(takeover, 0));
    answer(true);
    ASSERT_TRUE(waitForAlert(takeover));
    EXPECT_EQ(alertText(takeover), LocalizedString("ACCOUNT_MOVED_ALERT"));
    answer(true);
    // Agreeing leads to a second alert that reports the new account, and it needs an answer of its
    // own before the controls come back.
    ASSERT_TRUE(waitForAlert(takeover));
    EXPECT_EQ(alertText(takeover), LocalizedString("ACCOUNT_NEW_DONE"));
    answer(true);
    EXPECT_TRUE(controlsOn(takeover));
    const std::string newId = HxServerAccount::getUserId();
    EXPECT_FALSE(newId.empty());
    EXPECT_NE(newId, oldId);
    EXPECT_EQ(DataKeeper::getInstance()->getJewel(), 45);  // the local progress stays

    // The new account works: the save goes through and shows its id.
    tap(button(takeover, 0));
    answer(true);
    ASSERT_TRUE(driver->waitFor([&] {
        return child(takeover, DataTakeoverLayer::kTagMenu) == nullptr;
    })) << alertText(takeover);
    const std::vector<std::string> shown = labelTexts(takeover);
    // The whole label is compared, so an id that is cut short or has extra text would not be
    // found.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "ID\n" + newId), shown.end());
}

TEST_F(DataTakeoverTest, WrongPasswordShowsTheServersWordsAndKeepsTheForm) {
    signUp();
    const auto [id, password] = saveThroughScreen();
    newInstall("b");
    signUp();
    DataKeeper::getInstance()->setJewel(3);
    // Any text reaches the server as typed; it is checked there.
    const std::string typed = password + "&x=1 'ü";
    DataTakeoverLayer* takeover = loadThroughScreen(id, typed);
    const std::string detail = alertText(takeover);
    EXPECT_FALSE(detail.empty());
    // The plain "error" is what the screen shows without an account or a server, so a different
    // text means the server's own words came through.
    EXPECT_NE(detail, "error");
    EXPECT_NE(detail, LocalizedString("DATA_TAKEOVER_SUCCESS"));
    EXPECT_FALSE(controlsOn(takeover));
    answer(true);
    EXPECT_TRUE(controlsOn(takeover));
    EXPECT_EQ(box(takeover, DataTakeoverLayer::kTagIdBox)->getText(), id);
    EXPECT_EQ(box(takeover, DataTakeoverLayer::kTagPasswordBox)->getText(), typed);
    EXPECT_EQ(DataKeeper::getInstance()->getJewel(), 3);
}

TEST_F(DataTakeoverTest, CancellingTheSaveAlertGivesTheButtonsBack) {
    signUp();
    DataTakeoverLayer* takeover = openTakeover();
    tap(button(takeover, 0));
    EXPECT_EQ(alertText(takeover), LocalizedString("DATA_TAKEOVER_ALERT_SAVE"));
    EXPECT_FALSE(controlsOn(takeover));
    answer(false);
    EXPECT_TRUE(controlsOn(takeover));
    // Both first buttons, save and load, are still there; the cancelled save did not change the
    // form.
    EXPECT_EQ(child(takeover, DataTakeoverLayer::kTagMenu)->getChildrenCount(), 2u);
}

TEST_F(DataTakeoverTest, WithoutAccountOrServerTheFailureAlertGivesControlsBack) {
    struct Case {
        const char* name;
        bool account;
        bool serverUp;
    };
    // The order matters: the first case needs an install without an account, and the second must
    // sign up while the server is still running, before it is killed.
    for (const Case& c : {Case{"no account", false, true}, Case{"server down", true, false}}) {
        SCOPED_TRACE(c.name);
        if (c.account) signUp();
        if (!c.serverUp) server.kill();
        DataTakeoverLayer* takeover = loadThroughScreen("ABCDEFGH", "password");
        EXPECT_EQ(alertText(takeover), "error");
        answer(true);
        EXPECT_TRUE(controlsOn(takeover));
        EXPECT_EQ(box(takeover, DataTakeoverLayer::kTagIdBox)->getText(), "ABCDEFGH");
    }
}

TEST_F(DataTakeoverTest, LoadAnsweredAfterTheScreenClosedChangesNothing) {
    signUp();
    DataKeeper::getInstance()->setJewel(42);
    ASSERT_TRUE(DataKeeper::getInstance()->save());
    const auto [id, password] = saveThroughScreen();
    newInstall("b");
    const std::string ownId = signUp();

    DataTakeoverLayer* takeover = openTakeover();
    tap(button(takeover, 1));
    box(takeover, DataTakeoverLayer::kTagIdBox)->setText(id);
    box(takeover, DataTakeoverLayer::kTagPasswordBox)->setText(password);
    tap(button(takeover, 0));
    // The screen goes before any further frame can bring the answer. The pointer to it must not be
    // used after this line.
    other->removeChildByTag(SettingOtherLayer::kTagDataTakeover);
    driver->step(2.0);  // the answer comes for a screen that is gone
    EXPECT_EQ(GameUtility::getRunningScene(), settings);
    // The saved 42 must not arrive: this install keeps its 0 jewels and, below, its own account.
    EXPECT_EQ(DataKeeper::getInstance()->getJewel(), 0);
    EXPECT_EQ(HxServerAccount::getUserId(), ownId);
}

TEST_F(DataTakeoverTest, TheLoadFormShowsItsOwnCaution) {
    DataTakeoverLayer* takeover = openTakeover();
    tap(button(takeover, 1));
    const std::vector<std::string> texts = labelTexts(takeover);
    // Exactly one label must carry the text, so a caution drawn twice fails as well as one left
    // out.
    auto shows = [&](const char* key) {
        return std::count(texts.begin(), texts.end(), LocalizedString(key)) == 1;
    };
    EXPECT_TRUE(shows("DATA_TAKEOVER_CAUTION_LOAD"));
    EXPECT_FALSE(shows("DATA_TAKEOVER_CAUTION_SAVE")) << "the save form's \"shown only once\"";
}

}  // namespace
