// The desktop game: reads the flags and the game's settings, sets up the
// engine's folders and the desktop host, and plays in a window or headless.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "DataFolderLock.h"
#include "DesktopOptions.h"
#include "ExitSignals.h"
#include "GameApplication.h"
#include "GameUtility.h"
#include "ScriptSession.h"
#include "StartFailure.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/backends/sdl/WindowRunner.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "framework/GameSettings.h"
#include "framework/HxHostLauncher.h"
#include "framework/HxHostTexts.h"
#include "host/desktop/DesktopHost.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// A start refused (another game plays on the folder) or failed (the saved
// game cannot be used), and a last save that did not reach the file.
constexpr int kStartFailedStatus = 3;
constexpr int kSaveFailedStatus = 4;

bool startFailed() {
    return !GameApplication::startFailure().empty();
}

// A start that failed or a last save that did not reach the file: one line
// on stderr (and, for a start in a window, a message box, as the window has
// closed) and the exit status that says so; else `status`.
int endOfRun(int status, bool windowed) {
    std::string failure = GameApplication::startFailure();
    const bool startFailure = !failure.empty();
    if (!startFailure && GameApplication::lastSaveFailed())
        failure = GameApplication::saveFailureText();
    if (failure.empty()) return status;
    for (char& c : failure)
        if (c == '\n') c = ' ';
    if (startFailure) {
        desktop::reportStartFailure(failure, windowed);
        return kStartFailedStatus;
    }
    std::fprintf(stderr, "grazmoor: %s\n", failure.c_str());
    return kSaveFailedStatus;
}

// Between two frames: a signal to stop, or a start that failed.
bool runEnds() {
    return desktop::exitRequested() || startFailed();
}

// Returns the process exit status: 0 after printing the path to stdout, 1 after reporting the
// failure on stderr.
int saveScreenshot(engine::HeadlessRunner& runner, const std::string& file) {
    if (!runner.saveScreenshot(file)) {
        std::fprintf(stderr, "grazmoor: could not save %s\n", file.c_str());
        return 1;
    }
    std::printf("%s\n", file.c_str());
    return 0;
}

int playHeadless(GameApplication& app, const desktop::DesktopOptions& options,
                 desktop::ScriptSession& scripting) {
    engine::HeadlessRunner runner(
        app, {static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight)});
    if (!runner.launch()) return 1;
    // A failed script still ends the run the ordinary way, with status 2.
    int status = scripting.scripted() && !scripting.play(app, runner, runEnds) ? 2 : 0;
    if (!scripting.scripted()) {
        auto frames = std::lround(options.seconds / kFrame);
        for (long i = 0; i < frames && !runEnds(); ++i) runner.step(static_cast<float>(kFrame));
    }
    if (status == 0 && !options.screenshot.empty())
        status = saveScreenshot(runner, options.screenshot);
    runner.finish();
    return status;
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

    engine::FileUtils& files = engine::FileUtils::getInstance();
    const bool windowed = !options.headless;
    // From here on the data folder is known by its absolute path only.
    if (!files.setWritablePath(options.dataDir)) {
        desktop::reportStartFailure("cannot use the data folder " + options.dataDir, windowed);
        return 2;
    }
    // Before anything of the folder is read: a second copy on it would mix
    // its saves with ours.
    desktop::DataFolderLock lock;
    const bool japanese = options.language == engine::LanguageType::Japanese;
    switch (lock.take(files.getWritablePath())) {
        case desktop::DataFolderLock::Result::Held:
            break;
        case desktop::DataFolderLock::Result::InUse:
            desktop::reportStartFailure(lock.message(), windowed, lock.message(japanese));
            return kStartFailedStatus;
        case desktop::DataFolderLock::Result::Failed:
            desktop::reportStartFailure(lock.message(), windowed, lock.message(japanese));
            return 2;
    }
    std::string error;
    desktop::ScriptSession scripting;
    if (!scripting.open(options, error)) {
        std::fprintf(stderr, "grazmoor: %s\n", error.c_str());
        return 2;
    }
    auto settings = GameSettings::load(options.settingsFile, error);
    if (!settings) {
        std::fprintf(stderr, "grazmoor: %s\n", error.c_str());
        return 2;
    }
    GameSettings::install(*settings);
    files.setResourceRoot(options.resourceDir);

    desktop::catchExitSignals();
    engine::UserDefault::getInstance().reload();
    engine::Device::setCurrentLanguage(options.language);
    engine::Device::setTargetPlatform(options.platform);

    const GameSettings& game = GameSettings::getInstance();
    host::DesktopHost host(game.productPrices(GameUtility::getCurrentLanguageStr()), "LevelUp.fnt",
                           HxHostTexts::text, {game.moviesPerHour, game.moviesPerDay});
    HxHostLauncher::install(&host);
    GameApplication app;
    int status = 0;
    if (options.headless) {
        status = playHeadless(app, options, scripting);
    } else {
        engine::WindowOptions window;
        window.size = {static_cast<float>(options.windowWidth),
                       static_cast<float>(options.windowHeight)};
        window.title = "Grazmoor";
        scripting.attach(window, app);
        // A start that failed closes the window (the message was on it).
        window.beforeFrame = [script = std::move(window.beforeFrame)] {
            return !runEnds() && (!script || script());
        };
        status = scripting.finish(engine::runWindowed(app, window));
    }
    HxHostLauncher::uninstall();
    return endOfRun(status, windowed);
}
