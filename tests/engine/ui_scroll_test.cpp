/*
 * Checks how a scroll window turns drags into a content offset, which touches it claims and what
 * it draws. The fixture puts a list over a counting layer that is asked later, so a touch the list
 * declines shows up in the count. A subclass then takes touches ahead of the menu inside it and
 * passes them on by hand, turning a long drag into a cancel for the menu. The last test renders a
 * frame offscreen and reads pixels on both sides of the window's edges.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CountingLayer.h"
#include "TestDriver.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"

namespace {

using engine::ScrollView;
using engine::Vec2;

using Floor = test::CountingLayer;

// A 320 x 200 window at (0, 100) onto a 320 x 600 list, showing its top.
class ScrollTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene_ = engine::Scene::create();
        floor_ = Floor::create();
        floor_->setTouchPriority(10);  // asked after the list
        floor_->setTouchEnabled(true);
        scene_->addChild(floor_);
        list_ = ScrollView::create({320, 200});
        list_->setDirection(engine::ScrollDirection::Vertical);
        list_->setPosition(0, 100);
        list_->setContentSize({320, 600});
        // The vertical offset runs from 200 - 600 = -400, which shows the top of the content, to
        // 0, which shows its bottom.
        list_->setContentOffset({0, -400});
        scene_->addChild(list_, 1);
        driver_.runScene(scene_);
    }

    test::Driver driver_;
    engine::Scene* scene_ = nullptr;
    Floor* floor_ = nullptr;
    ScrollView* list_ = nullptr;
};

TEST_F(ScrollTest, DragMovesTheContentWithTheFingerWithinItsEdges) {
    struct Case {
        const char* what;
        Vec2 from, to;
        Vec2 offset;
    };
    // The cases build on each other, so their order matters: -400 + 50 = -350, then -350 + 30 =
    // -320. Next, -320 - 180 = -500 stops at -400, and -400 + 490 = 90 stops at 0.
    const Case cases[] = {
        {"up by 50", {100, 150}, {100, 200}, {0, -350}},
        {"sideways is ignored", {100, 150}, {160, 180}, {0, -320}},
        {"down past the top stops there", {100, 290}, {100, 110}, {0, -400}},
        {"up past the bottom stops there", {100, 110}, {100, 600}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        driver_.drag(c.from, c.to);
        EXPECT_EQ(list_->getContentOffset(), c.offset);
    }
    EXPECT_EQ(floor_->touches, 0);
}

TEST_F(ScrollTest, TapDoesNotScroll) {
    driver_.touchDown({100, 150});
    // A press alone is not a drag; that takes movement.
    EXPECT_FALSE(list_->isDragging());
    driver_.touchUp({100, 150});
    EXPECT_EQ(list_->getContentOffset(), Vec2(0, -400));
    EXPECT_EQ(floor_->touches, 0) << "the touch was claimed all the same";
}

TEST_F(ScrollTest, TouchesOutsideTheWindowAreNotClaimed) {
    // The window spans y 100 to 300, so this drag starts above it and the tap at y 90 falls below
    // it. The content does reach down past y 90, but the part outside the window must not claim
    // touches. A whole drag counts as one touch on the floor.
    driver_.drag({100, 350}, {100, 450});  // on the content above the window
    driver_.tap({100, 90});
    EXPECT_EQ(floor_->touches, 2);
    EXPECT_EQ(list_->getContentOffset(), Vec2(0, -400));

    list_->setVisible(false);
    driver_.tap({100, 150});
    EXPECT_EQ(floor_->touches, 3);
}

TEST_F(ScrollTest, ContentThatFitsDoesNotMove) {
    list_->setContentSize({320, 120});
    // The content is 80 shorter than the window, so this offset lines up its top with the window's
    // top. There is nothing to scroll, and the drag must leave it there.
    list_->setContentOffset({0, 80});
    driver_.drag({100, 150}, {100, 250});
    EXPECT_EQ(list_->getContentOffset(), Vec2(0, 80));
}

TEST_F(ScrollTest, BothDirectionsFollowBothAxes) {
    list_->setDirection(engine::ScrollDirection::Both);
    list_->setContentSize({640, 600});
    list_->setContentOffset({-100, -400});
    // The finger moves by (-30, 40), and that is added to both parts of the offset: (-130, -360).
    // Neither reaches a limit.
    driver_.drag({200, 150}, {170, 190});
    EXPECT_EQ(list_->getContentOffset(), Vec2(-130, -360));
}

TEST_F(ScrollTest, AnimatedOffsetGlidesThere) {
    list_->setContentOffset({0, -200}, true);
    // An animated change moves nothing until time passes. It is partway after 0.05 seconds and
    // exactly on target by 0.25.
    EXPECT_EQ(list_->getContentOffset(), Vec2(0, -400));
    driver_.step(0.05);
    float midway = list_->getContentOffset().y;
    EXPECT_GT(midway, -400.f);
    EXPECT_LT(midway, -200.f);
    driver_.step(0.2);
    EXPECT_EQ(list_->getContentOffset(), Vec2(0, -200));
}

// A list that registers ahead of the menus and hands taps to its menu, the
// way the game's lists do: a press that moved less than 10 points is a tap.
class TappableList : public ScrollView {
  public:
    static TappableList* create() { return engine::createAutoreleased<TappableList>(); }
    bool init() override {
        // The base must be set up first, and its failure is passed on before the direction is set.
        if (!ScrollView::init({320, 200})) return false;
        setDirection(engine::ScrollDirection::Vertical);
        return true;
    }
    bool onTouchBegan(engine::Touch* touch) override {
        ++began;
        // The window is tested first, so items scrolled out of view can't be pressed. If the menu
        // takes the touch, the flag records that it is still owed an end or a cancel. The menu
        // member must be set before a touch lands in the window.
        menuHasTouch_ =
            getViewRect().containsPoint(touch->getLocation()) && menu->onTouchBegan(touch);
        // Whether the list keeps the touch is up to the base class, whatever the menu answered.
        return ScrollView::onTouchBegan(touch);
    }
    void onTouchEnded(engine::Touch* touch) override {
        Vec2 start = touch->getStartLocationInView();
        if (menuHasTouch_) {
            // Measures the straight distance from start to release, not the path, so a finger that
            // wanders off and comes back still taps. Exactly 10 points is already a drag.
            if (touch->getLocationInView().distance(start) < 10) {
                menu->onTouchEnded(touch);
            } else {
                menu->onTouchCancelled(touch);
            }
        }
        ScrollView::onTouchEnded(touch);
        menuHasTouch_ = false;
    }
    void onTouchCancelled(engine::Touch* touch) override {
        // The flag is still set during the base call. If the base passed a cancel on to
        // onTouchEnded, that override would see an unfinished tap and press the item.
        ScrollView::onTouchCancelled(touch);
        if (menuHasTouch_) menu->onTouchCancelled(touch);
        menuHasTouch_ = false;
    }
    engine::Menu* menu = nullptr;
    int began = 0;

  protected:
    void registerWithTouchDispatcher() override {
        // Replaces the registration of the base class; the low number puts the list ahead of the
        // menus.
        engine::Director::getInstance().getTouchDispatcher().addHandler(this, -999, true);
    }

  private:
    bool menuHasTouch_ = false;
};

class TappableListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* scene = engine::Scene::create();
        list_ = TappableList::create();
        list_->setContentSize({320, 600});
        list_->setContentOffset({0, -400});
        auto* item = engine::MenuItem::create([this](engine::MenuItem*) { ++presses_; });
        // The item fills the whole content, so any touch inside the window lands on it and only
        // the list's rule decides whether it is pressed.
        item->setContentSize({320, 600});
        item->setPosition(160, 300);
        list_->menu = engine::Menu::create({item});
        list_->menu->setPosition(0, 0);
        // Inside the container the menu moves with the content as it scrolls.
        list_->getContainer()->addChild(list_->menu);
        scene->addChild(list_);
        driver_.runScene(scene);
    }
    test::Driver driver_;
    TappableList* list_ = nullptr;
    int presses_ = 0;
};

TEST_F(TappableListTest, RegistrationAheadOfMenusLetsTheListDecide) {
    // A move of 50 points is past the limit, so the menu gets a cancel while the content scrolls
    // from -400 to -350.
    driver_.drag({100, 50}, {100, 100});
    EXPECT_EQ(list_->began, 1) << "the list saw the touch first";
    EXPECT_EQ(presses_, 0) << "a drag is a cancellation for the menu";
    EXPECT_EQ(list_->getContentOffset(), Vec2(0, -350));

    driver_.drag({100, 50}, {100, 59});
    EXPECT_EQ(presses_, 1) << "9 points is still a tap";
    driver_.tap({100, 150});
    EXPECT_EQ(presses_, 2) << "the menu is ready for the next touch";
    EXPECT_EQ(list_->began, 3);
}

TEST_F(TappableListTest, CancelIsNotTurnedIntoAnEnd) {
    driver_.touchDown({100, 150});
    // The cancel comes where the touch began, so the distance is 0 and an end in its place would
    // have counted as a press.
    driver_.touchCancel({100, 150});
    EXPECT_EQ(presses_, 0) << "the base cancel must not run the subclass's end";
    driver_.tap({100, 150});
    EXPECT_EQ(presses_, 1);
}

TEST(ScrollViewClipTest, ContentIsDrawnOnlyInsideTheWindow) {
    test::Driver driver;
    auto* scene = engine::Scene::create();
    auto* list = ScrollView::create({160, 100});
    list->setPosition(80, 200);
    list->setContentSize({320, 568});
    // The window is at (80, 200), so this offset puts the content's corner at the screen's origin.
    // Any black pixel is then due to clipping.
    list->setContentOffset({-80, -200});  // the red content covers the whole screen
    list->getContainer()->addChild(engine::LayerColor::create({255, 0, 0, 255}, 320, 568));
    scene->addChild(list);
    driver.runScene(scene);

    auto renderer = engine::SdlRenderer::createOffscreen(320, 568);
    ASSERT_TRUE(renderer && renderer->isValid());
    renderer->beginFrame({0, 0, 0, 255});
    engine::Director::getInstance().drawScene(*renderer);
    engine::Image shot = renderer->readSurface();
    // The pixel lookup below assumes rows of 320, so a different width must stop the test here.
    ASSERT_EQ(shot.width(), 320);

    // Pixel at world (x, y), rows top to bottom.
    auto red = [&](int x, int y) {
        // Rows are stored from the top, so world y 0 is row 567. Each pixel takes four bytes, with
        // red first. The picture is captured by reference, so the same lambda reads the second
        // shot after it is assigned.
        return shot.pixels()[(static_cast<std::size_t>(567 - y) * 320 + x) * 4];
    };
    EXPECT_EQ(red(160, 250), 255) << "inside the window";
    // Just inside the lower-left corner; the window covers x 80 to 240 and y 200 to 300.
    EXPECT_EQ(red(82, 202), 255);
    EXPECT_EQ(red(160, 310), 0) << "above the window";
    EXPECT_EQ(red(160, 190), 0) << "below the window";
    EXPECT_EQ(red(70, 250), 0) << "left of the window";
    EXPECT_EQ(red(250, 250), 0) << "right of the window";

    list->setClippingToBounds(false);
    renderer->beginFrame({0, 0, 0, 255});
    engine::Director::getInstance().drawScene(*renderer);
    shot = renderer->readSurface();
    EXPECT_EQ(red(160, 310), 255) << "unclipped, the content shows everywhere";
}

}  // namespace
