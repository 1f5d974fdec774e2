// The first-start import into an empty database, DataKeeper::save(), the
// field's autosave and a backup copy, with the number of SQL statements each
// runs. Targets: import <= 50 ms, save <= 2 ms (median), autosave within the
// save's figure, backup <= 20 ms (median). BM_FirstStartToFirstText adds what
// the first screen needs of the text font: LevelUp.fnt read and the pages of
// the first tutorial alert (in Japanese) decoded; /1 does the same with the
// font in $GRAZ_BASELINE_FONT_DIR (another build's LevelUp.fnt), to compare
// fonts in one run. The second argument 1 reads the phrase table of the
// Japanese texts as the game does and lays the alert's text out with it; 0
// lays it out without.
//
//   build/<dir>/bench/game/game_data_bench --benchmark_repetitions=10
//   (add --benchmark_report_aggregates_only=true for medians only)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "AchievementManager.h"
#include "DataKeeper.h"
#include "GameApplication.h"
#include "GameController.h"
#include "LocalizedString.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/BMFont.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/PhraseBreaks.h"
#include "engine/render/RenderCaches.h"
#include "framework/GameSettings.h"
#include "framework/HxHostLauncher.h"
#include "host/desktop/DesktopHost.h"
#include "records/HxBaseManager.h"
#include "records/StoredDataBackup.h"

namespace {
namespace fs = std::filesystem;

// The game's resources, a private writable folder and the desktop host.
struct GameWorld {
    GameWorld()
        : dir(fs::temp_directory_path() / ("game_data_bench_" + std::to_string(::getpid()))) {
        engine::setLogSink([](const std::string&) {});  // missing assets are expected here
        auto& files = engine::FileUtils::getInstance();
        files.setResourceRoot(GRAZ_RESOURCE_DIR);
        files.setSearchPaths({"HD", "HD/Data", "HD/Effect", "HD/Font", "HD/Image", "HD/Sound"});
        files.setWritablePath(dir.string());
        GameSettings settings;
        settings.valueKey = "0123456789abcdef0123456789ABCDEF";
        GameSettings::install(settings);
        HxHostLauncher::install(&host);
        DataKeeper::getInstance();  // created once, as at the end of a first start
    }
    ~GameWorld() {
        HxHostLauncher::uninstall();
        fs::remove_all(dir);
    }
    void emptyDatabase() { fs::remove(dir / "new.db"); }

    fs::path dir;
    host::DesktopHost host;
};

GameWorld& world() {
    static GameWorld instance;
    return instance;
}

void reportStatements(benchmark::State& state, unsigned long long before) {
    state.counters["statements"] =
        benchmark::Counter(static_cast<double>(HxBaseManager::executedStatements() - before),
                           benchmark::Counter::kAvgIterations);
}

void BM_FirstStartImport(benchmark::State& state) {
    GameWorld& game = world();
    unsigned long long before = HxBaseManager::executedStatements();
    for (auto _ : state) {
        state.PauseTiming();
        game.emptyDatabase();
        state.ResumeTiming();
        engine::AutoreleasePool pool;
        GameController::sharedInstance()->initData();
        DataKeeper::getInstance()->fetch();
    }
    reportStatements(state, before);
}
BENCHMARK(BM_FirstStartImport)->Unit(benchmark::kMillisecond);

void BM_FirstStartToFirstText(benchmark::State& state) {
    GameWorld& game = world();
    std::string font = "LevelUp.fnt";
    if (state.range(0) == 1) {
        const char* dir = std::getenv("GRAZ_BASELINE_FONT_DIR");
        if (!dir || !*dir) {
            state.SkipWithError("GRAZ_BASELINE_FONT_DIR is not set");
            return;
        }
        font = std::string(dir) + "/LevelUp.fnt";
    }
    const std::string text =
        "グラズムーアへようこそ！\nMONSTERを開いて\n最初のモンスターを買おう。";
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.emptyDatabase();
        engine::BMFont::purgeCache();
        engine::clearRenderCaches();
        engine::PhraseBreaks::install(nullptr);
        state.ResumeTiming();
        engine::AutoreleasePool pool;
        GameController::sharedInstance()->initData();
        DataKeeper::getInstance()->fetch();
        if (state.range(1) == 1 && !installPhraseBreaks()) {
            state.SkipWithError("the phrase table did not load");
            return;
        }
        engine::BMFont* levelUp = engine::BMFont::load(font);
        if (!levelUp) {
            state.SkipWithError("the font did not load");
            return;
        }
        std::set<int> drawn;
        for (char32_t c : engine::decodeUtf8(text))
            if (const engine::BMGlyph* g = levelUp->glyph(c); g && drawn.insert(g->page).second)
                if (!levelUp->page(g->page)) state.SkipWithError("a page did not decode");
        pages = static_cast<int>(drawn.size());
        benchmark::DoNotOptimize(engine::LabelBMFont::create(text, font, 224.f / 0.9f));
    }
    state.counters["pages_decoded"] = pages;
}
BENCHMARK(BM_FirstStartToFirstText)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

void BM_DataKeeperSave(benchmark::State& state) {
    GameWorld& game = world();
    game.emptyDatabase();
    GameController::sharedInstance()->initData();
    DataKeeper* keeper = DataKeeper::getInstance();
    keeper->fetch();
    long long jewels = 0;
    unsigned long long before = HxBaseManager::executedStatements();
    for (auto _ : state) {
        engine::AutoreleasePool pool;
        keeper->setJewel(++jewels);
        if (!keeper->save()) state.SkipWithError("save failed");
    }
    reportStatements(state, before);
}
BENCHMARK(BM_DataKeeperSave)->Unit(benchmark::kMillisecond);

// A played game: imported, its state and achievements loaded.
DataKeeper* playedGame() {
    GameWorld& game = world();
    game.emptyDatabase();
    GameController::sharedInstance()->initData();
    DataKeeper* keeper = DataKeeper::getInstance();
    keeper->fetch();
    AchievementManager::getInstance()->fetch();
    GameApplication::setDataReady(true);
    return keeper;
}

// The 60-second save of the field: player state and achievements in one
// transaction (its backup is due once per ten minutes, timed below).
void BM_Autosave(benchmark::State& state) {
    DataKeeper* keeper = playedGame();
    StoredDataBackup::backUpIfDue();  // the first copy of the process
    long long jewels = 0;
    unsigned long long before = HxBaseManager::executedStatements();
    for (auto _ : state) {
        engine::AutoreleasePool pool;
        keeper->setJewel(++jewels);
        AchievementManager::getInstance()->addRecord(AchievementCounter::MonsterTaps, 1);
        if (!GameApplication::autosave()) state.SkipWithError("autosave failed");
    }
    reportStatements(state, before);
}
BENCHMARK(BM_Autosave)->Unit(benchmark::kMillisecond);

void BM_Backup(benchmark::State& state) {
    playedGame();
    for (auto _ : state) {
        if (!StoredDataBackup::backUp()) state.SkipWithError("backup failed");
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(world().dir / "new.db"));
}
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
