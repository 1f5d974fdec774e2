// Every screen that talks to the server, answered 200 by a stand-in on
// loopback with bodies no server of ours sends (an empty body, "[]", "null",
// a captive portal's page, the right answer cut short): each shows the
// failure alert, gives its controls back and changes nothing. The right
// answer, last, shows that the stand-in is really asked.
#include <gtest/gtest.h>

#include <algorithm>

#include "AppToAppLayer.h"
#include "DataKeeper.h"
#include "DataTakeoverLayer.h"
#include "GameDataConverter.h"
#include "InputLayer.h"
#include "LocalizedString.h"
#include "LoopbackHttpServer.h"
#include "MainScene.h"
#include "MenuEx.h"
#include "ScreensFixture.h"
#include "SettingLayer.h"
#include "SettingOtherLayer.h"
#include "engine/ui/EditBox.h"
#include "framework/HxServerAccount.h"
#include "records/ServerTables.h"

namespace {

// The account that SetUp stores. DataLoad compares against it to show that an odd answer did not
// replace the account.
constexpr const char* kOwnId = "OWNID001";

// One answer to serve. When cutShort is set, text is ignored and the body is made from the right
// answer of the path in question.
struct Body {
    const char* name;
    std::string text;
    bool cutShort = false;  // the right answer without its last two characters
};

std::vector<Body> oddBodies() {
    return {{"empty", ""},
            {"array", "[]"},
            {"null", "null"},
            {"portal page", "<html><body><form>Sign in to use the Wi-Fi</form></body></html>"},
            {"cut short", "", true}};
}

// Points the game at the loopback stub and starts each test from a stored account and a saved
// balance of 3 jewels. A test serves a body at a path, works the screen that asks for it, answers
// the alert and then checks that data and controls are as before. The right body is served at the
// end of most tests and has to make the change the odd ones did not.
class OddAnswersTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        useServer(stub.url("/"), "TestApiKey000016");
        HxServerAccount::store(kOwnId, "token-of-this-install");
        // A balance other than 0 makes a wipe visible as well as a payment.
        DataKeeper::getInstance()->setJewel(3);
        ASSERT_TRUE(DataKeeper::getInstance()->save());
    }
    // Serves `body` (or `right` cut short) at `path` with status 200.
    void serve(const std::string& path, const Body& body, const std::string& right) {
        // Two characters are enough to break the JSON: {"invitation":{"num":5}} loses both closing
        // braces. `right` needs at least two characters, because the unsigned length would wrap
        // below that and the string would be served whole.
        stub.serve(path, body.cutShort ? right.substr(0, right.size() - 2) : body.text);
    }
    // Waits for the alert over `layer` and answers OK; its text.
    std::string answerTheAlert(engine::Layer* layer) {
        EXPECT_TRUE(driver->waitFor([&] { return alert(layer) != nullptr; })) << "no alert";
        // The text is copied before OK is pressed, since OK dismisses the alert.
        std::string text = alertText(layer);
        answer(true);
        return text;
    }
    // Goes through the settings grid and the other-settings screen on each call, so that a loop
    // gets a takeover screen for every body. The result is null when the layer did not appear.
    DataTakeoverLayer* openTakeover() {
        auto* other = open<SettingOtherLayer>(SettingLayer::kTagOtherBtn);
        tap(item(child(other, SettingOtherLayer::kTagMenu), SettingOtherLayer::kTagDataBtn));
        return dynamic_cast<DataTakeoverLayer*>(child(other, SettingOtherLayer::kTagDataTakeover));
    }
    // Finds an item by its position in the menu, not by tag. A missing menu, an index past the end
    // or a child that is no MenuItem gives null.
    static engine::MenuItem* menuItem(engine::Node* layer, int menuTag, std::size_t index) {
        engine::Node* menu = child(layer, menuTag);
        return menu && index < menu->getChildrenCount()
                   ? dynamic_cast<engine::MenuItem*>(menu->getChildren()[index])
                   : nullptr;
    }
    static long long jewels() { return DataKeeper::getInstance()->getJewel(); }
    // Asks a newly created manager each time instead of one that a screen holds.
    static std::size_t presentRows() { return PresentManager::create()->getPresents().size(); }
    static std::vector<std::string> presentIds() {
        std::vector<std::string> ids;
        for (const auto& row : PresentManager::create()->getPresents())
            ids.push_back(row->getPresentId());
        return ids;
    }
    // Writes an unclaimed present straight into the local table, with no server involved. Claiming
    // such a row pays its num in jewels.
    static void localPresent(const std::string& id, int num) {
        Present* row = Present::create();
        row->setPresentId(id);
        row->setPresentNum(num);
        row->setPresentType(0);
        row->setIsGot(0);
        PresentManager::create()->save(row);
    }

    // As a member it exists before SetUp asks for its url, and it is destroyed only after TearDown
    // has run.
    LoopbackHttpServer stub;
};

TEST_F(OddAnswersTest, DataSave) {
    const std::string right = R"({"user":{"user_id":"OWNID001","password":"PASSWORD"}})";
    for (const Body& body : oddBodies()) {
        SCOPED_TRACE(body.name);
        serve("/account/data/store", body, right);
        DataTakeoverLayer* takeover = openTakeover();
        ASSERT_NE(takeover, nullptr);
        tap(menuItem(takeover, DataTakeoverLayer::kTagMenu, 0));
        answer(true);  // yes, save
        EXPECT_EQ(answerTheAlert(takeover), "error");
        EXPECT_TRUE(takeover->isTouchEnabled());
        // Two items mean that the choice between saving and loading is still offered.
        EXPECT_EQ(child(takeover, DataTakeoverLayer::kTagMenu)->getChildrenCount(), 2u);
    }
    stub.serve("/account/data/store", right);
    DataTakeoverLayer* takeover = openTakeover();
    tap(menuItem(takeover, DataTakeoverLayer::kTagMenu, 0));
    answer(true);
    // Success shows in the menu going away, so that is what the wait watches; the password is then
    // read from the labels.
    ASSERT_TRUE(
        driver->waitFor([&] { return child(takeover, DataTakeoverLayer::kTagMenu) == nullptr; }));
    const std::vector<std::string> shown = labelTexts(takeover);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Password\nPASSWORD"), shown.end());
}

TEST_F(OddAnswersTest, DataLoad) {
    // The save is exported while the balance is 42 and the balance then goes back to 3. A restore
    // therefore shows as 3 turning into 42, and the export has to stay between the two setJewel
    // calls.
    DataKeeper::getInstance()->setJewel(42);
    const std::string save = GameDataConverter::playerDataToJsonStr();
    DataKeeper::getInstance()->setJewel(3);
    // The save is already JSON, so it is spliced in without quotes.
    const std::string right =
        R"({"data":)" + save + R"(,"user":{"user_id":"MOVED001","token":"new-token"}})";
    // Counted before the loop so that the later check can tell that every odd body was really
    // fetched.
    const int sent = stub.hits("/account/data/restore");
    for (const Body& body : oddBodies()) {
        SCOPED_TRACE(body.name);
        serve("/account/data/restore", body, right);
        DataTakeoverLayer* takeover = openTakeover();
        ASSERT_NE(takeover, nullptr);
        // One menu tag serves both states of the layer: item 1 opens the load form, and from then
        // on item 0 is its send button. The order of the taps matters.
        tap(menuItem(takeover, DataTakeoverLayer::kTagMenu, 1));  // the load form
        dynamic_cast<engine::EditBox*>(child(takeover, DataTakeoverLayer::kTagIdBox))
            ->setText("MOVED001");
        tap(menuItem(takeover, DataTakeoverLayer::kTagMenu, 0));  // send
        EXPECT_EQ(answerTheAlert(takeover), "error");
        EXPECT_TRUE(takeover->isTouchEnabled());
        EXPECT_EQ(HxServerAccount::getUserId(), kOwnId);
        EXPECT_EQ(jewels(), 3);
    }
    // Five is the number of bodies in oddBodies, so a body added there changes this sum.
    EXPECT_EQ(stub.hits("/account/data/restore"), sent + 5);
    stub.serve("/account/data/restore", right);
    DataTakeoverLayer* takeover = openTakeover();
    // No id is typed in this run. The stub answers whatever it is sent, and the new id comes from
    // the answer.
    tap(menuItem(takeover, DataTakeoverLayer::kTagMenu, 1));
    tap(menuItem(takeover, DataTakeoverLayer::kTagMenu, 0));
    EXPECT_EQ(answerTheAlert(takeover), LocalizedString("DATA_TAKEOVER_SUCCESS"));
    EXPECT_EQ(HxServerAccount::getUserId(), "MOVED001");
    EXPECT_EQ(jewels(), 42);
}

TEST_F(OddAnswersTest, InvitationIdInput) {
    const std::string right = R"({"invitation":{"num":5}})";
    // The input with a whole id typed in.
    auto openInput = [this] {
        auto* treasure = open<AppToAppLayer>(SettingLayer::kTagTreasureBtn);
        tap(dynamic_cast<engine::MenuItem*>(treasure->listMenu()->getChildren().back()));
        auto* input = dynamic_cast<InputLayer*>(child(treasure, AppToAppLayer::kTagInput));
        if (auto* box = dynamic_cast<engine::EditBox*>(child(input, InputLayer::kTagEditBox)))
            box->insertText("FRIEND01");
        return input;
    };
    for (const Body& body : oddBodies()) {
        SCOPED_TRACE(body.name);
        serve("/app/invitation", body, right);
        InputLayer* input = openInput();
        ASSERT_NE(input, nullptr);
        tap(menuItem(input, InputLayer::kTagMenu, 0));
        EXPECT_EQ(answerTheAlert(input), "error");
        EXPECT_EQ(jewels(), 3);
    }
    // A count that is not a whole number of jewels is no answer either.
    for (const char* wrongCount : {R"({"invitation":{"num":-5}})", R"({"invitation":{"num":"5"}})",
                                   R"({"invitation":{"num":2.5}})"}) {
        SCOPED_TRACE(wrongCount);
        stub.serve("/app/invitation", wrongCount);
        InputLayer* input = openInput();
        tap(menuItem(input, InputLayer::kTagMenu, 0));
        EXPECT_EQ(answerTheAlert(input), "error");
        EXPECT_EQ(jewels(), 3);
    }
    stub.serve("/app/invitation", right);
    InputLayer* input = openInput();
    tap(menuItem(input, InputLayer::kTagMenu, 0));
    EXPECT_NE(answerTheAlert(input), "error");
    EXPECT_EQ(jewels(), 8);
}

TEST_F(OddAnswersTest, RefusalsOfAnySizeShowAReadableText) {
    DataTakeoverLayer* takeover = openTakeover();
    tap(menuItem(takeover, DataTakeoverLayer::kTagMenu, 0));
    std::string longDetail;
    for (int i = 0; i < 5000; ++i) longDetail += "長い";
    const struct {
        int status;
        std::string body, shown;
    } cases[] = {
        {500, "<html>Internal Server Error</html>", "error"},
        {401, "", "error"},  // no refusal of ours: no talk of another device
        {409, R"({"detail":"Already saved."})", "Already saved."},
        {400, R"({"detail":")" + longDetail + R"("})",
         longDetail.substr(0, std::size_t{200} * 3) + "…"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        stub.serve("/account/data/store", c.body, "application/json", c.status);
        tap(menuItem(takeover, DataTakeoverLayer::kTagMenu, 0));
        answer(true);
        EXPECT_EQ(answerTheAlert(takeover), c.shown);
    }
}

TEST_F(OddAnswersTest, PresentClaim) {
    const std::string right = R"({"status":"ok"})";
    // A single row worth 4 jewels. It survives every odd answer below, so the same row is still
    // there to be claimed at the end.
    localPresent("11", 4);
    auto pressPresent = [this] {
        auto* treasure = open<AppToAppLayer>(SettingLayer::kTagTreasureBtn);
        // Presents come before the share and input rows, so with no offers stored the present is
        // at the front.
        tap(dynamic_cast<engine::MenuItem*>(treasure->listMenu()->getChildren().front()));
        return treasure;
    };
    for (const Body& body : oddBodies()) {
        SCOPED_TRACE(body.name);
        serve("/app/present", body, right);
        AppToAppLayer* treasure = pressPresent();
        EXPECT_EQ(answerTheAlert(treasure), "error");
        EXPECT_EQ(jewels(), 3);
        EXPECT_EQ(presentRows(), 1u);  // still unclaimed
    }
    stub.serve("/app/present", right);
    AppToAppLayer* treasure = pressPresent();
    EXPECT_NE(answerTheAlert(treasure), "error");
    // The row's num is added to the starting balance, 3 + 4 = 7, and the row goes from the table
    // with it.
    EXPECT_EQ(jewels(), 7);
    EXPECT_EQ(presentRows(), 0u);
}

TEST_F(OddAnswersTest, ListRefreshesOfTheMainSceneAndTheSettingsMenuKeepTheTables) {
    const std::string presents = R"({"presents":[{"id":12,"present_type":0,"num":2}]})";
    const std::string offers = R"({"app2app2":[{"id":1,"num":7,"present_type":0,"is_got":false,)"
                               R"("to_app":{"id":"one","app_name_ja":"One","package_name":"p",)"
                               R"("app_id":"1","url_scheme":"one://","icon":""}}]})";
    const std::string invitations =
        R"({"invitations":[{"id":3,"present_type":0,"num":5,"icon":"","target_user_id":"F1"}]})";
    // The local row has id 11 while the right list holds only 12, which tells a kept table from a
    // replaced one.
    localPresent("11", 4);
    for (const Body& body : oddBodies()) {
        SCOPED_TRACE(body.name);
        serve("/app/present", body, presents);
        serve("/app/app2app", body, offers);
        serve("/app/invitation", body, invitations);
        // Taken before the scene starts, so that only requests made in this round count.
        const int presentsAsked = stub.hits("/app/present");
        const int invitationsAsked = stub.hits("/app/invitation");
        driver->runScene(MainScene::scene());
        // List refreshes are watched through the stub's hit counts here, since the test expects no
        // change in the tables to wait for.
        ASSERT_TRUE(driver->waitFor([&] { return stub.hits("/app/present") > presentsAsked; }));
        showSettings();
        ASSERT_TRUE(
            driver->waitFor([&] { return stub.hits("/app/invitation") > invitationsAsked; }));
        // A hit proves only that the request arrived. The half second lets the answer be handled
        // before the tables are checked for being unchanged.
        driver->step(0.5);
        EXPECT_EQ(presentIds(), std::vector<std::string>{"11"});
        EXPECT_TRUE(AppToAppManager::create()->getAppToApps().empty());
        EXPECT_TRUE(InvitationManager::create()->getInvitations().empty());
    }
    stub.serve("/app/present", presents);
    stub.serve("/app/app2app", offers);
    stub.serve("/app/invitation", invitations);
    driver->runScene(MainScene::scene());
    // Here the table does change, so it can be waited on directly. Row 11 has to be gone: the
    // server's list replaces the local one and is not merged into it.
    ASSERT_TRUE(driver->waitFor([&] { return presentIds() == std::vector<std::string>{"12"}; }));
    showSettings();
    ASSERT_TRUE(
        driver->waitFor([&] { return !InvitationManager::create()->getInvitations().empty(); }));
    EXPECT_EQ(AppToAppManager::create()->getAppToApps().size(), 1u);
}

}  // namespace
