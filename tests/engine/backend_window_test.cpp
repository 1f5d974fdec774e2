// The window backend end to end on SDL's dummy video driver: it launches the
// application, runs frames through the director and closes cleanly, and every
// way out sends the application to the background once, so it can save.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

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
    void applicationDidEnterBackground() override {
        ++backgrounds;
        ticksAtBackground = ticks;
    }
    void applicationWillEnterForeground() override {}
    int launches = 0;
    int ticks = 0;
    int backgrounds = 0;
    int ticksAtBackground = -1;
};

// Runs `leave` on the fifth tick from inside the frame loop.
class LeavingApp : public CountingApp {
  public:
    explicit LeavingApp(std::function<void()> leave) : leave_(std::move(leave)) {}
    bool applicationDidFinishLaunching() override {
        CountingApp::applicationDidFinishLaunching();
        Node* leaver = Node::create();
        leaver->schedule("leave", 0.f, [this](float) {
            if (ticks == 5) leave_();
        });
        Director::getInstance().getRunningScene()->addChild(leaver);
        return true;
    }

  private:
    std::function<void()> leave_;
};

void pushWindowEvent(Uint8 kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    SDL_PushEvent(&event);
}

TEST(WindowBackendTest, EveryWayOutSendsTheAppToTheBackgroundOnceBeforeTheEnd) {
    const struct {
        const char* way;
        std::function<void()> leave;
    } ways[] = {
        {"close button", [] { pushWindowEvent(SDL_WINDOWEVENT_CLOSE); }},
        {"quit event",
         [] {
             SDL_Event quit{};
             quit.type = SDL_QUIT;
             SDL_PushEvent(&quit);
         }},
        {"SIGTERM", [] { std::raise(SIGTERM); }},
        {"SIGINT", [] { std::raise(SIGINT); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        test::Driver driver;
        LeavingApp app(way.leave);
        WindowOptions options;
        options.size = {320, 568};
        options.frameLimit = 600;  // a way out that fails ends the run anyway
        EXPECT_EQ(runWindowed(app, options), 0);
        EXPECT_EQ(app.backgrounds, 1);
        EXPECT_LE(app.ticks, 7) << "the run ended soon after";
        EXPECT_EQ(app.ticksAtBackground, app.ticks) << "no frame ran after the handler";
    }
}

TEST(WindowBackendTest, TheFrameLimitEndsLikeAClose) {
    test::Driver driver;
    CountingApp app;
    WindowOptions options;
    options.frameLimit = 3;
    EXPECT_EQ(runWindowed(app, options), 0);
    EXPECT_EQ(app.backgrounds, 1);
}

TEST(WindowBackendTest, ClosingWhileMinimisedDoesNotLeaveTwice) {
    test::Driver driver;
    LeavingApp app([] {
        pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    });
    WindowOptions options;
    options.frameLimit = 600;
    EXPECT_EQ(runWindowed(app, options), 0);
    EXPECT_EQ(app.backgrounds, 1);
}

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
