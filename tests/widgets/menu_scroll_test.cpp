/*
 * Checks the menu, scroll list, picture button and scaled label by sending touches through the
 * driver and counting presses, or by reading the scale a text ends up with. The list tests share a
 * fixture in which a menu sits inside the scrolling container while its view rectangle stays fixed
 * to the visible window. A touch therefore has to be sorted between pressing a row, scrolling the
 * list and falling through to the layer. Items report presses through references to counters owned
 * by the test.
 */
#include <string>
#include <vector>

#include "MenuEx.h"
#include "MenuItemImageEx.h"
#include "ScaleLabelBMFont.h"
#include "ScrollViewEx.h"
#include "WidgetFixture.h"

namespace widgets_test {
namespace {

// The item has no picture, so the content size set here is its whole touch area. Its callback
// keeps a reference to presses, which must outlive the item.
engine::MenuItem* countingItem(int& presses, engine::Size size) {
    auto* item = engine::MenuItem::create([&presses](engine::MenuItem*) { ++presses; });
    item->setContentSize(size);
    return item;
}

TEST_F(WidgetTest, MenuExAcceptsTouchesOnlyInsideANonEmptyViewRect) {
    struct Case {
        engine::Rect viewRect;
        bool pressed;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0, 0}, true},        // no restriction
        {{0, 0, 100, 0}, true},      // zero height: no restriction
        {{0, 0, 100, 100}, true},    // contains the button
        {{100, 0, 100, 100}, false}  // the button lies outside
    };
    for (const Case& c : cases) {
        int presses = 0;
        // With the menu at the origin, item positions equal window positions: the button covers 30
        // to 70 on both axes.
        MenuEx* menu = MenuEx::create();
        menu->setPosition(0, 0);
        engine::MenuItem* item = countingItem(presses, {40, 40});
        item->setPosition(50, 50);
        menu->addChild(item);
        menu->setViewRect(c.viewRect);
        layer->addChild(menu);
        driver.tap({50, 50});
        EXPECT_EQ(presses, c.pressed ? 1 : 0)
            << c.viewRect.origin.x << "," << c.viewRect.size.height;
        // The menu must go before the pass ends, since its item refers to the local presses
        // counter and would also catch the next pass's tap.
        menu->removeFromParent();
    }
}

// A list showing 100 points of a 300-point column of 50-point rows, rows 0
// and 1 visible at the top.
class ScrollListTest : public WidgetTest {
  protected:
    // Builds the list with its window at y 100 to 200. The menu goes into the container so that
    // its rows scroll with the content, and setMenu then tells the list which menu to pass touches
    // to.
    ScrollListTest() {
        list = ScrollViewEx::create({320, 100});
        list->setDirection(engine::ScrollDirection::Vertical);
        list->setPosition(0, 100);
        list->setContentSize({320, 300});
        // Offset -200 lines up the top of the 300-point column with the top of the 100-point
        // window. Offset 0 would show the bottom rows.
        list->setContentOffset({0, 100 - 300});
        layer->addChild(list);
        MenuEx* menu = MenuEx::create();
        menu->setPosition(0, 0);
        // The rectangle is in window coordinates and matches the list's place on screen, so it
        // stays put while the menu moves with the container.
        menu->setViewRect({0, 100, 320, 100});
        for (int row = 0; row < 6; ++row) {
            engine::MenuItem* item = countingItem(presses[row], {320, 50});
            // Rows count down from the top: row 0 is centred at 275 in the content, which is 100 -
            // 200 + 275 = 175 in the window. Row 2 ends up at 75, below the visible part.
            item->setPosition(160, 300 - 25 - 50 * row);
            menu->addChild(item);
        }
        list->getContainer()->addChild(menu);
        list->setMenu(menu);
        driver.stepFrames(1);
    }
    // World y of a row's centre at the starting offset.
    static float rowY(int row) { return 175.f - 50.f * row; }

    ScrollViewEx* list = nullptr;
    int presses[6] = {};
};

TEST_F(ScrollListTest, FingerMovingLessThanTenPointsTapsAndTenPointsScrolls) {
    struct Case {
        float moved;
        int presses;
    };
    for (const Case& c : {Case{9.f, 1}, Case{10.f, 0}}) {
        presses[0] = 0;
        // The previous drag left the list scrolled, so every pass starts again from the top.
        list->setContentOffset({0, -200});
        driver.drag({160, rowY(0)}, {160, rowY(0) + c.moved});
        EXPECT_EQ(presses[0], c.presses) << "moved " << c.moved;
        // The content follows the finger in both cases, to -191 and to -190. The ten-point
        // threshold decides only whether the row counts as pressed.
        EXPECT_FLOAT_EQ(list->getContentOffset().y, -200.f + c.moved);
        EXPECT_FALSE(list->menuHasTouch());
    }
    EXPECT_EQ(layer->touches, 0);  // the list owned every one of those touches
}

TEST_F(ScrollListTest, RowOutsideTheVisibleWindowIgnoresATapAtItsPosition) {
    // The row's item does lie under this point, so only the menu's view rectangle keeps it from
    // being pressed.
    driver.tap({160, rowY(2)});  // row 2 is scrolled out below the window
    EXPECT_EQ(presses[2], 0);
    EXPECT_EQ(layer->touches, 1);  // neither the list nor its menu took it
    driver.tap({160, rowY(1)});
    EXPECT_EQ(presses[1], 1);
}

TEST_F(ScrollListTest, CancelledTouchPressesNothingAndLeavesTheMenuUsable) {
    driver.touchDown({160, rowY(0)});
    driver.stepFrames(1);
    driver.touchCancel({160, rowY(0)});
    driver.stepFrames(1);
    EXPECT_EQ(presses[0], 0);
    // A second, normal tap shows that the cancelled touch left no half-tracked state that would
    // block the menu.
    driver.tap({160, rowY(0)});
    EXPECT_EQ(presses[0], 1);
}

TEST_F(ScrollListTest, ListLeavingTheSceneMidTouchPressesNothing) {
    // Holds a reference so the list outlives its removal from the layer and can still be asked
    // about its touch below.
    engine::RefPtr<ScrollViewEx> keep(list);
    driver.touchDown({160, rowY(0)});
    driver.stepFrames(1);
    // Leaves the scene between press and release. The touch has to be dropped at this point,
    // because the release may no longer press the row.
    list->removeFromParent();
    driver.touchUp({160, rowY(0)});
    driver.stepFrames(1);
    EXPECT_EQ(presses[0], 0);
    EXPECT_FALSE(list->menuHasTouch());
}

TEST_F(WidgetTest, MenuItemImageExDerivesPressedAndDisabledLooksFromOnePicture) {
    int presses = 0;
    MenuItemImageEx* item =
        MenuItemImageEx::create("Box_MainMenu.png", [&](engine::MenuItem*) { ++presses; });
    ASSERT_NE(item, nullptr);
    item->setPosition(100, 100);
    auto* menu = engine::Menu::create({item});
    menu->setPosition(0, 0);
    layer->addChild(menu);

    driver.touchDown({100, 100});
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    // The pressed look is the same picture at lower opacity, and the disabled look is the same
    // picture tinted grey.
    EXPECT_EQ(item->getSelectedImage()->getOpacity(), 155);
    driver.touchUp({100, 100});
    EXPECT_EQ(presses, 1);

    item->setEnabled(false);
    EXPECT_TRUE(item->getDisabledImage()->isVisible());
    EXPECT_EQ(item->getDisabledImage()->getColor(), (engine::Color3B{155, 155, 155}));
    // The normal image stays white, so the three looks do not share one sprite whose tint would
    // leak from one to the others.
    EXPECT_EQ(item->getNormalImage()->getColor(), engine::kWhite);
    driver.tap({100, 100});
    EXPECT_EQ(presses, 1);
}

TEST_F(WidgetTest, MenuItemImageExWithoutItsPictureIsNull) {
    // A missing picture gives a null item and a log line instead of a button without an image.
    EXPECT_EQ(MenuItemImageEx::create("Missing.png", {}), nullptr);
    EXPECT_FALSE(driver.logLines().empty());
}

TEST_F(WidgetTest, ScaleLabelSqueezesOnlyItsWidthWhenTheTextIsTooWide) {
    struct Case {
        float limit, scale;
        std::size_t glyphs;
        float scaleX, scaleY;
    };
    const std::vector<Case> cases = {
        {90, 1.f, 12, 0.75f, 1.f},    // 120 points into 90
        {90, 1.f, 9, 1.f, 1.f},       // exactly fits
        {90, 0.5f, 12, 0.5f, 0.5f},   // 60 points on screen fit
        {90, 0.9f, 12, 0.75f, 0.9f},  // 108 points on screen do not
        {0, 1.f, 12, 1.f, 1.f},       // no limit
    };
    for (const Case& c : cases) {
        auto* label =
            ScaleLabelBMFont::create(std::string(c.glyphs, 'x'), "LevelUp.fnt", c.limit, c.scale);
        ASSERT_NE(label, nullptr);
        // The content size stays the natural text width. The squeeze is applied only through the x
        // scale.
        EXPECT_FLOAT_EQ(label->getContentSize().width, c.glyphs * kGlyphWidth);
        // The limit applies to the width on screen. At scale 0.9, 120 points show as 108, over 90,
        // so x becomes 90 / 120 = 0.75 while y keeps 0.9. At 0.5 they show as 60 and both axes
        // keep 0.5.
        EXPECT_FLOAT_EQ(label->getScaleX(), c.scaleX)
            << c.limit << " " << c.scale << " " << c.glyphs;
        EXPECT_FLOAT_EQ(label->getScaleY(), c.scaleY);
    }
}

TEST_F(WidgetTest, ScaleLabelKeepsItsSqueezeForAShorterTextAndSqueezesAgainWhenLonger) {
    auto* label = ScaleLabelBMFont::create("short", "LevelUp.fnt", 90, 1.f);
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.f);
    label->setString(std::string(12, 'x'));
    EXPECT_FLOAT_EQ(label->getScaleX(), 0.75f);
    // "ab" needs only 20 points, but a shorter text does not widen the label again.
    label->setString("ab");
    EXPECT_FLOAT_EQ(label->getScaleX(), 0.75f);
    // The new scale comes from the natural width, 90 / 180 = 0.5, and is not multiplied onto the
    // earlier 0.75.
    label->setString(std::string(18, 'x'));
    EXPECT_FLOAT_EQ(label->getScaleX(), 0.5f);
}

}  // namespace
}  // namespace widgets_test
