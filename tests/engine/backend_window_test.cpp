// The window backend end to end on SDL's dummy video driver: it launches the
// application, runs frames through the director and closes cleanly, and every
// way out sends the application to the background once, so it can save.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "TestDriver.h"
#include "engine/backends/sdl/WindowRunner.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Counts launches, frames and moves to the background. The ticker node gives it one tick a frame
// with the time step of that frame, which is how the tests see what the window loop did.
class CountingApp : public Application {
  public:
    bool applicationDidFinishLaunching() override {
        ++launches;
        Scene* scene = Scene::create();
        Node* ticker = Node::create();
        // An interval of 0 makes the timer fire on each frame instead of after a set time.
        ticker->schedule("tick", 0.f, [this](float dt) {
            ++ticks;
            steps.push_back(dt);
        });
        scene->addChild(ticker);
        Director::getInstance().runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        ++backgrounds;
        // Keeps the tick count at the moment of leaving. If a frame ran afterwards, ticks would
        // grow past it and the two would differ. The start value of -1 can't be mistaken for a
        // real count when the handler is never called.
        ticksAtBackground = ticks;
    }
    void applicationWillEnterForeground() override {}
    int launches = 0;
    int ticks = 0;
    std::vector<float> steps;
    int backgrounds = 0;
    int ticksAtBackground = -1;
};

// Writes down what the window reports, one line an event.
struct SeenInput : InputObserver {
    void touchBegan(Vec2 v) override { seen.push_back("began " + at(v)); }
    void touchMoved(Vec2 v) override { seen.push_back("moved " + at(v)); }
    void touchEnded(Vec2 v) override { seen.push_back("ended " + at(v)); }
    void backKey() override { seen.push_back("back"); }
    static std::string at(Vec2 v) {
        return std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y));
    }
    std::vector<std::string> seen;
};

// Queues a mouse event at a window pixel. Motion and button events use different members of the
// SDL_Event union, so the coordinates must go into the one that matches the type; a type other
// than motion is taken as the left button. SDL copies the event into its queue, so the local may
// go out of scope.
void push(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    SDL_PushEvent(&event);
}

// Runs `leave` on the fifth tick from inside the frame loop.
class LeavingApp : public CountingApp {
  public:
    explicit LeavingApp(std::function<void()> leave) : leave_(std::move(leave)) {}
    bool applicationDidFinishLaunching() override {
        // Must come first: it starts the scene that getRunningScene() returns below, and the
        // leaver node needs that scene as its parent.
        CountingApp::applicationDidFinishLaunching();
        Node* leaver = Node::create();
        leaver->schedule("leave", 0.f, [this](float) {
            // ticks grows by one a frame, so the equality holds in a single frame and leave_ runs
            // once, even if the loop goes on for a while.
            if (ticks == 5) leave_();
        });
        Director::getInstance().getRunningScene()->addChild(leaver);
        return true;
    }

  private:
    std::function<void()> leave_;
};

// Queues a window event, which the frame loop meets when it next reads its events, not during this
// call.
void pushWindowEvent(Uint8 kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    SDL_PushEvent(&event);
}

// Tries two SDL events and two signals as ways to end the run. std::raise runs the handler in this
// thread before it returns, so runWindowed must have installed its own by then; the default action
// would end the whole test process.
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
        // Built anew for each way out, so the director and the counters of one run do not leak
        // into the next.
        test::Driver driver;
        LeavingApp app(way.leave);
        WindowOptions options;
        options.size = {320, 568};
        options.frameLimit = 600;  // a way out that fails ends the run anyway
        EXPECT_EQ(runWindowed(app, options), 0);
        EXPECT_EQ(app.backgrounds, 1);
        // Leaving is asked for on tick 5. The bound of 7 lets the loop finish that frame and
        // notice the request, yet is far below the 600 at which the frame limit would have ended
        // the run instead.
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

// Both events are queued in the same tick. Minimising already sends the application to the
// background, so the close that follows must end the run without calling the handler again.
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
    // One less than the limit of 10, so a frame that passes without a tick is accepted.
    EXPECT_GE(app.ticks, 9);
    EXPECT_EQ(Director::getInstance().getFrameSize(), Size(320, 568));
}

// Drives a whole run from the beforeFrame hook: input is queued frame by frame, the observer
// writes down what came of it, and the fixed step makes the frame times independent of the real
// clock.
TEST(WindowBackendTest, HooksSeeTheInputStepFixedFramesAndEndTheRun) {
    test::Driver driver;
    CountingApp app;
    SeenInput input;
    WindowOptions options;
    options.size = {640, 1136};  // twice the design size: view = pixels / 2
    options.fixedStep = 1.f / 60;
    options.observer = &input;
    int frame = 0;
    // Called before each frame with the count rising from 1. It returns true for frames 1 to 7 and
    // false on the eighth call, which ends the run, so frame is 8 afterwards.
    options.beforeFrame = [&] {
        ++frame;
        // The press, the move and the release go out on separate frames in the order of a real
        // drag. The window is twice the view's size, so pixel 100,200 is reported as 50,100.
        if (frame == 2) push(SDL_MOUSEBUTTONDOWN, 100, 200);
        if (frame == 3) push(SDL_MOUSEMOTION, 120, 240);
        if (frame == 4) push(SDL_MOUSEBUTTONUP, 140, 260);
        if (frame == 5) {
            SDL_Event key{};
            key.type = SDL_KEYDOWN;
            // The escape key stands for the back key and reaches the observer as "back".
            key.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&key);
        }
        return frame < 8;  // false closes the window as its close button does
    };
    EXPECT_EQ(runWindowed(app, options), 0);
    EXPECT_EQ(frame, 8);
    EXPECT_EQ(input.seen,
              (std::vector<std::string>{"began 50,100", "moved 60,120", "ended 70,130", "back"}));
    // Without this the loop below would pass on an empty list, having checked nothing.
    ASSERT_FALSE(app.steps.empty());
    for (float dt : app.steps) EXPECT_FLOAT_EQ(dt, 1.f / 60);
}

}  // namespace
