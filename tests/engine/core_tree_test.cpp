#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestDriver.h"
#include "engine/actions/Action.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Lives outside the fixture because probes also write to it from their destructors, which run
// whenever the last reference goes.
std::vector<std::string> events;

// Records its lifecycle and drawing under its name.
class Probe : public Node {
  public:
    // The result belongs to the autorelease pool, so a test must add it to a parent or retain it
    // to keep it beyond the next drained frame.
    static Probe* create(std::string name) { return createAutoreleased<Probe>(std::move(name)); }
    bool init(std::string name) {
        name_ = std::move(name);
        return true;
    }
    ~Probe() override { events.push_back("free " + name_); }
    void onEnter() override {
        // Logged before the base call, which passes the event on to the children; swapping the two
        // would list children ahead of their parent.
        events.push_back("enter " + name_);
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        events.push_back("finish " + name_);
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override {
        // The base call comes first here, so the children's exit lines precede this node's own.
        Node::onExit();
        events.push_back("exit " + name_);
    }
    void draw(Renderer&, const DrawState&) override { events.push_back("draw " + name_); }

  private:
    std::string name_;
};

// Discards all drawing but remembers the quads filled; lastAlpha stays -1 until the first fill,
// which tells "nothing filled" from "filled fully transparent".
class NullRenderer : public Renderer {
  public:
    void drawTexture(const Texture&, const Rect&, const Vec2[4], Color4B, BlendMode) override {}
    void fillQuad(const Vec2 corners[4], Color4B color, BlendMode) override {
        lastAlpha = color.a;
        ++fills;
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    int fills = 0;
    int lastAlpha = -1;
};

std::vector<int> tagsOf(const Node& parent) {
    std::vector<int> tags;
    for (Node* child : parent.getChildren()) tags.push_back(child->getTag());
    return tags;
}

class TreeTest : public ::testing::Test {
  protected:
    // Drops whatever earlier tests left in the shared list.
    void SetUp() override { events.clear(); }
    test::Driver driver;
};

TEST_F(TreeTest, ChildOrderIsZOrderThenInsertionAndIsDrawingOrder) {
    Scene* scene = Scene::create();
    scene->addChild(Probe::create("a"), 1, 1);
    scene->addChild(Probe::create("b"), -1, 2);
    scene->addChild(Probe::create("c"), 1, 3);
    scene->addChild(Probe::create("d"), 0, 4);
    // Sorted by z this is b (-1), d (0), then a and c, which share z 1 and keep the order in which
    // they were added.
    EXPECT_EQ(tagsOf(*scene), (std::vector<int>{2, 4, 1, 3}));

    scene->getChildByTag(1)->setZOrder(1);  // re-set: goes after its equals
    EXPECT_EQ(tagsOf(*scene), (std::vector<int>{2, 4, 3, 1}));

    driver.runScene(scene);
    // Forgets the enter and finish lines that running the scene produced, leaving just the draw
    // lines.
    events.clear();
    NullRenderer renderer;
    Director::getInstance().drawScene(renderer);
    EXPECT_EQ(events, (std::vector<std::string>{"draw b", "draw d", "draw c", "draw a"}));
}

TEST_F(TreeTest, InvisibleNodesAndTheirChildrenAreNotDrawn) {
    Scene* scene = Scene::create();
    Probe* parent = Probe::create("parent");
    parent->addChild(Probe::create("child"));
    scene->addChild(parent);
    // Only the parent is hidden; the child keeps its own visible flag, so an empty list shows that
    // drawing stops at the parent.
    parent->setVisible(false);
    driver.runScene(scene);
    events.clear();
    NullRenderer renderer;
    Director::getInstance().drawScene(renderer);
    EXPECT_TRUE(events.empty());
}

TEST_F(TreeTest, LifecycleEntersParentFirstAndExitsChildrenFirst) {
    Scene* scene = Scene::create();
    Probe* parent = Probe::create("parent");
    parent->addChild(Probe::create("child"), 0, 7);
    scene->addChild(parent, 0, 1);
    driver.runScene(scene);
    // Entering passes through the whole subtree before the first finish line appears.
    EXPECT_EQ(events, (std::vector<std::string>{"enter parent", "enter child", "finish parent",
                                                "finish child"}));
    events.clear();
    scene->removeChildByTag(1);
    driver.stepFrames(1);  // drains the pool
    // "free parent" precedes "free child" because ~Probe logs in its own body, which runs before
    // the Node base is destroyed and lets go of the children.
    EXPECT_EQ(events,
              (std::vector<std::string>{"exit child", "exit parent", "free parent", "free child"}));
}

TEST_F(TreeTest, ChildAddedToRunningNodeEntersAtOnce) {
    Scene* scene = Scene::create();
    driver.runScene(scene);
    events.clear();
    scene->addChild(Probe::create("late"));
    // No frame is stepped in between: addChild itself delivers both events when the parent is
    // already running.
    EXPECT_EQ(events, (std::vector<std::string>{"enter late", "finish late"}));
}

TEST_F(TreeTest, PoolFreesWhatNobodyKept) {
    Probe* kept = Probe::create("kept");
    Probe::create("dropped");
    // Makes two references, the pool's and the test's; the drained frame takes away the first and
    // leaves the count of 1 checked below.
    kept->retain();
    driver.stepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"free dropped"}));
    EXPECT_EQ(kept->referenceCount(), 1u);
    {
        // The handle adds its own reference, so the count goes 1, 2, then 1 after the release, and
        // reaches 0 when the scope ends.
        RefPtr<Probe> handle(kept);
        kept->release();
    }
    EXPECT_EQ(events.back(), "free kept");
}

TEST_F(TreeTest, WorldConversionFollowsParentsTransforms) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.f);
    Node* child = Node::create();
    child->setContentSize({10, 10});
    // The anchor is the centre of the 10 by 10 box, so setPosition places the child's point (5,
    // 5).
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 20);
    parent->addChild(child);

    // The child's centre sits at (10, 20) in the parent; doubled and shifted by (100, 50) it
    // becomes (120, 90).
    Vec2 centre = child->convertToWorldSpace({5, 5});
    EXPECT_FLOAT_EQ(centre.x, 120.f);
    EXPECT_FLOAT_EQ(centre.y, 90.f);
    Vec2 back = child->convertToNodeSpace({120, 90});
    EXPECT_NEAR(back.x, 5.f, 1e-4);
    EXPECT_NEAR(back.y, 5.f, 1e-4);

    child->setRotation(90.f);  // clockwise: node +x points down in the world
    // This point lies 5 to the right of the anchor. Turned clockwise it lies 5 below, which the
    // parent's scale makes 10, hence y = 90 - 10 = 80.
    Vec2 right = child->convertToWorldSpace({10, 5});
    EXPECT_NEAR(right.x, 120.f, 1e-3);
    EXPECT_NEAR(right.y, 80.f, 1e-3);
}

TEST_F(TreeTest, LayersPlaceTheirCornerAndFillTheDesignArea) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(320, 568));
    layer->setPosition(10, 0);
    // The position is the lower left corner; if it placed the centre, the box would start at x =
    // 10 - 160 = -150.
    EXPECT_EQ(layer->getBoundingBox(), Rect(10, 0, 320, 568));
}

TEST_F(TreeTest, RemovingSiblingsFromAnExitHookIsSafe) {
    Scene* scene = Scene::create();
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a, 0, 1);
    scene->addChild(b, 0, 2);
    driver.runScene(scene);
    // The removal comes from an action on a itself, so a leaves the tree while its own action is
    // executing, together with its sibling b.
    a->runAction(CallFunc::create([scene] { scene->removeAllChildren(); }));
    driver.stepFrames(2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(TreeTest, ReplaceSceneWithFadeFinishesEntryAfterHalfASecond) {
    Scene* first = Scene::create();
    first->addChild(Probe::create("old"));
    driver.runScene(first);
    Scene* second = Scene::create();
    second->addChild(Probe::create("new"));
    Director::getInstance().replaceScene(TransitionFade::create(0.5f, second));
    events.clear();
    driver.stepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"enter new"}));
    EXPECT_FALSE(Director::getInstance().getTouchDispatcher().isDispatchingEvents());

    NullRenderer renderer;
    driver.stepFrames(7);  // 7 of 30 frames: the old scene fades towards black
    Director::getInstance().drawScene(renderer);
    EXPECT_NEAR(renderer.lastAlpha, 255.0 * 14 / 30, 2);

    events.clear();
    driver.stepFrames(24);
    EXPECT_EQ(Director::getInstance().getRunningScene(), second);
    EXPECT_EQ(events, (std::vector<std::string>{"exit old", "free old", "finish new"}));
    EXPECT_TRUE(Director::getInstance().getTouchDispatcher().isDispatchingEvents());
}

TEST_F(TreeTest, ReplaceSceneAtOnceSwapsAtTheEndOfTheFrame) {
    Scene* first = Scene::create();
    first->addChild(Probe::create("old"));
    driver.runScene(first);
    Scene* second = Scene::create();
    second->addChild(Probe::create("new"));
    events.clear();
    Director::getInstance().replaceScene(second);
    // replaceScene only records the wish; the running scene stays valid for the rest of the
    // current frame.
    EXPECT_EQ(Director::getInstance().getRunningScene(), first);
    driver.stepFrames(1);
    EXPECT_EQ(Director::getInstance().getRunningScene(), second);
    // Unlike with the fade, the old scene is freed last, after the new one has finished entering.
    EXPECT_EQ(events,
              (std::vector<std::string>{"exit old", "enter new", "finish new", "free old"}));
}

}  // namespace

namespace {

TEST(DriverTest, ScreenshotsShowTheRunningSceneAtTheFrameSize) {
    test::Driver driver;
    Scene* scene = Scene::create();
    // The design area is 320 by 568 and the frame twice that, so the layer covers pixel columns 0
    // to 319: x = 100 falls inside it and x = 500 outside.
    LayerColor* half = LayerColor::create({255, 0, 0, 255}, 160, 568);  // left half red
    scene->addChild(half);
    driver.runScene(scene);
    driver.stepFrames(1);
    Image shot = driver.render();
    ASSERT_EQ(shot.width(), 640);
    ASSERT_EQ(shot.height(), 1136);
    EXPECT_EQ(shot.pixelAt(100, 500).r, 255);
    EXPECT_EQ(shot.pixelAt(500, 500).r, 0);
    auto path = driver.writableDir() / "shot.png";
    EXPECT_TRUE(driver.saveScreenshot(path.string()));
    EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
