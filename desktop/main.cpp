// The desktop game: reads the flags and the game's settings, sets up the
// engine's folders and the desktop host, and plays in a window or headless.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DesktopOptions.h"
#include "GameApplication.h"
#include "GameSettings.h"
#include "HxHostLauncher.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/backends/sdl/WindowRunner.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "host/desktop/DesktopHost.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

int playHeadless(GameApplication& app, const desktop::DesktopOptions& options) {
    engine::HeadlessRunner runner(
        app, {static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight)});
    if (!runner.launch()) return 1;
    auto frames = std::lround(options.seconds / kFrame);
    for (long i = 0; i < frames; ++i) runner.step(static_cast<float>(kFrame));
    if (options.screenshot.empty()) return 0;
    if (!runner.saveScreenshot(options.screenshot)) {
        std::fprintf(stderr, "grazmoor: could not save %s\n", options.screenshot.c_str());
        return 1;
    }
    std::printf("%s\n", options.screenshot.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    desktop::DesktopOptions defaults;
    defaults.dataDir = desktop::defaultDataDir();
    defaults.settingsFile = GRAZ_CONFIG_FILE;
    defaults.resourceDir = GRAZ_RESOURCE_DIR;
    auto parsed =
        desktop::parseDesktopOptions(std::vector<std::string>(argv + 1, argv + argc), defaults);
    if (!parsed.options) {
        std::fprintf(stderr, "grazmoor: %s\n%s", parsed.error.c_str(),
                     desktop::usage(argv[0]).c_str());
        return 2;
    }
    const desktop::DesktopOptions& options = *parsed.options;
    if (options.help) {
        std::printf("%s", desktop::usage(argv[0]).c_str());
        return 0;
    }

    std::string error;
    auto settings = GameSettings::load(options.settingsFile, error);
    if (!settings) {
        std::fprintf(stderr, "grazmoor: %s\n", error.c_str());
        return 2;
    }
    GameSettings::install(*settings);

    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(options.resourceDir);
    if (!files.setWritablePath(options.dataDir)) {
        std::fprintf(stderr, "grazmoor: cannot use the data folder %s\n", options.dataDir.c_str());
        return 2;
    }
    engine::UserDefault::getInstance().reload();
    engine::Device::setCurrentLanguage(options.language);
    engine::Device::setTargetPlatform(options.platform);

    host::DesktopHost host(GameSettings::getInstance().productPrices());
    HxHostLauncher::install(&host);
    GameApplication app;
    int status = 0;
    if (options.headless) {
        status = playHeadless(app, options);
    } else {
        engine::WindowOptions window;
        window.size = {static_cast<float>(options.windowWidth),
                       static_cast<float>(options.windowHeight)};
        window.title = "Grazmoor";
        status = engine::runWindowed(app, window);
    }
    HxHostLauncher::uninstall();
    return status;
}
