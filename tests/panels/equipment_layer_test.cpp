// The equipment menu: which rows can be bought, what a purchase changes, the
// first purchase of a kind and the tutorial's arrows.
#include "DataKeeper.h"
#include "EquipmentBtn.h"
#include "EquipmentLayer.h"
#include "GameCalculator.h"
#include "GameUtility.h"
#include "Geometry.h"
#include "MainScene.h"
#include "NumLbl.h"
#include "PanelFixture.h"
#include "ShopPanel.h"
#include "engine/ui/Menu.h"

namespace {

// Runs the equipment panel inside a main scene, starting with no kind owned. Tests change the
// keeper and then make the panel look again, through open(), isEnabledCheck() or a row's
// installInfo(), since rows do not follow the keeper by themselves.
class EquipmentLayerTest : public PanelTest {
  protected:
    void SetUp() override {
        // Resets the 30 kinds before the scene is made, because the panel builds its rows from
        // these values.
        for (int id = 1; id <= 30; ++id) setKind(id, 0, true);
        main = startMainScene();
        ASSERT_NE(main, nullptr);
        panel = equipmentLayer();
        ASSERT_NE(panel, nullptr);
    }
    // Changes the keeper's data alone. A row that already exists shows the new state after
    // installInfo().
    void setKind(int id, int level, bool hidden) {
        MonsterData* data = keeper->getMonsterData(id);
        data->setLevel(level);
        data->setHidden(hidden ? 1 : 0);
        keeper->setMonsterData(data);
    }
    void open() { pressMainButton(MainScene::kTagEquipmentBtn); }
    ScrollViewEx* list() const {
        return static_cast<ScrollViewEx*>(panel->getChildByTag(shop_panel::kTagScrollView));
    }
    EquipmentBtn* row(int id) const {
        // Kinds count from 1 but the row tags from 0, so kind 1 has tag 0.
        return static_cast<EquipmentBtn*>(list()->getMenu()->getChildByTag(id - 1));
    }
    std::string rowText(int id, int tag) const {
        auto* box = row(id)->getChildByTag(EquipmentBtn::kTagContainer);
        // The cast is unchecked, so the tag must be that of a label the row has; question and
        // picture nodes are looked up directly instead.
        return static_cast<engine::LabelBMFont*>(box->getChildByTag(tag))->getString();
    }
    engine::Node* panelPicture() const { return panel->getChildByTag(shop_panel::kTagPanel); }
    engine::Node* closeMenu() const {
        return panelPicture()->getChildByTag(shop_panel::kTagCloseMenu);
    }

    MainScene* main = nullptr;
    EquipmentLayer* panel = nullptr;
};

TEST_F(EquipmentLayerTest, BuildsHiddenAndLockedUntilShown) {
    EXPECT_FALSE(panel->isVisible());
    // The panel exists from the scene's start, so its list, the list's menu and the close menu
    // must each be locked, or taps meant for the field could reach a hidden button.
    EXPECT_FALSE(list()->isTouchEnabled());
    EXPECT_FALSE(list()->getMenu()->isTouchEnabled());
    EXPECT_FALSE(static_cast<engine::Layer*>(closeMenu())->isTouchEnabled());
    ASSERT_EQ(list()->getMenu()->getChildrenCount(), 30u);
    // Kind 1 is the top row and the list starts at the top.
    EXPECT_GT(row(1)->getPosition().y, row(2)->getPosition().y);
    // Offset 0 would show the bottom of the content. View height minus content height lines up the
    // tops instead: a view of 300 with content of 900 would give -600.
    EXPECT_FLOAT_EQ(list()->getContentOffset().y,
                    list()->getViewSize().height - list()->getContentSize().height);

    // Exp is a string of digits, and the label adds the comma. It is set before open() because the
    // panel writes the label when it is shown.
    keeper->setExp("1234");
    open();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(list()->isTouchEnabled());
    EXPECT_TRUE(tracked("ContentView", "View_EquipmentLayer"));
    auto* exp = static_cast<NumLbl*>(panelPicture()->getChildByTag(EquipmentLayer::kTagExpLabel));
    EXPECT_EQ(exp->getString(), "Gold: 1,234");
}

TEST_F(EquipmentLayerTest, RowsArePressableExactlyWhileGoldCoversThePrice) {
    // The price is changed in the loaded master data, so the row has to be written again before
    // its text can be checked.
    keeper->getMonsterMaster(1)->setPrice("1234567");
    row(1)->installInfo();
    EXPECT_EQ(rowText(1, EquipmentBtn::kTagPrice), "1,234,567 Gold");
    EXPECT_EQ(rowText(1, EquipmentBtn::kTagName), "?????");
    EXPECT_NE(row(1)
                  ->getChildByTag(EquipmentBtn::kTagContainer)
                  ->getChildByTag(EquipmentBtn::kTagQuestion),
              nullptr);

    keeper->setExp("1234567");
    open();
    EXPECT_TRUE(row(1)->isEnabled()) << "Exp equal to the price is enough";
    // One below the price is the nearest refusal, and going back to the exact price shows that the
    // check works in both directions.
    keeper->setExp("1234566");
    panel->isEnabledCheck();
    EXPECT_FALSE(row(1)->isEnabled());
    keeper->setExp("1234567");
    panel->isEnabledCheck();
    EXPECT_TRUE(row(1)->isEnabled()) << "the panel's check enables again";

    // A disabled row does not react to a tap at all.
    keeper->getMonsterMaster(2)->setPrice("9999999");
    panel->isEnabledCheck();
    ASSERT_FALSE(row(2)->isEnabled());
    tap(row(2));
    EXPECT_EQ(keeper->getMonsterData(2)->getLevel(), 0);

    tap(row(1));
    // Paying the exact price leaves nothing, and the purchase itself must disable the rows: no
    // isEnabledCheck() is called here.
    EXPECT_EQ(keeper->getExp(), "0");
    for (int id = 1; id <= 30; ++id) EXPECT_FALSE(row(id)->isEnabled()) << "kind " << id;
}

TEST_F(EquipmentLayerTest, KindsAFusionRevealedShowWhenTheMenuOpens) {
    // Opened and closed once while kind 2 is unknown, so the second opening has to rewrite a row
    // that has already been shown.
    open();
    tap(closeMenu()->getChildByTag(shop_panel::kTagClosePicture));
    ASSERT_EQ(rowText(2, EquipmentBtn::kTagName), "?????");
    MonsterMaster* first = keeper->getMonsterMaster(1);
    // The amount is kind 1's earn times its carry, worked out on digit strings like other gold
    // values. The step afterwards gives the fusion time to finish.
    main->adventCheckWithStr(
        GameCalculator::stringMultiplication(first->getEarn(), std::to_string(first->getCarry())));
    driver->step(1.0);
    ASSERT_EQ(keeper->getMonsterData(2)->getHidden(), 0) << "the fusion made a kind 2";

    open();
    EXPECT_EQ(rowText(2, EquipmentBtn::kTagName), keeper->getMonsterMaster(2)->getName());
    engine::Node* box = row(2)->getChildByTag(EquipmentBtn::kTagContainer);
    EXPECT_EQ(box->getChildByTag(EquipmentBtn::kTagQuestion), nullptr);
    EXPECT_NE(box->getChildByTag(EquipmentBtn::kTagPicture), nullptr);
    // Revealing one kind must not reveal its neighbour.
    EXPECT_EQ(rowText(3, EquipmentBtn::kTagName), "?????");
}

TEST_F(EquipmentLayerTest, FirstPurchaseRevealsTheKindAndClosesThePanel) {
    // The start values make each change visible: 100 - 10 leaves 90 gold, the total earn goes from
    // 7 to 8 by the kind's earn of 1, and the level rises from 1 to 2.
    keeper->setExp("100");
    keeper->setTotalEarn("7");
    keeper->setLevel(1);
    open();
    // Forgets the calls made while opening, so the events checked below come from the purchase or
    // later.
    host.clearCalls();
    tap(row(1));  // kind 1: price 10, earn 1

    EXPECT_EQ(keeper->getMonsterData(1)->getLevel(), 1);
    EXPECT_EQ(keeper->getMonsterData(1)->getHidden(), 0);
    EXPECT_EQ(keeper->getExp(), "90");
    EXPECT_EQ(keeper->getTotalEarn(), "8");
    EXPECT_EQ(keeper->getLevel(), 2);
    EXPECT_EQ(played("System_Alert.wav"), 1u);
    EXPECT_EQ(rowText(1, EquipmentBtn::kTagName), "Pip");
    EXPECT_EQ(rowText(1, EquipmentBtn::kTagLevel), "Lv.1");
    auto* box = row(1)->getChildByTag(EquipmentBtn::kTagContainer);
    EXPECT_NE(box->getChildByTag(EquipmentBtn::kTagPicture), nullptr);
    EXPECT_EQ(box->getChildByTag(EquipmentBtn::kTagQuestion), nullptr);

    EXPECT_TRUE(tracked("Event", "MonsterUnlock_1"));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(list()->isTouchEnabled());
    EXPECT_TRUE(tracked("ContentView", "View_MainScene"));
    // The field offers to share the new kind.
    EXPECT_EQ(main->getTweetId(), 1);
    EXPECT_NE(alert(main), nullptr);

    // The row is written at once; a fresh read of the database sees it.
    keeper->fetch();
    EXPECT_EQ(keeper->getMonsterData(1)->getLevel(), 1);
}

TEST_F(EquipmentLayerTest, LaterPurchaseRaisesPriceAndKeepsThePanelAndScroll) {
    // The row was built for a hidden kind at level 0, so installInfo() is needed to show it as
    // owned at level 3.
    setKind(2, 3, false);
    row(2)->installInfo();
    keeper->setExp("100000");
    keeper->setTotalEarn("0");
    keeper->setLevel(5);
    open();
    const std::string base = keeper->getMonsterMaster(2)->getPrice();
    // The price is the base times 1.5 to the power of level + 1, rounded down before multiplying.
    // At level 3, 1.5^4 = 5.06 gives 5; after the purchase, level 4, 1.5^5 = 7.59 gives 7.
    const std::string before = GameCalculator::getEquipmentLevelUpPrice(2);
    EXPECT_EQ(before, GameCalculator::stringMultiplication(base, "5"));  // floor(1.5^4)
    // Kept to show that rewriting the row does not throw the list back to its top.
    const float offset = list()->getContentOffset().y;

    tap(row(2));
    EXPECT_EQ(keeper->getMonsterData(2)->getLevel(), 4);
    EXPECT_EQ(keeper->getLevel(), 6);
    EXPECT_EQ(keeper->getTotalEarn(), "5");
    EXPECT_EQ(keeper->getExp(), GameCalculator::stringSubtraction("100000", before));
    EXPECT_EQ(rowText(2, EquipmentBtn::kTagPrice),
              GameUtility::numStringAddComma(GameCalculator::stringMultiplication(base, "7")) +
                  " Gold");  // floor(1.5^5)
    EXPECT_EQ(rowText(2, EquipmentBtn::kTagLevel), "Lv.4");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FLOAT_EQ(list()->getContentOffset().y, offset);
    // The unlock event belongs to the first purchase of a kind, and this one was already at level
    // 3.
    EXPECT_FALSE(tracked("Event", "MonsterUnlock_2"));
    saveScreen("equipment_menu");
    expectNothingMissing();
}

TEST_F(EquipmentLayerTest, PressWithoutEnoughGoldChangesNothing) {
    keeper->setExp("10");
    // With 10 gold the row for kind 1 opens enabled. The gold then drops without a new check, so
    // the row is out of date when it is pressed.
    open();
    keeper->setExp("9");  // spent elsewhere before the press arrives
    // Calls the handler directly, so it is pressBtn's own price check that has to refuse, not the
    // state of the row.
    panel->pressBtn(row(1));
    EXPECT_EQ(played("System_Cancel.wav"), 1u);
    EXPECT_EQ(keeper->getExp(), "9");
    EXPECT_EQ(keeper->getMonsterData(1)->getLevel(), 0);
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(EquipmentLayerTest, CloseButtonSavesAndGivesTheFieldBack) {
    keeper->setExp("777");
    open();
    // The field must not react to touches while the panel lies over it; closing gives them back.
    EXPECT_FALSE(main->isTouchEnabled());
    driver->audio().clearEvents();
    tap(closeMenu()->getChildByTag(shop_panel::kTagClosePicture));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(main->isTouchEnabled());
    EXPECT_EQ(played("System_BtnPush.wav"), 1u);
    // Overwrites the value in memory, so 777 can return only from what the close button saved.
    keeper->setExp("1");
    keeper->fetch();
    EXPECT_EQ(keeper->getExp(), "777");
}

TEST_F(EquipmentLayerTest, TutorialPointsAtTheFirstRowThenAtTheCloseButton) {
    // Set before open(), because the panel places its arrow and chooses its locks when it is
    // shown. Ten gold pays for kind 1 exactly.
    keeper->setTutorial(1);
    keeper->setExp("10");
    open();
    engine::Node* arrow = list()->getContainer()->getChildByTag(EquipmentLayer::kTagArrow);
    ASSERT_NE(arrow, nullptr);
    EXPECT_FLOAT_EQ(arrow->getRotation(), 180.f);
    EXPECT_NEAR(arrow->getPosition().x, row(1)->getPosition().x, 0.01f);
    // The arrow swings up to 10 around a point 25 below the row's centre; the extra 0.01 is for
    // rounding.
    EXPECT_NEAR(arrow->getPosition().y, row(1)->getPosition().y - 25, 10.01f);  // it bobs
    EXPECT_FALSE(static_cast<engine::Layer*>(closeMenu())->isTouchEnabled());

    tap(row(1));
    EXPECT_EQ(keeper->getMonsterData(1)->getLevel(), 1);
    EXPECT_TRUE(panel->isVisible()) << "the tutorial purchase keeps the panel open";
    // The purchase swaps the locks: the list and its menu go dead and the close button, locked
    // until now, comes alive, which leaves the player one way on.
    EXPECT_FALSE(list()->isTouchEnabled());
    EXPECT_FALSE(list()->getMenu()->isTouchEnabled());
    EXPECT_TRUE(static_cast<engine::Layer*>(closeMenu())->isTouchEnabled());
    engine::Node* closeArrow = panelPicture()->getChildByTag(EquipmentLayer::kTagArrow);
    ASSERT_NE(closeArrow, nullptr);
    engine::Node* close = closeMenu()->getChildByTag(shop_panel::kTagClosePicture);
    EXPECT_FLOAT_EQ(closeArrow->getRotation(), 270.f) << "pointing right, at the button";
    // Looks at frames 0, 15, 30 and 45, spread over one second, because a single look could catch
    // the arrow at a harmless point of its swing.
    for (int frame = 0; frame < 60; frame += 15) {  // wherever its bob takes it
        const engine::Rect arrowBox = test::worldBox(closeArrow);
        EXPECT_LT(arrowBox.maxX(), test::worldBox(close).minX());
        EXPECT_FALSE(arrowBox.intersects(test::worldBox(
            main->getChildByTag(MainScene::kTagMainMenu)->getChildByTag(MainScene::kTagFeverBtn))))
            << "the jewel counter stays in sight";
        driver->stepFrames(15);
    }

    // Only the close button answers now.
    keeper->setExp("1000");
    tap(row(2));
    EXPECT_EQ(keeper->getMonsterData(2)->getLevel(), 0);
    tap(close);
    EXPECT_FALSE(panel->isVisible());
    // Closing also takes the arrow away, so it cannot still be there at the next opening.
    EXPECT_EQ(panelPicture()->getChildByTag(EquipmentLayer::kTagArrow), nullptr);
}

}  // namespace

namespace {

TEST_F(EquipmentLayerTest, EachRowSaysWhatItsNextPurchaseAddsPerTick) {
    keeper->setExp("1000000");
    setKind(2, 1, false);
    setKind(3, 1, false);
    open();
    driver->step(0.5);
    // Kind 2 earns 5, kind 3 25 (the master data's "earn").
    EXPECT_EQ(rowText(2, EquipmentBtn::kTagGain), "+5 / 5 s");
    EXPECT_EQ(rowText(3, EquipmentBtn::kTagGain), "+25 / 5 s");
    const std::string before = keeper->getTotalEarn();
    tap(row(3));
    EXPECT_EQ(keeper->getTotalEarn(), GameCalculator::stringSum(before, "25")) << "as promised";
    ASSERT_TRUE(panel->isVisible());
    // A 300-digit gain and price stay inside the row, apart from each other.
    keeper->getMonsterMaster(2)->setEarn("7" + std::string(299, '0'));
    keeper->getMonsterMaster(2)->setPrice("9" + std::string(299, '0'));
    row(2)->installInfo();
    for (int id : {1, 2}) {
        EXPECT_EQ(test::labelsOutside(row(id), test::worldBox(row(id))),
                  std::vector<std::string>{});
        auto* box = row(id)->getChildByTag(EquipmentBtn::kTagContainer);
        const engine::Rect price = test::inkBox(
            static_cast<engine::LabelBMFont*>(box->getChildByTag(EquipmentBtn::kTagPrice)));
        const engine::Rect gain = test::inkBox(
            static_cast<engine::LabelBMFont*>(box->getChildByTag(EquipmentBtn::kTagGain)));
        EXPECT_LT(price.maxX(), gain.minX()) << "kind " << id;
    }
    saveScreen("equipment_row_gains");
}

}  // namespace
