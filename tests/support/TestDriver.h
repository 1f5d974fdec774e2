// Drives the engine headless, the way a player would, for tests.
//
// A Driver gives each test a fresh temporary writable directory, a fixed
// clock, a seeded random source and a captured debug log, and restores all of
// it (and resets the director) when it goes out of scope.
//
//     test::Driver driver;                 // clock at Options::startTime
//     driver.runScene(MyScene::create());  // or driver.launch(app)
//     driver.step(5.0);                    // 300 frames of 1/60 s
//     driver.tap({160, 284});              // design points, y up
//     EXPECT_TRUE(driver.logged("advent"));
//
// step() moves the clock with the frames; advanceClock() moves it alone (time
// spent in the background). Touch points are world coordinates in design
// points, as the game's layouts give them; one finger at a time, as on the
// headless backend. Sounds and music are recorded (audio()), and render() /
// saveScreenshot() draw the running scene at the frame size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/base/Types.h"
#include "engine/platform/Device.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace test {

class Driver {
  public:
    struct Options {
        engine::Size frame{640, 1136};
        std::int64_t startTime = 1798761600;  // 2027-01-01 00:00:00 UTC
        std::uint32_t seed = 1;
        engine::LanguageType language = engine::LanguageType::English;
        engine::Platform platform = engine::Platform::Android;
        // Resource root for FileUtils; empty keeps the current one.
        std::string resourceRoot;

        static Options withResources(std::string root) {
            Options options;
            options.resourceRoot = std::move(root);
            return options;
        }
    };

    static constexpr double kFrame = 1.0 / 60.0;

    Driver();
    explicit Driver(const Options& options);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Launches `app` on the headless backend (once per driver).
    void launch(engine::Application& app);
    // Shows `scene` without an application (engine and widget tests).
    void runScene(engine::Scene* scene);
    void enterBackground();
    void enterForeground();
    void pressBack();

    // Runs whole 1/60 s frames covering `seconds` (at least one).
    void step(double seconds);
    void stepFrames(int frames);
    void stepFrame(double dt);
    void advanceClock(std::int64_t seconds);
    // Runs frames until `done()` holds, pausing 10 ms between frames so that
    // answers from a server on loopback can arrive; gives up after about ten
    // seconds of real time. Returns done().
    bool waitFor(const std::function<bool()>& done);
    std::int64_t now() const { return now_; }

    void touchDown(engine::Vec2 world);
    void touchMove(engine::Vec2 world);
    void touchUp(engine::Vec2 world);
    void touchCancel(engine::Vec2 world);
    void tap(engine::Vec2 world);
    // Down at `from`, `steps` moves, up at `to`, all in one frame each.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 5);

    // Follows child tags from the running scene; null when a tag is missing.
    engine::Node* find(std::initializer_list<int> tagPath) const;

    const std::vector<std::string>& logLines() const { return log_; }
    bool logged(const std::string& fragment) const;
    void clearLog() { log_.clear(); }

    engine::RecordingAudio& audio();
    engine::Image render();
    bool saveScreenshot(const std::string& path);

    const std::filesystem::path& writableDir() const { return writable_; }

  private:
    engine::HeadlessRunner& runner();

    Options options_;
    std::int64_t now_;
    double clockRemainder_ = 0;
    std::filesystem::path writable_;
    std::vector<std::string> log_;
    engine::LogSink previousSink_;
    std::unique_ptr<engine::Application> sceneOnlyApp_;
    std::unique_ptr<engine::HeadlessRunner> runner_;
};

}  // namespace test
