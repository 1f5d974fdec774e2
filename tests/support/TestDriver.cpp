#include "TestDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/base/Clock.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace test {

using engine::Director;

namespace {
// Stands in for the game when a test shows a scene of its own.
class SceneOnlyApp : public engine::Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { Director::getInstance().stopAnimation(); }
    void applicationWillEnterForeground() override { Director::getInstance().startAnimation(); }
};

std::filesystem::path makeTempDir() {
    // mkdtemp replaces the X's in this buffer, so it needs a writable string. On failure it
    // returns null, which becomes an empty path.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "grazmoor-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? std::filesystem::path(made) : std::filesystem::path();
}
}  // namespace

Driver::Driver() : Driver(Options{}) {}

Driver::Driver(const Options& options) : options_(options), now_(options.startTime) {
    // This callback and the clock source capture this, so the destructor has to replace both
    // before the members go away.
    previousSink_ = engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
    engine::Clock::setSource([this] { return now_; });
    engine::Random::seed(options.seed);
    engine::Device::setCurrentLanguage(options.language);
    engine::Device::setTargetPlatform(options.platform);

    writable_ = makeTempDir();
    auto& files = engine::FileUtils::getInstance();
    files.setWritablePath(writable_.string());
    if (!options.resourceRoot.empty()) files.setResourceRoot(options.resourceRoot);
    engine::UserDefault::getInstance().reload();

    Director& director = Director::getInstance();
    director.reset();
    director.setFrameSize(options.frame);
    // With the default 640 by 1136 frame, one design point covers two pixels each way.
    director.setDesignResolutionSize(320, 568, engine::ResolutionPolicy::ExactFit);
}

Driver::~Driver() {
    // An answer still in flight must not reach the next test.
    engine::HttpClient::getInstance().cancelAll();
    // The director lets go of its scenes while the runner still exists. The scene-only application
    // is declared before runner_, so it outlives the runner too.
    Director::getInstance().reset();
    runner_.reset();
    engine::Clock::setSource({});
    engine::setLogSink(std::move(previousSink_));
    // Taking an error code keeps a failed removal from throwing out of the destructor. Setting the
    // environment variable to any value keeps the directory for inspection.
    std::error_code ignored;
    if (!writable_.empty() && !std::getenv("GRAZMOOR_KEEP_TEST_DIR"))
        std::filesystem::remove_all(writable_, ignored);
}

// Where the assertion does not stop the program, the first application stays in place and the
// second is ignored.
void Driver::launch(engine::Application& app) {
    ENGINE_ASSERT(!runner_, "a driver launches one application");
    if (runner_) return;
    runner_ = std::make_unique<engine::HeadlessRunner>(app, options_.frame);
    runner_->launch();
}

// Launches the scene-only application if nothing has been launched yet. After that, launch() with
// a real application hits its assertion.
engine::HeadlessRunner& Driver::runner() {
    if (!runner_) {
        sceneOnlyApp_ = std::make_unique<SceneOnlyApp>();
        launch(*sceneOnlyApp_);
    }
    return *runner_;
}

void Driver::enterBackground() {
    runner().enterBackground();
}
void Driver::enterForeground() {
    runner().enterForeground();
}
void Driver::pressBack() {
    runner().pressBack();
}
engine::RecordingAudio& Driver::audio() {
    return runner().audio();
}
engine::Image Driver::render() {
    return runner().render();
}
bool Driver::saveScreenshot(const std::string& path) {
    return runner().saveScreenshot(path);
}

void Driver::runScene(engine::Scene* scene) {
    // Called only for its side effect: something must be launched before a scene can be shown.
    runner();
    Director& director = Director::getInstance();
    if (director.getRunningScene()) {
        director.replaceScene(scene);
    } else {
        director.runWithScene(scene);
    }
}

void Driver::stepFrame(double dt) {
    // The clock counts whole seconds, so fractions are carried over: a dt of 2.5 moves now_ by 2
    // and keeps 0.5, and a further 0.5 then moves it by 1.
    clockRemainder_ += dt;
    auto whole = static_cast<std::int64_t>(clockRemainder_);
    now_ += whole;
    clockRemainder_ -= static_cast<double>(whole);
    runner().step(static_cast<float>(dt));
}

void Driver::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) stepFrame(kFrame);
}

void Driver::step(double seconds) {
    int frames = std::max(1, static_cast<int>(std::lround(seconds / kFrame)));
    stepFrames(frames);
}

void Driver::advanceClock(std::int64_t seconds) {
    now_ += seconds;
}

// The condition is tested before each frame and once more after the last. A full wait of 1000
// frames also moves the game clock by nearly 17 seconds, more than the ten or so spent sleeping.
bool Driver::waitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 1000; ++i) {
        if (done()) return true;
        stepFrame(kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

void Driver::touchDown(engine::Vec2 world) {
    runner().touchBegan(Director::getInstance().convertToUI(world));
}

void Driver::touchMove(engine::Vec2 world) {
    runner().touchMoved(Director::getInstance().convertToUI(world));
}

void Driver::touchUp(engine::Vec2 world) {
    runner().touchEnded(Director::getInstance().convertToUI(world));
}

void Driver::touchCancel(engine::Vec2 world) {
    runner().touchCancelled(Director::getInstance().convertToUI(world));
}

void Driver::tap(engine::Vec2 world) {
    touchDown(world);
    // A frame runs between press and release, so the scene gets to update while the finger is
    // down.
    stepFrame(kFrame);
    touchUp(world);
    stepFrame(kFrame);
}

void Driver::drag(engine::Vec2 from, engine::Vec2 to, int steps) {
    touchDown(from);
    stepFrame(kFrame);
    for (int i = 1; i <= steps; ++i) {
        // Runs up to exactly 1, so the last move already lands on the end point. Five steps move
        // at 0.2, 0.4, 0.6, 0.8 and 1.0 of the way, seven frames in all with press and release.
        float f = static_cast<float>(i) / static_cast<float>(steps);
        touchMove(from + (to - from) * f);
        stepFrame(kFrame);
    }
    touchUp(to);
    stepFrame(kFrame);
}

engine::Node* Driver::find(std::initializer_list<int> tagPath) const {
    engine::Scene* scene = Director::getInstance().getRunningScene();
    // The path starts below this scene: {3, 7} means child 7 of child 3, and an empty path gives
    // the scene itself.
    engine::Node* node = scene ? scene->getTargetScene() : nullptr;
    for (int tag : tagPath) {
        if (!node) return nullptr;
        node = node->getChildByTag(tag);
    }
    return node;
}

bool Driver::logged(const std::string& fragment) const {
    // Searches the lines captured since the start or the last clearLog(), as plain, case-sensitive
    // text.
    return std::any_of(log_.begin(), log_.end(), [&](const std::string& line) {
        return line.find(fragment) != std::string::npos;
    });
}

}  // namespace test
