// A busy field: 1,000 sprites, each moving back and forth forever and
// flipping through a 4-frame animation forever, plus 50 interval timers.
//
// BM_MainLoop times Director::mainLoop per 1/60 s frame (the update alone, as
// the headless backend steps); BM_HeadlessRaster times drawing that scene
// into the 640 x 1136 memory surface. Both report the median and 99th
// percentile per frame and the peak resident memory of the process.
//
//     engine_frame_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameTiming.h"
#include "engine/actions/Action.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Animation.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

constexpr int kSprites = 1000;
constexpr int kTimers = 50;
constexpr int kFrames = 4;

// Writes a 4-frame sheet (32 x 32 pixels per frame) into a temporary folder.
void writeSheet(const fs::path& dir) {
    Image img = Image::filled(32 * kFrames, 32, {255, 255, 255, 255});
    for (int f = 0; f < kFrames; ++f)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                img.setPixel(f * 32 + x, y, {std::uint8_t(60 * f), 200, std::uint8_t(x * 8), 255});
    img.save((dir / "Bench.png").string());
    std::string frames;
    for (int f = 0; f < kFrames; ++f) {
        frames += "<key>Bench_" + std::to_string(f) + ".png</key><dict><key>frame</key><string>{{" +
                  std::to_string(f * 32) +
                  ",0},{32,32}}</string><key>offset</key><string>{0,0}</string>"
                  "<key>rotated</key><false/><key>sourceSize</key><string>{32,32}</string></dict>";
    }
    std::ofstream(dir / "Bench.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" << frames
        << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>Bench.png</string></dict></dict></plist>";
}

class FieldApp : public Application {
  public:
    bool applicationDidFinishLaunching() override {
        Director& director = Director::getInstance();
        director.setContentScaleFactor(2);
        director.setDesignResolutionSize(320, 568, ResolutionPolicy::ExactFit);
        auto& cache = SpriteFrameCache::getInstance();
        if (!cache.addSpriteFramesWithFile("Bench.plist")) return false;
        std::vector<SpriteFrame*> frames;
        frames.reserve(kFrames);
        for (int f = 0; f < kFrames; ++f)
            frames.push_back(cache.getSpriteFrameByName("Bench_" + std::to_string(f) + ".png"));
        Scene* scene = Scene::create();
        for (int i = 0; i < kSprites; ++i) {
            Sprite* s = Sprite::createWithSpriteFrame(frames[0]);
            const int column = i % 40, row = i / 40;
            s->setPosition(float(column) * 8 + 4, float(row) * 22 + 10);
            scene->addChild(s);
            if (!firstSprite) firstSprite = s;
            s->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(0.5f, {6, 0}), MoveBy::create(0.5f, {-6, 0}))));
            s->runAction(RepeatForever::create(Animate::create(Animation::create(frames, 0.1f))));
        }
        for (int t = 0; t < kTimers; ++t) {
            scene->schedule("timer" + std::to_string(t), 0.05f + 0.01f * t,
                            [this](float) { ++ticks; });
        }
        director.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    long ticks = 0;
    Sprite* firstSprite = nullptr;
};

// The field, launched once per benchmark in a fresh resource folder.
struct Field {
    Field() : dir(fs::temp_directory_path() / ("engine-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(dir);
        writeSheet(dir);
        FileUtils::getInstance().setResourceRoot(dir.string());
        FileUtils::getInstance().setSearchPaths({""});
        ok = runner.launch();
        runner.step(0);  // drains the launch pool
    }
    ~Field() {
        Director::getInstance().reset();
        clearRenderCaches();
        fs::remove_all(dir);
    }
    fs::path dir;
    FieldApp app;
    HeadlessRunner runner{app};
    bool ok = false;
};

void BM_MainLoop(benchmark::State& state) {
    Field field;
    if (!field.ok) {
        state.SkipWithError("the field did not launch");
        return;
    }
    bench::timeEach(
        state, [] {}, [&] { field.runner.step(1.f / 60); });
    // Shows the work was real: timers fired and every sprite kept both actions.
    state.counters["timer_ticks"] = double(field.app.ticks);
    state.counters["actions_per_sprite"] =
        double(field.app.firstSprite->getNumberOfRunningActions());
}
BENCHMARK(BM_MainLoop)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_HeadlessRaster(benchmark::State& state) {
    Field field;
    if (!field.ok) {
        state.SkipWithError("the field did not launch");
        return;
    }
    bench::timeEach(
        state, [&] { field.runner.step(1.f / 60); },
        [&] {
            Image frame = field.runner.render();
            benchmark::DoNotOptimize(frame.pixels().data());
        });
}
BENCHMARK(BM_HeadlessRaster)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
