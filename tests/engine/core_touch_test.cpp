/*
 * Sends touches and back-key presses through the director's dispatchers and checks who hears them,
 * in what order and at which coordinates. Plain handlers write their name and the event into one
 * shared list, so a single comparison covers both delivery and order. A touch is offered by
 * priority, and a handler that claims its start also gets the rest of it. Handlers that are locals
 * of a test are registered by address, so the dispatcher is cleared before they go out of scope.
 * Layers register themselves, and for them the tests look at when that happens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestDriver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Shared by the handlers so that their order relative to each other is kept. It outlives a single
// test, so the fixture empties it before each one.
std::vector<std::string> heard;

// A handler whose answer to a new touch is fixed when it is made. With claims false it hears the
// start of a touch and nothing more.
class Receiver : public TouchHandler {
  public:
    Receiver(std::string name, bool claims) : name_(std::move(name)), claims_(claims) {}
    bool onTouchBegan(Touch*) override {
        heard.push_back(name_ + " began");
        return claims_;
    }
    void onTouchMoved(Touch*) override { heard.push_back(name_ + " moved"); }
    void onTouchEnded(Touch*) override { heard.push_back(name_ + " ended"); }
    void onTouchCancelled(Touch*) override { heard.push_back(name_ + " cancelled"); }

  private:
    std::string name_;
    bool claims_;
};

class TouchTest : public ::testing::Test {
  protected:
    void SetUp() override { heard.clear(); }
    TouchDispatcher& dispatcher() { return Director::getInstance().getTouchDispatcher(); }
    test::Driver driver;
};

// The handlers are added with the lowest priority number last, so the order heard can't come from
// the order added. The scroll handler at -999 claims and swallows the touch, and the other two
// hear nothing.
TEST_F(TouchTest, LowerPriorityFirstAndASwallowingClaimStopsTheTouch) {
    Receiver layer("layer", true), menu("menu", true), scroll("scroll", true);
    dispatcher().addHandler(&layer, 0, true);
    dispatcher().addHandler(&menu, kMenuHandlerPriority, true);
    dispatcher().addHandler(&scroll, -999, true);
    driver.tap({10, 10});
    EXPECT_EQ(heard, (std::vector<std::string>{"scroll began", "scroll ended"}));
    // Drops the pointers to the three receivers, which are destroyed when this test returns, while
    // the director lives on.
    dispatcher().clear();
}

// The scroll handler would swallow but refuses, so the touch passes on. The menu claims without
// swallowing, so the layer is asked as well. Both then hear the move and the end, in priority
// order.
TEST_F(TouchTest, RefusedOrNonSwallowingClaimsLetTheTouchGoOn) {
    Receiver scroll("scroll", false), menu("menu", true), layer("layer", true);
    dispatcher().addHandler(&layer, 0, true);
    dispatcher().addHandler(&menu, kMenuHandlerPriority, false);
    dispatcher().addHandler(&scroll, -999, true);
    driver.touchDown({10, 10});
    driver.touchMove({20, 10});
    driver.touchUp({20, 10});
    EXPECT_EQ(heard,
              (std::vector<std::string>{"scroll began", "menu began", "layer began", "menu moved",
                                        "layer moved", "menu ended", "layer ended"}));
    dispatcher().clear();
}

TEST_F(TouchTest, EqualPrioritiesKeepTheOrderAdded) {
    // Both refuse the touch; if the first claimed and swallowed it, the second would never be
    // asked and the order could not be seen.
    Receiver first("first", false), second("second", false);
    dispatcher().addHandler(&first, 0, true);
    dispatcher().addHandler(&second, 0, true);
    driver.tap({1, 1});
    EXPECT_EQ(heard, (std::vector<std::string>{"first began", "second began"}));
    dispatcher().clear();
}

// Removes itself and adds another handler from inside its callback.
class SelfRemover : public TouchHandler {
  public:
    explicit SelfRemover(TouchHandler* late) : late_(late) {}
    bool onTouchBegan(Touch*) override {
        auto& d = Director::getInstance().getTouchDispatcher();
        // Changes the handler list while the dispatcher is going through it, which is the case
        // under test.
        d.removeHandler(this);
        d.addHandler(late_, 10, true);
        heard.push_back("remover began");
        return true;
    }

  private:
    TouchHandler* late_;
};

// The first tap is heard by the remover alone. It claimed the touch but gets no end, having
// removed itself, and the new handler is not offered a touch that is already under way. The
// remover does not swallow, so that isn't what keeps the new one silent. The second tap goes to
// the new handler.
TEST_F(TouchTest, HandlersChangedDuringDispatchTakeEffectSafely) {
    Receiver late("late", true);
    SelfRemover remover(&late);
    dispatcher().addHandler(&remover, 0, false);
    driver.tap({1, 1});
    EXPECT_EQ(heard, (std::vector<std::string>{"remover began"}));
    driver.tap({1, 1});
    EXPECT_EQ(heard.back(), "late ended");
    dispatcher().clear();
}

class TapLayer : public Layer {
  public:
    static TapLayer* create() { return createAutoreleased<TapLayer>(); }
    bool onTouchBegan(Touch* touch) override {
        where = touch->getLocation();
        return true;
    }
    // Starts at a point outside the view, so a touch that never arrived can't look like a real
    // one.
    Vec2 where{-1, -1};
};

// Enabling touches is only a wish until the layer is in a running scene. Once it is there,
// switching touches off or on takes effect at once, and leaving the scene takes the handler out
// again.
TEST_F(TouchTest, LayersRegisterOnlyWhileRunningAndGetWorldCoordinates) {
    Scene* scene = Scene::create();
    TapLayer* layer = TapLayer::create();
    layer->setTouchEnabled(true);
    EXPECT_FALSE(dispatcher().hasHandler(layer));
    scene->addChild(layer);
    driver.runScene(scene);
    EXPECT_TRUE(dispatcher().hasHandler(layer));
    driver.tap({100, 500});
    EXPECT_EQ(layer->where, Vec2(100, 500));
    layer->setTouchEnabled(false);
    EXPECT_FALSE(dispatcher().hasHandler(layer));
    layer->setTouchEnabled(true);
    layer->removeFromParent();
    EXPECT_FALSE(dispatcher().hasHandler(layer));
}

TEST_F(TouchTest, ViewCoordinatesFromWindowPixelsFollowExactFit) {
    Director& d = Director::getInstance();
    // The view stays 320 by 568 points, so x keeps its scale while y is halved: pixel 160,568
    // becomes 160,284.
    d.setFrameSize({320, 1136});  // squeezed window: x and y scale differently
    Vec2 view = d.frameToView({160, 568});
    EXPECT_EQ(view, Vec2(160, 284));
    // Turning y over uses the height of the view, 568, and not the 1136 pixels of the window.
    EXPECT_EQ(d.convertToGL({10, 0}), Vec2(10, 568));
}

class BackLayer : public Layer {
  public:
    static BackLayer* create() { return createAutoreleased<BackLayer>(); }
    void keyBackClicked() override { ++presses; }
    int presses = 0;
};

// A press goes to one layer only, the one that came last, not to all in turn. When that layer
// leaves the scene, the one before it takes over, so its count goes from 0 to 1 on the second
// press.
TEST_F(TouchTest, BackKeyGoesToTheNewestKeypadLayer) {
    Scene* scene = Scene::create();
    BackLayer* below = BackLayer::create();
    BackLayer* above = BackLayer::create();
    below->setKeypadEnabled(true);
    above->setKeypadEnabled(true);
    scene->addChild(below);
    scene->addChild(above);
    driver.runScene(scene);
    Director::getInstance().getKeypadDispatcher().backClicked();
    EXPECT_EQ(above->presses, 1);
    EXPECT_EQ(below->presses, 0);
    above->removeFromParent();
    Director::getInstance().getKeypadDispatcher().backClicked();
    EXPECT_EQ(below->presses, 1);
}

}  // namespace
