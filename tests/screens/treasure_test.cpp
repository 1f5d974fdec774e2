// The treasure screen and the invitation-id input against a real server.
#include <gtest/gtest.h>

#include "AppToAppLayer.h"
#include "BackKeyScreen.h"
#include "DataKeeper.h"
#include "Geometry.h"
#include "InputLayer.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "MenuEx.h"
#include "MenuScreenParts.h"
#include "RewardRowParts.h"
#include "ScreensFixture.h"
#include "SettingLayer.h"
#include "engine/platform/Device.h"
#include "engine/render/LabelBMFont.h"
#include "engine/ui/EditBox.h"
#include "framework/HxServerAccount.h"
#include "records/ServerTables.h"

namespace {

// Plays the treasure list against a running server. A test signs up, has the admin tool grant a
// present or an offer, pulls the lists into the local tables with refreshLists and only then opens
// the screen, whose rows come from those tables. Claims are answered later, so claim waits for the
// alert before a test reads the balance. Some tests fill the tables themselves and need no grant.
class TreasureTest : public ServerScreensTest {
  protected:
    AppToAppLayer* openTreasure() { return open<AppToAppLayer>(SettingLayer::kTagTreasureBtn); }
    // The list rows, top to bottom.
    static std::vector<engine::MenuItem*> rows(AppToAppLayer* treasure) {
        std::vector<engine::MenuItem*> found;
        // listMenu is null while the invitation input is open, and the result is then empty.
        // Children that are no menu items are passed over.
        if (MenuEx* menu = treasure->listMenu())
            for (engine::Node* node : menu->getChildren())
                if (auto* row = dynamic_cast<engine::MenuItem*>(node)) found.push_back(row);
        return found;
    }
    // The topmost row of the wanted type, or null if there is none; the tests use the null to show
    // that a paid row has left the list.
    template <class Row>
    static Row* firstRow(AppToAppLayer* treasure) {
        for (engine::MenuItem* row : rows(treasure))
            if (auto* wanted = dynamic_cast<Row*>(row)) return wanted;
        return nullptr;
    }
    // The name compared is the one stored in the record: the offer put as "one" with the title
    // "One" is found as "one".
    static AppToAppBtn* offerRow(AppToAppLayer* treasure, const std::string& name) {
        for (engine::MenuItem* row : rows(treasure))
            if (auto* offer = dynamic_cast<AppToAppBtn*>(row))
                if (offer->getAppToApp()->getName() == name) return offer;
        return nullptr;
    }
    // Taps `row` and waits for the alert that ends the claim.
    void claim(AppToAppLayer* treasure, engine::MenuItem* row) {
        // A failed ASSERT ends only this helper, not the test that called it, so the checks after
        // a claim still run.
        ASSERT_NE(row, nullptr);
        tap(row);
        ASSERT_TRUE(waitForAlert(treasure)) << "no answer to the claim";
    }
    // Every row's text and icon inside the row, the text clear of the icon.
    static void expectRowsInsideTheirBoxes(AppToAppLayer* treasure) {
        for (engine::MenuItem* row : rows(treasure)) {
            const engine::Rect box = test::worldBox(row);
            EXPECT_EQ(test::labelsOutside(row, box), std::vector<std::string>{});
            engine::Node* icon = row->getChildByTag(reward_row::kTagIcon);
            auto* text =
                dynamic_cast<engine::LabelBMFont*>(row->getChildByTag(reward_row::kTagText));
            // A row without an icon or without a text has only its labels checked.
            if (!icon || !text) continue;
            const engine::Rect iconBox = test::worldBox(icon);
            EXPECT_TRUE(test::inside(iconBox, box)) << test::describe(iconBox);
            // The visible glyphs have to start to the right of the icon; touching it already
            // fails.
            EXPECT_GT(test::inkBox(text).minX(), iconBox.maxX()) << text->getString();
        }
    }
    // The alert text for a paid reward: the number between two localized parts, so the checks hold
    // in any language.
    static std::string rewardText(int reward) {
        return menu_screen::format("%s%d%s", LocalizedString("INVITATION_ID_PRESENT_GET_PRE"),
                                   reward, LocalizedString("INVITATION_ID_PRESENT_GET_SU"));
    }
    static long long jewels() { return DataKeeper::getInstance()->getJewel(); }
    // Puts an unclaimed present into the local table only; the server is not told of it.
    static Present* localPresent(const std::string& id, int num) {
        Present* row = Present::create();
        row->setPresentId(id);
        row->setPresentNum(num);
        row->setPresentType(0);
        row->setIsGot(0);
        PresentManager::create()->save(row);
        return row;
    }
};

TEST_F(TreasureTest, PresentIsPaidOnceAndLeavesTheList) {
    // The admin tool grants by user id, so the account has to exist first.
    const std::string userId = signUp();
    ASSERT_EQ(server.admin("grant-present " + userId + " 5"), 0);
    refreshLists();
    AppToAppLayer* treasure = openTreasure();
    ASSERT_EQ(rows(treasure).size(), 3u);  // the present, the share row, the input row
    saveScreen("treasure");
    expectRowsInsideTheirBoxes(treasure);

    claim(treasure, firstRow<PresentBtn>(treasure));
    EXPECT_EQ(alertText(treasure), rewardText(5));
    EXPECT_EQ(jewels(), 5);
    // The present has left the table while the alert is still showing.
    EXPECT_TRUE(PresentManager::create()->getPresents().empty());
    EXPECT_TRUE(hasEvent("HxApps_PresentReward"));
    answer(true);
    // The list follows once OK is pressed: three rows become two.
    EXPECT_EQ(rows(treasure).size(), 2u);
    EXPECT_TRUE(treasure->listMenu()->isEnabled());
}

TEST_F(TreasureTest, AClaimWhoseAnswerWasLostIsPaidOnceOnTheRetry) {
    const std::string userId = signUp();
    ASSERT_EQ(server.admin("grant-present " + userId + " 6"), 0);
    refreshLists();
    AppToAppLayer* treasure = openTreasure();
    PresentBtn* row = firstRow<PresentBtn>(treasure);
    ASSERT_NE(row, nullptr);
    // The claim reached the server and was recorded; its answer never came back.
    graz::testing::ApiClient direct(server);
    // The second client uses the game's own id and token, so the server records the claim for this
    // very account while the game sees no answer.
    graz::testing::Account account{userId, HxServerAccount::getToken()};
    auto lost =
        direct.post("app/present", &account, {{"present_id", row->getPresent()->getPresentId()}});
    ASSERT_TRUE(lost && lost->status == 200);
    // The server counts the present as claimed, yet nothing has been paid on this side so far.
    EXPECT_EQ(jewels(), 0);

    // The retry sends a claim the server already knows. It has to be answered as a success and pay
    // 6 once, neither 0 nor 12.
    claim(treasure, row);
    EXPECT_EQ(alertText(treasure), rewardText(6));
    EXPECT_EQ(jewels(), 6);
    answer(true);
    EXPECT_EQ(firstRow<PresentBtn>(treasure), nullptr);
    // Paid in the same step as the row was claimed: both are in the file.
    DataKeeper::getInstance()->fetch();
    // fetch read the saved values back, so a payment kept only in memory would show up here as a
    // missing 6.
    EXPECT_EQ(jewels(), 6);
    EXPECT_TRUE(PresentManager::create()->getPresents().empty());
    // A fresh list from the server must not bring the claimed present back, and installBtn makes
    // the open screen take up the refreshed tables.
    refreshLists();
    treasure->installBtn();
    EXPECT_EQ(firstRow<PresentBtn>(treasure), nullptr);
    EXPECT_EQ(jewels(), 6);
}

TEST_F(TreasureTest, JapaneseRowsStayInsideTheirBoxes) {
    // Set before the screen opens, so that its rows are built with Japanese texts.
    engine::Device::setCurrentLanguage(engine::LanguageType::Japanese);
    localPresent("p1", 1);
    for (const char* name : {"one", "two"}) {
        AppToApp* offer = AppToApp::create();
        // One word serves as id, name and end of the package name, which lets installedPackages
        // below pick out the first offer.
        offer->setAppToAppId(name);
        offer->setName(name);
        offer->setPacakgeName(std::string("com.example.") + name);
        offer->setPresentNum(100);
        offer->setIsGot(0);
        AppToAppManager::create()->save(offer);
    }
    // Only one of the two offers counts as installed, so both kinds of offer row are measured.
    host.installedPackages = {"com.example.one"};
    AppToAppLayer* treasure = openTreasure();
    ASSERT_EQ(rows(treasure).size(), 5u);  // two offers, the present, share and input
    saveScreen("treasure_ja");
    expectRowsInsideTheirBoxes(treasure);
}

TEST_F(TreasureTest, OfferOpensTheStoreUntilInstalledThenPaysOnce) {
    signUp();
    ASSERT_EQ(
        server.admin("put-offer one 7 1 One com.example.one 111 exone:// http://127.0.0.1:1/a.png"),
        0);
    ASSERT_EQ(
        server.admin("put-offer two 9 1 Two com.example.two 222 extwo:// http://127.0.0.1:1/b.png"),
        0);
    // In place before the screen opens, since the rows are then checked for their installed state.
    host.installedPackages = {"com.example.one"};
    refreshLists();
    AppToAppLayer* treasure = openTreasure();
    // Two offers, the share row and the input row; no present was granted.
    ASSERT_EQ(rows(treasure).size(), 4u);
    ASSERT_TRUE(offerRow(treasure, "one") && offerRow(treasure, "two"));
    EXPECT_TRUE(offerRow(treasure, "one")->getIsInstalled());
    EXPECT_FALSE(offerRow(treasure, "two")->getIsInstalled());
    saveScreen("treasure_offers");
    expectRowsInsideTheirBoxes(treasure);

    // An offer that is not installed leads to the store. The half second gives a mistaken claim
    // time to show its alert before the checks that there is none and that nothing was paid.
    tap(offerRow(treasure, "two"));
    driver->step(0.5);
    const auto opened = host.callsNamed("openURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].args[0], "http://127.0.0.1:1/store/details?id=com.example.two");
    EXPECT_EQ(alert(treasure), nullptr);
    EXPECT_EQ(jewels(), 0);

    // The installed offer is claimed instead, and pays the 7 jewels it was put with.
    claim(treasure, offerRow(treasure, "one"));
    EXPECT_EQ(alertText(treasure),
              menu_screen::format("%s%d%s", LocalizedString("MENU_RECCOMEND_HXAPP_DL_ALERT_PREFIX"),
                                  7, LocalizedString("MENU_RECCOMEND_HXAPP_DL_ALERT_SUFIX")));
    EXPECT_EQ(jewels(), 7);
    EXPECT_TRUE(hasEvent("HxApps_AppToAppReward"));
    answer(true);
    EXPECT_EQ(offerRow(treasure, "one"), nullptr);
    EXPECT_NE(offerRow(treasure, "two"), nullptr);
    // The paid offer has to stay away even after the lists are pulled again.
    refreshLists();
    treasure->installBtn();
    EXPECT_EQ(offerRow(treasure, "one"), nullptr);
}

TEST_F(TreasureTest, InvitationIdEnteredPaysTheInviteeThenTheInviterClaims) {
    // The inviter belongs to the first install, which useInstall("a") returns to below.
    // newInstall("b") gives the invitee separate local data and an account of its own.
    const std::string inviter = signUp();
    newInstall("b");
    const std::string invitee = signUp();
    AppToAppLayer* treasure = openTreasure();
    const std::vector<engine::MenuItem*> list = rows(treasure);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(labelTexts(list[0]).front(),
              std::string(LocalizedString("INVITATION_ID_LBL")) + ": " + invitee);
    tap(list[0]);
    const auto shared = host.callsNamed("tweet");
    ASSERT_EQ(shared.size(), 1u);
    // The shared text carries the invitee's own id between two localized parts.
    EXPECT_EQ(shared[0].args[0], std::string(LocalizedString("POST_SNS_PUREFIX")) + invitee +
                                     LocalizedString("POST_SNS_SUFFIX"));

    tap(list[1]);
    auto* input = dynamic_cast<InputLayer*>(child(treasure, AppToAppLayer::kTagInput));
    ASSERT_NE(input, nullptr);
    // The list is gone while the input is open, so rows() would be empty here.
    EXPECT_EQ(treasure->listMenu(), nullptr);
    auto* box = dynamic_cast<engine::EditBox*>(child(input, InputLayer::kTagEditBox));
    box->insertText(inviter + "XYZ");  // typed: the box keeps eight characters
    // This holds because a user id is eight characters long: the three extra letters are the ones
    // dropped.
    EXPECT_EQ(box->getText(), inviter);
    saveScreen("invitation_input");
    tap(child(input, InputLayer::kTagMenu)->getChildren().front());  // send
    ASSERT_TRUE(waitForAlert(input)) << "no answer to the invitation id";
    // The server sets the amount, so it is read from the balance and then compared with the alert
    // instead of being fixed here.
    const long long reward = jewels();
    EXPECT_GT(reward, 0);
    EXPECT_EQ(alertText(input), rewardText(static_cast<int>(reward)));
    answer(true);
    EXPECT_EQ(child(treasure, AppToAppLayer::kTagInput), nullptr);
    EXPECT_EQ(rows(treasure).size(), 2u);
    EXPECT_TRUE(treasure->listMenu()->isEnabled());

    useInstall("a");
    refreshLists();
    // Opened again because the earlier pointer belongs to the invitee's screen.
    treasure = openTreasure();
    InvitationBtn* invitation = firstRow<InvitationBtn>(treasure);
    ASSERT_NE(invitation, nullptr);
    EXPECT_EQ(invitation->getInvitation()->getTargetUserId(), invitee);
    // Copied before the claim, which removes the invitation from the table.
    const int num = invitation->getInvitation()->getPresentNum();
    claim(treasure, invitation);
    EXPECT_EQ(alertText(treasure), rewardText(num));
    EXPECT_EQ(jewels(), num);
    EXPECT_TRUE(InvitationManager::create()->getInvitations().empty());
}

TEST_F(TreasureTest, AnInvitationIdWhoseAnswerWasLostIsPaidOnceByTheRetry) {
    const std::string inviter = signUp();
    newInstall("b");
    const std::string invitee = signUp();
    AppToAppLayer* treasure = openTreasure();
    auto enter = [&] {
        tap(rows(treasure).back());
        auto* input = dynamic_cast<InputLayer*>(child(treasure, AppToAppLayer::kTagInput));
        EXPECT_NE(input, nullptr);
        if (!input) return;
        dynamic_cast<engine::EditBox*>(child(input, InputLayer::kTagEditBox))->insertText(inviter);
        tap(child(input, InputLayer::kTagMenu)->getChildren().front());
        // Ends with the reward's alert over the input, or with the input closed.
        EXPECT_TRUE(driver->waitFor([&] {
            engine::Node* open = child(treasure, AppToAppLayer::kTagInput);
            return !open || alert(open);
        }));
    };
    // A device that never sent this entry is not paid for the server's repeat.
    graz::testing::ApiClient direct(server);
    graz::testing::Account account{invitee, HxServerAccount::getToken()};
    auto lost =
        direct.post("app/invitation", &account, {{"target_user_id", inviter}, {"is_input", "1"}});
    ASSERT_TRUE(lost && lost->status == 200);
    enter();
    EXPECT_EQ(child(treasure, AppToAppLayer::kTagInput), nullptr) << "closed without an alert";
    EXPECT_EQ(jewels(), 0);

    // This device sent it and the answer was lost: the retry pays, once.
    DataKeeper* keeper = DataKeeper::getInstance();
    keeper->setInvitationEntry(DataKeeper::kInvitationEntrySent);
    ASSERT_TRUE(keeper->save());
    enter();
    const int reward = 10;  // the server's default for entering an id
    EXPECT_EQ(alertText(child(treasure, AppToAppLayer::kTagInput)), rewardText(reward));
    answer(true);
    keeper->fetch();  // the jewels and the mark reached the file together
    EXPECT_EQ(jewels(), reward);
    EXPECT_EQ(keeper->getInvitationEntry(), DataKeeper::kInvitationEntryPaid);
    enter();
    EXPECT_EQ(child(treasure, AppToAppLayer::kTagInput), nullptr);
    EXPECT_EQ(jewels(), reward);
}

TEST_F(TreasureTest, InvitationIdBoxTakesAtMostEightCharacters) {
    signUp();
    AppToAppLayer* treasure = openTreasure();
    tap(rows(treasure).back());
    auto* input = dynamic_cast<InputLayer*>(child(treasure, AppToAppLayer::kTagInput));
    ASSERT_NE(input, nullptr);
    auto* box = dynamic_cast<engine::EditBox*>(child(input, InputLayer::kTagEditBox));
    ASSERT_NE(box, nullptr);
    box->setText("あいうえおかきくけこ");
    EXPECT_EQ(box->getText(), "あいうえおかきく");
    // Nothing is sent until the id has its length.
    box->setText("");
    engine::Node* send = child(input, InputLayer::kTagMenu)->getChildren().front();
    for (const char* typed : {"", "NOSUCHI"}) {
        box->insertText(typed);
        tap(send);
        EXPECT_EQ(alert(input), nullptr) << typed;
        EXPECT_LT(send->getOpacity(), 255) << "the send button looks off";
    }
    // An id the server does not know: its word, and the input closes.
    box->insertText("D");
    EXPECT_EQ(send->getOpacity(), 255);
    tap(send);
    ASSERT_TRUE(waitForAlert(input));
    EXPECT_NE(alertText(input), "error");
    answer(true);
    EXPECT_EQ(child(treasure, AppToAppLayer::kTagInput), nullptr);
    EXPECT_EQ(jewels(), 0);
}

TEST_F(TreasureTest, WithoutAccountClaimsEndInTheErrorAlert) {
    localPresent("p1", 5);
    AppToAppLayer* treasure = openTreasure();
    claim(treasure, firstRow<PresentBtn>(treasure));
    EXPECT_EQ(alertText(treasure), "error");
    answer(true);
    // An unexplained failure closes the screen and gives the grid back.
    EXPECT_EQ(child(settings, SettingLayer::kTagScreen), nullptr);
    EXPECT_TRUE(
        dynamic_cast<engine::Menu*>(child(settings, SettingLayer::kTagGridMenu))->isEnabled());
    EXPECT_EQ(jewels(), 0);
    EXPECT_EQ(PresentManager::create()->getPresents().size(), 1u);

    treasure = openTreasure();
    tap(rows(treasure).back());
    auto* input = dynamic_cast<InputLayer*>(child(treasure, AppToAppLayer::kTagInput));
    ASSERT_NE(input, nullptr);
    dynamic_cast<engine::EditBox*>(child(input, InputLayer::kTagEditBox))->insertText("FRIEND01");
    tap(child(input, InputLayer::kTagMenu)->getChildren().front());
    EXPECT_EQ(alertText(input), "error");
    answer(true);
    EXPECT_EQ(child(treasure, AppToAppLayer::kTagInput), nullptr);
}

TEST_F(TreasureTest, ClaimAnsweredAfterTheScreenClosedStillPaysOnce) {
    const std::string userId = signUp();
    ASSERT_EQ(server.admin("grant-present " + userId + " 4"), 0);
    refreshLists();
    AppToAppLayer* treasure = openTreasure();
    // Tapped directly, because claim would wait for the alert and the screen has to go before the
    // answer comes.
    tap(firstRow<PresentBtn>(treasure));
    // From here on `treasure` must not be touched; the claim has to finish without its screen.
    settings->removeChildByTag(SettingLayer::kTagScreen);
    // No screen is left to show an alert, so the wait watches the table. The payment comes in the
    // same step as the removal, so the balance can be read straight away.
    EXPECT_TRUE(driver->waitFor([] { return PresentManager::create()->getPresents().empty(); }));
    EXPECT_EQ(jewels(), 4);
}

}  // namespace

namespace {

// The field hands its back key to the topmost screen (BackKeyScreen); here
// the settings menu stands alone, so the key's handler is called directly.
TEST_F(TreasureTest, BackKeyClosesTheIdInputThenTheTreasureScreen) {
    AppToAppLayer* treasure = openTreasure();
    engine::Node* scene = settings->getParent();
    tap(rows(treasure).back());
    ASSERT_NE(child(treasure, AppToAppLayer::kTagInput), nullptr);
    EXPECT_TRUE(back_key::closeTopmost(scene));
    driver->step(0.1);
    EXPECT_EQ(child(treasure, AppToAppLayer::kTagInput), nullptr);
    EXPECT_EQ(rows(treasure).size(), 2u) << "the list is back: the share and the input row";
    EXPECT_TRUE(back_key::closeTopmost(scene));
    driver->step(0.1);
    EXPECT_EQ(child(settings, SettingLayer::kTagScreen), nullptr);
    EXPECT_TRUE(back_key::closeTopmost(scene));
    driver->step(0.5);
    EXPECT_EQ(scene->getChildByTag(MainScene::kTagSettingLayer), nullptr)
        << "then the settings menu";
}

}  // namespace
