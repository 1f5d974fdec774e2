/*
 * Keeps two frame counts: frame_, which frameRuns() moves, and replay_, the frame that a replay of
 * the lines so far would have reached. waitUntilNow() closes the gap between them with a wait
 * before an input is written. A touch is written only at its release, when it is known to be a tap
 * or a drag, and replay_ then grows by the frames the player spends on it.
 */
#include "ScriptRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Script.h"
#include "ScriptClock.h"
#include "engine/scene/Director.h"

namespace desktop::script {

namespace {

std::string seconds(long long frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(frames) / 60.0);
    return text;
}

// Clamped to the design area, so a press beside it still gives arguments in range: y = 570 is
// written as 568.00.
std::string point(engine::Vec2 p) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f %.2f", std::clamp<double>(p.x, 0, kDesignWidth),
                  std::clamp<double>(p.y, 0, kDesignHeight));
    return text;
}

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

ScriptRecorder::ScriptRecorder(std::ostream& out, ScriptClock& clock,
                               std::function<double()> wallSeconds)
    : out_(out), clock_(clock), wallSeconds_(wallSeconds ? std::move(wallSeconds) : steadySeconds) {
    line("clock " + std::to_string(clock_.now()));
}

engine::Vec2 ScriptRecorder::world(engine::Vec2 view) {
    return engine::Director::getInstance().convertToGL(view);
}

void ScriptRecorder::line(const std::string& text) {
    out_ << text << '\n';
    out_.flush();  // a crash keeps what was played
}

void ScriptRecorder::waitUntilNow() {
    if (frame_ > replay_) line("wait " + seconds(frame_ - replay_));
    // replay_ can be ahead, as a tap takes two frames to replay; it never moves back here.
    replay_ = std::max(replay_, frame_);
}

void ScriptRecorder::touchBegan(engine::Vec2 view) {
    down_ = true;
    moved_ = false;
    downFrame_ = frame_;
    downAt_ = world(view);
}

void ScriptRecorder::touchMoved(engine::Vec2 view) {
    if (!down_) return;
    const engine::Vec2 d = world(view) - downAt_;
    // Stays set until the next press, so a finger that goes out and comes back still makes a drag.
    if (std::hypot(d.x, d.y) >= kTapSlop) moved_ = true;
}

void ScriptRecorder::touchEnded(engine::Vec2 view) {
    if (!down_) return;
    down_ = false;
    const engine::Vec2 at = world(view);
    const engine::Vec2 d = at - downAt_;
    if (std::hypot(d.x, d.y) >= kTapSlop) moved_ = true;
    const long long held = frame_ - downFrame_;
    const long long upFrame = frame_;
    frame_ = downFrame_;  // the command starts where the press did
    waitUntilNow();
    frame_ = upFrame;
    if (!moved_ && held <= kTapFrames) {
        line("tap " + point(downAt_));
        replay_ += 2;
    } else {
        const long long frames = std::max(1LL, held);
        line("drag " + point(downAt_) + " " + point(at) + " " + seconds(frames));
        // The player's press takes a frame of its own. Pressed in frame 100 and released in 130,
        // the drag lasts 30 frames and the replay stands at 131.
        replay_ += frames + 1;
    }
}

void ScriptRecorder::backKey() {
    waitUntilNow();
    line("back");
}

void ScriptRecorder::textTyped(const std::string& utf8) {
    waitUntilNow();
    line("type " + utf8);
}

void ScriptRecorder::background(bool entering) {
    if (entering == inBackground_) return;
    inBackground_ = entering;
    if (entering) {
        waitUntilNow();
        backgroundSince_ = wallSeconds_();
        return;
    }
    // Whole seconds, rounded: 2.6 s away is written as 3, and the clock moves by the same 3.
    const auto away = static_cast<std::int64_t>(std::llround(wallSeconds_() - backgroundSince_));
    clock_.advanceSeconds(away);
    line("background " + std::to_string(away));
    // Frames in the background play nothing; the replay skips them.
    replay_ = frame_;
}

void ScriptRecorder::frameRuns() {
    ++frame_;
    if (!inBackground_) clock_.advanceFrame();
}

void ScriptRecorder::finish() {
    waitUntilNow();
    line("quit");
}

}  // namespace desktop::script
