// The balance simulation: plays the real game headless for one player
// profile over simulated weeks and prints when each tenth monster kind was
// first bought and when each boss opened and was first beaten.
//
//     balance_sim PROFILE DAYS [LEVELS]     PROFILE: idle, casual or active
//
// With LEVELS it also writes the level curve there, "seconds level" a line.
//
// It starts from a fresh data folder of its own with the tutorial done (and
// its 10 gold handed over), uses the game's settings file for the reward
// movies' availability, and reaches no server.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "DataKeeper.h"
#include "GameApplication.h"
#include "GameController.h"
#include "GameUtility.h"
#include "Milestones.h"
#include "Profiles.h"
#include "SimulatedPlayer.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "framework/GameSettings.h"
#include "framework/HxHostLauncher.h"
#include "framework/HxHostTexts.h"
#include "host/desktop/DesktopHost.h"

namespace {

constexpr std::int64_t kFirstStart = 1798794000;  // 2027-01-01 09:00 UTC

int usage(const char* program) {
    std::fprintf(stderr, "usage: %s idle|casual|active DAYS [LEVELS]\n", program);
    return 2;
}

// A fresh save as the tutorial leaves it, so the sessions start on the field.
bool prepareSave(std::int64_t now) {
    if (!GameController::sharedInstance()->initData()) return false;
    DataKeeper* keeper = DataKeeper::getInstance();
    keeper->fetch();
    keeper->setTutorial(5);
    keeper->setExp("10");
    keeper->setAppBGTime(static_cast<long>(now));
    keeper->save();
    return true;
}

bool writeLevels(const char* path, const balance::Milestones& milestones) {
    std::FILE* out = std::fopen(path, "w");
    if (!out) {
        std::fprintf(stderr, "balance_sim: cannot write %s\n", path);
        return false;
    }
    for (const auto& [seconds, level] : milestones.levels)
        std::fprintf(out, "%.0f %lld\n", seconds, level);
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) return usage(argv[0]);
    const balance::Profile* profile = balance::findProfile(argv[1]);
    const double days = std::atof(argv[2]);
    if (!profile || days <= 0) return usage(argv[0]);

    std::string error;
    auto settings = GameSettings::load(GRAZ_CONFIG_FILE, error);
    if (!settings) {
        std::fprintf(stderr, "balance_sim: %s\n", error.c_str());
        return 2;
    }
    settings->serverBaseUrl = "http://127.0.0.1:9/";  // the discard port: no server
    GameSettings::install(*settings);

    std::int64_t now = kFirstStart;
    engine::Clock::setSource([&now] { return now; });
    engine::Random::seed(1);
    engine::setLogSink([](const std::string&) {});

    std::string pattern =
        (std::filesystem::temp_directory_path() / "grazmoor-balance-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "balance_sim: no temporary folder\n");
        return 2;
    }
    const std::filesystem::path data = pattern;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(GRAZ_RESOURCE_DIR);
    files.setWritablePath(data.string());
    files.setSearchPaths({"HD", "HD/Data", "HD/Effect", "HD/Font", "HD/Image", "HD/Sound"});
    engine::UserDefault::getInstance().reload();
    engine::Device::setCurrentLanguage(engine::LanguageType::English);
    engine::Device::setTargetPlatform(engine::Platform::Android);

    host::DesktopHost host(settings->productPrices(GameUtility::getCurrentLanguageStr()),
                           "LevelUp.fnt", HxHostTexts::text,
                           {settings->moviesPerHour, settings->moviesPerDay});
    HxHostLauncher::install(&host);
    int status = 0;
    {
        GameApplication app;
        engine::HeadlessRunner runner(app, {640, 1136});
        balance::SimulatedPlayer player(runner, *profile, now);
        if (!prepareSave(now) || !runner.launch() || !player.start()) {
            std::fprintf(stderr, "balance_sim: the game did not reach its field\n");
            status = 1;
        } else {
            player.play(days);
            std::printf("%s", balance::report(profile->name, player.milestones(), days).c_str());
            if (argc == 4 && !writeLevels(argv[3], player.milestones())) status = 1;
        }
    }
    HxHostLauncher::uninstall();
    std::filesystem::remove_all(data);
    return status;
}
