/*
 * Drives the alert view as a user would: shows it, lets the pop-in finish, presses at button
 * positions computed from the panel layout, then steps a frame so that the chosen action can run.
 * The outcome is read from the ok and cancel counters, from whether the layer still has an alert
 * child, and from the driver's log and audio record. Positions are in window points and assume the
 * 200 x 120 panel, except in the test that takes the pictures away.
 */
#include <string>

#include "WidgetFixture.h"
#include "engine/backends/headless/RecordingAudio.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/LabelBMFont.h"
#include "engine/ui/Menu.h"
#include "framework/HxAlertView.h"

namespace widgets_test {
namespace {

// The fixture panel is 200 x 120 and sits centred on the window centre.
constexpr engine::Vec2 kPanelOrigin{160 - 100, 284 - 60};
// Turns a point measured from the panel's lower left corner into a window point. The origin is
// (60, 224), so onPanel(100, 90) is (160, 314).
engine::Vec2 onPanel(float x, float y) {
    return {kPanelOrigin.x + x, kPanelOrigin.y + y};
}
// Buttons sit at a quarter and three quarters of the panel width, 24 percent up: OK lands at (210,
// 252.8) and Cancel at (110, 252.8). A lone OK is centred and 25 percent up, at (160, 254).
const engine::Vec2 kOkTwoButtons = onPanel(150, 120 * 0.24f);
const engine::Vec2 kCancel = onPanel(50, 120 * 0.24f);
const engine::Vec2 kOkOneButton = onPanel(100, 120 * 0.25f);

class AlertViewTest : public WidgetTest {
  protected:
    // The action keeps a reference to the counter, so the counter must outlive it. The fixture
    // members ok and cancel do.
    engine::Action* counting(int& counter) {
        return engine::CallFunc::create([&counter] { ++counter; });
    }
    // Returns the first alert among the layer's children, or null once the view has removed
    // itself, which is how the tests recognise a closed alert.
    HxAlertView* shownAlert() {
        for (engine::Node* child : layer->getChildren()) {
            if (auto* view = dynamic_cast<HxAlertView*>(child)) return view;
        }
        return nullptr;
    }
    // Goes from alert to panel to menu by tag and needs an alert on screen. With two buttons,
    // index 0 is Cancel and 1 is OK.
    engine::Node* button(int index) {
        engine::Node* menu = shownAlert()
                                 ->getChildByTag(HxAlertView::kPanelTag)
                                 ->getChildByTag(HxAlertView::kMenuTag);
        return menu->getChildren().at(index);
    }
    int ok = 0;
    int cancel = 0;
};

TEST_F(AlertViewTest, BlocksEveryTouchBelowItAndRunsTheChosenActionOnce) {
    auto* below = CountingLayer::create();
    // A second listener with its own priority shows that the alert blocks more than its parent
    // layer.
    below->setTouchPriority(10);
    below->setTouchEnabled(true);
    layer->addChild(below);
    HxAlertView::showAlert(counting(ok), counting(cancel), layer, "Sure?", kHxAlertOkCancel);
    driver.step(0.5);  // pop-in done
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->getZOrder(), 999);
    EXPECT_FLOAT_EQ(shownAlert()->getChildByTag(HxAlertView::kPanelTag)->getScale(), 1.f);

    // Two window corners outside the panel and one spot on the panel that is clear of both
    // buttons.
    for (engine::Vec2 p : {engine::Vec2{5, 5}, engine::Vec2{315, 560}, onPanel(100, 90)}) {
        driver.tap(p);
    }
    EXPECT_EQ(layer->touches, 0);
    EXPECT_EQ(below->touches, 0);

    // Both presses land before the next frame; the hidden view takes no second one.
    for (engine::Vec2 p : {kOkTwoButtons, kOkTwoButtons, kCancel}) {
        driver.touchDown(p);
        driver.touchUp(p);
    }
    EXPECT_EQ(ok, 0);  // runs from the view's action on the next frame
    EXPECT_FALSE(shownAlert()->isVisible());
    driver.step(0.1);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(shownAlert(), nullptr);
    // Exactly one sound for three presses: the repeated OK and the late Cancel were ignored
    // entirely, not just kept from running their actions.
    EXPECT_EQ(driver.audio().count("playEffect System_BtnPush.wav"), 1u);

    driver.tap({5, 5});  // input is back with the parent layer
    EXPECT_EQ(layer->touches, 1);
}

TEST_F(AlertViewTest, CancelRunsOnlyTheCancelAction) {
    HxAlertView::showAlert(counting(ok), counting(cancel), layer, "Sure?", kHxAlertOkCancel);
    driver.step(0.5);
    driver.tap(kCancel);
    driver.stepFrames(1);
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(shownAlert(), nullptr);
}

TEST_F(AlertViewTest, OneButtonLayoutCentresALargerOkThatClosesWithoutAction) {
    // Null actions are allowed: the button then only closes the view.
    HxAlertView::showAlert(nullptr, nullptr, layer, "Done", kHxAlertOkOnly);
    driver.step(0.5);
    engine::Node* menu =
        shownAlert()->getChildByTag(HxAlertView::kPanelTag)->getChildByTag(HxAlertView::kMenuTag);
    ASSERT_EQ(menu->getChildrenCount(), 1u);
    // Half of the panel's 200 width and 25 percent of its 120 height.
    EXPECT_EQ(button(0)->getPosition(), (engine::Vec2{100, 30}));
    EXPECT_FLOAT_EQ(button(0)->getScale(), 1.1f);
    driver.tap(kOkOneButton);
    driver.stepFrames(1);
    EXPECT_EQ(shownAlert(), nullptr);
}

TEST_F(AlertViewTest, TwoButtonLayoutPutsCancelLeftAndOkRightAtFullSize) {
    HxAlertView::showAlert(nullptr, nullptr, layer, "Sure?", kHxAlertOkCancel);
    driver.step(0.5);
    engine::Node* left = button(0);
    engine::Node* right = button(1);
    EXPECT_LT(left->getPosition().x, right->getPosition().x);
    EXPECT_FLOAT_EQ(right->getScale(), 1.f);
    // Each button carries its title as a label.
    auto titleOf = [](engine::Node* item) {
        // The title is a child of the menu item. An item without one yields an empty string, so
        // the comparison below fails instead of crashing.
        for (engine::Node* child : item->getChildren()) {
            if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) return label->getString();
        }
        return std::string();
    };
    EXPECT_EQ(titleOf(left), "CANCEL");
    EXPECT_EQ(titleOf(right), "OK");
}

TEST_F(AlertViewTest, AViewWithoutParentLayerClosesButRunsNothing) {
    // Built by hand because showAlert refuses a null parent. Position, z-order and show() are
    // therefore the test's job, with the view centred so that kOkOneButton still hits.
    HxAlertView* view = HxAlertView::create(counting(ok), nullptr, nullptr, "x", kHxAlertOkOnly);
    ASSERT_NE(view, nullptr);
    view->setPosition(160, 284);
    layer->addChild(view, 999);
    view->show();
    driver.step(0.5);
    driver.tap(kOkOneButton);
    driver.step(0.1);
    // The view closes, yet the action it was given does not run, as there is no parent layer to go
    // with it.
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(shownAlert(), nullptr);
}

TEST_F(AlertViewTest, ShowAlertWithoutParentLogsAndShowsNothing) {
    HxAlertView::showAlert(counting(ok), nullptr, nullptr, "lost", kHxAlertOkOnly);
    EXPECT_TRUE(driver.logged("no parent layer"));
}

TEST_F(AlertViewTest, MessageWithoutSpacesWrapsInsideEightyPercentOfThePanel) {
    std::string text(40, 'x');  // 400 points of glyphs, no space to break at
    HxAlertView::showAlert(nullptr, nullptr, layer, text.c_str(), kHxAlertOkOnly);
    // No time is stepped, because the wrapping can be read before the pop-in plays.
    engine::Node* panel = shownAlert()->getChildByTag(HxAlertView::kPanelTag);
    engine::LabelBMFont* message = nullptr;
    // Looks at direct children only, so the button title, which sits deeper inside its menu item,
    // is not mistaken for the message.
    for (engine::Node* child : panel->getChildren()) {
        if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) message = label;
    }
    ASSERT_NE(message, nullptr);
    // 80 percent of 200 is 160 points, so 40 glyphs break into lines of 16, 16 and 8. getString()
    // still returns the text without the added breaks.
    EXPECT_EQ(message->getLines().size(), 3u);  // 16 glyphs fit in 160 points
    EXPECT_LE(message->getContentSize().width, 160.f);
    EXPECT_EQ(message->getString(), text);
}

TEST_F(AlertViewTest, WithoutItsPicturesTheAlertStillClosesAtItsButtonPlaces) {
    // Must come before showAlert, so that the panel picture cannot be found while the view is
    // being built.
    engine::FileUtils::getInstance().setSearchPaths({"no-such-folder"});
    HxAlertView::showAlert(counting(ok), nullptr, layer, "x", kHxAlertOkOnly);
    driver.step(0.5);
    EXPECT_TRUE(driver.logged("AlertView.png"));
    // A 280 x 180 stand-in panel: OK at (140, 45) of it.
    driver.tap({160, 284 - 90 + 45});
    driver.stepFrames(1);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(shownAlert(), nullptr);
}

}  // namespace
}  // namespace widgets_test
