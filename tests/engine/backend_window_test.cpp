// The window backend end to end on SDL's dummy video driver: it launches the
// application, runs frames through the director and closes cleanly.
#include <gtest/gtest.h>

#include "TestDriver.h"
#include "engine/backends/sdl/WindowRunner.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class CountingApp : public Application {
  public:
    bool applicationDidFinishLaunching() override {
        ++launches;
        Scene* scene = Scene::create();
        Node* ticker = Node::create();
        ticker->schedule("tick", 0.f, [this](float) { ++ticks; });
        scene->addChild(ticker);
        Director::getInstance().runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    int launches = 0;
    int ticks = 0;
};

TEST(WindowBackendTest, LaunchesRunsTheFrameLoopAndCloses) {
    test::Driver driver;  // fresh folders, captured log; its runner is not used
    CountingApp app;
    WindowOptions options;
    options.size = {320, 568};
    options.title = "test";
    options.frameLimit = 10;
    EXPECT_EQ(runWindowed(app, options), 0);
    EXPECT_EQ(app.launches, 1);
    EXPECT_GE(app.ticks, 9);
    EXPECT_EQ(Director::getInstance().getFrameSize(), Size(320, 568));
}

}  // namespace
