#include <gtest/gtest.h>

#include <sstream>

#include "Script.h"
#include "ScriptClock.h"
#include "ScriptRecorder.h"
#include "TestDriver.h"

using desktop::script::ScriptClock;
using desktop::script::ScriptRecorder;

namespace {

class ScriptRecording : public ::testing::Test {
  protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i) recorder.frameRuns();
    }
    // World design points to the view points the window reports.
    static engine::Vec2 view(float x, float y) { return {x, 568 - y}; }

    test::Driver driver;  // the director's design size
    std::ostringstream out;
    ScriptClock clock{1000};
    double wall = 50;
    ScriptRecorder recorder{out, clock, [this] { return wall; }};
};

TEST_F(ScriptRecording, InputBecomesAScriptOnTheFramesItHappened) {
    frames(30);
    recorder.touchBegan(view(100, 200));
    frames(3);
    recorder.touchEnded(view(102, 201));  // a short press that barely moved: a tap
    frames(10);
    recorder.touchBegan(view(50, 100));
    for (int i = 1; i <= 20; ++i) {
        recorder.touchMoved(view(50, 100 + 10.f * i));
        frames(1);
    }
    recorder.touchEnded(view(50, 300));
    frames(5);
    recorder.backKey();
    recorder.textTyped("abc");
    recorder.background(true);
    wall += 125.4;
    frames(100);  // hidden: no game time passes
    recorder.background(false);
    frames(60);
    recorder.finish();

    EXPECT_EQ(out.str(),
              "clock 1000\n"
              "wait 0.5000\n"
              "tap 100.00 200.00\n"
              "wait 0.1833\n"  // from frame 32, where the tap's two frames end, to 43
              "drag 50.00 100.00 50.00 300.00 0.3333\n"
              "wait 0.0667\n"  // the drag's 21 frames end at 64; back at 68
              "back\n"
              "type abc\n"
              "background 125\n"
              "wait 1.0000\n"
              "quit\n");
    EXPECT_EQ(clock.now(), 1000 + (68 + 60) / 60 + 125);
    auto parsed = desktop::script::parseScript(out.str());
    ASSERT_TRUE(parsed.commands) << parsed.error;
    EXPECT_EQ(desktop::script::framesOf(parsed.commands->at(3).numbers[0]), 11);
}

TEST_F(ScriptRecording, ALongStillPressIsADragInPlaceAndPointsStayOnTheScreen) {
    recorder.touchBegan(view(10, 10));
    frames(40);
    recorder.touchEnded(view(10, 10));
    recorder.touchBegan(view(300, 500));
    frames(2);
    recorder.touchMoved(view(400, 600));
    recorder.touchEnded(view(400, 600));  // dragged past the window's corner
    recorder.finish();
    EXPECT_EQ(out.str(),
              "clock 1000\n"
              "drag 10.00 10.00 10.00 10.00 0.6667\n"
              "drag 300.00 500.00 320.00 568.00 0.0333\n"
              "quit\n");
    EXPECT_TRUE(desktop::script::parseScript(out.str()).commands);
}

}  // namespace
