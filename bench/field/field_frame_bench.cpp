// The main field under load: 500 monsters (BM_FieldFrame also at 2,000) and
// the big monster, a fusion chain running and the phoenix magic (composite
// 19) playing on a tapped monster.
//
// BM_FieldFrame times Director::mainLoop per 1/60 s frame; between frames,
// untimed, the field is topped up to its monsters (kind-1 monsters, which keep
// the fusion chain going) and a new phoenix is started when the last one has
// ended; fewest_monsters shows the field never held fewer, decrypts_per_frame
// counts the stored values decrypted in the timed frames and allocs_per_frame
// the allocations made in them. The timed frames are told apart:
// fusion_frames had a fusion (fusion_allocs, fusion_max_allocs: their mean
// and most allocations; allocs_per_fusion: theirs over the fusions in them),
// steady frames had neither a fusion nor an advent (steady_allocs,
// steady_max_allocs; the phoenix and the moves of earlier fusions still play
// in them); allocating_frames counts the frames that allocated at all.
//
// BM_FieldFrameSteady is the field at rest: 500 or 2,000 idle monsters and
// the big monster, the advent timer stopped and no fusion check run (a field
// this big would fuse), with the phoenix playing (second argument 1) or not
// (0), with the same counters.
//
// BM_HugeAdvent times one advent of a budget of 100, 10,000 or 100,000
// digits on an empty field. BM_FieldRaster times drawing the busy field into
// the 640 x 1136 memory surface. BM_FieldFrameWithAdditions is BM_FieldFrame
// with the welcome-back note up, a fever running with its banner counting
// down, the next-goal badges checked every second (every kind affordable),
// the earnings line under the gold, 100 paid taps a second (each showing its
// "+N" and its shadow) and the short notation on a 62-digit gold; the taps
// reach the pay step directly, so the one phoenix stays the only magic
// playing. Each reports the median, the 99th percentile and the peak resident
// memory of the process.
//
//     field_frame_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "AchievementManager.h"
#include "AwayBanner.h"
#include "DataKeeper.h"
#include "FrameTiming.h"
#include "GameApplication.h"
#include "GameController.h"
#include "GameUtility.h"
#include "HxEffect/BaseEffectManager.h"
#include "MainScene.h"
#include "Monster.h"
#include "NumberNotation.h"
#include "TestDriver.h"
#include "engine/base/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "framework/GameSettings.h"
#include "framework/HxHostLauncher.h"
#include "host/recording/RecordingHost.h"

// Every allocation through operator new is counted (main thread only here).
namespace {
long allocations = 0;
}  // namespace

// GCC sees malloc and free paired with new and delete once these are inlined
// and calls that a mismatch; here they are the pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocations;
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
#pragma GCC diagnostic pop

namespace {

constexpr std::size_t kMonsters = 500;
constexpr int kPhoenix = 19;

// The recording host, counting the stored values the game decrypts.
struct CountingHost : host::RecordingHost {
    std::optional<std::string> aesDecrypt(const std::string& text,
                                          const std::string& key) override {
        ++decrypts;
        return RecordingHost::aesDecrypt(text, key);
    }
    long decrypts = 0;
};

// The game started on a fresh save with the tutorial done, on the main field.
struct Field {
    Field()
        : driver(std::make_unique<test::Driver>(
              test::Driver::Options::withResources(GRAZ_RESOURCE_DIR))) {
        GameSettings settings;
        settings.valueKey = "0123456789abcdef0123456789ABCDEF";
        settings.serverBaseUrl = "http://127.0.0.1:9/";
        GameSettings::install(settings);
        host.recordCrypto = false;
        HxHostLauncher::install(&host);
        engine::FileUtils::getInstance().setSearchPaths(
            {"HD", "HD/Data", "HD/Effect", "HD/Font", "HD/Image", "HD/Sound"});
        if (!GameController::sharedInstance()->initData()) return;
        DataKeeper* keeper = DataKeeper::getInstance();
        keeper->fetch();
        keeper->setTutorial(5);
        keeper->setEffect(1);
        keeper->setMagic(kPhoenix);
        keeper->setAppBGTime(static_cast<long>(driver->now()));
        keeper->save();
        driver->launch(app);
        for (int frame = 0; frame < 120 && !scene(); ++frame) driver->stepFrames(1);
        if (scene()) driver->step(0.1);
    }
    ~Field() {
        driver.reset();
        HxHostLauncher::uninstall();
    }
    MainScene* scene() const { return dynamic_cast<MainScene*>(GameUtility::getRunningScene()); }
    engine::Node* batch() const { return scene()->getChildByTag(MainScene::kTagMonsterBatch); }
    std::size_t monsters() const { return batch()->getChildrenCount(); }
    bool phoenixPlaying() const {
        for (engine::Node* child : scene()->getChildren())
            if (dynamic_cast<BaseEffectManager*>(child)) return true;
        return false;
    }
    // Fusions so far (the game counts them for its achievements).
    long long fusions() const {
        const AchievementRecord* record = AchievementManager::getInstance()->getAchievementRecord(
            static_cast<int>(AchievementCounter::Fusions));
        return record ? record->getRecord() : 0;
    }
    // Tops the field up to `target` monsters with kind-1 monsters (which
    // keep fusing), runs the fusion check and keeps a phoenix playing.
    void keepBusy() {
        topUp();
        scene()->checkFusion();
        keepPhoenix();
    }
    void topUp() {
        MonsterMaster* first = DataKeeper::getInstance()->getMonsterMaster(1);
        const engine::Size win = engine::Director::getInstance().getWinSize();
        while (monsters() < target) {
            Monster* monster = Monster::create(first);
            if (!monster) break;
            const int row = 7 + static_cast<int>(engine::Random::next32() % 7);
            const int column = 1 + static_cast<int>(engine::Random::next32() % 7);
            monster->setPosition(win.width * column * 0.125f, win.height * row / 20.f);
            batch()->addChild(monster, -row, MainScene::kTagAdventMonster);
        }
    }
    void keepPhoenix() {
        if (phoenixPlaying()) return;
        for (engine::Node* child : batch()->getChildren()) {
            auto* monster = dynamic_cast<Monster*>(child);
            if (monster && monster->getIsEnabled() &&
                monster->getTag() != MainScene::kTagBigMonster) {
                monster->setIsEnabled(false);
                scene()->touchMonster(monster);
                return;
            }
        }
    }

    std::size_t target = kMonsters;
    GameApplication app;
    CountingHost host;
    std::unique_ptr<test::Driver> driver;
};

// A field made busy: the big monster, then 500 monsters and a phoenix, for
// 5 s before anything is timed.
bool makeBusy(Field& field, benchmark::State& state) {
    if (!field.scene()) {
        state.SkipWithError("the main field did not come up");
        return false;
    }
    field.scene()->adventCheckWithStr(DataKeeper::getInstance()->getMonsterMaster(30)->getEarn() +
                                      "00");
    // Warm up: every picture the phoenix and the fusions use is loaded.
    for (int frame = 0; frame < 300; ++frame) {
        field.keepBusy();
        field.driver->stepFrame(1.0 / 60);
    }
    return true;
}

// The allocations of the timed frames, by kind of frame: with an advent,
// with a fusion (and no advent), or steady (neither).
class FrameAllocations {
  public:
    // The last thing before a timed frame.
    void begin(Field& field) {
        fusions_ = field.fusions();
        field.driver->audio().clearEvents();
        start_ = allocations;
    }
    // The first thing after it.
    void end() {
        made_ = allocations - start_;
        open_ = true;
    }
    // Sorts the frame last timed; call before anything changes the field.
    void settle(const Field& field) {
        if (!open_) return;
        open_ = false;
        total_ += made_;
        if (made_ > 0) ++allocating_;
        if (field.driver->audio().count("playEffect System_AdventMonster.wav") > 0) return;
        const long long fused = field.fusions() - fusions_;
        (fused > 0 ? fusion_ : steady_).add(made_);
        fused_ += fused;
    }
    void report(benchmark::State& state) const {
        const auto frames = static_cast<double>(state.iterations());
        state.counters["allocs_per_frame"] = static_cast<double>(total_) / frames;
        state.counters["allocating_frames"] = static_cast<double>(allocating_);
        state.counters["steady_allocs"] = steady_.mean();
        state.counters["steady_max_allocs"] = static_cast<double>(steady_.most);
        state.counters["fusion_frames"] = static_cast<double>(fusion_.frames);
        state.counters["fusion_allocs"] = fusion_.mean();
        state.counters["fusion_max_allocs"] = static_cast<double>(fusion_.most);
        state.counters["allocs_per_fusion"] =
            fused_ ? static_cast<double>(fusion_.sum) / static_cast<double>(fused_) : 0.0;
    }

  private:
    struct Tally {
        void add(long made) {
            ++frames;
            sum += made;
            most = std::max(most, made);
        }
        double mean() const {
            return frames ? static_cast<double>(sum) / static_cast<double>(frames) : 0.0;
        }
        long frames = 0;
        long sum = 0;
        long most = 0;
    };
    long long fusions_ = 0;
    long long fused_ = 0;
    long start_ = 0;
    long made_ = 0;
    bool open_ = false;
    long total_ = 0;
    long allocating_ = 0;
    Tally steady_;
    Tally fusion_;
};

void BM_FieldFrame(benchmark::State& state) {
    Field field;
    field.target = static_cast<std::size_t>(state.range(0));
    if (!makeBusy(field, state)) return;
    std::size_t fewest = field.target;
    long decrypts = 0;
    FrameAllocations counted;
    bench::timeEach(
        state,
        [&] {
            counted.settle(field);
            field.keepBusy();
            fewest = std::min(fewest, field.monsters());
            decrypts -= field.host.decrypts;
            counted.begin(field);
        },
        [&] {
            field.driver->stepFrame(1.0 / 60);
            counted.end();
            decrypts += field.host.decrypts;
        });
    counted.settle(field);
    // Shows the load was real.
    state.counters["fewest_monsters"] = static_cast<double>(fewest);
    state.counters["decrypts_per_frame"] =
        static_cast<double>(decrypts) / static_cast<double>(state.iterations());
    counted.report(state);
    state.counters["phoenix_playing"] = field.phoenixPlaying() ? 1 : 0;
}
BENCHMARK(BM_FieldFrame)
    ->Arg(kMonsters)
    ->Arg(2000)
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

void BM_FieldFrameSteady(benchmark::State& state) {
    Field field;
    field.target = static_cast<std::size_t>(state.range(0));
    const bool phoenix = state.range(1) != 0;
    if (!makeBusy(field, state)) return;
    // No advent from here on; the fusion chain of the warm-up runs out, the
    // monsters' moves and the last phoenix end.
    field.scene()->stopAdvent();
    for (int frame = 0;
         frame < 6000 && (field.scene()->getNumberOfRunningActions() > 0 || field.phoenixPlaying());
         ++frame)
        field.driver->stepFrame(1.0 / 60);
    field.driver->step(1.0);
    FrameAllocations counted;
    bench::timeEach(
        state,
        [&] {
            counted.settle(field);
            field.topUp();
            if (phoenix) field.keepPhoenix();
            counted.begin(field);
        },
        [&] {
            field.driver->stepFrame(1.0 / 60);
            counted.end();
        });
    counted.settle(field);
    counted.report(state);
    state.counters["phoenix_playing"] = field.phoenixPlaying() ? 1 : 0;
}
BENCHMARK(BM_FieldFrameSteady)
    ->Args({kMonsters, 0})
    ->Args({kMonsters, 1})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

void BM_FieldFrameWithAdditions(benchmark::State& state) {
    Field field;
    if (!makeBusy(field, state)) return;
    number_notation::store(NumberNotation::Short);
    DataKeeper::getInstance()->setExp("1" + std::string(61, '0'));
    const AwayCredit away{2 * 3600 + 13 * 60, "1234567", 2};
    double taps = 0;
    long paid = 0;
    auto payOne = [&] {
        for (engine::Node* child : field.batch()->getChildren()) {
            auto* monster = dynamic_cast<Monster*>(child);
            if (monster && monster->getIsEnabled() &&
                monster->getTag() != MainScene::kTagBigMonster) {
                field.scene()->effectCallBack(nullptr, monster);
                ++paid;
                return;
            }
        }
    };
    bench::timeEach(
        state,
        [&] {
            field.keepBusy();
            if (!field.scene()->getChildByTag(MainScene::kTagAwayBanner))
                field.scene()->showAwaySummary(away);
            if (!field.scene()->getIsFever()) {
                DataKeeper::getInstance()->setJewel(1);
                field.scene()->feverStart();
            }
        },
        [&] {
            for (taps += 100.0 / 60; taps >= 1; --taps) payOne();
            field.driver->stepFrame(1.0 / 60);
        });
    state.counters["taps_paid"] = static_cast<double>(paid);
    number_notation::store(NumberNotation::Auto);
}
BENCHMARK(BM_FieldFrameWithAdditions)->Iterations(3600)->Unit(benchmark::kMicrosecond);

void BM_HugeAdvent(benchmark::State& state) {
    Field field;
    if (!field.scene()) {
        state.SkipWithError("the main field did not come up");
        return;
    }
    const std::string budget(static_cast<std::size_t>(state.range(0)), '9');
    std::size_t made = 0;
    // Untimed: the first advent loads the pictures and the sound.
    field.scene()->adventCheckWithStr(budget);
    bench::timeEach(
        state,
        [&] {
            field.batch()->removeAllChildren();
            field.scene()->stopAllActions();
        },
        [&] { field.scene()->adventCheckWithStr(budget); });
    made = field.monsters();
    state.counters["monsters_made"] = static_cast<double>(made);
}
BENCHMARK(BM_HugeAdvent)->Arg(100)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HugeAdvent)->Arg(10000)->Arg(100000)->Iterations(20)->Unit(benchmark::kMicrosecond);

void BM_FieldRaster(benchmark::State& state) {
    Field field;
    if (!makeBusy(field, state)) return;
    bench::timeEach(
        state,
        [&] {
            field.keepBusy();
            field.driver->stepFrame(1.0 / 60);
        },
        [&] {
            engine::Image frame = field.driver->render();
            benchmark::DoNotOptimize(frame.pixels().data());
        });
}
BENCHMARK(BM_FieldRaster)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
