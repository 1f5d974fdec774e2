// The jewel shop against the recording host's store.
#include <gtest/gtest.h>

#include "DataKeeper.h"
#include "GameUtility.h"
#include "Geometry.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "PurchaseBtn.h"
#include "PurchaseLayer.h"
#include "ScreensFixture.h"
#include "SettingLayer.h"
#include "engine/platform/Device.h"
#include "engine/render/LabelBMFont.h"
#include "engine/ui/Menu.h"
#include "framework/HxInAppPurchaseLauncher.h"

namespace {

// Drives the shop through the recording host: a test opens it from the settings grid, feeds it
// price and purchase answers, and then reads the buttons, the jewel balance and the receiver's
// delegate. openShop comes first, because the other helpers look things up under the open shop.
// answerAllPrices has to run before a purchase is tried, since the pack menu stays disabled until
// six price answers have come.
class JewelShopTest : public ScreensTest {
  protected:
    PurchaseLayer* openShop() {
        PurchaseLayer* shop = open<PurchaseLayer>(SettingLayer::kTagJewelBtn);
        driver->step(0.05);  // the price request waits 0.01 s
        return shop;
    }
    engine::Menu* packs(PurchaseLayer* shop) {
        return dynamic_cast<engine::Menu*>(child(shop, PurchaseLayer::kTagPackMenu));
    }
    PurchaseBtn* pack(PurchaseLayer* shop, int tag) {
        return dynamic_cast<PurchaseBtn*>(child(packs(shop), tag));
    }
    // Gives one answer for each of the six packs, which is just enough to enable the menu. The
    // price is made from the jewel count, so 30 jewels become "$30" for product(30).
    void answerAllPrices() {
        for (int jewels : {1, 5, 15, 30, 50, 100})
            host.firePriceResult("$" + std::to_string(jewels), product(jewels));
    }
    static std::string product(int jewels) { return kProductPrefix + std::to_string(jewels); }
    // Any price stays inside its row, clear of the pack's text.
    void expectPricesInsideTheirRows(PurchaseLayer* shop) {
        // Long prices go straight to two buttons without the host: tag 5 is the 100-jewel pack and
        // tag 4 the 50-jewel pack. The other rows keep the prices they already had.
        pack(shop, 5)->setPrice("$100.99");
        pack(shop, 4)->setPrice("1,234,567.89 Ft");
        for (int tag = 0; tag < 6; ++tag) {
            const engine::Rect row = test::worldBox(pack(shop, tag));
            // Comparing with an empty list instead of a count makes a failure print the labels
            // that stick out.
            EXPECT_EQ(test::labelsOutside(pack(shop, tag), row), std::vector<std::string>{});
            auto label = [&](int part) {
                return static_cast<engine::LabelBMFont*>(child(pack(shop, tag), part));
            };
            // Ink boxes are compared, and strictly: the pack's text has to end before the price
            // begins, so touching edges fail too.
            EXPECT_LT(test::inkBox(label(PurchaseBtn::kTagText)).maxX(),
                      test::inkBox(label(PurchaseBtn::kTagPrice)).minX())
                << tag;
            // A pack may have no icon; its row then skips this check.
            if (engine::Node* icon = child(pack(shop, tag), PurchaseBtn::kTagIcon)) {
                EXPECT_TRUE(test::inside(test::worldBox(icon), row)) << tag;
            }
        }
    }
    // Shows whether a shop is still listening: it is the shop while prices are pending, and null
    // once they have all come, a purchase is answered or the shop is freed.
    static HxInAppPurchaseRecieverDelegate* receiverDelegate() {
        return HxInAppPurchaseReciever::sharedInstance()->getDelegate();
    }
};

TEST_F(JewelShopTest, PacksStayLockedUntilSixPricesHaveCome) {
    PurchaseLayer* shop = openShop();
    // The comparison covers order as well as ids, so the requests have to go out from the smallest
    // pack to the largest.
    std::vector<std::string> asked;
    for (const auto& call : host.callsNamed("requestPrice")) asked.push_back(call.args[0]);
    EXPECT_EQ(asked, (std::vector<std::string>{product(1), product(5), product(15), product(30),
                                               product(50), product(100)}));
    EXPECT_EQ(tracked("ContentView").back(), "View_PurchaseLayer");
    ASSERT_FALSE(packs(shop)->isEnabled());

    // The 50-jewel pack gets no answer, so the count stops at 5 and the menu stays disabled.
    for (int jewels : {1, 5, 15, 30, 100})
        host.firePriceResult("$" + std::to_string(jewels), product(jewels));
    EXPECT_EQ(shop->getPriceCnt(), 5);
    EXPECT_FALSE(packs(shop)->isEnabled());
    // A tap on a pack of the disabled menu must not reach the store.
    tap(pack(shop, 3));
    EXPECT_TRUE(host.callsNamed("purchaseItem").empty());

    // An unknown id counts toward the six but fills no button.
    host.firePriceResult("$9", product(7));
    EXPECT_TRUE(packs(shop)->isEnabled());
    EXPECT_EQ(receiverDelegate(), nullptr);
    // A price goes to the button of its product id, not to the next free one: the fifth answer was
    // for 100 jewels and fills tag 5, while tag 4 stays blank.
    EXPECT_EQ(pack(shop, 3)->getPrice(), "$30");
    EXPECT_EQ(pack(shop, 5)->getPrice(), "$100");
    EXPECT_EQ(pack(shop, 4)->getPrice(), "");
    auto text = [&](int tag) {
        return static_cast<engine::LabelBMFont*>(child(pack(shop, tag), PurchaseBtn::kTagText))
            ->getString();
    };
    EXPECT_EQ(text(0), "1 jewel");
    EXPECT_EQ(text(1), "5 jewels");
    expectPricesInsideTheirRows(shop);
    saveScreen("jewel_shop");
}

TEST_F(JewelShopTest, JapanesePacksStayInsideTheirRows) {
    engine::Device::setCurrentLanguage(engine::LanguageType::Japanese);
    PurchaseLayer* shop = openShop();
    answerAllPrices();
    expectPricesInsideTheirRows(shop);
    DataKeeper::getInstance()->setJewel(2);
    tap(pack(shop, 1));
    host.firePurchaseResult(true, product(5));
    EXPECT_EQ(labelText(shop, PurchaseLayer::kTagJewelCount), "所持ジュエル：7個");
    EXPECT_EQ(labelText(shop, PurchaseLayer::kTagConfirmation),
              "ジュエル+5個。ありがとうございます！");
    EXPECT_EQ(test::labelsOutside(shop, engine::Rect(0, 0, 320, 568)), std::vector<std::string>{});
    saveScreen("jewel_shop_ja");
}

TEST_F(JewelShopTest, PurchaseResultsPayByProductId) {
    // The pressed pack and the answered product are separate fields because the payment follows
    // the answer, not the button.
    struct Case {
        int pack;            // button tag pressed
        bool ok;             // the store's answer
        std::string answer;  // product id the store answers for
        long long paid;
    };
    // The second case presses the 1-jewel pack, is answered for 250 and pays 250. The third is a
    // success for an id that product() did not build and pays nothing. The fourth names a real
    // pack but is a refusal.
    const Case cases[] = {
        {3, true, product(30), 30},
        {0, true, product(250), 250},
        {1, true, "other.product.5", 0},
        {5, false, product(100), 0},
    };
    PurchaseLayer* shop = openShop();
    answerAllPrices();
    // The cases share one open shop, so each also shows that the one before left it ready for
    // another tap.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Balance and recorded calls start afresh for each case, so exactly one purchaseItem is
        // expected and the sums stay simple: 10 + 30 = 40, or 10 when nothing is paid.
        DataKeeper::getInstance()->setJewel(10);
        host.clearCalls();
        tap(pack(shop, c.pack));
        ASSERT_EQ(host.callsNamed("purchaseItem").size(), 1u);
        EXPECT_EQ(host.callsNamed("purchaseItem")[0].args[0],
                  product(PurchaseLayer::kPackJewels[c.pack]));
        EXPECT_FALSE(packs(shop)->isTouchEnabled());

        host.firePurchaseResult(c.ok, c.answer);
        EXPECT_EQ(DataKeeper::getInstance()->getJewel(), 10 + c.paid);
        // The phone host asks for no alert: the controls come back at once.
        EXPECT_EQ(alert(shop), nullptr);
        EXPECT_TRUE(packs(shop)->isTouchEnabled());
        EXPECT_EQ(receiverDelegate(), nullptr);
        // The event follows the store's yes, not the amount: the third case records
        // PurchaseJewel_0. The fourth looks for that same name and expects none, so it relies on
        // clearCalls having dropped the earlier one.
        EXPECT_EQ(hasEvent("PurchaseJewel_" + std::to_string(c.paid)), c.ok);
        EXPECT_EQ(played("System_Alert.wav") + played("System_Cancel.wav"), 0u);
    }
}

TEST_F(JewelShopTest, AlertRequestedByTheStorePlaysAndUnlocksOnOk) {
    PurchaseLayer* shop = openShop();
    answerAllPrices();
    tap(pack(shop, 2));
    // Called directly on the shop because its third argument asks for an alert, which
    // firePurchaseResult has no parameter for.
    shop->purchaseResultWithReceipt(true, product(15), true, "receipt", "signature");
    EXPECT_EQ(alertText(shop), LocalizedString("PURCHASE_BUY_POTION_ALERT_OK"));
    EXPECT_EQ(played("System_Alert.wav"), 1u);
    // The jewels may be paid, but the packs stay locked until the alert is answered.
    EXPECT_FALSE(packs(shop)->isTouchEnabled());
    answer(true);
    EXPECT_TRUE(packs(shop)->isTouchEnabled());
    EXPECT_EQ(DataKeeper::getInstance()->getJewel(), 15);
}

TEST_F(JewelShopTest, PurchaseOverTheMainSceneRefreshesTheGridCaption) {
    driver->runScene(MainScene::scene());
    driver->stepFrames(2);
    auto* main = dynamic_cast<MainScene*>(GameUtility::getRunningScene());
    ASSERT_NE(main, nullptr);
    // The fixture's settings pointer is moved to the layer added here, since the lookups below go
    // through it.
    settings = SettingLayer::create();
    main->addChild(settings, 6, MainScene::kTagSettingLayer);
    driver->stepFrames(1);
    tap(gridItem(SettingLayer::kTagJewelBtn));
    auto* shop = screen<PurchaseLayer>();
    ASSERT_NE(shop, nullptr);
    driver->step(0.05);
    answerAllPrices();
    DataKeeper::getInstance()->setJewel(10);
    tap(pack(shop, 3));
    host.firePurchaseResult(true, product(30));
    driver->step(0.05);
    // Looked up after the step, so this is the button as refreshed: 10 + 30 gives a caption that
    // begins with 40.
    engine::MenuItem* jewelBtn =
        item(child(settings, SettingLayer::kTagGridMenu), SettingLayer::kTagJewelBtn);
    EXPECT_EQ(labelText(jewelBtn, 0), std::string("40") + LocalizedString("MENU_JEWEL_SUFFIX"));
    // The refreshed grid stays locked under the open shop.
    EXPECT_FALSE(
        dynamic_cast<engine::Menu*>(child(settings, SettingLayer::kTagGridMenu))->isEnabled());
}

TEST_F(JewelShopTest, LatePriceAnswerAfterTheShopClosedReachesNoShop) {
    PurchaseLayer* shop = openShop();
    EXPECT_EQ(receiverDelegate(), shop);
    // One of six answers has come, so the shop is still registered and waiting when it closes.
    host.firePriceResult("$1", product(1));
    tap(item(child(shop, PurchaseLayer::kTagBackMenu), PurchaseLayer::kTagBackBtn));
    EXPECT_EQ(child(settings, SettingLayer::kTagScreen), nullptr);
    EXPECT_TRUE(
        dynamic_cast<engine::Menu*>(child(settings, SettingLayer::kTagGridMenu))->isEnabled());
    driver->stepFrames(2);  // the shop is freed with the release pool
    EXPECT_EQ(receiverDelegate(), nullptr);
    // Both answers arrive with no delegate registered; they have to pass without effect and pay
    // nothing.
    host.firePriceResult("$5", product(5));
    host.firePurchaseResult(true, product(5));
    EXPECT_EQ(DataKeeper::getInstance()->getJewel(), 0);
}

}  // namespace

namespace {

TEST_F(JewelShopTest, ShowsTheJewelCountAndConfirmsAPurchaseTheStoreDoesNot) {
    DataKeeper::getInstance()->setJewel(1234567890123456789LL);  // 19 digits
    PurchaseLayer* shop = openShop();
    answerAllPrices();
    EXPECT_EQ(labelText(shop, PurchaseLayer::kTagJewelCount),
              "Your jewels: 1,234,567,890,123,456,789");
    EXPECT_EQ(labelText(shop, PurchaseLayer::kTagConfirmation), "");
    DataKeeper::getInstance()->setJewel(10);
    tap(pack(shop, 3));
    host.firePurchaseResult(true, product(30));
    EXPECT_EQ(labelText(shop, PurchaseLayer::kTagJewelCount), "Your jewels: 40");
    EXPECT_EQ(labelText(shop, PurchaseLayer::kTagConfirmation), "+30 jewels. Thank you!");
    tap(pack(shop, 0));
    host.firePurchaseResult(true, product(1));
    EXPECT_EQ(labelText(shop, PurchaseLayer::kTagConfirmation), "+1 jewel. Thank you!");
    EXPECT_EQ(test::labelsOutside(shop, engine::Rect(0, 0, 320, 568)), std::vector<std::string>{});
    // Neither line runs into the back button above it.
    const engine::Rect back =
        test::worldBox(child(child(shop, PurchaseLayer::kTagBackMenu), PurchaseLayer::kTagBackBtn));
    for (int tag : {PurchaseLayer::kTagJewelCount, PurchaseLayer::kTagConfirmation})
        EXPECT_LT(test::inkBox(static_cast<engine::LabelBMFont*>(child(shop, tag))).maxY(),
                  back.minY());
    saveScreen("jewel_shop_bought");
}

}  // namespace
