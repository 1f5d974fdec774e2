// Wake-ups a second of the window loop, shown and hidden.
//
// Runs a window for a few seconds in front, then sends it to the background
// (the app stops the director, as the game does) for as long again, and prints
// the main thread's voluntary context switches a second in each phase. Needs a
// display (an X server; Xvfb will do):
//
//     xvfb-run -a build/bench/bench/engine/window_sleep_bench [seconds]
#include <SDL2/SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/backends/sdl/WindowRunner.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

long voluntarySwitches() {
    std::ifstream status("/proc/self/status");
    const std::string key = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
    }
    return -1;
}

struct Phases {
    Uint32 seconds = 5;
    std::atomic<bool> hidden{false};  // set by the timer thread
    long atStart = 0, atHide = 0, atEnd = 0;
};

void pushWindowEvent(Uint8 kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    SDL_PushEvent(&event);
}

// The timer thread only queues events; the loop counts at its own pace.
Uint32 hideThenClose(Uint32, void* data) {
    auto* phases = static_cast<Phases*>(data);
    if (!phases->hidden.exchange(true)) {
        pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        return phases->seconds * 1000;
    }
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    return 0;
}

class SleepyApp : public engine::Application {
  public:
    explicit SleepyApp(Phases& phases) : phases_(phases) {}
    bool applicationDidFinishLaunching() override {
        engine::Director::getInstance().runWithScene(engine::Scene::create());
        phases_.atStart = voluntarySwitches();
        SDL_AddTimer(phases_.seconds * 1000, hideThenClose, &phases_);
        return true;
    }
    void applicationDidEnterBackground() override {
        engine::Director::getInstance().stopAnimation();
        phases_.atHide = voluntarySwitches();
    }
    void applicationWillEnterForeground() override {
        engine::Director::getInstance().startAnimation();
    }

  private:
    Phases& phases_;
};

}  // namespace

int main(int argc, char** argv) {
    Phases phases;
    if (argc > 1) phases.seconds = static_cast<Uint32>(std::atoi(argv[1]));
    SleepyApp app(phases);
    engine::WindowOptions options;
    options.title = "window_sleep_bench";
    if (engine::runWindowed(app, options) != 0) return 1;
    // Counted after the run, so the window's closing adds a few.
    phases.atEnd = voluntarySwitches();
    const double seconds = phases.seconds;
    std::printf("shown:  %.1f wake-ups a second\n", (phases.atHide - phases.atStart) / seconds);
    std::printf("hidden: %.1f wake-ups a second\n", (phases.atEnd - phases.atHide) / seconds);
    return 0;
}
