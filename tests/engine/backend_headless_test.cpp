// The headless backend: launching, stepping, drawing on request, lifecycle,
// touches and the recording audio engine.
#include <gtest/gtest.h>

#include "TestDriver.h"
#include "engine/actions/Action.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;
using Events = std::vector<std::string>;

// A full-screen layer that records the touches it gets, in world points.
class TouchLog : public Layer {
  public:
    // Claims the touch it is offered, because note() returns true, so the later moves and the end
    // of that touch are delivered here too.
    static TouchLog* create() { return createAutoreleased<TouchLog>(); }
    bool onTouchBegan(Touch* t) override { return note("began", t); }
    void onTouchMoved(Touch* t) override { note("moved", t); }
    void onTouchEnded(Touch* t) override { note("ended", t); }
    void onTouchCancelled(Touch* t) override { note("cancelled", t); }
    // Cuts the coordinates to whole points so a touch becomes a plain string, such as "began
    // 10,560", that can be compared exactly. The fixed true result serves only onTouchBegan, where
    // it is the claim; the other callbacks drop it.
    bool note(const char* what, Touch* t) {
        Vec2 p = t->getLocation();
        seen.push_back(std::string(what) + " " + std::to_string(int(p.x)) + "," +
                       std::to_string(int(p.y)));
        return true;
    }
    Events seen;
};

// An application with one visible box and one touch log. Its launch handler builds the scene and
// starts the music, and the counters and pointers stay public so that a test can look at the
// result from outside.
class LifecycleApp : public Application {
  public:
    bool applicationDidFinishLaunching() override {
        ++launches;
        // Read inside the handler, so the test proves that the runner sets the frame size before
        // it launches the application, not just at some time.
        frameAtLaunch = Director::getInstance().getFrameSize();
        scene = Scene::create();
        box = LayerColor::create({255, 0, 0, 255}, 20, 20);
        box->setPosition(0, 0);
        scene->addChild(box);
        touches = TouchLog::create();
        touches->setTouchEnabled(true);
        scene->addChild(touches);
        Director::getInstance().runWithScene(scene);
        // Goes through the global audio engine, so the runner must have put its recording engine
        // in place before this handler runs.
        AudioEngine::getInstance().playBackgroundMusic("Main.mp3", true);
        return true;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }

    int launches = 0;
    Size frameAtLaunch;
    Scene* scene = nullptr;
    LayerColor* box = nullptr;
    TouchLog* touches = nullptr;
    Events calls;
};

// Members are destroyed in reverse order, so the driver is set up before the application and
// outlives it. Runners are locals of the tests and go before both.
class HeadlessTest : public ::testing::Test {
  protected:
    test::Driver driver;  // fresh director, captured log
    LifecycleApp app;
};

TEST_F(HeadlessTest, LaunchesWithTheFrameSizeAndRecordingAudio) {
    HeadlessRunner runner(app, {320, 568});
    ASSERT_TRUE(runner.launch());
    EXPECT_EQ(app.launches, 1);
    EXPECT_EQ(app.frameAtLaunch, Size(320, 568));
    // Compares addresses: the engine that application code reaches globally is the very one whose
    // events the runner exposes.
    EXPECT_EQ(&AudioEngine::getInstance(), &runner.audio());
    EXPECT_EQ(runner.audio().events(), (Events{"playBackgroundMusic Main.mp3 loop"}));
    EXPECT_FALSE(runner.launch()) << "a second launch is refused";
    EXPECT_EQ(app.launches, 1);
}

// 30 steps of 1/60 s make 0.5 s, half of a one-second move by 100 points, so the box stands at x =
// 50. The small tolerance allows for rounding in 30 float additions.
TEST_F(HeadlessTest, TimeMovesOnlyWhenSteppedAndDrawingOnlyWhenAsked) {
    HeadlessRunner runner(app);
    runner.launch();
    app.box->runAction(MoveBy::create(1.f, {100, 0}));
    // Starting the action moves nothing by itself; the position changes only once step() is
    // called.
    EXPECT_EQ(app.box->getPosition(), Vec2(0, 0));
    for (int i = 0; i < 30; ++i) runner.step(1.f / 60);
    EXPECT_NEAR(app.box->getPosition().x, 50.f, 0.01f);

    Image frame = runner.render();
    ASSERT_EQ(frame.width(), 640);
    ASSERT_EQ(frame.height(), 1136);
    // The 20-point box now spans x 50..70 points at the bottom: pixels 100..140.
    EXPECT_EQ(frame.pixelAt(120, 1130), (Color4B{255, 0, 0, 255}));
    // Pixel 90 is point 45, just left of the box, so it shows the black background. Row 1130
    // counts from the top: it lies about 3 points above the bottom edge, inside the height of the
    // 20-point box.
    EXPECT_EQ(frame.pixelAt(90, 1130), (Color4B{0, 0, 0, 255}));
    const std::string file = (driver.writableDir() / "shot.png").string();
    EXPECT_TRUE(runner.saveScreenshot(file));
    auto saved = Image::load(file);
    // Ends the test when the file could not be loaded, since the next line dereferences the
    // result.
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->pixelAt(120, 1130), (Color4B{255, 0, 0, 255}));
}

// Five calls are made on the runner but only two reach the application: a request for the state it
// is already in is dropped, and a launched application counts as being in front.
TEST_F(HeadlessTest, BackgroundAndForegroundOncePerChange) {
    HeadlessRunner runner(app);
    runner.launch();
    runner.enterForeground();  // already in front
    runner.enterBackground();
    runner.enterBackground();
    runner.enterForeground();
    EXPECT_EQ(app.calls, (Events{"background", "foreground"}));
}

// World y runs upwards from the bottom of a view 568 points high, so y is 568 minus the view's y:
// 8 becomes 560, 18 becomes 550 and 28 becomes 540. x is unchanged.
TEST_F(HeadlessTest, TouchesArriveInWorldPoints) {
    HeadlessRunner runner(app);
    runner.launch();
    runner.touchBegan({10, 8});  // view coordinates: y down
    runner.touchMoved({20, 18});
    runner.touchEnded({30, 28});
    runner.touchBegan({1, 1});
    // The cancel comes before the new began and carries the old position, 1,567. A layer therefore
    // never holds two open touches here.
    runner.touchBegan({2, 2});  // a new press cancels the open one
    EXPECT_EQ(app.touches->seen, (Events{"began 10,560", "moved 20,550", "ended 30,540",
                                         "began 1,567", "cancelled 1,567", "began 2,566"}));
}

// Uses the recording engine without a runner. Volumes and the playing flag follow the calls, while
// the event list keeps the calls themselves in order, even those that change nothing.
TEST(RecordingAudioTest, KeepsEveryCallAndTheState) {
    RecordingAudio audio;
    audio.preloadEffect("System_BtnPush.wav");
    // Effect ids count up from 1, and a preload does not use one up. The second effect gets 2,
    // which is the id stopped below.
    EXPECT_EQ(audio.playEffect("System_BtnPush.wav"), 1u);
    EXPECT_EQ(audio.playEffect("System_Alert.wav"), 2u);
    audio.stopEffect(2);
    // The limit is applied before the call is written down, so the event reads 1.00 and not 1.50.
    audio.setEffectsVolume(1.5f);
    audio.preloadBackgroundMusic("Main.mp3");
    audio.playBackgroundMusic("Boss.mp3", false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.setBackgroundMusicVolume(0.5f);
    audio.stopBackgroundMusic();
    // Still recorded as an event although it has no effect on the state: resume works after a
    // pause, not after a stop.
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "a stopped track does not resume";
    EXPECT_EQ(
        audio.events(),
        (Events{"preloadEffect System_BtnPush.wav", "playEffect System_BtnPush.wav",
                "playEffect System_Alert.wav", "stopEffect 2", "setEffectsVolume 1.00",
                "preloadBackgroundMusic Main.mp3", "playBackgroundMusic Boss.mp3 once",
                "pauseBackgroundMusic", "resumeBackgroundMusic", "setBackgroundMusicVolume 0.50",
                "stopBackgroundMusic", "resumeBackgroundMusic"}));
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.f) << "clamped";
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.5f);
    // The preload of the same file is not counted, as its event has a different text.
    EXPECT_EQ(audio.count("playEffect System_BtnPush.wav"), 1u);
}

}  // namespace
