// The game clock of a scripted or recorded session: it moves with the frames
// (1/60 s each), by whole seconds in the background, or is set outright, so
// a replay sees the same times as its recording.
#pragma once

#include <cstdint>

namespace desktop::script {

class ScriptClock {
  public:
    explicit ScriptClock(std::int64_t start) : base_(start) {}
    ~ScriptClock();
    ScriptClock(const ScriptClock&) = delete;
    ScriptClock& operator=(const ScriptClock&) = delete;

    // Becomes engine::Clock's source until destroyed.
    void install();
    void advanceFrame() { ++frames_; }
    void advanceSeconds(std::int64_t seconds) { base_ += seconds; }
    void set(std::int64_t seconds);
    std::int64_t now() const { return base_ + frames_ / 60; }

  private:
    std::int64_t base_;
    std::int64_t frames_ = 0;
    bool installed_ = false;
};

}  // namespace desktop::script
