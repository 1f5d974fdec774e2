// The desktop program saves on its way out: at the end of a headless run,
// and on SIGTERM, SIGINT or SIGHUP in the middle of any run (headless, a
// headless script, a script in a window), between two frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DataKeeper.h"
#include "GameProcess.h"
#include "engine/platform/FileUtils.h"
#include "framework/GameSettings.h"
#include "framework/HxHostLauncher.h"
#include "host/recording/RecordingHost.h"

namespace {

namespace fs = std::filesystem;

// Far longer than a run takes to reach its next frame; a signal left for
// the end of a long script would run into it.
constexpr std::chrono::seconds kExitLimit{20};

// Waits until `ready` exists; false after a minute.
bool waitFor(const std::function<bool()>& ready) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class DesktopExitTest : public ::testing::Test {
  protected:
    DesktopExitTest() {
        std::string error;
        auto settings = GameSettings::load(GRAZ_CONFIG_FILE, error);
        EXPECT_TRUE(settings) << error;
        if (settings) GameSettings::install(*settings);
        HxHostLauncher::install(&host);  // the real value cipher, to read the saved state
    }
    ~DesktopExitTest() override { HxHostLauncher::uninstall(); }

    fs::path freshDir(const std::string& name) const {
        fs::path dir =
            fs::temp_directory_path() / ("grazmoor-exit-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        return dir;
    }

    // What a save on the way out leaves in `dir`.
    static void expectSaved(const fs::path& dir) {
        // Scores are posted only on the way out (or by the back key).
        EXPECT_TRUE(fs::exists(dir / "leaderboards.json"));
        // The first start imported AppBGTime 0; the field's entry stamps it.
        ASSERT_TRUE(engine::FileUtils::getInstance().setWritablePath(dir.string()));
        DataKeeper* keeper = DataKeeper::getInstance();
        keeper->fetch();
        EXPECT_GT(keeper->getAppBGTime(), 0);
        EXPECT_EQ(keeper->getLastSeenTime(), keeper->getAppBGTime());
    }

    host::RecordingHost host;
};

struct Signal {
    const char* name;
    int number;
};
const Signal kSignals[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};

TEST_F(DesktopExitTest, TheEndOfAHeadlessRunSaves) {
    const fs::path dir = freshDir("end");
    pid_t game = test::startGame({"--headless", "--seconds", "1", "--data-dir", dir.string()},
                                 dir / "output.txt");
    ASSERT_GT(game, 0);
    EXPECT_EQ(test::waitForExit(game, std::chrono::minutes(1)), 0);
    expectSaved(dir);
    EXPECT_FALSE(fs::is_empty(dir / "backups")) << "a backup after the save";
    fs::remove_all(dir);
}

TEST_F(DesktopExitTest, ASignalEndsAFreeHeadlessRunWithTheSave) {
    for (const Signal& signal : kSignals) {
        SCOPED_TRACE(signal.name);
        const fs::path dir = freshDir(std::string("free-") + signal.name);
        pid_t game = test::startGame(
            {"--headless", "--seconds", "86400", "--data-dir", dir.string()}, dir / "output.txt");
        ASSERT_GT(game, 0);
        // A minute of game time has passed once the first autosave left a backup.
        std::error_code error;
        EXPECT_TRUE(waitFor([&] { return !fs::is_empty(dir / "backups", error) && !error; }));
        kill(game, signal.number);
        EXPECT_EQ(test::waitForExit(game, kExitLimit), 0) << "left by its own way out";
        expectSaved(dir);
        fs::remove_all(dir);
    }
}

TEST_F(DesktopExitTest, ASignalEndsALongScriptWithTheSaveHeadlessAndInAWindow) {
    const struct {
        const char* name;
        std::vector<std::string> flags;
    } modes[] = {{"headless", {"--headless"}}, {"window", {"--window", "320x568"}}};
    for (const auto& mode : modes) {
        for (const Signal& signal : kSignals) {
            SCOPED_TRACE(std::string(mode.name) + " " + signal.name);
            const fs::path dir = freshDir(std::string(mode.name) + "-" + signal.name);
            // Twenty days of play, after a mark that the field is up.
            std::ofstream script(dir / "play.txt");
            script << "wait 1\nstate " << (dir / "ready.json").string() << "\n";
            for (int day = 0; day < 20; ++day) script << "wait 86400\n";
            script.close();
            std::vector<std::string> flags = mode.flags;
            flags.insert(flags.end(), {"--data-dir", (dir / "data").string(), "--script",
                                       (dir / "play.txt").string()});
            pid_t game = test::startGame(flags, dir / "output.txt");
            ASSERT_GT(game, 0);
            EXPECT_TRUE(waitFor([&] { return fs::exists(dir / "ready.json"); }));
            kill(game, signal.number);
            EXPECT_EQ(test::waitForExit(game, kExitLimit), 0) << "left by its own way out\n"
                                                              << test::readText(dir / "output.txt");
            expectSaved(dir / "data");
            fs::remove_all(dir);
        }
    }
}

}  // namespace
