// Writes a window session's input as a script that --script replays: the
// player's touches (as tap or drag), the back key, typed text and the time
// spent in the background, each after a wait that puts it on the frame where
// it happened.
//
//     ScriptRecorder recorder(out, clock);  // writes "clock START" first
//     options.observer = &recorder;         // the window reports input
//     recorder.frameRuns();                 // before every frame
//     recorder.finish();                    // the final wait and "quit"
//
// A press that moves less than kTapSlop points and lasts at most kTapFrames
// is a tap; anything else is a drag along the straight line from the press
// to the release, over the time it took.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "engine/backends/sdl/WindowRunner.h"

namespace desktop::script {

class ScriptClock;

class ScriptRecorder : public engine::InputObserver {
  public:
    static constexpr float kTapSlop = 8.f;
    static constexpr long long kTapFrames = 18;

    // `wallSeconds` measures the time in the background (a steady clock
    // unless a test supplies one).
    ScriptRecorder(std::ostream& out, ScriptClock& clock, std::function<double()> wallSeconds = {});

    void touchBegan(engine::Vec2 view) override;
    void touchMoved(engine::Vec2 view) override;
    void touchEnded(engine::Vec2 view) override;
    void backKey() override;
    void textTyped(const std::string& utf8) override;
    void background(bool entering) override;

    // A frame runs now with the input seen so far (the clock moves with it,
    // unless in the background).
    void frameRuns();
    void finish();

  private:
    // Writes the wait from the replay's position up to the current frame.
    void waitUntilNow();
    void line(const std::string& text);
    static engine::Vec2 world(engine::Vec2 view);

    std::ostream& out_;
    ScriptClock& clock_;
    std::function<double()> wallSeconds_;
    long long frame_ = 0;   // the frame that input seen now acts in
    long long replay_ = 0;  // the frame the replay has reached
    bool down_ = false;
    bool moved_ = false;
    long long downFrame_ = 0;
    engine::Vec2 downAt_{};
    bool inBackground_ = false;
    double backgroundSince_ = 0;
};

}  // namespace desktop::script
