/*
 * Makes engine::Clock read a ScriptClock from install() until its destruction.
 */
#include "ScriptClock.h"

#include "engine/base/Clock.h"

namespace desktop::script {

ScriptClock::~ScriptClock() {
    if (installed_) engine::Clock::setSource({});
}

void ScriptClock::install() {
    engine::Clock::setSource([this] { return now(); });
    installed_ = true;
}

void ScriptClock::set(std::int64_t seconds) {
    base_ = seconds;
    // Cleared as well, so now() returns exactly `seconds`.
    frames_ = 0;
}

}  // namespace desktop::script
