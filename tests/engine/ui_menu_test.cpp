/*
 * Drives menus with simulated touches and checks which item is selected, which callback runs and
 * whether the touch goes on to a counting layer below. The fixture's buttons append their name and
 * sender to two lists when activated, so a test can see both the order and the source. Later tests
 * cover items that swap child nodes: one shows a look for its state, the other steps through
 * sub-items. Those are mostly called directly, with a final tap through a real menu.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CountingLayer.h"
#include "TestDriver.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"

namespace {

using engine::Menu;
using engine::MenuItem;
using engine::Vec2;

using Floor = test::CountingLayer;

// Two 100 x 40 buttons, "a" centred at (100, 100) and "b" at (100, 200).
class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene_ = engine::Scene::create();
        floor_ = Floor::create();
        floor_->setTouchEnabled(true);
        scene_->addChild(floor_);
        a_ = button("a", {100, 100});
        b_ = button("b", {100, 200});
        menu_ = Menu::create({a_, b_});
        // With the menu at the origin, item positions equal screen positions, and the tests use
        // the same numbers for both.
        menu_->setPosition(0, 0);
        scene_->addChild(menu_, 1);
        driver_.runScene(scene_);
    }

    MenuItem* button(const std::string& name, Vec2 position) {
        // The name is copied into the callback, since the parameter is gone by the time the item
        // is activated.
        MenuItem* item = MenuItem::create([this, name](MenuItem* sender) {
            activated_.push_back(name);
            senders_.push_back(sender);
        });
        item->setContentSize({100, 40});
        item->setPosition(position);
        return item;
    }

    test::Driver driver_;
    engine::Scene* scene_ = nullptr;
    Floor* floor_ = nullptr;
    Menu* menu_ = nullptr;
    MenuItem* a_ = nullptr;
    MenuItem* b_ = nullptr;
    std::vector<std::string> activated_;
    std::vector<MenuItem*> senders_;
};

TEST_F(MenuTest, TapActivatesTheItemUnderTheFinger) {
    // Button a covers x 50 to 150 and y 80 to 120.
    driver_.tap({60, 85});  // inside a's lower-left part
    EXPECT_EQ(activated_, std::vector<std::string>{"a"});
    EXPECT_EQ(senders_, std::vector<MenuItem*>{a_});
    EXPECT_FALSE(a_->isSelected());

    // This is b's upper-right corner, (150, 220), so points exactly on an edge count as inside.
    driver_.tap({150, 220});  // on b's right edge
    EXPECT_EQ(activated_, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(floor_->touches, 0) << "the menu swallows what it claims";

    // y 150 lies in the gap between a's top at 120 and b's bottom at 180.
    driver_.tap({100, 150});  // between the buttons
    EXPECT_EQ(activated_.size(), 2u);
    EXPECT_EQ(floor_->touches, 1) << "a miss is not claimed";
}

TEST_F(MenuTest, SelectionFollowsTheFinger) {
    driver_.touchDown({100, 100});
    EXPECT_TRUE(a_->isSelected());
    // The press began on a, but b spans y 180 to 220 and takes over the selection. The release
    // then activates the item under the finger, not the one first pressed.
    driver_.touchMove({100, 195});
    EXPECT_FALSE(a_->isSelected());
    EXPECT_TRUE(b_->isSelected());
    driver_.touchUp({100, 195});
    EXPECT_EQ(activated_, std::vector<std::string>{"b"});

    driver_.touchDown({100, 100});
    driver_.touchMove({100, 150});
    EXPECT_EQ(menu_->getSelectedItem(), nullptr);
    driver_.touchUp({100, 150});
    EXPECT_EQ(activated_.size(), 1u) << "lifting between items presses nothing";
}

TEST_F(MenuTest, CancelUnselectsWithoutActivating) {
    driver_.touchDown({100, 100});
    driver_.touchCancel({100, 100});
    EXPECT_FALSE(a_->isSelected());
    EXPECT_TRUE(activated_.empty());
    // A second tap shows that the cancel left no touch still being tracked, which could block the
    // next one.
    driver_.tap({100, 100});
    EXPECT_EQ(activated_, std::vector<std::string>{"a"}) << "the menu takes touches again";
}

TEST_F(MenuTest, RefusesTouchesItCannotServe) {
    struct Case {
        const char* what;
        std::function<void()> apply;
    };
    // Each entry makes the menu unable to serve a tap on a, and the tap must then reach the floor
    // rather than be swallowed.
    const std::vector<Case> cases = {
        {"item disabled", [this] { a_->setEnabled(false); }},
        {"item hidden", [this] { a_->setVisible(false); }},
        {"menu disabled", [this] { menu_->setEnabled(false); }},
        {"menu touch off", [this] { menu_->setTouchEnabled(false); }},
        {"parent hidden", [this] { scene_->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.apply();
        // The count runs on across the cases, so each is compared with its own starting value. In
        // the last case the floor's own parent is hidden, and it still counts the touch.
        int before = floor_->touches;
        driver_.tap({100, 100});
        EXPECT_TRUE(activated_.empty());
        EXPECT_EQ(floor_->touches, before + 1);
        // All five settings are restored whichever one was changed, so that no case affects the
        // next.
        a_->setEnabled(true);
        a_->setVisible(true);
        menu_->setEnabled(true);
        menu_->setTouchEnabled(true);
        scene_->setVisible(true);
    }
    driver_.tap({100, 100});
    EXPECT_EQ(activated_, std::vector<std::string>{"a"});
}

TEST_F(MenuTest, DisablingAnItemOnlyAffectsThatItem) {
    a_->setEnabled(false);
    driver_.tap({100, 100});
    driver_.tap({100, 200});
    EXPECT_EQ(activated_, std::vector<std::string>{"b"});
}

TEST_F(MenuTest, TopmostOverlappingItemWins) {
    // This item covers y 90 to 130 and a covers 80 to 120, so the tap at y 100 hits both. The
    // higher z-order decides.
    MenuItem* top = button("top", {100, 110});
    menu_->addChild(top, 5);
    driver_.tap({100, 100});
    EXPECT_EQ(activated_, std::vector<std::string>{"top"});
}

TEST_F(MenuTest, ItemsHitByTheirScaledRectangle) {
    a_->setScale(0.5f);  // now 50 x 20 around (100, 100)
    // x 60 is inside the unscaled button (50 to 150) but outside the scaled one (75 to 125). The
    // second tap, at (120, 105), is inside the scaled one.
    driver_.tap({60, 100});
    EXPECT_TRUE(activated_.empty());
    driver_.tap({120, 105});
    EXPECT_EQ(activated_, std::vector<std::string>{"a"});
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    a_->setCallback([this](MenuItem*) {
        // The menu is removed while it is still handling the touch that runs this callback. Menu,
        // item and callback must outlive the call, because the next line still uses the captured
        // pointer.
        menu_->removeFromParent();
        activated_.push_back("removed");
    });
    driver_.tap({100, 100});
    // From here on menu_, a_ and b_ must not be used.
    driver_.stepFrames(2);  // drains the pool: the menu is gone now
    EXPECT_EQ(activated_, std::vector<std::string>{"removed"});
    driver_.tap({100, 100});
    EXPECT_EQ(floor_->touches, 1);
}

TEST_F(MenuTest, AlignHelpersCentreItemsOnTheOrigin) {
    // The first item goes on top: half of 90 is 45, less half a row of 20, gives 25.
    menu_->alignItemsVertically(10);  // two 40-point rows, 10 apart: 90 tall
    EXPECT_EQ(a_->getPosition(), Vec2(0, 25));
    EXPECT_EQ(b_->getPosition(), Vec2(0, -25));
    // The row is 220 wide, so the first centre is at -110 + 50 = -60. The y set by the vertical
    // layout goes back to 0.
    menu_->alignItemsHorizontally(20);  // 100 + 20 + 100
    EXPECT_EQ(a_->getPosition(), Vec2(-60, 0));
    EXPECT_EQ(b_->getPosition(), Vec2(60, 0));
}

// Plain nodes with a size stand in for sprites.
engine::Node* look(float width, float height) {
    engine::Node* node = engine::Node::create();
    node->setContentSize({width, height});
    return node;
}

TEST(MenuItemSpriteTest, ShowsTheLookOfItsState) {
    test::Driver driver;
    engine::Node* normal = look(60, 30);
    engine::Node* pressed = look(60, 30);
    engine::Node* disabled = look(60, 30);
    auto* item = engine::MenuItemSprite::create(normal, pressed, disabled);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), engine::Size(60, 30));

    // Joins the names of all visible looks, so two showing at once would fail the comparison as
    // surely as the wrong one.
    auto shown = [&] {
        std::string s;
        if (normal->isVisible()) s += "normal ";
        if (pressed->isVisible()) s += "pressed ";
        if (disabled->isVisible()) s += "disabled ";
        return s;
    };
    EXPECT_EQ(shown(), "normal ");
    item->selected();
    EXPECT_EQ(shown(), "pressed ");
    // The item is still selected here, so this shows that disabled takes precedence over pressed.
    item->setEnabled(false);
    EXPECT_EQ(shown(), "disabled ");
    item->unselected();
    item->setEnabled(true);
    EXPECT_EQ(shown(), "normal ");

    // Passing null takes the old look out of the item, not just out of sight.
    item->setDisabledImage(nullptr);
    EXPECT_EQ(disabled->getParent(), nullptr);
    item->setEnabled(false);
    EXPECT_EQ(shown(), "normal ") << "without a disabled look the normal one shows";
}

TEST(MenuItemSpriteTest, MissingPictureGivesNull) {
    test::Driver driver;
    EXPECT_EQ(engine::MenuItemImage::create("no_such_picture.png", ""), nullptr);
    EXPECT_TRUE(driver.logged("no_such_picture.png"));
}

TEST(MenuItemToggleTest, ActivationSwitchesThenCallsBack) {
    test::Driver driver;
    auto* off = MenuItem::create();
    off->setContentSize({40, 40});
    auto* on = MenuItem::create();
    on->setContentSize({50, 30});
    std::vector<std::size_t> seen;
    bool subItemCalled = false;
    // Only the toggle's own callback should run; this one is here to prove that the shown
    // sub-item's does not.
    on->setCallback([&](MenuItem*) { subItemCalled = true; });
    auto* toggle = engine::MenuItemToggle::create({off, on}, [&](MenuItem* sender) {
        seen.push_back(static_cast<engine::MenuItemToggle*>(sender)->getSelectedIndex());
    });

    // Choosing an index from code swaps the child and the size but runs no callback, as the list
    // checked below has no entry for it.
    toggle->setSelectedIndex(1);
    EXPECT_EQ(toggle->getSelectedItem(), on);
    EXPECT_EQ(toggle->getContentSize(), engine::Size(50, 30));
    EXPECT_EQ(on->getParent(), toggle);
    EXPECT_EQ(off->getParent(), nullptr) << "only the shown sub-item is a child";

    // From index 1 the first activation wraps to 0 and the second goes to 1. The callback reads
    // the index after the switch, hence {0, 1}.
    toggle->activate();
    toggle->activate();
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1})) << "wraps around";
    EXPECT_FALSE(subItemCalled);

    toggle->setSelectedIndex(7);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);

    // Disabling passes down to the shown sub-item, and activating a disabled toggle neither
    // switches nor calls back.
    toggle->setEnabled(false);
    EXPECT_FALSE(on->isEnabled());
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_EQ(seen.size(), 2u);
}

TEST(MenuItemToggleTest, TapInAMenuSwitches) {
    test::Driver driver;
    auto* off = MenuItem::create();
    off->setContentSize({40, 40});
    auto* on = MenuItem::create();
    on->setContentSize({40, 40});
    auto* toggle = engine::MenuItemToggle::create({off, on});
    toggle->setPosition(50, 50);
    auto* scene = engine::Scene::create();
    auto* menu = Menu::create({toggle});
    menu->setPosition(0, 0);
    scene->addChild(menu);
    driver.runScene(scene);

    // The toggle has no callback here, and switching must work without one. It covers 30 to 70 on
    // both axes.
    driver.tap({50, 50});
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    driver.tap({50, 50});
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
}

}  // namespace
